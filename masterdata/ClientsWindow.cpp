/*
 * Sets up the clients register: clientsSetup describes the columns, search choices, hints,
 * captions and editor, RegisterForm is built from that, and the constructor then opens the clients
 * table and brings its layout up to date. The editor is looked up through the global clientEditor
 * at the moment it is needed rather than when the setup is made.
 */
#include "masterdata/ClientsWindow.h"

#include "platform/data/TableStore.h"
#include "platform/data/ProgramDir.h"
#include "masterdata/ClientEditor.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Guard.h"

ClientsWindow* clientsWindow = nullptr;

namespace {
RegisterSetup clientsSetup()
{
    RegisterSetup s;
    s.objectName = QStringLiteral("ClientsWindow");
    s.caption = QStringLiteral("Klienci");
    s.columns = {{QStringLiteral("_nip"), QStringLiteral("NIP"), Qt::AlignLeft | Qt::AlignVCenter, 110},
                 {QStringLiteral("_naz_klien"), QStringLiteral("Nazwa firmy/klienta"), Qt::AlignLeft | Qt::AlignVCenter, 260},
                 {QStringLiteral("_adres"), QStringLiteral("Adres/ulica"), Qt::AlignLeft | Qt::AlignVCenter, 180},
                 {QStringLiteral("_kod"), QStringLiteral("Kod pocztowy"), Qt::AlignLeft | Qt::AlignVCenter, 105},
                 {QStringLiteral("_poczta"), QStringLiteral("Poczta"), Qt::AlignLeft | Qt::AlignVCenter, 130},
                 {QStringLiteral("_telefon"), QStringLiteral("Telefon"), Qt::AlignLeft | Qt::AlignVCenter, 90},
                 {QStringLiteral("_email"), QStringLiteral("E-mail"), Qt::AlignLeft | Qt::AlignVCenter, 200}};
    s.addHint = QStringLiteral("Dodaj nowego klienta");
    s.deleteHint = QStringLiteral("Usuń klienta");
    s.editHint = QStringLiteral("Edytuj klienta");
    s.search = {{QStringLiteral("NIP"), QStringLiteral("_nip")},
                {QStringLiteral("Nazwa klienta/firmy"), QStringLiteral("_naz_klien")}};
    // Search starts on the second choice, the client name (_naz_klien).
    s.searchMode = 1;
    s.deleteField = QStringLiteral("_naz_klien");
    // The lambda reads clientEditor on every call, so the editor may be created after this window
    // and the register still finds it.
    s.editor = [] { return static_cast<FieldEditor*>(clientEditor); };
    s.addCaption = QStringLiteral("Dodawanie nowego klienta");
    s.editCaption = QStringLiteral("Edycja istniejącego klienta");
    s.addPresetField = QStringLiteral("_naz_klien");
    s.refilterAfterEdit = true;
    return s;
}
}  // namespace

ClientsWindow::ClientsWindow(QWidget* parent) : RegisterForm(clientsSetup(), parent)
{
    openRegisterTable();
}

ClientsWindow::~ClientsWindow()
{
    if (clientsWindow == this)
        clientsWindow = nullptr;
}

void ClientsWindow::openRegisterTable()
{
    // Opening comes first because the layout upgrade that follows works on the table now held in
    // listTable.
    openTable(tablePath(catalogue::Table::Clients));
    // A table of an older layout is brought to the current one, every row kept.
    upgradeTableLayout(*listTable, layouts::clients(), catalogue::table(catalogue::Table::Clients).upgradeTmp, false);
}
