/*
 * Builds the editor for one protective-measurement protocol of a house installation on top of
 * ProtocolEditor: four scope boxes in the scope group, five tables and four point-list pages, one
 * for each box. Each box is bound to a header field, and each page is registered with addListPage
 * together with its box, which resetScope relies on to hide them together. The insulation list
 * gets an extra button that fills its table with circuit names taken from a switchboard. Printing
 * loads the report template, clears the pages of unticked boxes and previews; the four list tables
 * are bound to the report once, in the constructor.
 */
#include "protocols/HouseProtocolEditor.h"

#include "core/Catalogue.h"
#include "core/Errors.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/PointList.h"
#include "platform/widgets/ReportOutput.h"
#include "platform/widgets/UiServices.h"
#include "protocols/ProtocolLists.h"
#include "protocols/ProtocolServices.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Set outside this file; the destructor clears it only while it still points to this editor, so a
// pointer to another instance is left alone.
HouseProtocolEditor* houseProtocolEditor = nullptr;

namespace {
// Header settings handed to the ProtocolEditor constructor below; nothing else in this file reads
// them.
const HeaderVariant kHeader = {.networkCaption = "Informacje o sieci", .objectField = "_object", .networkKeyFilters = true};

// Creates an empty Dataset parented to the given object and named after the member that will hold
// it, e.g. rcdTable.
Dataset* makeTable(QObject* parent, const char* name)
{
    auto* ds = new Dataset(parent);
    ds->setObjectName(QString::fromLatin1(name));
    return ds;
}
}  // namespace

HouseProtocolEditor::HouseProtocolEditor(QWidget* parent)
    : ProtocolEditor(QStringLiteral("HouseProtocolEditor"), QStringLiteral("Protokół z pomiarów ochronnych instalacji elektrycznej"),
                     kHeader, parent)
{
    // The scope group comes from the base editor; the four boxes are stacked in it top to bottom,
    // with a stretch under them so they stay at the top.
    scopeGroup->setTitle(QStringLiteral("Zakres pomiarów"));
    auto* scope = new QVBoxLayout(scopeGroup);
    // Each box is created inside scopeGroup, given the object name passed in and appended to the
    // scope layout in call order.
    auto check = [this, scope](const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, scopeGroup);
        c->setObjectName(QString::fromLatin1(name));
        scope->addWidget(c);
        return c;
    };
    insulationCheck = check("insulationCheck", QStringLiteral("Badanie rezystancji izolacji obwodów"));
    shockProtectionCheck = check("shockProtectionCheck", QStringLiteral("Badanie skuteczności przeciwporażeniowej"));
    rcdCheck = check("rcdCheck", QStringLiteral("Badanie działania wyłączników różnicowoprądowych"));
    earthingCheck = check("earthingCheck", QStringLiteral("Badanie rezystancji uziemienia"));
    scope->addStretch();
    chainScope({insulationCheck, shockProtectionCheck, rcdCheck, earthingCheck});
    // Each box is bound to a header field and a report name, with its own caption as the label;
    // the conclusion memo is bound the same way under the label Orzeczenie.
    headerBinding.add(insulationCheck, QStringLiteral("_rio"), QStringLiteral("CHECK_RIO"), insulationCheck->text());
    headerBinding.add(shockProtectionCheck, QStringLiteral("_sp"), QStringLiteral("CHECK_SP"), shockProtectionCheck->text());
    headerBinding.add(rcdCheck, QStringLiteral("_dwr"), QStringLiteral("CHECK_DWR"), rcdCheck->text());
    headerBinding.add(earthingCheck, QStringLiteral("_ru"), QStringLiteral("CHECK_RU"), earthingCheck->text());
    headerBinding.add(conclusionMemo, QStringLiteral("_opis"), QStringLiteral("OPIS"), QStringLiteral("Orzeczenie"));

    insulationTable = makeTable(this, "insulationTable");
    shockProtectionTable = makeTable(this, "shockProtectionTable");
    rcdTable = makeTable(this, "rcdTable");
    // noTable gets no list page and no report binding below; it is reached only through table().
    noTable = makeTable(this, "noTable");
    earthingTable = makeTable(this, "earthingTable");

    // Builds the delete question from the dataset's current _point value, so the question names
    // the point that would be removed.
    const auto pointQuestion = [](const Dataset& ds) {
        return QStringLiteral("Czy chcesz usunąć badany punkt ") + ds.value(QStringLiteral("_point")) +
               QStringLiteral(" z protokołu?");
    };
    // Shared by the four lists: the new and edit captions both carry the test name in brackets,
    // e.g. Nowy punkt [Badanie rezystancji uziemienia] for earthing, and every list asks the same
    // delete question.
    auto setup = [&](const char* name, std::vector<GridColumn> cols, const QString& what) {
        PointListSetup s;
        s.name = QString::fromLatin1(name);
        s.columns = std::move(cols);
        s.newCaption = QStringLiteral("Nowy punkt [") + what + QLatin1Char(']');
        s.editCaption = QStringLiteral("Edycja punktu [") + what + QLatin1Char(']');
        s.deleteQuestion = pointQuestion;
        return s;
    };
    PointListSetup rio = setup("insulation", insulationColumns(QStringLiteral("Badany punkt")),
                               QStringLiteral("Badanie rezystancji obwodów"));
    configureInsulation(rio);
    PointListSetup sp = setup("shockProtection", shockColumns(),
                              QStringLiteral("Badanie skuteczności przeciwporażeniowej"));
    configureShock(sp);
    PointListSetup dwr = setup("rcd", rcdColumns(),
                               QStringLiteral("Badanie działania wyłączników różnicowoprądowych"));
    configureRcd(dwr);
    PointListSetup ru = setup("earthing", earthingColumns(),
                              QStringLiteral("Badanie rezystancji uziemienia"));
    configureEarthing(ru);

    // Creates a bare page holding only the list, stores the page and the list into the member
    // pointers passed by reference, and registers the page with its caption and scope box.
    auto page = [this](PointList*& list, PointListSetup s, Dataset* ds, QWidget*& sheet, const char* name,
                       const QString& caption, QCheckBox* box) {
        sheet = new QWidget;
        auto* l = new QVBoxLayout(sheet);
        list = new PointList(std::move(s), ds, sheet);
        l->addWidget(list);
        addListPage(sheet, QString::fromLatin1(name), caption, box);
    };
    page(insulationList, rio, insulationTable, insulationTab, "insulationTab", QStringLiteral("Badanie rezystancji izolacji obwodów"), insulationCheck);
    page(shockProtectionList, sp, shockProtectionTable, shockProtectionTab, "shockProtectionTab", QStringLiteral("Badanie skuteczności przeciwporażeniowej"), shockProtectionCheck);
    page(rcdList, dwr, rcdTable, rcdTab, "rcdTab", QStringLiteral("Badanie działania wyłączników różnicowoprądowych"),
         rcdCheck);
    page(earthingList, ru, earthingTable, earthingTab, "earthingTab", QStringLiteral("Badanie rezystancji uziemienia"), earthingCheck);
    // Added after the pages are built because it goes onto insulationList; its click is routed
    // through handler like the print button.
    importCircuitsButton = insulationList->addButton(QStringLiteral("importCircuitsButton"), QStringLiteral("Importuj"),
                                    QStringLiteral("Importuj dane (nazwy obwodów) z rozdzielnicy elektrycznej"));
    connect(importCircuitsButton, &QToolButton::clicked, this, handler([this] { importCircuitNames(); }));

    // Only the four list tables are bound to the report, so noTable never reaches it.
    report.bindDataset(QStringLiteral("frDBDataSet2"), insulationTable);
    report.bindDataset(QStringLiteral("frDBDataSet3"), shockProtectionTable);
    report.bindDataset(QStringLiteral("frDBDataSet4"), rcdTable);
    report.bindDataset(QStringLiteral("frDBDataSet5"), earthingTable);
    connect(printButton, &QPushButton::clicked, this, handler([this] { printProtocol(); }));
}

