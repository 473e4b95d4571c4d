// The date dialog with a month calendar (start and end dates of jobs). The calendar is set to
// the current date once, at start-up, and never reset: each showing starts from the date the
// last one left. Use: set the caption, show it through ui().showModal(dateDialog), and on mrOK read
// dateText() ("dd.MM.yyyy"). Enter or a double click on a day is OK.
#pragma once
#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLabel;
class QPushButton;

class DateDialog : public QDialog {
    Q_OBJECT
public:
    explicit DateDialog(QWidget* parent = nullptr);
    ~DateDialog() override;

    QLabel* dateLabel = nullptr;  // "Data", the calendar's caption
    QCalendarWidget* calendar = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    QDate date() const;
    QString dateText() const;  // short-date text "dd.MM.yyyy"

    void selectToday();

    void reject() override;  // Esc and the close box: modal result 2
};

extern DateDialog* dateDialog;
