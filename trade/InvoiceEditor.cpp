/*
 * Implements the modal editor for one invoice. buildWindow creates the header fields, the lines
 * grid and the totals row, and connects every widget to its handler. The constructor then opens
 * the lines table, filters it to the rows whose `_no_fakt` equals lineFilter_, and binds the grid.
 * prepareNewInvoice or loadInvoice fill the header with editorReady false, so date signals do not
 * rewrite the term while the fields are being filled; invoice() reads the header back. Added,
 * edited and deleted lines pass through the line item dialog and then writeLineChange, which hands
 * the change and the resulting totals to invoiceBook. done() decides whether the invoice is stored
 * before the window closes.
 */
#include "trade/InvoiceEditor.h"

#include "core/Errors.h"
#include "core/PaymentTerm.h"
#include "masterdata/ClientsWindow.h"
#include "platform/data/ChangeJournal.h"
#include "platform/data/CodePage.h"
#include "platform/data/JournalMessages.h"
#include "platform/data/Dataset.h"
#include "platform/data/FieldCaptions.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/ToolButtons.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/NumberField.h"
#include "platform/data/ProgramDir.h"
#include "platform/widgets/TableProblem.h"
#include "platform/data/TableStore.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"
#include "trade/InvoiceBook.h"
#include "trade/InvoiceKinds.h"
#include "trade/SellerData.h"
#include "trade/TradeTexts.h"
#include "trade/LineItemDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// The single editor instance; the destructor clears it only when it still points to the object
// being destroyed.
InvoiceEditor* invoiceEditor = nullptr;

namespace {
// The text clearTotals puts into each of the three totals labels, with a decimal comma.
const QString kZero = QStringLiteral("0,00");
// Passed to the line item dialog as the longest line name it accepts.
constexpr int kLineNameWidth = 255;  // _naz_tow of faktury_d.dbf

// Looks up the field by name in the invoice heads layout and caps its width at 255; a name missing
// from the layout also gives 255. For example, a 40-wide field gives 40 and a 300-wide field gives
// 255. The result becomes the QLineEdit maximum length.
int headWidth(const char* field)
{
    for (const FieldSpec& f : layouts::invoiceHeads())
        if (f.name == QLatin1String(field))
            return qMin(f.width, 255);
    return 255;
}

// invoice() writes one of these two texts, and loadInvoice matches a stored text against them
// exactly; any other stored text leaves the payment combo where it was.
QString cashText() { return QStringLiteral("Gotówka"); }
QString transferText() { return QStringLiteral("Przelew"); }
}  // namespace

InvoiceEditor::InvoiceEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InvoiceEditor"));
    setWindowTitle(QStringLiteral("Nowa faktura"));
    // Created before buildWindow, so every handler wired there already finds a table object to
    // query.
    linesTable = new Dataset(this);
    buildWindow();
    // The lines table, open until exit.
    linesTable->setOnFilterRecord([this](const RecordView& row) {
        // An empty lineFilter_ rejects every row, so a blank number shows no lines; otherwise the
        // row's number must equal the shown number exactly.
        return !lineFilter_.isEmpty() && row.value(QStringLiteral("_no_fakt")) == lineFilter_;
    });
    linesTable->setFiltered(true);
    // Any change in the table's data re-evaluates the line commands, the kind box and OK.
    connect(linesTable, &Dataset::dataChange, this, handler([this] { updateLineCommands(); }));
    // When the table cannot be opened, the message given here goes to problemLabel and
    // construction continues; updateLineCommands then disables the tool bar because the table is
    // not active.
    openWindowTable(*linesTable, tablePath(catalogue::Table::InvoiceLines),
                    QStringLiteral("Okno faktury pokaże tylko ten komunikat; pozostałe okna działają."), problemLabel);
    // Tables of the older layout (numbers of 12 characters) are widened, every row kept.
    upgradeTableLayout(*linesTable, layouts::invoiceLines(), catalogue::table(catalogue::Table::InvoiceLines).upgradeTmp, false);
    // Each column entry gives the field, its caption, its alignment and its width in pixels.
    linesGrid->bind(linesTable, {{QStringLiteral("_naz_tow"), QStringLiteral("Nazwa towaru lub usługi"), Qt::AlignLeft | Qt::AlignVCenter, 260},
                         {QStringLiteral("_jm"), QStringLiteral("J.m."), Qt::AlignLeft | Qt::AlignVCenter, 50},
                         {QStringLiteral("_ilosc"), QStringLiteral("Ilość"), Qt::AlignRight | Qt::AlignVCenter, 60},
                         {QStringLiteral("_jm_netto"), QStringLiteral("Cena za j.m. (netto)"), Qt::AlignRight | Qt::AlignVCenter, 140},
                         {QStringLiteral("_jm_brutto"), QStringLiteral("Cena za j.m. (brutto)"), Qt::AlignRight | Qt::AlignVCenter, 145},
                         {QStringLiteral("_wart_nett"), QStringLiteral("Wartość netto"), Qt::AlignRight | Qt::AlignVCenter, 105},
                         {QStringLiteral("_st_podat"), QStringLiteral("Stawka podatku %"), Qt::AlignRight | Qt::AlignVCenter, 125},
                         {QStringLiteral("_wart_pod"), QStringLiteral("Wartość podatku"), Qt::AlignRight | Qt::AlignVCenter, 115},
                         {QStringLiteral("_wart_brut"), QStringLiteral("Wartość brutto"), Qt::AlignRight | Qt::AlignVCenter, 110}});
    // Run once after binding, so the buttons reflect whether the table opened and has rows before
    // any invoice is filled in.
    updateLineCommands();
    wirePrinting();
    wireMail();
}

