/*
 * Runs the works documentation window: a register of documentations, each made for a job returned
 * by chooseJob, the open documentation's list of named JPG documents, and an ImageViewer beside
 * the lists. Adding a document copies the picture into the documentation's folder and then writes
 * its row, removing the copy if the row fails. Renaming goes through a TwoStepChange that covers
 * both the file and the row. The copy commands hold a BusyScope, and every command handler, reject
 * and updateControls check busy_ while it lasts. The print button follows the viewer's fitFactor
 * after a zoom step or printer setup, and the full view hides the tool bar, lists and search.
 */
#include "techdocs/WorksDocumentationWindow.h"

#include "core/Catalogue.h"
#include "core/DocumentNumbers.h"
#include "core/Errors.h"
#include "core/SafeNames.h"
#include "platform/data/FieldCaptions.h"
#include "platform/widgets/EntryDialogs.h"
#include "platform/widgets/FileCopy.h"
#include "platform/data/ChangeJournal.h"
#include "platform/data/FileOps.h"
#include "platform/data/JournalMessages.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/OpenDocument.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/CopyProgressWindow.h"
#include "platform/widgets/FolderChooser.h"
#include "platform/widgets/Widgets.h"
#include "techdocs/ImageViewer.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Global pointer to the window; the destructor clears it only when it still points at the instance
// being destroyed, so a newer window is never unset by an older one.
WorksDocumentationWindow* worksDocumentationWindow = nullptr;

namespace layouts {
// Layout of each documentation's own list table: the documentation number in _numer and the
// document name in _doc_name, both 100-character text fields; kDocNameWidth matches the second
// width.
TableLayout documentationFileTable()
{
    return {{QStringLiteral("_numer"), FieldType::Char, 100}, {QStringLiteral("_doc_name"), FieldType::Char, 100}};
}
}  // namespace layouts

namespace {
// The window's texts.
namespace msg {
const QString kCaption = QStringLiteral("Dokumentacja robót elektrycznych");
const QString kFullCaption =
    QStringLiteral("Dokumentacja robót elektrycznych (kliknij podwójnie, żeby powrócić do normalnego widoku)");
const QString kExists = QStringLiteral("Plik o podanej nazwie już istnieje");
const QString kCopied = QStringLiteral("Kopiowanie pliku ukończone.");
const QString kImported = QStringLiteral("Kopiowanie plików ukończone. Możesz usunąć folder źródłowy");
const QString kCopying = QStringLiteral("Kopiowanie plików...");
const QString kCannotOpen = QStringLiteral("Nie można otworzyć pliku.");
const QString kNameCaption = QStringLiteral("Nazwa dokumentu");
const QString kDeleteDocumentation = QStringLiteral("Czy chcesz usunąć dokumentację dla %1 %2?");
const QString kDeleteDocument = QStringLiteral("Czy chcesz usunąć dokument %1?");
const QString kSkipped = QStringLiteral("Plik „%1” nie został dodany: %2");
const QString kZoomInLimit = QStringLiteral("Obrazu nie można bardziej powiększyć.");
const QString kZoomOutLimit = QStringLiteral("Obrazu nie można bardziej pomniejszyć.");
}  // namespace msg

// Used both as the name dialog's length limit and as the width checked for storability, so a typed
// name and the field that stores it agree.
constexpr int kDocNameWidth = 100;

// Empty when `name` may name a document (and its file) in a list in `codePage`; otherwise the
// Polish reason.
QString documentNameError(const QString& name, const CodePage& codePage)
{
    // The file-name rule is checked first, so a name that cannot be a file's base name is reported
    // before any check against the code page.
    const QString e = fileBaseNameError(name, QStringLiteral("nazwa dokumentu"));
    if (!e.isEmpty())
        return e;
    return unstorableTextMessage(codePage, msg::kNameCaption, name, kDocNameWidth);
}

// A step that undoes a failed command; its own failure is not reported over the first one.
template <class F>
void undo(F&& f)
{
    // Called only inside catch blocks just before a bare throw, where an escaping exception would
    // replace the one already in flight.
    try {
        f();
    } catch (...) {
    }
}

// A plain copy: the bytes go into a new file beside `target`, which then takes its name.
void copyPlain(const QString& source, const QString& target)
{
    // The whole file is read into memory. A read error after a successful open gets its own
    // message, separate from an open failure.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Nie można otworzyć pliku: %1").arg(QDir::toNativeSeparators(source)));
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("Błąd odczytu pliku: %1").arg(QDir::toNativeSeparators(source)));
    fileops::writeFileAtomic(target, bytes);
}

