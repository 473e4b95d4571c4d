/*
 * Builds the editor of a photovoltaic protocol on top of ProtocolEditor. The constructor lays out
 * the inspection scope from the kVisual and kMeasure tables: six visual checks, each with a result
 * combo, and six measurement boxes. It binds them to the protocol row's fields and makes seven
 * point tables, each shown as a list on its own page while its box is ticked. table() finds a
 * point table's Dataset by its catalogue file name, and resetScope() returns the scope to nothing
 * ticked and no page shown. Printing clears the report pages of unticked lists, and reportValue()
 * answers the visual checks' report variables from the widgets.
 */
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
#include <array>
#include <functional>

// The destructor sets this back to null only while it still points at this editor, so destroying
// another instance leaves it alone.
PvProtocolEditor* pvProtocolEditor = nullptr;

namespace {
const HeaderVariant kHeader = {.networkCaption = "Informacje o sieci AC", .objectField = "_obiect", .networkKeyFilters = false};

using Editor = PvProtocolEditor;
// One visual check. check and result are pointers to members, so the same table first creates the
// widgets into the editor's fields and later reaches them in resetScope and reportValue. field and
// resultField are the header columns for the tick and the chosen result. variable is the report
// name that reportValue answers.
struct Visual {
    QCheckBox* Editor::*check;
    QComboBox* Editor::*result;
    const char* name;  // the object names: name + "Check", name + "ResultCombo"
    const char* caption;
    const char* field;
    const char* resultField;
    const char* variable;
};
// The order here is the order of the grid's rows, of the widgets handed to chainScope and of the
// bindings; reportValue scans it from the top and stops at the first matching variable.
const Visual kVisual[] = {
    {&Editor::dcConnectionsCheck, &Editor::dcConnectionsResultCombo, "dcConnections", "Kontrola połączeń DC", "_kpol_dc",
     "_w_kpol_dc", "CHECK_CONNECT_DC"},
    {&Editor::dcSurgeProtectionCheck, &Editor::dcSurgeProtectionResultCombo, "dcSurgeProtection",
     "Kontrola ograniczników przepięć DC", "_kop_dc", "_w_kop_dc", "CHECK_OGR_PRZRP_DC"},
    {&Editor::acConnectionsCheck, &Editor::acConnectionsResultCombo, "acConnections", "Kontrola połączeń AC", "_kp_ac",
     "_w_kp_ac", "CHECK_CONNECT_AC"},
    {&Editor::acSurgeProtectionCheck, &Editor::acSurgeProtectionResultCombo, "acSurgeProtection",
     "Kontrola ograniczników przepięć AC", "_kop_ac", "_w_kop_ac", "CHECK_OGR_PRZRP_AC"},
    {&Editor::markingCheck, &Editor::markingResultCombo, "marking", "Kontrola oznakowania i identyfikacji DC i AC", "_koii",
     "_w_koii", "CHECK_OZN_DC_AC"},
    {&Editor::bondingContinuityCheck, &Editor::bondingContinuityResultCombo, "bondingContinuity",
     "Kontrola ciągłości przewodów wyrównawczych", "_kcp", "_w_kcp", "CHECK_CONNECT_GROUND"},
};
// One electrical measurement: only a tick, bound to field, with its report variable bound directly
// in headerBinding.
struct Measure {
    QCheckBox* Editor::*check;
    const char* name;  // the object name: name + "Check"
    const char* caption;
    const char* field;
    const char* variable;
};
// The order here is the order of the boxes in the column and in chainScope. The checkbox members
// filled here are also the boxes that show the list pages built later in the constructor.
const Measure kMeasure[] = {
    {&Editor::dcInsulationCheck, "dcInsulation", "Badanie rezystancji izolacji obwodów DC", "_rio_pv_dc", "CHECK_RIO_DC"},
    {&Editor::dcFireSwitchCheck, "dcFireSwitch", "Badanie wyłącznika P.Poż. DC", "_wpp_pv_dc", "CHECK_PPOZ_DC"},
    {&Editor::acInsulationCheck, "acInsulation", "Badanie rezystancji izolacji obwodów AC", "_rio_pv_ac", "CHECK_RIO_AC"},
    {&Editor::acShockProtectionCheck, "acShockProtection", "Badanie skuteczności przeciwporażeniowej", "_sp_pv_ac",
     "CHECK_SP_AC"},
    {&Editor::acRcdCheck, "acRcd", "Badanie działania wyłączników różnicowoprądowych", "_dwr_pv_ac", "CHECK_DWR_AC"},
    {&Editor::acEarthingCheck, "acEarthing", "Badanie rezystancji uziemienia", "_ru_pv_ac", "CHECK_RU"},
};

// Each point table gets its object name here; everything else in the editor reaches it through the
// member pointer it is stored in.
Dataset* makeTable(QObject* parent, const char* name)
{
    auto* ds = new Dataset(parent);
    ds->setObjectName(QString::fromLatin1(name));
    return ds;
}

// The default delete question, naming the point by its _point value; a list's configure step may
// replace it.
QString pointQuestion(const Dataset& ds)
{
    return QStringLiteral("Czy chcesz usunąć badany punkt ") + ds.value(QStringLiteral("_point")) +
           QStringLiteral(" z protokołu?");
}
}  // namespace

