// Job materials against the stock, the totals and the search of the material list.
#include "core/LineAmounts.h"
#include "core/Money.h"
#include "app/MainWindow.h"
#include "masterdata/StockLedger.h"
#include "masterdata/StockWindow.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/EntryDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

namespace {

// The sum of a money field over the rows the job table shows, written with "0.00".
QString sumShown(const Dataset& ds, const QString& field)
{
    // A field the dataset lacks gives a negative index, so the loop never runs and the result is
    // the formatted default Decimal.
    const int f = ds.fieldIndex(field);
    Decimal sum;
    for (int row = 0; f >= 0 && row < ds.recordCount(); ++row)
        sum = sum + readDecimal(ds.valueAt(row, f));
    return formatMoney(sum);
}

// The quantity dialog "Podaj ilość" preset to `preset`; empty when the user did not confirm.
std::optional<Decimal> askJobQuantity(const QString& preset)
{
    return askQuantity(QStringLiteral("Podaj ilość"), preset);
}

// The values of a job row for `quantity` of the stock's current material at its current price.
struct JobLine {
    QString key, symbol, catalogue, name, unit, quantity, price, net, vat, gross;
};

// Identity, unit, price and VAT rate are copied as text from the stock's current row; only net and
// gross are computed, from the given quantity, the stock's net price and its VAT percent.
JobLine lineFor(const Dataset& stock, Decimal quantity)
{
    JobLine l;
    l.key = stock.value("_klucz");
    l.symbol = stock.value("_symbol");
    l.catalogue = stock.value("_nr_kat");
    l.name = stock.value("_naz_tow");
    l.unit = stock.value("_jm");
    l.quantity = formatQuantity(quantity);
    l.price = stock.value("_cena_nett");
    l.vat = stock.value("_st_vat");
    const LineAmounts a = lineFromNet(quantity, materialNetPrice(stock),
                                      materialVatPercent(stock));
    l.net = formatMoney(a.net);
    l.gross = formatMoney(a.gross);
    return l;
}

// The fields of a job row.
FieldValues lineValues(const JobLine& l)
{
    // The same ten field names are written for an appended row and for an edited one.
    return {{QStringLiteral("_klucz"), l.key},         {QStringLiteral("_symbol"), l.symbol},
            {QStringLiteral("_nr_kat"), l.catalogue},  {QStringLiteral("_naz_tow"), l.name},
            {QStringLiteral("_jm"), l.unit},           {QStringLiteral("_ilosc"), l.quantity},
            {QStringLiteral("_cena_nett"), l.price},   {QStringLiteral("_wart_nett"), l.net},
            {QStringLiteral("_st_vat"), l.vat},        {QStringLiteral("_wart_brut"), l.gross}};
}

// Sets the stock quantity to `stockAfter` and writes the job row (a new one when `append`,
// else the current one), as one move: on failure both are as they were.
void writeJobRow(StockLedger& stock, Decimal stockAfter, Dataset& job, bool append, const JobLine& line,
                 const QString& operation)
{
    // Append adds a new job row and Edit rewrites the current one; the stock quantity is set in
    // the same move.
    stock.move(stockMoveOn(job, append ? StockMove::Row::Append : StockMove::Row::Edit, operation, lineValues(line)),
               stockAfter);
}

// Wraps a name in Polish quotation marks for the operation descriptions.
QString quoted(const QString& s) { return QStringLiteral("„") + s + QStringLiteral("”"); }

}  // namespace

// The totals add up the rows' stored values and don't recompute them from quantity and price.
QString MainWindow::sumGrossValues() { return sumShown(*materialsTable, QStringLiteral("_wart_brut")); }
QString MainWindow::sumNetValues() { return sumShown(*materialsTable, QStringLiteral("_wart_nett")); }

void MainWindow::showTotals()
{
    // Under a search filter the totals are blanked, so a partial sum over the matching rows is
    // never shown.
    if (materialsTable->filtered()) {
        setPanelText(StatusPanel::GrossTotal, QString());
        setPanelText(StatusPanel::NetTotal, QString());
        return;
    }
    setPanelText(StatusPanel::GrossTotal, sumGrossValues() + QStringLiteral("zł"));
    setPanelText(StatusPanel::NetTotal, sumNetValues() + QStringLiteral("zł"));
}

