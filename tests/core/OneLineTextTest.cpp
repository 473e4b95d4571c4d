/*
 * Checks that oneLineText turns each CRLF pair and each lone CR or LF into one blank, so LF then
 * CR gives two, and leaves tabs and other characters untouched.
 */
#include "core/OneLineText.h"

#include <gtest/gtest.h>

TEST(OneLineText, EveryLineBreakBecomesOneBlank)
{
    const std::pair<QString, QString> cases[] = {
        {"DOM JEDNORODZINNY", "DOM JEDNORODZINNY"},
        {"DOM\r\nJEDNORODZINNY", "DOM JEDNORODZINNY"},
        {"DOM\nJEDNO\rRODZINNY\n", "DOM JEDNO RODZINNY "},
        {"\r\n\r\n", "  "},
        {"\n\r", "  "},
        {"<<<;=\tŻ", "<<<;=\tŻ"},
        {"", ""},
    };
    for (const auto& [text, kept] : cases)
        EXPECT_EQ(oneLineText(text), kept) << text.toStdString();
}
