// "Rozdzielnice elektryczne": the register of the firm's switchboards (tablice/tablice.dbf)
// with the layout ("rozpiska") of the open switchboard above its four width lists, the layout
// editor, the printouts and the mail of the layout sheet. It is the shared document register
// window (platform/widgets/DocumentRegisterForm.h) with its search panel and chooser buttons, the
// layout as the open document's lines and the four width lists as a third pane.
//
// Two positions (the open-document rule of numbered documents):
// - the register's current row: delete, change investor, job or name act on it;
// - the open switchboard: the one last opened (double click, the chooser) or created. Its five
//   tables stay open (the lines table, the width tables) and its register row is held by bookmark; every layout,
//   print, PDF and mail command acts on it and on its own row, whatever the grid shows.
//   Moving to another register row closes it (grids empty, commands disabled) until the user
//   opens a switchboard again; deleting its row closes it too.
//
// For other windows:
// - chooseSwitchboardCircuits(): shows the window as a chooser; on OK opens the chosen row's
//   switchboard and returns the `_opis` texts of its layout in table order. Nothing on Anuluj,
//   Esc, the close box, or when the chosen switchboard cannot be opened (error shown).
#pragma once
#include "core/SwitchboardLayout.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/DocumentRegisterForm.h"
#include "platform/report/Report.h"
#include "platform/widgets/SaveDialog.h"

#include <QStringList>
#include <array>
#include <map>
#include <memory>
#include <optional>

class QAction;
class QLineEdit;
class QLabel;
class QMenu;
class QTabWidget;

class SwitchboardsWindow : public DocumentRegisterForm {
    Q_OBJECT
public:
    explicit SwitchboardsWindow(QWidget* parent = nullptr);
    ~SwitchboardsWindow() override;

    // The chooser call of the protocol editors ("Importuj").
    std::optional<QStringList> chooseSwitchboardCircuits();

    // The lines table and grid of the base are the open layout.
    QToolButton* newSwitchboardButton = nullptr;
    QToolButton* deleteSwitchboardButton = nullptr;
    QToolButton* editSwitchboardButton = nullptr;  // drop-down registerEditMenu
    QToolButton* printButton = nullptr;  // drop-down printMenu
    QToolButton* sendButton = nullptr;
    QToolButton* addEntryButton = nullptr;
    QToolButton* deleteEntryButton = nullptr;
    QToolButton* editEntryButton = nullptr;
    QToolButton* moveEntryDownButton = nullptr;
    QToolButton* moveEntryUpButton = nullptr;
    QToolButton* testFormButton = nullptr;  // invisible: developer test form
    std::array<Dataset*, 4> widthTables{};   // modul1x..modul4x
    QLineEdit* searchEdit = nullptr;  // of the shared search panel
    std::array<DbGrid*, 4> widthGrids{};
    QTabWidget* widthTabs = nullptr;
    QMenu* layoutMenu = nullptr;
    QMenu* printMenu = nullptr;
    std::array<QMenu*, 4> widthMenus{};
    QMenu* registerEditMenu = nullptr;
    SaveDialog pdfSaveDialog;
    // Menu items; each one's object name is its member's name, in the per-width arrays with the
    // width 1..4 before "Action" (printGlass2Action).
    QAction* printLayoutAction = nullptr;     // "Drukuj": the layout sheet
    QAction* printMarkersAction = nullptr;    // "Drukuj": the module markers
    QAction* printGlassMenuAction = nullptr;  // "Drukuj" › "Opisy modułów za szybkę"
    QAction* printPlainMenuAction = nullptr;  // "Drukuj" › "Opisy modułów"
    std::array<QAction*, 4> printGlassActions{};  // printGlassMenuAction's widths
    std::array<QAction*, 4> printPlainActions{};  // printPlainMenuAction's widths
    QAction* moveUpAction = nullptr;        // layout grid
    QAction* moveDownAction = nullptr;
    std::array<QAction*, 4> rebuildWidthActions{};  // "Dodaj N-modułowe"
    QAction* addSelectedAction = nullptr;   // "Dodaj wybrany"
    QAction* splitLayoutAction = nullptr;   // "Podziel rozpiskę…"
    QAction* layoutPdfMenuAction = nullptr;
    QAction* layoutPdfAction = nullptr;
    QAction* markersPdfAction = nullptr;
    std::array<QAction*, 4> deleteWidthRowActions{};  // the width lists' menus
    std::array<QAction*, 4> deleteAllWidthRowsActions{};
    std::array<QAction*, 4> printWidthGlassActions{};
    std::array<QAction*, 4> printWidthPlainActions{};
    std::array<QAction*, 4> widthPdfMenuActions{};
    std::array<QAction*, 4> glassPdfActions{};
    std::array<QAction*, 4> plainPdfActions{};
    QAction* changeInvestorAction = nullptr;         // "Edycja rozdzielnicy"
    QAction* changeJobNameAction = nullptr;
    QAction* changeSwitchboardNameAction = nullptr;
    // The menu item or separator of that object name.
    QAction* menuAction(const QString& objectName) const;

