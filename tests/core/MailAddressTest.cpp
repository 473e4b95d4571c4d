// Which recipients mail may be sent to: one address, nothing that would break a header line
// or name a second recipient.
#include "core/MailAddress.h"

#include <gtest/gtest.h>

// Each row pairs a text with whether isSendableMailAddress accepts it, and the text is streamed on
// failure so the broken row can be found. Accepted rows show that blanks around the address are
// tolerated, letters outside ASCII pass and no dot is needed after the @.
TEST(MailAddress, OneSendableAddress)
{
    struct Case {
        QString address;
        bool sendable;
    };
    // Refused rows cover line breaks at either end, tabs, DEL, Unicode separators, inner blanks
    // including the no-break one, angle brackets, list separators, quotes, bracketed literals,
    // parentheses, backslashes and a second @.
    const Case cases[] = {
        {"jan@kowalski.pl", true},
        {"JAN.NOWAK+faktury@Firma-X.com.pl", true},
        {"  biuro@alfa.pl  ", true},  // blanks around it, as a table field keeps it
        {"łukasz@żółw.pl", true},
        {"a@b", true},
        {"", false},
        {"   ", false},
        {"jan.kowalski.pl", false},
        {"@kowalski.pl", false},
        {"jan@", false},
        {"jan@@kowalski.pl", false},
        {"jan@kowalski@pl", false},
        {"a@b.pl\r\nBcc: x@y.pl", false},
        {"a@b.pl\nBcc: x@y.pl", false},
        {"a@b.pl\r\n", false},  // a break at the end too
        {"\na@b.pl", false},
        {"a@b.pl\t", false},
        {QString("a@b.pl") + QChar(0x2028), false},
        {QString("a@b.pl") + QChar(0x85), false},
        {QString("a@b") + QChar(0x7f) + ".pl", false},
        {"jan kowalski@b.pl", false},
        {QString("jan") + QChar(0xa0) + "@b.pl", false},
        {"Jan <jan@b.pl>", false},
        {"<jan@b.pl>", false},
        {"a@b.pl, c@d.pl", false},
        {"a@b.pl;c@d.pl", false},
        {"a@b.pl,c@d.pl", false},
        {"\"jan\"@b.pl", false},
        {"jan@[127.0.0.1]", false},
        {"jan(x)@b.pl", false},
        {"jan\\x@b.pl", false},
        {"bcc:jan@b.pl", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSendableMailAddress(c.address), c.sendable) << c.address.toStdString();
}

// Samples from both control ranges, DEL and the two Unicode separators each count as a control;
// accented letters and a plain blank do not.
TEST(MailAddress, ControlCharacters)
{
    EXPECT_FALSE(hasAddressControlCharacter(u"biuro@alfa.pl"));
    EXPECT_FALSE(hasAddressControlCharacter(u"łódź ó"));
    for (char16_t c : {u'\r', u'\n', u'\t', u'\0', char16_t(0x1b), char16_t(0x7f), char16_t(0x85), char16_t(0x9f),
                       char16_t(0x2028), char16_t(0x2029)})
        EXPECT_TRUE(hasAddressControlCharacter(QString(QChar(c)))) << int(c);
}
