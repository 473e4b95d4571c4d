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
    const int f = ds.fieldIndex(field);
    Decimal sum;
    for (int row = 0; f >= 0 && row < ds.recordCount(); ++row)
        sum = sum + readDecimal(ds.valueAt(row, f));
    return formatMoney(sum);
}

// The quantity dialog "Podaj ilość" preset to `preset`; empty when the user did not confirm.
std::optional<Decimal> askQuantity(const QString& preset)
{
    return AskQuantity(QStringLiteral("Podaj ilość"), preset);
}

// The values of a job row for `quantity` of the stock's current material at its current price.
struct JobLine {
    QString key, symbol, catalogue, name, unit, quantity, price, net, vat, gross;
};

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
    stock.move(stockMoveOn(job, append ? StockMove::Row::Append : StockMove::Row::Edit, operation, lineValues(line)),
               stockAfter);
}

QString quoted(const QString& s) { return QStringLiteral("„") + s + QStringLiteral("”"); }

}  // namespace

QString MainWindow::SumGrossValues() { return sumShown(*Dbf1, QStringLiteral("_wart_brut")); }
QString MainWindow::SumNetValues() { return sumShown(*Dbf1, QStringLiteral("_wart_nett")); }

void MainWindow::ShowTotals()
{
    if (Dbf1->filtered()) {
        setPanelText(5, QString());
        setPanelText(3, QString());
        return;
    }
    setPanelText(5, SumGrossValues() + QStringLiteral("zł"));
    setPanelText(3, SumNetValues() + QStringLiteral("zł"));
}

void MainWindow::ComputeGrossValue()
{
    const LineAmounts a = lineFromNet(Decimal::fromInt(1), readDecimal(Dbf1->value("_wart_nett")),
                                      readVatPercent(Dbf1->value("_st_vat")));
    Dbf1->setValue("_wart_brut", formatMoney(a.gross));
}

void MainWindow::AddMaterialFromStock()
{
    if (!JobEditable) {
        ui().message(QStringLiteral("Robota zakończona. Nie można dodawać"));
        return;
    }
    if (!Dbf1->active() || !stockWindow->ChooseMaterial())
        return;
    const auto q = askQuantity(QString());
    if (!q)
        return;
    StockLedger stock(*stockWindow->Dbf1);
    if (!stock.covers(*q)) {
        ui().message(QStringLiteral("Nie masz takiej ilości w magazynie."));
        return;
    }
    // Everything is computed before the first write.
    const QString key = stockWindow->Dbf1->value("_klucz");
    const bool found = Dbf1->locateAny("_klucz", key);  // one row per material, even under a search
    const Decimal total = found ? readDecimal(Dbf1->value("_ilosc")) + *q : *q;
    const JobLine line = lineFor(*stockWindow->Dbf1, total);
    Dbf1->table().checkInPlace();  // a job file gone from its place takes nothing from the stock
    writeJobRow(stock, stock.quantity() - *q, *Dbf1, !found, line,
                QStringLiteral("pobranie %1 %2 materiału %3 z magazynu do roboty %4")
                    .arg(formatQuantity(*q), line.unit, quoted(line.name), quoted(JobName)));
    if (!found)
        Dbf1->last();
    ShowTotals();
}

void MainWindow::EditMaterialQuantity()
{
    if (!JobEditable) {
        ui().message(QStringLiteral("Robota zakończona. Nie można edytować"));
        return;
    }
    if (!Dbf1->active() || Dbf1->isEmpty())
        return;
    if (!stockWindow->FindMaterial(Dbf1->value("_klucz"))) {
        ui().message(QStringLiteral("Brak możliwości edycji ilości. Nie ma w magazynie materiału o takim samym kluczu identyfikacyjnym."));
        return;
    }
    const auto n = askQuantity(Dbf1->value("_ilosc"));
    if (!n)
        return;
    const Decimal old = readDecimal(Dbf1->value("_ilosc"));
    StockLedger stock(*stockWindow->Dbf1);
    if (!stock.covers(*n, old)) {
        ui().message(QStringLiteral("Nie ma takiej ilości w magazynie"));
        return;
    }
    // The row keeps its own key, symbol, number, name and unit; the quantity, the stock's
    // current price and rate and the values change.
    JobLine line = lineFor(*stockWindow->Dbf1, *n);
    line.key = Dbf1->value("_klucz");
    line.symbol = Dbf1->value("_symbol");
    line.catalogue = Dbf1->value("_nr_kat");
    line.name = Dbf1->value("_naz_tow");
    line.unit = Dbf1->value("_jm");
    Dbf1->table().checkInPlace();
    writeJobRow(stock, stock.quantity() + old - *n, *Dbf1, false, line,
                QStringLiteral("zmiana ilości materiału %1 w robocie %2 z %3 na %4")
                    .arg(quoted(line.name), quoted(JobName), formatQuantity(old), formatQuantity(*n)));
    ShowTotals();
}