void MainWindow::computeGrossValue()
{
    // Quantity 1 is passed because the stored net value already covers the whole line; the gross
    // computed from it is written into the current row.
    const LineAmounts a = lineFromNet(Decimal::fromInt(1), readDecimal(materialsTable->value("_wart_nett")),
                                      readVatPercent(materialsTable->value("_st_vat")));
    materialsTable->setValue("_wart_brut", formatMoney(a.gross));
}

void MainWindow::addMaterialFromStock()
{
    // A job that isn't editable refuses additions with a message.
    if (!jobEditable) {
        ui().message(QStringLiteral("Robota zakończona. Nie można dodawać"));
        return;
    }
    // Nothing happens without an open job table or when no material is chosen in the stock window.
    if (!materialsTable->active() || !stockWindow->chooseMaterial())
        return;
    const auto q = askJobQuantity(QString());
    if (!q)
        return;
    StockLedger stock(*stockWindow->listTable);
    // When the stock can't cover the requested quantity, a message is shown and nothing is
    // written.
    if (!stock.covers(*q)) {
        ui().message(QStringLiteral("Nie masz takiej ilości w magazynie."));
        return;
    }
    // Everything is computed before the first write.
    const QString key = stockWindow->listTable->value("_klucz");
    const bool found = materialsTable->locateAny("_klucz", key);  // one row per material, even under a search
    // A material already on the job gets the sum: 5 on the row plus 2 asked makes the row 7, while
    // the stock drops by only 2.
    const Decimal total = found ? readDecimal(materialsTable->value("_ilosc")) + *q : *q;
    // The whole new total is priced at the stock's current net price, so an existing row is
    // repriced too.
    const JobLine line = lineFor(*stockWindow->listTable, total);
    materialsTable->table().checkInPlace();  // a job file gone from its place takes nothing from the stock
    writeJobRow(stock, stock.quantity() - *q, *materialsTable, !found, line,
                QStringLiteral("pobranie %1 %2 materiału %3 z magazynu do roboty %4")
                    .arg(formatQuantity(*q), line.unit, quoted(line.name), quoted(jobName)));
    // Only a newly appended row needs the move to the end to become current.
    if (!found)
        materialsTable->last();
    showTotals();
}

void MainWindow::editMaterialQuantity()
{
    if (!jobEditable) {
        ui().message(QStringLiteral("Robota zakończona. Nie można edytować"));
        return;
    }
    // Editing needs an open job with at least one row.
    if (!materialsTable->active() || materialsTable->isEmpty())
        return;
    // The material must still be in the stock under the same key, since the change in quantity is
    // settled against that stock row.
    if (!stockWindow->findMaterial(materialsTable->value("_klucz"))) {
        ui().message(QStringLiteral("Brak możliwości edycji ilości. Nie ma w magazynie materiału o takim samym kluczu identyfikacyjnym."));
        return;
    }
    const auto n = askJobQuantity(materialsTable->value("_ilosc"));
    if (!n)
        return;
    const Decimal old = readDecimal(materialsTable->value("_ilosc"));
    StockLedger stock(*stockWindow->listTable);
    // Both the new and the old quantity are checked, because the old amount goes back to the stock
    // as the new one is taken.
    if (!stock.covers(*n, old)) {
        ui().message(QStringLiteral("Nie ma takiej ilości w magazynie"));
        return;
    }
    // The row keeps its own key, symbol, number, name and unit; the quantity, the stock's
    // current price and rate and the values change.
    JobLine line = lineFor(*stockWindow->listTable, *n);
    // Overwrites the stock's identity values so the row keeps its own.
    line.key = materialsTable->value("_klucz");
    line.symbol = materialsTable->value("_symbol");
    line.catalogue = materialsTable->value("_nr_kat");
    line.name = materialsTable->value("_naz_tow");
    line.unit = materialsTable->value("_jm");
    materialsTable->table().checkInPlace();
    // The stock gets back the old quantity and gives the new one: stock 10 with the row changed
    // from 4 to 6 leaves 8.
    writeJobRow(stock, stock.quantity() + old - *n, *materialsTable, false, line,
                QStringLiteral("zmiana ilości materiału %1 w robocie %2 z %3 na %4")
                    .arg(quoted(line.name), quoted(jobName), formatQuantity(old), formatQuantity(*n)));
    showTotals();
}

