#include "app/MainWindow.h"
#include "masterdata/StockLedger.h"

#include "platform/data/TableStore.h"
#include "platform/widgets/DbGrid.h"
#include "platform/data/FileOps.h"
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
#include <QFileInfo>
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
    Dbf1 = new Dataset(this);
    Dbf1->setObjectName(QStringLiteral("Dbf1"));
    buildMenu();
    buildToolBar();
    buildCentral();
    // Every column of a job's material list shows at the window's first size.
    resizeWithinScreen(this, QSize(std::max(1280, DBGrid1->sizeHint().width() + 24), 760));
    connect(Dbf1, &Dataset::afterOpen, this, handler([this] { Dbf1AfterOpen(); }));
    connect(Dbf1, &Dataset::afterClose, this, handler([this] { Dbf1AfterClose(); }));
    connect(Dbf1, &Dataset::dataChange, this, handler([this] { DataSource1DataChange(); }));
    Dbf1->setOnFilterRecord([this](const RecordView& r) { return Dbf1FilterRecord(r); });
    frReport1.setTitle(QStringLiteral("Tworzenie dokumentu"));
    frReport1.bindDataset(QStringLiteral("frDBDataSet1"), Dbf1);
    frReport1.onGetValue = [this](const QString& name) { return frReport1GetValue(name); };
    SaveDialog1.filter = QStringLiteral("PDF|*.pdf");
    FormCreate();
}

MainWindow::~MainWindow()
{
    if (mainWindow == this)
        mainWindow = nullptr;
}

void MainWindow::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* jobs = bar->addMenu(QStringLiteral("Roboty"));
    MenuNew = jobs->addAction(QStringLiteral("Nowa"));
    MenuNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    MenuOpen = jobs->addAction(QStringLiteral("Otwórz"));
    MenuOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    MenuSavePdf = jobs->addAction(QStringLiteral("Zapisz do PDF"));
    MenuSavePdf->setObjectName(QStringLiteral("MenuItem34"));
    MenuClose = jobs->addAction(QStringLiteral("Zamknij"));
    jobs->addSeparator();
    MenuExit = jobs->addAction(QStringLiteral("Wyjście"));

    QMenu* rec = bar->addMenu(QStringLiteral("Rekord"));
    MenuFirst = rec->addAction(QStringLiteral("Pierwszy"));
    MenuPrior = rec->addAction(QStringLiteral("Poprzedni"));
    MenuNext = rec->addAction(QStringLiteral("Następny"));
    MenuLast = rec->addAction(QStringLiteral("Ostatni"));
    rec->addSeparator();
    MenuAdd = rec->addAction(QStringLiteral("Dodaj nowy wpis"));
    MenuAdd->setShortcut(QKeySequence(Qt::Key_Insert));
    MenuDelete = rec->addAction(QStringLiteral("Usuń wpis"));
    MenuDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    MenuEdit = rec->addAction(QStringLiteral("Edytuj wpis"));
    MenuEdit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    rec->addSeparator();
    MenuSearch = rec->addAction(QStringLiteral("Szukaj"));
    MenuSearch->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    MenuSearch->setCheckable(true);
    MenuPrint = rec->addAction(QStringLiteral("Drukuj"));
    MenuPrint->setObjectName(QStringLiteral("MenuItem5"));
    MenuPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));

    QMenu* db = bar->addMenu(QStringLiteral("Bazy danych"));
    MenuStock = db->addAction(QStringLiteral("Magazyn"));
    MenuWholesalers = db->addAction(QStringLiteral("Hurtownie elektryczne"));
    MenuOrders = db->addAction(QStringLiteral("Zamówienia do hurtowni"));
    MenuRequests = db->addAction(QStringLiteral("Wyceny do hurtowni"));
    db->addSeparator();
    MenuProtocols = db->addAction(QStringLiteral("Protokoły"));
    MenuDocumentation = db->addAction(QStringLiteral("Dokumentacja"));
    MenuSwitchboards = db->addAction(QStringLiteral("Rozdzielnice elektryczne"));
    db->addSeparator();
    MenuOffers = db->addAction(QStringLiteral("Oferty dla klienta"));
    MenuClients = db->addAction(QStringLiteral("Klienci"));
    MenuServices = db->addAction(QStringLiteral("Usługi"));
    MenuInvoices = db->addAction(QStringLiteral("Faktury"));

    QMenu* extras = bar->addMenu(QStringLiteral("Dodatki"));
    MenuNotes = extras->addAction(QStringLiteral("Notatki"));
    QMenu* about = bar->addMenu(QStringLiteral("O programie"));
    MenuSettings = about->addAction(QStringLiteral("Ustawienia"));
    MenuAbout = about->addAction(QStringLiteral("O programie"));

    connect(MenuNew, &QAction::triggered, this, handler([this] { NewJob(); }));
    connect(MenuOpen, &QAction::triggered, this, handler([this] { OpenJob(); }));
    connect(MenuSavePdf, &QAction::triggered, this, handler([this] { MenuItem34Click(); }));
    connect(MenuClose, &QAction::triggered, this, handler([this] { CloseJob(); }));
    connect(MenuExit, &QAction::triggered, this, [] { QApplication::quit(); });
    connect(MenuFirst, &QAction::triggered, this, handler([this] { Dbf1->first(); }));
    connect(MenuPrior, &QAction::triggered, this, handler([this] { Dbf1->prior(); }));
    connect(MenuNext, &QAction::triggered, this, handler([this] { Dbf1->next(); }));
    connect(MenuLast, &QAction::triggered, this, handler([this] { Dbf1->last(); }));
    connect(MenuAdd, &QAction::triggered, this, handler([this] { AddMaterialFromStock(); }));
    connect(MenuDelete, &QAction::triggered, this, handler([this] { DeleteMaterialFromJob(); }));
    connect(MenuEdit, &QAction::triggered, this, handler([this] { EditMaterialQuantity(); }));
    connect(MenuPrint, &QAction::triggered, this, handler([this] { MenuItem5Click(); }));
    // The menu item toggles the button first; the button shows or hides the panel.
    connect(MenuSearch, &QAction::triggered, this, handler([this] {
                toolButton(20)->setChecked(!toolButton(20)->isChecked());
                ToolButton20Click();
            }));

    wireWindows();

    for (QAction* a : {MenuSavePdf, MenuClose, MenuFirst, MenuPrior, MenuNext, MenuLast, MenuAdd, MenuDelete, MenuEdit,
                       MenuSearch, MenuPrint})
        a->setEnabled(false);
}

