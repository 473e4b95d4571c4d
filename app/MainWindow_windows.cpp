// The register windows reached from the main window's menu and tool bar. Each is shown modally.
#include "app/MainWindow.h"

#include "app/SettingsWindow.h"
#include "app/AboutBox.h"
#include "masterdata/ClientsWindow.h"
#include "masterdata/WholesalersWindow.h"
#include "masterdata/ServicesWindow.h"
#include "masterdata/StockWindow.h"
#include "trade/InvoicesWindow.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/UiServices.h"
#include "protocols/ProtocolsWindow.h"
#include "trade/OrdersWindow.h"
#include "trade/ValuationRequestsWindow.h"
#include "trade/OffersWindow.h"
#include "techdocs/SwitchboardsWindow.h"
#include "techdocs/WorksDocumentationWindow.h"
#include "techdocs/NotesWindow.h"

#include <QAction>
#include <QLineEdit>

// Connects each of the fourteen menu and tool bar actions to the method that shows its window.
// Every slot is wrapped by handler(), with this as the context object.
void MainWindow::wireWindows()
{
    connect(stockAction, &QAction::triggered, this, handler([this] { showStockWindow(); }));
    connect(wholesalersAction, &QAction::triggered, this, handler([this] { showWholesalersWindow(); }));
    connect(ordersAction, &QAction::triggered, this, handler([this] { showOrdersWindow(); }));
    connect(valuationRequestsAction, &QAction::triggered, this, handler([this] { showValuationRequestsWindow(); }));
    connect(protocolsAction, &QAction::triggered, this, handler([this] { showProtocolsWindow(); }));
    connect(documentationAction, &QAction::triggered, this, handler([this] { showWorksDocumentationWindow(); }));
    connect(switchboardsAction, &QAction::triggered, this, handler([this] { showSwitchboardsWindow(); }));
    connect(offersAction, &QAction::triggered, this, handler([this] { showOffersWindow(); }));
    connect(clientsAction, &QAction::triggered, this, handler([this] { showClientsWindow(); }));
    connect(servicesAction, &QAction::triggered, this, handler([this] { showServicesWindow(); }));
    connect(invoicesAction, &QAction::triggered, this, handler([this] { showInvoicesWindow(); }));
    connect(notesAction, &QAction::triggered, this, handler([this] { showNotesWindow(); }));
    connect(settingsAction, &QAction::triggered, this, handler([this] { showSettingsWindow(); }));
    connect(aboutAction, &QAction::triggered, this, handler([this] { showAboutBox(); }));
}

// The whole stock: the search box emptied and the filter off first.
void MainWindow::showStockWindow()
{
    stockWindow->resetSearch();
    ui().showModal(stockWindow);
}
void MainWindow::showWholesalersWindow()
{
    // The wholesalers window is shown as it was left; no search is reset here.
    ui().showModal(wholesalersWindow);
}
void MainWindow::showClientsWindow()
{
    // Only the search text is cleared here, unlike stockWindow's resetSearch. The clients window
    // therefore opens with an empty search box each time, whatever was typed before.
    clientsWindow->searchEdit->clear();
    ui().showModal(clientsWindow);
}
void MainWindow::showServicesWindow()
{
    // The services window keeps its search and position between showings.
    ui().showModal(servicesWindow);
}
// The invoice register, from "Bazy danych" › "Faktury" and the tool bar's invoicesButton.
void MainWindow::showInvoicesWindow()
{
    // Nothing is reset before the invoice register is shown.
    ui().showModal(invoicesWindow);
}
// The settings window is shown as it stands; it reads the settings file only when it is
// constructed.
void MainWindow::showSettingsWindow() { ui().showModal(settingsWindow); }
void MainWindow::showSwitchboardsWindow()
{
    ui().showModal(switchboardsWindow);
}
void MainWindow::showAboutBox()
{
    ui().showModal(aboutBox);
}
// The document windows keep their open document between showings.
void MainWindow::showOrdersWindow() { ui().showModal(ordersWindow); }
void MainWindow::showValuationRequestsWindow() { ui().showModal(valuationRequestsWindow); }
void MainWindow::showOffersWindow() { ui().showModal(offersWindow); }

void MainWindow::showProtocolsWindow()
{
    // The protocols register is shown as it was left, with no search reset.
    ui().showModal(protocolsWindow);
}
void MainWindow::showNotesWindow() { ui().showModal(notesWindow); }

// The register keeps its open documentation between showings.
void MainWindow::showWorksDocumentationWindow() { ui().showModal(worksDocumentationWindow); }