InvoiceEditor::~InvoiceEditor()
{
    if (invoiceEditor == this)
        invoiceEditor = nullptr;
}

void InvoiceEditor::buildWindow()
{
    // Each text field gets a maximum length and optional upper-case forcing, and every change of
    // its text re-checks whether OK may be enabled.
    auto makeEdit = [this](const char* name, int width, bool upper = true) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(width);
        if (upper)
            forceUpperCase(e);
        connect(e, &QLineEdit::textChanged, this, handler([this] { updateOkButton(); }));
        return e;
    };
    auto makeDate = [this](const char* name) {
        auto* d = new DateEdit(this);
        d->setObjectName(QString::fromLatin1(name));
        return d;
    };

    // Tool bar.
    toolBar = textToolBar(this);
    // Tool buttons take strong focus so they can sit in the tab chain set at the end of
    // buildWindow.
    auto addTool = [this](const char* name, const QString& caption, const QString& hint) {
        QToolButton* b = addTextButton(toolBar, QString::fromLatin1(name), caption, hint, QString());
        b->setFocusPolicy(Qt::StrongFocus);
        return b;
    };
    addLineButton = addTool("addLineButton", QStringLiteral("&Dodaj"), QStringLiteral("Dodaj do faktury nową usługę"));
    deleteLineButton = addTool("deleteLineButton", QStringLiteral("&Usuń"), QStringLiteral("Usuń z faktury usługę"));
    editLineButton = addTool("editLineButton", QStringLiteral("&Edytuj"), QStringLiteral("Edytuj usługę na fakturze"));
    toolBar->addSeparator();
    printButton = addTool("printButton", QStringLiteral("Dru&kuj"), QStringLiteral("Drukuj fakturę"));
    pdfButton = addTool("pdfButton", QStringLiteral("Zapisz do PD&F"), QStringLiteral("Utwórz fakturę w formacie PDF"));
    // The PDF button only opens this menu (InstantPopup); the Original and Copy actions choose
    // which template is written.
    pdfMenu = new QMenu(this);
    pdfOriginalAction = pdfMenu->addAction(QStringLiteral("&Oryginał"));
    pdfOriginalAction->setObjectName(QStringLiteral("pdfOriginalAction"));
    pdfCopyAction = pdfMenu->addAction(QStringLiteral("K&opia"));
    pdfCopyAction->setObjectName(QStringLiteral("pdfCopyAction"));
    pdfButton->setMenu(pdfMenu);
    pdfButton->setPopupMode(QToolButton::InstantPopup);
    sendButton = addTool("sendButton", QStringLiteral("&Wyślij"), QStringLiteral("Wyślij fakturę do klienta"));

    // "Faktura"
    auto* invoiceBox = new QGroupBox(QStringLiteral("Faktura"), this);
    // The combo index is the invoice kind (kind() returns currentIndex), so the order of
    // invoiceKindItems must match the kind numbers used by invoiceKindCode and the book's numbers.
    kindCombo = new QComboBox(this);
    kindCombo->setObjectName(QStringLiteral("kindCombo"));
    kindCombo->addItems(invoiceKindItems());
    // Read-only and not upper-cased: the number comes only from the book's numbers or from a
    // stored invoice.
    numberEdit = makeEdit("numberEdit", headWidth("_no_fakt"), false);
    numberEdit->setReadOnly(true);
    saleDateEdit = makeDate("saleDateEdit");
    issueDateEdit = makeDate("issueDateEdit");
    issuePlaceEdit = makeEdit("issuePlaceEdit", headWidth("_m_wyst"));
    auto* g1 = new QGridLayout(invoiceBox);
    g1->addWidget(captionFor(kindCombo, QStringLiteral("Rodza&j faktury"), this), 0, 0);
    g1->addWidget(kindCombo, 0, 1);
    g1->addWidget(captionFor(numberEdit, QStringLiteral("Numer faktury"), this), 1, 0);
    g1->addWidget(numberEdit, 1, 1);
    g1->addWidget(captionFor(saleDateEdit, QStringLiteral("Data sp&rzedaży"), this), 2, 0);
    g1->addWidget(saleDateEdit, 2, 1);
    g1->addWidget(captionFor(issueDateEdit, QStringLiteral("Data w&ystawienia"), this), 3, 0);
    g1->addWidget(issueDateEdit, 3, 1);
    g1->addWidget(captionFor(issuePlaceEdit, QStringLiteral("&Miejsce wystawienia"), this), 4, 0);
    g1->addWidget(issuePlaceEdit, 4, 1);
    g1->setRowStretch(5, 1);

    // "Odbiorca/Płatność"
    auto* buyerBox = new QGroupBox(QStringLiteral("Odbiorca/Płatność"), this);
    buyerNameEdit = makeEdit("buyerNameEdit", headWidth("_naz_klien"));
    buyerNameEdit->setMinimumWidth(300);
    chooseBuyerButton = new QToolButton(this);
    chooseBuyerButton->setObjectName(QStringLiteral("chooseBuyerButton"));
    chooseBuyerButton->setText(QStringLiteral("K&lienci..."));
    chooseBuyerButton->setToolTip(QStringLiteral("Wybierz odbiorcę z listy klientów"));
    chooseBuyerButton->setFocusPolicy(Qt::StrongFocus);
    buyerAddressEdit = makeEdit("buyerAddressEdit", headWidth("_adres"));
    buyerPostcodeEdit = makeEdit("buyerPostcodeEdit", headWidth("_kod"));
    buyerTownEdit = makeEdit("buyerTownEdit", headWidth("_poczta"));
    buyerNipEdit = makeEdit("buyerNipEdit", headWidth("_nip"));
    paymentMethodCombo = new QComboBox(this);
    paymentMethodCombo->setObjectName(QStringLiteral("paymentMethodCombo"));
    paymentMethodCombo->addItems({cashText(), transferText()});
    dueDateEdit = makeDate("dueDateEdit");
    // The term is limited to kMaxPaymentTermDigits whole-number digits and starts at "0".
    termDaysEdit = makeEdit("termDaysEdit", kMaxPaymentTermDigits, false);
    termDaysEdit->setText(QStringLiteral("0"));
    termDaysEdit->setMaximumWidth(60);
    termDaysEdit->setAlignment(Qt::AlignRight);
    wholeNumberField(termDaysEdit);
    bankNameEdit = makeEdit("bankNameEdit", headWidth("_naz_banku"));
    bankAccountEdit = makeEdit("bankAccountEdit", headWidth("_nr_konta"));
    auto* g2 = new QGridLayout(buyerBox);
    g2->addWidget(captionFor(buyerNameEdit, QStringLiteral("&Nazwa"), this), 0, 0);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(buyerNameEdit, 1);
    nameRow->addWidget(chooseBuyerButton);
    g2->addLayout(nameRow, 0, 1, 1, 3);
    // "Adres" takes no Alt key: each of its letters is another caption's here (A is Anuluj's).
    g2->addWidget(captionFor(buyerAddressEdit, QStringLiteral("Adres"), this), 1, 0);
    g2->addWidget(buyerAddressEdit, 1, 1, 1, 3);
    g2->addWidget(captionFor(buyerPostcodeEdit, QStringLiteral("Kod &pocztowy"), this), 2, 0);
    g2->addWidget(buyerPostcodeEdit, 2, 1);
    g2->addWidget(captionFor(buyerTownEdit, QStringLiteral("Poc&zta"), this), 2, 2);
    g2->addWidget(buyerTownEdit, 2, 3);
    g2->addWidget(captionFor(buyerNipEdit, QStringLiteral("N&IP"), this), 3, 0);
    g2->addWidget(buyerNipEdit, 3, 1);
    g2->addWidget(captionFor(paymentMethodCombo, QStringLiteral("&Sposób płatności"), this), 3, 2);
    g2->addWidget(paymentMethodCombo, 3, 3);
    g2->addWidget(captionFor(dueDateEdit, QStringLiteral("&Termin płatności"), this), 4, 0);
    auto* termRow = new QHBoxLayout;
    termRow->addWidget(dueDateEdit);
    termRow->addWidget(termDaysEdit);
    auto* days = new QLabel(QStringLiteral("dni"), this);
    // Makes the "dni" label the buddy of the term field; the field also gets an accessible name
    // because this label has no mnemonic.
    days->setBuddy(termDaysEdit);
    termDaysEdit->setAccessibleName(QStringLiteral("Termin płatności w dniach"));
    termRow->addWidget(days);
    termRow->addStretch();
    g2->addLayout(termRow, 4, 1, 1, 3);
    g2->addWidget(captionFor(bankNameEdit, QStringLiteral("Nazwa &banku"), this), 5, 0);
    g2->addWidget(bankNameEdit, 5, 1, 1, 3);
    g2->addWidget(captionFor(bankAccountEdit, QStringLiteral("Numer konta bankowe&go"), this), 6, 0);
    g2->addWidget(bankAccountEdit, 6, 1, 1, 3);
    g2->setColumnStretch(3, 1);

    // "Zawartość faktury"
    auto* linesBox = new QGroupBox(QStringLiteral("Zawartość faktury"), this);
    linesGrid = new DbGrid(this);
    linesGrid->setObjectName(QStringLiteral("linesGrid"));
    linesGrid->setMinimumHeight(200);
    totalNetLabel = amountLabel(QStringLiteral("totalNetLabel"), QStringLiteral("Razem netto"), this);
    totalVatLabel = amountLabel(QStringLiteral("totalVatLabel"), QStringLiteral("Razem VAT"), this);
    totalGrossLabel = amountLabel(QStringLiteral("totalGrossLabel"), QStringLiteral("Razem brutto"), this);
    paymentStatusCombo = new QComboBox(this);
    paymentStatusCombo->setObjectName(QStringLiteral("paymentStatusCombo"));
    paymentStatusCombo->addItems({QStringLiteral("Nie zapłacona"), QStringLiteral("Zapłacona")});
    auto* v3 = new QVBoxLayout(linesBox);
    v3->addWidget(toolBar);
    v3->addWidget(linesGrid, 1);
    auto* totals = new QHBoxLayout;
    totals->addWidget(captionFor(paymentStatusCombo, QStringLiteral("Status płatnoś&ci"), this));
    totals->addWidget(paymentStatusCombo);
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("<b>Razem</b>"), this));
    totals->addWidget(new QLabel(QStringLiteral("Netto"), this));
    totals->addWidget(totalNetLabel);
    totals->addWidget(new QLabel(QStringLiteral("VAT"), this));
    totals->addWidget(totalVatLabel);
    totals->addWidget(new QLabel(QStringLiteral("Brutto"), this));
    totals->addWidget(totalGrossLabel);
    v3->addLayout(totals);

    auto* top = new QHBoxLayout;
    top->addWidget(invoiceBox);
    top->addWidget(buyerBox, 1);
    // okButton is null until this line; updateOkButton returns early for text changes fired before
    // it, such as the term field's initial "0".
    QHBoxLayout* buttons = okCancelRow(this, okButton, cancelButton, false);
    auto* main = new QVBoxLayout(this);
    // Shown only while the lines table cannot be opened: what is wrong with it.
    problemLabel = tableProblemLabel(this);
    main->addWidget(problemLabel);
    main->addLayout(top);
    main->addWidget(linesBox, 1);
    main->addLayout(buttons);
    resizeWithinScreen(this, QSize(1180, 720));

    // numberEdit is left out of the chain and takes focus only on click, since it cannot be
    // edited.
    setTabChain({kindCombo, saleDateEdit, issueDateEdit, issuePlaceEdit, buyerNameEdit, chooseBuyerButton, buyerAddressEdit, buyerPostcodeEdit, buyerTownEdit, buyerNipEdit, paymentMethodCombo,
                 dueDateEdit, termDaysEdit, bankNameEdit, bankAccountEdit, addLineButton, deleteLineButton, editLineButton, printButton, pdfButton,
                 sendButton, linesGrid, paymentStatusCombo, okButton, cancelButton});
    numberEdit->setFocusPolicy(Qt::ClickFocus);

    // `activated` fires only on a user's choice, not on setCurrentIndex, so prepareNewInvoice and
    // loadInvoice can set the kind without triggering a renumber.
    connect(kindCombo, &QComboBox::activated, this, handler([this] { renumberForKind(); }));
    connect(paymentMethodCombo, &QComboBox::activated, this, handler([this] { applyPaymentMethod(); }));
    // Every new number refilters the table, so loading or renumbering an invoice shows that
    // number's lines.
    connect(numberEdit, &QLineEdit::textChanged, this, handler([this] {
                filterLines();
                updateOkButton();
            }));
    connect(saleDateEdit, &QDateEdit::dateChanged, this, handler([this] { updateOkButton(); }));
    // The term is checked only once editorReady is true, so dates set while an invoice is loaded
    // neither rewrite the term nor get swapped.
    connect(issueDateEdit, &QDateEdit::dateChanged, this, handler([this] {
                updateOkButton();
                if (editorReady)
                    checkPaymentTerm();
            }));
    connect(dueDateEdit, &QDateEdit::dateChanged, this, handler([this] {
                if (editorReady)
                    checkPaymentTerm();
            }));
    // No editorReady guard here: a term change always sets the due date, and applyPaymentTerm
    // itself checks editorReady before checkPaymentTerm.
    connect(termDaysEdit, &QLineEdit::textChanged, this, handler([this] { applyPaymentTerm(); }));
    connect(chooseBuyerButton, &QToolButton::clicked, this, handler([this] { chooseBuyer(); }));
    connect(addLineButton, &QToolButton::clicked, this, handler([this] { addLine(); }));
    connect(deleteLineButton, &QToolButton::clicked, this, handler([this] { deleteCurrentLine(); }));
    connect(editLineButton, &QToolButton::clicked, this, handler([this] { editCurrentLine(); }));
    connect(linesGrid, &DbGrid::rowDoubleClicked, this, handler([this] { editCurrentLine(); }));
}

