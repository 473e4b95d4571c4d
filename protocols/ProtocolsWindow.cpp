#include "protocols/ProtocolsWindow.h"

#include "core/Errors.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/DbGrid.h"
#include "platform/data/FileOps.h"
#include "platform/widgets/Guard.h"
#include "platform/data/ProgramDir.h"
#include "platform/widgets/TableProblem.h"
#include "platform/data/TableStore.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"
#include "protocols/ProtocolFiles.h"
#include "protocols/HouseProtocolEditor.h"
#include "protocols/PvProtocolEditor.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

ProtocolsWindow* protocolsWindow = nullptr;

ProtocolsWindow::ProtocolsWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProtocolsWindow"));
    setWindowTitle(QStringLiteral("Protokoły elektryczne"));
    Dbf1 = new Dataset(this);
    Dbf1->setObjectName(QStringLiteral("Dbf1"));
    Dbf2 = new Dataset(this);
    Dbf2->setObjectName(QStringLiteral("Dbf2"));

    auto* box = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    box->addWidget(PageControl1, 1);
    TabSheet1 = buildTab(QStringLiteral("Instalacje elektryczne domu"), ProblemLabel1, ToolBar1, DBGrid1, Dbf1,
                         QStringLiteral("_object"), 1,
                         QStringLiteral("Utwórz nowy protokół z pomiarów instalacji elektrycznej "));
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = buildTab(QStringLiteral("Instalacje z odnawialnych źródeł energii"), ProblemLabel2, ToolBar2, DBGrid2, Dbf2,
                         QStringLiteral("_obiect"), 4, QStringLiteral("Nowy protokół z instalacji fotowoltaicznej"));
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->setTabToolTip(1, QStringLiteral("Fotowoltaika/elektrownie wiatrowe"));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));

    auto tool = [this](int n) { return findChild<QToolButton*>(QStringLiteral("ToolButton%1").arg(n)); };
    ToolButton1 = tool(1);
    ToolButton2 = tool(2);
    ToolButton3 = tool(3);
    ToolButton4 = tool(4);
    ToolButton5 = tool(5);
    ToolButton6 = tool(6);
    connect(ToolButton1, &QToolButton::clicked, this, handler([this] { ToolButton1Click(); }));
    connect(ToolButton2, &QToolButton::clicked, this, handler([this] { ToolButton2Click(); }));
    connect(ToolButton3, &QToolButton::clicked, this, handler([this] { ToolButton3Click(); }));
    connect(ToolButton4, &QToolButton::clicked, this, handler([this] { ToolButton4Click(); }));
    connect(ToolButton5, &QToolButton::clicked, this, handler([this] { ToolButton5Click(); }));
    connect(ToolButton6, &QToolButton::clicked, this, handler([this] { ToolButton6Click(); }));
    connect(DBGrid1, &DbGrid::rowDoubleClicked, this, handler([this] { ToolButton3Click(); }));
    connect(DBGrid1, &DbGrid::enterPressed, this, handler([this] { ToolButton3Click(); }));
    connect(DBGrid2, &DbGrid::rowDoubleClicked, this, handler([this] { ToolButton6Click(); }));
    connect(DBGrid2, &DbGrid::enterPressed, this, handler([this] { ToolButton6Click(); }));
    for (auto [grid, add, del] : {std::tuple{DBGrid1, ToolButton1, ToolButton2}, std::tuple{DBGrid2, ToolButton4, ToolButton5}}) {
        auto* ins = new QShortcut(QKeySequence(Qt::Key_Insert), grid, nullptr, nullptr, Qt::WidgetShortcut);
        connect(ins, &QShortcut::activated, add, &QToolButton::click);
        auto* rm = new QShortcut(QKeySequence(Qt::Key_Delete), grid, nullptr, nullptr, Qt::WidgetShortcut);
        connect(rm, &QShortcut::activated, del, [b = del] {
            if (b->isEnabled())
                b->click();
        });
    }
    connect(Dbf1, &Dataset::dataChange, this, [this] { DataSource1DataChange(); });
    connect(Dbf1, &Dataset::afterClose, this, [this] { DataSource1DataChange(); });
    connect(Dbf2, &Dataset::dataChange, this, [this] { DataSource2DataChange(); });
    connect(Dbf2, &Dataset::afterClose, this, [this] { DataSource2DataChange(); });

    QHBoxLayout* buttons = okCancelRow(this, Button1, Button2);
    box->addLayout(buttons);
    setFixedSize(1008, 490);
    guarded([this] { FormCreate(); });
    DataSource1DataChange();
    DataSource2DataChange();
}

ProtocolsWindow::~ProtocolsWindow()
{
    if (protocolsWindow == this)
        protocolsWindow = nullptr;
}

