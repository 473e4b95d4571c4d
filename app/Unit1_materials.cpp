// Job materials against the stock, the totals and the search of the material list.
#include "app/Money.h"
#include "app/Unit1.h"
#include "platform/UiServices.h"

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

void TForm1::AddMaterialFromStock()
{
    if (!JobEditable) {
        ui().message(QStringLiteral("Robota zakończona. Nie można dodawać"));
        return;
    }
}

void TForm1::EditMaterialQuantity()
{
    if (!JobEditable) {
        ui().message(QStringLiteral("Robota zakończona. Nie można edytować"));
        return;
    }
}

void TForm1::DeleteMaterialFromJob()
{
    if (!JobEditable) {
        ui().message(QStringLiteral("Robota zakończona. Nie można usunąć"));
        return;
    }
}
void TForm1::ComputeGrossValue() {}
namespace {
// The sum of a money field over the rows the job table shows, written with "0.00".
QString sumShown(const Dataset& ds, const QString& field)
{
    const int f = ds.fieldIndex(field);
    Decimal sum;
    // When the field is missing, its index is -1 and the loop never runs, so the sum is zero.
    // Otherwise every shown row is added, e.g. 1.50 and 2.25 give 3.75.
    for (int row = 0; f >= 0 && row < ds.recordCount(); ++row)
        sum = sum + readDecimal(ds.valueAt(row, f));
    return formatMoney(sum);
}
}  // namespace

QString TForm1::SumGrossValues() { return sumShown(*Dbf1, QStringLiteral("_wart_brut")); }
QString TForm1::SumNetValues() { return sumShown(*Dbf1, QStringLiteral("_wart_nett")); }

void TForm1::ShowTotals()
{
    // Panel 5 gets the gross total and panel 3 the net total, the same panels the job commands
    // reset to zero.
    setPanelText(5, SumGrossValues() + QStringLiteral("zł"));
    setPanelText(3, SumNetValues() + QStringLiteral("zł"));
}

void TForm1::ApplySearchFilter()
{
    // The filter is turned off before SearchText changes and then turned on again, so the rows are
    // filtered again with the new text. Empty text leaves the filter off.
    Dbf1->setFiltered(false);
    SearchText = Edit1->text();
    Dbf1->setFiltered(true);
    if (SearchText.isEmpty())
        Dbf1->setFiltered(false);
}

bool TForm1::Dbf1FilterRecord(const RecordView& row) const
{
    static const QString fields[3] = {QStringLiteral("_nr_kat"), QStringLiteral("_naz_tow"), QStringLiteral("_symbol")};
    // SearchMode is clamped, so 5 searches _symbol and -1 searches _nr_kat. QString::contains
    // matches case-sensitively here.
    return row.value(fields[std::clamp(SearchMode, 0, 2)]).contains(SearchText);
}

void TForm1::Edit1Change()
{
    if (!Dbf1->active())
        return;
    ApplySearchFilter();
}

void TForm1::ComboBox1Change() {}

void TForm1::ToolButton20Click()
{
    // The button's checked state shows or hides the search panel, and the menu item is set to
    // match.
    const bool on = toolButton(20)->isChecked();
    MenuSearch->setChecked(on);
    Panel1->setVisible(on);
}

void TForm1::DBGrid1DblClick() {}

void TForm1::SearchEscape()
{
    // Emptying the box is the only step here; any filter change is left to whatever reacts to the
    // edit.
    Edit1->clear();
}
