#include "techdocs/SwitchboardsWindow.h"

#include "core/Errors.h"
#include "masterdata/ClientsWindow.h"
#include "platform/data/FieldCaptions.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DocumentMail.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/OpenDocument.h"
#include "platform/widgets/DocumentRegister.h"
#include "platform/widgets/MemoDialog.h"
#include "platform/widgets/PointList.h"
#include "platform/data/ProgramDir.h"
#include "platform/widgets/ReportOutput.h"
#include "platform/data/TableStore.h"
#include "platform/widgets/UiServices.h"
#include "techdocs/SwitchboardEntryDialog.h"
#include "platform/widgets/EntryDialogs.h"
#include "platform/widgets/Widgets.h"

#include <QAction>
#include <memory>
#include <QDate>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

SwitchboardsWindow* switchboardsWindow = nullptr;

namespace {
// The messages of this window.
namespace msg {
const QString kNoFolder = QStringLiteral("Brak katalogu %1. Nie można dodać nowej rozdzielnicy elektrycznej.");
const QString kDeleteSwitchboard = QStringLiteral("Czy chcesz usunąć rozdzielnicę elektryczną %1?");
const QString kDeleteEntry = QStringLiteral("Czy chcesz usunąć wpis \"%1\" z rozdzielnicy elektrycznej?");
const QString kBadNumber = QStringLiteral("Numer rozdzielnicy „%1” jest niepoprawny: nie można otworzyć jej opisów.");
const QString kJobCaption = QStringLiteral("Nazwa roboty elektrycznej");
const QString kNameCaption = QStringLiteral("Nazwa rozdzielnicy elektrycznej");
}  // namespace msg

const QString kTitleLayout = QStringLiteral("Rozdzielnica elektryczna");

std::vector<GridColumn> registerColumns()
{
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    return {{QStringLiteral("_nazwa_inw"), QStringLiteral("Nazwa (imię i nazwisko) inwestora"), left, 235},
            {QStringLiteral("_naz_rob"), QStringLiteral("Nazwa roboty"), left, 160},
            {QStringLiteral("_tab_el"), QStringLiteral("Nazwa rozdzielnicy elektrycznej"), left, 215},
            {QStringLiteral("_status"), QStringLiteral("Status wysyłki"), left, 110}};
}

std::vector<GridColumn> entryColumns()
{
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    return {{QStringLiteral("_ozn"), QStringLiteral("Oznaczenie"), left, 90},
            {QStringLiteral("_nr_obwodu"), QStringLiteral("Numer obwodu"), left, 100},
            {QStringLiteral("_opis"), QStringLiteral("Opis"), left, 190},
            {QStringLiteral("_parametry"), QStringLiteral("Parametry modułu"), left, 130},
            {QStringLiteral("_type"), QStringLiteral("Typ pola"), left, 70},
            {QStringLiteral("_ilosc_pol"), QStringLiteral("Ilość zajmowanych modułów"), Qt::AlignCenter, 185}};
}

// An entry of a printed list as the user sees it in the window's lists: its designation and
// the beginning of its description ("Q10 „Gniazda wtykowe w kuchni…”"); `line` counts the rows
// from 1. Empty for a row the list does not have or an entry with neither.
QString entryName(const Dataset& list, int line)
{
    if (!list.active() || line < 1 || line > list.recordCount())
        return QString();
    const int ozn = list.fieldIndex(QStringLiteral("_ozn"));
    const int opis = list.fieldIndex(QStringLiteral("_opis"));
    QStringList name;
    if (ozn >= 0 && !list.valueAt(line - 1, ozn).trimmed().isEmpty())
        name << textBeginning(list.valueAt(line - 1, ozn), 30);
    if (opis >= 0 && !list.valueAt(line - 1, opis).trimmed().isEmpty())
        name << QStringLiteral("„%1”").arg(textBeginning(list.valueAt(line - 1, opis)));
    return name.join(QLatin1Char(' '));
}

int fieldWidth(const Dataset& ds, const QString& field)
{
    const int i = ds.fieldIndex(field);
    return i < 0 ? switchboard::kEntryFieldWidth : ds.table().field(i).length;
}

// Switchboards as numbered documents: "TE<n>-<yyyy>" folders under tablice/ with the layout and
// the four width lists, counted in tablice/tn.ini.
DocumentKind switchboardKind()
{
    const catalogue::TableEntry& t = catalogue::table(catalogue::Table::Switchboards);
    DocumentKind k;
    k.moduleFolder = t.folder;
    k.registerFile = t.file;
    k.numberField = QStringLiteral("_numer");
    k.prefix = QStringLiteral("TE");
    k.counterFile = catalogue::switchboardsCounterFile();
    k.counterSection = QStringLiteral("TN");
    k.badNumberMessage = msg::kBadNumber;
    return k;
}

DocumentRegisterSetup switchboardsSetup()
{
    DocumentRegisterSetup s;
    s.objectName = QStringLiteral("SwitchboardsWindow");
    s.caption = QStringLiteral("Rozdzielnice elektryczne");
    s.kind = switchboardKind();
    s.registerHeading = QStringLiteral("&Lista rozdzielnic elektrycznych");
    s.linesHeading = QStringLiteral("Opisy rozdzielnicy (&rozpiska)");
    s.registerColumns = registerColumns();
    s.lineColumns = entryColumns();
    s.chooser = true;
    s.search.columns = {{QStringLiteral("Nazwa inwestora"), QStringLiteral("_nazwa_inw")},
                        {QStringLiteral("Nazwa roboty"), QStringLiteral("_naz_rob")}};
    s.search.mode = 1;
    s.search.headingName = QStringLiteral("Label4");
    return s;
}
}  // namespace

