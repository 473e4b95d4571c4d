// The search panel of the document register windows: the heading "Wyszukiwanie", the search
// box searchEdit (forces upper case) and, with more than one search column, the column choice
// searchColumnCombo (item index = searchMode), filtering the register table.
//
// Contract:
// - A row is shown when searchText occurs in the field of the chosen search column as a
//   case-sensitive substring; an empty box switches the filter off. Changing the text (also
//   from code) or the user's choice of a column filters again at once; a column chosen from
//   code (searchColumnCombo->setCurrentIndex) does not filter.
// - Esc in a box that holds text empties it (every row shows again) and goes no further; in an
//   empty box it reaches the window as anywhere else.
// - The box and the column choice are enabled only while the table is open (setTableOpen).
// - reveal(), for every command that shows the panel: the panel shows and the focus goes into
//   its box, its text selected, so what is typed next searches. Ctrl+F in the panel's window
//   reveals it (unless the setup leaves Ctrl+F to the window, findKey); a panel that was hidden
//   first asks its window to show it (showRequested), then shows itself.
// - Built without a table, the panel is the widgets alone: its owner filters (the list
//   windows of platform/widgets/RegisterForm.h, with the same rule through searchAccepts() and
//   searchColumnOf()).
#pragma once
#include "platform/data/Dataset.h"

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

struct SearchColumn {
    QString title;  // item of the column choice
    QString field;  // field searched in this mode
};

// The rule: the row is shown when `text` occurs in its `field` (case-sensitive).
bool searchAccepts(const RecordView& row, const QString& field, const QString& text);
// The same as a column search of `ds`, or nothing when `field` is not a character field.
std::optional<Dataset::ColumnSearch> searchColumnOf(const Dataset& ds, const QString& field, const QString& text);

struct SearchPanelSetup {
    std::vector<SearchColumn> columns;  // none: no panel
    int mode = 0;                       // the column chosen at creation
    QString objectName = QStringLiteral("searchPanel");
    QString headingName = QStringLiteral("searchHeading");
    // The captions of the box and of the column choice (a "&" letter moves the focus there).
    QString boxCaption = QStringLiteral("Szukany tekst:");
    QString columnCaption = QStringLiteral("Szukaj w kolumnie:");
    bool columnFirst = false;  // the column choice before the box (also in Tab order)
    bool escEmptiesBox = true;  // Esc in a box holding text empties it
    bool findKey = true;        // Ctrl+F in the window reveals the panel
};

class SearchPanel : public QWidget {
    Q_OBJECT
public:
    // Builds the panel in `parent` and sets the filter of `table` (when given) to its rule.
    SearchPanel(Dataset* table, SearchPanelSetup setup, QWidget* parent);

    QLabel* heading = nullptr;
    QLineEdit* searchEdit = nullptr;
    QComboBox* searchColumnCombo = nullptr;  // nullptr with fewer than two search columns

    int searchMode = 0;
    QString searchText;

    // The rule (see the contract) for one row, and the same as a column search.
    bool accepts(const RecordView& row) const;
    std::optional<Dataset::ColumnSearch> columnSearch() const;
    // Filters again from the box's text.
    void apply();
    void setTableOpen(bool open);
    // Shows the panel and puts the focus into its box (when it is enabled), the text selected.
    void reveal();

signals:
    // reveal() found the panel hidden: its window may bring back what hid it.
    void showRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString field() const;
    Dataset* table_;
    SearchPanelSetup setup_;
};
