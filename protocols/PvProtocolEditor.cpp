#include "protocols/PvProtocolEditor.h"

#include "core/Catalogue.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/PointList.h"
#include "platform/widgets/ReportOutput.h"
#include "protocols/ProtocolLists.h"
#include "protocols/InverterPointDialog.h"
#include "protocols/DcCircuitPointDialog.h"
#include "protocols/FireSwitchPointDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

PvProtocolEditor* pvProtocolEditor = nullptr;

namespace {
const HeaderNames kNames = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "DateEdit1", "DateEdit2",
                            "Edit7", "Edit8", "Edit9", "Edit10", "Edit11", "Edit12", "Edit13", "Edit14",
                            "Edit15", "Edit16", "Edit17", "Label8", "SpeedButton1", "SpeedButton2",
                            "SpeedButton4", "SpeedButton3", "_obiect", false, "Informacje o sieci AC"};

struct Visual {
    const char* caption;
    const char* field;
    const char* result;
    const char* variable;
};
const Visual kVisual[6] = {
    {"Kontrola połączeń DC", "_kpol_dc", "_w_kpol_dc", "CHECK_CONNECT_DC"},
    {"Kontrola ograniczników przepięć DC", "_kop_dc", "_w_kop_dc", "CHECK_OGR_PRZRP_DC"},
    {"Kontrola połączeń AC", "_kp_ac", "_w_kp_ac", "CHECK_CONNECT_AC"},
    {"Kontrola ograniczników przepięć AC", "_kop_ac", "_w_kop_ac", "CHECK_OGR_PRZRP_AC"},
    {"Kontrola oznakowania i identyfikacji DC i AC", "_koii", "_w_koii", "CHECK_OZN_DC_AC"},
    {"Kontrola ciągłości przewodów wyrównawczych", "_kcp", "_w_kcp", "CHECK_CONNECT_GROUND"},
};
struct Measure {
    const char* caption;
    const char* field;
    const char* variable;
};
const Measure kMeasure[6] = {
    {"Badanie rezystancji izolacji obwodów DC", "_rio_pv_dc", "CHECK_RIO_DC"},
    {"Badanie wyłącznika P.Poż. DC", "_wpp_pv_dc", "CHECK_PPOZ_DC"},
    {"Badanie rezystancji izolacji obwodów AC", "_rio_pv_ac", "CHECK_RIO_AC"},
    {"Badanie skuteczności przeciwporażeniowej", "_sp_pv_ac", "CHECK_SP_AC"},
    {"Badanie działania wyłączników różnicowoprądowych", "_dwr_pv_ac", "CHECK_DWR_AC"},
    {"Badanie rezystancji uziemienia", "_ru_pv_ac", "CHECK_RU"},
};

Dataset* makeTable(QObject* parent, const char* name)
{
    auto* ds = new Dataset(parent);
    ds->setObjectName(QString::fromLatin1(name));
    return ds;
}

QString pointQuestion(const Dataset& ds)
{
    return QStringLiteral("Czy chcesz usunąć badany punkt ") + ds.value(QStringLiteral("_point")) +
           QStringLiteral(" z protokołu?");
}
}  // namespace

