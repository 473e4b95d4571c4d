/*
 * Manages the register of client offers and the lines of the open offer, on a DocumentRegisterForm
 * built from offersSetup. Toolbar buttons and menu actions create, rename, delete, annotate, print
 * and mail an offer, and add, edit or remove its lines. Material lines are priced here from the
 * stock window's current row with lineFromNet. Service lines go through the shared lineItemDialog,
 * which is given the offer's kind from its _oferta column. After each line change
 * recalcOfferTotals refreshes the Razem labels, whose texts the report values, printing and the
 * mail body then read.
 */
#include "trade/OffersWindow.h"

#include "core/Catalogue.h"
#include "core/LineAmounts.h"
#include "core/Money.h"
#include "masterdata/StockLedger.h"
#include "masterdata/ClientsWindow.h"
#include "masterdata/StockWindow.h"
#include "platform/widgets/DocumentMail.h"
#include "platform/widgets/Guard.h"
#include "platform/mail/MailBody.h"
#include "platform/mail/MailSender.h"
#include "platform/widgets/OpenDocument.h"
#include "platform/widgets/ReportOutput.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/MemoDialog.h"
#include "platform/widgets/Widgets.h"
#include "trade/SellerData.h"
#include "trade/TradeLayouts.h"
#include "trade/TradeTexts.h"
#include "trade/LineItemDialog.h"
#include "platform/widgets/EntryDialogs.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

// Shared instance; the destructor resets it only while it still points at this window.
OffersWindow* offersWindow = nullptr;

namespace {
// These _rodzaj values pick how editLine edits a line; a line holding any other value cannot be
// edited.
const QString kMaterial = QStringLiteral("TOWAR");
const QString kService = QStringLiteral("USLUGA");
const QString kZero = QStringLiteral("0,00");
// Maximum text lengths passed to the name, memo and line-item dialogs.
constexpr int kOfferNameWidth = 80;   // _naz_ofer
constexpr int kRemarksWidth = 255;    // _remarks as stored
constexpr int kLineNameWidth = 200;   // _naz_tow of an offer line

DocumentRegisterSetup offersSetup()
{
    DocumentRegisterSetup s;
    s.objectName = QStringLiteral("OffersWindow");
    s.caption = QStringLiteral("Wyceny dla klienta");
    // The offers table's folder and file come from the catalogue, so the register follows its
    // entry there.
    const catalogue::TableEntry& table = catalogue::table(catalogue::Table::Offers);
    s.kind = {table.folder, table.file, QStringLiteral("_ofk_numer"),
              QStringLiteral("O"),      catalogue::offersCounterFile(),     QStringLiteral("ON")};
    s.registerHeading = QStringLiteral("&Lista wycen");
    s.linesHeading = QStringLiteral("&Zawartość oferty");
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    s.registerColumns = {{QStringLiteral("_date"), QStringLiteral("Data"), left, 90},
                         {QStringLiteral("_ofk_numer"), QStringLiteral("Nr. wyceny"), left, 100},
                         {QStringLiteral("_naz_klien"), QStringLiteral("Wycena dla"), left, 260},
                         {QStringLiteral("_naz_ofer"), QStringLiteral("Nazwa wyceny"), left, 240},
                         {QStringLiteral("_mail_kli"), QStringLiteral("E-mail"), left, 200},
                         {QStringLiteral("_status"), QStringLiteral("Status wysyłki"), left, 130}};
    s.lineColumns = {{QStringLiteral("_naz_tow"), QStringLiteral("Nazwa materiału/usługi"), left, 330},
                     {QStringLiteral("_jm"), QStringLiteral("J.m."), Qt::AlignCenter, 50},
                     {QStringLiteral("_ilosc"), QStringLiteral("Ilość"), right, 70},
                     {QStringLiteral("_jm_netto"), QStringLiteral("Cena netto za j.m."), right, 130},
                     {QStringLiteral("_wart_nett"), QStringLiteral("Wartość netto"), right, 110},
                     {QStringLiteral("_st_podat"), QStringLiteral("VAT %"), Qt::AlignCenter, 60},
                     {QStringLiteral("_wart_pod"), QStringLiteral("Wartość podatku"), right, 120},
                     {QStringLiteral("_wart_brut"), QStringLiteral("Wartość brutto"), right, 110}};
    s.lineLayout = layouts::offerLineTable();
    return s;
}

// The name dialog limited to the offer name's 80 characters; a character a table cannot store
// is refused and the dialog shown again with the typed text.
std::optional<QString> askOfferName(const QString& caption, QString text)
{
    // Cancel returns nullopt at once; only a refused name repeats the dialog.
    for (;;) {
        const std::optional<QString> name = askName(caption, text, kOfferNameWidth);
        if (!name || checkStorableText(QStringLiteral("Nazwa wyceny"), *name))
            return name;
        text = *name;
    }
}

LineItem storedService(const Dataset& line)
{
    LineItem li = storedLineItem(line);
    // The gross unit price is not stored, so the dialog shows "0,00" for it when a service line is
    // edited.
    li.unitGross = kZero;
    return li;
}
}  // namespace

