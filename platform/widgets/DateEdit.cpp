/*
 * Implements a QDateEdit that can, on request, stand empty by holding a sentinel minimum date
 * shown as a blank. The key handler, stepBy(), stepEnabled() and the popup filter each test
 * isEmpty() first. In an empty box, digits, Up/Down, paste or a calendar pick turn into a real
 * date, and other printable keys are dropped. setDateText() and showStoredDate() load stored
 * "dd.MM.yyyy" text and refuse text that does not parse, as well as dates at or below the
 * sentinel.
 */
#include "platform/widgets/DateEdit.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {
// The date an empty box holds: below every date a user enters; shown as a blank.
const QDate kNoDate(100, 1, 1);

// Only a single ASCII digit counts, so digits from other scripts do not start typing.
bool isDigit(const QString& t) { return t.size() == 1 && t[0] >= u'0' && t[0] <= u'9'; }
}  // namespace

DateEdit::DateEdit(QWidget* parent, Empty empty) : QDateEdit(parent), emptyAllowed_(empty == Empty::Allowed)
{
    setDisplayFormat(kShortDateFormat);
    setCalendarPopup(true);
    if (!emptyAllowed_) {
        // A box that must hold a date starts on today and needs neither the sentinel nor the
        // calendar filter.
        setDate(QDate::currentDate());
        return;
    }
    setMinimumDate(kNoDate);
    // Qt shows this one-space text in place of the minimum date, so the sentinel appears blank.
    setSpecialValueText(QStringLiteral(" "));
    setDate(kNoDate);
    // The calendar of an empty box opens on today.
    calendarWidget()->installEventFilter(this);
}

bool DateEdit::isEmpty() const { return emptyAllowed_ && date() == kNoDate; }

QString DateEdit::dateText() const { return isEmpty() ? QString() : date().toString(kShortDateFormat); }

bool DateEdit::setDateText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() && emptyAllowed_) {
        clearDate();
        return true;
    }
    const QDate d = QDate::fromString(t, kShortDateFormat);
    // In a box that may be empty, a date equal to the sentinel would read back as empty, and one
    // below it lies under the minimum, so both are refused.
    if (!d.isValid() || (emptyAllowed_ && d <= kNoDate))
        return false;
    setDate(d);
    return true;
}

QString showStoredDate(DateEdit& box, const QString& stored, const QString& caption, const QString& ofDocument,
                       const QDate& today)
{
    if (box.setDateText(stored))
        return {};
    // Reached only when the text was refused, so the box falls back to `today`; a stored "abc",
    // for example, shows today and yields the message.
    box.setDate(today);
    // An empty text gets here only for a box that cannot be empty; it shows today with no message.
    if (stored.trimmed().isEmpty())
        return {};
    return kStoredNotADateMessage.arg(caption, stored, ofDocument);
}

void DateEdit::clearDate()
{
    if (emptyAllowed_)
        setDate(kNoDate);
}

void DateEdit::startTyping()
{
    // Today is set first so the typed digit lands in a valid date; selecting section 0, the day in
    // dd.MM.yyyy, lets the digit overwrite it.
    setDate(QDate::currentDate());
    setCurrentSectionIndex(0);
    setSelectedSection(currentSection());
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    if (!isEmpty()) {
        QDateEdit::keyPressEvent(event);
        // The whole text deleted: no date.
        if (emptyAllowed_ && lineEdit()->text().trimmed().isEmpty())
            clearDate();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // The clipboard is parsed as dd.MM.yyyy; an unparsable text or the sentinel leaves the box
        // empty, and the event is consumed either way.
        const QDate d = QDate::fromString(QGuiApplication::clipboard()->text().trimmed(), kShortDateFormat);
        if (d.isValid() && d > kNoDate)
            setDate(d);
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Nothing to move between: the focus leaves the box.
        event->accept();
        // Calling QWidget's version skips QDateEdit's own, which would walk the date sections. The
        // argument is true for plain Tab and false for Backtab or Shift+Tab.
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // An empty box has nothing to delete, so Backspace and Delete are consumed.
        event->accept();
        return;
    default: break;
    }
    const QString t = event->text();
    if (isDigit(t)) {
        startTyping();
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (!t.isEmpty() && t[0].isPrint()) {
        event->accept();  // not a date
        return;
    }
    // Non-printable keys such as arrows, Enter and Esc keep the base handling.
    QDateEdit::keyPressEvent(event);
}

void DateEdit::stepBy(int steps)
{
    if (isEmpty()) {
        // Up or Down on an empty box jumps to today instead of stepping away from the sentinel.
        setDate(QDate::currentDate());
        return;
    }
    QDateEdit::stepBy(steps);
}

QAbstractSpinBox::StepEnabled DateEdit::stepEnabled() const
{
    // Both arrows stay enabled while the box is empty; the base would disable Down at the minimum
    // date.
    return isEmpty() ? StepUpEnabled | StepDownEnabled : QDateEdit::stepEnabled();
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && isEmpty()) {
        if (auto* calendar = qobject_cast<QCalendarWidget*>(watched)) {
            // Shown on today without choosing it: closed without a choice, the box stays empty.
            const QSignalBlocker block(calendar);
            const QDate today = QDate::currentDate();
            calendar->setSelectedDate(today);
            calendar->setCurrentPage(today.year(), today.month());
        }
    }
    return QDateEdit::eventFilter(watched, event);
}
