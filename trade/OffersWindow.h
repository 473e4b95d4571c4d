// Offers to clients: the window "Wyceny dla klienta" over oferty/oferty.dbf, numbers
// "O<n>-<yyyy>" counted in oferty/on.ini [ON], each offer's lines in oferty/<number>/<number>.dbf.
// An offer has a name, a client, a kind (1 gross, 0 net: which price of a picked service the
// line-item dialog fills in), remarks, and lines of materials from the stock ("TOWAR") and of
// services through the line-item dialog ("USLUGA"); its net, VAT and gross totals are the exact
// sums of the stored line amounts over the rates 0..100. Print (lrfs/oferta.lrf) and mail.
#pragma once
#include "platform/widgets/DocumentRegisterForm.h"
#include "platform/report/Report.h"

#include <QStringList>

class QAction;
class QLabel;
class QMenu;
class QToolButton;

class OffersWindow : public DocumentRegisterForm {
    Q_OBJECT
public:
    explicit OffersWindow(QWidget* parent = nullptr);
    ~OffersWindow() override;

    QToolButton* ToolButton1 = nullptr;   // "Nowa wycena"
    QToolButton* ToolButton2 = nullptr;   // "Usuń wycenę"
    QToolButton* ToolButton8 = nullptr;   // "Edytuj wycenę"
    QToolButton* ToolButton10 = nullptr;  // "Uwagi"
    QToolButton* ToolButton5 = nullptr;   // "Drukuj"
    QToolButton* ToolButton6 = nullptr;   // "Wyślij wycenę"
    QToolButton* ToolButton3 = nullptr;   // "Dodaj do wyceny" (PopupMenu2)
    QToolButton* ToolButton4 = nullptr;   // "Usuń z wyceny"
    QToolButton* ToolButton7 = nullptr;   // "Edytuj pozycję w wycenie"
    QMenu* PopupMenu1 = nullptr;          // the offer kinds; no control opens it
    QAction* MenuItem1 = nullptr;         // "BRUTTO - z VAT"
    QAction* MenuItem2 = nullptr;         // "NETTO - bez Vat"
    QMenu* PopupMenu2 = nullptr;
    QAction* MenuItem3 = nullptr;         // "Materiał do wykonania roboty elektrycznej"
    QAction* MenuItem4 = nullptr;         // "Usługę za robotę"
    QLabel* Label21 = nullptr;            // net total
    QLabel* Label19 = nullptr;            // VAT total
    QLabel* Label17 = nullptr;            // gross total
    Report frReport1;                     // frDBDataSet1 over the open offer's lines

    int OfferKind = 1;

    void NewOffer(int kind);
    void ToolButton1Click() { NewOffer(1); }
    void MenuItem1Click() { NewOffer(1); }
    void MenuItem2Click() { NewOffer(0); }
    void MenuItem3Click();    // a material line from the stock
    void MenuItem4Click();    // a service line through the line-item dialog
    void ToolButton7Click();  // edit the current line
    void ToolButton4Click();  // remove the current line
    void ToolButton8Click();  // another name and client for the current offer
    void ToolButton2Click();  // delete the current offer
    void ToolButton10Click(); // remarks of the current offer
    void ToolButton5Click();  // print the open offer
    void ToolButton6Click();  // mail the open offer to its client
    // The mail body: the open offer's heading, its lines, the totals row and the remarks.
    QStringList BuildOfferMailBody() const;
    std::optional<QString> frReport1GetValue(const QString& name) const;
    // The totals of the open offer's lines into Label21, Label19, Label17; a line whose rate or
    // amounts do not read is left out with a message naming it. While such a line is on the
    // offer, printing and mail are refused with a message naming it (TotalsComplete): nothing
    // goes out with totals that are not the sums of its lines.
    void RecalcOfferTotals();
    // True when every line of the open offer reads; otherwise "<refused>: pozycja „…” …" is shown.
    bool TotalsComplete(const QString& refused) const;

    void DBGrid2DblClick() override;
    void UpdateControls() override;
    void DocumentOpened() override;
    void DocumentClosed() override;

private:
    void buildOfferWindow();
    void setTotals(const QString& net, const QString& vat, const QString& gross);
    bool writeMaterialLine(bool append);
    // A service line through the line-item dialog: a new one, or the current line edited.
    void writeServiceLine(bool append);
};

extern OffersWindow* offersWindow;