int InvoiceEditor::kind() const { return kindCombo->currentIndex(); }
QString InvoiceEditor::kindCode() const { return invoiceKindCode(kind()); }

void InvoiceEditor::prepareNewInvoice(const SellerData& seller, const QDate& today)
{
    // editorReady stays false until all fields are set, which keeps the date handlers from running
    // checkPaymentTerm on half-filled dates.
    editorReady = false;
    setWindowTitle(QStringLiteral("Nowa faktura"));
    kindCombo->setCurrentIndex(KindInvoice);
    kindCombo->setEnabled(true);
    issuePlaceEdit->setText(seller.street);
    for (QLineEdit* e : {buyerNameEdit, buyerAddressEdit, buyerPostcodeEdit, buyerTownEdit, buyerNipEdit})
        e->clear();
    paymentMethodCombo->setCurrentIndex(0);
    termDaysEdit->setText(QStringLiteral("0"));
    bankNameEdit->setText(seller.bank);
    bankAccountEdit->setText(seller.account);
    // The bank fields start disabled; applyPaymentMethod on show enables them when transfer is
    // selected.
    bankNameEdit->setEnabled(false);
    bankAccountEdit->setEnabled(false);
    clearTotals();
    saleDateEdit->setDate(today);
    issueDateEdit->setDate(today);
    dueDateEdit->setDate(today);
    buyerEmail.clear();
    sendStatus.clear();
    paymentStatusCombo->setCurrentIndex(0);
    // Setting the number fires filterLines, so recalcTotals below sums exactly the lines already
    // filed under the new invoice's number.
    numberEdit->setText(invoiceBook->numbers().number(KindInvoice));
    recalcTotals();
    editorReady = true;
}

