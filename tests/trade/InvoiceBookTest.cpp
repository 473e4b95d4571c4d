// The invoice value and its numbers, without the windows.
#include "platform/data/Dataset.h"
#include "platform/data/TableStore.h"
#include "trade/InvoiceBook.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// F and FV take their numbers from one sequence, FP and FPV from the other.
TEST(InvoiceNumbers, EachKindIsNumberedFromItsOwnSequence)
{
    const InvoiceNumbers numbers{7, 3, 3, 2026};
    const std::pair<int, const char*> cases[] = {{KindInvoice, "F7\\3\\2026"},
                                                 {KindVatInvoice, "FV7\\3\\2026"},
                                                 {KindProforma, "FP3\\3\\2026"},
                                                 {KindVatProforma, "FPV3\\3\\2026"}};
    for (const auto& [kind, number] : cases)
        EXPECT_EQ(numbers.number(kind), number) << kind;
}

// A header row holds the invoice as shown, its totals as amounts; the number is written only
// when asked (a stored invoice keeps its own).
TEST(InvoiceHeader, AWrittenInvoiceReadsBackTheNumberOnlyWhenWritten)
{
    QTemporaryDir dir;
    createTableFile(dir.path(), "faktury_m.dbf", layouts::invoiceHeads());
    Dataset heads;
    heads.setFilePath(dir.path() + "/faktury_m.dbf");
    heads.open();
    Invoice shown;
    shown.kind = KindVatProforma;
    shown.number = "FPV3\\3\\2026";
    shown.saleDate = shown.issueDate = "12.03.2026";
    shown.dueDate = "26.03.2026";
    shown.termDays = "14";
    shown.issuePlace = "KRAKÓW";
    shown.buyerName = "ŻÓŁW SPÓŁKA";
    shown.buyerAddress = "UL. POLNA 1";
    shown.buyerPostcode = "00-950";
    shown.buyerTown = "WARSZAWA";
    shown.buyerNip = "525-000-00-00";
    shown.buyerEmail = "biuro@zolw.test";
    shown.paymentMethod = "Przelew";
    shown.bankName = "BANK";
    shown.bankAccount = "12 3456";
    shown.net = readDecimal("1234,5");
    shown.vat = readDecimal("283,94");
    shown.gross = readDecimal("1518,44");
    shown.paymentStatus = "Nie zapłacona";
    shown.sendStatus = "Wysłana";
    heads.writeRow(true, [&] { writeInvoice(heads, shown, true); });
    EXPECT_EQ(heads.value("_netto"), "1234,50");
    EXPECT_EQ(readInvoice(heads), shown);

    Invoice changed = shown;
    changed.number = "FPV9\\3\\2026";
    changed.buyerName = "INNY";
    heads.writeRow(false, [&] { writeInvoice(heads, changed, false); });
    changed.number = shown.number;
    EXPECT_EQ(readInvoice(heads), changed);

    heads.writeRow(false, [&] { heads.setValue("_brutto", "brak"); });
    EXPECT_EQ(readInvoice(heads).gross, Decimal());
}
