/*
 * Builds the wholesaler editor "Hurtownia" from nine field descriptions grouped under two
 * headings, then gives the representative's e-mail edit to emailField. The global wholesalerEditor
 * is cleared when that object is destroyed.
 */
#include "masterdata/WholesalerEditor.h"

#include "platform/widgets/Widgets.h"

WholesalerEditor* wholesalerEditor = nullptr;

namespace {
std::vector<EditorField> wholesalerFields()
{
    // The first six fields fall under firm and the last three under rep; two fields are both
    // titled "Telefon", and only their group tells them apart.
    const QString firm = QStringLiteral("Dane hurtowni");
    const QString rep = QStringLiteral("Dane handlowca");
    return {{QStringLiteral("_nip"), QStringLiteral("NIP"), firm, true, {}},
            {QStringLiteral("_naz_hurt"), QStringLiteral("Nazwa hurtowni"), firm, true, {}},
            {QStringLiteral("_adres"), QStringLiteral("Adres/ulica"), firm, true, {}},
            {QStringLiteral("_kod"), QStringLiteral("Kod pocztowy"), firm, true, {}},
            {QStringLiteral("_poczta"), QStringLiteral("Poczta"), firm, true, {}},
            {QStringLiteral("_telefon"), QStringLiteral("Telefon"), firm, true, {}},
            {QStringLiteral("_naz_hand"), QStringLiteral("Imię i nazwisko"), rep, true, {}},
            {QStringLiteral("_tel_hand"), QStringLiteral("Telefon"), rep, true, {}},
            {QStringLiteral("_mail_hand"), QStringLiteral("E-mail"), rep, true, {}}};
}
}  // namespace

WholesalerEditor::WholesalerEditor(QWidget* parent)
    : FieldEditor(QStringLiteral("WholesalerEditor"), QStringLiteral("Hurtownia"), wholesalerFields(), parent)
{
    // This has to follow the base constructor, because editFor can find the _mail_hand edit only
    // after FieldEditor has built the edits.
    emailField(editFor(QStringLiteral("_mail_hand")), AddressCase::Upper);
}

WholesalerEditor::~WholesalerEditor()
{
    // Clears the global only when it still refers to this object.
    if (wholesalerEditor == this)
        wholesalerEditor = nullptr;
}
