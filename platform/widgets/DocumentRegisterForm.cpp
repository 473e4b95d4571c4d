/*
 * Builds the modal document-register dialog and keeps its controls in step with two datasets: the
 * register table above and the open document's lines table below. The constructor creates both
 * datasets first, then the OpenDocument and DocumentRegister that take pointers to them, and only
 * then lays out the grids that bind to them. Signals from the datasets and from the OpenDocument
 * all end in updateControls(). The window's own hooks (linesChanged, documentOpened,
 * documentClosed) run first through thenUpdateControls. In chooser mode, done(), reject() and
 * keyPressEvent() decide when OK may close the dialog.
 */
#include "platform/widgets/DocumentRegisterForm.h"

#include "core/Catalogue.h"
#include "core/Errors.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/ToolButtons.h"
#include "platform/widgets/OpenDocument.h"
#include "platform/data/ProgramDir.h"
#include "platform/widgets/TableProblem.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A heading over a grid bound to `ds` ("Label<n>" over "DBGrid<n>"), in a pane of `parent`;
// the heading is the grid's caption (its "&" letter moves the focus to the grid).
struct GridPane {
    QWidget* pane;
    QVBoxLayout* layout;
    QLabel* heading;
    DbGrid* grid;
};
// The pane `role` ("register", "lines"): its heading "<role>Heading" over its grid "<role>Grid".
GridPane gridPane(QWidget* parent, const QString& role, const QString& title, Dataset* ds, const std::vector<GridColumn>& columns)
{
    GridPane p;
    p.pane = new QWidget(parent);
    p.layout = new QVBoxLayout(p.pane);
    p.layout->setContentsMargins(0, 0, 0, 0);
    p.heading = headingLabel(title, role + QStringLiteral("Heading"), p.pane, true);
    p.layout->addWidget(p.heading);
    p.grid = new DbGrid(p.pane);
    p.grid->setObjectName(role + QStringLiteral("Grid"));
    p.grid->bind(ds, columns);
    // The copy is needed because remove() changes the string in place and title is const; "&Lista
    // zamówień" becomes "Lista zamówień".
    p.grid->setAccessibleName(QString(title).remove(QLatin1Char('&')));
    p.heading->setBuddy(p.grid);
    // Stretch 1 gives the grid all spare height, while the heading keeps its natural size.
    p.layout->addWidget(p.grid, 1);
    return p;
}

}  // namespace

// Order matters: OpenDocument and DocumentRegister keep pointers to the datasets, and
// buildWindow() binds the grids to them. The documentTables lambda calls through this, so a call
// made after construction reaches a subclass override.
DocumentRegisterForm::DocumentRegisterForm(DocumentRegisterSetup setup, QWidget* parent)
    : QDialog(parent), setup_(std::move(setup))
{
    setObjectName(setup_.objectName);
    setWindowTitle(setup_.caption);
    setModal(true);
    registerTable = new Dataset(this);
    registerTable->setObjectName(QStringLiteral("registerTable"));
    linesTable = new Dataset(this);
    linesTable->setObjectName(QStringLiteral("linesTable"));
    document = new OpenDocument(registerTable, setup_.kind.numberField, this);
    document->addTable(linesTable);
    documentRegister = std::make_unique<DocumentRegister>(setup_.kind, registerTable, document,
                                                  [this](const QString& number) { return documentTables(number); });
    buildWindow();

    // updateControls is virtual; these connections fire only after construction, so a subclass's
    // override is the one that runs.
    auto update = handler([this] { updateControls(); });
    connect(registerTable, &Dataset::dataChange, this, update);
    connect(registerTable, &Dataset::afterClose, this, update);
    // A lines change, an open and a close first run the window's virtual hook and then refresh the
    // controls, so the hook's changes are reflected.
    connect(linesTable, &Dataset::dataChange, this, handler([this] { thenUpdateControls([this] { linesChanged(); }); }));
    connect(linesTable, &Dataset::afterClose, this, update);
    connect(document, &OpenDocument::opened, this, handler([this] { thenUpdateControls([this] { documentOpened(); }); }));
    connect(document, &OpenDocument::closed, this, handler([this] { thenUpdateControls([this] { documentClosed(); }); }));
}

