// Counter files of the numbered documents (zn.ini, wn.ini, on.ini, fn.ini, fnpf.ini, pn.ini,
// tn.ini, dn.ini): one section with No (the last number used), NoY (its year) and, for
// invoices, MoY (its month), in that order: No, MoY, NoY.
#pragma once
#include "core/DocumentNumbers.h"

#include <QString>
#include <vector>

class DbfTable;

// The counter as the file holds it; a missing file, key or value that is not a whole number
// reads as 0. An unreadable file reads as all 0 too: the numbers found in the register and the
// folders keep the next number new.
CounterValues readCounter(const QString& iniPath, const QString& section);

// Writes the counter after a document was made with `values` (see usedCounter()); MoY only
// for Monthly counters, NoY for Yearly and Monthly ones. Throws FileError naming `iniPath`.
void writeCounter(const QString& iniPath, const QString& section, const CounterValues& values,
                  NumberRestart restart);

// The n of every value of field `field` in `table` that parses as a yearly number of `prefix`
// and year `year`, deleted records included. A missing field gives none.
std::vector<qint64> takenYearlyNumbers(const DbfTable& table, const QString& field, const QString& prefix,
                                       int year);
// The same for invoice numbers of `prefix`, `month` and `year`; `liveOnly` skips deleted records
// (invoice lines count only while they are not deleted).
std::vector<qint64> takenInvoiceNumbers(const DbfTable& table, const QString& field, const QString& prefix,
                                        int month, int year, bool liveOnly);