// The JPG files of `folder` (any letter case of the extension), in name order.
QFileInfoList jpgFiles(const QString& folder)
{
    QFileInfoList out;
    // QDir::Files leaves out folders. The suffix test takes the part after the last dot, so JPG,
    // Jpg and jpg all match. Name | IgnoreCase orders a.jpg, B.JPG, c.jpg alphabetically rather
    // than by letter case.
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (fi.suffix().compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0)
            out << fi;
    return out;
}

// Describes the register to the base form: the documentation table keyed on _numer, the client and
// job name as register columns, the document name as the one list column, and a search over either
// name column with the column chooser first.
DocumentRegisterSetup documentationSetup()
{
    DocumentRegisterSetup s;
    s.objectName = QStringLiteral("WorksDocumentationWindow");
    s.caption = msg::kCaption;
    const catalogue::TableEntry& table = catalogue::table(catalogue::Table::Documentation);
    s.kind = {table.folder, table.file, QStringLiteral("_numer"),
              QStringLiteral("DE"),           catalogue::documentationCounterFile(),           QStringLiteral("DN")};
    s.registerHeading = QStringLiteral("&Lista robót elektrycznych");
    s.linesHeading = QStringLiteral("&Zawartość dokumentów roboty elektrycznej");
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    s.registerColumns = {{QStringLiteral("_nazwa_inw"), QStringLiteral("Nazwa (imię i nazwisko) inwestora"), left, 280},
                         {QStringLiteral("_naz_rob"), QStringLiteral("Nazwa roboty"), left, 250}};
    s.lineColumns = {{QStringLiteral("_doc_name"), QStringLiteral("Nazwa dokumentu"), left, 500}};
    s.lineLayout = layouts::documentationFileTable();
    s.search.columns = {{QStringLiteral("Nazwa inwestora"), QStringLiteral("_nazwa_inw")},
                        {QStringLiteral("Nazwa roboty"), QStringLiteral("_naz_rob")}};
    s.search.mode = 1;
    s.search.objectName = QStringLiteral("searchPanel");
    s.search.headingName = QStringLiteral("searchHeading");
    s.search.columnCaption = QStringLiteral("&Szukaj w");
    s.search.boxCaption = QStringLiteral("&Tekst");
    s.search.columnFirst = true;
    return s;
}
}  // namespace

// Marks the window busy for the length of a long command (copy, import); the controls follow
// at its start and at its end, on every path.
struct BusyScope {
    // The guard is emplaced before updateControls, so the refresh already sees busy_ set and
    // disables the commands.
    explicit BusyScope(WorksDocumentationWindow* f) : form(f)
    {
        guard.emplace(form->busy_);
        form->updateControls();
    }
    // The guard is reset before the refresh, so the controls are recomputed as idle; as a
    // destructor this also runs when the command throws.
    ~BusyScope()
    {
        guard.reset();
        form->updateControls();
    }
    WorksDocumentationWindow* form;
    std::optional<BusyGuard> guard;
};