QWidget* ProtocolsWindow::buildTab(const QString& caption, QLabel*& problem, QToolBar*& bar, DbGrid*& grid, Dataset* ds,
                           const QString& objectField, int firstButton, const QString& newHint)
{
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    problem = tableProblemLabel(page, QStringLiteral("ProblemLabel%1").arg(PageControl1->count() + 1));
    l->addWidget(problem);
    bar = new QToolBar(page);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const QString captions[3] = {QStringLiteral("Nowy protokół"), QStringLiteral("Usuń"), QStringLiteral("Edycja")};
    const QString hints[3] = {newHint, QStringLiteral("Usuń protokół"), QStringLiteral("Szczegóły protokołu")};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QStringLiteral("ToolButton%1").arg(firstButton + i));
        b->setText(captions[i]);
        b->setToolTip(hints[i]);
        b->setAccessibleName(captions[i]);
        b->setEnabled(i == 0);
        bar->addWidget(b);
    }
    grid = new DbGrid(page);
    grid->bind(ds, {{QStringLiteral("_numer"), QStringLiteral("Numer protokołu"), Qt::AlignLeft | Qt::AlignVCenter, 138},
                    {QStringLiteral("_date"), QStringLiteral("Data"), Qt::AlignLeft | Qt::AlignVCenter, 120},
                    {QStringLiteral("_name"), QStringLiteral("Imię i nazwisko / nazwa"), Qt::AlignLeft | Qt::AlignVCenter, 300},
                    {objectField, QStringLiteral("Obiekt"), Qt::AlignLeft | Qt::AlignVCenter, 400}});
    l->addWidget(bar);
    l->addWidget(grid, 1);
    PageControl1->addTab(page, caption);
    return page;
}

void ProtocolsWindow::FormCreate()
{
    // A register that cannot be opened leaves its tab showing only what is wrong.
    const auto consequence = [this](int tab) {
        return QStringLiteral("Zakładka „%1” okna „%2” pokaże tylko ten komunikat; pozostałe okna działają.")
            .arg(PageControl1->tabText(tab), windowTitle());
    };
    openWindowTable(*Dbf1, tablePath(catalogue::Table::Protocols), consequence(0), ProblemLabel1);
    openWindowTable(*Dbf2, tablePath(catalogue::Table::ProtocolsPv), consequence(1), ProblemLabel2);
}

ProtocolsWindow::Kind ProtocolsWindow::house() const
{
    return {Dbf1,
            catalogue::table(catalogue::Table::Protocols).folder,
            catalogue::houseConclusionFile(),
            houseProtocolEditor,
            &housePointTables(),
            houseProtocolFiles(),
            QStringLiteral("Nowy protokół z instalacji elektrycznej domu"),
            QStringLiteral("Szczegóły protokołu z instalacji elektrycznej domu")};
}

ProtocolsWindow::Kind ProtocolsWindow::pv() const
{
    return {Dbf2,
            catalogue::table(catalogue::Table::ProtocolsPv).folder,
            catalogue::pvConclusionFile(),
            pvProtocolEditor,
            &pvPointTables(),
            pvProtocolFiles(),
            QStringLiteral("Nowy protokół z instalacji fotowoltaicznej"),
            QStringLiteral("Szczegóły protokołu z instalacji fotowoltaicznej")};
}

void ProtocolsWindow::closeTables(const Kind& k)
{
    for (const QString& f : k.files)
        if (Dataset* ds = k.editor->table(f))
            ds->close();
}

QStringList ProtocolsWindow::openTables(const Kind& k)
{
    QStringList problems;
    for (const PointTableSpec& t : *k.tables) {
        Dataset* ds = k.editor->table(t.file);
        ds->close();
        const QString path = ProtocolDir + QLatin1Char('/') + t.file;
        ds->setFilePath(path);
        if (!QFileInfo::exists(path)) {
            // Kept as the table's open error: a write attempted anyway names the file too.
            ds->setOpenError(QStringLiteral("Brak tabeli %1 tego protokołu.").arg(QDir::toNativeSeparators(path)));
            problems << ds->openError();
            continue;
        }
        try {
            openTableChecked(*ds, &t.layout);
        } catch (const TableError&) {
            problems << ds->openError();
        }
    }
    return problems;
}

QString ProtocolsWindow::tablesProblem(const QStringList& problems)
{
    return problems.join(QLatin1Char('\n')) +
           (problems.size() == 1 ? QStringLiteral("\nPunktów z tej tabeli nie widać i nie można ich dopisywać; "
                                                  "reszta protokołu działa.")
                                 : QStringLiteral("\nPunktów z tych tabel nie widać i nie można ich dopisywać; "
                                                  "reszta protokołu działa."));
}

