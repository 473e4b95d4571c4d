// Settings and counter files under faults: every file step of IniFile::save failed in turn,
// and a process killed at every step of a run of counter increments and a settings rewrite.
// The file always holds exactly the old or the new text.
#include "core/Errors.h"
#include "platform/data/IniFile.h"
#include "support/data/Faults.h"
#include "support/data/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Fills several sections with text carrying Polish letters, typographic quotes and a line break.
// The tag goes into each value so that "stary" and "nowy" saves differ. The integer and bool also
// vary with the tag's length: 5 % 3 = 2 and false for "stary", 4 % 3 = 1 and true for "nowy".
void writeSettings(const QString& path, const QString& tag)
{
    IniFile ini(path);
    ini.writeString(QStringLiteral("DC"), QStringLiteral("Name"), QStringLiteral("Zakład Elektryczny „Iskra” %1").arg(tag));
    ini.writeString(QStringLiteral("DC"), QStringLiteral("Addres"), QStringLiteral("ul. Źródlana 5/%1").arg(tag));
    ini.writeString(QStringLiteral("DC"), QStringLiteral("PASSWORD"), QStringLiteral("x%1y").arg(tag));
    ini.writeInteger(QStringLiteral("DC"), QStringLiteral("Szyfrowanie"), tag.size() % 3);
    ini.writeBool(QStringLiteral("DC"), QStringLiteral("SetSystem"), tag.size() % 2 == 0);
    ini.writeString(QStringLiteral("DS"), QStringLiteral("Nazwisko"), QStringLiteral("Łukasz Żółkiewski %1").arg(tag));
    ini.writeString(QStringLiteral("ME"), QStringLiteral("Miernik1"), QStringLiteral("MPI-530\nnr 123 %1").arg(tag));
    ini.writeString(QStringLiteral("REST"), QStringLiteral("AdobeReader"), QStringLiteral("C:/Program Files/Czytnik %1.exe").arg(tag));
    ini.save();
}

// One read, add one, save cycle on MN/No. Each call is a complete save of its own.
void incrementCounter(const QString& path)
{
    IniFile ini(path);
    ini.writeInteger(QStringLiteral("MN"), QStringLiteral("No"), ini.readInteger(QStringLiteral("MN"), QStringLiteral("No")) + 1);
    ini.save();
}

// Counts the file steps one settings save takes, in a throwaway folder.
int stepsOfOneSave()
{
    QTemporaryDir dir;
    faults::StepRecorder rec;
    writeSettings(dir.path() + QStringLiteral("/data.ini"), QStringLiteral("a"));
    return rec.count();
}

}  // namespace

TEST(IniFileFault, EveryFailedStepOfASaveLeavesTheOldFileAndNothingElse)
{
    const int steps = stepsOfOneSave();
    ASSERT_GE(steps, 3);
    for (bool existed : {true, false}) {
        // persist true fails every step from n onward; false fails only step n, as the trace text
        // says.
        for (bool persist : {false, true}) {
            for (int n = 1; n <= steps; ++n) {
                SCOPED_TRACE(::testing::Message() << (existed ? "over a file" : "first save") << (persist ? ", failing from step " : ", failing step ") << n);
                QTemporaryDir dir;
                const QString path = dir.path() + QStringLiteral("/data.ini");
                if (existed)
                    writeSettings(path, QStringLiteral("stary"));
                const QByteArray before = fileBytes(path);
                {
                    faults::FailStep fail(n, persist);
                    EXPECT_THROW(writeSettings(path, QStringLiteral("nowy")), FileError);
                }
                EXPECT_EQ(QFileInfo::exists(path), existed);
                EXPECT_EQ(fileBytes(path), before);
                // No temporary or leftover file stays beside the settings file.
                EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
                          existed ? QStringList{QStringLiteral("data.ini")} : QStringList());
                if (existed) {
                    EXPECT_EQ(IniFile(path).readString(QStringLiteral("DS"), QStringLiteral("Nazwisko")),
                              QStringLiteral("Łukasz Żółkiewski stary"));
                }
                // The next save goes through.
                writeSettings(path, QStringLiteral("nowy"));
                IniFile again(path);
                EXPECT_EQ(again.readString(QStringLiteral("ME"), QStringLiteral("Miernik1")), QStringLiteral("MPI-530 nr 123 nowy"));  // a line break is stored as a blank
            }
        }
    }
}

