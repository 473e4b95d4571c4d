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
GridPane gridPane(QWidget* parent, int n, const QString& title, Dataset* ds, const std::vector<GridColumn>& columns)
{
    GridPane p;
    p.pane = new QWidget(parent);
    p.layout = new QVBoxLayout(p.pane);
    p.layout->setContentsMargins(0, 0, 0, 0);
    p.heading = headingLabel(title, QStringLiteral("Label%1").arg(n), p.pane, true);
    p.layout->addWidget(p.heading);
    p.grid = new DbGrid(p.pane);
    p.grid->setObjectName(QStringLiteral("DBGrid%1").arg(n));
    p.grid->bind(ds, columns);
    p.grid->setAccessibleName(QString(title).remove(QLatin1Char('&')));
    p.heading->setBuddy(p.grid);
    p.layout->addWidget(p.grid, 1);
    return p;
}

}  // namespace

DocumentRegisterForm::DocumentRegisterForm(DocumentRegisterSetup setup, QWidget* parent)
    : QDialog(parent), setup_(std::move(setup))
{
    setObjectName(setup_.objectName);
    setWindowTitle(setup_.caption);
    setModal(true);
    Dbf1 = new Dataset(this);
    Dbf1->setObjectName(QStringLiteral("Dbf1"));
    Dbf2 = new Dataset(this);
    Dbf2->setObjectName(QStringLiteral("Dbf2"));
    Document = new OpenDocument(Dbf1, setup_.kind.numberField, this);
    Document->addTable(Dbf2);
    Register = std::make_unique<DocumentRegister>(setup_.kind, Dbf1, Document,
                                                  [this](const QString& number) { return documentTables(number); });
    buildWindow();

    auto update = handler([this] { UpdateControls(); });
    connect(Dbf1, &Dataset::dataChange, this, update);
    connect(Dbf1, &Dataset::afterClose, this, update);
    connect(Dbf2, &Dataset::dataChange, this, handler([this] { thenUpdateControls([this] { LinesChanged(); }); }));
    connect(Dbf2, &Dataset::afterClose, this, update);
    connect(Document, &OpenDocument::opened, this, handler([this] { thenUpdateControls([this] { DocumentOpened(); }); }));
    connect(Document, &OpenDocument::closed, this, handler([this] { thenUpdateControls([this] { DocumentClosed(); }); }));
}

void DocumentRegisterForm::thenUpdateControls(const std::function<void()>& step)
{
    // The controls follow the document even when the window's own step fails (its error
    // still reaches the handler's error box).
    try {
        step();
    } catch (...) {
        guarded([this] { UpdateControls(); });
        throw;
    }
    UpdateControls();
}

DocumentRegisterForm::~DocumentRegisterForm() = default;

void DocumentRegisterForm::buildWindow()
{
    auto* layout = new QVBoxLayout(this);
    // Shown only while the register table could not be opened: what is wrong with it.
    ProblemLabel = tableProblemLabel(this);
    layout->addWidget(ProblemLabel);
    ToolBar1 = textToolBar(this);
    layout->addWidget(ToolBar1);

    auto* split = new QSplitter(Qt::Vertical, this);
    Splitter1 = split;
    const GridPane upper = gridPane(split, 1, setup_.registerHeading, Dbf1, setup_.registerColumns);
    Label1 = upper.heading;
    DBGrid1 = upper.grid;
    const GridPane lower = gridPane(split, 2, setup_.linesHeading, Dbf2, setup_.lineColumns);
    Label2 = lower.heading;
    DBGrid2 = lower.grid;
    LinesLayout = lower.layout;
    split->addWidget(upper.pane);
    split->addWidget(lower.pane);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);
    layout->addWidget(split, 1);

    connect(DBGrid1, &DbGrid::rowDoubleClicked, this, handler([this] { DBGrid1DblClick(); }));
    connect(DBGrid1, &DbGrid::enterPressed, this, handler([this] { DBGrid1EnterPressed(); }));
    connect(DBGrid2, &DbGrid::rowDoubleClicked, this, handler([this] { DBGrid2DblClick(); }));
    connect(DBGrid2, &DbGrid::enterPressed, this, handler([this] { DBGrid2DblClick(); }));

    BottomLayout = new QHBoxLayout;
    if (!setup_.search.columns.empty()) {
        Search = new SearchPanel(Dbf1, setup_.search, this);
        BottomLayout->addWidget(Search);
    }
    BottomLayout->addStretch(1);
    if (setup_.chooser)
        addOkCancel(this, BottomLayout, Button1, Button2);
    layout->addLayout(BottomLayout);
    resizeWithinScreen(this, QSize(1100, 680));
}