OffersWindow::OffersWindow(QWidget* parent) : DocumentRegisterForm(offersSetup(), parent)
{
    // The widgets must exist before the report is bound and before openRegister fills the
    // register.
    buildOfferWindow();
    report.bindDataset(QStringLiteral("frDBDataSet1"), linesTable);
    // Report fields are answered by reportValue, in the order that function checks them.
    report.onGetValue = [this](const QString& name) { return reportValue(name); };
    openRegister();
}

OffersWindow::~OffersWindow()
{
    if (offersWindow == this)
        offersWindow = nullptr;
}

void OffersWindow::buildOfferWindow()
{
    newButton = addToolButton(QStringLiteral("newButton"), QStringLiteral("Nowa wycena"), QStringLiteral("Nowa wycena dla klienta"));
    deleteButton = addToolButton(QStringLiteral("deleteButton"), QStringLiteral("Usuń wycenę"), QStringLiteral("Usuń wycenę"));
    editButton = addToolButton(QStringLiteral("editButton"), QStringLiteral("Edytuj wycenę"), QStringLiteral("Edytuj wycenę"));
    remarksButton = addToolButton(QStringLiteral("remarksButton"), QStringLiteral("Uwagi"), QStringLiteral("Uwagi do wyceny"));
    printButton = addToolButton(QStringLiteral("printButton"), QStringLiteral("Drukuj"), QStringLiteral("Drukuj wycenę"));
    sendButton = addToolButton(QStringLiteral("sendButton"), QStringLiteral("Wyślij wycenę"), QStringLiteral("Wyślij wycenę dla klienta"));
    addSeparator();
    addLineButton = addToolButton(QStringLiteral("addLineButton"), QStringLiteral("Dodaj do wyceny"), QStringLiteral("Dodaj do wyceny materiał lub usługę"));
    removeLineButton = addToolButton(QStringLiteral("removeLineButton"), QStringLiteral("Usuń z wyceny"), QStringLiteral("Usuń z wyceny"));
    editLineButton = addToolButton(QStringLiteral("editLineButton"), QStringLiteral("Edytuj pozycję w wycenie"), QStringLiteral("Edytuj pozycję w wycenie"));

    // Each menu action is connected below to its own handler. Only addLineMenu is attached to a
    // button here, as an instant popup on addLineButton.
    offerKindMenu = new QMenu(this);
    offerKindMenu->setObjectName(QStringLiteral("offerKindMenu"));
    grossOfferAction = offerKindMenu->addAction(QStringLiteral("BRUTTO - z VAT"));
    netOfferAction = offerKindMenu->addAction(QStringLiteral("NETTO - bez Vat"));
    addLineMenu = new QMenu(this);
    addLineMenu->setObjectName(QStringLiteral("addLineMenu"));
    addMaterialAction = addLineMenu->addAction(QStringLiteral("Materiał do wykonania roboty elektrycznej"));
    addServiceAction = addLineMenu->addAction(QStringLiteral("Usługę za robotę"));
    addLineButton->setMenu(addLineMenu);
    addLineButton->setPopupMode(QToolButton::InstantPopup);

    connect(newButton, &QToolButton::clicked, this, handler([this] { addOffer(); }));
    connect(deleteButton, &QToolButton::clicked, this, handler([this] { deleteOffer(); }));
    connect(editButton, &QToolButton::clicked, this, handler([this] { changeNameAndClient(); }));
    connect(remarksButton, &QToolButton::clicked, this, handler([this] { editRemarks(); }));
    connect(printButton, &QToolButton::clicked, this, handler([this] { printOffer(); }));
    connect(sendButton, &QToolButton::clicked, this, handler([this] { sendOffer(); }));
    connect(removeLineButton, &QToolButton::clicked, this, handler([this] { removeLine(); }));
    connect(editLineButton, &QToolButton::clicked, this, handler([this] { editLine(); }));
    connect(grossOfferAction, &QAction::triggered, this, handler([this] { addGrossOffer(); }));
    connect(netOfferAction, &QAction::triggered, this, handler([this] { addNetOffer(); }));
    connect(addMaterialAction, &QAction::triggered, this, handler([this] { addMaterialLine(); }));
    connect(addServiceAction, &QAction::triggered, this, handler([this] { addServiceLine(); }));

    // The totals panel "Razem" under the lines.
    auto* box = new QGroupBox(QStringLiteral("Razem"), this);
    box->setObjectName(QStringLiteral("totalsBox"));
    auto* row = new QHBoxLayout(box);
    // A screen reader reads each value as its amount, the caption as its description.
    auto total = [&](const char* name, const QString& caption, const QString& description, bool bold) {
        auto* value = amountLabel(QString::fromLatin1(name), description, box);
        auto* label = new QLabel(caption, box);
        if (bold) {
            QFont f = value->font();
            f.setBold(true);
            value->setFont(f);
            label->setFont(f);
        }
        row->addWidget(label);
        row->addWidget(value);
        row->addSpacing(16);
        return value;
    };
    // The stretch comes first, so the three totals sit at the right of the panel.
    row->addStretch(1);
    totalNetLabel = total("totalNetLabel", QStringLiteral("Netto"), QStringLiteral("Razem netto"), false);
    totalVatLabel = total("totalVatLabel", QStringLiteral("VAT"), QStringLiteral("Razem VAT"), false);
    totalGrossLabel = total("totalGrossLabel", QStringLiteral("Brutto"), QStringLiteral("Razem brutto"), true);
    linesLayout->addWidget(box);

    // printButton is grouped with the line commands, matching printOffer's own check that the
    // offer has lines.
    setRegisterCommands({deleteButton, editButton, remarksButton});
    setDocumentCommands({addLineButton});
    setLineCommands({removeLineButton, editLineButton, printButton});
}