QStringList InvoiceEditor::loadInvoice(const Invoice& stored, const QDate& today)
{
    const QString ofInvoice = QStringLiteral("faktury");
    QStringList notDates;
    // showStoredDate returns a non-empty message when the stored text is not a date; each such
    // message is collected for the caller.
    auto showDate = [&](DateEdit* box, const QString& text, const QString& caption) {
        if (const QString m = showStoredDate(*box, text, caption, ofInvoice, today); !m.isEmpty())
            notDates << m;
    };
    editorReady = false;
    setWindowTitle(QStringLiteral("Szczegóły faktury"));
    // A negative stored kind leaves the combo at its current index.
    if (stored.kind >= 0)
        kindCombo->setCurrentIndex(stored.kind);
    kindCombo->setEnabled(false);
    numberEdit->setText(stored.number);
    buyerNameEdit->setText(stored.buyerName);
    buyerAddressEdit->setText(stored.buyerAddress);
    buyerPostcodeEdit->setText(stored.buyerPostcode);
    buyerTownEdit->setText(stored.buyerTown);
    buyerNipEdit->setText(stored.buyerNip);
    issuePlaceEdit->setText(stored.issuePlace);
    showDate(saleDateEdit, stored.saleDate, QStringLiteral("Data sprzedaży"));
    showDate(issueDateEdit, stored.issueDate, QStringLiteral("Data wystawienia"));
    if (stored.paymentMethod == cashText())
        paymentMethodCombo->setCurrentIndex(0);
    else if (stored.paymentMethod == transferText())
        paymentMethodCombo->setCurrentIndex(1);
    showDate(dueDateEdit, stored.dueDate, QStringLiteral("Termin płatności"));
    // A term that parsePaymentTerm rejects shows as "0". A text that differs from the field fires
    // applyPaymentTerm, which sets the due date from the issue date and the term.
    termDaysEdit->setText(parsePaymentTerm(stored.termDays) ? stored.termDays : QStringLiteral("0"));
    bankNameEdit->setText(stored.bankName);
    bankAccountEdit->setText(stored.bankAccount);
    bankNameEdit->setEnabled(false);
    bankAccountEdit->setEnabled(false);
    // A stored status that is not one of the combo's items leaves the current index unchanged.
    const int status = paymentStatusCombo->findText(stored.paymentStatus);
    if (status >= 0)
        paymentStatusCombo->setCurrentIndex(status);
    buyerEmail = stored.buyerEmail;
    sendStatus = stored.sendStatus;
    recalcTotals();
    editorReady = true;
    return notDates;
}