// Builds the tool bar, moves the base form's panes into a horizontal splitter next to the image
// viewer, wires every button through handler, and finally opens the register.
WorksDocumentationWindow::WorksDocumentationWindow(QWidget* parent) : DocumentRegisterForm(documentationSetup(), parent)
{
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);

    newDocumentationButton = addToolButton(QStringLiteral("newDocumentationButton"), QStringLiteral("Nowa robota"), QStringLiteral("Nowa robota (dokumentacja)"));
    deleteDocumentationButton = addToolButton(QStringLiteral("deleteDocumentationButton"), QStringLiteral("Usuń robotę"), QStringLiteral("Usuń robotę (dokumentację)"));
    addSeparator();
    addDocumentButton = addToolButton(QStringLiteral("addDocumentButton"), QStringLiteral("Dodaj dokument"), QStringLiteral("Dodaj nowy dokument (Tylko pliki jpg)"));
    addFolderButton = addToolButton(QStringLiteral("addFolderButton"), QStringLiteral("Dodaj dokumenty"),
                                 QStringLiteral("Dodaj do dokumentów całą zawartość folderu (Tylko pliki jpg)"));
    deleteDocumentButton = addToolButton(QStringLiteral("deleteDocumentButton"), QStringLiteral("Usuń dokument"), QStringLiteral("Usuń dokument"));
    renameDocumentButton = addToolButton(QStringLiteral("renameDocumentButton"), QStringLiteral("Edycja dokumentu"), QStringLiteral("Edytuj dokument"));
    addSeparator();
    printButton = addToolButton(
        QStringLiteral("printButton"), QStringLiteral("Drukuj"),
        QStringLiteral("Drukuj dokument (Przed wydrukiem odpowiednio pomniejsz lub powiększ wyświetlony obraz)"));
    printerSetupButton = addToolButton(QStringLiteral("printerSetupButton"), QStringLiteral("Ustawienia drukarki"), QStringLiteral("Ustawienia drukarki"));
    addSeparator();
    zoomInButton = addToolButton(QStringLiteral("zoomInButton"), QStringLiteral("Powiększ"), QString());
    zoomOutButton = addToolButton(QStringLiteral("zoomOutButton"), QStringLiteral("Zmniejsz"), QString());
    fullViewButton = addToolButton(QStringLiteral("fullViewButton"), QStringLiteral("Pełny widok"), QStringLiteral("Powiększ zdjęcie do pełnego formularza"));
    // Printing and zooming stay off until lineDoubleClicked shows a picture.
    for (QToolButton* b : {printButton, printerSetupButton, zoomInButton, zoomOutButton})
        b->setEnabled(false);

    // The lists on the left, the image on the right.
    listsPanel = panes;
    listsPanel->setObjectName(QStringLiteral("listsPanel"));
    imageViewer = new ImageViewer;
    imageSplitter = new QSplitter(Qt::Horizontal, this);
    imageSplitter->setObjectName(QStringLiteral("imageSplitter"));
    // The splitter takes the panes' place in the layout while panes is still there to be found;
    // only after that is panes moved into the splitter.
    layout()->replaceWidget(listsPanel, imageSplitter);
    imageSplitter->addWidget(listsPanel);
    imageSplitter->addWidget(imageViewer);
    imageSplitter->setChildrenCollapsible(false);
    // With stretch 0 for the lists and 1 for the image, resizing the window changes only the image
    // side.
    imageSplitter->setStretchFactor(0, 0);
    imageSplitter->setStretchFactor(1, 1);
    // Of the 1372-pixel initial width later passed to resizeWithinScreen, 570 go to the lists and
    // 802 to the image.
    imageSplitter->setSizes({570, 1372 - 570});

    // The search under the lists.
    searchPanel = registerSearch;
    searchHeading = registerSearch->heading;
    searchColumnCombo = registerSearch->searchColumnCombo;
    searchEdit = registerSearch->searchEdit;
    searchEdit->setMaxLength(100);
    // Ctrl+F in the full view brings the lists back with the search.
    connect(registerSearch, &SearchPanel::showRequested, this, [this] {
        if (!listsPanel->isVisibleTo(this))
            toggleFullView();
    });

    connect(newDocumentationButton, &QToolButton::clicked, this, handler([this] { newDocumentation(); }));
    connect(deleteDocumentationButton, &QToolButton::clicked, this, handler([this] { deleteDocumentation(); }));
    connect(addDocumentButton, &QToolButton::clicked, this, handler([this] { addDocument(); }));
    connect(addFolderButton, &QToolButton::clicked, this, handler([this] { addFolderDocuments(); }));
    connect(deleteDocumentButton, &QToolButton::clicked, this, handler([this] { deleteDocument(); }));
    connect(renameDocumentButton, &QToolButton::clicked, this, handler([this] { renameDocument(); }));
    connect(printButton, &QToolButton::clicked, this, handler([this] { printImage(); }));
    connect(printerSetupButton, &QToolButton::clicked, this, handler([this] { setUpPrinter(); }));
    connect(zoomInButton, &QToolButton::clicked, this, handler([this] { zoomIn(); }));
    connect(zoomOutButton, &QToolButton::clicked, this, handler([this] { zoomOut(); }));
    connect(fullViewButton, &QToolButton::clicked, this, handler([this] { showFullView(); }));
    connect(imageViewer, &ImageViewer::fullViewRequested, this, handler([this] { toggleFullView(); }));

    setRegisterCommands({deleteDocumentationButton});
    setDocumentCommands({addDocumentButton, addFolderButton});
    setLineCommands({deleteDocumentButton, renameDocumentButton});
    // The image area beside the lists comes after them in the Tab order, the search last.
    setTabChain({linesGrid, imageViewer, searchColumnCombo, searchEdit});
    resizeWithinScreen(this, QSize(1372, 688));
    openRegister();
    // The current documentation folder starts at the module folder. newDocumentation sets it to
    // the new documentation's folder, and openOnDoubleClick resets it.
    documentationDir = moduleDir() + QLatin1Char('/');
}

