/*
 * The notes dialog: a list of note titles beside the text of the current note, both bound to one
 * notes Dataset opened from the Notes table. New and delete are reached from the navigator, the
 * list's popup menu and the Insert/Delete shortcuts, and all of them go to addNote() and
 * deleteCurrentNote(). updateCommands() enables the controls from the table's state after every
 * change. OK commits the title editor and the memo and leaves the table in browse mode, closing
 * only if that works; Cancel discards the pending edits.
 */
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

// Global instance, cleared by the destructor only while it points here.
NotesWindow* notesWindow = nullptr;

NotesWindow::NotesWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NotesWindow"));
    setWindowTitle(QStringLiteral("Notatki"));
    // Owned by the dialog; it is opened in openNotes().
    notesTable = new Dataset(this);

    navigator = new DbNavigator(this);
    navigator->setObjectName(QStringLiteral("navigator"));

    titlesGrid = new DbGrid;
    titlesGrid->setObjectName(QStringLiteral("titlesGrid"));
    textMemo = new DbMemo;
    textMemo->setObjectName(QStringLiteral("textMemo"));

    auto* listPane = new QWidget;
    auto* listBox = new QVBoxLayout(listPane);
    listBox->setContentsMargins(0, 0, 0, 0);
    listBox->addWidget(captionFor(titlesGrid, QStringLiteral("&Lista notatek"), listPane));
    listBox->addWidget(titlesGrid);
    auto* textPane = new QWidget;
    auto* textBox = new QVBoxLayout(textPane);
    textBox->setContentsMargins(0, 0, 0, 0);
    textBox->addWidget(captionFor(textMemo, QStringLiteral("&Treść notatki"), textPane));
    textBox->addWidget(textMemo);

    listTextSplitter = new QSplitter(Qt::Horizontal, this);
    listTextSplitter->setObjectName(QStringLiteral("listTextSplitter"));
    listTextSplitter->addWidget(listPane);
    listTextSplitter->addWidget(textPane);
    listTextSplitter->setChildrenCollapsible(false);
    // Gives the list 285 pixels and the text the rest of the 892-pixel window width.
    listTextSplitter->setSizes({285, 892 - 285});

    listMenu = new QMenu(this);
    listMenu->setObjectName(QStringLiteral("listMenu"));
    newNoteAction = listMenu->addAction(QStringLiteral("Nowa notatka"));
    newNoteAction->setObjectName(QStringLiteral("newNoteAction"));
    newNoteAction->setShortcut(QKeySequence(Qt::Key_Insert));
    deleteNoteAction = listMenu->addAction(QStringLiteral("Usuń notatkę"));
    deleteNoteAction->setObjectName(QStringLiteral("deleteNoteAction"));
    deleteNoteAction->setShortcut(QKeySequence(Qt::Key_Delete));
    // Stays disabled until updateCommands() has seen the table.
    deleteNoteAction->setEnabled(false);
    // The short-cuts act only while the list itself has the focus (not its title editor).
    for (QAction* a : {newNoteAction, deleteNoteAction}) {
        a->setShortcutContext(Qt::WidgetShortcut);
        titlesGrid->addAction(a);
    }
    titlesGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(titlesGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { listMenu->popup(titlesGrid->viewport()->mapToGlobal(p)); });
    connect(newNoteAction, &QAction::triggered, this, handler([this] { addNote(); }));
    connect(deleteNoteAction, &QAction::triggered, this, handler([this] { deleteCurrentNote(); }));

    auto* box = new QVBoxLayout(this);
    problemLabel = tableProblemLabel(this);
    box->addWidget(problemLabel);
    box->addWidget(navigator);
    box->addWidget(listTextSplitter, 1);
    QHBoxLayout* buttons = okCancelRow(this, okButton, cancelButton);
    okButton->setText(QStringLiteral("OK"));
    cancelButton->setText(QStringLiteral("Anuluj"));
    box->addLayout(buttons);
    // Fixed at 892x470; the width matches the splitter's split.
    setFixedSize(892, 470);

    setTabChain({titlesGrid, textMemo, okButton, cancelButton});

    // Runs last because binding and updateCommands() use every control built above.
    openNotes();
}