QToolButton* MainWindow::addButton(int n, const QString& caption, const QString& hint, QAction* same, const QIcon& icon)
{
    auto* b = new QToolButton(ToolBar1);
    b->setIcon(icon);
    b->setIconSize(QSize(22, 22));
    b->setObjectName(QStringLiteral("ToolButton%1").arg(n));
    b->setText(caption);
    b->setToolTip(hint);
    b->setAccessibleName(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    if (same)
        connect(b, &QToolButton::clicked, same, [same] { same->trigger(); });
    ToolBar1->layout()->addWidget(b);
    buttons_[static_cast<size_t>(n)] = b;
    return b;
}

void MainWindow::addSeparator()
{
    auto* line = new QFrame(ToolBar1);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(24);
    ToolBar1->layout()->addWidget(line);
}

void MainWindow::buildToolBar()
{
    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    new FlowLayout(ToolBar1);
    addButton(1, QStringLiteral("Nowa robota"), QStringLiteral("Nowa robota (Ctrl+N)"), MenuNew, commandIcon(QStringLiteral("document-new")));
    addButton(2, QStringLiteral("Roboty (Otwórz)"), QStringLiteral("Wykaz robót - otwórz robotę (CTRL+O)"), MenuOpen, commandIcon(QStringLiteral("document-open")));
    addButton(16, QStringLiteral("Zamknij"), QStringLiteral("Zamknij dokument"), nullptr, commandIcon(QStringLiteral("process-stop")));
    connect(toolButton(16), &QToolButton::clicked, this, handler([this] { CloseJob(); }));
    addSeparator();
    Dataset* table = Dbf1;
    auto move = [this, table](int n, const QString& c, const QString& h, const QIcon& icon, void (Dataset::*fn)()) {
        connect(addButton(n, c, h, nullptr, icon), &QToolButton::clicked, this, handler([table, fn] { (table->*fn)(); }));
    };
    move(3, QStringLiteral("Pierwszy"), QStringLiteral("Pierwszy wpis"), commandIcon(QStringLiteral("go-first")), &Dataset::first);
    move(5, QStringLiteral("Poprzedni"), QStringLiteral("Poprzedni wpis"), commandIcon(QStringLiteral("go-previous")), &Dataset::prior);
    move(6, QStringLiteral("Następny"), QStringLiteral("Następny wpis"), commandIcon(QStringLiteral("go-next")), &Dataset::next);
    move(7, QStringLiteral("Ostatni"), QStringLiteral("Ostatni  wpis"), commandIcon(QStringLiteral("go-last")), &Dataset::last);
    connect(addButton(8, QStringLiteral("Dodaj"), QStringLiteral("Dodaj nowy wpis (Ins)"), nullptr, commandIcon(QStringLiteral("list-add"))),
            &QToolButton::clicked, this, handler([this] { AddMaterialFromStock(); }));
    connect(addButton(9, QStringLiteral("Usuń"), QStringLiteral("Usuń istniejący wpis (Del)"), nullptr, commandIcon(QStringLiteral("list-remove"))),
            &QToolButton::clicked, this, handler([this] { DeleteMaterialFromJob(); }));
    connect(addButton(10, QStringLiteral("Edytuj"), QStringLiteral("Edytuj istniejący wpis (Ctrl+E)"), nullptr, commandIcon(QStringLiteral("accessories-text-editor"))),
            &QToolButton::clicked, this, handler([this] { EditMaterialQuantity(); }));
    QToolButton* search = addButton(20, QStringLiteral("Szukaj"), QStringLiteral("Szukaj towar w otwartym dokumencie (Ctrl+F)"), nullptr, commandIcon(QStringLiteral("edit-find")));
    search->setCheckable(true);
    connect(search, &QToolButton::clicked, this, handler([this] { ToolButton20Click(); }));
    connect(addButton(11, QStringLiteral("Drukuj"), QStringLiteral("Drukuj dokument (Ctrl+P)"), nullptr, commandIcon(QStringLiteral("document-print"))),
            &QToolButton::clicked, this, handler([this] { ToolButton11Click(); }));
    connect(addButton(28, QStringLiteral("Wyślij"), QStringLiteral("Wyślij zestawienie materiałów do klienta"), nullptr, commandIcon(QStringLiteral("mail-forward"))),
            &QToolButton::clicked, this, handler([this] { ToolButton28Click(); }));
    addSeparator();
    addButton(13, QStringLiteral("Magazyn"), QStringLiteral("Magazyn"), MenuStock, commandIcon(QStringLiteral("package-x-generic")));
    addButton(15, QStringLiteral("Hurtownie"), QStringLiteral("Hurtownie elektryczne"), MenuWholesalers, commandIcon(QStringLiteral("x-office-address-book")));
    addButton(21, QStringLiteral("Zamówienia"), QStringLiteral("Zamówienia materiałów do hurtowni elektrycznych"), MenuOrders, commandIcon(QStringLiteral("edit-paste")));
    addButton(22, QStringLiteral("Wyceny"), QStringLiteral("Prośby o wycenę materiałów do hurtowni elektrycznych"), MenuRequests, commandIcon(QStringLiteral("accessories-calculator")));
    addSeparator();
    addButton(23, QStringLiteral("Protokoły"), QStringLiteral("Protokoły z pomiarów elektrycznych"), MenuProtocols, commandIcon(QStringLiteral("utilities-system-monitor")));
    addButton(26, QStringLiteral("Dokumentacja"),
              QStringLiteral("Dokumentacja - archiwizacja  robót (zdjęcia, zeskanowane plany w formacie A4, inne dokumenty w formacie *.jpg)"),
              MenuDocumentation, commandIcon(QStringLiteral("camera-photo")));
    addButton(25, QStringLiteral("Rozdzielnice"), QStringLiteral("Opisy rozdzielnic elektrycznych"), MenuSwitchboards, commandIcon(QStringLiteral("network-wired")));
    addSeparator();
    addButton(27, QStringLiteral("Oferty dla klientów"), QStringLiteral("Wyceny dla klientów"), MenuOffers, commandIcon(QStringLiteral("x-office-presentation")));
    addButton(14, QStringLiteral("Klienci"), QStringLiteral("Klienci"), MenuClients, commandIcon(QStringLiteral("system-users")));
    addButton(18, QStringLiteral("Usługi"), QStringLiteral("Usługi"), MenuServices, commandIcon(QStringLiteral("preferences-system")));
    addButton(17, QStringLiteral("Faktury"), QStringLiteral("Faktury"), MenuInvoices, commandIcon(QStringLiteral("x-office-spreadsheet")));
    for (int n : {16, 3, 5, 6, 7, 8, 9, 10, 20, 11, 28})
        toolButton(n)->setEnabled(false);
}

void MainWindow::buildCentral()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ToolBar1);
    DBGrid1 = new DbGrid(central);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid1->bind(Dbf1, {{QStringLiteral("_symbol"), QStringLiteral("Symbol/Indeks")},
                         {QStringLiteral("_nr_kat"), QStringLiteral("Nr. katalogowy")},
                         {QStringLiteral("_naz_tow"), QStringLiteral("Nazwa  towaru"), Qt::AlignLeft | Qt::AlignVCenter, 320},
                         {QStringLiteral("_jm"), QStringLiteral("J. m."), Qt::AlignCenter},
                         {QStringLiteral("_ilosc"), QStringLiteral("Ilość"), right},
                         {QStringLiteral("_cena_nett"), QStringLiteral("Cena netto"), right},
                         {QStringLiteral("_wart_nett"), QStringLiteral("Wartość netto"), right},
                         {QStringLiteral("_st_vat"), QStringLiteral("VAT %"), right},
                         {QStringLiteral("_wart_brut"), QStringLiteral("Wartość brutto"), right}});
    DBGrid1->setAccessibleName(QStringLiteral("Wykaz materiałów roboty"));
    DBGrid1->hide();
    connect(DBGrid1, &DbGrid::rowDoubleClicked, this, handler([this] { DBGrid1DblClick(); }));
    connect(DBGrid1, &DbGrid::escapePressed, this, handler([this] { SearchEscape(); }));
    layout->addWidget(DBGrid1, 1);

    // The shared search panel; this window filters by its own rule and its menu owns Ctrl+F.
    SearchPanelSetup search;
    search.columns = {{QStringLiteral("Nr.katalogowy"), QStringLiteral("_nr_kat")},
                      {QStringLiteral("Nazwa towaru"), QStringLiteral("_naz_tow")},
                      {QStringLiteral("Symbol/indeks"), QStringLiteral("_symbol")}};
    search.mode = SearchMode;
    search.columnFirst = true;
    search.findKey = false;
    Panel1 = new SearchPanel(nullptr, search, central);
    Panel1->layout()->setContentsMargins(-1, -1, -1, -1);  // the style's margins, as the grid's frame
    Label1 = Panel1->Heading;
    Label1->setAutoFillBackground(true);
    ComboBox1 = Panel1->ComboBox1;
    Edit1 = Panel1->Edit1;
    ComboBox1->setEnabled(false);
    Edit1->setEnabled(false);
    Panel1->hide();
    layout->addWidget(Panel1);
    connect(Edit1, &QLineEdit::textChanged, this, handler([this] { Edit1Change(); }));
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, handler([this] { ComboBox1Change(); }));
    setCentralWidget(central);

    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    const int widths[7] = {20, 300, 110, 120, 110, 120, 20};
    for (int i = 0; i < 7; ++i) {
        auto* l = new QLabel(statusBar());
        l->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        l->setMinimumWidth(widths[i]);
        if (i == 2 || i == 4)
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        statusBar()->addPermanentWidget(l, i == 1 ? 1 : 0);
        panels_[static_cast<size_t>(i)] = l;
    }
    setPanelText(2, QStringLiteral("Wartość netto:"));
    setPanelText(3, QStringLiteral("0,00zł"));
    setPanelText(4, QStringLiteral("Wartość brutto:"));
    setPanelText(5, QStringLiteral("0,00zł"));
}

