/*
 * Builds the three line-table layouts as lists of character fields, each given by name and width
 * through the helper C; every field is stored as text, quantities and amounts included.
 */
#include "trade/TradeLayouts.h"

namespace {
// Latin-1 is enough here, because every field name passed in is plain ASCII.
FieldSpec C(const char* n, int w) { return {QString::fromLatin1(n), FieldType::Char, w}; }
}  // namespace

namespace layouts {
TableLayout orderLineTable()
{
    return {C("_klucz", 50), C("_zam_numer", 20), C("_nr_kat", 50), C("_naz_tow", 200), C("_jm", 20), C("_ilosc", 20)};
}
TableLayout valuationRequestLineTable()
{
    return {C("_klucz", 50), C("_wyc_numer", 20), C("_nr_kat", 50), C("_naz_tow", 200), C("_jm", 20), C("_ilosc", 20),
            C("_status", 50)};
}
TableLayout offerLineTable()
{
    return {C("_klucz", 50),    C("_ofk_numer", 20), C("_rodzaj", 20),    C("_naz_tow", 200),
            C("_jm", 20),       C("_ilosc", 20),     C("_jm_netto", 20),  C("_jm_brutto", 20),
            C("_wart_nett", 20), C("_st_podat", 5),  C("_wart_pod", 20),  C("_wart_brut", 20)};
}
}  // namespace layouts
