// The notes window "Notatki" over notatki/notatki.dbf (title and memo text), open from start-up
// to exit: a navigator, the list of titles edited in place, the text of the current note.
//
// Contract:
// - "Nowa notatka" (Insert in the list) starts a new note at the end of the list and opens its
//   title for typing; a new note nobody wrote into is dropped, never stored as an empty row.
// - "Usuń notatkę" (Delete in the list, also the navigator's delete) asks
//   "Czy chcesz usunąć notatkę <tytuł> z bazy danych?" and deletes only on Yes; the row is
//   marked deleted, the table is not packed. Insert and Delete are note commands only while
//   the list has the focus, never while a title or a text is being typed.
// - OK stores a title or text still being edited; Anuluj, Esc and the close box drop it.
//   A character the table cannot store is refused with a message and the window stays open.
// - A table that cannot be opened is reported once at start; the window then shows what is
//   wrong (problemLabel) and offers no note command.
#pragma once
#include <QDialog>

class Dataset;
class DbGrid;
class DbMemo;
class DbNavigator;
class QAction;
class QMenu;
class QLabel;
class QPushButton;
class QSplitter;

class NotesWindow : public QDialog {
    Q_OBJECT
public:
    explicit NotesWindow(QWidget* parent = nullptr);
    ~NotesWindow() override;

    Dataset* notesTable = nullptr;
    QLabel* problemLabel = nullptr;  // shown only while the table cannot be opened
    DbNavigator* navigator = nullptr;
    DbGrid* titlesGrid = nullptr;
    QSplitter* listTextSplitter = nullptr;
    DbMemo* textMemo = nullptr;
    QMenu* listMenu = nullptr;
    QAction* newNoteAction = nullptr;
    QAction* deleteNoteAction = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void openNotes();
    void addNote();
    void deleteCurrentNote();
    void updateCommands();
    // OK: the pending edits stored; false (window stays) when something was refused.
    bool saveEdits();

    void done(int r) override;
    void reject() override;
};

extern NotesWindow* notesWindow;