void ProtocolsWindow::NewProtocol(const Kind& k)
{
    ProtocolEditor* e = k.editor;
    e->setWindowTitle(k.newCaption);
    e->PageControl1->setCurrentIndex(0);
    // The conclusion first: a file that cannot be read stops before anything is made.
    const QString conclusion = readConclusionFile(programDir() + k.conclusionFile);
    const QString moduleDir = programDir() + k.folder;
    fileops::makeDir(moduleDir);
    const int year = QDate::currentDate().year();
    const int n = nextProtocolNumber(moduleDir, k.reg->table(), year);
    const QString number = protocolNumber(n, year);
    e->setNumber(number);
    ProtocolDir = moduleDir + QLatin1Char('/') + number;
    closeTables(k);
    createProtocolFolder(ProtocolDir, *k.tables);
    const QString dir = ProtocolDir;
    try {
        e->ResetHeader(conclusion);
        e->ResetScope();
        if (const QStringList problems = openTables(k); !problems.isEmpty())
            throw TableError(problems.join(QLatin1Char('\n')));
    } catch (...) {
        closeTables(k);
        removeProtocolFiles(dir, k.files);
        throw;
    }
    e->RegisterTable = k.reg;
    e->Binding.limitTo(*k.reg);
    e->OnAccept = [&k, e, number, moduleDir, n, year] {
        k.reg->writeRow(true, [&] {
            k.reg->setValue(QStringLiteral("_numer"), number);
            e->Binding.store(*k.reg);
        });
        // The protocol exists from here; a counter that cannot be written does not undo it
        // (the next number still comes from the register and the folders).
        try {
            writeProtocolCounter(moduleDir, n, year);
        } catch (const std::exception& ex) {
            ui().error(errorText(ex));
        }
    };
    e->beginNewProtocol();
    const int result = ui().showModal(e);
    e->endNewProtocol();
    e->OnAccept = nullptr;
    if (result != mrOK) {
        closeTables(k);
        removeProtocolFiles(dir, k.files);
    }
}

void ProtocolsWindow::OpenProtocol(const Kind& k)
{
    if (!k.reg->active() || k.reg->isEmpty())
        return;
    ProtocolEditor* e = k.editor;
    const QString number = k.reg->value(QStringLiteral("_numer"));
    e->setWindowTitle(k.editCaption);
    e->setNumber(number);
    const bool isNumber = parseProtocolNumber(number).has_value();
    ProtocolDir = isNumber ? programDir() + k.folder + QLatin1Char('/') + number : QString();
    e->ResetScope();
    const QStringList notDates = e->Binding.load(*k.reg);
    closeTables(k);
    if (isNumber) {
        // A point table missing or damaged is named now; its list stays empty and offers no "Dodaj".
        if (const QStringList problems = openTables(k); !problems.isEmpty())
            ui().error(tablesProblem(problems));
    }
    const Dataset::Bookmark row = k.reg->bookmark();
    e->RegisterTable = k.reg;
    e->Binding.limitTo(*k.reg);
    e->OnAccept = [&k, e, row] {
        if (!k.reg->gotoBookmark(row))
            throw AppError(QStringLiteral("Protokół został usunięty z rejestru."));
        k.reg->writeRow(false, [&] { e->Binding.store(*k.reg); });
    };
    if (!notDates.isEmpty())
        ui().message(notDates.join(QLatin1Char('\n')));
    ui().showModal(e);
    e->OnAccept = nullptr;
}

void ProtocolsWindow::DeleteProtocol(const Kind& k)
{
    if (!k.reg->active() || k.reg->isEmpty())
        return;
    const QString number = k.reg->value(QStringLiteral("_numer"));
    if (ui().question(QStringLiteral("Czy chcesz usunąć protokół numer: ") + number) != UiServices::Answer::Yes)
        return;
    const bool isNumber = parseProtocolNumber(number).has_value();
    ProtocolDir = isNumber ? programDir() + k.folder + QLatin1Char('/') + number : QString();
    k.reg->remove();
    closeTables(k);
    if (isNumber)
        removeProtocolFiles(ProtocolDir, k.files);
}

void ProtocolsWindow::ToolButton1Click() { NewProtocol(house()); }
void ProtocolsWindow::ToolButton2Click() { DeleteProtocol(house()); }
void ProtocolsWindow::ToolButton3Click() { EditProtocol(); }
void ProtocolsWindow::ToolButton4Click() { NewProtocol(pv()); }
void ProtocolsWindow::ToolButton5Click() { DeleteProtocol(pv()); }
void ProtocolsWindow::ToolButton6Click() { EditPvProtocol(); }
void ProtocolsWindow::EditProtocol() { OpenProtocol(house()); }
void ProtocolsWindow::EditPvProtocol() { OpenProtocol(pv()); }

void ProtocolsWindow::DataSource1DataChange()
{
    const bool any = Dbf1->active() && !Dbf1->isEmpty();
    ToolBar1->setEnabled(Dbf1->active());
    ToolButton2->setEnabled(any);
    ToolButton3->setEnabled(any);
}

void ProtocolsWindow::DataSource2DataChange()
{
    const bool any = Dbf2->active() && !Dbf2->isEmpty();
    ToolBar2->setEnabled(Dbf2->active());
    ToolButton5->setEnabled(any);
    ToolButton6->setEnabled(any);
}

void ProtocolsWindow::reject() { done(mrCancel); }
