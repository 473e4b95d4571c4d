// The register window shared by the lists of the program (clients, wholesalers, stock,
// services, jobs, ...): a read-only grid over a table that stays open from start-up, a tool
// bar with "Dodaj", "Usuń", "Edytuj", an optional search panel, and "&OK"/"&Anuluj" so that
// other windows show it modally as a chooser. A window configures it with a RegisterSetup and
// overrides the handlers whose behaviour is its own.
//
// Contract:
// - Chooser: only a modal result of 1 means a choice, and it is given only while the list has
//   a current row (OK, Enter in the grid or in the search box); the caller then reads the
//   current row of listTable. Anuluj, Esc and the close box give 2. A double click in the grid
//   runs editCurrentRow, never a choice.
// - Search: the box forces upper case; a row is shown when searchText occurs in the field of
//   the chosen search column as a case-sensitive substring; an empty box switches the filter
//   off; changing the text (also from code) or choosing a column filters again at once.
//   Choosing the column from code (searchColumnCombo->setCurrentIndex) does not filter.
// - Control states (updateControls): "Dodaj", the search box and the column choice are
//   enabled while the table is open; "Usuń", "Edytuj" and "&OK" while the list has a row.
// - Add/edit through the editor: on OK the row is appended or edited, every editor field
//   written in field order and posted before the handler returns; a failed write leaves the
//   row as it was (the change is cancelled), shows the error and opens the editor again with
//   what was typed (Anuluj then drops it).
#pragma once
#include "platform/data/Dataset.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/SearchPanel.h"
#include "platform/widgets/ToolButtons.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class Dataset;
class FieldEditor;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;
class QWidget;
class RecordView;

struct RegisterSetup {
    QString objectName;  // "ClientsWindow"
    QString caption;     // window title
    std::vector<GridColumn> columns;
    // Hints of "Dodaj", "Usuń" and "Edytuj".
    QString addHint, deleteHint, editHint;
    // "Edytuj" before "Usuń" (a register whose second button opens the row).
    bool editBeforeDelete = false;
    // Search columns: none = no search panel; one = search box only; more = with the column
    // choice searchColumnCombo whose item index is searchMode.
    std::vector<SearchColumn> search;
    int searchMode = 0;  // the column chosen at creation
    // Delete question: `deleteQuestion` with %1 := the current row's `deleteField`.
    QString deleteField;
    QString deleteQuestion = QStringLiteral("Czy chcesz usunąć %1 z bazy danych?");
    // The editor of the default add and edit (looked up when used: editors are created after
    // their register), its captions, and the field the add presets from the search box.
    std::function<FieldEditor*()> editor;
    QString addCaption, editCaption;
    QString addPresetField;  // empty: an add starts with every field empty
    // After an edit ended with OK and the search box holds text, filter again (a row that no
    // longer matches leaves the list) and put the caret after the box's last character.
    bool refilterAfterEdit = true;
};

class RegisterForm : public QDialog {
    Q_OBJECT
public:
    explicit RegisterForm(RegisterSetup setup, QWidget* parent = nullptr);

    // Components.
    Dataset* listTable = nullptr;
    DbGrid* listGrid = nullptr;
    QToolBar* toolBar = nullptr;
    QToolButton* addRowButton = nullptr;     // "Dodaj"
    QToolButton* deleteRowButton = nullptr;  // "Usuń"
    QToolButton* editRowButton = nullptr;    // "Edytuj"
    QWidget* searchPanel = nullptr;          // nullptr without search
    QLabel* searchHeading = nullptr;         // "Wyszukiwanie"
    QLineEdit* searchEdit = nullptr;         // nullptr without search
    QComboBox* searchColumnCombo = nullptr;  // nullptr with fewer than two search columns
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    // The row of the grid (and its neighbours) and the row of OK/Anuluj; windows add their own
    // panels here (beside the grid, before the buttons).
    QHBoxLayout* bodyLayout = nullptr;
    QHBoxLayout* bottomLayout = nullptr;

    // Search state.
    int searchMode = 0;
    QString searchText;

    const RegisterSetup& setup() const { return setup_; }
    bool listEmpty() const;

    // Opens the table file `path` into listTable (the first row is current). A table that cannot be
    // opened (damaged, or a main table of a foreign layout) is not written: the error is shown
    // at once, the window shows it in problemLabel and again each time it opens, and offers no
    // add, edit or delete; the rest of the program goes on.
    void openTable(const QString& path);
    // Why the window's table is not open (naming the file); empty while it is.
    QString listTableProblem() const;
    QLabel* problemLabel = nullptr;
    // Adds tool button `objectName` with `caption` and `hint` after the existing ones (also in Tab
    // order).
    QToolButton* addToolButton(const QString& objectName, const QString& caption, const QString& hint);

    // Shows the window modally; true only for a choice (modal result 1 with a current row).
    bool choose();

    // Handlers; windows override those they do differently and may call the base.
    virtual void updateControls();
    virtual void refreshOnShow() {}  // runs each time the window is shown
    virtual bool rowPassesFilter(const RecordView& row) const;
    // The same filter as a column search (Dataset::setColumnSearch): the chosen search column and
    // searchText, or nothing when the column is not a character field. A window whose
    // rowPassesFilter does something else returns nothing.
    virtual std::optional<Dataset::ColumnSearch> searchColumnFilter() const;
    void searchTextChanged();
    void searchColumnChanged();
    void applySearchFilter();
    virtual void addRow();  // addRecord()
    virtual void deleteCurrentRow();  // askDelete(), then remove the row
    virtual void editCurrentRow();  // editRecord()
    virtual void editOnDoubleClick();   // editCurrentRow() unless the list is empty
    virtual void chooseOnEnter();  // OK when enabled

    // Default add: editor caption := addCaption, fields cleared, the preset field := the search
    // box text; shown modally; on OK a new row gets every editor field. True when a row was added.
    bool addRecord();
    // Default edit of the current row: caption := editCaption, fields loaded; on OK written
    // back; then afterEdit(result). True when the row was changed.
    virtual bool editRecord();
    virtual void afterEdit(int modalResult);
    // Asks the delete question for the current row; true only on Yes with a row.
    bool askDelete();
    // Appends (or edits) a row, lets `fill` set its fields and posts; cancels on failure.
    void writeRow(bool append, const std::function<void()>& fill);
    // writeRow() for an editor's OK: a failure is shown in the error box and false returned,
    // and the caller opens the editor again with what was typed.
    bool writeFromEditor(bool append, const std::function<void()>& fill);

    void done(int r) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildWindow();
    // The field of the chosen search column (the setup has at least one).
    const QString& searchField() const;
    RegisterSetup setup_;
    ToolButtons buttons_;
};
