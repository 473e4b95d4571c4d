#include "trade/InvoiceEditor.h"

#include "core/Errors.h"
#include "core/PaymentTerm.h"
#include "masterdata/ClientsWindow.h"
#include "platform/data/CodePage.h"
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

InvoiceEditor* invoiceEditor = nullptr;

namespace {
const QString kZero = QStringLiteral("0,00");
constexpr int kLineNameWidth = 255;  // _naz_tow of faktury_d.dbf

int headWidth(const char* field)
{
    for (const FieldSpec& f : layouts::invoiceHeads())
        if (f.name == QLatin1String(field))
            return qMin(f.width, 255);
    return 255;
}

QString cashText() { return QStringLiteral("Gotówka"); }
QString transferText() { return QStringLiteral("Przelew"); }
}  // namespace

InvoiceEditor::InvoiceEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InvoiceEditor"));
    setWindowTitle(QStringLiteral("Nowa faktura"));
    Dbf1 = new Dataset(this);
    buildWindow();
    // FormCreate: the lines table, open until exit.
    Dbf1->setOnFilterRecord([this](const RecordView& row) {
        return !InvoiceLineFilter.isEmpty() && row.value(QStringLiteral("_no_fakt")) == InvoiceLineFilter;
    });
    Dbf1->setFiltered(true);
    connect(Dbf1, &Dataset::dataChange, this, handler([this] { DataSource1DataChange(); }));
    openWindowTable(*Dbf1, tablePath(catalogue::Table::InvoiceLines),
                    QStringLiteral("Okno faktury pokaże tylko ten komunikat; pozostałe okna działają."), ProblemLabel);
    // Tables of the older layout (numbers of 12 characters) are widened, every row kept.
    UpgradeTableLayout(*Dbf1, layouts::invoiceLines(), catalogue::table(catalogue::Table::InvoiceLines).upgradeTmp, false);
    DBGrid2->bind(Dbf1, {{QStringLiteral("_naz_tow"), QStringLiteral("Nazwa towaru lub usługi"), Qt::AlignLeft | Qt::AlignVCenter, 260},
                         {QStringLiteral("_jm"), QStringLiteral("J.m."), Qt::AlignLeft | Qt::AlignVCenter, 50},
                         {QStringLiteral("_ilosc"), QStringLiteral("Ilość"), Qt::AlignRight | Qt::AlignVCenter, 60},
                         {QStringLiteral("_jm_netto"), QStringLiteral("Cena za j.m. (netto)"), Qt::AlignRight | Qt::AlignVCenter, 140},
                         {QStringLiteral("_jm_brutto"), QStringLiteral("Cena za j.m. (brutto)"), Qt::AlignRight | Qt::AlignVCenter, 145},
                         {QStringLiteral("_wart_nett"), QStringLiteral("Wartość netto"), Qt::AlignRight | Qt::AlignVCenter, 105},
                         {QStringLiteral("_st_podat"), QStringLiteral("Stawka podatku %"), Qt::AlignRight | Qt::AlignVCenter, 125},
                         {QStringLiteral("_wart_pod"), QStringLiteral("Wartość podatku"), Qt::AlignRight | Qt::AlignVCenter, 115},
                         {QStringLiteral("_wart_brut"), QStringLiteral("Wartość brutto"), Qt::AlignRight | Qt::AlignVCenter, 110}});
    DataSource1DataChange();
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
    auto makeEdit = [this](const char* name, int width, bool upper = true) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(width);
        if (upper)
            forceUpperCase(e);
        connect(e, &QLineEdit::textChanged, this, handler([this] { UpdateOkButton(); }));
        return e;
    };
    auto makeDate = [this](const char* name) {
        auto* d = new DateEdit(this);
        d->setObjectName(QString::fromLatin1(name));
        return d;
    };

    // Tool bar.
    ToolBar1 = textToolBar(this);
    auto addTool = [this](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setToolTip(hint);
        b->setFocusPolicy(Qt::StrongFocus);
        ToolBar1->addWidget(b);
        return b;
    };
    ToolButton1 = addTool("ToolButton1", QStringLiteral("&Dodaj"), QStringLiteral("Dodaj do faktury nową usługę"));
    ToolButton2 = addTool("ToolButton2", QStringLiteral("&Usuń"), QStringLiteral("Usuń z faktury usługę"));
    ToolButton3 = addTool("ToolButton3", QStringLiteral("&Edytuj"), QStringLiteral("Edytuj usługę na fakturze"));
    ToolBar1->addSeparator();
    ToolButton4 = addTool("ToolButton4", QStringLiteral("Dru&kuj"), QStringLiteral("Drukuj fakturę"));
    ToolButton7 = addTool("ToolButton7", QStringLiteral("&Zapisz do PDF"), QStringLiteral("Utwórz fakturę w formacie PDF"));
    PopupMenu1 = new QMenu(this);
    MenuItem1 = PopupMenu1->addAction(QStringLiteral("&Oryginał"));
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    MenuItem2 = PopupMenu1->addAction(QStringLiteral("K&opia"));
    MenuItem2->setObjectName(QStringLiteral("MenuItem2"));
    ToolButton7->setMenu(PopupMenu1);
    ToolButton7->setPopupMode(QToolButton::InstantPopup);
    ToolButton6 = addTool("ToolButton6", QStringLiteral("&Wyślij"), QStringLiteral("Wyślij fakturę do klienta"));

    // "Faktura"
    auto* invoiceBox = new QGroupBox(QStringLiteral("Faktura"), this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(invoiceKindItems());
    Edit1 = makeEdit("Edit1", headWidth("_no_fakt"), false);
    Edit1->setReadOnly(true);
    DateEdit1 = makeDate("DateEdit1");
    DateEdit2 = makeDate("DateEdit2");
    Edit2 = makeEdit("Edit2", headWidth("_m_wyst"));
    auto* g1 = new QGridLayout(invoiceBox);
    g1->addWidget(captionFor(ComboBox1, QStringLiteral("&Rodzaj faktury"), this), 0, 0);
    g1->addWidget(ComboBox1, 0, 1);
    g1->addWidget(captionFor(Edit1, QStringLiteral("Numer faktury"), this), 1, 0);
    g1->addWidget(Edit1, 1, 1);
    g1->addWidget(captionFor(DateEdit1, QStringLiteral("Data sp&rzedaży"), this), 2, 0);
    g1->addWidget(DateEdit1, 2, 1);
    g1->addWidget(captionFor(DateEdit2, QStringLiteral("Data w&ystawienia"), this), 3, 0);
    g1->addWidget(DateEdit2, 3, 1);
    g1->addWidget(captionFor(Edit2, QStringLiteral("&Miejsce wystawienia"), this), 4, 0);
    g1->addWidget(Edit2, 4, 1);
    g1->setRowStretch(5, 1);

    // "Odbiorca/Płatność"
    auto* buyerBox = new QGroupBox(QStringLiteral("Odbiorca/Płatność"), this);
    Edit3 = makeEdit("Edit3", headWidth("_naz_klien"));
    Edit3->setMinimumWidth(300);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("&Klienci..."));
    SpeedButton1->setToolTip(QStringLiteral("Wybierz odbiorcę z listy klientów"));
    SpeedButton1->setFocusPolicy(Qt::StrongFocus);
    Edit4 = makeEdit("Edit4", headWidth("_adres"));
    Edit5 = makeEdit("Edit5", headWidth("_kod"));
    Edit6 = makeEdit("Edit6", headWidth("_poczta"));
    Edit7 = makeEdit("Edit7", headWidth("_nip"));
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems({cashText(), transferText()});
    DateEdit3 = makeDate("DateEdit3");
    Edit10 = makeEdit("Edit10", kMaxPaymentTermDigits, false);
    Edit10->setText(QStringLiteral("0"));
    Edit10->setMaximumWidth(60);
    Edit10->setAlignment(Qt::AlignRight);
    wholeNumberField(Edit10);
    Edit8 = makeEdit("Edit8", headWidth("_naz_banku"));
    Edit9 = makeEdit("Edit9", headWidth("_nr_konta"));
    auto* g2 = new QGridLayout(buyerBox);
    g2->addWidget(captionFor(Edit3, QStringLiteral("&Nazwa"), this), 0, 0);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(Edit3, 1);
    nameRow->addWidget(SpeedButton1);
    g2->addLayout(nameRow, 0, 1, 1, 3);
    g2->addWidget(captionFor(Edit4, QStringLiteral("&Adres"), this), 1, 0);
    g2->addWidget(Edit4, 1, 1, 1, 3);
    g2->addWidget(captionFor(Edit5, QStringLiteral("Kod &pocztowy"), this), 2, 0);
    g2->addWidget(Edit5, 2, 1);
    g2->addWidget(captionFor(Edit6, QStringLiteral("P&oczta"), this), 2, 2);
    g2->addWidget(Edit6, 2, 3);
    g2->addWidget(captionFor(Edit7, QStringLiteral("N&IP"), this), 3, 0);
    g2->addWidget(Edit7, 3, 1);
    g2->addWidget(captionFor(ComboBox2, QStringLiteral("&Sposób płatności"), this), 3, 2);
    g2->addWidget(ComboBox2, 3, 3);
    g2->addWidget(captionFor(DateEdit3, QStringLiteral("&Termin płatności"), this), 4, 0);
    auto* termRow = new QHBoxLayout;
    termRow->addWidget(DateEdit3);
    termRow->addWidget(Edit10);
    auto* days = new QLabel(QStringLiteral("dni"), this);
    days->setBuddy(Edit10);
    Edit10->setAccessibleName(QStringLiteral("Termin płatności w dniach"));
    termRow->addWidget(days);
    termRow->addStretch();
    g2->addLayout(termRow, 4, 1, 1, 3);
    g2->addWidget(captionFor(Edit8, QStringLiteral("Nazwa &banku"), this), 5, 0);
    g2->addWidget(Edit8, 5, 1, 1, 3);
    g2->addWidget(captionFor(Edit9, QStringLiteral("Numer konta ban&kowego"), this), 6, 0);
    g2->addWidget(Edit9, 6, 1, 1, 3);
    g2->setColumnStretch(3, 1);

    // "Zawartość faktury"
    auto* linesBox = new QGroupBox(QStringLiteral("Zawartość faktury"), this);
    DBGrid2 = new DbGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setMinimumHeight(200);
    Label21 = amountLabel(QStringLiteral("Label21"), QStringLiteral("Razem netto"), this);
    Label19 = amountLabel(QStringLiteral("Label19"), QStringLiteral("Razem VAT"), this);
    Label17 = amountLabel(QStringLiteral("Label17"), QStringLiteral("Razem brutto"), this);
    ComboBox3 = new QComboBox(this);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->addItems({QStringLiteral("Nie zapłacona"), QStringLiteral("Zapłacona")});
    auto* v3 = new QVBoxLayout(linesBox);
    v3->addWidget(ToolBar1);
    v3->addWidget(DBGrid2, 1);
    auto* totals = new QHBoxLayout;
    totals->addWidget(captionFor(ComboBox3, QStringLiteral("Status płatnoś&ci"), this));
    totals->addWidget(ComboBox3);
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("<b>Razem</b>"), this));
    totals->addWidget(new QLabel(QStringLiteral("Netto"), this));
    totals->addWidget(Label21);
    totals->addWidget(new QLabel(QStringLiteral("VAT"), this));
    totals->addWidget(Label19);
    totals->addWidget(new QLabel(QStringLiteral("Brutto"), this));
    totals->addWidget(Label17);
    v3->addLayout(totals);

    auto* top = new QHBoxLayout;
    top->addWidget(invoiceBox);
    top->addWidget(buyerBox, 1);
    QHBoxLayout* buttons = okCancelRow(this, Button1, Button2, false);
    auto* main = new QVBoxLayout(this);
    // Shown only while the lines table cannot be opened: what is wrong with it.
    ProblemLabel = tableProblemLabel(this);
    main->addWidget(ProblemLabel);
    main->addLayout(top);
    main->addWidget(linesBox, 1);
    main->addLayout(buttons);
    resizeWithinScreen(this, QSize(1180, 720));

    setTabChain({ComboBox1, DateEdit1, DateEdit2, Edit2, Edit3, SpeedButton1, Edit4, Edit5, Edit6, Edit7, ComboBox2,
                 DateEdit3, Edit10, Edit8, Edit9, ToolButton1, ToolButton2, ToolButton3, ToolButton4, ToolButton7,
                 ToolButton6, DBGrid2, ComboBox3, Button1, Button2});
    Edit1->setFocusPolicy(Qt::ClickFocus);

    connect(ComboBox1, &QComboBox::activated, this, handler([this] { ComboBox1Change(); }));
    connect(ComboBox2, &QComboBox::activated, this, handler([this] { ComboBox2Select(); }));
    connect(Edit1, &QLineEdit::textChanged, this, handler([this] {
                FilterInvoiceLines();
                UpdateOkButton();
            }));
    connect(DateEdit1, &QDateEdit::dateChanged, this, handler([this] { UpdateOkButton(); }));
    connect(DateEdit2, &QDateEdit::dateChanged, this, handler([this] {
                UpdateOkButton();
                if (EditorReady)
                    CheckPaymentTerm();
            }));
    connect(DateEdit3, &QDateEdit::dateChanged, this, handler([this] {
                if (EditorReady)
                    CheckPaymentTerm();
            }));
    connect(Edit10, &QLineEdit::textChanged, this, handler([this] { Edit10Change(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, handler([this] { SpeedButton1Click(); }));
    connect(ToolButton1, &QToolButton::clicked, this, handler([this] { ToolButton1Click(); }));
    connect(ToolButton2, &QToolButton::clicked, this, handler([this] { ToolButton2Click(); }));
    connect(ToolButton3, &QToolButton::clicked, this, handler([this] { ToolButton3Click(); }));
    connect(DBGrid2, &DbGrid::rowDoubleClicked, this, handler([this] { DBGrid2DblClick(); }));
}

int InvoiceEditor::kind() const { return ComboBox1->currentIndex(); }
QString InvoiceEditor::kindCode() const { return invoiceKindCode(kind()); }

void InvoiceEditor::PrepareNewInvoice(const SellerData& seller, const QDate& today)
{
    EditorReady = false;
    NewInvoiceMode = true;
    LinesChanged = false;
    NumberUsed = false;
    StoredWhenLeft = false;
    setWindowTitle(QStringLiteral("Nowa faktura"));
    ComboBox1->setCurrentIndex(KindInvoice);
    ComboBox1->setEnabled(true);
    Edit2->setText(seller.street);
    for (QLineEdit* e : {Edit3, Edit4, Edit5, Edit6, Edit7})
        e->clear();
    ComboBox2->setCurrentIndex(0);
    Edit10->setText(QStringLiteral("0"));
    Edit8->setText(seller.bank);
    Edit9->setText(seller.account);
    Edit8->setEnabled(false);
    Edit9->setEnabled(false);
    for (QLabel* l : {Label21, Label19, Label17})
        l->setText(kZero);
    DateEdit1->setDate(today);
    DateEdit2->setDate(today);
    DateEdit3->setDate(today);
    BuyerEmail.clear();
    InvoiceSendStatus.clear();
    ComboBox3->setCurrentIndex(0);
    Edit1->setText(invoiceNumberText(KindInvoice));
    RecalcInvoiceTotals();
}

void InvoiceEditor::LoadInvoice(const Dataset& head)
{
    EditorReady = false;
    NewInvoiceMode = false;
    LinesChanged = false;
    NumberUsed = false;
    StoredWhenLeft = false;
    setWindowTitle(QStringLiteral("Szczegóły faktury"));
    const int k = invoiceKindFromCode(head.value(QStringLiteral("_type")));
    if (k >= 0)
        ComboBox1->setCurrentIndex(k);
    ComboBox1->setEnabled(false);
    Edit1->setText(head.value(QStringLiteral("_no_fakt")));
    Edit3->setText(head.value(QStringLiteral("_naz_klien")));
    Edit4->setText(head.value(QStringLiteral("_adres")));
    Edit5->setText(head.value(QStringLiteral("_kod")));
    Edit6->setText(head.value(QStringLiteral("_poczta")));
    Edit7->setText(head.value(QStringLiteral("_nip")));
    Edit2->setText(head.value(QStringLiteral("_m_wyst")));
    DateEdit1->setDateText(head.value(QStringLiteral("_data_sprz")));
    DateEdit2->setDateText(head.value(QStringLiteral("_data_wyst")));
    const QString pay = head.value(QStringLiteral("_sp_zap"));
    if (pay == cashText())
        ComboBox2->setCurrentIndex(0);
    else if (pay == transferText())
        ComboBox2->setCurrentIndex(1);
    DateEdit3->setDateText(head.value(QStringLiteral("_data_term")));
    const QString term = head.value(QStringLiteral("_termin"));
    Edit10->setText(parsePaymentTerm(term) ? term : QStringLiteral("0"));
    Edit8->setText(head.value(QStringLiteral("_naz_banku")));
    Edit9->setText(head.value(QStringLiteral("_nr_konta")));
    Edit8->setEnabled(false);
    Edit9->setEnabled(false);
    const int status = ComboBox3->findText(head.value(QStringLiteral("_status")));
    if (status >= 0)
        ComboBox3->setCurrentIndex(status);
    BuyerEmail = head.value(QStringLiteral("_email"));
    InvoiceSendStatus = head.value(QStringLiteral("_stat_send"));
    RecalcInvoiceTotals();
}

void InvoiceEditor::SaveHeader(Dataset& head, bool withNumber) const
{
    head.setValue(QStringLiteral("_type"), kindCode());
    if (withNumber)
        head.setValue(QStringLiteral("_no_fakt"), Edit1->text());
    head.setValue(QStringLiteral("_data_sprz"), DateEdit1->dateText());
    head.setValue(QStringLiteral("_data_wyst"), DateEdit2->dateText());
    head.setValue(QStringLiteral("_m_wyst"), Edit2->text());
    head.setValue(QStringLiteral("_naz_klien"), Edit3->text());
    head.setValue(QStringLiteral("_adres"), Edit4->text());
    head.setValue(QStringLiteral("_kod"), Edit5->text());
    head.setValue(QStringLiteral("_poczta"), Edit6->text());
    head.setValue(QStringLiteral("_nip"), Edit7->text());
    head.setValue(QStringLiteral("_sp_zap"), ComboBox2->currentIndex() == 1 ? transferText() : cashText());
    head.setValue(QStringLiteral("_termin"), Edit10->text());
    head.setValue(QStringLiteral("_data_term"), DateEdit3->dateText());
    head.setValue(QStringLiteral("_naz_banku"), Edit8->text());
    head.setValue(QStringLiteral("_nr_konta"), Edit9->text());
    head.setValue(QStringLiteral("_netto"), Label21->text());
    head.setValue(QStringLiteral("_vat"), Label19->text());
    head.setValue(QStringLiteral("_brutto"), Label17->text());
    head.setValue(QStringLiteral("_status"), ComboBox3->currentText());
    head.setValue(QStringLiteral("_email"), BuyerEmail);
    head.setValue(QStringLiteral("_stat_send"), InvoiceSendStatus);
}

QString InvoiceEditor::invoiceNumberText(int k) const
{
    const qint64 n = isProformaKind(k) ? NextProformaNo : NextInvoiceNo;
    return invoiceNumberOfKind(k, n, NumberMonth, NumberYear);
}

void InvoiceEditor::RecalcInvoiceTotals()
{
    const DocumentTotals totals = storedLineTotals(*Dbf1);
    RateSums = totals.sums();
    const RateSum t = RateSums.total();
    Label21->setText(formatMoney(t.net));
    Label19->setText(formatMoney(t.vat));
    Label17->setText(formatMoney(t.gross));
    if (!totals.complete())
        ui().message(totals.notCountedMessage(QStringLiteral("faktury")));
}

bool InvoiceEditor::TotalsComplete(const QString& refused) const
{
    return linesCountable(*Dbf1, refused);
}

void InvoiceEditor::FilterInvoiceLines()
{
    InvoiceLineFilter = Edit1->text();
    Dbf1->refresh();
}

QStringList InvoiceEditor::missingForOk() const
{
    const std::pair<QString, QLineEdit*> required[] = {
        {QStringLiteral("Numer faktury"), Edit1}, {QStringLiteral("Miejsce wystawienia"), Edit2},
        {QStringLiteral("Nazwa"), Edit3},         {QStringLiteral("Adres"), Edit4},
        {QStringLiteral("Kod pocztowy"), Edit5},  {QStringLiteral("Poczta"), Edit6}};
    QStringList missing;
    for (const auto& [caption, edit] : required)
        if (edit->text().isEmpty())
            missing << caption;
    return missing;
}

void InvoiceEditor::UpdateOkButton()
{
    if (!Button1)
        return;
    Button1->setEnabled(!Dbf1->isEmpty() && missingForOk().isEmpty());
}

void InvoiceEditor::MarkNumberUsed()
{
    if (!NumberUsed && NewInvoiceMode && StoreOnLeaving) {
        if (const QString refused = unstorableHeaderText(); !refused.isEmpty())
            throw AppError(refused);
        StoreOnLeaving();  // throws when it cannot be stored: nothing leaves the program
        NewInvoiceMode = false;  // a stored invoice from now on: its kind and number stay
        StoredWhenLeft = true;
        DataSource1DataChange();
    }
    NumberUsed = true;
}

std::vector<std::pair<QString, QLineEdit*>> InvoiceEditor::storedTexts() const
{
    return {{QStringLiteral("Miejsce wystawienia"), Edit2}, {QStringLiteral("Nazwa"), Edit3},
            {QStringLiteral("Adres"), Edit4},               {QStringLiteral("Kod pocztowy"), Edit5},
            {QStringLiteral("Poczta"), Edit6},              {QStringLiteral("NIP"), Edit7},
            {QStringLiteral("Nazwa banku"), Edit8},         {QStringLiteral("Numer konta bankowego"), Edit9}};
}

QString InvoiceEditor::unstorableHeaderText() const
{
    for (const auto& [caption, edit] : storedTexts())
        if (const QString refused = unstorableTextMessage(CodePage(), caption, edit->text()); !refused.isEmpty())
            return refused;
    return {};
}

void InvoiceEditor::DataSource1DataChange()
{
    const bool lines = Dbf1->active() && !Dbf1->isEmpty();
    // Without its lines table the editor offers nothing but the message of what is wrong.
    ToolBar1->setEnabled(Dbf1->active());
    for (QToolButton* b : {ToolButton2, ToolButton3, ToolButton4, ToolButton6, ToolButton7})
        b->setEnabled(lines);
    ComboBox1->setEnabled(lines ? false : NewInvoiceMode);
    UpdateOkButton();
}

void InvoiceEditor::ComboBox1Change()
{
    if (!NewInvoiceMode || !Dbf1->isEmpty())
        return;
    Edit1->setText(invoiceNumberText(kind()));
    RecalcInvoiceTotals();
}

void InvoiceEditor::ComboBox2Select()
{
    const bool transfer = ComboBox2->currentIndex() == 1;
    Edit8->setEnabled(transfer);
    Edit9->setEnabled(transfer);
}

void InvoiceEditor::setTerm(int days)
{
    const QString t = QString::number(days);
    if (Edit10->text() != t)
        Edit10->setText(t);
}

void InvoiceEditor::Edit10Change()
{
    if (Edit10->text().isEmpty()) {
        Edit10->setText(QStringLiteral("0"));  // runs this handler again
        Edit10->selectAll();
        return;
    }
    const auto days = parsePaymentTerm(Edit10->text());
    if (!days)
        return;
    DateEdit3->setDate(dueDateFor(DateEdit2->date(), *days));
    if (EditorReady)
        CheckPaymentTerm();
}

void InvoiceEditor::CheckPaymentTerm()
{
    if (checking_)
        return;
    checking_ = true;
    try {
        const PaymentTermCheck c = checkPaymentTerm(DateEdit2->date(), DateEdit3->date());
        if (c.swapped) {
            ui().message(kPaymentTermMessage);
            DateEdit2->setDate(c.issue);
            DateEdit3->setDate(c.due);
        }
        setTerm(c.days);
    } catch (...) {
        checking_ = false;
        throw;
    }
    checking_ = false;
}

void InvoiceEditor::SpeedButton1Click()
{
    if (!clientsWindow)
        return;
    clientsWindow->setWindowTitle(QStringLiteral("Klienci"));
    if (!clientsWindow->Choose())
        return;
    const Dataset& c = *clientsWindow->Dbf1;
    Edit7->setText(c.value(QStringLiteral("_nip")));
    Edit3->setText(c.value(QStringLiteral("_naz_klien")));
    Edit4->setText(c.value(QStringLiteral("_adres")));
    Edit5->setText(c.value(QStringLiteral("_kod")));
    Edit6->setText(c.value(QStringLiteral("_poczta")));
    BuyerEmail = c.value(QStringLiteral("_email"));
}

namespace {
void writeLine(Dataset& ds, const LineItem& l)
{
    writeLineItem(ds, l);
    ds.setValue(QStringLiteral("_jm_brutto"), l.unitGross);
}
}  // namespace

void InvoiceEditor::ToolButton1Click()
{
    lineItemDialog->PrepareAdd(QStringLiteral("Dodaj usługę do faktury"), LineItemDialog::InvoiceCaller, kLineNameWidth);
    if (ui().showModal(lineItemDialog) != mrOK)
        return;
    const LineItem line = lineItemDialog->Line();
    Dbf1->writeRow(true, [&] {
        Dbf1->setValue(QStringLiteral("_type"), kindCode());
        Dbf1->setValue(QStringLiteral("_no_fakt"), Edit1->text());
        writeLine(*Dbf1, line);
    });
    LinesChanged = true;
    RecalcInvoiceTotals();
}

void InvoiceEditor::EditInvoiceLine()
{
    if (Dbf1->isEmpty())
        return;
    const LineItem stored = storedLineItem(*Dbf1);
    const Dataset::Bookmark row = Dbf1->bookmark();
    lineItemDialog->PrepareEdit(QStringLiteral("Edytuj usługę na fakturze"), LineItemDialog::InvoiceCaller, kLineNameWidth, stored);
    if (ui().showModal(lineItemDialog) != mrOK)
        return;
    if (!Dbf1->gotoBookmark(row))
        return;
    const LineItem line = lineItemDialog->Line();
    Dbf1->writeRow(false, [&] {
        Dbf1->setValue(QStringLiteral("_no_fakt"), Edit1->text());
        writeLine(*Dbf1, line);
    });
    LinesChanged = true;
    RecalcInvoiceTotals();
}

void InvoiceEditor::ToolButton2Click()
{
    if (Dbf1->isEmpty())
        return;
    const QString q = QStringLiteral("Czy chcesz usunąć ") + Dbf1->value(QStringLiteral("_naz_tow")) +
                      QStringLiteral(" z wykazu materiałów roboty?");
    if (ui().question(q) != UiServices::Answer::Yes)
        return;
    Dbf1->remove();
    LinesChanged = true;
    RecalcInvoiceTotals();
}

void InvoiceEditor::DBGrid2DblClick()
{
    if (!Dbf1->isEmpty())
        EditInvoiceLine();
}

void InvoiceEditor::done(int r)
{
    if (r != mrOK && StoredWhenLeft) {
        // The invoice left the program: it is never dropped without the user's word.
        const UiServices::Answer a = ui().question(keepLeftInvoiceQuestion(Edit1->text()), UiServices::Answer::Yes);
        if (a == UiServices::Answer::Closed)
            return;  // no answer: the editor stays open
        if (a == UiServices::Answer::Yes) {
            if (!Button1->isEnabled()) {
                ui().message(cannotKeepInvoiceMessage(missingForOk(), !Dbf1->isEmpty()));
                return;
            }
            r = mrOK;  // stored as OK stores it
        }
    }
    if (r == mrOK) {
        if (!Button1->isEnabled())
            return;
        for (const auto& [caption, edit] : storedTexts())
            if (!checkStorableText(caption, edit->text()))
                return;
        if (AcceptHeader && !AcceptHeader())
            return;
    }
    QDialog::done(r);
}

void InvoiceEditor::reject() { done(mrCancel); }

void InvoiceEditor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    ComboBox2Select();  // FormShow: the payment rule
}
