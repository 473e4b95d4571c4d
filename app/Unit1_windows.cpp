// The register windows reached from the main window's menu and tool bar. Each is shown modally.
#include "app/Unit1.h"

#include "app/Unit16.h"
#include "app/Unit17.h"
#include "masterdata/Unit10.h"
#include "masterdata/Unit12.h"
#include "masterdata/Unit9.h"
#include "masterdata/Unit3.h"
#include "trade/Unit7.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/UiServices.h"
#include "protocols/Unit21.h"
#include "trade/Unit18.h"
#include "trade/Unit20.h"
#include "trade/Unit32.h"
#include "techdocs/Unit27.h"
#include "techdocs/Unit28.h"
#include "techdocs/Unit45.h"

#include <QAction>
#include <QLineEdit>

void TForm1::wireWindows()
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
void TForm1::MenuStockClick()
{
    Form3->ResetSearch();
    ui().showModal(Form3);
}
void TForm1::MenuWholesalersClick()
{
    ui().showModal(Form12);
}
void TForm1::MenuClientsClick()
{
    Form10->Edit1->clear();
    ui().showModal(Form10);
}
void TForm1::MenuServicesClick()
{
    ui().showModal(Form9);
}
// The invoice register, from "Bazy danych" › "Faktury" and ToolButton17.
void TForm1::MenuInvoicesClick()
{
    ui().showModal(Form7);
}
void TForm1::MenuSettingsClick() { ui().showModal(Form16); }
void TForm1::MenuSwitchboardsClick()
{
    ui().showModal(Form27);
}
void TForm1::MenuAboutClick()
{
    ui().showModal(Form17);
}
// The document windows keep their open document between showings.
void TForm1::MenuOrdersClick() { ui().showModal(Form18); }
void TForm1::MenuRequestsClick() { ui().showModal(Form20); }
void TForm1::MenuOffersClick() { ui().showModal(Form32); }

void TForm1::MenuProtocolsClick()
{
    ui().showModal(Form21);
}
void TForm1::MenuNotesClick() { ui().showModal(Form45); }

// The register keeps its open documentation between showings.
void TForm1::MenuDocumentationClick() { ui().showModal(Form28); }