// The totals come from rateSums as last computed by recalcTotals, not from a fresh pass over the
// table.
Invoice InvoiceEditor::invoice() const
{
    Invoice i;
    i.kind = kind();
    i.number = numberEdit->text();
    i.saleDate = saleDateEdit->dateText();
    i.issueDate = issueDateEdit->dateText();
    i.issuePlace = issuePlaceEdit->text();
    i.buyerName = buyerNameEdit->text();
    i.buyerAddress = buyerAddressEdit->text();
    i.buyerPostcode = buyerPostcodeEdit->text();
    i.buyerTown = buyerTownEdit->text();
    i.buyerNip = buyerNipEdit->text();
    // Any index other than 1 is written as cash.
    i.paymentMethod = paymentMethodCombo->currentIndex() == 1 ? transferText() : cashText();
    i.termDays = termDaysEdit->text();
    i.dueDate = dueDateEdit->dateText();
    i.bankName = bankNameEdit->text();
    i.bankAccount = bankAccountEdit->text();
    const RateSum t = rateSums.total();
    i.net = t.net;
    i.vat = t.vat;
    i.gross = t.gross;
    i.paymentStatus = paymentStatusCombo->currentText();
    i.buyerEmail = buyerEmail;
    i.sendStatus = sendStatus;
    return i;
}