void OffersWindow::updateControls()
{
    DocumentRegisterForm::updateControls();
    // Sending needs at least one line and a client e-mail address. sendButton is null until
    // buildOfferWindow creates it, hence the check.
    if (sendButton)
        sendButton->setEnabled(documentHasLines() && !documentValue(QStringLiteral("_mail_kli")).isEmpty());
}

void OffersWindow::setTotals(const QString& net, const QString& vat, const QString& gross)
{
    totalNetLabel->setText(net);
    totalVatLabel->setText(vat);
    totalGrossLabel->setText(gross);
}

void OffersWindow::documentOpened()
{
    recalcOfferTotals();
}

void OffersWindow::documentClosed()
{
    // A closed offer shows zero totals, so the labels never keep another offer's sums.
    setTotals(kZero, kZero, kZero);
}

void OffersWindow::recalcOfferTotals()
{
    if (!documentOpen()) {
        setTotals(kZero, kZero, kZero);
        return;
    }
    // The sums come from the stored line amounts, not from recomputing the lines.
    const DocumentTotals totals = storedLineTotals(*linesTable);
    const RateSum all = totals.sums().total();
    setTotals(formatMoney(all.net), formatMoney(all.vat), formatMoney(all.gross));
    // The sums are shown first; the message then tells the user that not every line was counted.
    if (!totals.complete())
        ui().message(totals.notCountedMessage(QStringLiteral("wyceny")));
}

