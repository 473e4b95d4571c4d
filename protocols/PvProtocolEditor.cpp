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
const HeaderNames kNames = {"firmNameEdit", "addressEdit", "postCodeEdit", "postOfficeEdit", "nipEdit", "townEdit", "protocolDateEdit", "measurementDateEdit",
                            "measurementPlaceEdit", "reasonEdit", "ownersEdit", "objectEdit", "weatherEdit", "instrumentsEdit", "networkSystemEdit", "ratedVoltageEdit",
                            "frequencyEdit", "touchVoltageEdit", "disconnectionTimeEdit", "numberLabel", "importFirmButton", "importTownButton",
                            "pickInstrumentsButton", "printButton", "_obiect", false, "Informacje o sieci AC"};

struct Visual {
    const char* name;  // the object names: name + "Check", name + "ResultCombo"
    const char* caption;
    const char* field;
    const char* result;
    const char* variable;
};
const Visual kVisual[6] = {
    {"dcConnections", "Kontrola połączeń DC", "_kpol_dc", "_w_kpol_dc", "CHECK_CONNECT_DC"},
    {"dcSurgeProtection", "Kontrola ograniczników przepięć DC", "_kop_dc", "_w_kop_dc", "CHECK_OGR_PRZRP_DC"},
    {"acConnections", "Kontrola połączeń AC", "_kp_ac", "_w_kp_ac", "CHECK_CONNECT_AC"},
    {"acSurgeProtection", "Kontrola ograniczników przepięć AC", "_kop_ac", "_w_kop_ac", "CHECK_OGR_PRZRP_AC"},
    {"marking", "Kontrola oznakowania i identyfikacji DC i AC", "_koii", "_w_koii", "CHECK_OZN_DC_AC"},
    {"bondingContinuity", "Kontrola ciągłości przewodów wyrównawczych", "_kcp", "_w_kcp", "CHECK_CONNECT_GROUND"},
};
struct Measure {
    const char* name;  // the object name: name + "Check"
    const char* caption;
    const char* field;
    const char* variable;
};
const Measure kMeasure[6] = {
    {"dcInsulation", "Badanie rezystancji izolacji obwodów DC", "_rio_pv_dc", "CHECK_RIO_DC"},
    {"dcFireSwitch", "Badanie wyłącznika P.Poż. DC", "_wpp_pv_dc", "CHECK_PPOZ_DC"},
    {"acInsulation", "Badanie rezystancji izolacji obwodów AC", "_rio_pv_ac", "CHECK_RIO_AC"},
    {"acShockProtection", "Badanie skuteczności przeciwporażeniowej", "_sp_pv_ac", "CHECK_SP_AC"},
    {"acRcd", "Badanie działania wyłączników różnicowoprądowych", "_dwr_pv_ac", "CHECK_DWR_AC"},
    {"acEarthing", "Badanie rezystancji uziemienia", "_ru_pv_ac", "CHECK_RU"},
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
        c->setObjectName(QString::fromLatin1(kVisual[i].name) + QStringLiteral("Check"));
        auto* r = new QComboBox(visual);
        r->setObjectName(QString::fromLatin1(kVisual[i].name) + QStringLiteral("ResultCombo"));
        r->addItems({QStringLiteral("Pozytywny"), QStringLiteral("Negatywny")});
        r->setCurrentIndex(-1);
        r->setToolTip(QStringLiteral("Wynik kontroli"));
        r->setAccessibleName(QString::fromUtf8(kVisual[i].caption) + QStringLiteral(" - wynik"));
        r->setEnabled(false);
        connect(c, &QCheckBox::toggled, r, &QWidget::setEnabled);
        vg->addWidget(c, i, 0);
        vg->addWidget(r, i, 1);
        scopeChecks[i + 1] = c;
        visualResultCombos[i + 1] = r;
    }
    scope->addWidget(visual);
    auto* measures = new QGroupBox(QStringLiteral("Pomiary elektryczne"), ScopeGroup);
    auto* mg = new QVBoxLayout(measures);
    for (int i = 0; i < 6; ++i) {
        auto* c = new QCheckBox(QString::fromUtf8(kMeasure[i].caption), measures);
        c->setObjectName(QString::fromLatin1(kMeasure[i].name) + QStringLiteral("Check"));
        mg->addWidget(c);
        scopeChecks[i + 7] = c;
    }
    mg->addStretch();
    scope->addWidget(measures);
    scopeChecks[13] = new QCheckBox(QStringLiteral("Lista inwerterów fotowoltaicznych"), headerTab);
    scopeChecks[13]->setObjectName(QStringLiteral("invertersCheck"));
    UnderNetwork->addWidget(scopeChecks[13]);  // between the network data and the scope
    QList<QWidget*> scopeOrder{scopeChecks[13]};
    for (int i = 1; i <= 6; ++i)
        scopeOrder << scopeChecks[i] << visualResultCombos[i];
    for (int i = 7; i <= 12; ++i)
        scopeOrder << scopeChecks[i];
    chainScope(scopeOrder);

    Binding.add(scopeChecks[13], QStringLiteral("_inw_dc"), QString(), scopeChecks[13]->text());
    for (int i = 0; i < 6; ++i) {
        Binding.add(scopeChecks[i + 1], QString::fromLatin1(kVisual[i].field), QString(), scopeChecks[i + 1]->text());
        Binding.add(visualResultCombos[i + 1], QString::fromLatin1(kVisual[i].result), QString(), scopeChecks[i + 1]->text());
    }
    for (int i = 0; i < 6; ++i)
        Binding.add(scopeChecks[i + 7], QString::fromLatin1(kMeasure[i].field), QString::fromLatin1(kMeasure[i].variable),
                    scopeChecks[i + 7]->text());
    Binding.add(conclusionMemo, QStringLiteral("_opis_pv"), QStringLiteral("OPIS"), QStringLiteral("Orzeczenie"));

    invertersTable = makeTable(this, "invertersTable");
    dcInsulationTable = makeTable(this, "dcInsulationTable");
    dcFireSwitchesTable = makeTable(this, "dcFireSwitchesTable");
    acInsulationTable = makeTable(this, "acInsulationTable");
    acShockProtectionTable = makeTable(this, "acShockProtectionTable");
    acRcdTable = makeTable(this, "acRcdTable");
    acEarthingTable = makeTable(this, "acEarthingTable");

    struct L {
        const char* name;  // the list's grid "<name>Grid", its buttons "<name>AddButton"...
        std::vector<GridColumn> columns;
        std::array<const char*, 3> hints;  // add, delete, edit
        QString add, edit;
        Dataset* ds;
        int box;
        const char* page;
        QString pageCaption;
    };
    std::vector<L> lists = {
        {"inverters", inverterColumns(), {"Dodaj nowy inwerter", "Usuń inwerter z listy", "Edytuj inwerter"},
         QStringLiteral("Nowy inwerter fotowoltaiczny"), QStringLiteral("Edycja inwertera fotowoltaicznego"), invertersTable, 13,
         "invertersTab", QStringLiteral("Lista inwerterów PV")},
        {"dcInsulation", dcInsulationColumns(), {"Dodaj nowy obwód", "Usuń obwód z listy", "Edytuj obwód"},
         QStringLiteral("Badanie rezystancji izolacji obwodów DC"), QStringLiteral("Badanie rezystancji obwodów DC [Edycja]"),
         dcInsulationTable, 7, "dcInsulationTab", QStringLiteral("Badanie rezystancji izolacji obwodów DC")},
        {"dcFireSwitches", fireSwitchColumns(),
         {"Dodaj nowy wyłącznik P.Poż. DC do listy", "Usuń wyłącznik z listy", "Edycja wyłącznika"},
         QStringLiteral("Wyłącznik P.Poż. DC"), QStringLiteral("Wyłącznik P.Poż. DC [Edycja]"), dcFireSwitchesTable, 8,
         "dcFireSwitchesTab", QStringLiteral("Badanie wyłącznika P.Poż. DC")},
        {"acInsulation", insulationColumns(QStringLiteral("Badany obwód")),
         {"Dodaj nowy obwód AC", "Usuń obwód", "Edycja obwodu"}, QStringLiteral("Badanie rezystancji izolacji obwodów AC"),
         QStringLiteral("Badanie rezystancji izolacji obwodów AC [Edycja]"), acInsulationTable, 9, "acInsulationTab",
         QStringLiteral("Badanie rezystancji izolacji obwodów AC")},
        {"acShockProtection", shockColumns(), {"Dodaj nowy punkt", "Usuń z listy", "Edycja punktu"},
         QStringLiteral("Badanie skuteczności przeciwporażeniowej"),
         QStringLiteral("Badanie skuteczności przeciwporażeniowej [Edycja]"), acShockProtectionTable, 10, "acShockProtectionTab",
         QStringLiteral("Badanie skuteczności przeciwporażeniowej")},
        {"acRcd", rcdColumns(), {"Dodaj nowy obwód", "Usuń z listy", "Edycja obwodu"},
         QStringLiteral("Badanie działania wyłączników różnicowoprądowych"),
         QStringLiteral("Badanie działania wyłączników różnicowoprądowych [Edycja]"), acRcdTable, 11, "acRcdTab",
         QStringLiteral("Badanie działania wyłączników różnicowoprądowych")},
        {"acEarthing", earthingColumns(), {"Dodaj nowy punkt", "Usuń z listy", "Edycja punktu"},
         QStringLiteral("Badanie rezystancji uziemienia"), QStringLiteral("Badanie rezystancji uziemienia [Edycja]"),
         acEarthingTable, 12, "acEarthingTab", QStringLiteral("Badanie rezystancji uziemienia")},
    };
    for (size_t i = 0; i < lists.size(); ++i) {
        L& l = lists[i];
        PointListSetup s;
        s.name = QString::fromLatin1(l.name);
        s.columns = l.columns;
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
        pointLists[i + 1] = new PointList(std::move(s), l.ds, sheet);
        sl->addWidget(pointLists[i + 1]);
        listTabs[i + 3] = sheet;
        addListPage(sheet, QString::fromLatin1(l.page), l.pageCaption, scopeChecks[l.box]);
    }

    report.bindDataset(QStringLiteral("frDBDataSet7"), invertersTable);
    report.bindDataset(QStringLiteral("frDBDataSet1"), dcInsulationTable);
    report.bindDataset(QStringLiteral("frDBDataSet2"), dcFireSwitchesTable);
    report.bindDataset(QStringLiteral("frDBDataSet3"), acInsulationTable);
    report.bindDataset(QStringLiteral("frDBDataSet4"), acShockProtectionTable);
    report.bindDataset(QStringLiteral("frDBDataSet5"), acRcdTable);
    report.bindDataset(QStringLiteral("frDBDataSet6"), acEarthingTable);
    connect(findChild<QPushButton*>(QStringLiteral("printButton")), &QPushButton::clicked, this,
            handler([this] { printProtocol(); }));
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
        {PointTable::PvInverters, invertersTable},       {PointTable::PvDcInsulation, dcInsulationTable},
        {PointTable::PvDcFireSwitches, dcFireSwitchesTable}, {PointTable::PvAcInsulation, acInsulationTable},
        {PointTable::PvAcShock, acShockProtectionTable},       {PointTable::PvAcRcd, acRcdTable},
        {PointTable::PvAcEarthing, acEarthingTable}};
    for (const auto& [t, ds] : tables)
        if (file == catalogue::pointTable(t))
            return ds;
    return nullptr;
}

