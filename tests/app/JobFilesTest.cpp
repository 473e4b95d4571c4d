/*
 * Checks how a client name and a job name become a job's file name. Names with path separators,
 * "..", reserved characters, a trailing dot or space, control characters, or blank or empty text
 * are refused, while Polish letters pass. Names longer than the jobs register's name fields are
 * refused with a message naming the field.
 */
#include "core/SafeNames.h"
#include "platform/data/TableStore.h"

#include <gtest/gtest.h>

TEST(JobFilesTest, NamesThatWouldLeaveTheFolderOrBreakTheFileNameAreRefused)
{
    struct Case {
        const char* client;
        const char* job;
        bool ok;
    };
    // ok is true when jobFileNameError returns an empty string.
    const Case cases[] = {
        {"ALFA", "KUCHNIA", true},
        {"KOWALSKI JAN", "DOM 2/3", false},
        {"KOWALSKI JAN", "..\\..\\datafile\\materiały", false},
        {"..", "X", false},
        {"ALFA", "A..B", false},
        {"ALFA", "CO?", false},
        {"ALFA", "A:B", false},
        {"ALFA", "\"CYTAT\"", false},
        {"ALFA", "KONIEC.", false},
        {"ALFA", "KONIEC ", false},
        {"ALFA", "   ", false},
        {"", "KUCHNIA", false},
        {"ŻÓŁW SP. Z O.O.", "ŁAZIENKA Nr 1", true},
        {"ALFA", "TAB\tULATOR", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jobFileNameError(QString::fromUtf8(c.client), QString::fromUtf8(c.job)).isEmpty(), c.ok)
            << c.client << " / " << c.job;
    // The file name is the client, one space, the job, and ".dbf".
    EXPECT_EQ(jobFileName("ALFA", "KUCHNIA"), "ALFA KUCHNIA.dbf");
}

TEST(JobFilesTest, NamesLongerThanTheRegisterFieldsAreRefused)
{
    // The names are kept whole in the jobs register; one cut there would name another file.
    for (const FieldSpec& f : layouts::jobs()) {
        // Both name fields of the register must be exactly kJobNameWidth wide, the limit checked
        // below.
        if (f.name == "_naz_klien" || f.name == "_naz_rob") {
            EXPECT_EQ(f.width, kJobNameWidth) << f.name.toStdString();
        }
    }
    // 'Ż' takes two bytes in UTF-8, so a name of kJobNameWidth of them passing shows the limit
    // counts characters.
    const QString fits(kJobNameWidth, QChar(u'Ż'));
    const QString tooLong = fits + QLatin1Char('A');
    EXPECT_EQ(jobFileNameError("ALFA", fits), "");
    EXPECT_EQ(jobFileNameError(fits, fits), "");
    EXPECT_EQ(jobFileNameError("ALFA", tooLong), "Nazwa roboty może mieć najwyżej 100 znaków.");
    EXPECT_EQ(jobFileNameError(tooLong, "KUCHNIA"), "Nazwa klienta może mieć najwyżej 100 znaków.");
}
