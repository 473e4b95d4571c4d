/*
 * Sets up the services register on top of RegisterForm. servicesSetup describes the columns, the
 * search on the name, the delete field and the editor to use, and the constructor opens the
 * services table at once. chooseService reuses the modal choose() and hands back the row the
 * cursor rests on as a ServiceRow. The global servicesWindow is cleared only by the instance it
 * names.
 */
#include "masterdata/ServicesWindow.h"

#include "platform/data/ProgramDir.h"
#include "masterdata/ServiceEditor.h"
#include "platform/data/Dataset.h"

#include <QLineEdit>

ServicesWindow* servicesWindow = nullptr;

namespace {
RegisterSetup servicesSetup()
{
    RegisterSetup s;
    s.objectName = QStringLiteral("ServicesWindow");
    s.caption = QStringLiteral("Usługi");
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    s.columns = {{QStringLiteral("_service"), QStringLiteral("Nazwa usługi"), left, 420},
                 {QStringLiteral("_cena_nett"), QStringLiteral("Cena netto"), right, 110},
                 {QStringLiteral("_vat"), QStringLiteral("Stawka VAT"), right, 90},
                 {QStringLiteral("_cena_brut"), QStringLiteral("Cena brutto"), right, 110}};
    s.addHint = QStringLiteral("Dodaj usługę");
    s.deleteHint = QStringLiteral("Usuń usługę");
    s.editHint = QStringLiteral("Edytuj usługę");
    s.search = {{QStringLiteral("Nazwa usługi"), QStringLiteral("_service")}};
    s.deleteField = QStringLiteral("_service");
    // The editor is read through the global each time it is needed, so the setup holds no pointer
    // of its own and finds the editor once it has been created.
    s.editor = [] { return static_cast<FieldEditor*>(serviceEditor); };
    s.addCaption = QStringLiteral("Dodawanie nowej usługi");
    s.editCaption = QStringLiteral("Edycja usługi");
    s.addPresetField = QStringLiteral("_service");
    s.refilterAfterEdit = false;
    return s;
}
}  // namespace

ServicesWindow::ServicesWindow(QWidget* parent) : RegisterForm(servicesSetup(), parent)
{
    openRegisterTable();
}

ServicesWindow::~ServicesWindow()
{
    if (servicesWindow == this)
        servicesWindow = nullptr;
}

void ServicesWindow::openRegisterTable()
{
    openTable(tablePath(catalogue::Table::Services));
}

void ServicesWindow::refreshOnShow()
{
    searchEdit->clear();
}

void ServicesWindow::addRow()
{
    // A cancelled or failed add leaves the search box and the cursor as they were.
    if (!addRecord())
        return;
    searchEdit->clear();
    // The search box is emptied first, so last() moves over the whole table and lands on the
    // appended row rather than the last filtered one.
    listTable->last();
}

ServiceRow ServicesWindow::currentService() const
{
    return {listTable->value(QStringLiteral("_service")), listTable->value(QStringLiteral("_cena_nett")),
            listTable->value(QStringLiteral("_vat")), listTable->value(QStringLiteral("_cena_brut"))};
}

std::optional<ServiceRow> ServicesWindow::chooseService()
{
    setWindowTitle(QStringLiteral("Usługi"));
    // Any close other than OK on a row gives nullopt.
    if (!choose())
        return std::nullopt;
    return currentService();
}
