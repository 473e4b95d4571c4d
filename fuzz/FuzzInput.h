// The input of the dBase fuzz target: the bytes of a .dbf file, optionally followed by
// kMemoSeparator and the bytes of its .dbt file.
#pragma once
#include <cstddef>
#include <string_view>

namespace fuzzinput {

inline constexpr std::string_view kMemoSeparator = "\n@@ZELVORA-DBT@@\n";

struct Parts {
    std::string_view dbf;
    std::string_view dbt;
    bool hasDbt = false;
};

inline Parts split(const char* data, size_t size)
{
    const std::string_view all(data, size);
    const size_t at = all.find(kMemoSeparator);
    if (at == std::string_view::npos)
        return {all, {}, false};
    return {all.substr(0, at), all.substr(at + kMemoSeparator.size()), true};
}

}  // namespace fuzzinput