SwitchboardsWindow::SwitchboardsWindow(QWidget* parent) : DocumentRegisterForm(switchboardsSetup(), parent)
{
    ToolButton1 = addToolButton(1, QStringLiteral("Nowa rozdzielnica"), QStringLiteral("Nowa rozdzielnica elektryczna"));
    ToolButton2 = addToolButton(2, QStringLiteral("Usuń rozdzielnicę"), QStringLiteral("Usuń rozdzielnicę elektryczną"));
    ToolButton3 = addToolButton(3, QStringLiteral("Edycja rozdzielnicy"),
                                QStringLiteral("Edycja nazwy rozdzielnicy elektrycznej"));
    Edit1 = Search->Edit1;
    ToolButton8 = addToolButton(8, QStringLiteral("Drukuj"), QStringLiteral("Drukuj"));
    ToolButton4 = addToolButton(4, QStringLiteral("Wyślij"), QStringLiteral("Wyślij rozpiskę rozdzielnicy do inwestora"));
    ToolBar1->addSeparator();
    ToolButton5 = addToolButton(5, QStringLiteral("Dodaj opis"), QStringLiteral("Dodaj opis"));
    ToolButton6 = addToolButton(6, QStringLiteral("Usuń opis"), QStringLiteral("Usuń opis"));
    ToolButton7 = addToolButton(7, QStringLiteral("Edycja opisu"), QStringLiteral("Edycja opisu"));
    ToolButton10 = addToolButton(10, QStringLiteral("Przesuń opis w dół"), QStringLiteral("Przesuń opis w dół"));
    ToolButton9 = addToolButton(9, QStringLiteral("Przesuń opis w górę"), QStringLiteral("Przesuń opis w górę"));
    ToolButton12 = addToolButton(12, QString(), QString());
    ToolBar1->actions().last()->setVisible(false);

    for (int n = 0; n < switchboard::kWidthLists; ++n) {
        WidthDbf[n] = new Dataset(this);
        WidthDbf[n]->setObjectName(QStringLiteral("Dbf%1").arg(n + 3));
    }
    // The open switchboard: its five tables (the layout in Dbf2, the width lists), opened and
    // closed together, closed when the register moves to another row.
    for (Dataset* ds : WidthDbf)
        Document->addTable(ds);
    buildLayoutPanel();
    buildMenus();

    frReport1.bindDataset(QStringLiteral("frDBDataSet1"), Dbf2);
    frReport1.onGetValue = [this](const QString& name) -> std::optional<QString> {
        if (name == QLatin1String("TABLICA"))
            return OpenRowValue(QStringLiteral("_tab_el"));
        return std::nullopt;
    };
    for (int n = 0; n < switchboard::kWidthLists; ++n)
        WidthReport[n].bindDataset(QStringLiteral("frDBDataSet%1").arg(n + 2), WidthDbf[n]);
    SaveDialog1.filter = QStringLiteral("PDF|*.pdf");
    SaveDialog1.defaultExt = QStringLiteral(".pdf");

    connect(ToolButton1, &QToolButton::clicked, this, handler([this] { ToolButton1Click(); }));
    connect(ToolButton2, &QToolButton::clicked, this, handler([this] { ToolButton2Click(); }));
    connect(ToolButton3, &QToolButton::clicked, this, handler([this] { ToolButton3Click(); }));
    connect(ToolButton4, &QToolButton::clicked, this, handler([this] { ToolButton4Click(); }));
    connect(ToolButton5, &QToolButton::clicked, this, handler([this] { ToolButton5Click(); }));
    connect(ToolButton6, &QToolButton::clicked, this, handler([this] { ToolButton6Click(); }));
    connect(ToolButton7, &QToolButton::clicked, this, handler([this] { ToolButton7Click(); }));
    connect(ToolButton9, &QToolButton::clicked, this, handler([this] { MoveEntry(true); }));
    connect(ToolButton10, &QToolButton::clicked, this, handler([this] { MoveEntry(false); }));
    connect(ToolButton12, &QToolButton::clicked, this, handler([this] { ToolButton12Click(); }));
    // An opened (or new) switchboard's commands follow its tables.
    connect(Document, &OpenDocument::opened, this, handler([this] {
                LayoutDataChange();
                for (int n = 1; n <= switchboard::kWidthLists; ++n)
                    WidthDataChange(n);
            }));
    connect(Dbf2, &Dataset::dataChange, this, handler([this] { LayoutDataChange(); }));
    connect(Dbf2, &Dataset::afterClose, this, handler([this] { LayoutDataChange(); }));
    for (int n = 1; n <= switchboard::kWidthLists; ++n) {
        connect(WidthDbf[n - 1], &Dataset::dataChange, this, handler([this, n] { WidthDataChange(n); }));
        connect(WidthDbf[n - 1], &Dataset::afterClose, this, handler([this, n] { WidthDataChange(n); }));
    }

    setRegisterCommands({ToolButton2, ToolButton3});
    resizeWithinScreen(this, QSize(1360, 760));
    FormCreate();
    guarded([this] {
        LayoutDataChange();
        for (int n = 1; n <= switchboard::kWidthLists; ++n)
            WidthDataChange(n);
    });
}