void MainWindow::DeleteMaterialFromJob()
{
    if (!JobEditable) {
        ui().message(QStringLiteral("Robota zakończona. Nie można usunąć"));
        return;
    }
    if (!Dbf1->active() || Dbf1->isEmpty())
        return;
    if (ui().question(QStringLiteral("Czy chcesz usunąć ") + Dbf1->value("_naz_tow") +
                      QStringLiteral(" z wykazu materiałów roboty?")) != UiServices::Answer::Yes)
        return;
    // The stock row is found whatever the stock window's search shows.
    if (stockWindow->FindMaterial(Dbf1->value("_klucz"))) {
        const auto answer = ui().question(
            QStringLiteral("Czy chcesz zwrócić do magazynu ilość usuwanego materiału z wykazu materiałów roboty?"));
        if (answer == UiServices::Answer::Closed)
            return;
        if (answer == UiServices::Answer::Yes) {
            StockLedger stock(*stockWindow->Dbf1);
            Dbf1->table().checkInPlace();
            const Decimal back = readDecimal(Dbf1->value("_ilosc"));
            const StockMove m = stockMoveOn(*Dbf1, StockMove::Row::Remove,
                                            QStringLiteral("zwrot %1 %2 materiału %3 z roboty %4 do magazynu")
                                                .arg(formatQuantity(back), Dbf1->value("_jm"),
                                                     quoted(Dbf1->value("_naz_tow")), quoted(JobName)));
            stock.move(m, stock.quantity() + back);
            ShowTotals();
            return;
        }
    }
    Dbf1->remove();
    ShowTotals();
}

void MainWindow::ApplySearchFilter()
{
    Dbf1->setFiltered(false);
    SearchText = Edit1->text();
    Dbf1->setFiltered(true);
    if (SearchText.isEmpty())
        Dbf1->setFiltered(false);
}

bool MainWindow::Dbf1FilterRecord(const RecordView& row) const
{
    static const QString fields[3] = {QStringLiteral("_nr_kat"), QStringLiteral("_naz_tow"), QStringLiteral("_symbol")};
    return row.value(fields[std::clamp(SearchMode, 0, 2)]).contains(SearchText);
}

void MainWindow::Edit1Change()
{
    if (!Dbf1->active())
        return;
    ApplySearchFilter();
    if (!Edit1->text().isEmpty()) {
        setPanelText(1, QStringLiteral("Tablica przefiltrowana... Naciśnij Esc."));
        setPanelText(5, QString());
        setPanelText(3, QString());
    } else {
        setPanelText(1, QString());
        ShowTotals();
    }
}

void MainWindow::ComboBox1Change()
{
    SearchMode = ComboBox1->currentIndex();
    if (Dbf1->active())
        ApplySearchFilter();
}

void MainWindow::ToolButton20Click()
{
    const bool on = toolButton(20)->isChecked();
    MenuSearch->setChecked(on);
    if (on) {
        Panel1->reveal();  // what is typed next searches
        return;
    }
    if (Panel1->isAncestorOf(QApplication::focusWidget()))
        DBGrid1->setFocus(Qt::OtherFocusReason);
    Panel1->hide();
}

void MainWindow::DBGrid1DblClick()
{
    if (!Dbf1->active() || Dbf1->isEmpty())
        return;
    if (!JobEditable) {
        ui().message(QStringLiteral("Robota zakończona. Nie można edytować."));
        return;
    }
    EditMaterialQuantity();
}

void MainWindow::SearchEscape()
{
    Edit1->clear();
}