void MainWindow::deleteMaterialFromJob()
{
    if (!jobEditable) {
        ui().message(QStringLiteral("Robota zakończona. Nie można usunąć"));
        return;
    }
    if (!materialsTable->active() || materialsTable->isEmpty())
        return;
    // Any answer but Yes cancels the deletion.
    if (ui().question(QStringLiteral("Czy chcesz usunąć ") + materialsTable->value("_naz_tow") +
                      QStringLiteral(" z wykazu materiałów roboty?")) != UiServices::Answer::Yes)
        return;
    // The stock row is found whatever the stock window's search shows.
    if (stockWindow->findMaterial(materialsTable->value("_klucz"))) {
        // Closed cancels the whole deletion, No falls through to a plain removal, and Yes returns
        // the quantity to the stock.
        const auto answer = ui().question(
            QStringLiteral("Czy chcesz zwrócić do magazynu ilość usuwanego materiału z wykazu materiałów roboty?"));
        if (answer == UiServices::Answer::Closed)
            return;
        if (answer == UiServices::Answer::Yes) {
            StockLedger stock(*stockWindow->listTable);
            materialsTable->table().checkInPlace();
            // The quantity is read before the move removes the row it comes from.
            const Decimal back = readDecimal(materialsTable->value("_ilosc"));
            const StockMove m = stockMoveOn(*materialsTable, StockMove::Row::Remove,
                                            QStringLiteral("zwrot %1 %2 materiału %3 z roboty %4 do magazynu")
                                                .arg(formatQuantity(back), materialsTable->value("_jm"),
                                                     quoted(materialsTable->value("_naz_tow")), quoted(jobName)));
            // Stock 10 with 3 returned becomes 13, and the job row is removed in the same move.
            stock.move(m, stock.quantity() + back);
            showTotals();
            // Returns so the plain removal below doesn't run as well.
            return;
        }
    }
    // Reached when the material isn't in the stock or the user chose not to return it; the row
    // goes without any change to the stock.
    materialsTable->remove();
    showTotals();
}

void MainWindow::applySearchFilter()
{
    // The filter is switched off, the text stored, then the filter switched on again so rows are
    // tested against the new text; an empty text leaves the filter off.
    materialsTable->setFiltered(false);
    searchText = searchEdit->text();
    materialsTable->setFiltered(true);
    if (searchText.isEmpty())
        materialsTable->setFiltered(false);
}

bool MainWindow::rowPassesFilter(const RecordView& row) const
{
    static const QString fields[3] = {QStringLiteral("_nr_kat"), QStringLiteral("_naz_tow"), QStringLiteral("_symbol")};
    // searchMode picks the column in the combo's order (catalogue number, name, symbol); values
    // outside 0..2 are clamped to the nearest end, and the match is a case-sensitive substring
    // test.
    return row.value(fields[std::clamp(searchMode, 0, 2)]).contains(searchText);
}

void MainWindow::searchTextChanged()
{
    // With no job open, typing changes neither the filter nor the panels.
    if (!materialsTable->active())
        return;
    applySearchFilter();
    // While filtered, the message points to Esc and both totals are blanked.
    if (!searchEdit->text().isEmpty()) {
        setPanelText(StatusPanel::Message, QStringLiteral("Tablica przefiltrowana... Naciśnij Esc."));
        setPanelText(StatusPanel::GrossTotal, QString());
        setPanelText(StatusPanel::NetTotal, QString());
    } else {
        setPanelText(StatusPanel::Message, QString());
        showTotals();
    }
}

void MainWindow::searchColumnChanged()
{
    // The combo's index becomes the search mode; the list is filtered again with the current text
    // only when a table is open.
    searchMode = searchColumnCombo->currentIndex();
    if (materialsTable->active())
        applySearchFilter();
}

void MainWindow::toggleSearchPanel()
{
    // The button's checked state also sets the menu item's check, so the two stay in step.
    const bool on = searchButton->isChecked();
    searchAction->setChecked(on);
    if (on) {
        searchPanel->reveal();  // what is typed next searches
        return;
    }
    // Focus inside the panel goes back to the grid before hiding, so it isn't left on a hidden
    // widget.
    if (searchPanel->isAncestorOf(QApplication::focusWidget()))
        materialsGrid->setFocus(Qt::OtherFocusReason);
    searchPanel->hide();
}

void MainWindow::editOnDoubleClick()
{
    // An empty or closed table is ignored silently; a finished job gets a message before the
    // quantity dialog.
    if (!materialsTable->active() || materialsTable->isEmpty())
        return;
    if (!jobEditable) {
        ui().message(QStringLiteral("Robota zakończona. Nie można edytować."));
        return;
    }
    editMaterialQuantity();
}

void MainWindow::searchEscape()
{
    // Only the text is cleared here; unlike endSearch, the table's filter isn't switched off
    // directly.
    searchEdit->clear();
}