PvProtocolEditor::PvProtocolEditor(QWidget* parent)
    : ProtocolEditor(QStringLiteral("PvProtocolEditor"),
                     QStringLiteral("Protokół z pomiarów ochronnych instalacji fotowoltaicznej"), kHeader, parent)
{
    scopeGroup->setTitle(QStringLiteral("Zakres kontroli"));
    // The visual checks over the measurements: the header fits a 1024-pixel screen's width.
    auto* scope = new QVBoxLayout(scopeGroup);
    auto* visual = new QGroupBox(QStringLiteral("Oględziny instalacji"), scopeGroup);
    auto* vg = new QGridLayout(visual);
    int line = 0;
    for (const Visual& v : kVisual) {
        auto* c = new QCheckBox(QString::fromUtf8(v.caption), visual);
        c->setObjectName(QString::fromLatin1(v.name) + QStringLiteral("Check"));
        auto* r = new QComboBox(visual);
        r->setObjectName(QString::fromLatin1(v.name) + QStringLiteral("ResultCombo"));
        r->addItems({QStringLiteral("Pozytywny"), QStringLiteral("Negatywny")});
        // Index -1 means no result chosen; reportValue then returns no value for that check rather
        // than a result text.
        r->setCurrentIndex(-1);
        r->setToolTip(QStringLiteral("Wynik kontroli"));
        r->setAccessibleName(QString::fromUtf8(v.caption) + QStringLiteral(" - wynik"));
        // Disabled until its check is ticked; the toggled connection keeps the combo's enabled
        // state in step with the tick from then on.
        r->setEnabled(false);
        connect(c, &QCheckBox::toggled, r, &QWidget::setEnabled);
        vg->addWidget(c, line, 0);
        vg->addWidget(r, line, 1);
        ++line;
        // Stores the new widgets in the members the table entry points at, so later code can use
        // either the member names or the table.
        this->*v.check = c;
        this->*v.result = r;
    }
    scope->addWidget(visual);
    auto* measures = new QGroupBox(QStringLiteral("Pomiary elektryczne"), scopeGroup);
    auto* mg = new QVBoxLayout(measures);
    for (const Measure& m : kMeasure) {
        auto* c = new QCheckBox(QString::fromUtf8(m.caption), measures);
        c->setObjectName(QString::fromLatin1(m.name) + QStringLiteral("Check"));
        mg->addWidget(c);
        this->*m.check = c;
    }
    mg->addStretch();
    scope->addWidget(measures);
    // Lives on the header tab, outside the scope group, because it controls the inverter list
    // rather than a check or a measurement.
    invertersCheck = new QCheckBox(QStringLiteral("Lista inwerterów fotowoltaicznych"), headerTab);
    invertersCheck->setObjectName(QStringLiteral("invertersCheck"));
    underNetwork->addWidget(invertersCheck);  // between the network data and the scope
    // The scope widgets in on-screen order: the inverter box, then each visual check followed by
    // its result combo, then the measurements.
    QList<QWidget*> scopeOrder{invertersCheck};
    for (const Visual& v : kVisual)
        scopeOrder << this->*v.check << this->*v.result;
    for (const Measure& m : kMeasure)
        scopeOrder << this->*m.check;
    chainScope(scopeOrder);

    // The inverter box and the visual checks are bound with an empty variable name; the visual
    // checks' report variables are answered by reportValue instead. Each binding is captioned with
    // its checkbox's text.
    headerBinding.add(invertersCheck, QStringLiteral("_inw_dc"), QString(), invertersCheck->text());
    for (const Visual& v : kVisual) {
        QCheckBox* c = this->*v.check;
        headerBinding.add(c, QString::fromLatin1(v.field), QString(), c->text());
        headerBinding.add(this->*v.result, QString::fromLatin1(v.resultField), QString(), c->text());
    }
    for (const Measure& m : kMeasure) {
        QCheckBox* c = this->*m.check;
        headerBinding.add(c, QString::fromLatin1(m.field), QString::fromLatin1(m.variable), c->text());
    }
    headerBinding.add(conclusionMemo, QStringLiteral("_opis_pv"), QStringLiteral("OPIS"), QStringLiteral("Orzeczenie"));

    // Seven point tables, owned by the editor; the lists, table() and the report all refer to
    // these same objects.
    invertersTable = makeTable(this, "invertersTable");
    dcInsulationTable = makeTable(this, "dcInsulationTable");
    dcFireSwitchesTable = makeTable(this, "dcFireSwitchesTable");
    acInsulationTable = makeTable(this, "acInsulationTable");
    acShockProtectionTable = makeTable(this, "acShockProtectionTable");
    acRcdTable = makeTable(this, "acRcdTable");
    acEarthingTable = makeTable(this, "acEarthingTable");

    // Everything that differs between the seven point lists. box is the scope checkbox handed to
    // addListPage with the page. tab and list are members that receive the page widget and the
    // PointList.
    struct L {
        const char* name;  // the list's grid "<name>Grid", its buttons "<name>AddButton"...
        std::vector<GridColumn> columns;
        std::array<const char*, 3> hints;  // add, delete, edit
        QString add, edit;
        Dataset* ds;
        QCheckBox* box;  // shows the page while ticked
        QWidget* Editor::*tab;
        const char* page;
        QString pageCaption;
        PointList* Editor::*list;
        std::function<void(PointListSetup&)> configure;  // the point dialog and what differs
    };
    // The dialog getters read the global dialog pointer each time they are called, not when the
    // list is built.
    const auto dcCircuits = [](PointListSetup& s) {
        s.dialog = [] { return static_cast<PointDialog*>(dcCircuitPointDialog); };
    };
    const auto inverters = [](PointListSetup& s) {
        s.dialog = [] { return static_cast<PointDialog*>(inverterPointDialog); };
        // The inverter lists name the device by its _producent and _model values instead of a
        // point name.
        s.deleteQuestion = [](const Dataset& ds) {
            return QStringLiteral("Czy chcesz usunąć inwerter ") + ds.value(QStringLiteral("_producent")) + QLatin1Char(' ') +
                   ds.value(QStringLiteral("_model")) + QStringLiteral(" z listy protokołu?");
        };
    };
    const auto fireSwitches = [](PointListSetup& s) {
        s.dialog = [] { return static_cast<PointDialog*>(fireSwitchPointDialog); };
        s.deleteQuestion = [](const Dataset& ds) {
            return QStringLiteral("Czy chcesz usunąć sprawdzany wyłącznik ") + ds.value(QStringLiteral("_point")) +
                   QStringLiteral(" z listy?");
        };
    };
    // Each list is wired to its own Dataset and its own scope checkbox. The AC lists reuse the
    // shared configure functions, while the three DC-side lists use the lambdas above.
    std::vector<L> lists = {
        {"inverters", inverterColumns(), {"Dodaj nowy inwerter", "Usuń inwerter z listy", "Edytuj inwerter"},
         QStringLiteral("Nowy inwerter fotowoltaiczny"), QStringLiteral("Edycja inwertera fotowoltaicznego"), invertersTable,
         invertersCheck, &Editor::invertersTab, "invertersTab", QStringLiteral("Lista inwerterów PV"), &Editor::invertersList,
         inverters},
        {"dcInsulation", dcInsulationColumns(), {"Dodaj nowy obwód", "Usuń obwód z listy", "Edytuj obwód"},
         QStringLiteral("Badanie rezystancji izolacji obwodów DC"), QStringLiteral("Badanie rezystancji obwodów DC [Edycja]"),
         dcInsulationTable, dcInsulationCheck, &Editor::dcInsulationTab, "dcInsulationTab",
         QStringLiteral("Badanie rezystancji izolacji obwodów DC"), &Editor::dcInsulationList, dcCircuits},
        {"dcFireSwitches", fireSwitchColumns(),
         {"Dodaj nowy wyłącznik P.Poż. DC do listy", "Usuń wyłącznik z listy", "Edycja wyłącznika"},
         QStringLiteral("Wyłącznik P.Poż. DC"), QStringLiteral("Wyłącznik P.Poż. DC [Edycja]"), dcFireSwitchesTable,
         dcFireSwitchCheck, &Editor::dcFireSwitchesTab, "dcFireSwitchesTab", QStringLiteral("Badanie wyłącznika P.Poż. DC"),
         &Editor::dcFireSwitchesList, fireSwitches},
        {"acInsulation", insulationColumns(QStringLiteral("Badany obwód")),
         {"Dodaj nowy obwód AC", "Usuń obwód", "Edycja obwodu"}, QStringLiteral("Badanie rezystancji izolacji obwodów AC"),
         QStringLiteral("Badanie rezystancji izolacji obwodów AC [Edycja]"), acInsulationTable, acInsulationCheck,
         &Editor::acInsulationTab, "acInsulationTab", QStringLiteral("Badanie rezystancji izolacji obwodów AC"),
         &Editor::acInsulationList, configureInsulation},
        {"acShockProtection", shockColumns(), {"Dodaj nowy punkt", "Usuń z listy", "Edycja punktu"},
         QStringLiteral("Badanie skuteczności przeciwporażeniowej"),
         QStringLiteral("Badanie skuteczności przeciwporażeniowej [Edycja]"), acShockProtectionTable, acShockProtectionCheck,
         &Editor::acShockProtectionTab, "acShockProtectionTab", QStringLiteral("Badanie skuteczności przeciwporażeniowej"),
         &Editor::acShockProtectionList, configureShock},
        {"acRcd", rcdColumns(), {"Dodaj nowy obwód", "Usuń z listy", "Edycja obwodu"},
         QStringLiteral("Badanie działania wyłączników różnicowoprądowych"),
         QStringLiteral("Badanie działania wyłączników różnicowoprądowych [Edycja]"), acRcdTable, acRcdCheck,
         &Editor::acRcdTab, "acRcdTab", QStringLiteral("Badanie działania wyłączników różnicowoprądowych"),
         &Editor::acRcdList, configureRcd},
        {"acEarthing", earthingColumns(), {"Dodaj nowy punkt", "Usuń z listy", "Edycja punktu"},
         QStringLiteral("Badanie rezystancji uziemienia"), QStringLiteral("Badanie rezystancji uziemienia [Edycja]"),
         acEarthingTable, acEarthingCheck, &Editor::acEarthingTab, "acEarthingTab",
         QStringLiteral("Badanie rezystancji uziemienia"), &Editor::acEarthingList, configureEarthing},
    };
    // Common defaults are set first and configure runs last, so a list's own settings override
    // them. Example: inverters replaces deleteQuestion, while dcCircuits only sets the dialog and
    // keeps pointQuestion.
    for (const L& l : lists) {
        PointListSetup s;
        s.name = QString::fromLatin1(l.name);
        s.columns = l.columns;
        s.addHint = QString::fromUtf8(l.hints[0]);
        s.deleteHint = QString::fromUtf8(l.hints[1]);
        s.editHint = QString::fromUtf8(l.hints[2]);
        s.upHint = QStringLiteral("Przesuń w górę");
        s.downHint = QStringLiteral("Przesuń w dół");
        s.newCaption = l.add;
        s.editCaption = l.edit;
        s.deleteQuestion = pointQuestion;
        l.configure(s);
        // The page widget is made without a parent and given to addListPage together with its
        // object name, caption and the checkbox that shows it.
        auto* sheet = new QWidget;
        auto* sl = new QVBoxLayout(sheet);
        PointList* list = new PointList(std::move(s), l.ds, sheet);
        sl->addWidget(list);
        this->*l.list = list;
        this->*l.tab = sheet;
        addListPage(sheet, QString::fromLatin1(l.page), l.pageCaption, l.box);
    }

    // Each point table is bound to the report under a fixed dataset name; the same seven tables
    // are the lists printProtocol keeps or clears by page.
    report.bindDataset(QStringLiteral("frDBDataSet7"), invertersTable);
    report.bindDataset(QStringLiteral("frDBDataSet1"), dcInsulationTable);
    report.bindDataset(QStringLiteral("frDBDataSet2"), dcFireSwitchesTable);
    report.bindDataset(QStringLiteral("frDBDataSet3"), acInsulationTable);
    report.bindDataset(QStringLiteral("frDBDataSet4"), acShockProtectionTable);
    report.bindDataset(QStringLiteral("frDBDataSet5"), acRcdTable);
    report.bindDataset(QStringLiteral("frDBDataSet6"), acEarthingTable);
    // The print button runs printProtocol wrapped by handler.
    connect(printButton, &QPushButton::clicked, this, handler([this] { printProtocol(); }));
}

