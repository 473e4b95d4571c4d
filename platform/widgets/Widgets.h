// Small behaviours the program's edit boxes share.
#pragma once
#include <QValidator>

class QLineEdit;
class QLabel;
class QWidget;

// Turns typed letters into upper case, except a letter whose capital the tables' code page
// (Windows-1250) cannot hold: "µ" stays "µ" (its capital would be refused at OK).
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};
void forceUpperCase(QLineEdit* edit);
// A line break the user pastes or drops into `edit` becomes a blank, as the one-line value it
// is stored as (core/OneLineText.h); the cursor stays after the inserted text. Text set by the
// program is left as it is. The application does this for every line edit it shows.
void keepOnOneLine(QLineEdit* edit);

// An e-mail address box: a line break or another control character cannot be typed or pasted
// (Ctrl+V, the context menu, a drop): the change is refused whole with kAddressControlMessage,
// and the box keeps what it had. Typed letters become upper or lower case as the box keeps its
// addresses (registers in upper case, the settings in lower case).
inline const QString kAddressControlMessage =
    QStringLiteral("Adres e-mail nie może zawierać końca wiersza ani innych znaków sterujących.");
enum class AddressCase { Upper, Lower };
void emailField(QLineEdit* edit, AddressCase letterCase);

// Resizes a top-level window to `wanted`, but no larger than the free area of the screen it
// opens on (a window never opens partly off the screen).
class QSize;
// A tool tip holding user text: shown as typed, never rendered as markup (a tool tip renders
// a text that looks like HTML; such a text is escaped, any other is given as it is).
QString plainToolTip(const QString& text);

void resizeWithinScreen(QWidget* window, const QSize& wanted);

// Tab goes through `chain` in its order.
#include <initializer_list>
void setTabChain(std::initializer_list<QWidget*> chain);

// A section heading "objectName": white text on the program's blue, bold when `bold`.
QLabel* headingLabel(const QString& text, const QString& objectName, QWidget* parent, bool bold = false);

// A caption label for an input: its text names the input for screen readers (buddy).
QLabel* captionFor(QWidget* input, const QString& text, QWidget* parent);

// A shown amount (a total), "0,00" at first: framed, right-aligned, selectable with the mouse.
// A screen reader reads the amount (the accessible name is the label's text, whatever it
// shows) and `caption` ("Razem netto") as its description.
QLabel* amountLabel(const QString& objectName, const QString& caption, QWidget* parent);


class QBoxLayout;
class QDialog;
class QPushButton;
// Appends a dialog's "&OK" (`ok`, object name okButton, default button, modal result 1) and
// "&Anuluj" (`cancel`, cancelButton, result 2) to `row`; OK starts enabled as `okEnabled` says.
// Enter presses the button that has the focus, and OK anywhere else.
void addOkCancel(QDialog* dialog, QBoxLayout* row, QPushButton*& ok, QPushButton*& cancel, bool okEnabled = true);
// A row with "&OK" and "&Anuluj" at its right end, made by addOkCancel.
class QHBoxLayout;
QHBoxLayout* okCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel, bool okEnabled = true);
// The layout of a one-line entry dialog: the caption over the input, then "&OK" (disabled at
// first) and "&Anuluj" as addOkCancel makes them; the dialog keeps its size.
void layoutEntryDialog(QDialog* dialog, QLabel* caption, QWidget* input, QPushButton*& ok, QPushButton*& cancel);