SwitchboardsWindow::~SwitchboardsWindow()
{
    if (switchboardsWindow == this)
        switchboardsWindow = nullptr;
}

void SwitchboardsWindow::buildLayoutPanel()
{
    // The open switchboard's width lists go under its layout, each as wide as the window, so
    // that every column shows on a 1280-pixel screen.
    auto* widthPane = new QWidget(Splitter1);
    auto* bl = new QVBoxLayout(widthPane);
    bl->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(widthPane);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    QLabel* h3 = headingLabel(QStringLiteral("Opisy &modułów rozdzielnicy do wydruku z podziałem na"), QStringLiteral("Label3"), widthPane, true);
    h3->setBuddy(PageControl1);
    bl->addWidget(h3);
    bl->addWidget(PageControl1, 1);
    for (int n = 0; n < switchboard::kWidthLists; ++n) {
        WidthGrid[n] = new DbGrid(PageControl1);
        WidthGrid[n]->setObjectName(QStringLiteral("DBGrid%1").arg(n + 3));
        WidthGrid[n]->bind(WidthDbf[n], entryColumns());
        const QString tab = QStringLiteral("%1-modułowe").arg(n + 1);
        WidthGrid[n]->setAccessibleName(tab);
        PageControl1->addTab(WidthGrid[n], QStringLiteral("&%1").arg(n + 1) + tab.mid(1));
    }
    Splitter1->addWidget(widthPane);
    Splitter1->setStretchFactor(2, 1);

    // Tab order: tool bar, register, layout, the width tabs and the shown width list, search,
    // OK, Anuluj.
    setTabOrder(DBGrid2, PageControl1);
    QWidget* last = PageControl1;
    for (DbGrid* g : WidthGrid) {
        setTabOrder(last, g);
        last = g;
    }
    setTabOrder(last, Edit1);
}

QAction* SwitchboardsWindow::addItem(QMenu* menu, int n, const QString& text)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(QStringLiteral("MenuItem%1").arg(n));
    a->setEnabled(false);
    items_[n] = a;
    return a;
}

QAction* SwitchboardsWindow::MenuItem(int n) const
{
    const auto it = items_.find(n);
    return it == items_.end() ? nullptr : it->second;
}

QAction* SwitchboardsWindow::menuAction(const QString& objectName) const
{
    for (QMenu* m : findChildren<QMenu*>())
        for (QAction* a : m->actions())
            if (a->objectName() == objectName)
                return a;
    return nullptr;
}

namespace {
// The print and PDF items: one row per menu item.
enum class Doc { Layout, Markers, Glass, Plain };
struct PrintItem {
    int item;
    Doc doc;
    int width;  // 1..4 for the width documents
    bool pdf;
};
const std::vector<PrintItem>& printItems()
{
    static const std::vector<PrintItem> items = {
        {1, Doc::Layout, 0, false},  {6, Doc::Markers, 1, false},  {34, Doc::Layout, 0, true},
        {35, Doc::Markers, 1, true}, {41, Doc::Glass, 1, false},   {42, Doc::Glass, 2, false},
        {43, Doc::Glass, 3, false},  {44, Doc::Glass, 4, false},   {37, Doc::Glass, 1, false},
        {38, Doc::Glass, 2, false},  {39, Doc::Glass, 3, false},   {40, Doc::Glass, 4, false},
        {10, Doc::Plain, 1, false},  {11, Doc::Plain, 2, false},   {12, Doc::Plain, 3, false},
        {13, Doc::Plain, 4, false},  {18, Doc::Plain, 1, false},   {19, Doc::Plain, 2, false},
        {20, Doc::Plain, 3, false},  {21, Doc::Plain, 4, false},   {36, Doc::Glass, 1, true},
        {46, Doc::Glass, 2, true},   {48, Doc::Glass, 3, true},    {50, Doc::Glass, 4, true},
        {45, Doc::Plain, 1, true},   {47, Doc::Plain, 2, true},    {49, Doc::Plain, 3, true},
        {51, Doc::Plain, 4, true},
    };
    return items;
}
const PrintItem* printItem(int n)
{
    for (const PrintItem& p : printItems())
        if (p.item == n)
            return &p;
    return nullptr;
}
// The width menus' item numbers, per width 1..4.
constexpr int kDeleteItem[] = {7, 15, 16, 17};
constexpr int kDeleteAllItem[] = {27, 28, 29, 30};
constexpr int kGlassPrintItem[] = {37, 38, 39, 40};
constexpr int kPlainPrintItem[] = {18, 19, 20, 21};
constexpr int kPdfMenuItem[] = {14, 31, 32, 33};
constexpr int kGlassPdfItem[] = {36, 46, 48, 50};
constexpr int kPlainPdfItem[] = {45, 47, 49, 51};
constexpr int kGlassDropItem[] = {41, 42, 43, 44};
constexpr int kPlainDropItem[] = {10, 11, 12, 13};
constexpr int kRebuildItem[] = {22, 23, 24, 25};
}  // namespace

