/*
 * Builds the modal date-picking dialog: a Polish month calendar that starts on Monday, a captioned
 * label and an OK/Cancel row. Activating a day ends the dialog with mrOK, and reject() ends it
 * with mrCancel. The global pointer names the one instance and is cleared when that instance is
 * destroyed.
 */
#include "platform/widgets/DateDialog.h"

#include "platform/widgets/Guard.h"
#include "platform/widgets/Widgets.h"
#include "platform/widgets/UiServices.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

DateDialog* dateDialog = nullptr;

DateDialog::DateDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DateDialog"));
    setWindowTitle(QStringLiteral("Data rozpoczęcia roboty"));
    calendar = new QCalendarWidget(this);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    calendar->setFirstDayOfWeek(Qt::Monday);
    dateLabel = captionFor(calendar, QStringLiteral("&Data"), this);
    dateLabel->setObjectName(QStringLiteral("dateLabel"));

    auto* box = new QVBoxLayout(this);
    box->addWidget(dateLabel);
    box->addWidget(calendar);
    QHBoxLayout* buttons = okCancelRow(this, okButton, cancelButton);
    box->addLayout(buttons);
    // The dialog is fixed at its layout's size, so the calendar is never stretched.
    box->setSizeConstraint(QLayout::SetFixedSize);

    // The calendar takes Enter itself; it reports it (and a double click) as activated.
    connect(calendar, &QCalendarWidget::activated, this, handler([this] { done(mrOK); }));
    // Called only here, so the selection is set once and later showings keep whatever day was last
    // picked.
    selectToday();
}

DateDialog::~DateDialog()
{
    if (dateDialog == this)
        dateDialog = nullptr;
}

void DateDialog::selectToday()
{
    calendar->setSelectedDate(QDate::currentDate());
}

// The caller reads the result through this or dateText() after showModal returns mrOK.
QDate DateDialog::date() const { return calendar->selectedDate(); }

QString DateDialog::dateText() const { return date().toString(QStringLiteral("dd.MM.yyyy")); }

// Esc and the close box both come here, so every cancel path ends with the same mrCancel result
// rather than QDialog's own Rejected code.
void DateDialog::reject() { done(mrCancel); }
