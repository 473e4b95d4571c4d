/*
 * Builds the program's main window around one Dataset, materialsTable, which holds the open job's
 * materials and drives the rest of the window. The menu is built first, since many toolbar buttons
 * forward their clicks to its actions. The central area stacks a flow of tool buttons, the
 * materials grid and a search panel, above a status bar of seven labels. Controls follow the
 * dataset's signals: afterOpen shows the grid, afterClose disables everything job-bound, and
 * dataChange enables what the current rows allow. Closing the window ends the application.
 */
#include "app/MainWindow.h"

#include "platform/data/TableStore.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/FlowLayout.h"
#include "platform/widgets/Guard.h"
#include "platform/data/ProgramDir.h"
#include "platform/widgets/Icons.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <QVBoxLayout>

MainWindow* mainWindow = nullptr;

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    // Created before the builders, because the toolbar's navigation buttons capture this pointer
    // and the grid binds to it.
    materialsTable = new Dataset(this);
    materialsTable->setObjectName(QStringLiteral("materialsTable"));
    buildMenu();
    buildToolBar();
    buildCentral();
    // Every column of a job's material list shows at the window's first size.
    resizeWithinScreen(this, QSize(std::max(1280, materialsGrid->sizeHint().width() + 24), 760));
    // showMaterialsGrid only shows the grid; the enabled states come from currentRowChanged.
    connect(materialsTable, &Dataset::afterOpen, this, handler([this] { showMaterialsGrid(); }));
    // resetAfterJobClosed turns off everything job-bound when the table closes.
    connect(materialsTable, &Dataset::afterClose, this, handler([this] { resetAfterJobClosed(); }));
    // currentRowChanged runs on each dataChange, which keeps the record controls in step with the
    // cursor.
    connect(materialsTable, &Dataset::dataChange, this, handler([this] { currentRowChanged(); }));
    materialsTable->setOnFilterRecord([this](const RecordView& r) { return rowPassesFilter(r); });
    report.setTitle(QStringLiteral("Tworzenie dokumentu"));
    // The report reaches the job's materials under the dataset name given here, and calls
    // reportValue when it needs a value by name.
    report.bindDataset(QStringLiteral("frDBDataSet1"), materialsTable);
    report.onGetValue = [this](const QString& name) { return reportValue(name); };
    pdfSaveDialog.filter = QStringLiteral("PDF|*.pdf");
    // Runs last: applyToolBarLayout walks buttons_, which buildToolBar has filled by now.
    setInitialState();
}

MainWindow::~MainWindow()
{
    // Clears the global only when it still refers to this window.
    if (mainWindow == this)
        mainWindow = nullptr;
}