// On failure, updateControls runs inside guarded so an error from it cannot replace the original
// exception, which is rethrown unchanged.
void DocumentRegisterForm::thenUpdateControls(const std::function<void()>& step)
{
    // The controls follow the document even when the window's own step fails (its error
    // still reaches the handler's error box).
    try {
        step();
    } catch (...) {
        guarded([this] { updateControls(); });
        throw;
    }
    updateControls();
}

DocumentRegisterForm::~DocumentRegisterForm() = default;

// Top to bottom: the problem label, the tool bar, the splitter holding both grids (taking all
// spare height), and the bottom row.
void DocumentRegisterForm::buildWindow()
{
    auto* layout = new QVBoxLayout(this);
    // Shown only while the register table could not be opened: what is wrong with it.
    problemLabel = tableProblemLabel(this);
    layout->addWidget(problemLabel);
    toolBar = textToolBar(this);
    layout->addWidget(toolBar);

    auto* split = new QSplitter(Qt::Vertical, this);
    panes = split;
    const GridPane upper = gridPane(split, QStringLiteral("register"), setup_.registerHeading, registerTable, setup_.registerColumns);
    registerHeading = upper.heading;
    registerGrid = upper.grid;
    const GridPane lower = gridPane(split, QStringLiteral("lines"), setup_.linesHeading, linesTable, setup_.lineColumns);
    linesHeading = lower.heading;
    linesGrid = lower.grid;
    linesLayout = lower.layout;
    split->addWidget(upper.pane);
    split->addWidget(lower.pane);
    // Equal stretch factors share extra height evenly between the register and lines panes;
    // non-collapsible children keep either pane from being dragged to nothing.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);
    layout->addWidget(split, 1);

    connect(registerGrid, &DbGrid::rowDoubleClicked, this, handler([this] { openOnDoubleClick(); }));
    // Enter goes through openOnEnter, which defaults to the double-click action; a window can make
    // the two differ.
    connect(registerGrid, &DbGrid::enterPressed, this, handler([this] { openOnEnter(); }));
    connect(linesGrid, &DbGrid::rowDoubleClicked, this, handler([this] { lineDoubleClicked(); }));
    connect(linesGrid, &DbGrid::enterPressed, this, handler([this] { lineDoubleClicked(); }));

    bottomLayout = new QHBoxLayout;
    // registerSearch stays nullptr without search columns, and updateControls checks for that.
    if (!setup_.search.columns.empty()) {
        registerSearch = new SearchPanel(registerTable, setup_.search, this);
        bottomLayout->addWidget(registerSearch);
    }
    bottomLayout->addStretch(1);
    // okButton and cancelButton stay nullptr unless the window is a chooser.
    if (setup_.chooser)
        addOkCancel(this, bottomLayout, okButton, cancelButton);
    layout->addLayout(bottomLayout);
    resizeWithinScreen(this, QSize(1100, 680));
}

QToolButton* DocumentRegisterForm::addToolButton(const QString& objectName, const QString& caption, const QString& hint)
{
    return buttons_.add(toolBar, objectName, caption, hint);
}

void DocumentRegisterForm::addSeparator()
{
    toolBar->addSeparator();
}

// Each setter refreshes at once, so newly listed widgets take the current state without waiting
// for the next data change.
void DocumentRegisterForm::setRegisterCommands(std::vector<QWidget*> commands)
{
    registerCommands_ = std::move(commands);
    updateControls();
}
void DocumentRegisterForm::setDocumentCommands(std::vector<QWidget*> commands)
{
    documentCommands_ = std::move(commands);
    updateControls();
}
void DocumentRegisterForm::setLineCommands(std::vector<QWidget*> commands)
{
    lineCommands_ = std::move(commands);
    updateControls();
}

QString DocumentRegisterForm::moduleDir() const
{
    return documentRegister->moduleDir();
}
QString DocumentRegisterForm::registerPath() const
{
    return documentRegister->registerPath();
}
QString DocumentRegisterForm::documentDir(const QString& number) const
{
    return documentRegister->documentDir(number);
}

