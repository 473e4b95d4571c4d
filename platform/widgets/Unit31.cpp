/*
 * Picks a date, starting on today's date, with Polish day and month names and weeks starting on
 * Monday. The user confirms with OK, or with Enter or a double click on the calendar, and Escape
 * gives mrCancel. The caller then reads Date or its text form.
 */
#include "platform/widgets/Unit31.h"

#include "platform/widgets/Guard.h"
#include "platform/widgets/Widgets.h"
#include "platform/widgets/UiServices.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

TForm31* Form31 = nullptr;

TForm31::TForm31(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm31"));
    setWindowTitle(QStringLiteral("Data rozpoczęcia roboty"));
    Calendar1 = new QCalendarWidget(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    Calendar1->setFirstDayOfWeek(Qt::Monday);
    Label1 = captionFor(Calendar1, QStringLiteral("&Data"), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    auto* box = new QVBoxLayout(this);
    box->addWidget(Label1);
    box->addWidget(Calendar1);
    // OK starts enabled here, the default of okCancelRow, as the calendar always has a date
    // selected.
    QHBoxLayout* buttons = okCancelRow(this, Button1, Button2);
    box->addLayout(buttons);
    box->setSizeConstraint(QLayout::SetFixedSize);

    // The calendar takes Enter itself; it reports it (and a double click) as activated.
    connect(Calendar1, &QCalendarWidget::activated, this, handler([this] { done(mrOK); }));
    // Runs after the calendar exists, so today's date can be selected in it.
    FormCreate();
}

TForm31::~TForm31()
{
    if (Form31 == this)
        Form31 = nullptr;
}

void TForm31::FormCreate()
{
    Calendar1->setSelectedDate(QDate::currentDate());
}

QDate TForm31::Date() const { return Calendar1->selectedDate(); }

// Day and month are padded to two digits and the year has four, separated by dots, whatever the
// locale.
QString TForm31::DateText() const { return Date().toString(QStringLiteral("dd.MM.yyyy")); }

void TForm31::reject() { done(mrCancel); }
