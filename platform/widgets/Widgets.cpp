/*
 * Holds helpers shared by the program's forms: validators that rewrite typed text, a guard that
 * keeps a line edit on one line, and builders for captions, headings, amount labels and the
 * OK/Anuluj row. The validators give capitals limited to what the tables' code page stores, or
 * upper or lower case for e-mail boxes. layoutEntryDialog builds on okCancelRow, which builds on
 * addOkCancel, so every dialog's buttons get the same names, default button and results. Widgets
 * made here are parented to the given dialog or widget, except the row layout, which the caller
 * must add to a layout.
 */
#include "platform/widgets/Widgets.h"

#include "core/MailAddress.h"
#include "core/OneLineText.h"
#include "platform/data/CodePage.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/UiServices.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QTextDocument>
#include <utility>

namespace {
// `text` in capitals, except a character whose capital Windows-1250, the code page of the
// program's tables, cannot hold: it keeps its own form ("µ" stays "µ", where its capital, the
// Greek "Μ", could never be stored).
QString storableUpper(const QString& text)
{
    // Built once on the first call and shared by every later one.
    static const CodePage tables;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the Basic Multilingual Plane is two UTF-16 units and is taken whole;
        // a high surrogate at the very end is taken alone.
        const qsizetype n = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString c = text.mid(i, n);
        const QString upper = c.toUpper();
        // A capital is used only when it differs and the code page can encode it, so "a" becomes
        // "A", and a character with no capital stays as it is.
        out += (upper != c && tables.encode(upper)) ? upper : c;
        i += n - 1;
    }
    return out;
}
}  // namespace

QValidator::State UpperCaseValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    // The whole text is rewritten on every change and always accepted, so nothing typed is refused
    // here; the cursor position is left as given.
    input = storableUpper(input);
    return Acceptable;
}

void keepOnOneLine(QLineEdit* edit)
{
    // The property marks an edit already handled, so a second call adds no second connection.
    if (edit->property("oneLine").toBool())
        return;
    edit->setProperty("oneLine", true);
    // textEdited comes only from the user's edits, and the setText below does not emit it, so the
    // handler never runs again for its own change.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
            return;
        // The cursor moves to the length of the converted text before it, so any change in length
        // before the cursor is taken into account.
        const int cursor = static_cast<int>(oneLineText(text.left(edit->cursorPosition())).size());
        edit->setText(oneLineText(text));
        edit->setCursorPosition(cursor);
    });
}

void forceUpperCase(QLineEdit* edit)
{
    edit->setValidator(new UpperCaseValidator(edit));
}

namespace {
class AddressValidator : public QValidator {
public:
    AddressValidator(AddressCase letterCase, QObject* parent) : QValidator(parent), case_(letterCase) {}
    State validate(QString& input, int& pos) const override
    {
        Q_UNUSED(pos);
        if (hasAddressControlCharacter(input)) {
            // validate is const, so the flag is mutable; it is reported only if Qt then emits
            // inputRejected.
            refused_ = true;
            return Invalid;
        }
        if (case_ == AddressCase::Upper)
            input = storableUpper(input);
        else
            input = input.toLower();
        return Acceptable;
    }
    bool takeRefused() const { return std::exchange(refused_, false); }

private:
    AddressCase case_;
    mutable bool refused_ = false;
};
}  // namespace

void emailField(QLineEdit* edit, AddressCase letterCase)
{
    // Parented to the edit, so it is deleted with it.
    auto* v = new AddressValidator(letterCase, edit);
    edit->setValidator(v);
    QObject::connect(edit, &QLineEdit::inputRejected, edit, handler([v] {
                         if (v->takeRefused())
                             ui().message(kAddressControlMessage);
                     }));
    // A text set from code is not refused; forget any check made for it.
    QObject::connect(edit, &QLineEdit::textChanged, v, [v] { v->takeRefused(); });
}

void resizeWithinScreen(QWidget* window, const QSize& wanted)
{
    QSize size = wanted;
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, the wanted size is used unchanged.
    if (screen) {
        // Room for the window's frame and title bar.
        const QSize room = screen->availableGeometry().size() - QSize(16, 40);
        // Each side is bounded separately, never below 320 by 240: wanted 1600x1000 on an
        // available 1366x728 gives room 1350x688, and that becomes the size.
        size = size.boundedTo(room.expandedTo(QSize(320, 240)));
    }
    window->resize(size);
}

void setTabChain(std::initializer_list<QWidget*> chain)
{
    QWidget* prev = nullptr;
    for (QWidget* w : chain) {
        // Each widget is linked to the one before it; a chain of zero or one widgets sets nothing.
        if (prev)
            QWidget::setTabOrder(prev, w);
        prev = w;
    }
}

QLabel* headingLabel(const QString& text, const QString& objectName, QWidget* parent, bool bold)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(objectName);
    l->setStyleSheet(bold ? QStringLiteral("background-color: #3a6ea5; color: white; padding: 2px; font-weight: bold;")
                          : QStringLiteral("background-color: #3a6ea5; color: white; padding: 2px;"));
    return l;
}

QLabel* captionFor(QWidget* input, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(input);
    // For example, "&Data:" names the input "Data".
    input->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed());
    return label;
}

QLabel* amountLabel(const QString& objectName, const QString& caption, QWidget* parent)
{
    auto* l = new QLabel(QStringLiteral("0,00"), parent);
    l->setObjectName(objectName);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    l->setFrameShape(QFrame::StyledPanel);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setAccessibleDescription(caption);
    return l;
}

void addOkCancel(QDialog* dialog, QBoxLayout* row, QPushButton*& ok, QPushButton*& cancel, bool okEnabled)
{
    ok = new QPushButton(QStringLiteral("&OK"), dialog);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    ok->setEnabled(okEnabled);
    cancel = new QPushButton(QStringLiteral("&Anuluj"), dialog);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(true);  // Enter on a focused "Anuluj" cancels
    row->addWidget(ok);
    row->addWidget(cancel);
    // Both buttons end the dialog through done with their own result, so exec returns mrOK or
    // mrCancel.
    QObject::connect(ok, &QPushButton::clicked, dialog, handler([dialog] { dialog->done(mrOK); }));
    QObject::connect(cancel, &QPushButton::clicked, dialog, handler([dialog] { dialog->done(mrCancel); }));
}

QHBoxLayout* okCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel, bool okEnabled)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    addOkCancel(dialog, row, ok, cancel, okEnabled);
    return row;
}

void layoutEntryDialog(QDialog* dialog, QLabel* caption, QWidget* input, QPushButton*& ok, QPushButton*& cancel)
{
    auto* grid = new QGridLayout(dialog);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(input, 1, 0);
    // OK starts disabled, so a dialog using this must enable it itself, as the entry dialogs do on
    // each change.
    QHBoxLayout* buttons = okCancelRow(dialog, ok, cancel, false);
    grid->addLayout(buttons, 2, 0);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

QString plainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    // Escaping the text and setting white-space:pre make it show literally, with line breaks and
    // runs of spaces kept; "<b>x</b>" is shown with its angle brackets.
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}
