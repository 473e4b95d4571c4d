/*
 * Runs the switchboards window: a register of numbered switchboards, the open switchboard's layout
 * grid with its four width lists, and the print, PDF and mail commands. The constructor adds the
 * width tables to the open document, so all five tables open and close together, then builds the
 * width tabs and the context menus. Every menu item is created disabled; only updateLayoutCommands
 * and setWidthCommands enable items, and they run after each open, data change or close of their
 * table. Entries pass between the entry dialog and the tables through currentEntry and writeEntry,
 * field by field in the order of switchboard::kEntryFields.
 */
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

// Global instance; the destructor resets it only while it still points at this window.
SwitchboardsWindow* switchboardsWindow = nullptr;

namespace {
// The messages of this window.
namespace msg {
// %1 is the module folder's path in native separators.
const QString kNoFolder = QStringLiteral("Brak katalogu %1. Nie można dodać nowej rozdzielnicy elektrycznej.");
// %1 is the switchboard's name from _tab_el.
const QString kDeleteSwitchboard = QStringLiteral("Czy chcesz usunąć rozdzielnicę elektryczną %1?");
// %1 is the entry's _opis text.
const QString kDeleteEntry = QStringLiteral("Czy chcesz usunąć wpis \"%1\" z rozdzielnicy elektrycznej?");
const QString kBadNumber = QStringLiteral("Numer rozdzielnicy „%1” jest niepoprawny: nie można otworzyć jej opisów.");
// Used both as the dialog title and as the field caption in the unstorable-text message.
const QString kJobCaption = QStringLiteral("Nazwa roboty elektrycznej");
const QString kNameCaption = QStringLiteral("Nazwa rozdzielnicy elektrycznej");
}  // namespace msg

// The print preview title of the layout document.
const QString kTitleLayout = QStringLiteral("Rozdzielnica elektryczna");

// Each column gives the field, the heading, the alignment and the width in pixels.
std::vector<GridColumn> registerColumns()
{
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    return {{QStringLiteral("_nazwa_inw"), QStringLiteral("Nazwa (imię i nazwisko) inwestora"), left, 235},
            {QStringLiteral("_naz_rob"), QStringLiteral("Nazwa roboty"), left, 160},
            {QStringLiteral("_tab_el"), QStringLiteral("Nazwa rozdzielnicy elektrycznej"), left, 215},
            {QStringLiteral("_status"), QStringLiteral("Status wysyłki"), left, 110}};
}

// The same columns serve the layout's lines grid and each of the four width grids.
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
    // Values of only spaces are skipped; the designation is cut to 30 characters by textBeginning
    // and the description, in quotes, to textBeginning's default length.
    if (ozn >= 0 && !list.valueAt(line - 1, ozn).trimmed().isEmpty())
        name << textBeginning(list.valueAt(line - 1, ozn), 30);
    if (opis >= 0 && !list.valueAt(line - 1, opis).trimmed().isEmpty())
        name << QStringLiteral("„%1”").arg(textBeginning(list.valueAt(line - 1, opis)));
    // With only one part present the result has no separating space.
    return name.join(QLatin1Char(' '));
}

// The declared length of the field in ds's table, or switchboard::kEntryFieldWidth when the table
// has no such field; askRegisterText uses it to cap the typed text.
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
    // The same "TE" prefix and "TN" section strings are used in SwitchboardFiles.cpp.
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
    // Lets the register be shown as a chooser; chooseSwitchboardCircuits uses that through
    // choose().
    s.chooser = true;
    // Each search entry gives a caption and the register field it searches.
    s.search.columns = {{QStringLiteral("Nazwa inwestora"), QStringLiteral("_nazwa_inw")},
                        {QStringLiteral("Nazwa roboty"), QStringLiteral("_naz_rob")}};
    s.search.mode = 1;
    s.search.headingName = QStringLiteral("searchHeading");
    return s;
}
}  // namespace