void SwitchboardsWindow::buildMenus()
{
    auto separator = [](QMenu* m, const QString& name) { m->addSeparator()->setObjectName(name); };
    auto submenu = [this](QMenu* parent, int n, const QString& text) {
        QMenu* m = parent->addMenu(text);
        m->menuAction()->setObjectName(QStringLiteral("MenuItem%1").arg(n));
        m->menuAction()->setEnabled(false);
        items_[n] = m->menuAction();
        return m;
    };

    // "Drukuj" drop-down.
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    addItem(PopupMenu2, 1, QStringLiteral("Opisy rozdzielnicy (rozpiska)"));
    addItem(PopupMenu2, 6, QStringLiteral("Oznaczniki modułów"));
    separator(PopupMenu2, QStringLiteral("N1"));
    QMenu* glass = submenu(PopupMenu2, 8, QStringLiteral("Opisy modułów za szybkę"));
    QMenu* plain = submenu(PopupMenu2, 9, QStringLiteral("Opisy modułów"));
    for (int n = 1; n <= 4; ++n) {
        addItem(glass, kGlassDropItem[n - 1], QStringLiteral("%1-modułowe").arg(n));
        addItem(plain, kPlainDropItem[n - 1], QStringLiteral("%1-modułowe").arg(n));
    }
    ToolButton8->setMenu(PopupMenu2);
    ToolButton8->setPopupMode(QToolButton::InstantPopup);

    // Layout grid.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    addItem(PopupMenu1, 3, QStringLiteral("Przenieś w górę"));
    addItem(PopupMenu1, 4, QStringLiteral("Przenieś w dół"));
    separator(PopupMenu1, QStringLiteral("Separator1"));
    for (int n = 1; n <= 4; ++n)
        addItem(PopupMenu1, kRebuildItem[n - 1], QStringLiteral("Dodaj %1-modułowe").arg(n));
    addItem(PopupMenu1, 26, QStringLiteral("Dodaj wybrany"));
    addItem(PopupMenu1, 5, QStringLiteral("Podziel rozpiskę rozdzielnicy według szerokości modułów"));
    separator(PopupMenu1, QStringLiteral("Separator2"));
    QMenu* layoutPdf = submenu(PopupMenu1, 2, QStringLiteral("Utwórz PDF"));
    addItem(layoutPdf, 34, QStringLiteral("Rozpiska rozdzielnicy"));
    addItem(layoutPdf, 35, QStringLiteral("Oznaczniki modułów"));
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid2->viewport()->mapToGlobal(p)); });

    // Width lists.
    for (int n = 1; n <= 4; ++n) {
        QMenu* m = new QMenu(this);
        m->setObjectName(QStringLiteral("PopupMenu%1").arg(n + 2));
        WidthMenu[n - 1] = m;
        addItem(m, kDeleteItem[n - 1], QStringLiteral("Usuń"));
        addItem(m, kDeleteAllItem[n - 1], QStringLiteral("Usuń wszystkie"));
        separator(m, QStringLiteral("Separator%1").arg(2 * n + 1));
        addItem(m, kGlassPrintItem[n - 1], QStringLiteral("Drukuj %1-modułowe za szybkę").arg(n));
        addItem(m, kPlainPrintItem[n - 1], QStringLiteral("Drukuj %1-modułowe").arg(n));
        separator(m, QStringLiteral("Separator%1").arg(2 * n + 2));
        QMenu* pdf = submenu(m, kPdfMenuItem[n - 1], QStringLiteral("Utwórz PDF"));
        addItem(pdf, kGlassPdfItem[n - 1], QStringLiteral("Opisy %1-modułowe za szybkę").arg(n));
        addItem(pdf, kPlainPdfItem[n - 1], QStringLiteral("Opisy %1-modułowe").arg(n));
        DbGrid* g = WidthGrid[n - 1];
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this,
                [m, g](const QPoint& p) { m->popup(g->viewport()->mapToGlobal(p)); });
        connect(MenuItem(kDeleteItem[n - 1]), &QAction::triggered, this, handler([this, n] { DeleteWidthRow(n); }));
        connect(MenuItem(kDeleteAllItem[n - 1]), &QAction::triggered, this,
                handler([this, n] { DeleteAllWidthRows(n); }));
        connect(MenuItem(kRebuildItem[n - 1]), &QAction::triggered, this, handler([this, n] { RebuildWidthList(n); }));
    }

    // Register edits.
    PopupMenu7 = new QMenu(this);
    PopupMenu7->setObjectName(QStringLiteral("PopupMenu7"));
    addItem(PopupMenu7, 52, QStringLiteral("Inwestor"));
    addItem(PopupMenu7, 54, QStringLiteral("Robota elektryczna"));
    addItem(PopupMenu7, 53, QStringLiteral("Nazwa rozdzielnicy"));
    ToolButton3->setMenu(PopupMenu7);
    ToolButton3->setPopupMode(QToolButton::InstantPopup);

    connect(MenuItem(3), &QAction::triggered, this, handler([this] { MoveEntry(true); }));
    connect(MenuItem(4), &QAction::triggered, this, handler([this] { MoveEntry(false); }));
    connect(MenuItem(5), &QAction::triggered, this, handler([this] { SplitLayoutByWidth(); }));
    connect(MenuItem(26), &QAction::triggered, this, handler([this] { AddSelectedToWidthList(); }));
    connect(MenuItem(52), &QAction::triggered, this, handler([this] { MenuItem52Click(); }));
    connect(MenuItem(53), &QAction::triggered, this, handler([this] { MenuItem53Click(); }));
    connect(MenuItem(54), &QAction::triggered, this, handler([this] { MenuItem54Click(); }));
    for (const PrintItem& p : printItems()) {
        const int n = p.item;
        connect(MenuItem(n), &QAction::triggered, this, handler([this, n] { PrintMenuItemClick(n); }));
    }
}

