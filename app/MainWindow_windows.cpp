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

void MainWindow::wireWindows()
{
    connect(MenuStock, &QAction::triggered, this, handler([this] { MenuStockClick(); }));
    connect(MenuWholesalers, &QAction::triggered, this, handler([this] { MenuWholesalersClick(); }));
    connect(MenuOrders, &QAction::triggered, this, handler([this] { MenuOrdersClick(); }));
    connect(MenuRequests, &QAction::triggered, this, handler([this] { MenuRequestsClick(); }));
    connect(MenuProtocols, &QAction::triggered, this, handler([this] { MenuProtocolsClick(); }));
    connect(MenuDocumentation, &QAction::triggered, this, handler([this] { MenuDocumentationClick(); }));
    connect(MenuSwitchboards, &QAction::triggered, this, handler([this] { MenuSwitchboardsClick(); }));
    connect(MenuOffers, &QAction::triggered, this, handler([this] { MenuOffersClick(); }));
    connect(MenuClients, &QAction::triggered, this, handler([this] { MenuClientsClick(); }));
    connect(MenuServices, &QAction::triggered, this, handler([this] { MenuServicesClick(); }));
    connect(MenuInvoices, &QAction::triggered, this, handler([this] { MenuInvoicesClick(); }));
    connect(MenuNotes, &QAction::triggered, this, handler([this] { MenuNotesClick(); }));
    connect(MenuSettings, &QAction::triggered, this, handler([this] { MenuSettingsClick(); }));
    connect(MenuAbout, &QAction::triggered, this, handler([this] { MenuAboutClick(); }));
}

// The whole stock: the search box emptied and the filter off first.
void MainWindow::MenuStockClick()
{
    stockWindow->ResetSearch();
    ui().showModal(stockWindow);
}
void MainWindow::MenuWholesalersClick()
{
    ui().showModal(wholesalersWindow);
}
void MainWindow::MenuClientsClick()
{
    clientsWindow->Edit1->clear();
    ui().showModal(clientsWindow);
}
void MainWindow::MenuServicesClick()
{
    ui().showModal(servicesWindow);
}
// The invoice register, from "Bazy danych" › "Faktury" and ToolButton17.
void MainWindow::MenuInvoicesClick()
{
    ui().showModal(invoicesWindow);
}
void MainWindow::MenuSettingsClick() { ui().showModal(settingsWindow); }
void MainWindow::MenuSwitchboardsClick()
{
    ui().showModal(switchboardsWindow);
}
void MainWindow::MenuAboutClick()
{
    ui().showModal(aboutBox);
}
// The document windows keep their open document between showings.
void MainWindow::MenuOrdersClick() { ui().showModal(ordersWindow); }
void MainWindow::MenuRequestsClick() { ui().showModal(valuationRequestsWindow); }
void MainWindow::MenuOffersClick() { ui().showModal(offersWindow); }

void MainWindow::MenuProtocolsClick()
{
    ui().showModal(protocolsWindow);
}
void MainWindow::MenuNotesClick() { ui().showModal(notesWindow); }

// The register keeps its open documentation between showings.
void MainWindow::MenuDocumentationClick() { ui().showModal(worksDocumentationWindow); }

