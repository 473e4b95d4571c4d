// "Rozdzielnice elektryczne": the register of the firm's switchboards (tablice/tablice.dbf)
// with the layout ("rozpiska") of the open switchboard above its four width lists, the layout
// editor, the printouts and the mail of the layout sheet. It is the shared document register
// window (platform/widgets/DocumentRegisterForm.h) with its search panel and chooser buttons, the
// layout as the open document's lines and the four width lists as a third pane.
//
// Two positions (the open-document rule of numbered documents):
// - the register's current row (Dbf1): delete, change investor, job or name act on it;
// - the open switchboard: the one last opened (double click, the chooser) or created. Its five
//   tables stay open in Dbf2..Dbf6 and its register row is held by bookmark; every layout,
//   print, PDF and mail command acts on it and on its own row, whatever the grid shows.
//   Moving to another register row closes it (grids empty, commands disabled) until the user
//   opens a switchboard again; deleting its row closes it too.
//
// For other windows:
// - ChooseSwitchboardCircuits(): shows the window as a chooser; on OK opens the chosen row's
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
    std::optional<QStringList> ChooseSwitchboardCircuits();

    // Components (designer names). Dbf2/DBGrid2 of the base are the open layout.
    QToolButton* ToolButton1 = nullptr;   // "Nowa rozdzielnica"
    QToolButton* ToolButton2 = nullptr;   // "Usuń rozdzielnicę"
    QToolButton* ToolButton3 = nullptr;   // "Edycja rozdzielnicy" (drop-down PopupMenu7)
    QToolButton* ToolButton8 = nullptr;   // "Drukuj" (drop-down PopupMenu2)
    QToolButton* ToolButton4 = nullptr;   // "Wyślij"
    QToolButton* ToolButton5 = nullptr;   // "Dodaj opis"
    QToolButton* ToolButton6 = nullptr;   // "Usuń opis"
    QToolButton* ToolButton7 = nullptr;   // "Edycja opisu"
    QToolButton* ToolButton10 = nullptr;  // "Przesuń opis w dół"
    QToolButton* ToolButton9 = nullptr;   // "Przesuń opis w górę"
    QToolButton* ToolButton12 = nullptr;  // invisible: developer test form
    std::array<Dataset*, 4> WidthDbf{};   // Dbf3..Dbf6: modul1x..modul4x
    QLineEdit* Edit1 = nullptr;           // the search box (of the shared search panel)
    std::array<DbGrid*, 4> WidthGrid{};   // DBGrid3..DBGrid6
    QTabWidget* PageControl1 = nullptr;
    QMenu* PopupMenu1 = nullptr;               // layout grid
    QMenu* PopupMenu2 = nullptr;               // "Drukuj"
    std::array<QMenu*, 4> WidthMenu{};         // PopupMenu3..PopupMenu6
    QMenu* PopupMenu7 = nullptr;               // "Edycja rozdzielnicy"
    SaveDialog SaveDialog1;
    // The menu item `MenuItem<n>` (also the separators `Separator<n>` and `N1` by name).
    QAction* MenuItem(int n) const;
    QAction* menuAction(const QString& objectName) const;

    // The open switchboard: its number ("TE3-2025"), empty when none is open.
    QString OpenNumber() const;
    bool SwitchboardOpen() const;
    // The switchboard's tables: the layout, then the four width lists.
    std::vector<DocumentTable> documentTables(const QString& number) const override;
    // Its register row's field `field` (the row found again by bookmark); empty when none.
    QString OpenRowValue(const QString& field) const;

    // Handlers of the register.
    void FormCreate();
    void UpgradeRegisterTable();
    void ToolButton1Click();  // new switchboard
    void ToolButton2Click();  // delete the current row's switchboard
    void ToolButton3Click();  // the drop-down of register edits
    void DBGrid1DblClick() override;   // open the current row's switchboard
    void DBGrid1EnterPressed() override;  // the same; OK when shown as a chooser
    void UpdateControls() override;
    // Edits the current register row: `fill` sets fields of Dbf1, then it is posted.
    void writeRow(bool append, const std::function<void()>& fill);
    void MenuItem52Click();  // "Inwestor"
    void MenuItem54Click();  // "Robota elektryczna"
    void MenuItem53Click();  // "Nazwa rozdzielnicy"
    void ToolButton12Click();
    // Opens the switchboard of the current register row (all five tables, closed first).
    // False when the list is empty or a table could not be opened (then nothing is open).
    bool OpenCurrentSwitchboard();
    void CloseSwitchboard();

    // Handlers of the layout editor.
    void ToolButton5Click();  // "Dodaj opis"
    void ToolButton7Click();  // "Edycja opisu"
    void DBGrid2DblClick() override;
    void ToolButton6Click();  // "Usuń opis"
    void MoveEntry(bool up);  // "Przesuń opis w górę/w dół", "Przenieś w górę/w dół"
    void SplitLayoutByWidth();           // "Podziel rozpiskę…"
    void RebuildWidthList(int n);        // "Dodaj N-modułowe"
    void AddSelectedToWidthList();       // "Dodaj wybrany"
    void DeleteWidthRow(int n);          // "Usuń" of list n
    void DeleteAllWidthRows(int n);      // "Usuń wszystkie" of list n
    void LayoutDataChange();
    void WidthDataChange(int n);

    // Printing: the document of menu item `n` (preview or PDF, by the print table).
    void PrintMenuItemClick(int n);
    Report frReport1;                  // layout sheet over frDBDataSet1 (Dbf2)
    std::array<Report, 4> WidthReport; // frReport2..frReport5 over frDBDataSet2..5

    // Mail of the layout sheet.
    void ToolButton4Click();

private:
    void buildLayoutPanel();
    void buildMenus();
    QAction* addItem(QMenu* menu, int n, const QString& text);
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

    std::map<int, QAction*> items_;
    bool choosing_ = false;  // shown by ChooseSwitchboardCircuits()
};

extern SwitchboardsWindow* switchboardsWindow;
