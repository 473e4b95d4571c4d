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
// - Open: the editor shows the current row; its OK writes every header field back (never
//   `_numer`). A point table missing from the protocol's folder (or damaged, or of a foreign
//   layout) is named in a message first; its list stays empty and its "Dodaj" off.
// - Delete: asks; on Yes the row, then the protocol's known files, then its folder when empty.
//   A stored number that is not n-yyyy never becomes a path (only the row goes).
// - A register table that cannot be opened is reported once at start; its tab then shows what
//   is wrong (ProblemLabel1/2) and offers no command; the other tab works.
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

    QTabWidget* PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr;
    QLabel *ProblemLabel1 = nullptr, *ProblemLabel2 = nullptr;  // shown while a register cannot be opened
    QToolBar *ToolBar1 = nullptr, *ToolBar2 = nullptr;
    QToolButton *ToolButton1 = nullptr, *ToolButton2 = nullptr, *ToolButton3 = nullptr;
    QToolButton *ToolButton4 = nullptr, *ToolButton5 = nullptr, *ToolButton6 = nullptr;
    Dataset *Dbf1 = nullptr, *Dbf2 = nullptr;
    DbGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;
    QString ProtocolDir;

    void FormCreate();
    void ToolButton1Click();  // new house protocol
    void ToolButton2Click();  // delete the current house protocol
    void ToolButton3Click();  // open the current house protocol
    void ToolButton4Click();  // new photovoltaic protocol
    void ToolButton5Click();
    void ToolButton6Click();
    void EditProtocol();
    void EditPvProtocol();
    void DataSource1DataChange();
    void DataSource2DataChange();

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
    void NewProtocol(const Kind& k);
    void OpenProtocol(const Kind& k);
    void DeleteProtocol(const Kind& k);
    void closeTables(const Kind& k);
    // Opens the point tables of the protocol in ProtocolDir; returns what is wrong with each
    // table that is missing or cannot be opened (naming its file), which then stays closed.
    QStringList openTables(const Kind& k);
    static QString tablesProblem(const QStringList& problems);
    QWidget* buildTab(const QString& caption, QLabel*& problem, QToolBar*& bar, DbGrid*& grid, Dataset* ds,
                      const QString& objectField, int firstButton, const QString& newHint);
};

extern ProtocolsWindow* protocolsWindow;
