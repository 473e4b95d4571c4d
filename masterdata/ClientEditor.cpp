/*
 * Sets up the client editor from the seven field descriptions of clientFields, listed in the same
 * order as the clients register's columns, then gives some boxes narrower input rules and the
 * e-mail box the address rules in upper case.
 */
#include "masterdata/ClientEditor.h"

#include "platform/widgets/NumberField.h"
#include "platform/widgets/Widgets.h"

#include <QLineEdit>

ClientEditor* clientEditor = nullptr;

namespace {
std::vector<EditorField> clientFields()
{
    return {{QStringLiteral("_nip"), QStringLiteral("NIP"), {}, true, {}},
            {QStringLiteral("_naz_klien"), QStringLiteral("Nazwa firmy/klienta"), {}, true, {}},
            {QStringLiteral("_adres"), QStringLiteral("Adres/ulica"), {}, true, {}},
            {QStringLiteral("_kod"), QStringLiteral("Kod pocztowy"), {}, true, {}},
            {QStringLiteral("_poczta"), QStringLiteral("Poczta"), {}, true, {}},
            {QStringLiteral("_telefon"), QStringLiteral("Telefon"), {}, true, {}},
            {QStringLiteral("_email"), QStringLiteral("E-mail"), {}, true, {}}};
}
}  // namespace

ClientEditor::ClientEditor(QWidget* parent) : FieldEditor(QStringLiteral("ClientEditor"), QStringLiteral("Klient"), clientFields(), parent)
{
    // Tax number, postcode and telephone: digits and "-" only.
    taxNumberField(edit(1));
    taxNumberField(edit(4));
    taxNumberField(edit(6));
    emailField(editFor(QStringLiteral("_email")), AddressCase::Upper);
}

ClientEditor::~ClientEditor()
{
    // The global is cleared only while it still points at this editor, so destroying any other
    // ClientEditor leaves it in place.
    if (clientEditor == this)
        clientEditor = nullptr;
}