void InvoiceEditor::clearTotals()
{
    for (QLabel* l : {totalNetLabel, totalVatLabel, totalGrossLabel})
        l->setText(kZero);
}

void InvoiceEditor::recalcTotals()
{
    // Sums only the rows the filter lets through. Lines that cannot be read are left out of
    // rateSums, and the message below names them.
    const DocumentTotals totals = storedLineTotals(*linesTable);
    rateSums = totals.sums();
    const RateSum t = rateSums.total();
    totalNetLabel->setText(formatMoney(t.net));
    totalVatLabel->setText(formatMoney(t.vat));
    totalGrossLabel->setText(formatMoney(t.gross));
    if (!totals.complete())
        ui().message(totals.notCountedMessage(QStringLiteral("faktury")));
}

bool InvoiceEditor::totalsComplete(const QString& refused) const
{
    // Delegates to linesCountable over the filtered table, with `refused` as the text of the
    // refusal it reports.
    return linesCountable(*linesTable, refused);
}

void InvoiceEditor::filterLines()
{
    lineFilter_ = numberEdit->text();
    linesTable->refresh();
}

// NIP, the dates and the bank data are not required for OK.
QStringList InvoiceEditor::missingForOk() const
{
    const std::pair<QString, QLineEdit*> required[] = {
        {QStringLiteral("Numer faktury"), numberEdit}, {QStringLiteral("Miejsce wystawienia"), issuePlaceEdit},
        {QStringLiteral("Nazwa"), buyerNameEdit},         {QStringLiteral("Adres"), buyerAddressEdit},
        {QStringLiteral("Kod pocztowy"), buyerPostcodeEdit},  {QStringLiteral("Poczta"), buyerTownEdit}};
    QStringList missing;
    for (const auto& [caption, edit] : required)
        if (edit->text().isEmpty())
            missing << caption;
    return missing;
}

void InvoiceEditor::updateOkButton()
{
    if (!okButton)
        return;
    // OK needs at least one shown line and text in every required field.
    okButton->setEnabled(!linesTable->isEmpty() && missingForOk().isEmpty());
}

void InvoiceEditor::storeBeforeLeaving()
{
    // Read before the book stores anything, because storing can change whether the invoice still
    // counts as new.
    const bool isNew = invoiceBook->isNew();
    // The header texts are checked only for a new invoice or one already stored when it left; a
    // refusal throws before the book writes anything.
    if (isNew || invoiceBook->storedWhenLeft())
        if (const QString refused = unstorableHeaderText(); !refused.isEmpty())
            throw AppError(refused);
    const QString counterProblem = invoiceBook->storeBeforeLeaving(invoice());  // throws when it cannot be stored
    if (isNew)
        updateLineCommands();  // a stored invoice from now on: its kind and number stay
    if (!counterProblem.isEmpty())
        ui().error(counterProblem);
}

void InvoiceEditor::markLeft()
{
    // If storing throws, the book is never told that the invoice left.
    storeBeforeLeaving();
    invoiceBook->markLeft();
}

std::vector<std::pair<QString, QLineEdit*>> InvoiceEditor::storedTexts() const
{
    return {{QStringLiteral("Miejsce wystawienia"), issuePlaceEdit}, {QStringLiteral("Nazwa"), buyerNameEdit},
            {QStringLiteral("Adres"), buyerAddressEdit},               {QStringLiteral("Kod pocztowy"), buyerPostcodeEdit},
            {QStringLiteral("Poczta"), buyerTownEdit},              {QStringLiteral("NIP"), buyerNipEdit},
            {QStringLiteral("Nazwa banku"), bankNameEdit},         {QStringLiteral("Numer konta bankowego"), bankAccountEdit}};
}

QString InvoiceEditor::unstorableHeaderText() const
{
    // Returns the first refusal in the order storedTexts lists the fields, checked against a
    // default-constructed CodePage.
    for (const auto& [caption, edit] : storedTexts())
        if (const QString refused = unstorableTextMessage(CodePage(), caption, edit->text()); !refused.isEmpty())
            return refused;
    return {};
}

void InvoiceEditor::updateLineCommands()
{
    // `lines` is false when the table is not open, so an unopened table disables every command
    // that needs a row.
    const bool lines = linesTable->active() && !linesTable->isEmpty();
    // Without its lines table the editor offers nothing but the message of what is wrong.
    toolBar->setEnabled(linesTable->active());
    for (QToolButton* b : {deleteLineButton, editLineButton, printButton, sendButton, pdfButton})
        b->setEnabled(lines);
    // The kind can change only while there are no lines and the book's invoice is new; with no
    // book it stays disabled. For example, a new invoice with one line has the kind locked.
    kindCombo->setEnabled(lines ? false : invoiceBook && invoiceBook->isNew());
    updateOkButton();
}