void PvProtocolEditor::resetScope()
{
    for (int i = 1; i <= 13; ++i)
        scopeChecks[i]->setChecked(false);
    for (int i = 1; i <= 6; ++i) {
        visualResultCombos[i]->setCurrentIndex(-1);
        visualResultCombos[i]->setEnabled(false);
    }
    for (int i = 3; i <= 9; ++i)
        pageTabs->setTabVisible(pageTabs->indexOf(listTabs[i]), false);
}

void PvProtocolEditor::printProtocol()
{
    report.loadFromFile(reportTemplatePath(QStringLiteral("lrfs/protokół_pv.lrf")));
    report.setTitle(QStringLiteral("Protokół z przeprowadzonych pomiarów ochronnych instalacji fotowoltaicznej"));
    const int boxes[7] = {13, 7, 8, 9, 10, 11, 12};
    for (int page = 1; page <= 7; ++page)
        if (!scopeChecks[boxes[page - 1]]->isChecked())
            report.clearPage(page);
    previewAndPrint();
}

std::optional<QString> PvProtocolEditor::reportValue(const QString& name) const
{
    for (int i = 0; i < 6; ++i) {
        if (name != QLatin1String(kVisual[i].variable))
            continue;
        if (!scopeChecks[i + 1]->isChecked())
            return QStringLiteral("NIE DOTYCZY");
        switch (visualResultCombos[i + 1]->currentIndex()) {
        case 0:
            return QStringLiteral("TAK - Wynik: Pozytywny");
        case 1:
            return QStringLiteral("TAK - Wynik: Negatywny");
        default:
            return std::nullopt;
        }
    }
    return ProtocolEditor::reportValue(name);
}
