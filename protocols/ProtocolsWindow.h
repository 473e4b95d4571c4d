// "Protokoły elektryczne": the register of the protocols of protective measurements, one tab
// per kind (house installations in protokoły/, photovoltaic ones in protokoły_pv/), with the
// commands to create, open and delete a protocol. Each protocol is numbered n-yyyy by its kind's
// counter pn.ini and has its own folder with its point tables.
//
// Contract:
// - New: the conclusion text is read first (missing: empty; unreadable: the error, nothing
//   made); the number is the next free one of this year (documents' numbering rules); the
//   folder and tables are made (a failure removes what this attempt made); the editor writes the
//   row inside its OK, then the counter with the number used; any other result removes the
//   tables and the folder.
// - A new protocol that is to leave the program (printed) is stored first, whole and on the
//   disk: its point tables synced, its row (listed in the register), then the counter, with the
//   record of the store (ProtocolFiles.h) around them. The editor goes on with it and OK updates
//   that row. Closed without OK: when it left and the user did not keep it, its row stays as a
//   deleted row (its number is never issued again) and its tables and folder go; when nothing
//   went out, the store is taken back (the row blanked and deleted, the counter as it was) and
//   the next protocol gets the same number.
// - At start, a store that a crash cut short is settled and told (settleStoreRecord).
// - Open: the editor shows the current row; its OK writes every header field back (never
//   `_numer`). A point table missing from the protocol's folder (or damaged, or of a foreign
//   layout) is named in a message first; its list stays empty and its "Dodaj" off.
// - Delete: asks; on Yes the row, then the protocol's known files, then its folder when empty.
//   A stored number that is not n-yyyy never becomes a path (only the row goes).
// - A register table that cannot be opened is reported once at start; its tab then shows what
//   is wrong (houseProblemLabel, pvProblemLabel) and offers no command; the other tab works.
#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class Dataset;
class DbGrid;
class ProtocolEditor;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;
struct PointTableSpec;

class ProtocolsWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProtocolsWindow(QWidget* parent = nullptr);
    ~ProtocolsWindow() override;

    QTabWidget* kindTabs = nullptr;
    QWidget *houseTab = nullptr, *pvTab = nullptr;
    QLabel *houseProblemLabel = nullptr, *pvProblemLabel = nullptr;  // shown while a register cannot be opened
    QToolBar *houseToolBar = nullptr, *pvToolBar = nullptr;
    QToolButton *newHouseButton = nullptr, *deleteHouseButton = nullptr, *openHouseButton = nullptr;
    QToolButton *newPvButton = nullptr, *deletePvButton = nullptr, *openPvButton = nullptr;
    Dataset *houseTable = nullptr, *pvTable = nullptr;
    DbGrid *houseGrid = nullptr, *pvGrid = nullptr;
    QPushButton *okButton = nullptr, *cancelButton = nullptr;
    QString protocolDir;

    void openRegisters();
    void newHouseProtocol();
    void deleteHouseProtocol();
    void openHouseProtocol();
    void newPvProtocol();  // new photovoltaic protocol
    void deletePvProtocol();
    void openPvProtocol();
    void editProtocol();
    void editPvProtocol();
    void updateHouseButtons();
    void updatePvButtons();

    void reject() override;

private:
    struct Kind {
        Dataset* reg;
        QString folder;          // "protokoły"
        QString conclusionFile;  // "opis.txt"
        ProtocolEditor* editor;
        const std::vector<PointTableSpec>* tables;
        QStringList files;
        QString newCaption, editCaption;
    };
    Kind house() const;
    Kind pv() const;
    void newProtocol(const Kind& k);
    void openProtocol(const Kind& k);
    void deleteProtocol(const Kind& k);
    void closeTables(const Kind& k);
    // Takes back the row `row` stored for protocol `number` before it was to leave the program,
    // when nothing went out: blanked and deleted in one write (no row holds the number any more).
    static void takeBackStoredRow(Dataset& reg, int row, const QString& number);
    // Opens the point tables of the protocol in protocolDir; returns what is wrong with each
    // table that is missing or cannot be opened (naming its file), which then stays closed.
    QStringList openTables(const Kind& k);
    static QString tablesProblem(const QStringList& problems);
    // Where a register tab's commands go.
    struct Commands {
        QToolButton*& newButton;
        QToolButton*& deleteButton;
        QToolButton*& openButton;
    };
    QWidget* buildTab(const QString& caption, QLabel*& problem, QToolBar*& bar, const Commands& commands, DbGrid*& grid,
                      Dataset* ds, const QString& objectField, const QString& kind, const QString& newHint);
};

extern ProtocolsWindow* protocolsWindow;