// Creates the five menus and their actions. Toolbar buttons built later forward to some of these
// actions, so this must run before buildToolBar.
void MainWindow::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("mainMenu"));
    QMenu* jobs = bar->addMenu(QStringLiteral("Roboty"));
    newJobAction = jobs->addAction(QStringLiteral("Nowa"));
    newJobAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    openJobAction = jobs->addAction(QStringLiteral("Otwórz"));
    openJobAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    savePdfAction = jobs->addAction(QStringLiteral("Zapisz do PDF"));
    savePdfAction->setObjectName(QStringLiteral("savePdfAction"));
    closeJobAction = jobs->addAction(QStringLiteral("Zamknij"));
    jobs->addSeparator();
    exitAction = jobs->addAction(QStringLiteral("Wyjście"));

    QMenu* rec = bar->addMenu(QStringLiteral("Rekord"));
    firstAction = rec->addAction(QStringLiteral("Pierwszy"));
    priorAction = rec->addAction(QStringLiteral("Poprzedni"));
    nextAction = rec->addAction(QStringLiteral("Następny"));
    lastAction = rec->addAction(QStringLiteral("Ostatni"));
    rec->addSeparator();
    addMaterialAction = rec->addAction(QStringLiteral("Dodaj nowy wpis"));
    // The shortcuts live on the actions; the toolbar hints only mention them.
    addMaterialAction->setShortcut(QKeySequence(Qt::Key_Insert));
    deleteMaterialAction = rec->addAction(QStringLiteral("Usuń wpis"));
    deleteMaterialAction->setShortcut(QKeySequence(Qt::Key_Delete));
    editMaterialAction = rec->addAction(QStringLiteral("Edytuj wpis"));
    editMaterialAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    rec->addSeparator();
    searchAction = rec->addAction(QStringLiteral("Szukaj"));
    searchAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Checkable like searchButton; the triggered handler below keeps the button in step before it
    // toggles the panel.
    searchAction->setCheckable(true);
    printAction = rec->addAction(QStringLiteral("Drukuj"));
    printAction->setObjectName(QStringLiteral("printAction"));
    printAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));

    QMenu* db = bar->addMenu(QStringLiteral("Bazy danych"));
    stockAction = db->addAction(QStringLiteral("Magazyn"));
    wholesalersAction = db->addAction(QStringLiteral("Hurtownie elektryczne"));
    ordersAction = db->addAction(QStringLiteral("Zamówienia do hurtowni"));
    valuationRequestsAction = db->addAction(QStringLiteral("Wyceny do hurtowni"));
    db->addSeparator();
    protocolsAction = db->addAction(QStringLiteral("Protokoły"));
    documentationAction = db->addAction(QStringLiteral("Dokumentacja"));
    switchboardsAction = db->addAction(QStringLiteral("Rozdzielnice elektryczne"));
    db->addSeparator();
    offersAction = db->addAction(QStringLiteral("Oferty dla klienta"));
    clientsAction = db->addAction(QStringLiteral("Klienci"));
    servicesAction = db->addAction(QStringLiteral("Usługi"));
    invoicesAction = db->addAction(QStringLiteral("Faktury"));

    QMenu* extras = bar->addMenu(QStringLiteral("Dodatki"));
    notesAction = extras->addAction(QStringLiteral("Notatki"));
    QMenu* about = bar->addMenu(QStringLiteral("O programie"));
    settingsAction = about->addAction(QStringLiteral("Ustawienia"));
    aboutAction = about->addAction(QStringLiteral("O programie"));

    connect(newJobAction, &QAction::triggered, this, handler([this] { newJob(); }));
    connect(openJobAction, &QAction::triggered, this, handler([this] { openJob(); }));
    connect(savePdfAction, &QAction::triggered, this, handler([this] { saveMaterialListPdf(); }));
    connect(closeJobAction, &QAction::triggered, this, handler([this] { closeJob(); }));
    // Quits directly, without the handler wrapper the other items use.
    connect(exitAction, &QAction::triggered, this, [] { QApplication::quit(); });
    connect(firstAction, &QAction::triggered, this, handler([this] { materialsTable->first(); }));
    connect(priorAction, &QAction::triggered, this, handler([this] { materialsTable->prior(); }));
    connect(nextAction, &QAction::triggered, this, handler([this] { materialsTable->next(); }));
    connect(lastAction, &QAction::triggered, this, handler([this] { materialsTable->last(); }));
    connect(addMaterialAction, &QAction::triggered, this, handler([this] { addMaterialFromStock(); }));
    connect(deleteMaterialAction, &QAction::triggered, this, handler([this] { deleteMaterialFromJob(); }));
    connect(editMaterialAction, &QAction::triggered, this, handler([this] { editMaterialQuantity(); }));
    // The menu item calls printMaterialListFromMenu, while the toolbar's print button calls
    // printMaterialList.
    connect(printAction, &QAction::triggered, this, handler([this] { printMaterialListFromMenu(); }));
    // The menu item toggles the button first; the button shows or hides the panel.
    connect(searchAction, &QAction::triggered, this, handler([this] {
                // searchButton is read only when the action fires, so it can be created later, in
                // buildToolBar.
                searchButton->setChecked(!searchButton->isChecked());
                toggleSearchPanel();
            }));

    wireWindows();

    // Everything that needs an open job starts disabled; setJobControls and currentRowChanged turn
    // these items back on.
    for (QAction* a : {savePdfAction, closeJobAction, firstAction, priorAction, nextAction, lastAction, addMaterialAction, deleteMaterialAction, editMaterialAction,
                       searchAction, printAction})
        a->setEnabled(false);
}

