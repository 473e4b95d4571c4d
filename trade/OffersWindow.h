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

    QToolButton* newButton = nullptr;
    QToolButton* deleteButton = nullptr;
    QToolButton* editButton = nullptr;
    QToolButton* remarksButton = nullptr;
    QToolButton* printButton = nullptr;
    QToolButton* sendButton = nullptr;
    QToolButton* addLineButton = nullptr;  // opens addLineMenu
    QToolButton* removeLineButton = nullptr;
    QToolButton* editLineButton = nullptr;
    QMenu* offerKindMenu = nullptr;  // the offer kinds; no control opens it
    QAction* grossOfferAction = nullptr;
    QAction* netOfferAction = nullptr;
    QMenu* addLineMenu = nullptr;
    QAction* addMaterialAction = nullptr;
    QAction* addServiceAction = nullptr;
    QLabel* totalNetLabel = nullptr;
    QLabel* totalVatLabel = nullptr;
    QLabel* totalGrossLabel = nullptr;
    Report report;  // frDBDataSet1 over the open offer's lines

    int offerKind = 1;

    void newOffer(int kind);
    void addOffer() { newOffer(1); }
    void addGrossOffer() { newOffer(1); }
    void addNetOffer() { newOffer(0); }
    void addMaterialLine();  // a material line from the stock
    void addServiceLine();  // a service line through the line-item dialog
    void editLine();
    void removeLine();
    void changeNameAndClient();  // of the current offer
    void deleteOffer();
    void editRemarks();
    void printOffer();
    void sendOffer();  // mails the open offer to its client
    // The mail body: the open offer's heading, its lines, the totals row and the remarks.
    QStringList buildOfferMailBody() const;
    std::optional<QString> reportValue(const QString& name) const;
    // The totals of the open offer's lines into totalNetLabel, totalVatLabel, totalGrossLabel;
    // a line whose rate or amounts do not read is left out with a message naming it. While such
    // a line is on the offer, printing and mail are refused with a message naming it
    // (totalsComplete): nothing goes out with totals that are not the sums of its lines.
    void recalcOfferTotals();
    // True when every line of the open offer reads; otherwise "<refused>: pozycja „…” …" is shown.
    bool totalsComplete(const QString& refused) const;

    void lineDoubleClicked() override;
    void updateControls() override;
    void documentOpened() override;
    void documentClosed() override;

private:
    void buildOfferWindow();
    void setTotals(const QString& net, const QString& vat, const QString& gross);
    bool writeMaterialLine(bool append);
    // A service line through the line-item dialog: a new one, or the current line edited.
    void writeServiceLine(bool append);
};

extern OffersWindow* offersWindow;
