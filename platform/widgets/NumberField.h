// Key and edit rules shared by the program's number fields (amounts, quantities, VAT rates,
// whole numbers, tax numbers). Each function attaches a behaviour to an existing edit box; the
// behaviour is a child of the edit and lives as long as it.
//
// Contract:
// - Keys: only the characters of the field's kind can be typed, pasted (Ctrl+V, Shift+Insert,
//   the context menu) or committed by an input method; other characters are dropped without a
//   message. Backspace, Delete, arrows and short-cuts work as usual. Drops are refused. A text
//   set by code (setText) is taken as it is. A read-only edit takes no keys and says nothing.
// - A decimal separator the field does not take is never dropped silently (dropped, "22,5"
//   would read 225): a typed or pasted "." in a field with the comma gives kUseCommaMessage, a
//   "," or "." in a whole-number field kWholeNumberMessage, in a VAT field kBadVatMessage, and
//   nothing is inserted. Tax numbers are not values: their other characters just drop.
// - amountField: digits and the comma. After every change: with two or more commas the message
//   kBadAmountMessage ("Nieprawidłowy format wpisanej kwoty.") is shown and the text is kept as
//   typed; a text that became empty is replaced by "0,00", all selected. On leaving the field
//   (Tab, mouse, short-cut; not when another window takes the focus) a number is written back as
//   money ("12" -> "12,00", "12,5" -> "12,50"); two or more commas give the message again and
//   the focus goes back into the field.
// - priceField: an amount field for a unit price, which the program keeps to four places: on
//   leaving, the number is written back whole by formatPrice ("12" -> "12,00", "0,0125" stays
//   "0,0125"); nothing is rounded to the grosz.
// - amountField, quantityField and measurementField: a key or paste that would put more than four digits after
//   the comma (kMaxDecimals, what the program stores exactly) is dropped and
//   kTooManyDecimalsMessage is shown; nothing is rounded without a word.
// - quantityField: digits and the comma; a non-empty `refill` replaces an emptied text, selected.
// - measurementField (the values of the measurement protocols): digits and one comma; a key or
//   paste that would put a second comma in is refused with kOneCommaMessage, as a fifth decimal
//   is; no refill.
// - vatField: digits only, a whole rate from 0 to 100 ("05" is 5). A key or paste that would
//   make the rate greater than 100 is dropped and the program's one wording for a bad rate is
//   shown, naming the rate it would have made (badVatRateMessage: "Nieprawidłowa stawka VAT
//   „150”. …"). `refill` as above.
// - wholeNumberField: digits only. taxNumberField (tax number, postcode, phone): digits and "-".
// - tooLarge(): an amount, quantity or measurement whose text is written as a number that the
//   program cannot hold (tooLargeNumber, core/Money.h: "5000000000000000"); it is not valid
//   either.
// - isValid(): the text reads as a number of the field's kind now (parseDecimal,
//   parseVatPercent, digits). A text that is not valid yet ("", ",", "1,2,3") shows no message
//   while typing (beyond the two-comma rule); a window keeps its OK disabled while a field it
//   needs is not valid (see fieldValid).
// - changed() is emitted once after every change of the text (typed or set by code), after the
//   field's own rule has run, also when the text is not valid: recompute dependent values there
//   (checking isValid() first) and update the OK button.
#pragma once
#include "core/Money.h"

#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>

class QLineEdit;

// Digits after the comma that an amount or quantity may have (the program's exact unit).
inline constexpr int kMaxDecimals = 4;
inline const QString kTooManyDecimalsMessage = QStringLiteral("Można wpisać najwyżej 4 cyfry po przecinku.");
inline const QString kUseCommaMessage = QStringLiteral("Część dziesiętną oddziel przecinkiem.");
inline const QString kWholeNumberMessage = QStringLiteral("W tym polu można wpisać tylko liczbę całkowitą, bez przecinka.");
inline const QString kOneCommaMessage = QStringLiteral("Liczba może mieć tylko jeden przecinek.");
// A number field's text that does not read as a number, at OK (`caption` names the field).
QString notANumberMessage(const QString& caption);

class NumberField : public QObject {
    Q_OBJECT
public:
    enum class Kind { Amount, Quantity, Measurement, Vat, WholeNumber, TaxNumber };

    NumberField(QLineEdit* edit, Kind kind, const QString& refill, bool price = false);
    // The behaviour attached to an edit box, or nullptr.
    static NumberField* of(const QLineEdit* edit);

    QLineEdit* edit() const { return edit_; }
    Kind kind() const { return kind_; }
    bool isValid() const;
    bool tooLarge() const;
    // The text as a number (amount, quantity) or a rate (VAT); MoneyError when not valid.
    Decimal value() const;
    int percent() const;
    // Shows no value: the text emptied without the refill (a computed field whose value cannot
    // be worked out); changed() is emitted as for any change.
    void showEmpty();

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool allowed(QChar c) const;
    // Inserts `text` as a paste would, keeping only allowed characters; false when refused.
    bool insertFiltered(const QString& text);
    // The text as it would be with `inserted` typed or pasted at the cursor.
    QString textWith(const QString& inserted) const;
    // Why the field refuses `inserted` (the message to show); empty when it takes it.
    QString refusal(const QString& inserted) const;
    // The message for a decimal separator in `typed` that the field does not take; empty when
    // there is none.
    QString separatorRefusal(const QString& typed) const;
    void textChanged();
    void leave();

    QLineEdit* edit_;
    Kind kind_;
    QString refill_;
    bool price_ = false;  // a unit price: written back to four places, not to the grosz
    bool busy_ = false;  // a message box of this field is up
    bool noRefill_ = false;  // showEmpty() is emptying the text
};

NumberField* amountField(QLineEdit* edit);
NumberField* priceField(QLineEdit* edit);
NumberField* quantityField(QLineEdit* edit, const QString& refill = {});
NumberField* measurementField(QLineEdit* edit);
NumberField* vatField(QLineEdit* edit, const QString& refill = {});
NumberField* wholeNumberField(QLineEdit* edit);
NumberField* taxNumberField(QLineEdit* edit);

// For OK-button rules: an edit with a number behaviour is valid when isValid(); any other edit
// when it is not empty.
bool fieldValid(const QLineEdit* edit);

// A value a window works out from its number fields (a gross price from a net price and a rate,
// a line's amounts from its quantity and price). While a field it reads holds a number too
// large to hold, or the result does not fit, no value is shown (so OK, which needs it, stays
// off) and the user is told kTooLargeMessage ("Kwota lub ilość jest zbyt duża.") once, not again
// until a value could be worked out again. The same for every window that works values out.
class WorkedOutValue {
public:
    // `inputs` are the fields `compute` reads. When one of them is too large, or `compute`
    // throws MoneyError, `showNone` runs (it empties what `compute` shows) and the user is told
    // (the MoneyError's own text); true when `compute` finished. While an input only is not
    // valid yet ("", ","), nothing runs and nothing changes: false.
    bool update(std::initializer_list<const QLineEdit*> inputs, const std::function<void()>& compute,
                const std::function<void()>& showNone);
    // False while the last update could not work a value out.
    bool fits() const { return fits_; }
    // Forget a failure without a word (the window was filled anew).
    void reset() { fits_ = true; }

private:
    void fail(const QString& why, const std::function<void()>& showNone);
    bool fits_ = true;
    int failures_ = 0;  // counts failures, so that one inside `compute` is not taken for success
};