HouseProtocolEditor::~HouseProtocolEditor()
{
    if (houseProtocolEditor == this)
        houseProtocolEditor = nullptr;
}

// Compares the name with catalogue::pointTable of each of the five kinds and returns the first
// match; e.g. the name given for PointTable::Rcd yields rcdTable, and a name matching none of the
// five yields nullptr.
Dataset* HouseProtocolEditor::table(const QString& file) const
{
    using catalogue::PointTable;
    const std::pair<PointTable, Dataset*> tables[] = {{PointTable::Insulation, insulationTable},
                                                      {PointTable::Shock, shockProtectionTable},
                                                      {PointTable::Rcd, rcdTable},
                                                      {PointTable::No, noTable},
                                                      {PointTable::Earthing, earthingTable}};
    for (const auto& [t, ds] : tables)
        if (file == catalogue::pointTable(t))
            return ds;
    return nullptr;
}

// Unticks every box and hides each page by looking up its current tab index, so the page's
// position in pageTabs does not matter.
void HouseProtocolEditor::resetScope()
{
    for (QCheckBox* c : {insulationCheck, shockProtectionCheck, rcdCheck, earthingCheck})
        c->setChecked(false);
    for (QWidget* p : {insulationTab, shockProtectionTab, rcdTab, earthingTab})
        pageTabs->setTabVisible(pageTabs->indexOf(p), false);
}

// Three cases end early: an AppError from the switchboard lookup shows the not-open message, an
// empty optional returns without a word, and an empty list shows the empty message.
void HouseProtocolEditor::importCircuitNames()
{
    std::optional<QStringList> descriptions;
    try {
        descriptions = chooseSwitchboardDescriptions();
    } catch (const AppError&) {
        ui().message(kSwitchboardNotOpen);
        return;
    }
    if (!descriptions)
        return;
    if (descriptions->isEmpty()) {
        ui().message(kSwitchboardEmpty);
        return;
    }
    try {
        // Each description becomes one new insulation row with the description in _point, in list
        // order; a std::exception from any write stops the loop and shows the not-open message
        // followed by the error text.
        for (const QString& d : *descriptions)
            insulationTable->writeRow(true, [&] { insulationTable->setValue(QStringLiteral("_point"), d); });
    } catch (const std::exception& e) {
        ui().message(kSwitchboardNotOpen + QStringLiteral("\n\n") + errorText(e));
    }
}

void HouseProtocolEditor::printProtocol()
{
    report.loadFromFile(reportTemplatePath(QStringLiteral("lrfs/protokół.lrf")));
    report.setTitle(QStringLiteral("Protokół z przeprowadzonych pomiarów elektrycznych"));
    // Box i goes with report page i + 1; e.g. with only the earthing box unticked, page 4 is
    // cleared and pages 1 to 3 are kept.
    const QCheckBox* boxes[4] = {insulationCheck, shockProtectionCheck, rcdCheck, earthingCheck};
    for (int i = 0; i < 4; ++i)
        if (!boxes[i]->isChecked())
            report.clearPage(i + 1);
    previewAndPrint();
}

std::optional<QString> HouseProtocolEditor::reportValue(const QString& name) const
{
    return ProtocolEditor::reportValue(name);
}