void SwitchboardsWindow::FormCreate()
{
    DocumentRegisterForm::FormCreate();
    UpgradeRegisterTable();
}

std::vector<DocumentTable> SwitchboardsWindow::documentTables(const QString& number) const
{
    std::vector<DocumentTable> tables;
    for (const QString& file : switchboard::tableFiles(number))
        tables.push_back({file, layouts::SwitchboardLayoutTable()});
    return tables;
}

void SwitchboardsWindow::writeRow(bool append, const std::function<void()>& fill)
{
    Dbf1->writeRow(append, fill);
}

void SwitchboardsWindow::UpgradeRegisterTable()
{
    UpgradeTableLayout(*Dbf1, layouts::switchboards(), catalogue::table(catalogue::Table::Switchboards).upgradeTmp, false);
}

QString SwitchboardsWindow::OpenNumber() const { return Document->number(); }

bool SwitchboardsWindow::SwitchboardOpen() const { return Document->isOpen(); }

QString SwitchboardsWindow::OpenRowValue(const QString& field) const
{
    return Document->value(field);
}

std::optional<QString> SwitchboardsWindow::askRegisterText(const QString& title, const QString& caption, const QString& text,
                                                const QString& field)
{
    const int width = fieldWidth(*Dbf1, field);
    QString typed = text;
    for (;;) {
        const std::optional<QString> name = AskName(title, typed, width);
        if (!name)
            return std::nullopt;
        const QString error = unstorableTextMessage(Dbf1->table().codePage(), caption, *name, width);
        if (error.isEmpty())
            return name;
        ui().message(error);
        typed = *name;
    }
}

void SwitchboardsWindow::ToolButton1Click()
{
    const QString root = Register->moduleDir();
    if (!QFileInfo(root).isDir()) {
        ui().message(msg::kNoFolder.arg(QDir::toNativeSeparators(root)));
        return;
    }
    if (!clientsWindow->Choose())
        return;
    const QString investor = clientsWindow->Dbf1->value(QStringLiteral("_naz_klien"));
    const QString mail = clientsWindow->Dbf1->value(QStringLiteral("_email"));
    const std::optional<QString> job = askRegisterText(msg::kJobCaption, msg::kJobCaption, QString(), QStringLiteral("_naz_rob"));
    if (!job)
        return;
    const std::optional<QString> name =
        askRegisterText(msg::kNameCaption, msg::kNameCaption, QString(), QStringLiteral("_tab_el"));
    if (!name)
        return;

    Edit1->clear();
    CloseSwitchboard();
    Register->CreateDocument([&](Dataset& row) {
        row.setValue(QStringLiteral("_nazwa_inw"), investor);
        row.setValue(QStringLiteral("_mail"), mail);
        row.setValue(QStringLiteral("_naz_rob"), *job);
        row.setValue(QStringLiteral("_tab_el"), *name);
        row.setValue(QStringLiteral("_status"), QStringLiteral("Nie wysłana"));
    });
}

