#include "techdocs/NotesWindow.h"

#include "platform/data/Dataset.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbMemo.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/Guard.h"
#include "platform/data/ProgramDir.h"
#include "platform/widgets/TableProblem.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

NotesWindow* notesWindow = nullptr;

NotesWindow::NotesWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NotesWindow"));
    setWindowTitle(QStringLiteral("Notatki"));
    Dbf1 = new Dataset(this);

    DBNavigator1 = new DbNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));

    DBGrid1 = new DbGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBMemo1 = new DbMemo;
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));

    auto* listPane = new QWidget;
    auto* listBox = new QVBoxLayout(listPane);
    listBox->setContentsMargins(0, 0, 0, 0);
    listBox->addWidget(captionFor(DBGrid1, QStringLiteral("&Lista notatek"), listPane));
    listBox->addWidget(DBGrid1);
    auto* textPane = new QWidget;
    auto* textBox = new QVBoxLayout(textPane);
    textBox->setContentsMargins(0, 0, 0, 0);
    textBox->addWidget(captionFor(DBMemo1, QStringLiteral("&Treść notatki"), textPane));
    textBox->addWidget(DBMemo1);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(listPane);
    Splitter1->addWidget(textPane);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setSizes({285, 892 - 285});

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MenuItem1 = PopupMenu1->addAction(QStringLiteral("Nowa notatka"));
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    MenuItem1->setShortcut(QKeySequence(Qt::Key_Insert));
    MenuItem2 = PopupMenu1->addAction(QStringLiteral("Usuń notatkę"));
    MenuItem2->setObjectName(QStringLiteral("MenuItem2"));
    MenuItem2->setShortcut(QKeySequence(Qt::Key_Delete));
    MenuItem2->setEnabled(false);
    // The short-cuts act only while the list itself has the focus (not its title editor).
    for (QAction* a : {MenuItem1, MenuItem2}) {
        a->setShortcutContext(Qt::WidgetShortcut);
        DBGrid1->addAction(a);
    }
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    connect(MenuItem1, &QAction::triggered, this, handler([this] { MenuItem1Click(); }));
    connect(MenuItem2, &QAction::triggered, this, handler([this] { MenuItem2Click(); }));

    auto* box = new QVBoxLayout(this);
    ProblemLabel = tableProblemLabel(this);
    box->addWidget(ProblemLabel);
    box->addWidget(DBNavigator1);
    box->addWidget(Splitter1, 1);
    QHBoxLayout* buttons = okCancelRow(this, Button1, Button2);
    Button1->setText(QStringLiteral("OK"));
    Button2->setText(QStringLiteral("Anuluj"));
    box->addLayout(buttons);
    setFixedSize(892, 470);

    setTabChain({DBGrid1, DBMemo1, Button1, Button2});

    FormCreate();
}

NotesWindow::~NotesWindow()
{
    if (notesWindow == this)
        notesWindow = nullptr;
}

void NotesWindow::FormCreate()
{
    openWindowTable(*Dbf1, tablePath(catalogue::Table::Notes), onlyThisWindowAffected(windowTitle()), ProblemLabel);
    DBGrid1->bind(Dbf1, {{QStringLiteral("_nazwa"), QStringLiteral("Tytuł notatki"), Qt::AlignLeft | Qt::AlignVCenter,
                          240, {}, true}});
    DBMemo1->bind(Dbf1, QStringLiteral("_notatka"), QStringLiteral("Treść notatki"));
    DBNavigator1->bind(Dbf1);
    DBNavigator1->setInsertHandler([this] { MenuItem1Click(); });
    DBNavigator1->setDeleteHandler([this] { MenuItem2Click(); });
    for (auto sig : {&Dataset::dataChange, &Dataset::stateChanged, &Dataset::rowsChanged})
        connect(Dbf1, sig, this, [this] { DataSource1DataChange(); });
    DataSource1DataChange();
}

void NotesWindow::DataSource1DataChange()
{
    const bool open = Dbf1->active();
    // Without its table the window offers nothing but the message of what is wrong.
    for (QWidget* w : {static_cast<QWidget*>(DBNavigator1), static_cast<QWidget*>(DBGrid1), static_cast<QWidget*>(DBMemo1)})
        w->setEnabled(open);
    MenuItem1->setEnabled(open);
    MenuItem2->setEnabled(open && (!Dbf1->isEmpty() || Dbf1->state() == Dataset::State::Insert));
}

void NotesWindow::MenuItem1Click()
{
    if (!DBGrid1->commitEditor())
        return;
    Dbf1->append();
    DBGrid1->editCurrent();
}

void NotesWindow::MenuItem2Click()
{
    if (!DBGrid1->commitEditor())
        return;
    if (!MenuItem2->isEnabled())
        return;
    const QString title = Dbf1->value(QStringLiteral("_nazwa"));
    if (ui().question(QStringLiteral("Czy chcesz usunąć notatkę ") + title + QStringLiteral(" z bazy danych?")) !=
        UiServices::Answer::Yes)
        return;
    Dbf1->remove();
}

bool NotesWindow::SaveEdits()
{
    if (!DBGrid1->commitEditor())
        return false;
    return guarded([this] {
        DBMemo1->updateRecord();
        Dbf1->checkBrowseMode();
    });
}

void NotesWindow::done(int r)
{
    if (r == mrOK) {
        if (SaveEdits())
            QDialog::done(mrOK);
        return;
    }
    DBGrid1->cancelEditor();
    Dbf1->cancel();
    QDialog::done(mrCancel);
}

void NotesWindow::reject() { done(mrCancel); }