QString MainWindow::panelText(int i) const { return panels_[static_cast<size_t>(i)]->text(); }
void MainWindow::setPanelText(int i, const QString& text) { panels_[static_cast<size_t>(i)]->setText(text); }

QToolButton* MainWindow::toolButton(int n) const
{
    return (n >= 0 && n < static_cast<int>(buttons_.size())) ? buttons_[static_cast<size_t>(n)] : nullptr;
}

void MainWindow::applyToolBarLayout(int screenWidth)
{
    const bool captions = screenWidth > 1500;
    const int height = captions ? 45 : 25;
    for (QToolButton* b : buttons_) {
        if (!b)
            continue;
        b->setToolButtonStyle(captions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        b->setFixedHeight(height);
    }
}

void MainWindow::FormCreate()
{
    setWindowTitle(BaseCaption());
    SearchMode = 1;
    JobEditable = false;
    const QScreen* screen = QGuiApplication::primaryScreen();
    applyToolBarLayout(screen ? screen->geometry().width() : 1024);
    AppDir = programDir();

    fileops::makeDir(programPath(catalogue::jobsFolder()));
    QString madeFolder;
    for (const MainTable& t : mainTables()) {
        if (t.folder != madeFolder) {
            fileops::makeDir(programPath(t.folder));
            madeFolder = t.folder;
        }
        const QString path = programPath(t.folder + QLatin1Char('/') + t.file);
        // An upgrade cut short by a crash is finished or rolled back before anything looks for the file.
        if (!t.upgradeTmp.isEmpty())
            recoverTableUpgrade(path, t.upgradeTmp);
        if (!QFileInfo::exists(path))
            CreateTableFile(programPath(t.folder), t.file, t.layout);
    }
    // Changes of two files or two rows cut short by a crash (a stock move, a rename, two rows
    // exchanged) are put right before any window opens a table.
    recoverInterruptedChanges([](const QString& told) { ui().message(told); });
}

void MainWindow::setJobControls(bool open)
{
    toolButton(16)->setEnabled(open);
    MenuClose->setEnabled(open);
    toolButton(8)->setEnabled(open);
    MenuAdd->setEnabled(open);
    Edit1->setEnabled(open);
    ComboBox1->setEnabled(open);
}

void MainWindow::Dbf1AfterOpen()
{
    DBGrid1->show();
}

void MainWindow::Dbf1AfterClose()
{
    for (int n : {3, 5, 6, 7, 8, 9, 10, 11, 16, 20, 28})
        toolButton(n)->setEnabled(false);
    for (QAction* a : {MenuClose, MenuPrint, MenuFirst, MenuPrior, MenuNext, MenuLast, MenuAdd, MenuDelete, MenuEdit,
                       MenuSearch, MenuSavePdf})
        a->setEnabled(false);
    DBGrid1->hide();
    toolButton(20)->setChecked(false);
    MenuSearch->setChecked(false);
    {
        const QSignalBlocker block(Edit1);
        Edit1->clear();
    }
    SearchText.clear();
    Edit1->setEnabled(false);
    ComboBox1->setEnabled(false);
    Panel1->hide();
    setWindowTitle(BaseCaption());
}

void MainWindow::DataSource1DataChange()
{
    const bool open = Dbf1->active();
    setJobControls(open);
    if (!open)
        return;
    const bool empty = Dbf1->atBegin() && Dbf1->atEnd();
    for (int n : {9, 10, 11, 20, 28})
        toolButton(n)->setEnabled(!empty);
    for (QAction* a : {MenuDelete, MenuEdit, MenuPrint, MenuSearch, MenuSavePdf})
        a->setEnabled(!empty);
    if (empty && !Edit1->text().isEmpty()) {
        toolButton(20)->setEnabled(true);
        MenuSearch->setEnabled(true);
    }
    toolButton(3)->setEnabled(!Dbf1->atBegin());
    toolButton(5)->setEnabled(!Dbf1->atBegin());
    MenuFirst->setEnabled(!Dbf1->atBegin());
    MenuPrior->setEnabled(!Dbf1->atBegin());
    toolButton(6)->setEnabled(!Dbf1->atEnd());
    toolButton(7)->setEnabled(!Dbf1->atEnd());
    MenuNext->setEnabled(!Dbf1->atEnd());
    MenuLast->setEnabled(!Dbf1->atEnd());
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    e->accept();
    QApplication::quit();
}
