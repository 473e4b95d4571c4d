// A date field with a drop-down calendar whose text is the program's short date "dd.MM.yyyy"
// (the form dates are stored in). dateChanged() runs for every change, typed or set by code,
// and never for a date equal to the one shown.
//
// A box made with Empty::Allowed may also hold no date: it starts empty, shows nothing, and
// its dateText() is "" (date() is then minimumDate()). Its calendar still drops down, on
// today's month; a day chosen there, a digit typed (the date is then typed from its day, as in
// a box that holds one), a date pasted or the Up and Down keys give it a date; deleting its
// whole text empties it again. dateChanged() runs for those changes too. Other keys typed into
// an empty box are dropped.
#pragma once
#include <QDateEdit>

inline const QString kShortDateFormat = QStringLiteral("dd.MM.yyyy");

// A date box whose stored text is not a date: %1 its caption, %2 the stored text, %3 the
// document (genitive) whose OK stores the date shown.
inline const QString kStoredNotADateMessage = QStringLiteral(
    "Pole „%1” zawiera „%2”, a to nie jest data. Pole pokazuje dzisiejszą datę: wybierz właściwą; "
    "zostanie zapisana dopiero po zatwierdzeniu %3 (OK).");

class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    enum class Empty { NotAllowed, Allowed };
    explicit DateEdit(QWidget* parent = nullptr, Empty empty = Empty::NotAllowed);
    QString dateText() const;  // "" while the box is empty
    // Shows the stored date text; false (the shown date kept) when it is not a date. An empty
    // text empties a box that may be empty.
    bool setDateText(const QString& text);
    bool isEmpty() const;
    // Empties a box made with Empty::Allowed (others keep their date).
    void clearDate();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // An empty box takes a date from the user: today, its day section selected for typing.
    void startTyping();
    bool emptyAllowed_;
};

// Shows the stored date text `stored` in `box` (setDateText). A text that is not a date shows
// `today` (stored only when the document is confirmed, like any other change) and gives
// kStoredNotADateMessage naming `caption` and the text; an empty one shows today without a word.
// Returns the message, empty when there is none.
QString showStoredDate(DateEdit& box, const QString& stored, const QString& caption, const QString& ofDocument,
                       const QDate& today);