WorksDocumentationWindow::~WorksDocumentationWindow()
{
    if (worksDocumentationWindow == this)
        worksDocumentationWindow = nullptr;
}

void WorksDocumentationWindow::updateControls()
{
    DocumentRegisterForm::updateControls();
    // While busy, all six editing commands are disabled over whatever the base form enabled.
    // Otherwise only the new-documentation button is forced on, and the rest keep the base form's
    // state.
    if (busy_.busy()) {
        for (QToolButton* b : {newDocumentationButton, deleteDocumentationButton, addDocumentButton, addFolderButton, deleteDocumentButton, renameDocumentButton})
            if (b)
                b->setEnabled(false);
    } else if (newDocumentationButton) {
        newDocumentationButton->setEnabled(true);
    }
}

void WorksDocumentationWindow::reject()
{
    // Closing is refused while busy, so Esc or the close button cannot end the window during a
    // copy or an import.
    if (busy_.busy())
        return;  // a copy is running
    DocumentRegisterForm::reject();
}

void WorksDocumentationWindow::newDocumentation()
{
    // chooseJob is assigned from outside the window; until it is set, no documentation can be
    // created.
    if (busy_.busy() || !chooseJob)
        return;
    const std::optional<Job> job = chooseJob();
    if (!job)
        return;
    searchEdit->clear();  // the whole register: the new row is shown
    const QString number = createDocument([&](Dataset& d) {
        d.setValue(QStringLiteral("_nazwa_inw"), job->client);
        d.setValue(QStringLiteral("_naz_rob"), job->job);
    });
    // The new documentation's folder becomes the current one.
    documentationDir = documentDir(number);
}

void WorksDocumentationWindow::deleteDocumentation()
{
    // An empty register has nothing to delete. The confirmation question names the client and the
    // job of the current row.
    if (busy_.busy() || registerEmpty())
        return;
    const QString q = msg::kDeleteDocumentation.arg(registerTable->value(QStringLiteral("_nazwa_inw")),
                                                    registerTable->value(QStringLiteral("_naz_rob")));
    if (ui().question(q) != UiServices::Answer::Yes)
        return;
    deleteCurrentDocument();
    // The viewer may still show a picture of the removed documentation, so the picture is cleared
    // and its commands are disabled.
    for (QToolButton* b : {printButton, printerSetupButton, zoomInButton, zoomOutButton})
        b->setEnabled(false);
    imageViewer->clear();
}

void WorksDocumentationWindow::openOnDoubleClick()
{
    if (busy_.busy())
        return;
    documentationDir = moduleDir() + QLatin1Char('/');
    openCurrentDocument();
}

void WorksDocumentationWindow::addDocument()
{
    // An open documentation is required, because both the file's folder and the row's number come
    // from document.
    if (busy_.busy() || !documentOpen())
        return;
    const QString source = ui().openPicture(QStringLiteral("Wybierz plik JPG"), QString(), QStringLiteral("JPG (*.jpg *.JPG)"));
    if (source.isEmpty())
        return;
    const std::optional<QString> name = askName(msg::kNameCaption, QString(), kDocNameWidth);
    if (!name)
        return;
    // The name is checked against the list table's code page before any file is touched.
    if (const QString e = documentNameError(*name, linesTable->table().codePage()); !e.isEmpty()) {
        ui().message(e);
        return;
    }
    // The target is <folder>/<name>.jpg: for example, the name Plan in folder F gives F/Plan.jpg.
    // An existing file of that name stops the command rather than being overwritten.
    copyTarget = QDir(document->folder()).filePath(*name + QStringLiteral(".jpg"));
    if (QFileInfo::exists(copyTarget)) {
        ui().message(msg::kExists);
        return;
    }
    // From here until return or throw, the window counts as busy.
    BusyScope busy(this);
    // The number is read before the copy, so the row names the same documentation whose folder
    // received the file.
    const QString number = document->number();
    // A failed copy throws here, before any row exists.
    copyFileWithProgress(source, copyTarget);
    try {
        writeLine(true, [&](Dataset& d) {
            d.setValue(QStringLiteral("_numer"), number);
            d.setValue(QStringLiteral("_doc_name"), *name);
        });
    } catch (...) {
        copyProgressWindow->finish();
        undo([&] { fileops::removeFile(copyTarget); });
        throw;
    }
    copyProgressWindow->finish();
    ui().message(msg::kCopied);
}