bool SwitchboardsWindow::OpenCurrentSwitchboard()
{
    CloseSwitchboard();
    try {
        if (!Register->OpenCurrentDocument())
            return false;
    } catch (const std::exception& e) {
        CloseSwitchboard();
        reportHandlerError(e);
        return false;
    }
    return true;
}

void SwitchboardsWindow::CloseSwitchboard()
{
    Document->close();
    // Tables left open by an opening that failed half-way.
    Dbf2->close();
    for (Dataset* ds : WidthDbf)
        ds->close();
}

void SwitchboardsWindow::DBGrid1DblClick()
{
    OpenCurrentSwitchboard();
}

void SwitchboardsWindow::DBGrid1EnterPressed()
{
    // Shown as a chooser, Enter chooses the row (OK); otherwise it opens the row's switchboard
    // as a double click does, and the window stays.
    if (choosing_)
        Button1->click();
    else
        DBGrid1DblClick();
}

void SwitchboardsWindow::ToolButton2Click()
{
    if (registerEmpty() ||
        ui().question(msg::kDeleteSwitchboard.arg(Dbf1->value(QStringLiteral("_tab_el")))) != UiServices::Answer::Yes)
        return;
    // The switchboard's own known files go with its row; a number that is not one of ours
    // never becomes a path.
    CloseSwitchboard();
    Register->DeleteCurrentDocument();
}

void SwitchboardsWindow::ToolButton3Click()
{
    ToolButton3->showMenu();
}

void SwitchboardsWindow::UpdateControls()
{
    DocumentRegisterForm::UpdateControls();
    const bool rows = !registerEmpty();
    for (int n : {52, 53, 54})
        if (QAction* a = MenuItem(n))
            a->setEnabled(rows);
    // Another register row closes the open switchboard (Document follows the register).
}

void SwitchboardsWindow::MenuItem52Click()
{
    if (registerEmpty() || !clientsWindow->Choose())
        return;
    const QString investor = clientsWindow->Dbf1->value(QStringLiteral("_naz_klien"));
    const QString mail = clientsWindow->Dbf1->value(QStringLiteral("_email"));
    writeRow(false, [&] {
        Dbf1->setValue(QStringLiteral("_nazwa_inw"), investor);
        Dbf1->setValue(QStringLiteral("_mail"), mail);
    });
}

void SwitchboardsWindow::MenuItem54Click()
{
    if (registerEmpty())
        return;
    const auto job = askRegisterText(QStringLiteral("Edycja nazwy roboty elektrycznej"), msg::kJobCaption,
                                     Dbf1->value(QStringLiteral("_naz_rob")), QStringLiteral("_naz_rob"));
    if (job)
        writeRow(false, [&] { Dbf1->setValue(QStringLiteral("_naz_rob"), *job); });
}

void SwitchboardsWindow::MenuItem53Click()
{
    if (registerEmpty())
        return;
    const auto name = askRegisterText(QStringLiteral("Edycja nazwy rozdzielnicy elektrycznej"), msg::kNameCaption,
                                      Dbf1->value(QStringLiteral("_tab_el")), QStringLiteral("_tab_el"));
    if (name)
        writeRow(false, [&] { Dbf1->setValue(QStringLiteral("_tab_el"), *name); });
}

void SwitchboardsWindow::ToolButton12Click() {}

std::optional<QStringList> SwitchboardsWindow::ChooseSwitchboardCircuits()
{
    choosing_ = true;
    const auto reset = qScopeGuard([this] { choosing_ = false; });
    if (!Choose())
        return std::nullopt;
    if (!OpenCurrentSwitchboard())
        return std::nullopt;
    QStringList texts;
    const int f = Dbf2->fieldIndex(QStringLiteral("_opis"));
    for (int r = 0; f >= 0 && r < Dbf2->recordCount(); ++r)
        texts << Dbf2->valueAt(r, f);
    return texts;
}

switchboard::Entry SwitchboardsWindow::currentEntry(const Dataset& ds) const
{
    switchboard::Entry e;
    for (int i = 0; i < 6; ++i)
        e.fields[static_cast<size_t>(i)] = ds.value(switchboard::kEntryFields[i]);
    return e;
}

void SwitchboardsWindow::writeEntry(Dataset& ds, bool append, const switchboard::Entry& e)
{
    ds.writeRow(append, [&] {
        for (int i = 0; i < 6; ++i)
            ds.setValue(switchboard::kEntryFields[i], e.fields[static_cast<size_t>(i)]);
    });
}

std::vector<switchboard::Entry> SwitchboardsWindow::layoutEntries()
{
    std::vector<switchboard::Entry> out;
    std::array<int, 6> idx{};
    for (int i = 0; i < 6; ++i)
        idx[static_cast<size_t>(i)] = Dbf2->fieldIndex(switchboard::kEntryFields[i]);
    for (int r = 0; r < Dbf2->recordCount(); ++r) {
        switchboard::Entry e;
        for (int i = 0; i < 6; ++i)
            e.fields[static_cast<size_t>(i)] = idx[static_cast<size_t>(i)] < 0 ? QString() : Dbf2->valueAt(r, idx[static_cast<size_t>(i)]);
        out.push_back(e);
    }
    return out;
}