void InvoiceEditor::renumberForKind()
{
    // Lines are filed under the current number, so renumbering a stored invoice or one with lines
    // would hide its lines from the filter.
    if (!invoiceBook->isNew() || !linesTable->isEmpty())
        return;
    numberEdit->setText(invoiceBook->numbers().number(kind()));
    recalcTotals();
}

void InvoiceEditor::applyPaymentMethod()
{
    const bool transfer = paymentMethodCombo->currentIndex() == 1;
    bankNameEdit->setEnabled(transfer);
    bankAccountEdit->setEnabled(transfer);
}

void InvoiceEditor::setTerm(int days)
{
    const QString t = QString::number(days);
    // Skipping an unchanged text avoids a textChanged signal that would run applyPaymentTerm
    // again.
    if (termDaysEdit->text() != t)
        termDaysEdit->setText(t);
}

void InvoiceEditor::applyPaymentTerm()
{
    // An emptied field becomes "0", which fires this handler again with a valid term; the text is
    // then selected so the next keystroke replaces it.
    if (termDaysEdit->text().isEmpty()) {
        termDaysEdit->setText(QStringLiteral("0"));  // runs this handler again
        termDaysEdit->selectAll();
        return;
    }
    const auto days = parsePaymentTerm(termDaysEdit->text());
    // A term that does not parse leaves the due date unchanged.
    if (!days)
        return;
    // Due date = issue date + days, computed by dueDateFor.
    dueDateEdit->setDate(dueDateFor(issueDateEdit->date(), *days));
    if (editorReady)
        checkPaymentTerm();
}

void InvoiceEditor::checkPaymentTerm()
{
    // Setting dates or the term below fires handlers that call this method again; checking_ turns
    // those nested calls into no-ops. It is cleared on every exit, including an exception, so
    // later checks still run.
    if (checking_)
        return;
    checking_ = true;
    try {
        const PaymentTermCheck c = ::checkPaymentTerm(issueDateEdit->date(), dueDateEdit->date());
        // When the due date is before the issue date, the message is shown and the two dates are
        // set to the values the check returned.
        if (c.swapped) {
            ui().message(kPaymentTermMessage);
            issueDateEdit->setDate(c.issue);
            dueDateEdit->setDate(c.due);
        }
        setTerm(c.days);
    } catch (...) {
        checking_ = false;
        throw;
    }
    checking_ = false;
}

void InvoiceEditor::chooseBuyer()
{
    // Does nothing when there is no clients window or the user closes it without choosing.
    if (!clientsWindow)
        return;
    clientsWindow->setWindowTitle(QStringLiteral("Klienci"));
    if (!clientsWindow->choose())
        return;
    // Copies from the clients table's current row; the e-mail address has no field here and is
    // kept in buyerEmail.
    const Dataset& c = *clientsWindow->listTable;
    buyerNipEdit->setText(c.value(QStringLiteral("_nip")));
    buyerNameEdit->setText(c.value(QStringLiteral("_naz_klien")));
    buyerAddressEdit->setText(c.value(QStringLiteral("_adres")));
    buyerPostcodeEdit->setText(c.value(QStringLiteral("_kod")));
    buyerTownEdit->setText(c.value(QStringLiteral("_poczta")));
    buyerEmail = c.value(QStringLiteral("_email"));
}

namespace {
// The fields of an invoice line as they are stored (writeLineItem and the gross unit price).
FieldValues lineValues(const LineItem& l)
{
    // Both addLine and editCurrentLine put their own key fields before these values.
    return {{QStringLiteral("_naz_tow"), l.name},      {QStringLiteral("_jm"), l.unit},
            {QStringLiteral("_ilosc"), l.quantity},    {QStringLiteral("_jm_netto"), l.unitNet},
            {QStringLiteral("_wart_nett"), l.net},     {QStringLiteral("_st_podat"), l.rate},
            {QStringLiteral("_wart_pod"), l.vat},      {QStringLiteral("_wart_brut"), l.gross},
            {QStringLiteral("_jm_brutto"), l.unitGross}};
}

// The totals of the shown lines with the shown row `replaced` left out (-1: none) and `added`
// counted (when given): the totals once the change is made.
RateSum totalsAfter(const Dataset& lines, int replaced, const LineItem* added)
{
    // Skips row `replaced` and adds `added`. For example, with lines of net 100 and 50, editing
    // the 50 line to 80 skips 50 and adds 80, giving 180.
    DocumentTotals t = storedLineTotals(lines, replaced);
    if (added)
        t.addLine(added->name, added->rate, added->net, added->vat, added->gross);
    return t.sums().total();
}
}  // namespace

void InvoiceEditor::writeLineChange(const QString& operation, const std::function<void(TwoStepChange&)>& lineStep,
                                    const RateSum& totals)
{
    // The book writes first; if changeLines throws, recalcTotals is skipped and the shown totals
    // stay as before.
    invoiceBook->changeLines(operation, lineStep, totals);
    recalcTotals();
}

