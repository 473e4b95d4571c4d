// The layout rules of a switchboard: which width list an entry belongs to, the split of a whole
// layout, one list rebuilt, and the neighbour a move exchanges with.
#include "core/SwitchboardLayout.h"

#include <gtest/gtest.h>

using switchboard::Entry;

namespace {
// entry builds a six-field Entry: the name first, which names collects, and the type and width
// last, which the layout functions read.
Entry entry(const QString& ozn, const QString& type, const QString& width)
{
    return Entry{{ozn, QStringLiteral("1"), QStringLiteral("OPIS ") + ozn, QStringLiteral("B16"), type, width}};
}
QStringList names(const std::vector<Entry>& list)
{
    QStringList out;
    for (const Entry& e : list)
        out << e.fields[0];
    return out;
}
}  // namespace

// A list number from 1 to 4 comes only from the type written exactly as Moduł, case and trailing
// blank included, and a width of 1 to 4; blanks around the width are allowed.
TEST(SwitchboardLayout, WidthListOfAnEntry)
{
    struct Case {
        const char* type;
        const char* width;
        std::optional<int> list;
    };
    const Case cases[] = {
        {"Moduł", "1", 1}, {"Moduł", "4", 4},        {"Moduł", " 2 ", 2},      {"Moduł", "", std::nullopt},
        {"Moduł", "5", std::nullopt}, {"Moduł", "0", std::nullopt}, {"Moduł", "12", std::nullopt},
        {"Moduł", "x", std::nullopt}, {"ZUG", "", std::nullopt},   {"ZUG", "2", std::nullopt},
        {"", "1", std::nullopt},      {"moduł", "1", std::nullopt}, {"Moduł ", "1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(switchboard::widthListOf(entry("X", QString::fromUtf8(c.type), QString::fromUtf8(c.width))), c.list)
            << c.type << "|" << c.width;
}

TEST(SwitchboardLayout, SplitAndRebuildOneWidth)
{
    const std::vector<Entry> layout = {entry("M1", "Moduł", "1"), entry("Z", "ZUG", ""), entry("M2", "Moduł", "2"),
                                       entry("M3", "Moduł", "1"), entry("M0", "Moduł", "")};
    // splitByWidth gives four lists indexed by width minus one, in layout order; entries of
    // another type or with no valid width fall out.
    const auto lists = switchboard::splitByWidth(layout);
    EXPECT_EQ(names(lists[0]), (QStringList{"M1", "M3"}));
    EXPECT_EQ(names(lists[1]), (QStringList{"M2"}));
    EXPECT_TRUE(lists[2].empty());
    EXPECT_TRUE(lists[3].empty());
    // Copies are whole: all six fields.
    EXPECT_EQ(lists[1][0], layout[2]);

    // entriesOfWidth gives one of those lists, and an empty one for a width outside 1 to 4.
    EXPECT_EQ(names(switchboard::entriesOfWidth(layout, 1)), (QStringList{"M1", "M3"}));
    EXPECT_EQ(names(switchboard::entriesOfWidth(layout, 2)), (QStringList{"M2"}));
    EXPECT_TRUE(switchboard::entriesOfWidth(layout, 3).empty());
    EXPECT_TRUE(switchboard::entriesOfWidth(layout, 0).empty());
    EXPECT_TRUE(switchboard::entriesOfWidth(layout, 5).empty());
}

TEST(SwitchboardLayout, MoveNeighbour)
{
    struct Case {
        int count, row;
        bool up;
        std::optional<int> other;
    };
    // The neighbour is row − 1 going up and row + 1 going down, given only when both rows lie
    // inside 0 to count − 1; a row already outside gives nothing.
    const Case cases[] = {{3, 1, true, 0},  {3, 1, false, 2},           {3, 0, true, std::nullopt},
                          {3, 2, false, std::nullopt}, {1, 0, true, std::nullopt}, {0, 0, false, std::nullopt},
                          {3, -1, false, std::nullopt}, {3, 3, true, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(switchboard::moveNeighbour(c.count, c.row, c.up), c.other) << c.count << " " << c.row << " " << c.up;
}

TEST(SwitchboardLayout, TableFiles)
{
    // The layout's own file is named after the argument, followed by four fixed module files.
    EXPECT_EQ(switchboard::tableFiles("TE3-2025"),
              (QStringList{"TE3-2025.dbf", "modul1x.dbf", "modul2x.dbf", "modul3x.dbf", "modul4x.dbf"}));
}