QToolButton* MainWindow::addToolButton(const QString& objectName, const QString& caption, const QString& hint, QAction* same, const QIcon& icon)
{
    auto* b = new QToolButton(toolBar);
    b->setIcon(icon);
    b->setIconSize(QSize(22, 22));
    b->setObjectName(objectName);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAccessibleName(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    // A button paired with a menu action triggers that action, so both run one handler; a button
    // without an action is connected by its caller. The action is the connection's context object,
    // so the link ends when the action is destroyed.
    if (same)
        connect(b, &QToolButton::clicked, same, [same] { same->trigger(); });
    // Buttons reach the layout in the order of the calls, which is their display order.
    toolBar->layout()->addWidget(b);
    // Recorded so that toolButton can find the button by name and applyToolBarLayout can restyle
    // it.
    buttons_.push_back(b);
    return b;
}

void MainWindow::addSeparator()
{
    // Separators stay out of buttons_, so the caption switch and the toolButton lookup never touch
    // them.
    auto* line = new QFrame(toolBar);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(24);
    toolBar->layout()->addWidget(line);
}

// Adds buttons in display order, with separators between groups. Buttons given an action share its
// handler; the rest are connected here.
void MainWindow::buildToolBar()
{
    toolBar = new QWidget(this);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    // Nothing else sets a layout on toolBar, so the toolBar->layout() that addToolButton and
    // addSeparator append to is this FlowLayout.
    new FlowLayout(toolBar);
    newJobButton = addToolButton(QStringLiteral("newJobButton"), QStringLiteral("Nowa robota"), QStringLiteral("Nowa robota (Ctrl+N)"),
                                 newJobAction, commandIcon(QStringLiteral("document-new")));
    openJobButton = addToolButton(QStringLiteral("openJobButton"), QStringLiteral("Roboty (Otwórz)"),
                                  QStringLiteral("Wykaz robót - otwórz robotę (CTRL+O)"), openJobAction, commandIcon(QStringLiteral("document-open")));
    closeJobButton = addToolButton(QStringLiteral("closeJobButton"), QStringLiteral("Zamknij"), QStringLiteral("Zamknij dokument"), nullptr,
                                   commandIcon(QStringLiteral("process-stop")));
    // Unlike the menu's Zamknij, this button has no paired action and connects to closeJob itself.
    connect(closeJobButton, &QToolButton::clicked, this, handler([this] { closeJob(); }));
    addSeparator();
    Dataset* table = materialsTable;
    // Builds a navigation button that calls the given Dataset member on the captured table;
    // firstButton, for instance, calls materialsTable->first().
    auto move = [this, table](const QString& name, const QString& c, const QString& h, const QIcon& icon, void (Dataset::*fn)()) {
        QToolButton* b = addToolButton(name, c, h, nullptr, icon);
        // Wrapped in handler like the other commands of this window.
        connect(b, &QToolButton::clicked, this, handler([table, fn] { (table->*fn)(); }));
        return b;
    };
    firstButton = move(QStringLiteral("firstButton"), QStringLiteral("Pierwszy"), QStringLiteral("Pierwszy wpis"),
                       commandIcon(QStringLiteral("go-first")), &Dataset::first);
    priorButton = move(QStringLiteral("priorButton"), QStringLiteral("Poprzedni"), QStringLiteral("Poprzedni wpis"),
                       commandIcon(QStringLiteral("go-previous")), &Dataset::prior);
    nextButton = move(QStringLiteral("nextButton"), QStringLiteral("Następny"), QStringLiteral("Następny wpis"),
                      commandIcon(QStringLiteral("go-next")), &Dataset::next);
    lastButton = move(QStringLiteral("lastButton"), QStringLiteral("Ostatni"), QStringLiteral("Ostatni  wpis"),
                      commandIcon(QStringLiteral("go-last")), &Dataset::last);
    addMaterialButton = addToolButton(QStringLiteral("addMaterialButton"), QStringLiteral("Dodaj"), QStringLiteral("Dodaj nowy wpis (Ins)"),
                                      nullptr, commandIcon(QStringLiteral("list-add")));
    connect(addMaterialButton, &QToolButton::clicked, this, handler([this] { addMaterialFromStock(); }));
    deleteMaterialButton = addToolButton(QStringLiteral("deleteMaterialButton"), QStringLiteral("Usuń"),
                                         QStringLiteral("Usuń istniejący wpis (Del)"), nullptr, commandIcon(QStringLiteral("list-remove")));
    connect(deleteMaterialButton, &QToolButton::clicked, this, handler([this] { deleteMaterialFromJob(); }));
    editMaterialButton = addToolButton(QStringLiteral("editMaterialButton"), QStringLiteral("Edytuj"),
                                       QStringLiteral("Edytuj istniejący wpis (Ctrl+E)"), nullptr,
                                       commandIcon(QStringLiteral("accessories-text-editor")));
    connect(editMaterialButton, &QToolButton::clicked, this, handler([this] { editMaterialQuantity(); }));
    searchButton = addToolButton(QStringLiteral("searchButton"), QStringLiteral("Szukaj"),
                                 QStringLiteral("Szukaj towar w otwartym dokumencie (Ctrl+F)"), nullptr, commandIcon(QStringLiteral("edit-find")));
    searchButton->setCheckable(true);
    // A click flips the checkable button before toggleSearchPanel runs; the menu path flips it by
    // hand to match.
    connect(searchButton, &QToolButton::clicked, this, handler([this] { toggleSearchPanel(); }));
    printButton = addToolButton(QStringLiteral("printButton"), QStringLiteral("Drukuj"), QStringLiteral("Drukuj dokument (Ctrl+P)"), nullptr,
                                commandIcon(QStringLiteral("document-print")));
    connect(printButton, &QToolButton::clicked, this, handler([this] { printMaterialList(); }));
    sendButton = addToolButton(QStringLiteral("sendButton"), QStringLiteral("Wyślij"), QStringLiteral("Wyślij zestawienie materiałów do klienta"),
                               nullptr, commandIcon(QStringLiteral("mail-forward")));
    connect(sendButton, &QToolButton::clicked, this, handler([this] { mailMaterialList(); }));
    addSeparator();
    stockButton = addToolButton(QStringLiteral("stockButton"), QStringLiteral("Magazyn"), QStringLiteral("Magazyn"), stockAction,
                                commandIcon(QStringLiteral("package-x-generic")));
    wholesalersButton = addToolButton(QStringLiteral("wholesalersButton"), QStringLiteral("Hurtownie"), QStringLiteral("Hurtownie elektryczne"),
                                      wholesalersAction, commandIcon(QStringLiteral("x-office-address-book")));
    ordersButton = addToolButton(QStringLiteral("ordersButton"), QStringLiteral("Zamówienia"),
                                 QStringLiteral("Zamówienia materiałów do hurtowni elektrycznych"), ordersAction, commandIcon(QStringLiteral("edit-paste")));
    valuationRequestsButton = addToolButton(QStringLiteral("valuationRequestsButton"), QStringLiteral("Wyceny"),
                                            QStringLiteral("Prośby o wycenę materiałów do hurtowni elektrycznych"), valuationRequestsAction,
                                            commandIcon(QStringLiteral("accessories-calculator")));
    addSeparator();
    protocolsButton = addToolButton(QStringLiteral("protocolsButton"), QStringLiteral("Protokoły"), QStringLiteral("Protokoły z pomiarów elektrycznych"),
                                    protocolsAction, commandIcon(QStringLiteral("utilities-system-monitor")));
    documentationButton = addToolButton(
        QStringLiteral("documentationButton"), QStringLiteral("Dokumentacja"),
        QStringLiteral("Dokumentacja - archiwizacja  robót (zdjęcia, zeskanowane plany w formacie A4, inne dokumenty w formacie *.jpg)"),
        documentationAction, commandIcon(QStringLiteral("camera-photo")));
    switchboardsButton = addToolButton(QStringLiteral("switchboardsButton"), QStringLiteral("Rozdzielnice"),
                                       QStringLiteral("Opisy rozdzielnic elektrycznych"), switchboardsAction, commandIcon(QStringLiteral("network-wired")));
    addSeparator();
    offersButton = addToolButton(QStringLiteral("offersButton"), QStringLiteral("Oferty dla klientów"), QStringLiteral("Wyceny dla klientów"),
                                 offersAction, commandIcon(QStringLiteral("x-office-presentation")));
    clientsButton = addToolButton(QStringLiteral("clientsButton"), QStringLiteral("Klienci"), QStringLiteral("Klienci"), clientsAction,
                                  commandIcon(QStringLiteral("system-users")));
    servicesButton = addToolButton(QStringLiteral("servicesButton"), QStringLiteral("Usługi"), QStringLiteral("Usługi"), servicesAction,
                                   commandIcon(QStringLiteral("preferences-system")));
    invoicesButton = addToolButton(QStringLiteral("invoicesButton"), QStringLiteral("Faktury"), QStringLiteral("Faktury"), invoicesAction,
                                   commandIcon(QStringLiteral("x-office-spreadsheet")));
    // The same job-bound controls that the menu disables also start disabled here, until a job
    // opens.
    for (QToolButton* b : {closeJobButton, firstButton, priorButton, nextButton, lastButton, addMaterialButton, deleteMaterialButton,
                           editMaterialButton, searchButton, printButton, sendButton})
        b->setEnabled(false);
}

// Stacks the toolbar, the grid and the search panel in one column, with the grid at stretch 1
// taking the spare height, then builds the status bar.
void MainWindow::buildCentral()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    materialsGrid = new DbGrid(central);
    materialsGrid->setObjectName(QStringLiteral("materialsGrid"));
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // Each entry gives a field and its caption, optionally followed by an alignment and a width;
    // only the goods name gets a set width, of 320.
    materialsGrid->bind(materialsTable, {{QStringLiteral("_symbol"), QStringLiteral("Symbol/Indeks")},
                         {QStringLiteral("_nr_kat"), QStringLiteral("Nr. katalogowy")},
                         {QStringLiteral("_naz_tow"), QStringLiteral("Nazwa  towaru"), Qt::AlignLeft | Qt::AlignVCenter, 320},
                         {QStringLiteral("_jm"), QStringLiteral("J. m."), Qt::AlignCenter},
                         {QStringLiteral("_ilosc"), QStringLiteral("Ilość"), right},
                         {QStringLiteral("_cena_nett"), QStringLiteral("Cena netto"), right},
                         {QStringLiteral("_wart_nett"), QStringLiteral("Wartość netto"), right},
                         {QStringLiteral("_st_vat"), QStringLiteral("VAT %"), right},
                         {QStringLiteral("_wart_brut"), QStringLiteral("Wartość brutto"), right}});
    materialsGrid->setAccessibleName(QStringLiteral("Wykaz materiałów roboty"));
    // Hidden until the dataset's afterOpen shows it, and hidden again by resetAfterJobClosed.
    materialsGrid->hide();
    connect(materialsGrid, &DbGrid::rowDoubleClicked, this, handler([this] { editOnDoubleClick(); }));
    connect(materialsGrid, &DbGrid::escapePressed, this, handler([this] { searchEscape(); }));
    layout->addWidget(materialsGrid, 1);

    // The shared search panel; this window filters by its own rule and its menu owns Ctrl+F.
    SearchPanelSetup search;
    search.columns = {{QStringLiteral("Nr.katalogowy"), QStringLiteral("_nr_kat")},
                      {QStringLiteral("Nazwa towaru"), QStringLiteral("_naz_tow")},
                      {QStringLiteral("Symbol/indeks"), QStringLiteral("_symbol")}};
    search.mode = searchMode;
    search.columnFirst = true;
    search.findKey = false;
    // The panel's heading, column combo and edit are copied into members below, so this window
    // wires their signals itself.
    searchPanel = new SearchPanel(nullptr, search, central);
    searchPanel->layout()->setContentsMargins(-1, -1, -1, -1);  // the style's margins, as the grid's frame
    searchHeading = searchPanel->heading;
    searchHeading->setAutoFillBackground(true);
    searchColumnCombo = searchPanel->searchColumnCombo;
    searchEdit = searchPanel->searchEdit;
    // Disabled until setJobControls enables them for an open job.
    searchColumnCombo->setEnabled(false);
    searchEdit->setEnabled(false);
    searchPanel->hide();
    layout->addWidget(searchPanel);
    connect(searchEdit, &QLineEdit::textChanged, this, handler([this] { searchTextChanged(); }));
    connect(searchColumnCombo, &QComboBox::currentIndexChanged, this, handler([this] { searchColumnChanged(); }));
    setCentralWidget(central);

    statusBar()->setObjectName(QStringLiteral("statusBar"));
    struct PanelShape {
        StatusPanel panel;
        const char* objectName;
        int width;
    };
    // Seven labels from left to right; Message is the only panel given stretch 1, so it takes the
    // spare width while the others keep their minimum widths.
    const PanelShape shapes[] = {{StatusPanel::LeftEdge, "leftEdgePanel", 20},         {StatusPanel::Message, "messagePanel", 300},
                                 {StatusPanel::NetCaption, "netCaptionPanel", 110},    {StatusPanel::NetTotal, "netTotalPanel", 120},
                                 {StatusPanel::GrossCaption, "grossCaptionPanel", 110}, {StatusPanel::GrossTotal, "grossTotalPanel", 120},
                                 {StatusPanel::RightEdge, "rightEdgePanel", 20}};
    for (const PanelShape& s : shapes) {
        auto* l = new QLabel(statusBar());
        l->setObjectName(QLatin1String(s.objectName));
        l->setMinimumWidth(s.width);
        // The captions align right so their text sits against the total that follows each one.
        if (s.panel == StatusPanel::NetCaption || s.panel == StatusPanel::GrossCaption)
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        statusBar()->addPermanentWidget(l, s.panel == StatusPanel::Message ? 1 : 0);
        // panels_ is indexed by the StatusPanel value, which panelText and setPanelText rely on.
        panels_[static_cast<size_t>(s.panel)] = l;
    }
    setPanelText(StatusPanel::NetCaption, QStringLiteral("Wartość netto:"));
    // The totals start at zero.
    setPanelText(StatusPanel::NetTotal, QStringLiteral("0,00zł"));
    setPanelText(StatusPanel::GrossCaption, QStringLiteral("Wartość brutto:"));
    setPanelText(StatusPanel::GrossTotal, QStringLiteral("0,00zł"));
}

