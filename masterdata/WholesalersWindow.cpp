/*
 * Describes the register "Hurtownie elektryczne" as a RegisterSetup: nine left-aligned grid
 * columns, hints and captions for adding, deleting and editing, the delete field and an editor
 * getter. It hands that setup to RegisterForm and opens the wholesalers table during construction,
 * so the window has data from the moment it exists.
 */
#include "masterdata/WholesalersWindow.h"

#include "platform/data/ProgramDir.h"
#include "masterdata/WholesalerEditor.h"

WholesalersWindow* wholesalersWindow = nullptr;

namespace {
RegisterSetup wholesalersSetup()
{
    RegisterSetup s;
    s.objectName = QStringLiteral("WholesalersWindow");
    s.caption = QStringLiteral("Hurtownie elektryczne");
    // Each column's last number is its width in pixels; the grid widens any column whose title
    // needs more room.
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    s.columns = {{QStringLiteral("_nip"), QStringLiteral("NIP"), left, 110},
                 {QStringLiteral("_naz_hurt"), QStringLiteral("Nazwa hurtowni"), left, 240},
                 {QStringLiteral("_adres"), QStringLiteral("Adres/ulica"), left, 180},
                 {QStringLiteral("_kod"), QStringLiteral("Kod pocztowy"), left, 105},
                 {QStringLiteral("_poczta"), QStringLiteral("Poczta"), left, 130},
                 {QStringLiteral("_telefon"), QStringLiteral("Telefon"), left, 90},
                 {QStringLiteral("_naz_hand"), QStringLiteral("Handlowiec"), left, 180},
                 {QStringLiteral("_tel_hand"), QStringLiteral("Tel. handlowca"), left, 100},
                 {QStringLiteral("_mail_hand"), QStringLiteral("E-mail handlowca"), left, 200}};
    s.addHint = QStringLiteral("Dodaj nową hurtownię");
    s.deleteHint = QStringLiteral("Usuń hurtownię");
    s.editHint = QStringLiteral("Edytuj hurtownię");
    s.deleteField = QStringLiteral("_naz_hurt");
    // The lambda reads wholesalerEditor each time it is called, not when the setup is built, so
    // the global may still be null here; a call returns whatever the global holds at that moment,
    // null included.
    s.editor = [] { return static_cast<FieldEditor*>(wholesalerEditor); };
    s.addCaption = QStringLiteral("Dodawanie nowej hurtowni");
    s.editCaption = QStringLiteral("Edycja danych hurtowni");
    return s;
}
}  // namespace

WholesalersWindow::WholesalersWindow(QWidget* parent) : RegisterForm(wholesalersSetup(), parent)
{
    openRegisterTable();
}

WholesalersWindow::~WholesalersWindow()
{
    // Clears the global only when it still points at this window.
    if (wholesalersWindow == this)
        wholesalersWindow = nullptr;
}

void WholesalersWindow::openRegisterTable()
{
    // The file path comes from tablePath for catalogue::Table::Wholesalers; the opening itself is
    // left to the base class.
    openTable(tablePath(catalogue::Table::Wholesalers));
}