PvProtocolEditor::PvProtocolEditor(QWidget* parent)
    : ProtocolEditor(QStringLiteral("PvProtocolEditor"),
                     QStringLiteral("Protokół z pomiarów ochronnych instalacji fotowoltaicznej"), kNames, parent)
{
    ScopeGroup->setTitle(QStringLiteral("Zakres kontroli"));
    // The visual checks over the measurements: the header fits a 1024-pixel screen's width.
    auto* scope = new QVBoxLayout(ScopeGroup);
    auto* visual = new QGroupBox(QStringLiteral("Oględziny instalacji"), ScopeGroup);
    auto* vg = new QGridLayout(visual);
    for (int i = 0; i < 6; ++i) {
        auto* c = new QCheckBox(QString::fromUtf8(kVisual[i].caption), visual);
        c->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        auto* r = new QComboBox(visual);
        r->setObjectName(QStringLiteral("ComboBox%1").arg(i + 1));
        r->addItems({QStringLiteral("Pozytywny"), QStringLiteral("Negatywny")});
        r->setCurrentIndex(-1);
        r->setToolTip(QStringLiteral("Wynik kontroli"));
        r->setAccessibleName(QString::fromUtf8(kVisual[i].caption) + QStringLiteral(" - wynik"));
        r->setEnabled(false);
        connect(c, &QCheckBox::toggled, r, &QWidget::setEnabled);
        vg->addWidget(c, i, 0);
        vg->addWidget(r, i, 1);
        CheckBox[i + 1] = c;
        ComboBox[i + 1] = r;
    }
    scope->addWidget(visual);
    auto* measures = new QGroupBox(QStringLiteral("Pomiary elektryczne"), ScopeGroup);
    auto* mg = new QVBoxLayout(measures);
    for (int i = 0; i < 6; ++i) {
        auto* c = new QCheckBox(QString::fromUtf8(kMeasure[i].caption), measures);
        c->setObjectName(QStringLiteral("CheckBox%1").arg(i + 7));
        mg->addWidget(c);
        CheckBox[i + 7] = c;
    }
    mg->addStretch();
    scope->addWidget(measures);
    CheckBox[13] = new QCheckBox(QStringLiteral("Lista inwerterów fotowoltaicznych"), TabSheet1);
    CheckBox[13]->setObjectName(QStringLiteral("CheckBox13"));
    UnderNetwork->addWidget(CheckBox[13]);  // between the network data and the scope
    QList<QWidget*> scopeOrder{CheckBox[13]};
    for (int i = 1; i <= 6; ++i)
        scopeOrder << CheckBox[i] << ComboBox[i];
    for (int i = 7; i <= 12; ++i)
        scopeOrder << CheckBox[i];
    chainScope(scopeOrder);

    Binding.add(CheckBox[13], QStringLiteral("_inw_dc"), QString(), CheckBox[13]->text());
    for (int i = 0; i < 6; ++i) {
        Binding.add(CheckBox[i + 1], QString::fromLatin1(kVisual[i].field), QString(), CheckBox[i + 1]->text());
        Binding.add(ComboBox[i + 1], QString::fromLatin1(kVisual[i].result), QString(), CheckBox[i + 1]->text());
    }
    for (int i = 0; i < 6; ++i)
        Binding.add(CheckBox[i + 7], QString::fromLatin1(kMeasure[i].field), QString::fromLatin1(kMeasure[i].variable),
                    CheckBox[i + 7]->text());
    Binding.add(Memo1, QStringLiteral("_opis_pv"), QStringLiteral("OPIS"), QStringLiteral("Orzeczenie"));

    Dbf7Inw_pv = makeTable(this, "Dbf7Inw_pv");
    Dbf1Rio_pv_dc = makeTable(this, "Dbf1Rio_pv_dc");
    Dbf2PPoz_pv_dc = makeTable(this, "Dbf2PPoz_pv_dc");
    Dbf3Rio_pv_ac = makeTable(this, "Dbf3Rio_pv_ac");
    Dbf4Sp_pv_ac = makeTable(this, "Dbf4Sp_pv_ac");
    Dbf5Dwr_pv_ac = makeTable(this, "Dbf5Dwr_pv_ac");
    Dbf6Ru_pv_ac = makeTable(this, "Dbf6Ru_pv_ac");

    struct L {
        const char* grid;
        std::vector<GridColumn> columns;
        std::array<int, 5> buttons;
        std::array<const char*, 3> hints;  // add, delete, edit
        QString add, edit;
        Dataset* ds;
        int box;
        const char* page;
        QString pageCaption;
    };
    std::vector<L> lists = {
        {"DBGrid3", inverterColumns(), {10, 11, 12, 15, 16}, {"Dodaj nowy inwerter", "Usuń inwerter z listy", "Edytuj inwerter"},
         QStringLiteral("Nowy inwerter fotowoltaiczny"), QStringLiteral("Edycja inwertera fotowoltaicznego"), Dbf7Inw_pv, 13,
         "TabSheet3", QStringLiteral("Lista inwerterów PV")},
        {"DBGrid1", dcInsulationColumns(), {1, 2, 3, 6, 7}, {"Dodaj nowy obwód", "Usuń obwód z listy", "Edytuj obwód"},
         QStringLiteral("Badanie rezystancji izolacji obwodów DC"), QStringLiteral("Badanie rezystancji obwodów DC [Edycja]"),
         Dbf1Rio_pv_dc, 7, "TabSheet4", QStringLiteral("Badanie rezystancji izolacji obwodów DC")},
        {"DBGrid2", fireSwitchColumns(), {8, 9, 17, 20, 21},
         {"Dodaj nowy wyłącznik P.Poż. DC do listy", "Usuń wyłącznik z listy", "Edycja wyłącznika"},
         QStringLiteral("Wyłącznik P.Poż. DC"), QStringLiteral("Wyłącznik P.Poż. DC [Edycja]"), Dbf2PPoz_pv_dc, 8,
         "TabSheet5", QStringLiteral("Badanie wyłącznika P.Poż. DC")},
        {"DBGrid4", insulationColumns(QStringLiteral("Badany obwód")), {22, 23, 24, 27, 28},
         {"Dodaj nowy obwód AC", "Usuń obwód", "Edycja obwodu"}, QStringLiteral("Badanie rezystancji izolacji obwodów AC"),
         QStringLiteral("Badanie rezystancji izolacji obwodów AC [Edycja]"), Dbf3Rio_pv_ac, 9, "TabSheet6",
         QStringLiteral("Badanie rezystancji izolacji obwodów AC")},
        {"DBGrid5", shockColumns(), {29, 30, 31, 34, 35}, {"Dodaj nowy punkt", "Usuń z listy", "Edycja punktu"},
         QStringLiteral("Badanie skuteczności przeciwporażeniowej"),
         QStringLiteral("Badanie skuteczności przeciwporażeniowej [Edycja]"), Dbf4Sp_pv_ac, 10, "TabSheet7",
         QStringLiteral("Badanie skuteczności przeciwporażeniowej")},
        {"DBGrid6", rcdColumns(), {36, 37, 38, 41, 42}, {"Dodaj nowy obwód", "Usuń z listy", "Edycja obwodu"},
         QStringLiteral("Badanie działania wyłączników różnicowoprądowych"),
         QStringLiteral("Badanie działania wyłączników różnicowoprądowych [Edycja]"), Dbf5Dwr_pv_ac, 11, "TabSheet8",
         QStringLiteral("Badanie działania wyłączników różnicowoprądowych")},
        {"DBGrid7", earthingColumns(), {43, 44, 45, 48, 49}, {"Dodaj nowy punkt", "Usuń z listy", "Edycja punktu"},
         QStringLiteral("Badanie rezystancji uziemienia"), QStringLiteral("Badanie rezystancji uziemienia [Edycja]"),
         Dbf6Ru_pv_ac, 12, "TabSheet9", QStringLiteral("Badanie rezystancji uziemienia")},
    };
    for (size_t i = 0; i < lists.size(); ++i) {
        L& l = lists[i];
        PointListSetup s;
        s.gridName = QString::fromLatin1(l.grid);
        s.columns = l.columns;
        for (int b = 0; b < 5; ++b)
            s.buttons[b] = l.buttons[static_cast<size_t>(b)];
        for (int h = 0; h < 3; ++h)
            s.hints[h] = QString::fromUtf8(l.hints[static_cast<size_t>(h)]);
        s.hints[3] = QStringLiteral("Przesuń w górę");
        s.hints[4] = QStringLiteral("Przesuń w dół");
        s.newCaption = l.add;
        s.editCaption = l.edit;
        s.deleteQuestion = pointQuestion;
        switch (i) {
        case 0:
            s.dialog = [] { return static_cast<PointDialog*>(inverterPointDialog); };
            s.deleteQuestion = [](const Dataset& ds) {
                return QStringLiteral("Czy chcesz usunąć inwerter ") + ds.value(QStringLiteral("_producent")) +
                       QLatin1Char(' ') + ds.value(QStringLiteral("_model")) + QStringLiteral(" z listy protokołu?");
            };
            break;
        case 1:
            s.dialog = [] { return static_cast<PointDialog*>(dcCircuitPointDialog); };
            break;
        case 2:
            s.dialog = [] { return static_cast<PointDialog*>(fireSwitchPointDialog); };
            s.deleteQuestion = [](const Dataset& ds) {
                return QStringLiteral("Czy chcesz usunąć sprawdzany wyłącznik ") + ds.value(QStringLiteral("_point")) +
                       QStringLiteral(" z listy?");
            };
            break;
        case 3:
            configureInsulation(s);
            break;
        case 4:
            configureShock(s);
            break;
        case 5:
            configureRcd(s);
            break;
        case 6:
            configureEarthing(s);
            break;
        }
        auto* sheet = new QWidget;
        auto* sl = new QVBoxLayout(sheet);
        List[i + 1] = new PointList(std::move(s), l.ds, sheet);
        sl->addWidget(List[i + 1]);
        TabSheet[i + 3] = sheet;
        addListPage(sheet, QString::fromLatin1(l.page), l.pageCaption, CheckBox[l.box]);
    }

    frReport1.bindDataset(QStringLiteral("frDBDataSet7"), Dbf7Inw_pv);
    frReport1.bindDataset(QStringLiteral("frDBDataSet1"), Dbf1Rio_pv_dc);
    frReport1.bindDataset(QStringLiteral("frDBDataSet2"), Dbf2PPoz_pv_dc);
    frReport1.bindDataset(QStringLiteral("frDBDataSet3"), Dbf3Rio_pv_ac);
    frReport1.bindDataset(QStringLiteral("frDBDataSet4"), Dbf4Sp_pv_ac);
    frReport1.bindDataset(QStringLiteral("frDBDataSet5"), Dbf5Dwr_pv_ac);
    frReport1.bindDataset(QStringLiteral("frDBDataSet6"), Dbf6Ru_pv_ac);
    connect(findChild<QPushButton*>(QStringLiteral("SpeedButton3")), &QPushButton::clicked, this,
            handler([this] { SpeedButton3Click(); }));
}