void SwitchboardsWindow::ToolButton5Click()
{
    if (!Dbf2->active())
        return;
    switchboardEntryDialog->Clear();
    if (ui().showModal(switchboardEntryDialog) != mrOK)
        return;
    writeEntry(*Dbf2, true, switchboardEntryDialog->Entry());
    Dbf2->last();
}

void SwitchboardsWindow::ToolButton7Click()
{
    if (!Dbf2->active() || Dbf2->isEmpty())
        return;
    switchboardEntryDialog->Load(currentEntry(*Dbf2));
    if (ui().showModal(switchboardEntryDialog) != mrOK)
        return;
    writeEntry(*Dbf2, false, switchboardEntryDialog->Entry());
}

void SwitchboardsWindow::DBGrid2DblClick()
{
    ToolButton7Click();
}

void SwitchboardsWindow::ToolButton6Click()
{
    if (!Dbf2->active() || Dbf2->isEmpty())
        return;
    if (ui().question(msg::kDeleteEntry.arg(Dbf2->value(QStringLiteral("_opis")))) == UiServices::Answer::Yes)
        Dbf2->remove();
}

void SwitchboardsWindow::MoveEntry(bool up)
{
    if (!Dbf2->active() || Dbf2->isEmpty())
        return;
    // A failed second write puts the first row back and the error box says so.
    swapWithNeighbour(*Dbf2, up ? -1 : +1);
}

void SwitchboardsWindow::fillWidthList(int n, const std::vector<switchboard::Entry>& entries)
{
    Dataset& ds = *WidthDbf[static_cast<size_t>(n - 1)];
    ds.disableControls();
    try {
        ds.first();
        while (!ds.isEmpty())
            ds.remove();
        for (const switchboard::Entry& e : entries)
            writeEntry(ds, true, e);
        ds.first();
    } catch (...) {
        ds.enableControls();
        throw;
    }
    ds.enableControls();
}

void SwitchboardsWindow::SplitLayoutByWidth()
{
    if (!SwitchboardOpen())
        return;
    const auto lists = switchboard::splitByWidth(layoutEntries());
    for (int n = 1; n <= switchboard::kWidthLists; ++n)
        fillWidthList(n, lists[static_cast<size_t>(n - 1)]);
}

void SwitchboardsWindow::RebuildWidthList(int n)
{
    if (!SwitchboardOpen() || n < 1 || n > switchboard::kWidthLists)
        return;
    PageControl1->setCurrentIndex(n - 1);
    fillWidthList(n, switchboard::entriesOfWidth(layoutEntries(), n));
}

void SwitchboardsWindow::AddSelectedToWidthList()
{
    if (!SwitchboardOpen() || Dbf2->isEmpty())
        return;
    const switchboard::Entry e = currentEntry(*Dbf2);
    const auto w = switchboard::widthListOf(e);
    if (!w)
        return;
    PageControl1->setCurrentIndex(*w - 1);
    writeEntry(*WidthDbf[static_cast<size_t>(*w - 1)], true, e);
}

void SwitchboardsWindow::DeleteWidthRow(int n)
{
    Dataset& ds = *WidthDbf[static_cast<size_t>(n - 1)];
    if (ds.active() && !ds.isEmpty())
        ds.remove();
}

void SwitchboardsWindow::DeleteAllWidthRows(int n)
{
    if (WidthDbf[static_cast<size_t>(n - 1)]->active())
        fillWidthList(n, {});
}

void SwitchboardsWindow::LayoutDataChange()
{
    const bool open = Dbf2->active();
    const bool rows = open && !Dbf2->isEmpty();
    ToolButton5->setEnabled(open);
    for (QToolButton* b : {ToolButton6, ToolButton7, ToolButton8, ToolButton4})
        b->setEnabled(rows);
    for (int n : {5, 22, 23, 24, 25, 26, 2, 1, 6, 8, 9, 34, 35})
        MenuItem(n)->setEnabled(rows);
    const bool first = !rows || Dbf2->recNo() <= 0;
    const bool last = !rows || Dbf2->recNo() >= Dbf2->recordCount() - 1;
    ToolButton9->setEnabled(!first);
    MenuItem(3)->setEnabled(!first);
    ToolButton10->setEnabled(!last);
    MenuItem(4)->setEnabled(!last);
}

void SwitchboardsWindow::WidthDataChange(int n)
{
    const Dataset& ds = *WidthDbf[static_cast<size_t>(n - 1)];
    setWidthCommands(n, ds.active() && !ds.isEmpty());
}