PvProtocolEditor::~PvProtocolEditor()
{
    if (pvProtocolEditor == this)
        pvProtocolEditor = nullptr;
}

// Maps a point table's catalogue file name to this editor's Dataset by linear search over the
// seven PV tables. A name that is not one of them, including a table of the house kind, gives
// nullptr.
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

// Unticking a visual check already disables its combo through the toggled connection. The result
// is still cleared and disabled explicitly, so the combo ends empty whatever its tick was.
void PvProtocolEditor::resetScope()
{
    for (const Visual& v : kVisual)
        (this->*v.check)->setChecked(false);
    for (const Measure& m : kMeasure)
        (this->*m.check)->setChecked(false);
    invertersCheck->setChecked(false);
    for (const Visual& v : kVisual) {
        (this->*v.result)->setCurrentIndex(-1);
        (this->*v.result)->setEnabled(false);
    }
    // Every list page is hidden by widget rather than by a fixed index, so the page order in
    // pageTabs does not matter here.
    for (QWidget* p : {invertersTab, dcInsulationTab, dcFireSwitchesTab, acInsulationTab, acShockProtectionTab, acRcdTab, acEarthingTab})
        pageTabs->setTabVisible(pageTabs->indexOf(p), false);
}

// Loads the PV report template, sets its title, clears the pages whose lists are unticked, then
// hands over to previewAndPrint.
void PvProtocolEditor::printProtocol()
{
    report.loadFromFile(reportTemplatePath(QStringLiteral("lrfs/protokół_pv.lrf")));
    report.setTitle(QStringLiteral("Protokół z przeprowadzonych pomiarów ochronnych instalacji fotowoltaicznej"));
    // The template's pages 1 .. 7 hold the lists, in page order.
    const QCheckBox* pages[] = {invertersCheck,         dcInsulationCheck, dcFireSwitchCheck, acInsulationCheck,
                                acShockProtectionCheck, acRcdCheck,        acEarthingCheck};
    // Page numbers follow the pages array. Example: with only invertersCheck and acRcdCheck
    // ticked, pages 2, 3, 4, 5 and 7 are cleared and pages 1 and 6 stay.
    int page = 1;
    for (const QCheckBox* box : pages) {
        if (!box->isChecked())
            report.clearPage(page);
        ++page;
    }
    previewAndPrint();
}

// Only the six visual-check variables are answered here. Unticked gives "NIE DOTYCZY", and ticked
// gives the chosen result. Example: CHECK_CONNECT_DC with its box ticked and "Negatywny" chosen
// returns "TAK - Wynik: Negatywny".
std::optional<QString> PvProtocolEditor::reportValue(const QString& name) const
{
    for (const Visual& v : kVisual) {
        if (name != QLatin1String(v.variable))
            continue;
        if (!(this->*v.check)->isChecked())
            return QStringLiteral("NIE DOTYCZY");
        // A ticked check whose combo still has index -1 returns std::nullopt without consulting
        // the base class.
        switch ((this->*v.result)->currentIndex()) {
        case 0:
            return QStringLiteral("TAK - Wynik: Pozytywny");
        case 1:
            return QStringLiteral("TAK - Wynik: Negatywny");
        default:
            return std::nullopt;
        }
    }
    // Any other name, including the measurement variables and OPIS, is left to
    // ProtocolEditor::reportValue.
    return ProtocolEditor::reportValue(name);
}