void WorksDocumentationWindow::addFolderDocuments()
{
    if (busy_.busy() || !documentOpen())
        return;
    // Clearing the chooser's field makes each import start from an empty folder entry.
    folderChooser->folderEdit->clear();
    if (ui().showModal(folderChooser) != mrOK)
        return;
    // The folder and the number are taken once, before the loop, so every imported file and row
    // belong to the same documentation.
    const QString sourceDir = folderChooser->folder();
    const QString folder = document->folder();
    const QString number = document->number();
    BusyScope busy(this);
    const QFileInfoList files = jpgFiles(sourceDir);
    copyProgressWindow->start();
    // The local struct's destructor closes the progress window on every exit, including an
    // exception thrown by copyPlain or writeLine.
    struct Progress {
        ~Progress() { copyProgressWindow->finish(); }
    } progress;
    copyProgressWindow->setText(msg::kCopying);
    // The maximum counts every JPG found, skipped ones included, while the position advances only
    // on success. For example, with five files and one skipped, the run ends at position four.
    copyProgressWindow->setMaximum(static_cast<int>(files.size()));
    copyProgressWindow->setPosition(0);
    // Lets the progress window paint before the first copy starts.
    CopyProgressWindow::processPendingEvents();
    int copied = 0;
    for (const QFileInfo& fi : files) {
        // completeBaseName keeps everything before the last dot: a.b.JPG gives the name a.b,
        // stored as a.b.jpg.
        const QString name = fi.completeBaseName();
        if (const QString e = documentNameError(name, linesTable->table().codePage()); !e.isEmpty()) {
            ui().message(msg::kSkipped.arg(fi.fileName(), e));
            continue;
        }
        copyTarget = QDir(folder).filePath(name + QStringLiteral(".jpg"));
        // An existing file is skipped with a message and the import goes on with the next file;
        // the counter does not advance.
        if (QFileInfo::exists(copyTarget)) {
            ui().message(msg::kExists);
            continue;
        }
        // A failed copy throws out of the loop. Files imported before it stay, together with their
        // rows.
        copyPlain(fi.filePath(), copyTarget);
        try {
            writeLine(true, [&](Dataset& d) {
                d.setValue(QStringLiteral("_numer"), number);
                d.setValue(QStringLiteral("_doc_name"), name);
            });
        } catch (...) {
            undo([&] { fileops::removeFile(copyTarget); });
            throw;
        }
        copyProgressWindow->setPosition(++copied);
        CopyProgressWindow::processPendingEvents();
    }
    copyProgressWindow->finish();
    ui().message(msg::kImported);
}

// Builds the current row's picture path from _numer and _doc_name, after checking that the number
// parses as a yearly number with this kind's prefix. On a bad number it fills *problem and returns
// an empty path. Callers test problem, not the path, and problem must not be null.
QString WorksDocumentationWindow::documentImage(QString* problem) const
{
    const QString number = linesTable->value(QStringLiteral("_numer"));
    if (!parseYearlyNumber(kind().prefix, number)) {
        *problem = docmsg::kBadNumber.arg(number);
        return {};
    }
    return QDir(documentDir(number)).filePath(linesTable->value(QStringLiteral("_doc_name")) + QStringLiteral(".jpg"));
}