// The child: five stock-key increments of the counter, then the settings rewritten.
TEST(CrashChild, CounterAndSettingsSaves)
{
    const QString dir = faults::childFolder();
    if (dir.isEmpty())
        GTEST_SKIP() << "run by IniFileCrash";
    // The child stops the process at the step number its parent passed.
    faults::crashAtParentsStep();
    for (int i = 0; i < 5; ++i)
        incrementCounter(dir + QStringLiteral("/mn.ini"));
    writeSettings(dir + QStringLiteral("/data.ini"), QStringLiteral("nowy"));
    // Clears the fault hook once the run finishes without being stopped.
    fileops::setFaultHook({});
}

TEST(IniFileCrash, KilledAtEveryStepEachFileHoldsOneWholeVersion)
{
    QTemporaryDir root;
    // Each folder starts from counter 7 and the "stary" settings.
    auto prepare = [](const QString& dir) {
        QDir().mkpath(dir);
        IniFile counter(dir + QStringLiteral("/mn.ini"));
        counter.writeInteger(QStringLiteral("MN"), QStringLiteral("No"), 7);
        counter.save();
        writeSettings(dir + QStringLiteral("/data.ini"), QStringLiteral("stary"));
    };
    // The versions a clean run writes, in order.
    const QString clean = root.path() + QStringLiteral("/clean");
    prepare(clean);
    // Version i of the counter file is the one holding 7 + i. Settings have two versions, before
    // and after.
    QList<QByteArray> counterVersions{fileBytes(clean + QStringLiteral("/mn.ini"))};
    QList<QByteArray> settingsVersions{fileBytes(clean + QStringLiteral("/data.ini"))};
    int steps = 0;
    {
        faults::StepRecorder rec;
        for (int i = 0; i < 5; ++i) {
            incrementCounter(clean + QStringLiteral("/mn.ini"));
            counterVersions << fileBytes(clean + QStringLiteral("/mn.ini"));
        }
        writeSettings(clean + QStringLiteral("/data.ini"), QStringLiteral("nowy"));
        settingsVersions << fileBytes(clean + QStringLiteral("/data.ini"));
        steps = rec.count();
    }
    ASSERT_EQ(IniFile(clean + QStringLiteral("/mn.ini")).readInteger(QStringLiteral("MN"), QStringLiteral("No")), 12);

    int lastCounter = 0;
    // Run steps + 1 is never stopped and must exit 0 with everything written.
    for (int n = 1; n <= steps + 1; ++n) {
        SCOPED_TRACE(::testing::Message() << "killed at step " << n);
        const QString dir = root.path() + QStringLiteral("/%1").arg(n);
        prepare(dir);
        EXPECT_EQ(faults::runCrashingChild(QStringLiteral("CrashChild.CounterAndSettingsSaves"), n, dir),
                  n <= steps ? faults::kCrashExit : 0);
        // indexOf gives -1 for bytes matching no clean version, which fails the check below.
        const int counter = static_cast<int>(counterVersions.indexOf(fileBytes(dir + QStringLiteral("/mn.ini"))));
        // A later kill point must never leave fewer increments than an earlier one.
        EXPECT_GE(counter, lastCounter) << "the counter file is not one of its versions, or went back";
        lastCounter = std::max(lastCounter, counter);
        // The counter read from the file agrees with the version its bytes match.
        EXPECT_EQ(IniFile(dir + QStringLiteral("/mn.ini")).readInteger(QStringLiteral("MN"), QStringLiteral("No")), 7 + counter);
        const int settings = static_cast<int>(settingsVersions.indexOf(fileBytes(dir + QStringLiteral("/data.ini"))));
        EXPECT_GE(settings, 0);
        // The settings change only after all five increments are saved, since the child writes
        // them last.
        EXPECT_TRUE(settings == 0 || counter == 5);
    }
    // At least one run got through all five increments.
    EXPECT_EQ(lastCounter, 5);
}
