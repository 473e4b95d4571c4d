// The service editor "Nowa usługa": a service's name, VAT rate and net price; the gross price
// follows from the net price and the rate.
//
// Contract:
// - nameEdit: the name (upper case); vatRateEdit: the rate (whole percent 0..100, digits
//   only; emptied: "23"); netPriceEdit: the net price (amount field: digits and the comma;
//   emptied: "0,00"; written back as money on leaving); grossPriceEdit: the gross price
//   (disabled), by the line rule (core/LineAmounts.h) for a quantity of 1, the shown net + the shown VAT, after every change of the net price or the
//   rate, empty while either is not a number. A net price too large to hold, or whose gross
//   does not fit, shows no gross and says "Kwota lub ilość jest zbyt duża." once (the shared
//   WorkedOutValue of platform/widgets/NumberField.h, as the material editor and the line dialog).
// - OK is enabled exactly while the name holds text, the net price is a number, the rate is
//   a rate other than 0 and the gross price could be computed; an OK reached otherwise (Enter,
//   code) does nothing. OK writes the net price back as money ("150" -> "150,00") and the rate
//   as its number ("05" -> "5") before the dialog closes.
// - A rate that reads as 0 ("0", "00") is refused on leaving the field: it becomes "23",
//   selected, the message "Wartość nie może być 0" is shown and the focus goes back.
#pragma once
#include "platform/widgets/FieldEditor.h"
#include "platform/widgets/NumberField.h"

class ServiceEditor : public FieldEditor {
    Q_OBJECT
public:
    explicit ServiceEditor(QWidget* parent = nullptr);
    ~ServiceEditor() override;

    QLineEdit* nameEdit = nullptr;
    QLineEdit* vatRateEdit = nullptr;     // %
    QLineEdit* netPriceEdit = nullptr;    // zł
    QLineEdit* grossPriceEdit = nullptr;  // zł, computed

    // The VAT amount of the last computation as money text; empty when it could not be made.
    QString vatAmount;

    // An add starts here: empty name, net price "0,00", rate "23", gross "0,00".
    void clearFields() override;
    // Name, net price, rate, then the stored gross price, so the stored gross price shows until
    // the net price or the rate changes.
    void loadFrom(const Dataset& ds) override;
    void updateOkButton() override;
    void updateServicePrices();
    void checkRateOnLeave();

    void done(int r) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool busy_ = false;  // the rate's message is up
    WorkedOutValue prices_;  // the VAT amount and gross price of the net price and rate
};

extern ServiceEditor* serviceEditor;
