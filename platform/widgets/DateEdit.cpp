#include "platform/widgets/DateEdit.h"

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(kShortDateFormat);
    setCalendarPopup(true);
    setDate(QDate::currentDate());
}

QString DateEdit::dateText() const { return date().toString(kShortDateFormat); }

bool DateEdit::setDateText(const QString& text)
{
    const QDate d = QDate::fromString(text.trimmed(), kShortDateFormat);
    if (!d.isValid())
        return false;
    setDate(d);
    return true;
}
