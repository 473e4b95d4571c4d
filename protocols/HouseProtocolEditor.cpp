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

HouseProtocolEditor* houseProtocolEditor = nullptr;

namespace {
const HeaderNames kNames = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit7", "Edit5", "DateEdit1", "DateEdit2",
                            "Edit10", "Edit9", "Edit11", "Edit12", "Edit13", "Edit14", "Edit6", "Edit8",
                            "Edit15", "Edit16", "Edit17", "Label15", "SpeedButton7", "SpeedButton8",
                            "SpeedButton2", "SpeedButton1", "_object", true, "Informacje o sieci"};

Dataset* makeTable(QObject* parent, const char* name)
{
    auto* ds = new Dataset(parent);
    ds->setObjectName(QString::fromLatin1(name));
    return ds;
}
}  // namespace

HouseProtocolEditor::HouseProtocolEditor(QWidget* parent)
    : ProtocolEditor(QStringLiteral("HouseProtocolEditor"), QStringLiteral("Protokół z pomiarów ochronnych instalacji elektrycznej"),
                     kNames, parent)
{
    ScopeGroup->setTitle(QStringLiteral("Zakres pomiarów"));
    auto* scope = new QVBoxLayout(ScopeGroup);
    auto check = [this, scope](const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, ScopeGroup);
        c->setObjectName(QString::fromLatin1(name));
        scope->addWidget(c);
        return c;
    };
    CheckBox3 = check("CheckBox3", QStringLiteral("Badanie rezystancji izolacji obwodów"));
    CheckBox4 = check("CheckBox4", QStringLiteral("Badanie skuteczności przeciwporażeniowej"));
    CheckBox5 = check("CheckBox5", QStringLiteral("Badanie działania wyłączników różnicowoprądowych"));
    CheckBox7 = check("CheckBox7", QStringLiteral("Badanie rezystancji uziemienia"));
    scope->addStretch();
    chainScope({CheckBox3, CheckBox4, CheckBox5, CheckBox7});
    Binding.add(CheckBox3, QStringLiteral("_rio"), QStringLiteral("CHECK_RIO"), CheckBox3->text());
    Binding.add(CheckBox4, QStringLiteral("_sp"), QStringLiteral("CHECK_SP"), CheckBox4->text());
    Binding.add(CheckBox5, QStringLiteral("_dwr"), QStringLiteral("CHECK_DWR"), CheckBox5->text());
    Binding.add(CheckBox7, QStringLiteral("_ru"), QStringLiteral("CHECK_RU"), CheckBox7->text());
    Binding.add(Memo1, QStringLiteral("_opis"), QStringLiteral("OPIS"), QStringLiteral("Orzeczenie"));

    Dbf1Rio = makeTable(this, "Dbf1Rio");
    Dbf2Sp = makeTable(this, "Dbf2Sp");
    Dbf3Dwr = makeTable(this, "Dbf3Dwr");
    Dbf4No = makeTable(this, "Dbf4No");
    Dbf5Ru = makeTable(this, "Dbf5Ru");

    const auto pointQuestion = [](const Dataset& ds) {
        return QStringLiteral("Czy chcesz usunąć badany punkt ") + ds.value(QStringLiteral("_point")) +
               QStringLiteral(" z protokołu?");
    };
    auto setup = [&](const char* grid, std::vector<GridColumn> cols, std::array<int, 5> buttons, const QString& what) {
        PointListSetup s;
        s.gridName = QString::fromLatin1(grid);
        s.columns = std::move(cols);
        for (int i = 0; i < 5; ++i)
            s.buttons[i] = buttons[static_cast<size_t>(i)];
        s.newCaption = QStringLiteral("Nowy punkt [") + what + QLatin1Char(']');
        s.editCaption = QStringLiteral("Edycja punktu [") + what + QLatin1Char(']');
        s.deleteQuestion = pointQuestion;
        return s;
    };
    PointListSetup rio = setup("DBGrid1", insulationColumns(QStringLiteral("Badany punkt")), {1, 2, 3, 18, 19},
                               QStringLiteral("Badanie rezystancji obwodów"));
    configureInsulation(rio);
    PointListSetup sp = setup("DBGrid2", shockColumns(), {4, 5, 6, 20, 21},
                              QStringLiteral("Badanie skuteczności przeciwporażeniowej"));
    configureShock(sp);
    PointListSetup dwr = setup("DBGrid3", rcdColumns(), {7, 8, 9, 23, 24},
                               QStringLiteral("Badanie działania wyłączników różnicowoprądowych"));
    configureRcd(dwr);
    PointListSetup ru = setup("DBGrid4", earthingColumns(), {10, 11, 12, 25, 26},
                              QStringLiteral("Badanie rezystancji uziemienia"));
    configureEarthing(ru);

    auto page = [this](PointList*& list, PointListSetup s, Dataset* ds, QWidget*& sheet, const char* name,
                       const QString& caption, QCheckBox* box) {
        sheet = new QWidget;
        auto* l = new QVBoxLayout(sheet);
        list = new PointList(std::move(s), ds, sheet);
        l->addWidget(list);
        addListPage(sheet, QString::fromLatin1(name), caption, box);
    };
    page(List1, rio, Dbf1Rio, TabSheet3, "TabSheet3", QStringLiteral("Badanie rezystancji izolacji obwodów"), CheckBox3);
    page(List2, sp, Dbf2Sp, TabSheet4, "TabSheet4", QStringLiteral("Badanie skuteczności przeciwporażeniowej"), CheckBox4);
    page(List3, dwr, Dbf3Dwr, TabSheet5, "TabSheet5", QStringLiteral("Badanie działania wyłączników różnicowoprądowych"),
         CheckBox5);
    page(List4, ru, Dbf5Ru, TabSheet7, "TabSheet7", QStringLiteral("Badanie rezystancji uziemienia"), CheckBox7);
    ToolButton27 = List1->addButton(27, QStringLiteral("Importuj"),
                                    QStringLiteral("Importuj dane (nazwy obwodów) z rozdzielnicy elektrycznej"));
    connect(ToolButton27, &QToolButton::clicked, this, handler([this] { ToolButton27Click(); }));

    frReport1.bindDataset(QStringLiteral("frDBDataSet2"), Dbf1Rio);
    frReport1.bindDataset(QStringLiteral("frDBDataSet3"), Dbf2Sp);
    frReport1.bindDataset(QStringLiteral("frDBDataSet4"), Dbf3Dwr);
    frReport1.bindDataset(QStringLiteral("frDBDataSet5"), Dbf5Ru);
    connect(findChild<QPushButton*>(QStringLiteral("SpeedButton1")), &QPushButton::clicked, this,
            handler([this] { SpeedButton1Click(); }));
}