QToolButton* DocumentRegisterForm::addToolButton(int n, const QString& caption, const QString& hint)
{
    return buttons_.add(ToolBar1, n, caption, hint);
}

void DocumentRegisterForm::addSeparator()
{
    ToolBar1->addSeparator();
}

QToolButton* DocumentRegisterForm::toolButton(int n) const
{
    return buttons_.find(n);
}

void DocumentRegisterForm::setRegisterCommands(std::vector<QWidget*> commands)
{
    registerCommands_ = std::move(commands);
    UpdateControls();
}
void DocumentRegisterForm::setDocumentCommands(std::vector<QWidget*> commands)
{
    documentCommands_ = std::move(commands);
    UpdateControls();
}
void DocumentRegisterForm::setLineCommands(std::vector<QWidget*> commands)
{
    lineCommands_ = std::move(commands);
    UpdateControls();
}

QString DocumentRegisterForm::moduleDir() const
{
    return Register->moduleDir();
}
QString DocumentRegisterForm::registerPath() const
{
    return Register->registerPath();
}
QString DocumentRegisterForm::documentDir(const QString& number) const
{
    return Register->documentDir(number);
}

std::vector<DocumentTable> DocumentRegisterForm::documentTables(const QString& number) const
{
    return {{catalogue::documentTable(number), setup_.lineLayout}};
}

bool DocumentRegisterForm::registerEmpty() const
{
    return !Dbf1->active() || Dbf1->isEmpty();
}
bool DocumentRegisterForm::documentOpen() const
{
    return Document->isOpen() && Dbf2->active();
}
bool DocumentRegisterForm::documentHasLines() const
{
    return documentOpen() && !Dbf2->isEmpty();
}
QString DocumentRegisterForm::documentValue(const QString& field) const
{
    return Document->value(field);
}
void DocumentRegisterForm::writeDocumentRow(const std::function<void(Dataset&)>& fill)
{
    Document->writeRow(fill);
}

void DocumentRegisterForm::FormCreate()
{
    openWindowTable(*Dbf1, registerPath(), onlyThisWindowAffected(setup_.caption), ProblemLabel);
    UpdateControls();
}

QString DocumentRegisterForm::CreateDocument(const std::function<void(Dataset&)>& fill)
{
    return Register->CreateDocument(fill);
}

bool DocumentRegisterForm::OpenCurrentDocument()
{
    return Register->OpenCurrentDocument();
}

void DocumentRegisterForm::DeleteCurrentDocument()
{
    Register->DeleteCurrentDocument();
}

void DocumentRegisterForm::writeLine(bool append, const std::function<void(Dataset&)>& fill)
{
    if (!documentOpen())
        throw TableError(QStringLiteral("Żaden dokument nie jest otwarty."));
    Dbf2->writeRow(append, [&] { fill(*Dbf2); });
}

void DocumentRegisterForm::DBGrid1DblClick()
{
    OpenCurrentDocument();
}

void DocumentRegisterForm::UpdateControls()
{
    // Without its register the window offers nothing but the message of what is wrong.
    ToolBar1->setEnabled(Dbf1->active());
    const bool rows = !registerEmpty();
    const bool open = documentOpen();
    const bool lines = documentHasLines();
    for (QWidget* w : registerCommands_)
        w->setEnabled(rows);
    for (QWidget* w : documentCommands_)
        w->setEnabled(open);
    for (QWidget* w : lineCommands_)
        w->setEnabled(lines);
    if (Search)
        Search->setTableOpen(Dbf1->active());
    if (Button1)
        Button1->setEnabled(rows);
}

bool DocumentRegisterForm::Choose()
{
    return ui().showModal(this) == mrOK && !registerEmpty();
}

void DocumentRegisterForm::done(int r)
{
    // An empty register offers nothing to choose: OK (however it was reached) does nothing then.
    if (r == mrOK && setup_.chooser && registerEmpty())
        return;
    QDialog::done(r);
}

void DocumentRegisterForm::reject()
{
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
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void DocumentRegisterForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    DBGrid1->setFocus();
}