SwitchboardsWindow::SwitchboardsWindow(QWidget* parent) : DocumentRegisterForm(switchboardsSetup(), parent)
{
    // Tool buttons appear in the order they are added here.
    newSwitchboardButton = addToolButton(QStringLiteral("newSwitchboardButton"), QStringLiteral("Nowa rozdzielnica"), QStringLiteral("Nowa rozdzielnica elektryczna"));
    deleteSwitchboardButton = addToolButton(QStringLiteral("deleteSwitchboardButton"), QStringLiteral("Usuń rozdzielnicę"), QStringLiteral("Usuń rozdzielnicę elektryczną"));
    editSwitchboardButton = addToolButton(QStringLiteral("editSwitchboardButton"), QStringLiteral("Edycja rozdzielnicy"),
                                QStringLiteral("Edycja nazwy rozdzielnicy elektrycznej"));
    // Kept for the tab order and for newSwitchboard, which clears it.
    searchEdit = registerSearch->searchEdit;
    printButton = addToolButton(QStringLiteral("printButton"), QStringLiteral("Drukuj"), QStringLiteral("Drukuj"));
    sendButton = addToolButton(QStringLiteral("sendButton"), QStringLiteral("Wyślij"), QStringLiteral("Wyślij rozpiskę rozdzielnicy do inwestora"));
    toolBar->addSeparator();
    addEntryButton = addToolButton(QStringLiteral("addEntryButton"), QStringLiteral("Dodaj opis"), QStringLiteral("Dodaj opis"));
    deleteEntryButton = addToolButton(QStringLiteral("deleteEntryButton"), QStringLiteral("Usuń opis"), QStringLiteral("Usuń opis"));
    editEntryButton = addToolButton(QStringLiteral("editEntryButton"), QStringLiteral("Edycja opisu"), QStringLiteral("Edycja opisu"));
    moveEntryDownButton = addToolButton(QStringLiteral("moveEntryDownButton"), QStringLiteral("Przesuń opis w dół"), QStringLiteral("Przesuń opis w dół"));
    moveEntryUpButton = addToolButton(QStringLiteral("moveEntryUpButton"), QStringLiteral("Przesuń opis w górę"), QStringLiteral("Przesuń opis w górę"));
    testFormButton = addToolButton(QStringLiteral("testFormButton"), QString(), QString());
    toolBar->actions().last()->setVisible(false);

    // One dataset per width list, named width1Table to width4Table.
    for (int n = 0; n < switchboard::kWidthLists; ++n) {
        widthTables[n] = new Dataset(this);
        widthTables[n]->setObjectName(QStringLiteral("width%1Table").arg(n + 1));
    }
    // The open switchboard: its five tables (the layout in the lines table, the width lists), opened and
    // closed together, closed when the register moves to another row.
    for (Dataset* ds : widthTables)
        document->addTable(ds);
    // Order matters: buildLayoutPanel binds its grids to the width tables created above, and
    // buildMenus attaches context menus to those grids and drop-downs to the print and edit
    // buttons.
    buildLayoutPanel();
    buildMenus();

    // The layout report reads the lines table as frDBDataSet1.
    layoutReport.bindDataset(QStringLiteral("frDBDataSet1"), linesTable);
    // Supplies the report variable TABLICA as the open switchboard's _tab_el; any other name
    // returns nullopt.
    layoutReport.onGetValue = [this](const QString& name) -> std::optional<QString> {
        if (name == QLatin1String("TABLICA"))
            return openRowValue(QStringLiteral("_tab_el"));
        return std::nullopt;
    };
    // Width list n (counted from 0) binds as frDBDataSet<n+2>, e.g. the 1-module list as
    // frDBDataSet2.
    for (int n = 0; n < switchboard::kWidthLists; ++n)
        widthReports[n].bindDataset(QStringLiteral("frDBDataSet%1").arg(n + 2), widthTables[n]);
    // Filter and default extension of the PDF save dialog.
    pdfSaveDialog.filter = QStringLiteral("PDF|*.pdf");
    pdfSaveDialog.defaultExt = QStringLiteral(".pdf");

    connect(newSwitchboardButton, &QToolButton::clicked, this, handler([this] { newSwitchboard(); }));
    connect(deleteSwitchboardButton, &QToolButton::clicked, this, handler([this] { deleteCurrentSwitchboard(); }));
    connect(editSwitchboardButton, &QToolButton::clicked, this, handler([this] { showRegisterEditMenu(); }));
    connect(sendButton, &QToolButton::clicked, this, handler([this] { mailLayout(); }));
    connect(addEntryButton, &QToolButton::clicked, this, handler([this] { addLayoutEntry(); }));
    connect(deleteEntryButton, &QToolButton::clicked, this, handler([this] { deleteCurrentEntry(); }));
    connect(editEntryButton, &QToolButton::clicked, this, handler([this] { editCurrentEntry(); }));
    connect(moveEntryUpButton, &QToolButton::clicked, this, handler([this] { moveEntry(true); }));
    connect(moveEntryDownButton, &QToolButton::clicked, this, handler([this] { moveEntry(false); }));
    connect(testFormButton, &QToolButton::clicked, this, handler([this] { openTestForm(); }));
    // An opened (or new) switchboard's commands follow its tables.
    connect(document, &OpenDocument::opened, this, handler([this] {
                updateLayoutCommands();
                for (int n = 1; n <= switchboard::kWidthLists; ++n)
                    updateWidthCommands(n);
            }));
    // Layout commands are recomputed on every data change and on close of the lines table.
    connect(linesTable, &Dataset::dataChange, this, handler([this] { updateLayoutCommands(); }));
    connect(linesTable, &Dataset::afterClose, this, handler([this] { updateLayoutCommands(); }));
    // Each width table updates only its own commands; n is captured by value, so each handler
    // keeps its own list number.
    for (int n = 1; n <= switchboard::kWidthLists; ++n) {
        connect(widthTables[n - 1], &Dataset::dataChange, this, handler([this, n] { updateWidthCommands(n); }));
        connect(widthTables[n - 1], &Dataset::afterClose, this, handler([this, n] { updateWidthCommands(n); }));
    }

    setRegisterCommands({deleteSwitchboardButton, editSwitchboardButton});
    // The starting size, limited to the screen.
    resizeWithinScreen(this, QSize(1360, 760));
    // This class's openRegister, which also upgrades the register table's layout.
    openRegister();
    // Gives the layout and width commands their starting enabled state, as the opened signal does
    // after an open.
    guarded([this] {
        updateLayoutCommands();
        for (int n = 1; n <= switchboard::kWidthLists; ++n)
            updateWidthCommands(n);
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
    auto* widthPane = new QWidget(panes);
    auto* bl = new QVBoxLayout(widthPane);
    bl->setContentsMargins(0, 0, 0, 0);
    widthTabs = new QTabWidget(widthPane);
    widthTabs->setObjectName(QStringLiteral("widthTabs"));
    // The heading's buddy is the tab widget, so its mnemonic moves the focus to the tabs.
    QLabel* h3 = headingLabel(QStringLiteral("Opisy &modułów rozdzielnicy do wydruku z podziałem na"), QStringLiteral("widthTabsHeading"), widthPane, true);
    h3->setBuddy(widthTabs);
    bl->addWidget(h3);
    bl->addWidget(widthTabs, 1);
    for (int n = 0; n < switchboard::kWidthLists; ++n) {
        widthGrids[n] = new DbGrid(widthTabs);
        widthGrids[n]->setObjectName(QStringLiteral("width%1Grid").arg(n + 1));
        widthGrids[n]->bind(widthTables[n], entryColumns());
        // The tab text makes the digit the mnemonic: for n=2 it is "&2" plus "-modułowe", while
        // the accessible name stays "2-modułowe".
        const QString tab = QStringLiteral("%1-modułowe").arg(n + 1);
        widthGrids[n]->setAccessibleName(tab);
        widthTabs->addTab(widthGrids[n], QStringLiteral("&%1").arg(n + 1) + tab.mid(1));
    }
    panes->addWidget(widthPane);
    panes->setStretchFactor(2, 1);

    // Tab order: tool bar, register, layout, the width tabs and the shown width list, search,
    // OK, Anuluj.
    setTabOrder(linesGrid, widthTabs);
    QWidget* last = widthTabs;
    // Width grids follow the tab widget one after another in list order, then the search edit.
    for (DbGrid* g : widthGrids) {
        setTabOrder(last, g);
        last = g;
    }
    setTabOrder(last, searchEdit);
}

// Every item starts disabled and named; only the update methods enable items.
QAction* SwitchboardsWindow::addItem(QMenu* menu, const QString& name, const QString& text)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    a->setEnabled(false);
    return a;
}

// Searches every child menu for an action with the object name and returns the first match, or
// nullptr when none has it.
QAction* SwitchboardsWindow::menuAction(const QString& objectName) const
{
    for (QMenu* m : findChildren<QMenu*>())
        for (QAction* a : m->actions())
            if (a->objectName() == objectName)
                return a;
    return nullptr;
}

namespace {
// The print and PDF items: one row per menu item, by its object name.
enum class Doc { Layout, Markers, Glass, Plain };
// Links a menu item's object name to the document it prints, the width list it uses and whether it
// goes to PDF.
struct PrintItem {
    QString action;
    Doc doc;
    int width;  // 1..4 for the width documents
    bool pdf;
};
// The object name of a width list's item: `pattern` with the width 1..4 for %1.
QString widthItem(const char* pattern, int width) { return QString::fromLatin1(pattern).arg(width); }
const std::vector<PrintItem>& printItems()
{
    // Built once on first use: 4 fixed items plus 6 for each of the 4 widths, 28 in all. The
    // Drukuj submenu item and the width menu item of the same width map to the same document, and
    // the markers use the 1-module list.
    static const std::vector<PrintItem> items = [] {
        std::vector<PrintItem> v = {{QStringLiteral("printLayoutAction"), Doc::Layout, 0, false},
                                    {QStringLiteral("printMarkersAction"), Doc::Markers, 1, false},
                                    {QStringLiteral("layoutPdfAction"), Doc::Layout, 0, true},
                                    {QStringLiteral("markersPdfAction"), Doc::Markers, 1, true}};
        for (int w = 1; w <= 4; ++w) {
            v.push_back({widthItem("printGlass%1Action", w), Doc::Glass, w, false});
            v.push_back({widthItem("printWidth%1GlassAction", w), Doc::Glass, w, false});
            v.push_back({widthItem("printPlain%1Action", w), Doc::Plain, w, false});
            v.push_back({widthItem("printWidth%1PlainAction", w), Doc::Plain, w, false});
            v.push_back({widthItem("glassPdf%1Action", w), Doc::Glass, w, true});
            v.push_back({widthItem("plainPdf%1Action", w), Doc::Plain, w, true});
        }
        return v;
    }();
    return items;
}
// Linear search by object name; nullptr for a name not in the list.
const PrintItem* printItem(const QString& action)
{
    for (const PrintItem& p : printItems())
        if (p.action == action)
            return &p;
    return nullptr;
}
}  // namespace

void SwitchboardsWindow::buildMenus()
{
    // Separators get object names too, so each can be found by name.
    auto separator = [](QMenu* m, const QString& name) { m->addSeparator()->setObjectName(name); };
    // The submenu's own action is returned through item, named and disabled, so the whole submenu
    // stays unavailable until an update enables it.
    auto submenu = [](QMenu* parent, const QString& name, const QString& text, QAction*& item) {
        QMenu* m = parent->addMenu(text);
        item = m->menuAction();
        item->setObjectName(name);
        item->setEnabled(false);
        return m;
    };

    // "Drukuj" drop-down.
    printMenu = new QMenu(this);
    printMenu->setObjectName(QStringLiteral("printMenu"));
    printLayoutAction = addItem(printMenu, QStringLiteral("printLayoutAction"), QStringLiteral("Opisy rozdzielnicy (rozpiska)"));
    printMarkersAction = addItem(printMenu, QStringLiteral("printMarkersAction"), QStringLiteral("Oznaczniki modułów"));
    separator(printMenu, QStringLiteral("printSeparator"));
    QMenu* glass =
        submenu(printMenu, QStringLiteral("printGlassMenuAction"), QStringLiteral("Opisy modułów za szybkę"), printGlassMenuAction);
    QMenu* plain = submenu(printMenu, QStringLiteral("printPlainMenuAction"), QStringLiteral("Opisy modułów"), printPlainMenuAction);
    for (int n = 1; n <= 4; ++n) {
        printGlassActions[n - 1] = addItem(glass, widthItem("printGlass%1Action", n), QStringLiteral("%1-modułowe").arg(n));
        printPlainActions[n - 1] = addItem(plain, widthItem("printPlain%1Action", n), QStringLiteral("%1-modułowe").arg(n));
    }
    printButton->setMenu(printMenu);
    // InstantPopup shows the menu on click, so Drukuj has no action of its own.
    printButton->setPopupMode(QToolButton::InstantPopup);

    // Layout grid.
    layoutMenu = new QMenu(this);
    layoutMenu->setObjectName(QStringLiteral("layoutMenu"));
    moveUpAction = addItem(layoutMenu, QStringLiteral("moveUpAction"), QStringLiteral("Przenieś w górę"));
    moveDownAction = addItem(layoutMenu, QStringLiteral("moveDownAction"), QStringLiteral("Przenieś w dół"));
    separator(layoutMenu, QStringLiteral("moveSeparator"));
    for (int n = 1; n <= 4; ++n)
        rebuildWidthActions[n - 1] =
            addItem(layoutMenu, widthItem("rebuildWidth%1Action", n), QStringLiteral("Dodaj %1-modułowe").arg(n));
    addSelectedAction = addItem(layoutMenu, QStringLiteral("addSelectedAction"), QStringLiteral("Dodaj wybrany"));
    splitLayoutAction = addItem(layoutMenu, QStringLiteral("splitLayoutAction"),
                                QStringLiteral("Podziel rozpiskę rozdzielnicy według szerokości modułów"));
    separator(layoutMenu, QStringLiteral("pdfSeparator"));
    QMenu* layoutPdf = submenu(layoutMenu, QStringLiteral("layoutPdfMenuAction"), QStringLiteral("Utwórz PDF"), layoutPdfMenuAction);
    layoutPdfAction = addItem(layoutPdf, QStringLiteral("layoutPdfAction"), QStringLiteral("Rozpiska rozdzielnicy"));
    markersPdfAction = addItem(layoutPdf, QStringLiteral("markersPdfAction"), QStringLiteral("Oznaczniki modułów"));
    // The click point comes in viewport coordinates and is mapped to global coordinates for the
    // popup.
    linesGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(linesGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { layoutMenu->popup(linesGrid->viewport()->mapToGlobal(p)); });

    // Width lists.
    for (int n = 1; n <= 4; ++n) {
        QMenu* m = new QMenu(this);
        m->setObjectName(QStringLiteral("width%1Menu").arg(n));
        widthMenus[n - 1] = m;
        // Zero-based index of width n for the action arrays.
        const size_t i = static_cast<size_t>(n - 1);
        deleteWidthRowActions[i] = addItem(m, widthItem("deleteWidth%1RowAction", n), QStringLiteral("Usuń"));
        deleteAllWidthRowsActions[i] = addItem(m, widthItem("deleteAllWidth%1RowsAction", n), QStringLiteral("Usuń wszystkie"));
        separator(m, widthItem("width%1PrintSeparator", n));
        printWidthGlassActions[i] =
            addItem(m, widthItem("printWidth%1GlassAction", n), QStringLiteral("Drukuj %1-modułowe za szybkę").arg(n));
        printWidthPlainActions[i] = addItem(m, widthItem("printWidth%1PlainAction", n), QStringLiteral("Drukuj %1-modułowe").arg(n));
        separator(m, widthItem("width%1PdfSeparator", n));
        QMenu* pdf = submenu(m, widthItem("width%1PdfMenuAction", n), QStringLiteral("Utwórz PDF"), widthPdfMenuActions[i]);
        glassPdfActions[i] = addItem(pdf, widthItem("glassPdf%1Action", n), QStringLiteral("Opisy %1-modułowe za szybkę").arg(n));
        plainPdfActions[i] = addItem(pdf, widthItem("plainPdf%1Action", n), QStringLiteral("Opisy %1-modułowe").arg(n));
        DbGrid* g = widthGrids[n - 1];
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        // The menu and grid pointers are captured by value, so each grid opens its own menu.
        connect(g, &QWidget::customContextMenuRequested, this,
                [m, g](const QPoint& p) { m->popup(g->viewport()->mapToGlobal(p)); });
        connect(deleteWidthRowActions[i], &QAction::triggered, this, handler([this, n] { deleteWidthRow(n); }));
        connect(deleteAllWidthRowsActions[i], &QAction::triggered, this, handler([this, n] { deleteAllWidthRows(n); }));
        // The rebuild items live in the layout menu but are connected here, one per width.
        connect(rebuildWidthActions[i], &QAction::triggered, this, handler([this, n] { rebuildWidthList(n); }));
    }

    // Register edits.
    registerEditMenu = new QMenu(this);
    registerEditMenu->setObjectName(QStringLiteral("registerEditMenu"));
    changeInvestorAction = addItem(registerEditMenu, QStringLiteral("changeInvestorAction"), QStringLiteral("Inwestor"));
    changeJobNameAction = addItem(registerEditMenu, QStringLiteral("changeJobNameAction"), QStringLiteral("Robota elektryczna"));
    changeSwitchboardNameAction =
        addItem(registerEditMenu, QStringLiteral("changeSwitchboardNameAction"), QStringLiteral("Nazwa rozdzielnicy"));
    editSwitchboardButton->setMenu(registerEditMenu);
    // The edit button only opens its menu; the three register edits run from its items.
    editSwitchboardButton->setPopupMode(QToolButton::InstantPopup);

    connect(moveUpAction, &QAction::triggered, this, handler([this] { moveEntry(true); }));
    connect(moveDownAction, &QAction::triggered, this, handler([this] { moveEntry(false); }));
    connect(splitLayoutAction, &QAction::triggered, this, handler([this] { splitLayoutByWidth(); }));
    connect(addSelectedAction, &QAction::triggered, this, handler([this] { addSelectedToWidthList(); }));
    connect(changeInvestorAction, &QAction::triggered, this, handler([this] { changeInvestor(); }));
    connect(changeSwitchboardNameAction, &QAction::triggered, this, handler([this] { changeSwitchboardName(); }));
    connect(changeJobNameAction, &QAction::triggered, this, handler([this] { changeJobName(); }));
    // Each print and PDF item is connected by name to printItemDocument, which looks the name up
    // again in printItems().
    for (const PrintItem& p : printItems()) {
        const QString name = p.action;
        connect(menuAction(name), &QAction::triggered, this, handler([this, name] { printItemDocument(name); }));
    }
}

void SwitchboardsWindow::openRegister()
{
    // The base opens the register first; then its table is brought to the layout of
    // layouts::switchboards().
    DocumentRegisterForm::openRegister();
    upgradeRegisterTable();
}

// One table per file that switchboard::tableFiles names for the number, each with the layout
// table's definition.
std::vector<DocumentTable> SwitchboardsWindow::documentTables(const QString& number) const
{
    std::vector<DocumentTable> tables;
    for (const QString& file : switchboard::tableFiles(number))
        tables.push_back({file, layouts::switchboardLayoutTable()});
    return tables;
}

void SwitchboardsWindow::writeRow(bool append, const std::function<void()>& fill)
{
    registerTable->writeRow(append, fill);
}

void SwitchboardsWindow::upgradeRegisterTable()
{
    upgradeTableLayout(*registerTable, layouts::switchboards(), catalogue::table(catalogue::Table::Switchboards).upgradeTmp, false);
}

QString SwitchboardsWindow::openNumber() const { return document->number(); }

bool SwitchboardsWindow::switchboardOpen() const { return document->isOpen(); }

// Reads the field from the open switchboard's row as kept by document.
QString SwitchboardsWindow::openRowValue(const QString& field) const
{
    return document->value(field);
}

std::optional<QString> SwitchboardsWindow::askRegisterText(const QString& title, const QString& caption, const QString& text,
                                                const QString& field)
{
    // The register field's width caps what the name dialog accepts.
    const int width = fieldWidth(*registerTable, field);
    QString typed = text;
    // Repeats until the text can be stored or the user cancels; a refused text reopens the dialog
    // with what was typed, and cancelling in any round returns nullopt.
    for (;;) {
        const std::optional<QString> name = askName(title, typed, width);
        if (!name)
            return std::nullopt;
        const QString error = unstorableTextMessage(registerTable->table().codePage(), caption, *name, width);
        if (error.isEmpty())
            return name;
        ui().message(error);
        typed = *name;
    }
}

void SwitchboardsWindow::newSwitchboard()
{
    // Checks run in order, folder, investor, job, name; each can stop the command before the
    // register changes.
    const QString root = documentRegister->moduleDir();
    if (!QFileInfo(root).isDir()) {
        ui().message(msg::kNoFolder.arg(QDir::toNativeSeparators(root)));
        return;
    }
    if (!clientsWindow->choose())
        return;
    // The client's _naz_klien and _email become the row's _nazwa_inw and _mail.
    const QString investor = clientsWindow->listTable->value(QStringLiteral("_naz_klien"));
    const QString mail = clientsWindow->listTable->value(QStringLiteral("_email"));
    const std::optional<QString> job = askRegisterText(msg::kJobCaption, msg::kJobCaption, QString(), QStringLiteral("_naz_rob"));
    if (!job)
        return;
    const std::optional<QString> name =
        askRegisterText(msg::kNameCaption, msg::kNameCaption, QString(), QStringLiteral("_tab_el"));
    if (!name)
        return;

    // The search is cleared and any open switchboard closed before the register gets the new row.
    searchEdit->clear();
    closeSwitchboard();
    documentRegister->createDocument([&](Dataset& row) {
        row.setValue(QStringLiteral("_nazwa_inw"), investor);
        row.setValue(QStringLiteral("_mail"), mail);
        row.setValue(QStringLiteral("_naz_rob"), *job);
        row.setValue(QStringLiteral("_tab_el"), *name);
        // A new row always starts with status "Nie wysłana".
        row.setValue(QStringLiteral("_status"), QStringLiteral("Nie wysłana"));
    });
}

bool SwitchboardsWindow::openCurrentSwitchboard()
{
    // Closing first keeps the previous switchboard's tables from staying open beside the new one.
    closeSwitchboard();
    try {
        if (!documentRegister->openCurrentDocument())
            return false;
    } catch (const std::exception& e) {
        closeSwitchboard();
        reportHandlerError(e);
        return false;
    }
    return true;
}

void SwitchboardsWindow::closeSwitchboard()
{
    document->close();
    // Tables left open by an opening that failed half-way.
    linesTable->close();
    for (Dataset* ds : widthTables)
        ds->close();
}

void SwitchboardsWindow::openOnDoubleClick()
{
    openCurrentSwitchboard();
}

void SwitchboardsWindow::openOnEnter()
{
    // Shown as a chooser, Enter chooses the row (OK); otherwise it opens the row's switchboard
    // as a double click does, and the window stays.
    if (choosing_)
        okButton->click();
    else
        openOnDoubleClick();
}

void SwitchboardsWindow::deleteCurrentSwitchboard()
{
    // Does nothing on an empty register or any answer but Yes; the question names the switchboard
    // by _tab_el.
    if (registerEmpty() ||
        ui().question(msg::kDeleteSwitchboard.arg(registerTable->value(QStringLiteral("_tab_el")))) != UiServices::Answer::Yes)
        return;
    // The switchboard's own known files go with its row; a number that is not one of ours
    // never becomes a path.
    closeSwitchboard();
    documentRegister->deleteCurrentDocument();
}

void SwitchboardsWindow::showRegisterEditMenu()
{
    editSwitchboardButton->showMenu();
}

void SwitchboardsWindow::updateControls()
{
    DocumentRegisterForm::updateControls();
    // The three register edits follow only whether the register has rows.
    const bool rows = !registerEmpty();
    for (QAction* a : {changeInvestorAction, changeSwitchboardNameAction, changeJobNameAction})
        if (a)
            a->setEnabled(rows);
    // Another register row closes the open switchboard (document follows the register).
}

void SwitchboardsWindow::changeInvestor()
{
    // Cancelling the client chooser leaves the row unchanged.
    if (registerEmpty() || !clientsWindow->choose())
        return;
    const QString investor = clientsWindow->listTable->value(QStringLiteral("_naz_klien"));
    const QString mail = clientsWindow->listTable->value(QStringLiteral("_email"));
    // Investor name and e-mail are written in one row write.
    writeRow(false, [&] {
        registerTable->setValue(QStringLiteral("_nazwa_inw"), investor);
        registerTable->setValue(QStringLiteral("_mail"), mail);
    });
}

void SwitchboardsWindow::changeJobName()
{
    if (registerEmpty())
        return;
    // The current job name is the starting text; nothing is written on cancel.
    const auto job = askRegisterText(QStringLiteral("Edycja nazwy roboty elektrycznej"), msg::kJobCaption,
                                     registerTable->value(QStringLiteral("_naz_rob")), QStringLiteral("_naz_rob"));
    if (job)
        writeRow(false, [&] { registerTable->setValue(QStringLiteral("_naz_rob"), *job); });
}

void SwitchboardsWindow::changeSwitchboardName()
{
    if (registerEmpty())
        return;
    // The current switchboard name is the starting text; nothing is written on cancel.
    const auto name = askRegisterText(QStringLiteral("Edycja nazwy rozdzielnicy elektrycznej"), msg::kNameCaption,
                                      registerTable->value(QStringLiteral("_tab_el")), QStringLiteral("_tab_el"));
    if (name)
        writeRow(false, [&] { registerTable->setValue(QStringLiteral("_tab_el"), *name); });
}

void SwitchboardsWindow::openTestForm() {}

std::optional<QStringList> SwitchboardsWindow::chooseSwitchboardCircuits()
{
    // choosing_ makes Enter in the register act as OK; the scope guard clears it on every return
    // path.
    choosing_ = true;
    const auto reset = qScopeGuard([this] { choosing_ = false; });
    if (!choose())
        return std::nullopt;
    if (!openCurrentSwitchboard())
        return std::nullopt;
    QStringList texts;
    // Returns the _opis of each layout row in row order; the list is empty when the table has no
    // _opis field.
    const int f = linesTable->fieldIndex(QStringLiteral("_opis"));
    for (int r = 0; f >= 0 && r < linesTable->recordCount(); ++r)
        texts << linesTable->valueAt(r, f);
    return texts;
}

switchboard::Entry SwitchboardsWindow::currentEntry(const Dataset& ds) const
{
    switchboard::Entry e;
    // The six values of the current row, read in the order of switchboard::kEntryFields.
    for (int i = 0; i < 6; ++i)
        e.fields[static_cast<size_t>(i)] = ds.value(switchboard::kEntryFields[i]);
    return e;
}

void SwitchboardsWindow::writeEntry(Dataset& ds, bool append, const switchboard::Entry& e)
{
    // append true adds a row, false overwrites the current one; all six fields go in one row
    // write.
    ds.writeRow(append, [&] {
        for (int i = 0; i < 6; ++i)
            ds.setValue(switchboard::kEntryFields[i], e.fields[static_cast<size_t>(i)]);
    });
}

std::vector<switchboard::Entry> SwitchboardsWindow::layoutEntries()
{
    std::vector<switchboard::Entry> out;
    std::array<int, 6> idx{};
    // Field indexes are looked up once; a missing field gives an empty text in every entry.
    for (int i = 0; i < 6; ++i)
        idx[static_cast<size_t>(i)] = linesTable->fieldIndex(switchboard::kEntryFields[i]);
    for (int r = 0; r < linesTable->recordCount(); ++r) {
        switchboard::Entry e;
        for (int i = 0; i < 6; ++i)
            e.fields[static_cast<size_t>(i)] = idx[static_cast<size_t>(i)] < 0 ? QString() : linesTable->valueAt(r, idx[static_cast<size_t>(i)]);
        out.push_back(e);
    }
    return out;
}

void SwitchboardsWindow::addLayoutEntry()
{
    // Works only while a switchboard's layout table is open; the dialog is cleared before it is
    // shown.
    if (!linesTable->active())
        return;
    switchboardEntryDialog->clear();
    if (ui().showModal(switchboardEntryDialog) != mrOK)
        return;
    writeEntry(*linesTable, true, switchboardEntryDialog->entry());
    // Puts the cursor on the last row after the append.
    linesTable->last();
}

void SwitchboardsWindow::editCurrentEntry()
{
    // Needs an open layout with a current row; the dialog starts from that row's values.
    if (!linesTable->active() || linesTable->isEmpty())
        return;
    switchboardEntryDialog->load(currentEntry(*linesTable));
    if (ui().showModal(switchboardEntryDialog) != mrOK)
        return;
    writeEntry(*linesTable, false, switchboardEntryDialog->entry());
}

void SwitchboardsWindow::lineDoubleClicked()
{
    editCurrentEntry();
}

void SwitchboardsWindow::deleteCurrentEntry()
{
    if (!linesTable->active() || linesTable->isEmpty())
        return;
    // The question names the entry by its _opis; the row is removed only on Yes.
    if (ui().question(msg::kDeleteEntry.arg(linesTable->value(QStringLiteral("_opis")))) == UiServices::Answer::Yes)
        linesTable->remove();
}

void SwitchboardsWindow::moveEntry(bool up)
{
    if (!linesTable->active() || linesTable->isEmpty())
        return;
    // A failed second write puts the first row back and the error box says so.
    swapWithNeighbour(*linesTable, up ? -1 : +1);
}

// Replaces every row of width list n, counted from 1, with the given entries. Controls stay
// disabled while the rows are deleted and written, and the catch re-enables them before
// rethrowing, so a failure never leaves the bound grid frozen.
void SwitchboardsWindow::fillWidthList(int n, const std::vector<switchboard::Entry>& entries)
{
    Dataset& ds = *widthTables[static_cast<size_t>(n - 1)];
    ds.disableControls();
    try {
        ds.first();
        // Deletes from the first row until the table is empty.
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

void SwitchboardsWindow::splitLayoutByWidth()
{
    if (!switchboardOpen())
        return;
    // The split gives lists for widths 1 to 4 at indexes 0 to 3; each list is rebuilt, empty ones
    // too.
    const auto lists = switchboard::splitByWidth(layoutEntries());
    for (int n = 1; n <= switchboard::kWidthLists; ++n)
        fillWidthList(n, lists[static_cast<size_t>(n - 1)]);
}

void SwitchboardsWindow::rebuildWidthList(int n)
{
    // A width outside 1..kWidthLists, or no open switchboard, is ignored.
    if (!switchboardOpen() || n < 1 || n > switchboard::kWidthLists)
        return;
    // The list's tab is shown before it is refilled.
    widthTabs->setCurrentIndex(n - 1);
    fillWidthList(n, switchboard::entriesOfWidth(layoutEntries(), n));
}

void SwitchboardsWindow::addSelectedToWidthList()
{
    if (!switchboardOpen() || linesTable->isEmpty())
        return;
    const switchboard::Entry e = currentEntry(*linesTable);
    // When widthListOf gives no list for the entry, nothing is added.
    const auto w = switchboard::widthListOf(e);
    if (!w)
        return;
    // Shows the target tab, then appends the entry to that width list.
    widthTabs->setCurrentIndex(*w - 1);
    writeEntry(*widthTables[static_cast<size_t>(*w - 1)], true, e);
}

void SwitchboardsWindow::deleteWidthRow(int n)
{
    Dataset& ds = *widthTables[static_cast<size_t>(n - 1)];
    // Removes the current row of width list n when the list is open and has rows.
    if (ds.active() && !ds.isEmpty())
        ds.remove();
}

void SwitchboardsWindow::deleteAllWidthRows(int n)
{
    // Empties the list through fillWidthList, with the same control handling and no question.
    if (widthTables[static_cast<size_t>(n - 1)]->active())
        fillWidthList(n, {});
}

void SwitchboardsWindow::updateLayoutCommands()
{
    const bool open = linesTable->active();
    // open enables only adding; every other layout command needs at least one row.
    const bool rows = open && !linesTable->isEmpty();
    addEntryButton->setEnabled(open);
    for (QToolButton* b : {deleteEntryButton, editEntryButton, printButton, sendButton})
        b->setEnabled(rows);
    // The print submenu headers follow the layout's rows, while their width items follow their own
    // width lists.
    for (QAction* a : {splitLayoutAction, rebuildWidthActions[0], rebuildWidthActions[1], rebuildWidthActions[2],
                       rebuildWidthActions[3], addSelectedAction, layoutPdfMenuAction, printLayoutAction, printMarkersAction,
                       printGlassMenuAction, printPlainMenuAction, layoutPdfAction, markersPdfAction})
        a->setEnabled(rows);
    // Both flags are true on an empty layout; e.g. with 3 rows and recNo 0 up is disabled and down
    // enabled, and with a single row both are disabled.
    const bool first = !rows || linesTable->recNo() <= 0;
    const bool last = !rows || linesTable->recNo() >= linesTable->recordCount() - 1;
    moveEntryUpButton->setEnabled(!first);
    moveUpAction->setEnabled(!first);
    moveEntryDownButton->setEnabled(!last);
    moveDownAction->setEnabled(!last);
}

void SwitchboardsWindow::updateWidthCommands(int n)
{
    const Dataset& ds = *widthTables[static_cast<size_t>(n - 1)];
    // A width list's commands need the list open and holding rows.
    setWidthCommands(n, ds.active() && !ds.isEmpty());
}

void SwitchboardsWindow::setWidthCommands(int n, bool rows)
{
    // The nine items of width n, including its two items in the Drukuj submenus.
    const size_t i = static_cast<size_t>(n - 1);
    for (QAction* a : {deleteWidthRowActions[i], deleteAllWidthRowsActions[i], printWidthGlassActions[i],
                       printWidthPlainActions[i], widthPdfMenuActions[i], glassPdfActions[i], plainPdfActions[i],
                       printGlassActions[i], printPlainActions[i]})
        a->setEnabled(rows);
}

void SwitchboardsWindow::printItemDocument(const QString& action)
{
    const PrintItem* p = printItem(action);
    // An unknown item name or no open switchboard does nothing.
    if (!p || !switchboardOpen())
        return;
    // The layout report and lines table are the defaults; the other documents replace them below.
    Report* report = &layoutReport;
    const Dataset* list = linesTable;
    QString tpl;
    QString title;
    switch (p->doc) {
    case Doc::Layout:
        tpl = QStringLiteral("lrfs\\tablice.lrf");
        title = kTitleLayout;
        break;
    case Doc::Markers:
        // The markers always print from the 1-module list.
        report = &widthReports[0];
        list = widthTables[0];
        tpl = QStringLiteral("lrfs\\ozn_mod.lrf");
        title = QStringLiteral("Oznaczenia modułów w rozdzielnicy.");
        break;
    case Doc::Glass:
        report = &widthReports[static_cast<size_t>(p->width - 1)];
        list = widthTables[static_cast<size_t>(p->width - 1)];
        // E.g. width 3 uses "lrfs\\opisy_mod_szybka_3x.lrf".
        tpl = QStringLiteral("lrfs\\opisy_mod_szybka_%1x.lrf").arg(p->width);
        title = QStringLiteral("Opisy modułów w rozdzielnicy za szybką.");
        break;
    case Doc::Plain:
        report = &widthReports[static_cast<size_t>(p->width - 1)];
        list = widthTables[static_cast<size_t>(p->width - 1)];
        tpl = QStringLiteral("lrfs\\opisy_mod_%1x.lrf").arg(p->width);
        title = QStringLiteral("Opisy modułów w rozdzielnicy.");
        break;
    }
    // A text that does not fit its label is named by its entry, as the lists show it.
    const ReportRowName rowName = [list](int line) { return entryName(*list, line); };
    // The same report, template and row names go to PDF or to the preview, as the item says.
    if (p->pdf)
        exportReportToPdf(*report, pdfSaveDialog, tpl, rowName);
    else
        showReportPreview(*report, tpl, title, {}, rowName);
}

void SwitchboardsWindow::mailLayout()
{
    // Needs an open switchboard with at least one layout row.
    if (!switchboardOpen() || linesTable->isEmpty())
        return;
    // Recipient, name and status are the open switchboard's own row.
    const QString address = openRowValue(QStringLiteral("_mail"));
    const QString name = openRowValue(QStringLiteral("_tab_el"));
    // Already sent only when the status is exactly "Wysłane".
    const bool sent = openRowValue(QStringLiteral("_status")) == QStringLiteral("Wysłane");
    // confirm writes the message text and body reads it later; the shared pointer lets both copied
    // lambdas see the same text.
    auto memo = std::make_shared<QString>();
    DocumentMail mail;
    mail.recipient = address;
    // An already sent layout asks about resending before the text; a layout not yet sent asks
    // about sending after it, so one question is asked either way; any refusal or a cancelled text
    // stops the mail.
    mail.confirm = [address, name, sent, memo] {
        if (sent && ui().question(QStringLiteral("Rozpiska rozdzielnicy elektrycznej została już wysłana na adres ") +
                                  address + QStringLiteral(" Czy chcesz wysłać ją ponownie na: ") + address +
                                  QStringLiteral("?")) != UiServices::Answer::Yes)
            return false;
        const std::optional<QString> text =
            askMemo(QStringLiteral("Treść wiadomości e-mail"),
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
        // The typed text is HTML-escaped and its line breaks become <br>.
        lines << QStringLiteral("<p>") + htmlEscape(*memo).replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
                     QStringLiteral("</p>");
        appendMailSignature(lines);
        return lines;
    };
    // The attachment is the layout report written as PDF to the path given.
    mail.makeAttachment = [this](const QString& path) {
        writeReportPdf(layoutReport, QStringLiteral("lrfs\\tablice.lrf"), path);
    };
    mail.attachmentName = QStringLiteral("Rozpiska ") + name + QStringLiteral(".pdf");
    mail.noAttachmentMessage = QStringLiteral("Brak pliku \"Rozpiska ") + name + QStringLiteral(".pdf\" do wysłania");
    // Sending progress is shown in the _status field of the open switchboard's register row.
    mail.status = statusInRow(*registerTable, document->row(), QStringLiteral("_status"), QStringLiteral("Wysyłanie rozpiski..."));
    mail.status.statusWindow = true;
    mail.successMessage = QStringLiteral("Rozpiska rozdzielnicy elektrycznej ") + name +
                          QStringLiteral(" została wysłana. Można powiadomić odbiorcę, że wiadomość może być w folderze SPAM.");
    sendDocumentMail(mail);
}