    // The open switchboard: its number ("TE3-2025"), empty when none is open.
    QString openNumber() const;
    bool switchboardOpen() const;
    // The switchboard's tables: the layout, then the four width lists.
    std::vector<DocumentTable> documentTables(const QString& number) const override;
    // Its register row's field `field` (the row found again by bookmark); empty when none.
    QString openRowValue(const QString& field) const;

    // Handlers of the register.
    void openRegister();
    void upgradeRegisterTable();
    void newSwitchboard();
    void deleteCurrentSwitchboard();
    void showRegisterEditMenu();  // the drop-down of register edits
    void openOnDoubleClick() override;   // open the current row's switchboard
    void openOnEnter() override;  // the same; OK when shown as a chooser
    void updateControls() override;
    // Edits the current register row: `fill` sets fields of the register table, then it is posted.
    void writeRow(bool append, const std::function<void()>& fill);
    void changeInvestor();  // "Inwestor"
    void changeJobName();  // "Robota elektryczna"
    void changeSwitchboardName();  // "Nazwa rozdzielnicy"
    void openTestForm();
    // Opens the switchboard of the current register row (all five tables, closed first).
    // False when the list is empty or a table could not be opened (then nothing is open).
    bool openCurrentSwitchboard();
    void closeSwitchboard();

    // Handlers of the layout editor.
    void addLayoutEntry();  // "Dodaj opis"
    void editCurrentEntry();  // "Edycja opisu"
    void lineDoubleClicked() override;
    void deleteCurrentEntry();  // "Usuń opis"
    void moveEntry(bool up);  // "Przesuń opis w górę/w dół", "Przenieś w górę/w dół"
    void splitLayoutByWidth();           // "Podziel rozpiskę…"
    void rebuildWidthList(int n);        // "Dodaj N-modułowe"
    void addSelectedToWidthList();       // "Dodaj wybrany"
    void deleteWidthRow(int n);          // "Usuń" of list n
    void deleteAllWidthRows(int n);      // "Usuń wszystkie" of list n
    void updateLayoutCommands();
    void updateWidthCommands(int n);

    // Printing: the document of the menu item named `action` (preview or PDF, by the print table).
    void printItemDocument(const QString& action);
    Report layoutReport;                  // the layout sheet over frDBDataSet1 (the lines table)
    std::array<Report, 4> widthReports; // the width lists' sheets over frDBDataSet2..5

    // Mail of the layout sheet.
    void mailLayout();

private:
    void buildLayoutPanel();
    void buildMenus();
    QAction* addItem(QMenu* menu, const QString& name, const QString& text);
    void setWidthCommands(int n, bool rows);
    void fillWidthList(int n, const std::vector<switchboard::Entry>& entries);
    std::vector<switchboard::Entry> layoutEntries();
    switchboard::Entry currentEntry(const Dataset& ds) const;
    void writeEntry(Dataset& ds, bool append, const switchboard::Entry& e);
    // Asks a name through the name dialog titled `title`, limited to `field`'s width; a text the
    // register cannot hold is refused with a message naming the field by `caption` and asked
    // again with what was typed. Nothing on anything but OK.
    std::optional<QString> askRegisterText(const QString& title, const QString& caption, const QString& text,
                                           const QString& field);

    bool choosing_ = false;  // shown by chooseSwitchboardCircuits()
};

extern SwitchboardsWindow* switchboardsWindow;