PvProtocolEditor::~PvProtocolEditor()
{
    if (pvProtocolEditor == this)
        pvProtocolEditor = nullptr;
}

Dataset* PvProtocolEditor::table(const QString& file) const
{
    using catalogue::PointTable;
    const std::pair<PointTable, Dataset*> tables[] = {
        {PointTable::PvInverters, Dbf7Inw_pv},       {PointTable::PvDcInsulation, Dbf1Rio_pv_dc},
        {PointTable::PvDcFireSwitches, Dbf2PPoz_pv_dc}, {PointTable::PvAcInsulation, Dbf3Rio_pv_ac},
        {PointTable::PvAcShock, Dbf4Sp_pv_ac},       {PointTable::PvAcRcd, Dbf5Dwr_pv_ac},
        {PointTable::PvAcEarthing, Dbf6Ru_pv_ac}};
    for (const auto& [t, ds] : tables)
        if (file == catalogue::pointTable(t))
            return ds;
    return nullptr;
}

void PvProtocolEditor::ResetScope()
{
    for (int i = 1; i <= 13; ++i)
        CheckBox[i]->setChecked(false);
    for (int i = 1; i <= 6; ++i) {
        ComboBox[i]->setCurrentIndex(-1);
        ComboBox[i]->setEnabled(false);
    }
    for (int i = 3; i <= 9; ++i)
        PageControl1->setTabVisible(PageControl1->indexOf(TabSheet[i]), false);
}

void PvProtocolEditor::SpeedButton3Click()
{
    frReport1.loadFromFile(reportTemplatePath(QStringLiteral("lrfs/protokół_pv.lrf")));
    frReport1.setTitle(QStringLiteral("Protokół z przeprowadzonych pomiarów ochronnych instalacji fotowoltaicznej"));
    const int boxes[7] = {13, 7, 8, 9, 10, 11, 12};
    for (int page = 1; page <= 7; ++page)
        if (!CheckBox[boxes[page - 1]]->isChecked())
            frReport1.clearPage(page);
    frReport1.showReport();
}

std::optional<QString> PvProtocolEditor::frReport1GetValue(const QString& name) const
{
    for (int i = 0; i < 6; ++i) {
        if (name != QLatin1String(kVisual[i].variable))
            continue;
        if (!CheckBox[i + 1]->isChecked())
            return QStringLiteral("NIE DOTYCZY");
        switch (ComboBox[i + 1]->currentIndex()) {
        case 0:
            return QStringLiteral("TAK - Wynik: Pozytywny");
        case 1:
            return QStringLiteral("TAK - Wynik: Negatywny");
        default:
            return std::nullopt;
        }
    }
    return ProtocolEditor::frReport1GetValue(name);
}
