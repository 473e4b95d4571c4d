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
    Calendar1 = new QCalendarWidget(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    Calendar1->setFirstDayOfWeek(Qt::Monday);
    Label1 = captionFor(Calendar1, QStringLiteral("&Data"), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    auto* box = new QVBoxLayout(this);
    box->addWidget(Label1);
    box->addWidget(Calendar1);
    QHBoxLayout* buttons = okCancelRow(this, Button1, Button2);
    box->addLayout(buttons);
    box->setSizeConstraint(QLayout::SetFixedSize);

    // The calendar takes Enter itself; it reports it (and a double click) as activated.
    connect(Calendar1, &QCalendarWidget::activated, this, handler([this] { done(mrOK); }));
    FormCreate();
}

DateDialog::~DateDialog()
{
    if (dateDialog == this)
        dateDialog = nullptr;
}

void DateDialog::FormCreate()
{
    Calendar1->setSelectedDate(QDate::currentDate());
}

QDate DateDialog::Date() const { return Calendar1->selectedDate(); }

QString DateDialog::DateText() const { return Date().toString(QStringLiteral("dd.MM.yyyy")); }

void DateDialog::reject() { done(mrCancel); }