// One table per document: the lines file for this number, laid out as setup_.lineLayout; it is
// also the table shown in linesGrid.
std::vector<DocumentTable> DocumentRegisterForm::documentTables(const QString& number) const
{
    return {{catalogue::documentTable(number), setup_.lineLayout}};
}

bool DocumentRegisterForm::registerEmpty() const
{
    // A register that is not open counts as empty, so register commands and OK stay disabled.
    return !registerTable->active() || registerTable->isEmpty();
}
bool DocumentRegisterForm::documentOpen() const
{
    // Both must hold: the document is open and its lines table is active.
    return document->isOpen() && linesTable->active();
}
bool DocumentRegisterForm::documentHasLines() const
{
    return documentOpen() && !linesTable->isEmpty();
}
QString DocumentRegisterForm::documentValue(const QString& field) const
{
    return document->value(field);
}
void DocumentRegisterForm::writeDocumentRow(const std::function<void(Dataset&)>& fill)
{
    document->writeRow(fill);
}

void DocumentRegisterForm::openRegister()
{
    // The refresh after opening matters on failure too, because an inactive register disables the
    // whole tool bar.
    openWindowTable(*registerTable, registerPath(), onlyThisWindowAffected(setup_.caption), problemLabel);
    updateControls();
}

QString DocumentRegisterForm::createDocument(const std::function<void(Dataset&)>& fill)
{
    return documentRegister->createDocument(fill);
}

bool DocumentRegisterForm::openCurrentDocument()
{
    return documentRegister->openCurrentDocument();
}

void DocumentRegisterForm::deleteCurrentDocument()
{
    documentRegister->deleteCurrentDocument();
}

void DocumentRegisterForm::writeLine(bool append, const std::function<void(Dataset&)>& fill)
{
    // The check comes first so `fill` never runs against a closed lines table.
    if (!documentOpen())
        throw TableError(QStringLiteral("Żaden dokument nie jest otwarty."));
    linesTable->writeRow(append, [&] { fill(*linesTable); });
}

void DocumentRegisterForm::openOnDoubleClick()
{
    openCurrentDocument();
}

// The three states nest: lines implies open. Example: a register with 3 rows and no open document
// enables the register commands and OK, but disables the document and line commands.
void DocumentRegisterForm::updateControls()
{
    // Without its register the window offers nothing but the message of what is wrong.
    toolBar->setEnabled(registerTable->active());
    const bool rows = !registerEmpty();
    const bool open = documentOpen();
    const bool lines = documentHasLines();
    for (QWidget* w : registerCommands_)
        w->setEnabled(rows);
    for (QWidget* w : documentCommands_)
        w->setEnabled(open);
    for (QWidget* w : lineCommands_)
        w->setEnabled(lines);
    if (registerSearch)
        registerSearch->setTableOpen(registerTable->active());
    if (okButton)
        okButton->setEnabled(rows);
}

bool DocumentRegisterForm::choose()
{
    // False on any other modal result, and also when the register is empty once the dialog closes.
    return ui().showModal(this) == mrOK && !registerEmpty();
}

// Only OK is blocked; cancel results pass through to QDialog::done.
void DocumentRegisterForm::done(int r)
{
    // An empty register offers nothing to choose: OK (however it was reached) does nothing then.
    if (r == mrOK && setup_.chooser && registerEmpty())
        return;
    QDialog::done(r);
}

void DocumentRegisterForm::reject()
{
    // In chooser mode, Esc and the close box go through done(mrCancel), so the modal result is
    // mrCancel rather than QDialog's own rejected code.
    if (setup_.chooser)
        done(mrCancel);
    else
        QDialog::reject();
}

void DocumentRegisterForm::keyPressEvent(QKeyEvent* e)
{
    // Enter in a grid is the grid's own (open a document, edit a line); elsewhere it does not
    // close the window unless the window is a chooser.
    if (!setup_.chooser && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        // The accepted event stops QDialog's default handling, which would otherwise fire the
        // default button and close the window.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void DocumentRegisterForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Focus is set after the base show so it lands on the register grid each time the window
    // appears.
    registerGrid->setFocus();
}