void WorksDocumentationWindow::renameDocument()
{
    if (busy_.busy() || !documentHasLines())
        return;
    const QString old = linesTable->value(QStringLiteral("_doc_name"));
    QString problem;
    // renameSource is the current row's picture in its documentation folder.
    renameSource = documentImage(&problem);
    if (!problem.isEmpty()) {
        ui().message(problem);
        return;
    }
    const std::optional<QString> name = askName(msg::kNameCaption, old, kDocNameWidth);
    if (!name)
        return;
    if (const QString e = documentNameError(*name, linesTable->table().codePage()); !e.isEmpty()) {
        ui().message(e);
        return;
    }
    // The new name stays in the old file's folder, so renaming never moves a picture to another
    // documentation.
    copyTarget = QFileInfo(renameSource).dir().filePath(*name + QStringLiteral(".jpg"));
    if (QFileInfo::exists(copyTarget)) {
        ui().message(msg::kExists);
        return;
    }
    if (!documentOpen())
        throw TableError(QStringLiteral("Żaden dokument nie jest otwarty."));
    // The file and its row as one change: after a failure, or a crash at any step, they agree.
    TwoStepChange change(journalmsg::renameDocumentationPicture(old, *name, linesTable->value(QStringLiteral("_numer"))),
                         journalmsg::renameUndone());
    change.renameFile(renameSource, copyTarget);
    change.editRow(*linesTable, linesTable->bookmark(), {{QStringLiteral("_doc_name"), *name}});
    change.run();
}

void WorksDocumentationWindow::deleteDocument()
{
    if (busy_.busy() || !documentHasLines())
        return;
    // Only the row is removed; no file operation is made here.
    if (ui().question(msg::kDeleteDocument.arg(linesTable->value(QStringLiteral("_doc_name")))) != UiServices::Answer::Yes)
        return;
    linesTable->remove();
}

void WorksDocumentationWindow::lineDoubleClicked()
{
    if (!documentHasLines())
        return;
    QString problem;
    const QString path = documentImage(&problem);
    if (!problem.isEmpty()) {
        ui().message(problem);
        return;
    }
    // If showFile fails, the zoom and print buttons keep the state they had before.
    if (!imageViewer->showFile(path)) {
        ui().message(msg::kCannotOpen);
        return;
    }
    printerSetupButton->setEnabled(true);
    zoomInButton->setEnabled(true);
    zoomOutButton->setEnabled(true);
    printButton->setEnabled(false);  // until a zoom step or the printer setup finds it fits
}

void WorksDocumentationWindow::zoom(double factor)
{
    // A refused step reports the limit only when a picture is shown, choosing the message by
    // direction: a factor above 1 zooms in. After a snapped step the print button keeps its state;
    // otherwise it is enabled exactly when fitFactor is at least 1.
    const ZoomStep step = imageViewer->zoom(factor);
    if (step.refused) {
        if (imageViewer->hasPicture())
            ui().message(factor > 1 ? msg::kZoomInLimit : msg::kZoomOutLimit);
        return;
    }
    if (!step.snapped)
        printButton->setEnabled(imageViewer->fitFactor() >= 1);
}

void WorksDocumentationWindow::zoomIn() { zoom(kZoomIn); }
void WorksDocumentationWindow::zoomOut() { zoom(kZoomOut); }

void WorksDocumentationWindow::printImage()
{
    imageViewer->print();
}

void WorksDocumentationWindow::setUpPrinter()
{
    // A cancelled printer dialog leaves the print button as it was; after a confirmed one, the fit
    // is checked again through fitFactor.
    if (!ui().printerDialog())
        return;
    printButton->setEnabled(imageViewer->fitFactor() >= 1);
}

bool WorksDocumentationWindow::switchPanels()
{
    // The new state is the opposite of the lists' current visibility, and the tool bar, lists and
    // search follow it together; true means the normal view is back. isVisibleTo makes the result
    // independent of whether the window itself is shown.
    const bool show = !listsPanel->isVisibleTo(this);
    toolBar->setVisible(show);
    listsPanel->setVisible(show);
    searchPanel->setVisible(show);
    return show;
}

void WorksDocumentationWindow::showFullView()
{
    // Unlike toggleFullView, this sets the full-view caption whatever switchPanels returned.
    switchPanels();
    setWindowTitle(msg::kFullCaption);
}

void WorksDocumentationWindow::toggleFullView()
{
    setWindowTitle(switchPanels() ? msg::kCaption : msg::kFullCaption);
}

void WorksDocumentationWindow::keyPressEvent(QKeyEvent* e)
{
    // Esc in the full view brings the lists back; the window stays.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && !listsPanel->isVisibleTo(this)) {
        toggleFullView();
        e->accept();
        return;
    }
    // Any other key, and Esc in the normal view, go to the base form.
    DocumentRegisterForm::keyPressEvent(e);
}
