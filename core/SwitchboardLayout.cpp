/*
 * Implements the layout rules declared in the header. widthListOf decides the list of each entry,
 * and both splitByWidth and entriesOfWidth filter through it, so a split list and a single-width
 * query always agree. moveNeighbour bounds a row exchange, and tableFiles passes the number on to
 * the catalogue.
 */
#include "core/SwitchboardLayout.h"

#include "core/Catalogue.h"

namespace switchboard {

std::optional<int> widthListOf(const Entry& e)
{
    if (e.type() != kModule)
        return std::nullopt;
    const QString w = e.width().trimmed();
    if (w.size() != 1 || w[0] < QLatin1Char('1') || w[0] > QLatin1Char('4'))
        return std::nullopt;
    return w[0].unicode() - u'0';
}

std::array<std::vector<Entry>, kWidthLists> splitByWidth(const std::vector<Entry>& layout)
{
    std::array<std::vector<Entry>, kWidthLists> lists;
    // Width N goes to index N - 1, and widthListOf only yields 1..4, so the index stays within the
    // four lists.
    for (const Entry& e : layout)
        if (const auto n = widthListOf(e))
            lists[static_cast<size_t>(*n - 1)].push_back(e);
    return lists;
}

std::vector<Entry> entriesOfWidth(const std::vector<Entry>& layout, int n)
{
    std::vector<Entry> out;
    for (const Entry& e : layout)
        if (widthListOf(e) == n)
            out.push_back(e);
    return out;
}

std::optional<int> moveNeighbour(int count, int row, bool up)
{
    if (row < 0 || row >= count)
        return std::nullopt;
    const int other = up ? row - 1 : row + 1;
    if (other < 0 || other >= count)
        return std::nullopt;
    return other;
}

QStringList tableFiles(const QString& number)
{
    return catalogue::switchboardTables(number);
}

}  // namespace switchboard