bool OffersWindow::totalsComplete(const QString& refused) const
{
    // The text names the refused action. printOffer and sendOffer pass their own and stop when
    // this returns false.
    return linesCountable(*linesTable, refused);
}

void OffersWindow::newOffer(int kind)
{
    // The kind goes to the member and to the new row's _oferta column, where writeServiceLine
    // reads it back.
    offerKind = kind;
    const std::optional<QString> name = askOfferName(QStringLiteral("Nazwa wyceny"), QString());
    if (!name)
        return;
    // Cancelling the name or the client creates no offer.
    if (!clientsWindow->choose())
        return;
    Dataset* c = clientsWindow->listTable;
    // The client's values are copied first, and the creation callback writes them from these lists
    // under the same column names.
    const QStringList clientFields = {QStringLiteral("_naz_klien"), QStringLiteral("_adres"), QStringLiteral("_kod"),
                                      QStringLiteral("_poczta"), QStringLiteral("_nip")};
    QStringList client;
    for (const QString& f : clientFields)
        client << c->value(f);
    const QString mail = c->value(QStringLiteral("_email"));
    createDocument([&](Dataset& r) {
        r.setValue(QStringLiteral("_date"), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        for (int i = 0; i < clientFields.size(); ++i)
            r.setValue(clientFields[i], client[i]);
        r.setValue(QStringLiteral("_naz_ofer"), *name);
        r.setValue(QStringLiteral("_mail_kli"), mail);
        r.setValue(QStringLiteral("_oferta"), QString::number(kind));
        // sendOffer compares _status with "Wysłane" to word its question.
        r.setValue(QStringLiteral("_status"), QStringLiteral("Nie wysłane"));
    });
}

// The stock's current row and a quantity into the current line (a new one when `append`):
// the price and rate are read and the amounts computed before anything is written.
bool OffersWindow::writeMaterialLine(bool append)
{
    const std::optional<Decimal> asked = askQuantity(QStringLiteral("Podaj ilość"));
    if (!asked)
        return false;
    const Decimal quantity = *asked;
    // The stock window's current row is used as it stands, so callers must have it chosen first,
    // as addMaterialLine and editLine do.
    Dataset* stock = stockWindow->listTable;
    // The stock's price text is stored as typed, while the amounts are computed from the decimal
    // price and rate read here.
    const QString unitText = stock->value(QStringLiteral("_cena_nett"));
    const Decimal unitNet = materialNetPrice(*stock);
    const int rate = materialVatPercent(*stock);
    const LineAmounts a = lineFromNet(quantity, unitNet, rate);
    const QString key = stock->value(QStringLiteral("_klucz"));
    const QString name = stock->value(QStringLiteral("_naz_tow"));
    const QString unit = stock->value(QStringLiteral("_jm"));
    writeLine(append, [&](Dataset& line) {
        line.setValue(QStringLiteral("_klucz"), key);
        line.setValue(QStringLiteral("_ofk_numer"), QString());
        line.setValue(QStringLiteral("_rodzaj"), kMaterial);
        line.setValue(QStringLiteral("_naz_tow"), name);
        line.setValue(QStringLiteral("_jm"), unit);
        line.setValue(QStringLiteral("_ilosc"), formatQuantity(quantity));
        line.setValue(QStringLiteral("_jm_netto"), unitText);
        line.setValue(QStringLiteral("_wart_nett"), formatMoney(a.net));
        line.setValue(QStringLiteral("_st_podat"), QString::number(rate));
        line.setValue(QStringLiteral("_wart_pod"), formatMoney(a.vat));
        line.setValue(QStringLiteral("_wart_brut"), formatMoney(a.gross));
    });
    return true;
}

void OffersWindow::addMaterialLine()
{
    if (!documentOpen())
        return;
    // A cancelled choice or a cancelled quantity writes no line and leaves the totals unchanged.
    if (!stockWindow->chooseMaterial())
        return;
    if (writeMaterialLine(true))
        recalcOfferTotals();
}

void OffersWindow::addServiceLine()
{
    if (!documentOpen())
        return;
    writeServiceLine(true);
}

void OffersWindow::writeServiceLine(bool append)
{
    // toInt gives 0 for an empty or non-numeric value. For example, "1" makes the dialog's service
    // choice fill the net price, while "0" or "" makes it fill the gross unit price.
    offerKind = documentValue(QStringLiteral("_oferta")).toInt();
    lineItemDialog->offerKind = offerKind;
    if (append)
        lineItemDialog->prepareAdd(QStringLiteral("Dodaj usługę do wyceny"), LineItemDialog::Caller::Offer, kLineNameWidth);
    else
        lineItemDialog->prepareEdit(QStringLiteral("Edytuj usługę do wyceny"), LineItemDialog::Caller::Offer, kLineNameWidth, storedService(*linesTable));
    // A cancelled dialog writes nothing and leaves the totals as they were.
    if (ui().showModal(lineItemDialog) != mrOK)
        return;
    const LineItem li = lineItemDialog->line();
    const QString number = document->number();
    writeLine(append, [&](Dataset& line) {
        line.setValue(QStringLiteral("_ofk_numer"), number);
        // Only a new line gets its kind; an edited line keeps its stored _rodzaj.
        if (append)
            line.setValue(QStringLiteral("_rodzaj"), kService);
        writeLineItem(line, li);
    });
    recalcOfferTotals();
}

void OffersWindow::editLine()
{
    if (!documentHasLines())
        return;
    const QString kind = linesTable->value(QStringLiteral("_rodzaj"));
    if (kind == kMaterial) {
        // The stock chooser opens at the line's _klucz. Then a new quantity is asked and the whole
        // line is rewritten from the stock row, so its price and rate follow the stock's current
        // values.
        if (!stockWindow->chooseMaterial(linesTable->value(QStringLiteral("_klucz"))))
            return;
        if (writeMaterialLine(false))
            recalcOfferTotals();
        return;
    }
    if (kind == kService)
        writeServiceLine(false);
}

void OffersWindow::lineDoubleClicked()
{
    // The check keeps a double click on an empty table from doing anything.
    if (documentHasLines())
        editLine();
}

void OffersWindow::removeLine()
{
    if (!documentHasLines())
        return;
    const QString q = QStringLiteral("Czy chcesz usunąć ") + linesTable->value(QStringLiteral("_naz_tow")) + QStringLiteral(" z wykazu wycen?");
    if (ui().question(q) != UiServices::Answer::Yes)
        return;
    // The current line is removed only after a Yes answer, and the totals are then recounted.
    linesTable->remove();
    recalcOfferTotals();
}

void OffersWindow::changeNameAndClient()
{
    // This works on the register's current row, not on the open document, and the offer's kind in
    // _oferta is not changed.
    if (registerEmpty())
        return;
    const std::optional<QString> name = askOfferName(QStringLiteral("Edycja wyceny"), registerTable->value(QStringLiteral("_naz_ofer")));
    if (!name)
        return;
    // Cancelling either step leaves the row unchanged, even after a new name was accepted.
    if (!clientsWindow->choose())
        return;
    Dataset* c = clientsWindow->listTable;
    const QStringList fields = {QStringLiteral("_naz_klien"), QStringLiteral("_adres"), QStringLiteral("_kod"),
                                QStringLiteral("_poczta"), QStringLiteral("_nip")};
    QStringList client;
    for (const QString& f : fields)
        client << c->value(f);
    const QString mail = c->value(QStringLiteral("_email"));
    registerTable->writeRow(false, [&] {
        for (int i = 0; i < fields.size(); ++i)
            registerTable->setValue(fields[i], client[i]);
        registerTable->setValue(QStringLiteral("_naz_ofer"), *name);
        registerTable->setValue(QStringLiteral("_mail_kli"), mail);
    });
}

void OffersWindow::deleteOffer()
{
    if (registerEmpty())
        return;
    // The "\r\r" puts an empty line between the question and the warning that the offer's lines go
    // too.
    const QString q = QStringLiteral("Czy chcesz usunąć wycenę numer ") + registerTable->value(QStringLiteral("_ofk_numer")) +
                      QStringLiteral(" z listy wycen? \r\rUsunięta zostanie również cała jej zawartość.");
    if (ui().question(q) != UiServices::Answer::Yes)
        return;
    deleteCurrentDocument();
    // The totals are reset to zero, as documentClosed also does.
    setTotals(kZero, kZero, kZero);
}

void OffersWindow::editRemarks()
{
    if (registerEmpty())
        return;
    // The memo starts from the stored remarks. After a refusal it shows the text just typed, and
    // cancel leaves the stored remarks as they were.
    QString text = registerTable->value(QStringLiteral("_remarks"));
    // A character a table cannot store is refused and the memo shown again with the text.
    for (;;) {
        const std::optional<QString> typed = askMemo(QStringLiteral("Uwagi do wyceny"), text, kRemarksWidth);
        if (!typed)
            return;
        text = *typed;
        if (!checkStorableText(QStringLiteral("Uwagi"), text))
            continue;
        registerTable->writeRow(false, [&] { registerTable->setValue(QStringLiteral("_remarks"), text); });
        return;
    }
}

void OffersWindow::printOffer()
{
    if (!documentHasLines())
        return;
    // When some lines cannot be counted, printing stops with this wording.
    if (!totalsComplete(QStringLiteral("Wyceny nie można wydrukować")))
        return;
    showReportPreview(report, QStringLiteral("lrfs/oferta.lrf"), QStringLiteral("Wycena usługowa"));
}

std::optional<QString> OffersWindow::reportValue(const QString& name) const
{
    // The offer's own fields are looked up first, under report names mapped to document columns.
    // The seller's map uses names such as "_adres" that this map does not hold, so they are never
    // taken from the offer.
    static const QHash<QString, QString> offerFields = {
        {QStringLiteral("_ofk_kli"), QStringLiteral("_naz_klien")}, {QStringLiteral("_ofk_adres"), QStringLiteral("_adres")},
        {QStringLiteral("_ofk_kod"), QStringLiteral("_kod")},       {QStringLiteral("_ofk_poczta"), QStringLiteral("_poczta")},
        {QStringLiteral("_ofk_nip"), QStringLiteral("_nip")},       {QStringLiteral("_uwagi"), QStringLiteral("_remarks")},
        {QStringLiteral("nr"), QStringLiteral("_ofk_numer")},       {QStringLiteral("na"), QStringLiteral("_naz_ofer")},
        {QStringLiteral("data"), QStringLiteral("_date")}};
    if (const auto it = offerFields.find(name); it != offerFields.end())
        return documentValue(it.value());
    // The totals are read from the labels, so they match what the window last computed.
    if (name == QLatin1String("netto"))
        return totalNetLabel->text();
    if (name == QLatin1String("podatek"))
        return totalVatLabel->text();
    if (name == QLatin1String("brutto"))
        return totalGrossLabel->text();
    // The seller's data is read again on each lookup that reaches this point.
    const SellerData s = sellerData();
    const QHash<QString, QString> firm = {{QStringLiteral("_nazwa"), s.name},   {QStringLiteral("_adres"), s.street},
                                          {QStringLiteral("_numer"), s.houseNo}, {QStringLiteral("_kod"), s.code},
                                          {QStringLiteral("_poczta"), s.post},   {QStringLiteral("_nip"), s.nip},
                                          {QStringLiteral("_bank"), s.bank},     {QStringLiteral("_n_konta"), s.account}};
    if (const auto it = firm.find(name); it != firm.end())
        return it.value();
    // A name found in neither map is left to the report.
    return std::nullopt;
}

QStringList OffersWindow::buildOfferMailBody() const
{
    const QString right = QStringLiteral("<td align=\"right\">");
    const QString centre = QStringLiteral("<td align=\"center\">");
    MailDocumentPart part;
    part.heading = QStringLiteral("Wycena z dnia ") + documentValue(QStringLiteral("_date")) + QStringLiteral(" nr: ") +
                   document->number() + QStringLiteral(" Dla: ") + documentValue(QStringLiteral("_naz_klien")) +
                   QStringLiteral(" Na: ") + documentValue(QStringLiteral("_naz_ofer"));
    // The columns follow the same order as the register's line columns.
    part.columns = {{QStringLiteral("Nazwa usługi"), QStringLiteral("_naz_tow")},
                    {QStringLiteral("J.m."), QStringLiteral("_jm"), centre},
                    {QStringLiteral("Ilość"), QStringLiteral("_ilosc"), right},
                    {QStringLiteral("Cena netto za j.m."), QStringLiteral("_jm_netto"), right},
                    {QStringLiteral("Wartość netto"), QStringLiteral("_wart_nett"), right},
                    {QStringLiteral("VAT %"), QStringLiteral("_st_podat"), centre},
                    {QStringLiteral("Wartość podatku"), QStringLiteral("_wart_pod"), right},
                    {QStringLiteral("Wartość brutto"), QStringLiteral("_wart_brut"), right}};
    // Eight cells line up with the eight columns: "Razem:" falls under the net unit price, and the
    // three totals under the net value, the VAT amount and the gross value.
    part.totals = {{}, {}, {}, {QStringLiteral("Razem:")}, {totalNetLabel->text()}, {}, {totalVatLabel->text()}, {totalGrossLabel->text()}};
    part.trailing = {QStringLiteral("<p style=\"text-indent: 50px;\">") + htmlParagraph(documentValue(QStringLiteral("_remarks"))) +
                     QStringLiteral("</p>")};
    QStringList lines = mailBodyStart();
    lines << buildMailDocumentPart(part, *linesTable);
    appendMailSignature(lines);
    return lines;
}

void OffersWindow::sendOffer()
{
    if (!documentHasLines())
        return;
    // Mail is refused, like printing, when some lines cannot be counted.
    if (!totalsComplete(QStringLiteral("Wyceny nie można wysłać")))
        return;
    const QString number = document->number();
    const QString address = documentValue(QStringLiteral("_mail_kli"));
    DocumentMail mail;
    mail.recipient = address;
    // The number and address are captured by value; the status is read when the question is asked,
    // so a resend is worded as one.
    mail.confirm = [this, number, address] {
        const QString q = documentValue(QStringLiteral("_status")) == QStringLiteral("Wysłane")
                              ? QStringLiteral("Wycena nr: ") + number +
                                    QStringLiteral(" została już wysłana. Czy chcesz wysłać ją ponownie na adres e-mail: ") +
                                    address + QStringLiteral("?")
                              : QStringLiteral("Czy chcesz wysłać wycenę nr ") + number + QStringLiteral(" na adres e-mail: ") +
                                    address + QStringLiteral("?");
        return ui().question(q) == UiServices::Answer::Yes;
    };
    mail.subject = QStringLiteral("Wycena na ") + documentValue(QStringLiteral("_naz_ofer"));
    // The body is built only when the mail needs it, from the lines and the totals at that moment.
    mail.body = [this] { return buildOfferMailBody(); };
    // The sending status is shown in the register row of the open document, in its _status column.
    mail.status = statusInRow(*registerTable, document->row(), QStringLiteral("_status"), QStringLiteral("Wysyłanie wyceny..."));
    mail.successMessage =
        QStringLiteral("Wycena została wysłana. Można powiadomić odbiorcę, że wycena może być w folderze SPAM.");
    sendDocumentMail(mail);
}
