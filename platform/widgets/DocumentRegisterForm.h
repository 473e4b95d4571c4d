// The document register window shared by orders, valuation requests, offers, switchboards and
// works documentation: a tool bar, the register of documents (registerGrid over registerTable) above the
// lines of the open document (linesGrid over linesTable), and the open-document tie (OpenDocument).
// A window configures it with a DocumentRegisterSetup, adds its tool buttons, says which
// buttons follow which state, and writes only what is its own.
//
// Contract:
// - Two positions: the register's current row (register commands: delete, change the
//   wholesaler or client, rename) and the open document (document: its lines, number, print,
//   mail, status, booking). Moving to another register row closes the open document: its
//   lines grid empties and the document and line commands are disabled until the user opens a
//   document again (double click or Enter on a register row).
// - Numbers, creation, opening and deletion: the shared rules of platform/widgets/DocumentRegister.h
//   (documentRegister), which this window's functions of those names call.
// - Search (optional, DocumentRegisterSetup::search): the shared search panel (registerSearch) under
//   the grids filters the register (see platform/widgets/SearchPanel.h).
// - Chooser (DocumentRegisterSetup::chooser): only a modal result of 1 means a choice, and it is
//   given only while the register has a row (OK, Enter outside the grids); the caller then reads
//   the current row of registerTable. Anuluj, Esc and the close box give 2.
// - Control states (updateControls, after every change of the register, the lines or the open
//   document, also when the window's own documentOpened/documentClosed/linesChanged fails):
//   register commands while the register has a row; document commands while a document is
//   open; line commands while the open document has a line. A window adds its own
//   conditions by overriding updateControls() and calling the base first.
#pragma once
#include "platform/data/Dataset.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/ToolButtons.h"
#include "platform/data/DocumentFolder.h"
#include "platform/widgets/DocumentRegister.h"
#include "platform/widgets/SearchPanel.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class OpenDocument;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSplitter;
class QToolBar;
class QToolButton;
class QVBoxLayout;

struct DocumentRegisterSetup {
    QString objectName;  // "OrdersWindow"
    QString caption;     // window title
    DocumentKind kind;
    QString registerHeading;  // "&Lista zamówień" (Alt+L goes to the register)
    QString linesHeading;     // "&Zawartość zamówienia" (Alt+Z goes to the lines)
    std::vector<GridColumn> registerColumns;
    std::vector<GridColumn> lineColumns;
    // The document's lines table, file number + ".dbf" in its folder. A window with more
    // tables per document overrides documentTables().
    TableLayout lineLayout;
    // "&OK" and "&Anuluj" under the grids, for a window that is also a chooser.
    bool chooser = false;
    // The search panel under the grids (none without search columns).
    SearchPanelSetup search;
};

class DocumentRegisterForm : public QDialog {
    Q_OBJECT
public:
    explicit DocumentRegisterForm(DocumentRegisterSetup setup, QWidget* parent = nullptr);
    ~DocumentRegisterForm() override;

    // Components.
    QLabel* problemLabel = nullptr;  // shown only while the register table cannot be opened
    QToolBar* toolBar = nullptr;
    QLabel* registerHeading = nullptr;
    Dataset* registerTable = nullptr;
    DbGrid* registerGrid = nullptr;
    QLabel* linesHeading = nullptr;
    Dataset* linesTable = nullptr;   // the open document's lines
    DbGrid* linesGrid = nullptr;
    QSplitter* panes = nullptr;      // the register above the lines (a window may add panes)
    SearchPanel* registerSearch = nullptr;  // nullptr without search columns
    QPushButton* okButton = nullptr;      // chooser only
    QPushButton* cancelButton = nullptr;  // chooser only
    // Under the lines grid (a totals panel) and the bottom row (a search panel, OK/Anuluj).
    QVBoxLayout* linesLayout = nullptr;
    QHBoxLayout* bottomLayout = nullptr;
    OpenDocument* document = nullptr;
    std::unique_ptr<DocumentRegister> documentRegister;  // the rules of the kind's numbered documents

    const DocumentRegisterSetup& setup() const { return setup_; }
    const DocumentKind& kind() const { return setup_.kind; }

    // Tool bar: button `objectName` with `caption` and `hint` after the existing ones (Tab order too);
    // a divider.
    QToolButton* addToolButton(const QString& objectName, const QString& caption, const QString& hint);
    void addSeparator();

    // The states the tool buttons follow (see the contract).
    void setRegisterCommands(std::vector<QWidget*> commands);
    void setDocumentCommands(std::vector<QWidget*> commands);
    void setLineCommands(std::vector<QWidget*> commands);

    // Paths (program folder based).
    QString moduleDir() const;
    QString registerPath() const;
    QString documentDir(const QString& number) const;
    // The tables of one document; the first is the lines table shown in linesGrid.
    virtual std::vector<DocumentTable> documentTables(const QString& number) const;

    bool registerEmpty() const;
    bool documentOpen() const;
    bool documentHasLines() const;
    // A field of the open document's own register row (empty when none is open).
    QString documentValue(const QString& field) const;
    // Writes fields of the open document's own register row.
    void writeDocumentRow(const std::function<void(Dataset&)>& fill);

    // Opens the register table; one that cannot be opened is reported once and shown in
    // problemLabel, and the window then offers no command.
    void openRegister();

    // documentRegister's rules (see platform/widgets/DocumentRegister.h).
    QString createDocument(const std::function<void(Dataset&)>& fill);
    bool openCurrentDocument();
    void deleteCurrentDocument();

    // Appends a line to the open document (or edits its current line), lets `fill` set the
    // fields and posts; the new line becomes current. Throws when no document is open.
    void writeLine(bool append, const std::function<void(Dataset&)>& fill);

    // Shows the window modally as a chooser; true only for a choice (modal result 1 with a
    // current row).
    bool choose();

    // Handlers; windows override those they do differently.
    virtual void openOnDoubleClick();  // openCurrentDocument()
    virtual void openOnEnter() { openOnDoubleClick(); }
    virtual void lineDoubleClicked() {}
    virtual void updateControls();
    virtual void documentOpened() {}  // after a document was opened (totals)
    virtual void documentClosed() {}  // after it was closed
    virtual void linesChanged() {}    // after the lines changed, were scrolled or opened

    void done(int r) override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;  // the register grid has the focus

private:
    void buildWindow();
    // Runs `step` (a window's handler), then updateControls(), also when `step` throws.
    void thenUpdateControls(const std::function<void()>& step);
    DocumentRegisterSetup setup_;
    ToolButtons buttons_;
    std::vector<QWidget*> registerCommands_, documentCommands_, lineCommands_;
};
