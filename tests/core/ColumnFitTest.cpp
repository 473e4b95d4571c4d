/*
 * fitColumns is given each column's wanted and least (title) widths and the room. The cases show
 * that wanted widths that fit are kept, raised to the least where smaller. Otherwise each column's
 * slack above its least is cut by one share, with odd units going to the left: 100 and 260 over
 * least 40 and 60 in 230 keep 130 of 260 slack, giving 70 and 160.
 */
#include "core/ColumnFit.h"

#include <gtest/gtest.h>
#include <numeric>

TEST(ColumnFit, SharesOutARoomNarrowerThanTheColumns)
{
    struct Case {
        const char* name;
        std::vector<int> wanted, least;
        int room;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"fits: as given", {100, 200}, {40, 60}, 400, {100, 200}},
        {"exactly fits", {100, 200}, {40, 60}, 300, {100, 200}},
        {"a title wider than the width given", {30, 200}, {40, 60}, 400, {40, 200}},
        {"half the slack kept by each", {100, 260}, {40, 60}, 230, {70, 160}},
        {"rounding goes to the left", {101, 101, 101}, {1, 1, 1}, 200, {67, 67, 66}},
        {"only the titles fit", {100, 200}, {40, 60}, 100, {40, 60}},
        {"not even the titles", {100, 200}, {40, 60}, 50, {40, 60}},
        {"no columns", {}, {}, 100, {}},
    };
    for (const Case& c : cases) {
        const std::vector<int> got = fitColumns(c.wanted, c.least, c.room);
        EXPECT_EQ(got, c.expected) << c.name;
        const int sum = std::accumulate(got.begin(), got.end(), 0);
        const int least = std::accumulate(c.least.begin(), c.least.end(), 0);
        // The sum passes the room only when the least widths alone do.
        EXPECT_TRUE(sum <= c.room || sum == least) << c.name;
    }
}