void SwitchboardsWindow::setWidthCommands(int n, bool rows)
{
    const size_t i = static_cast<size_t>(n - 1);
    for (int item : {kDeleteItem[i], kDeleteAllItem[i], kGlassPrintItem[i], kPlainPrintItem[i], kPdfMenuItem[i],
                     kGlassPdfItem[i], kPlainPdfItem[i], kGlassDropItem[i], kPlainDropItem[i]})
        MenuItem(item)->setEnabled(rows);
}

void SwitchboardsWindow::PrintMenuItemClick(int n)
{
    const PrintItem* p = printItem(n);
    if (!p || !SwitchboardOpen())
        return;
    Report* report = &frReport1;
    const Dataset* list = Dbf2;
    QString tpl;
    QString title;
    switch (p->doc) {
    case Doc::Layout:
        tpl = QStringLiteral("lrfs\\tablice.lrf");
        title = kTitleLayout;
        break;
    case Doc::Markers:
        report = &WidthReport[0];
        list = WidthDbf[0];
        tpl = QStringLiteral("lrfs\\ozn_mod.lrf");
        title = QStringLiteral("Oznaczenia modułów w rozdzielnicy.");
        break;
    case Doc::Glass:
        report = &WidthReport[static_cast<size_t>(p->width - 1)];
        list = WidthDbf[static_cast<size_t>(p->width - 1)];
        tpl = QStringLiteral("lrfs\\opisy_mod_szybka_%1x.lrf").arg(p->width);
        title = QStringLiteral("Opisy modułów w rozdzielnicy za szybką.");
        break;
    case Doc::Plain:
        report = &WidthReport[static_cast<size_t>(p->width - 1)];
        list = WidthDbf[static_cast<size_t>(p->width - 1)];
        tpl = QStringLiteral("lrfs\\opisy_mod_%1x.lrf").arg(p->width);
        title = QStringLiteral("Opisy modułów w rozdzielnicy.");
        break;
    }
    // A text that does not fit its label is named by its entry, as the lists show it.
    const ReportRowName rowName = [list](int line) { return entryName(*list, line); };
    if (p->pdf)
        ExportReportToPdf(*report, SaveDialog1, tpl, rowName);
    else
        showReportPreview(*report, tpl, title, {}, rowName);
}

void SwitchboardsWindow::ToolButton4Click()
{
    if (!SwitchboardOpen() || Dbf2->isEmpty())
        return;
    // Recipient, name and status are the open switchboard's own row.
    const QString address = OpenRowValue(QStringLiteral("_mail"));
    const QString name = OpenRowValue(QStringLiteral("_tab_el"));
    const bool sent = OpenRowValue(QStringLiteral("_status")) == QStringLiteral("Wysłane");
    auto memo = std::make_shared<QString>();
    DocumentMail mail;
    mail.recipient = address;
    mail.confirm = [address, name, sent, memo] {
        if (sent && ui().question(QStringLiteral("Rozpiska rozdzielnicy elektrycznej została już wysłana na adres ") +
                                  address + QStringLiteral(" Czy chcesz wysłać ją ponownie na: ") + address +
                                  QStringLiteral("?")) != UiServices::Answer::Yes)
            return false;
        const std::optional<QString> text =
            AskMemo(QStringLiteral("Treść wiadomości e-mail"),
                    QStringLiteral("W załączniku przesyłam rozpiskę rozdzielnicy elektrycznej ") + name + QStringLiteral(". Pozdrawiam."),
                    kMailTextLength);
        if (!text)
            return false;
        *memo = *text;
        if (!sent && ui().question(QStringLiteral("Czy chcesz wysłać rozpiskę rozdzielnicy na aders: ") + address +
                                   QStringLiteral("?")) != UiServices::Answer::Yes)
            return false;
        return true;
    };
    mail.subject = QStringLiteral("Rozpiska rozdzielnicy elektrycznej ") + name;
    mail.body = [memo] {
        QStringList lines = mailBodyStart();
        lines << QStringLiteral("<p>") + htmlEscape(*memo).replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
                     QStringLiteral("</p>");
        AppendMailSignature(lines);
        return lines;
    };
    mail.makeAttachment = [this](const QString& path) {
        writeReportPdf(frReport1, QStringLiteral("lrfs\\tablice.lrf"), path);
    };
    mail.attachmentName = QStringLiteral("Rozpiska ") + name + QStringLiteral(".pdf");
    mail.noAttachmentMessage = QStringLiteral("Brak pliku \"Rozpiska ") + name + QStringLiteral(".pdf\" do wysłania");
    mail.status = statusInRow(*Dbf1, Document->row(), QStringLiteral("_status"), QStringLiteral("Wysyłanie rozpiski..."));
    mail.status.statusWindow = true;
    mail.successMessage = QStringLiteral("Rozpiska rozdzielnicy elektrycznej ") + name +
                          QStringLiteral(" została wysłana. Można powiadomić odbiorcę, że wiadomość może być w folderze SPAM.");
    sendDocumentMail(mail);
}
