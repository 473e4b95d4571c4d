#include "core/ColumnFit.h"

#include <algorithm>
#include <cstdint>

std::vector<int> fitColumns(const std::vector<int>& wanted, const std::vector<int>& least, int room)
{
    const size_t n = wanted.size();
    std::vector<int> out(n);
    std::int64_t total = 0, minimum = 0;
    for (size_t i = 0; i < n; ++i) {
        const int low = i < least.size() ? std::max(0, least[i]) : 0;
        out[i] = std::max(wanted[i], low);
        total += out[i];
        minimum += low;
    }
    if (total <= room)
        return out;
    if (minimum >= room) {
        for (size_t i = 0; i < n; ++i)
            out[i] = i < least.size() ? std::max(0, least[i]) : 0;
        return out;
    }
    // Every column keeps the same share of its width beyond its least; the pixels lost to
    // rounding go, one each, to the columns from the left.
    const std::int64_t slack = total - minimum;
    const std::int64_t kept = room - minimum;
    std::int64_t used = 0;
    for (size_t i = 0; i < n; ++i) {
        const int low = i < least.size() ? std::max(0, least[i]) : 0;
        out[i] = low + static_cast<int>((out[i] - low) * kept / slack);
        used += out[i];
    }
    for (size_t i = 0; i < n && used < room; ++i) {
        const int low = i < least.size() ? std::max(0, least[i]) : 0;
        if (out[i] < std::max(wanted[i], low)) {
            ++out[i];
            ++used;
        }
    }
    return out;
}
