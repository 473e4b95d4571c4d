// Layouts of the per-document line tables of orders, valuation requests and offers. Each
// table is created wide enough for what is copied into it from the stock: a catalogue number of
// 50 characters (the stock's `_nr_kat`) and a material name of 200 (the stock's `_naz_tow`).
#pragma once
#include "platform/data/DbfTable.h"

namespace layouts {
// An order's lines: _klucz, _zam_numer, _nr_kat (50), _naz_tow (200), _jm, _ilosc.
TableLayout orderLineTable();
// A valuation request's lines: as an order's, with _wyc_numer, and a last field _status that
// nothing writes.
TableLayout valuationRequestLineTable();
// An offer's lines: _klucz, _ofk_numer, _rodzaj, _naz_tow (200), _jm, _ilosc, _jm_netto,
// _jm_brutto (never written), _wart_nett, _st_podat, _wart_pod, _wart_brut.
TableLayout offerLineTable();
}  // namespace layouts