NotesWindow::~NotesWindow()
{
    if (notesWindow == this)
        notesWindow = nullptr;
}

void NotesWindow::openNotes()
{
    // The problem label is passed in; if the table does not open it stays inactive, and
    // updateCommands() then disables everything.
    openWindowTable(*notesTable, tablePath(catalogue::Table::Notes), onlyThisWindowAffected(windowTitle()), problemLabel);
    // A single title column, 240 pixels wide, bound to _nazwa.
    titlesGrid->bind(notesTable, {{QStringLiteral("_nazwa"), QStringLiteral("Tytuł notatki"), Qt::AlignLeft | Qt::AlignVCenter,
                          240, {}, true}});
    textMemo->bind(notesTable, QStringLiteral("_notatka"), QStringLiteral("Treść notatki"));
    navigator->bind(notesTable);
    // The navigator uses the same methods as the menu, so the commit and the confirmation apply
    // either way.
    navigator->setInsertHandler([this] { addNote(); });
    navigator->setDeleteHandler([this] { deleteCurrentNote(); });
    // Any change to the data, the table state or the rows recomputes which commands are available.
    for (auto sig : {&Dataset::dataChange, &Dataset::stateChanged, &Dataset::rowsChanged})
        connect(notesTable, sig, this, [this] { updateCommands(); });
    updateCommands();
}

void NotesWindow::updateCommands()
{
    const bool open = notesTable->active();
    // Without its table the window offers nothing but the message of what is wrong.
    for (QWidget* w : {static_cast<QWidget*>(navigator), static_cast<QWidget*>(titlesGrid), static_cast<QWidget*>(textMemo)})
        w->setEnabled(open);
    newNoteAction->setEnabled(open);
    // Delete is allowed when there are rows, or while a new row is being inserted; for example,
    // right after append() on an empty table the state is Insert.
    deleteNoteAction->setEnabled(open && (!notesTable->isEmpty() || notesTable->state() == Dataset::State::Insert));
}

void NotesWindow::addNote()
{
    // A pending title edit must be committed first; if that fails, nothing is added.
    if (!titlesGrid->commitEditor())
        return;
    notesTable->append();
    titlesGrid->editCurrent();
}

void NotesWindow::deleteCurrentNote()
{
    if (!titlesGrid->commitEditor())
        return;
    // Checked again because the navigator calls this method directly, whatever the action's state.
    if (!deleteNoteAction->isEnabled())
        return;
    // The title is read before remove() for the question text.
    const QString title = notesTable->value(QStringLiteral("_nazwa"));
    if (ui().question(QStringLiteral("Czy chcesz usunąć notatkę ") + title + QStringLiteral(" z bazy danych?")) !=
        UiServices::Answer::Yes)
        return;
    notesTable->remove();
}

bool NotesWindow::saveEdits()
{
    if (!titlesGrid->commitEditor())
        return false;
    // The memo's text is written to the record before checkBrowseMode(); the result is
    // guarded()'s.
    return guarded([this] {
        textMemo->updateRecord();
        notesTable->checkBrowseMode();
    });
}

void NotesWindow::done(int r)
{
    // If saving fails, the dialog stays open with the edits in place.
    if (r == mrOK) {
        if (saveEdits())
            QDialog::done(mrOK);
        return;
    }
    // Drops the title editor, then the table's pending changes, before closing.
    titlesGrid->cancelEditor();
    notesTable->cancel();
    QDialog::done(mrCancel);
}

// Escape and the close button take the same cancel path as the Cancel button.
void NotesWindow::reject() { done(mrCancel); }
