/*
 * Checks IniFile against temporary files. A file written and reopened by a fresh IniFile keeps
 * sections and keys in the order first written, and finds section and key names regardless of
 * case. It has no UTF-8 byte order mark and writes entries as key=value. A save that a fileops
 * fault hook fails at any of its four steps must throw FileError and leave the old file whole with
 * no .tmp beside it. Hostile values, and a hand-written value beginning with "<<<", must read back
 * without harming the entries around them.
 */
#include "core/Errors.h"
#include "platform/data/FileOps.h"
#include "platform/data/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(IniFileTest, KeysKeepTheirOrderAndValuesRoundTrip)
{
    QTemporaryDir dir;
    const QString p = dir.path() + "/data.ini";
    {
        // Scoped so this writer is gone before a second IniFile reads the same path; the file does
        // not exist yet, so both reads below return the defaults passed in.
        IniFile ini(p);
        EXPECT_FALSE(ini.exists());
        EXPECT_EQ(ini.readString("DC", "Nazwa", "brak"), "brak");
        EXPECT_EQ(ini.readInteger("M", "No", 7), 7);
        // Zeta is written before Alfa: the reread expects this order, not a sorted one, and the
        // ';' and '=' inside the value must survive.
        ini.writeString("DC", "Zeta", "Żółw; a=b");
        ini.writeString("DC", "Alfa", "2");
        ini.writeInteger("M", "No", 12);
        ini.writeString("DS", "Podpis", "linia 1\r\nlinia 2\nlinia 3");
        ini.save();
    }
    IniFile ini(p);
    EXPECT_EQ(ini.sections(), QStringList({"DC", "M", "DS"}));
    EXPECT_EQ(ini.keys("DC"), QStringList({"Zeta", "Alfa"}));
    EXPECT_EQ(ini.readString("dc", "zeta"), "Żółw; a=b");
    EXPECT_EQ(ini.readInteger("M", "No"), 12);
    // Values are single lines: a pasted line break is stored as a blank.
    EXPECT_EQ(ini.readString("DS", "Podpis"), "linia 1 linia 2 linia 3");
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The raw file must not start with the UTF-8 byte order mark EF BB BF.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains("Alfa=2"));
}

TEST(IniFileTest, AFailedSaveLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString p = dir.path() + "/mn.ini";
    IniFile ini(p);
    ini.writeInteger("M", "No", 1);
    ini.save();
    // Each pass fails a different step while the file on disk holds 1 and the unsaved value is 2.
    for (fileops::Step step : {fileops::Step::Create, fileops::Step::Write, fileops::Step::Sync, fileops::Step::Rename}) {
        ini.writeInteger("M", "No", 2);
        // The hook fails only the chosen step; an empty hook is set back right after, so the next
        // pass starts with normal saves.
        fileops::setFaultHook([step](fileops::Step s, const QString&) { return s == step; });
        EXPECT_THROW(ini.save(), FileError);
        fileops::setFaultHook({});
        // A fresh IniFile reads what is on disk, not the 2 still held in memory by ini.
        EXPECT_EQ(IniFile(p).readInteger("M", "No"), 1);
        EXPECT_FALSE(QFile::exists(p + ".tmp"));
    }
}

// Every value the program writes reads back exactly, in the settings file as in the counter
// files, and no value can swallow or break the entries after it.
TEST(IniFileTest, HostileValuesRoundTripAndLeaveTheOtherKeysWhole)
{
    // Markers, comment and section signs, leading and trailing blanks, quotes, escape-like text, a
    // null QString and a 300-character value.
    const QStringList values = {
        QStringLiteral("<<<FIRMA"), QStringLiteral("<<<"), QStringLiteral("a<<<b>>>"), QStringLiteral(";komentarz"),
        QStringLiteral("a;b"), QStringLiteral("="), QStringLiteral("k=v"), QStringLiteral("[x]"), QStringLiteral("[DC]"),
        QStringLiteral("  dwa z przodu"), QStringLiteral("z tyłu  "), QStringLiteral(" "), QStringLiteral("\t tab "),
        QStringLiteral("\"w cudzysłowie\""), QStringLiteral("\""), QStringLiteral("\"\""), QStringLiteral("\" x \""),
        QStringLiteral("Zażółć gęślą jaźń ŁĄKA"), QStringLiteral("#hash"), QStringLiteral("%41\\n"), QString(),
        QStringLiteral("x").repeated(300)};
    QTemporaryDir dir;
    for (const QString& file : {QStringLiteral("data.ini"), QStringLiteral("mn.ini")}) {
        const QString p = dir.path() + "/" + file;
        for (const QString& v : values) {
            {
                // Each value overwrites the previous one in the same file; the neighbouring Addres
                // and N/No entries would show any value that swallowed the lines after it.
                IniFile ini(p);
                ini.writeString("DC", "Name", v);
                ini.writeString("DC", "Addres", "ul. Polna 1");
                ini.writeString("M", "No", v);
                ini.writeInteger("N", "No", 41);
                ini.save();
            }
            const IniFile ini(p);
            EXPECT_EQ(ini.readString("DC", "Name", "brak"), v) << v.toStdString();
            EXPECT_EQ(ini.readString("M", "No", "brak"), v) << v.toStdString();
            EXPECT_EQ(ini.readString("DC", "Addres"), "ul. Polna 1") << v.toStdString();
            EXPECT_EQ(ini.readInteger("N", "No"), 41) << v.toStdString();
            // No value may open a section of its own, so exactly these three remain.
            EXPECT_EQ(ini.sections(), QStringList({"DC", "M", "N"})) << v.toStdString();
        }
    }
}

// A file written by hand (or by an older version) with a value that begins with "<<<" keeps
// every entry after it.
TEST(IniFileTest, AValueBeginningWithTheMultiLineMarkIsAnOrdinaryValue)
{
    QTemporaryDir dir;
    const QString p = dir.path() + "/data.ini";
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Written with QFile directly, so nothing escapes the "<<<" value.
    f.write("[DC]\nName=<<<FIRMA\nAddres=Polna 1\nNIP=123\n[DS]\nMail=a@b.pl\n");
    f.close();
    const IniFile ini(p);
    EXPECT_EQ(ini.readString("DC", "Name"), "<<<FIRMA");
    EXPECT_EQ(ini.readString("DC", "Addres"), "Polna 1");
    EXPECT_EQ(ini.readString("DC", "NIP"), "123");
    EXPECT_EQ(ini.readString("DS", "Mail"), "a@b.pl");
}