void InvoiceEditor::addLine()
{
    lineItemDialog->prepareAdd(QStringLiteral("Dodaj usługę do faktury"), LineItemDialog::Caller::Invoice, kLineNameWidth);
    if (ui().showModal(lineItemDialog) != mrOK)
        return;
    const LineItem line = lineItemDialog->line();
    // A new line carries the kind code and the shown number, so the filter shows it under this
    // invoice.
    FieldValues values = {{QStringLiteral("_type"), kindCode()}, {QStringLiteral("_no_fakt"), numberEdit->text()}};
    for (auto& v : lineValues(line))
        values.push_back(std::move(v));
    // The totals are computed before the row is appended: no row is skipped and the new line is
    // counted. The lambda captures `values` by reference and runs inside this call.
    writeLineChange(journalmsg::invoiceLine(journalmsg::InvoiceLineChange::Added, line.name, numberEdit->text()),
                    [&](TwoStepChange& c) { c.appendRow(*linesTable, values); }, totalsAfter(*linesTable, -1, &line));
}

void InvoiceEditor::editCurrentLine()
{
    if (linesTable->isEmpty())
        return;
    const LineItem stored = storedLineItem(*linesTable);
    // Taken before the modal dialog, so the same row is edited even if the current row moves
    // meanwhile.
    const Dataset::Bookmark row = linesTable->bookmark();
    lineItemDialog->prepareEdit(QStringLiteral("Edytuj usługę na fakturze"), LineItemDialog::Caller::Invoice, kLineNameWidth, stored);
    if (ui().showModal(lineItemDialog) != mrOK)
        return;
    // If the row can no longer be reached, nothing is written.
    if (!linesTable->gotoBookmark(row))
        return;
    const LineItem line = lineItemDialog->line();
    // `_type` is not rewritten, so an edited line keeps its kind code.
    FieldValues values = {{QStringLiteral("_no_fakt"), numberEdit->text()}};
    for (auto& v : lineValues(line))
        values.push_back(std::move(v));
    writeLineChange(journalmsg::invoiceLine(journalmsg::InvoiceLineChange::Changed, stored.name, numberEdit->text()),
                    [&](TwoStepChange& c) { c.editRow(*linesTable, row, values); }, totalsAfter(*linesTable, linesTable->recNo(), &line));
}

void InvoiceEditor::deleteCurrentLine()
{
    if (linesTable->isEmpty())
        return;
    const QString name = linesTable->value(QStringLiteral("_naz_tow"));
    const QString q = QStringLiteral("Czy chcesz usunąć ") + name + QStringLiteral(" z wykazu materiałów roboty?");
    if (ui().question(q) != UiServices::Answer::Yes)
        return;
    // The row is identified by bookmark for the removal, and the current recNo is left out of the
    // totals after the change.
    const Dataset::Bookmark row = linesTable->bookmark();
    writeLineChange(journalmsg::invoiceLine(journalmsg::InvoiceLineChange::Removed, name, numberEdit->text()),
                    [&](TwoStepChange& c) { c.removeRow(*linesTable, row); }, totalsAfter(*linesTable, linesTable->recNo(), nullptr));
}

void InvoiceEditor::done(int r)
{
    // Applies only to a cancel of an invoice that the book stored when it left and that has left
    // the program.
    if (r != mrOK && invoiceBook && invoiceBook->storedWhenLeft() && invoiceBook->hasLeft()) {
        // The invoice left the program: it is never dropped without the user's word.
        const UiServices::Answer a = ui().question(keepLeftInvoiceQuestion(numberEdit->text()), UiServices::Answer::Yes);
        // Closing the question without an answer keeps the editor open.
        if (a == UiServices::Answer::Closed)
            return;  // no answer: the editor stays open
        if (a == UiServices::Answer::Yes) {
            // Keeping the invoice needs the same conditions as OK; the message lists the empty
            // fields and whether lines exist, and the editor stays open.
            if (!okButton->isEnabled()) {
                ui().message(cannotKeepInvoiceMessage(missingForOk(), !linesTable->isEmpty()));
                return;
            }
            // From here the invoice takes the OK path below and is stored the same way.
            r = mrOK;  // stored as OK stores it
        }
    }
    if (r == mrOK) {
        if (!okButton->isEnabled())
            return;
        // The first text a table cannot store ends the close here; checkStorableText reports it.
        for (const auto& [caption, edit] : storedTexts())
            if (!checkStorableText(caption, edit->text()))
                return;
        QString counterProblem;
        try {
            // Without a book nothing is stored, yet the dialog still closes with OK.
            if (invoiceBook)
                counterProblem = invoiceBook->accept(invoice());
        } catch (const std::exception& e) {
            reportHandlerError(e);
            return;  // the editor stays open with everything typed
        }
        // A counter problem is reported, but the invoice was accepted and the dialog closes.
        if (!counterProblem.isEmpty())
            ui().error(counterProblem);
    }
    QDialog::done(r);
}

// Esc and the close box go through done(), so they also get the question for an invoice that has
// left.
void InvoiceEditor::reject() { done(mrCancel); }

void InvoiceEditor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Re-applies the bank fields' enabled state from the payment method each time the editor is
    // shown, since filling the fields disables them.
    applyPaymentMethod();  // the payment rule, each time it is shown
}
