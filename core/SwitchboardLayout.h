// Rules of a switchboard's layout ("rozpiska"): the entries mounted in it, in their order, and
// the four width lists that collect its modules by the number of module places they occupy
// (for printing labels of each width).
#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace switchboard {

// The six fields of the layout and of the width lists, in table order.
inline const QStringList kEntryFields = {QStringLiteral("_ozn"),       QStringLiteral("_nr_obwodu"),
                                         QStringLiteral("_opis"),      QStringLiteral("_parametry"),
                                         QStringLiteral("_type"),      QStringLiteral("_ilosc_pol")};
constexpr int kEntryFieldWidth = 100;
constexpr int kWidthLists = 4;

// The type texts of an entry.
inline const QString kModule = QStringLiteral("Moduł");
inline const QString kZug = QStringLiteral("ZUG");

// One entry: its six field values in table order.
struct Entry {
    std::array<QString, 6> fields;
    const QString& type() const { return fields[4]; }
    const QString& width() const { return fields[5]; }
    bool operator==(const Entry&) const = default;
};

// The width list an entry belongs to: 1..4 when its type is exactly "Moduł" and its number of
// places is a whole number from 1 to 4 ("1".."4", blanks around it allowed); nothing for "ZUG",
// an empty type, a module without a width or with any other width.
std::optional<int> widthListOf(const Entry& e);

// The split of a whole layout: list N (index N - 1) holds the modules of width N in layout
// order; every other entry is left out.
std::array<std::vector<Entry>, kWidthLists> splitByWidth(const std::vector<Entry>& layout);

// The modules of width `n` (1..4) in layout order; empty for any other n.
std::vector<Entry> entriesOfWidth(const std::vector<Entry>& layout, int n);

// The row a move exchanges with: row - 1 up, row + 1 down; nothing at the ends or for a row
// outside 0..count-1.
std::optional<int> moveNeighbour(int count, int row, bool up);

// The layout and width list file names of a switchboard `number` ("TE3-2025"): the layout
// "TE3-2025.dbf" first, then "modul1x.dbf".."modul4x.dbf".
QStringList tableFiles(const QString& number);

}  // namespace switchboard