HouseProtocolEditor::~HouseProtocolEditor()
{
    if (houseProtocolEditor == this)
        houseProtocolEditor = nullptr;
}

Dataset* HouseProtocolEditor::table(const QString& file) const
{
    using catalogue::PointTable;
    const std::pair<PointTable, Dataset*> tables[] = {{PointTable::Insulation, Dbf1Rio},
                                                      {PointTable::Shock, Dbf2Sp},
                                                      {PointTable::Rcd, Dbf3Dwr},
                                                      {PointTable::No, Dbf4No},
                                                      {PointTable::Earthing, Dbf5Ru}};
    for (const auto& [t, ds] : tables)
        if (file == catalogue::pointTable(t))
            return ds;
    return nullptr;
}

void HouseProtocolEditor::ResetScope()
{
    for (QCheckBox* c : {CheckBox3, CheckBox4, CheckBox5, CheckBox7})
        c->setChecked(false);
    for (QWidget* p : {TabSheet3, TabSheet4, TabSheet5, TabSheet7})
        PageControl1->setTabVisible(PageControl1->indexOf(p), false);
}

void HouseProtocolEditor::ToolButton27Click()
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
        for (const QString& d : *descriptions)
            Dbf1Rio->writeRow(true, [&] { Dbf1Rio->setValue(QStringLiteral("_point"), d); });
    } catch (const std::exception& e) {
        ui().message(kSwitchboardNotOpen + QStringLiteral("\n\n") + errorText(e));
    }
}

void HouseProtocolEditor::SpeedButton1Click()
{
    frReport1.loadFromFile(reportTemplatePath(QStringLiteral("lrfs/protokół.lrf")));
    frReport1.setTitle(QStringLiteral("Protokół z przeprowadzonych pomiarów elektrycznych"));
    const QCheckBox* boxes[4] = {CheckBox3, CheckBox4, CheckBox5, CheckBox7};
    for (int i = 0; i < 4; ++i)
        if (!boxes[i]->isChecked())
            frReport1.clearPage(i + 1);
    frReport1.showReport();
}

std::optional<QString> HouseProtocolEditor::frReport1GetValue(const QString& name) const
{
    return ProtocolEditor::frReport1GetValue(name);
}
