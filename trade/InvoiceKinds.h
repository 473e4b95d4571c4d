// The four invoice kinds: their item texts, the codes stored in `_type`, the number prefixes
// and the counter file of each sequence (F and FV share fn.ini, FP and FPV fnpf.ini).
#pragma once
#include <QString>
#include <QStringList>

enum InvoiceKind { KindInvoice = 0, KindVatInvoice = 1, KindProforma = 2, KindVatProforma = 3 };

QStringList invoiceKindItems();             // "Faktura", "Faktura VAT", ...
QString invoiceKindCode(int kind);          // "F", "FV", "FP", "FPV"; empty outside 0..3
int invoiceKindFromCode(const QString& code);  // -1 for any other text
inline bool isVatKind(int kind) { return kind == KindVatInvoice || kind == KindVatProforma; }
inline bool isProformaKind(int kind) { return kind == KindProforma || kind == KindVatProforma; }
// "fn.ini" or "fnpf.ini"
QString invoiceCounterFile(int kind);
// The number of invoice `n` of a kind in a month: "FV1\3\2026".
QString invoiceNumberOfKind(int kind, qint64 n, int month, int year);
