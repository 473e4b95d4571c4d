/*
 * Supplies the grid columns and point dialogs for the point lists of both protocol editors. Each
 * column set names the fields of the matching layout in ProtocolFiles.cpp, in the same order, with
 * text columns aligned left and number columns aligned right. The configure functions give
 * PointListSetup a lambda that yields one of the global dialog instances.
 */
#include "protocols/ProtocolLists.h"

#include "protocols/InsulationPointDialog.h"
#include "protocols/LoopImpedancePointDialog.h"
#include "protocols/RcdPointDialog.h"
#include "protocols/EarthingPointDialog.h"

namespace {
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
// Left-aligned column for free text; the width is always given.
GridColumn text(const char* field, const QString& title, int width)
{
    return {QString::fromLatin1(field), title, Qt::AlignLeft | Qt::AlignVCenter, width};
}
// Right-aligned column for measured values, 90 wide unless a width is given.
GridColumn number(const char* field, const QString& title, int width = 90)
{
    return {QString::fromLatin1(field), title, kRight, width};
}
}  // namespace

// The caption of the point column is a parameter so one set can serve different protocols; the
// result has 14 columns, one for each field of layouts::insulationPoints.
std::vector<GridColumn> insulationColumns(const QString& pointTitle)
{
    std::vector<GridColumn> c = {text("_point", pointTitle, 220)};
    // Parallel arrays: entry i of titles captions field i, so both must keep the same ten entries
    // in the same order.
    static const char* fields[10] = {"_L1L2", "_L2L3", "_L1L3", "_L1N", "_L2N", "_L3N", "_L1PE", "_L2PE", "_L3PE", "_NPE"};
    static const char* titles[10] = {"L1-L2", "L2-L3", "L1-L3", "L1-N", "L2-N", "L3-N", "L1-PE", "L2-PE", "L3-PE", "N-PE"};
    for (int i = 0; i < 10; ++i)
        c.push_back(number(fields[i], QString::fromLatin1(titles[i]) + QStringLiteral(" [MΩ]")));
    c.push_back(number("_ra", QStringLiteral("Ra [MΩ]")));
    c.push_back(number("_uiso", QStringLiteral("Uiso [V]")));
    c.push_back(text("_ocena", QStringLiteral("Ocena"), 100));
    return c;
}

// Eight columns, matching layouts::shockPoints field for field.
std::vector<GridColumn> shockColumns()
{
    return {text("_point", QStringLiteral("Badany punkt"), 220), text("_wyl", QStringLiteral("Wyłącznik"), 90),
            text("_typ", QStringLiteral("Typ"), 50),           number("_In", QStringLiteral("In [A]"), 70),
            number("_Ia", QStringLiteral("Ia [A]"), 70),        number("_Zs", QStringLiteral("Zs L-N [Ω]")),
            number("_Za", QStringLiteral("Za [Ω]"), 80),        text("_ocena", QStringLiteral("Ocena"), 100)};
}

// Eleven columns, matching layouts::rcdPoints field for field.
std::vector<GridColumn> rcdColumns()
{
    return {text("_point", QStringLiteral("Nazwa obwodu"), 200), text("_rcd", QStringLiteral("RCD"), 90),
            text("_typ", QStringLiteral("Typ"), 50),            number("_In", QStringLiteral("IΔn [mA]")),
            number("_Ia", QStringLiteral("Ia [mA]")),            number("_Ta", QStringLiteral("Ta [ms]")),
            number("_Trcd", QStringLiteral("Trcd [ms]")),        number("_Ud", QStringLiteral("Ud [V]"), 70),
            number("_Rs", QStringLiteral("Rs [Ω]"), 70),         text("_kontrola", QStringLiteral("Kontrola testu"), 110),
            text("_ocena", QStringLiteral("Ocena"), 100)};
}

// Seven columns, matching layouts::earthingPoints field for field.
std::vector<GridColumn> earthingColumns()
{
    return {text("_point", QStringLiteral("Badany punkt"), 220), number("_Rs", QStringLiteral("Rs [Ω]"), 80),
            number("_Kg", QStringLiteral("kg"), 60),             number("_RsP", QStringLiteral("Rs` [Ω]"), 80),
            number("_Ra", QStringLiteral("Ra [Ω]"), 80),          text("_cont", QStringLiteral("Ciągłość"), 80),
            text("_ocena", QStringLiteral("Ocena"), 100)};
}

// Six columns, matching layouts::inverters, which has no _point field.
std::vector<GridColumn> inverterColumns()
{
    return {text("_producent", QStringLiteral("Producent inwertera"), 180),
            text("_model", QStringLiteral("Model/Typ"), 160),
            number("_moc", QStringLiteral("Moc znamionowa (kW)"), 150),
            text("_napiecie", QStringLiteral("Napięcie AC"), 100),
            number("_wejscia", QStringLiteral("Ilość wejść obwodów DC"), 160),
            text("_ocena", QStringLiteral("Ocena"), 100)};
}

// Six columns, matching layouts::dcInsulationPoints.
std::vector<GridColumn> dcInsulationColumns()
{
    return {text("_point", QStringLiteral("Badany obwód"), 220), number("_PLUS_PE", QStringLiteral("PLUS - PE [MΩ]"), 120),
            number("_MINUS_PE", QStringLiteral("MINUS - PE [MΩ]"), 120), number("_ra", QStringLiteral("Ra [MΩ]")),
            number("_uiso", QStringLiteral("Uiso [V]")), text("_ocena", QStringLiteral("Ocena"), 100)};
}

// Three columns, matching layouts::dcFireSwitches.
std::vector<GridColumn> fireSwitchColumns()
{
    return {text("_point", QStringLiteral("Badany wyłącznik"), 220),
            text("_correct", QStringLiteral("Poprawność rozłączenia obwodu DC"), 240),
            text("_ocena", QStringLiteral("Ocena"), 100)};
}

void configureInsulation(PointListSetup& s)
{
    // The dialog is looked up through the lambda when the list needs it, so the global pointer
    // only has to be set by then, not when the setup is configured.
    s.dialog = [] { return static_cast<PointDialog*>(insulationPointDialog); };
}

void configureShock(PointListSetup& s)
{
    s.dialog = [] { return static_cast<PointDialog*>(loopImpedancePointDialog); };
    // The loop impedance dialog also needs preparing before a new or edited point; these ignore
    // the pointer passed in and call the global dialog directly. The other kinds keep prepareNew
    // and prepareEdit as PointListSetup has them.
    s.prepareNew = [](PointDialog*) { loopImpedancePointDialog->prepareNew(); };
    s.prepareEdit = [](PointDialog*) { loopImpedancePointDialog->prepareEdit(); };
}

void configureRcd(PointListSetup& s)
{
    s.dialog = [] { return static_cast<PointDialog*>(rcdPointDialog); };
}

void configureEarthing(PointListSetup& s)
{
    s.dialog = [] { return static_cast<PointDialog*>(earthingPointDialog); };
}