// Assumes buildCentral has created the label for panel, and indexes panels_ without a check.
QString MainWindow::panelText(StatusPanel panel) const { return panels_[static_cast<size_t>(panel)]->text(); }
void MainWindow::setPanelText(StatusPanel panel, const QString& text) { panels_[static_cast<size_t>(panel)]->setText(text); }

// A linear search over buttons_ by object name. It returns null when no tool button has that name,
// and separators are never found.
QToolButton* MainWindow::toolButton(const QString& objectName) const
{
    for (QToolButton* b : buttons_)
        if (b->objectName() == objectName)
            return b;
    return nullptr;
}

// Switches every registered tool button between captioned and icon-only style, with a matching
// fixed height.
void MainWindow::applyToolBarLayout(int screenWidth)
{
    // Captions appear only above 1500 pixels: a 1920-wide screen gets text under the icons at
    // height 45, while 1500 or 1366 get icons alone at height 25.
    const bool captions = screenWidth > 1500;
    const int height = captions ? 45 : 25;
    for (QToolButton* b : buttons_) {
        b->setToolButtonStyle(captions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        b->setFixedHeight(height);
    }
}

void MainWindow::setInitialState()
{
    setWindowTitle(baseCaption());
    searchMode = 1;
    jobEditable = false;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the width falls back to 1024, which gives the icon-only layout.
    applyToolBarLayout(screen ? screen->geometry().width() : 1024);
    // appDir holds the value of programDir(), read once here.
    appDir = programDir();
}

// Covers only what an open job allows regardless of its rows; controls that need a current row are
// set in currentRowChanged.
void MainWindow::setJobControls(bool open)
{
    closeJobButton->setEnabled(open);
    closeJobAction->setEnabled(open);
    addMaterialButton->setEnabled(open);
    addMaterialAction->setEnabled(open);
    // The search edit and the column combo are usable with any open job, even an empty one.
    searchEdit->setEnabled(open);
    searchColumnCombo->setEnabled(open);
}

void MainWindow::showMaterialsGrid()
{
    materialsGrid->show();
}

void MainWindow::resetAfterJobClosed()
{
    // Every job-bound button and action goes off, the same sets that were disabled at
    // construction.
    for (QToolButton* b : {firstButton, priorButton, nextButton, lastButton, addMaterialButton, deleteMaterialButton, editMaterialButton,
                           printButton, closeJobButton, searchButton, sendButton})
        b->setEnabled(false);
    for (QAction* a : {closeJobAction, printAction, firstAction, priorAction, nextAction, lastAction, addMaterialAction, deleteMaterialAction, editMaterialAction,
                       searchAction, savePdfAction})
        a->setEnabled(false);
    materialsGrid->hide();
    // Both check states are reset by hand, because the panel is hidden directly below rather than
    // through toggleSearchPanel.
    searchButton->setChecked(false);
    searchAction->setChecked(false);
    {
        // Blocked so that clearing the text does not fire textChanged into searchTextChanged;
        // searchText is cleared directly instead.
        const QSignalBlocker block(searchEdit);
        searchEdit->clear();
    }
    searchText.clear();
    searchEdit->setEnabled(false);
    searchColumnCombo->setEnabled(false);
    searchPanel->hide();
    setWindowTitle(baseCaption());
}

void MainWindow::currentRowChanged()
{
    // When the table is closed, setJobControls disables the job controls and nothing else is
    // changed.
    const bool open = materialsTable->active();
    setJobControls(open);
    if (!open)
        return;
    // Being at both the beginning and the end at once means there are no visible rows.
    const bool empty = materialsTable->atBegin() && materialsTable->atEnd();
    // Row commands need at least one visible row.
    for (QToolButton* b : {deleteMaterialButton, editMaterialButton, printButton, searchButton, sendButton})
        b->setEnabled(!empty);
    for (QAction* a : {deleteMaterialAction, editMaterialAction, printAction, searchAction, savePdfAction})
        a->setEnabled(!empty);
    // With an empty view and search text still entered, search stays enabled, so the panel that
    // hides the rows can still be reached.
    if (empty && !searchEdit->text().isEmpty()) {
        searchButton->setEnabled(true);
        searchAction->setEnabled(true);
    }
    // Navigation follows the cursor: first and prior go off at the beginning, next and last at the
    // end.
    firstButton->setEnabled(!materialsTable->atBegin());
    priorButton->setEnabled(!materialsTable->atBegin());
    firstAction->setEnabled(!materialsTable->atBegin());
    priorAction->setEnabled(!materialsTable->atBegin());
    nextButton->setEnabled(!materialsTable->atEnd());
    lastButton->setEnabled(!materialsTable->atEnd());
    nextAction->setEnabled(!materialsTable->atEnd());
    lastAction->setEnabled(!materialsTable->atEnd());
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    e->accept();
    // Closing the main window ends the whole application, whatever other windows are still open.
    QApplication::quit();
}
