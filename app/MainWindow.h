// The main window: the open job's material list, the menu and tool bar to every register.
#pragma once
#include "app/OpenJob.h"
#include "platform/data/Dataset.h"
#include "platform/report/Report.h"
#include "platform/widgets/SaveDialog.h"
#include "platform/widgets/SearchPanel.h"

#include <QMainWindow>
#include <array>

class DbGrid;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QIcon;
class QToolButton;
class QWidget;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    static QString BaseCaption() { return QStringLiteral("Zelvora v2.1.0"); }

    // State shared with the other windows.
    QString AppDir;
    int SearchMode = 1;  // 0 _nr_kat, 1 _naz_tow, 2 _symbol
    QString SearchText;
    // The open job (app/OpenJob.h); its row is a bookmark of jobsWindow->Dbf1.
    OpenedJob Job;
    bool& JobEditable = Job.editable;
    QString& JobName = Job.name;
    Dataset::Bookmark& JobRow = Job.row;

    // Components other windows use.
    Dataset* Dbf1 = nullptr;
    DbGrid* DBGrid1 = nullptr;
    SearchPanel* Panel1 = nullptr;  // the search panel (Edit1, ComboBox1, heading Label1)
    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QWidget* ToolBar1 = nullptr;  // wraps onto a second row when narrow
    Report frReport1;             // frDBDataSet1 over Dbf1; variables "dla", "brutto", "netto"
    SaveDialog SaveDialog1;       // "PDF|*.pdf"

    QString panelText(int i) const;
    void setPanelText(int i, const QString& text);

    // Tool bar buttons by designer number (1..28); nullptr for numbers not on the bar.
    QToolButton* toolButton(int n) const;
    // Caption and height of the tool buttons for a screen of this width.
    void applyToolBarLayout(int screenWidth);

    // Menu items.
    QAction *MenuNew, *MenuOpen, *MenuSavePdf, *MenuClose, *MenuExit;
    QAction *MenuFirst, *MenuPrior, *MenuNext, *MenuLast, *MenuAdd, *MenuDelete, *MenuEdit, *MenuSearch, *MenuPrint;
    QAction *MenuStock, *MenuWholesalers, *MenuOrders, *MenuRequests, *MenuProtocols, *MenuDocumentation,
        *MenuSwitchboards, *MenuOffers, *MenuClients, *MenuServices, *MenuInvoices;
    QAction *MenuNotes, *MenuSettings, *MenuAbout;

    // Jobs in the main window.
    void NewJob();
    void OpenJob();
    void CloseJob();
    void EndSearch();
    // Opens the job table at `path` for `client`'s `job`: caption and job name follow.
    void ReopenJob(const QString& path, const QString& client, const QString& job);
    // Job materials against the stock.
    void AddMaterialFromStock();
    void EditMaterialQuantity();
    void DeleteMaterialFromJob();
    void ApplySearchFilter();
    QString SumGrossValues();
    QString SumNetValues();
    void ComputeGrossValue();
    void ShowTotals();
    // Output and mail.
    void ToolButton11Click();  // "Drukuj": preview and print the material list
    void MenuItem5Click();     // "Rekord" > "Drukuj": the same
    void MenuItem34Click();    // "Roboty" > "Zapisz do PDF"
    std::optional<QString> frReport1GetValue(const QString& name) const;
    void ToolButton28Click();  // "Wyślij": the material list by e-mail
    QString GetPublicIP();

    // The register windows reached from the menu and tool bar (MainWindow_windows.cpp).
    void MenuStockClick();
    void MenuWholesalersClick();
    void MenuOrdersClick();
    void MenuRequestsClick();
    void MenuProtocolsClick();
    void MenuDocumentationClick();
    void MenuSwitchboardsClick();
    void MenuOffersClick();
    void MenuClientsClick();
    void MenuServicesClick();
    void MenuInvoicesClick();
    void MenuNotesClick();
    void MenuSettingsClick();
    void MenuAboutClick();

    // Handlers.
    void FormCreate();
    void Dbf1AfterOpen();
    void Dbf1AfterClose();
    void DataSource1DataChange();
    bool Dbf1FilterRecord(const RecordView& row) const;
    void Edit1Change();
    void ComboBox1Change();
    void ToolButton20Click();
    void DBGrid1DblClick();
    void SearchEscape();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenu();
    void wireWindows();
    void buildToolBar();
    void buildCentral();
    void setJobControls(bool open);
    QToolButton* addButton(int n, const QString& caption, const QString& hint, QAction* same, const QIcon& icon);
    void addSeparator();
    std::array<QLabel*, 7> panels_{};
    std::array<QToolButton*, 29> buttons_{};
};

extern MainWindow* mainWindow;
