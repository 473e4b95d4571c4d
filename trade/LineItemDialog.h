// The line-item dialog of invoices and offers (its Caller): one priced line
// with its name, unit, quantity, net unit price, net value, VAT rate, VAT amount and gross
// value, kept consistent in exact money (core/LineAmounts.h). It writes no table: the caller
// prepares it, shows it through ui().showModal(lineItemDialog) and on mrOK reads line().
//
// Contract:
// - prepareAdd/prepareEdit set the caption, the caller (invoice or offer), the name's width (255 for invoice
//   lines, 100 for offer lines) and every field, without computing anything: an edited line
//   shows exactly what is stored, and vatAmount starts as the stored VAT ("0,00" for a new
//   line). The gross unit price (unitGrossEdit) is "0,00" and disabled; the net unit price,
//   the rate and the gross value are enabled.
// - Entry side: entering the quantity, the net unit price or the rate by the user's own move
//   (Tab, mouse, short-cut) makes the net side active; entering the gross value the gross side.
//   The side stays active after the dialog closes. A change then recomputes: net side
//   lineFromNet(quantity, unit price, rate) into netValueEdit, grossValueEdit and vatAmount
//   (gross = the shown net + the shown VAT); gross side lineFromGross(gross, rate, quantity)
//   into netValueEdit, unitNetEdit and vatAmount (the typed gross stays, VAT = gross - the
//   shown net). What the caller stores adds up: netValueEdit + vatAmount == grossValueEdit
//   after either computation.
//   A field that is not a number (",", "1,2,3") computes nothing. While the rate field holds
//   a rate the dialog refuses (a stored line's or a service's "150" from older data), no gross
//   value and no VAT amount are shown (empty, never a gross worked out some other way), and OK
//   stays disabled; a typed rate above 100 is refused by the rate field with the program's one
//   wording for a bad rate, naming it. While a field holds a number too large to hold, or an
//   amount worked out from them does not fit (99999999999999,9999 x 99999), the amounts worked
//   out are empty, so OK stays disabled, and "Kwota lub ilość jest zbyt duża." is said once
//   (WorkedOutValue, platform/widgets/NumberField.h).
// - The net unit price is kept to four places (1/10000), as typed: 1000 x 0,0125 is 12,50 and
//   3 x 33,3333 is 100,00. Leaving the field and OK write it back whole (formatPrice: "12" ->
//   "12,00", "0,0125" stays); a price of two places or fewer is written "0.00" as before.
// - OK is enabled exactly while the name and the unit hold text and the quantity, the net unit
//   price, the net value, the rate and the gross value read as numbers; OK writes the money
//   fields back (the price to four places, the gross as money: "12" -> "12,00") and refuses
//   (message, dialog stays open) a name or unit with a character a table cannot store.
// - "Usługi" (chooseServiceButton) fills the line from a chosen service: for an invoice, or an
//   offer with offerKind 1 (gross offer): name, rate and net unit price, net side active,
//   computed at once; for an offer with offerKind 0 (net offer): name, rate and the gross unit price
//   (unitGrossEdit), whose rule sets the gross value (quantity times gross unit price) and the
//   net value, net unit price and VAT from it as the gross side does, whichever side is active.
#pragma once
#include "platform/widgets/NumberField.h"

#include <QDialog>
#include <QString>
#include <initializer_list>

class Dataset;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// One line as the dialog gives it (texts as stored).
struct LineItem {
    QString name;       // nameEdit
    QString unit;       // unitCombo
    QString quantity;   // quantityEdit
    QString unitNet;    // unitNetEdit
    QString unitGross;  // unitGrossEdit
    QString net;        // netValueEdit
    QString rate;       // vatRateEdit
    QString vat;        // vatAmount
    QString gross;      // grossValueEdit
};

// The current row of a line table as a line (its gross unit price is left empty).
LineItem storedLineItem(const Dataset& row);
// Sets the current row's name, unit, quantity, net unit price, net value, rate, VAT and gross
// value from `line` (the row being written).
void writeLineItem(Dataset& row, const LineItem& line);

class LineItemDialog : public QDialog {
    Q_OBJECT
public:
    explicit LineItemDialog(QWidget* parent = nullptr);
    ~LineItemDialog() override;

    // Who shows the dialog: the invoice editor or the offers window.
    enum class Caller { Invoice, Offer };

    QLineEdit* nameEdit = nullptr;
    QComboBox* unitCombo = nullptr;
    QLineEdit* quantityEdit = nullptr;
    QLineEdit* unitNetEdit = nullptr;
    QLineEdit* unitGrossEdit = nullptr;
    QLineEdit* netValueEdit = nullptr;
    QLineEdit* vatRateEdit = nullptr;
    QLineEdit* grossValueEdit = nullptr;
    QToolButton* chooseServiceButton = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    Caller caller = Caller::Invoice;
    int offerKind = 1;  // set by the offers window before an offer's line: 0 net offer, 1 gross offer
    QString vatAmount;
    bool netEntryActive = false;
    bool grossEntryActive = false;

    void prepareAdd(const QString& caption, Caller from, int nameWidth);
    void prepareEdit(const QString& caption, Caller from, int nameWidth, const LineItem& stored);
    LineItem line() const;

    void computeLineFromNet();
    void computeLineFromGross();
    void grossUnitRule();  // grossValueEdit := unitGrossEdit x quantityEdit
    void updateOkButton();
    void chooseService();

    void done(int r) override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    void prepare(const QString& caption, Caller from, int nameWidth);
    // True while the rate field holds no rate the dialog takes (older data: "150").
    bool rateRefused() const;
    // The gross value and the VAT amount emptied: nothing computed from a refused rate shows.
    void showNoGross();
    // The VAT amount and `fields` emptied: nothing computed from amounts too large shows.
    void showNoAmounts(std::initializer_list<QLineEdit*> fields);
    WorkedOutValue amounts_;  // the line's amounts (none while too large)
    bool filling_ = false;  // fields set by code that must not recompute
};

extern LineItemDialog* lineItemDialog;
