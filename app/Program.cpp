/*
 * Creates every window of the program once and destroys them again. create() allocates a form into
 * its global pointer and records a matching destroyer in a function-local list. destroyAllForms
 * undoes the creations last-first and leaves each pointer null. Once the windows exist,
 * createAllForms wires two callbacks that reach from one window into another through those
 * globals.
 */
#include "app/Program.h"

#include "app/MainWindow.h"
#include "app/SettingsWindow.h"
#include "app/AboutBox.h"
#include "platform/widgets/NameDialog.h"
#include "platform/widgets/CopyProgressWindow.h"
#include "platform/widgets/DateDialog.h"
#include "app/SplashWindow.h"
#include "platform/widgets/FolderChooser.h"
#include "platform/widgets/MemoDialog.h"
#include "platform/widgets/SendStatusDialog.h"
#include "app/DeveloperTestWindow.h"
#include "app/LibraryWindow.h"
#include "platform/widgets/QuantityDialog.h"
#include "app/JobsWindow.h"
#include "masterdata/ClientsWindow.h"
#include "masterdata/ClientEditor.h"
#include "masterdata/WholesalersWindow.h"
#include "masterdata/WholesalerEditor.h"
#include "masterdata/ServiceEditor.h"
#include "masterdata/ServicesWindow.h"
#include "masterdata/StockWindow.h"
#include "masterdata/MaterialEditor.h"
#include "trade/LineItemDialog.h"
#include "trade/OrdersWindow.h"
#include "trade/ValuationRequestsWindow.h"
#include "trade/OffersWindow.h"
#include "trade/InvoicesWindow.h"
#include "trade/InvoiceEditor.h"
#include "protocols/ProtocolServices.h"
#include "protocols/HouseProtocolEditor.h"
#include "protocols/ProtocolsWindow.h"
#include "protocols/InsulationPointDialog.h"
#include "protocols/LoopImpedancePointDialog.h"
#include "protocols/ZsRangeDialog.h"
#include "protocols/RcdPointDialog.h"
#include "protocols/EarthingPointDialog.h"
#include "protocols/CorrectionFactorHelp.h"
#include "protocols/InstrumentPicker.h"
#include "protocols/PvProtocolEditor.h"
#include "protocols/InverterPointDialog.h"
#include "protocols/DcCircuitPointDialog.h"
#include "protocols/FireSwitchPointDialog.h"
#include "techdocs/SwitchboardsWindow.h"
#include "techdocs/SwitchboardEntryDialog.h"
#include "techdocs/WorksDocumentationWindow.h"
#include "techdocs/NotesWindow.h"

#include <QLineEdit>

#include <functional>
#include <vector>

namespace {
std::vector<std::function<void()>>& destroyers()
{
    // A function-local static, so the list exists on first use whatever order other statics are
    // initialised in.
    static std::vector<std::function<void()>> d;
    return d;
}

template <class T>
void create(T*& global)
{
    global = new T();
    // Captures the global pointer itself by reference. The destroyer therefore deletes whatever
    // that global holds when it runs and resets the same pointer create() set, so a later
    // createAllForms starts from null.
    destroyers().push_back([&global] {
        delete global;
        global = nullptr;
    });
}

}  // namespace

void createAllForms()
{
    create(mainWindow);
    create(nameDialog);
    create(stockWindow);
    create(materialEditor);
    create(quantityDialog);
    create(jobsWindow);
    create(servicesWindow);
    create(clientsWindow);
    create(clientEditor);
    create(wholesalersWindow);
    create(wholesalerEditor);
    create(serviceEditor);
    create(settingsWindow);
    create(lineItemDialog);
    create(invoiceEditor);
    create(invoicesWindow);
    create(aboutBox);
    create(ordersWindow);
    create(valuationRequestsWindow);
    create(worksDocumentationWindow);
    // A new documentation is made for a job chosen in the jobs register.
    worksDocumentationWindow->chooseJob = []() -> std::optional<WorksDocumentationWindow::Job> {
        if (!jobsWindow->choose())
            return std::nullopt;
        return WorksDocumentationWindow::Job{jobsWindow->listTable->value(QStringLiteral("_naz_klien")), jobsWindow->listTable->value(QStringLiteral("_naz_rob"))};
    };
    create(offersWindow);
    create(switchboardsWindow);
    create(switchboardEntryDialog);
    create(copyProgressWindow);
    create(dateDialog);
    create(splashWindow);
    create(folderChooser);
    create(memoDialog);
    create(sendStatusDialog);
    create(developerTestWindow);
    create(notesWindow);
    create(libraryWindow);
    // Protocols: the point dialogs, the instrument picker, both editors, then the register.
    create(insulationPointDialog);
    create(loopImpedancePointDialog);
    create(zsRangeDialog);
    create(rcdPointDialog);
    create(earthingPointDialog);
    create(correctionFactorHelp);
    create(instrumentPicker);
    create(inverterPointDialog);
    create(dcCircuitPointDialog);
    create(fireSwitchPointDialog);
    create(houseProtocolEditor);
    create(pvProtocolEditor);
    create(protocolsWindow);
    // Set once switchboardsWindow exists; the lambda reads the global each time it is called, not
    // now.
    setSwitchboardChooser([] { return switchboardsWindow->chooseSwitchboardCircuits(); });
}

void destroyAllForms()
{
    auto& d = destroyers();
    // Each destroyer is popped right after it runs, so none runs twice. The list ends empty, ready
    // for another createAllForms.
    while (!d.empty()) {
        d.back()();
        d.pop_back();
    }
}
