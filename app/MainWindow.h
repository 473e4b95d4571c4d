// The main window: the open job's material list, the menu and tool bar to every register.
#pragma once
#include "app/OpenJob.h"
#include "platform/data/Dataset.h"
#include "platform/report/Report.h"
#include "platform/widgets/SaveDialog.h"
#include "platform/widgets/SearchPanel.h"

#include <QMainWindow>
#include <array>
#include <vector>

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

    static QString baseCaption() { return QStringLiteral("Zelvora v2.1.0"); }

    // State shared with the other windows.
    QString appDir;
    int searchMode = 1;  // 0 _nr_kat, 1 _naz_tow, 2 _symbol
    QString searchText;
    // The open job (app/OpenJob.h); its row is a bookmark of the jobs register's table.
    OpenedJob currentJob;
    bool& jobEditable = currentJob.editable;
    QString& jobName = currentJob.name;
    Dataset::Bookmark& jobRow = currentJob.row;

    // Components other windows use.
    Dataset* materialsTable = nullptr;
    DbGrid* materialsGrid = nullptr;
    SearchPanel* searchPanel = nullptr;
    QLabel* searchHeading = nullptr;
    QComboBox* searchColumnCombo = nullptr;
    QLineEdit* searchEdit = nullptr;
    QWidget* toolBar = nullptr;  // wraps onto a second row when narrow
    Report report;  // frDBDataSet1 over materialsTable; variables "dla", "brutto", "netto"
    SaveDialog pdfSaveDialog;  // "PDF|*.pdf"

    // The status bar's panels, left to right: an empty edge, the filter message, the net total
    // with its caption, the gross total with its caption, an empty edge.
    enum class StatusPanel { LeftEdge, Message, NetCaption, NetTotal, GrossCaption, GrossTotal, RightEdge, Count };
    QString panelText(StatusPanel panel) const;
    void setPanelText(StatusPanel panel, const QString& text);

    // The tool bar buttons, in their order on the bar.
    QToolButton *newJobButton = nullptr, *openJobButton = nullptr, *closeJobButton = nullptr;
    QToolButton *firstButton = nullptr, *priorButton = nullptr, *nextButton = nullptr, *lastButton = nullptr;
    QToolButton *addMaterialButton = nullptr, *deleteMaterialButton = nullptr, *editMaterialButton = nullptr;
    QToolButton *searchButton = nullptr, *printButton = nullptr, *sendButton = nullptr;
    QToolButton *stockButton = nullptr, *wholesalersButton = nullptr, *ordersButton = nullptr, *valuationRequestsButton = nullptr;
    QToolButton *protocolsButton = nullptr, *documentationButton = nullptr, *switchboardsButton = nullptr;
    QToolButton *offersButton = nullptr, *clientsButton = nullptr, *servicesButton = nullptr, *invoicesButton = nullptr;
    // The tool bar button of this object name; nullptr for a name not on the bar.
    QToolButton* toolButton(const QString& objectName) const;
    // Caption and height of the tool buttons for a screen of this width.
    void applyToolBarLayout(int screenWidth);

    // Menu items.
    QAction *newJobAction, *openJobAction, *savePdfAction, *closeJobAction, *exitAction;
    QAction *firstAction, *priorAction, *nextAction, *lastAction, *addMaterialAction, *deleteMaterialAction, *editMaterialAction, *searchAction, *printAction;
    QAction *stockAction, *wholesalersAction, *ordersAction, *valuationRequestsAction, *protocolsAction, *documentationAction,
        *switchboardsAction, *offersAction, *clientsAction, *servicesAction, *invoicesAction;
    QAction *notesAction, *settingsAction, *aboutAction;

    // Jobs in the main window.
    void newJob();
    void openJob();
    void closeJob();
    void endSearch();
    // Opens the job table at `path` for `client`'s `job`: caption and job name follow.
    void reopenJob(const QString& path, const QString& client, const QString& job);
    // Job materials against the stock.
    void addMaterialFromStock();
    void editMaterialQuantity();
    void deleteMaterialFromJob();
    void applySearchFilter();
    QString sumGrossValues();
    QString sumNetValues();
    void computeGrossValue();
    void showTotals();
    // Output and mail.
    void printMaterialList();          // preview and print the material list
    void printMaterialListFromMenu();  // "Rekord" > "Drukuj": the same
    void saveMaterialListPdf();        // "Roboty" > "Zapisz do PDF"
    std::optional<QString> reportValue(const QString& name) const;
    void mailMaterialList();  // the material list by e-mail

    // The register windows reached from the menu and tool bar (MainWindow_windows.cpp).
    void showStockWindow();
    void showWholesalersWindow();
    void showOrdersWindow();
    void showValuationRequestsWindow();
    void showProtocolsWindow();
    void showWorksDocumentationWindow();
    void showSwitchboardsWindow();
    void showOffersWindow();
    void showClientsWindow();
    void showServicesWindow();
    void showInvoicesWindow();
    void showNotesWindow();
    void showSettingsWindow();
    void showAboutBox();

    // Handlers.
    void setInitialState();
    void showMaterialsGrid();
    void resetAfterJobClosed();
    void currentRowChanged();
    bool rowPassesFilter(const RecordView& row) const;
    void searchTextChanged();
    void searchColumnChanged();
    void toggleSearchPanel();
    void editOnDoubleClick();
    void searchEscape();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenu();
    void wireWindows();
    void buildToolBar();
    void buildCentral();
    void setJobControls(bool open);
    QToolButton* addToolButton(const QString& objectName, const QString& caption, const QString& hint, QAction* same, const QIcon& icon);
    void addSeparator();
    std::array<QLabel*, static_cast<size_t>(StatusPanel::Count)> panels_{};
    std::vector<QToolButton*> buttons_;
};

extern MainWindow* mainWindow;
