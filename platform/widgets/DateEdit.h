// A date field with a drop-down calendar whose text is the program's short date "dd.MM.yyyy"
// (the form dates are stored in). dateChanged() runs for every change, typed or set by code,
// and never for a date equal to the one shown.
#pragma once
#include <QDateEdit>

inline const QString kShortDateFormat = QStringLiteral("dd.MM.yyyy");

class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    QString dateText() const;
    // Shows the stored date text; false (the shown date kept) when it is not a date.
    bool setDateText(const QString& text);
};
