// Documents to a wholesaler (orders, valuation requests): the document register window
// configured with a wholesaler chosen in the wholesalers list, and lines of materials chosen
// in the stock with a quantity each. The two kinds differ only in their texts and in how a
// line is edited; orders add printing and booking into the stock (OrdersWindow).
//
// Register row: _date, the number, _naz_hurt, _naz_hand, _mail_hand, _status ("Nie wysłane"
// at creation, then the send status). Lines: _klucz, the number, _nr_kat, _naz_tow, _jm,
// _ilosc (the quantity as typed); the stock is not changed by a line.
#pragma once
#include "platform/widgets/DocumentRegisterForm.h"

#include <QStringList>

class QToolButton;

struct WholesalerDocumentTexts {
    // Tool buttons (caption, hint).
    QString newCaption, newHint;          // newButton
    QString deleteCaption, deleteHint;    // deleteButton
    QString editCaption, editHint;        // editButton
    QString sendCaption, sendHint;        // sendButton
    QString addCaption, addHint;          // addLineButton
    QString removeCaption, removeHint;    // removeLineButton
    QString editLineCaption, editLineHint;  // editLineButton
    // Questions: %1 := the number or the line's material name.
    QString deleteQuestion;      // "Czy chcesz usunąć zamówienie numer %1 z listy zamówień?"
    QString removeLineQuestion;  // "Czy chcesz usunąć z zamówienia %1"
    // Mail: %1 := the number.
    QString resendQuestion;  // "Zamówienie materiałów %1 zostało już wysłane. Czy chcesz wysłać je ponownie?"
    QString sendQuestion;    // "Czy chcesz wysłać zamówienie nr: %1?"
    QString mailHeading;     // "Zamówienie z dnia " (then the date, " nr: " and the number)
    QString mailSubject;     // "Zamówienie materiałów"
    QString sendingStatus;   // "Wysyłanie zamówienia..."
    // Editing a line empties the stock window's search first (orders); otherwise the material
    // is located among the rows the stock window's search shows (requests).
    bool editLineResetsSearch = true;
};

// The columns every document to a wholesaler shows: the register (date, the number under
// `numberTitle`, wholesaler, representative, e-mail, send status) and the lines (catalogue
// number, name, unit, quantity). The number's field is `setup.kind.numberField`.
void setWholesalerColumns(DocumentRegisterSetup& setup, const QString& numberTitle);

class WholesalerDocumentForm : public DocumentRegisterForm {
    Q_OBJECT
public:
    WholesalerDocumentForm(DocumentRegisterSetup setup, WholesalerDocumentTexts texts, QWidget* parent = nullptr);

    QToolButton* newButton = nullptr;
    QToolButton* deleteButton = nullptr;
    QToolButton* editButton = nullptr;  // changes the current document's wholesaler
    QToolButton* sendButton = nullptr;
    QToolButton* addLineButton = nullptr;
    QToolButton* removeLineButton = nullptr;
    QToolButton* editLineButton = nullptr;

    const WholesalerDocumentTexts& texts() const { return texts_; }

    void newDocument();  // new document for a chosen wholesaler
    void deleteDocument();  // delete the current register row (question first)
    void addLine();  // add a line from the stock
    void removeLine();  // remove the current line (question first)
    void editLine();
    void changeWholesaler();  // another wholesaler for the current register row
    // Sends the open document to its representative: the question, then the mail with the
    // send status in the document's own row; no message on success.
    void sendDocument();
    // The mail body: the open document's date and number, a table of its lines.
    QStringList buildMailBody() const;
    void lineDoubleClicked() override;
    void updateControls() override;

protected:
    // Buttons between "Edytuj" and the send button (orders: "Drukuj").
    virtual void addDocumentButtons() {}
    // Buttons after the line buttons (orders: "Dodaj do magazynu").
    virtual void addLineButtons() {}
    void buildToolBar();

private:
    WholesalerDocumentTexts texts_;
};

// The status every new document starts with, and the one that counts as sent.
inline const QString kNotSent = QStringLiteral("Nie wysłane");
inline const QString kSent = QStringLiteral("Wysłane");
