/*
 * Checks that an IniFile returns the given defaults for a missing file and keeps sections and keys
 * in the order they were first written. Section and key names are found regardless of letter case,
 * and values holding Polish letters, semicolons, equals signs and newlines read back unchanged.
 * The file is written without a UTF-8 byte order mark. A save that fails at any of the four file
 * steps leaves the earlier file whole and no ".tmp" file beside it.
 */
#include "core/Errors.h"
#include "platform/FileOps.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(IniFileTest, KeysKeepTheirOrderAndValuesRoundTrip)
{
    QTemporaryDir dir;
    const QString p = dir.path() + "/data.ini";
    {
        // The inner scope ends this object before the second one reads, so the later checks see
        // only what save() put on disk.
        IniFile ini(p);
        EXPECT_FALSE(ini.exists());
        EXPECT_EQ(ini.readString("DC", "Nazwa", "brak"), "brak");
        EXPECT_EQ(ini.readInteger("M", "No", 7), 7);
        ini.writeString("DC", "Zeta", "Żółw; a=b");
        ini.writeString("DC", "Alfa", "2");
        ini.writeInteger("M", "No", 12);
        ini.writeString("DS", "Podpis", "linia 1\nlinia 2");
        ini.save();
    }
    IniFile ini(p);
    EXPECT_EQ(ini.sections(), QStringList({"DC", "M", "DS"}));
    // "Zeta" before "Alfa" shows keys are not sorted.
    EXPECT_EQ(ini.keys("DC"), QStringList({"Zeta", "Alfa"}));
    EXPECT_EQ(ini.readString("dc", "zeta"), "Żółw; a=b");
    EXPECT_EQ(ini.readInteger("M", "No"), 12);
    EXPECT_EQ(ini.readString("DS", "Podpis"), "linia 1\nlinia 2");
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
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
    // Each pass changes the value to 2 and arms the hook to fail at just one step.
    for (fileops::Step step : {fileops::Step::Create, fileops::Step::Write, fileops::Step::Sync, fileops::Step::Rename}) {
        ini.writeInteger("M", "No", 2);
        fileops::setFaultHook([step](fileops::Step s, const QString&) { return s == step; });
        EXPECT_THROW(ini.save(), FileError);
        // The hook is cleared before reading back, so only the save is failed.
        fileops::setFaultHook({});
        EXPECT_EQ(IniFile(p).readInteger("M", "No"), 1);
        EXPECT_FALSE(QFile::exists(p + ".tmp"));
    }
}
