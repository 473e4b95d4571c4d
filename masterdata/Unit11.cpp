/*
 * Builds the client editor "Klient" by handing FieldEditor a table of seven field descriptions,
 * and clears the global Form11 when that object is destroyed.
 */
#include "masterdata/Unit11.h"

#include "platform/Widgets.h"

TForm11* Form11 = nullptr;

namespace {
std::vector<EditorField> clientFields()
{
    // One key set is shared by _nip, _kod and _telefon; the other four fields leave that slot
    // empty.
    const QString digits = QString::fromLatin1(kDigitDashKeys);
    return {{QStringLiteral("_nip"), QStringLiteral("NIP"), {}, true, digits, {}},
            {QStringLiteral("_naz_klien"), QStringLiteral("Nazwa firmy/klienta"), {}, true, {}, {}},
            {QStringLiteral("_adres"), QStringLiteral("Adres/ulica"), {}, true, {}, {}},
            {QStringLiteral("_kod"), QStringLiteral("Kod pocztowy"), {}, true, digits, {}},
            {QStringLiteral("_poczta"), QStringLiteral("Poczta"), {}, true, {}, {}},
            {QStringLiteral("_telefon"), QStringLiteral("Telefon"), {}, true, digits, {}},
            {QStringLiteral("_email"), QStringLiteral("E-mail"), {}, true, {}, {}}};
}
}  // namespace

TForm11::TForm11(QWidget* parent) : FieldEditor(QStringLiteral("TForm11"), QStringLiteral("Klient"), clientFields(), parent)
{
}

TForm11::~TForm11()
{
    // The global is cleared only while it still points at this object, so destroying some other
    // instance leaves it alone.
    if (Form11 == this)
        Form11 = nullptr;
}
