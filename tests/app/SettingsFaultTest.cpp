// The settings window's OK under faults: each file step of writing data.ini failed in turn, and
// the program killed at each step. data.ini then holds the old settings or the new ones, whole,
// and the next start shows the one it holds.
#include "app/Program.h"
#include "app/MainWindow.h"
#include "app/SettingsWindow.h"
#include "platform/data/ProgramDir.h"
#include "support/data/Faults.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// What the user types before OK.
void typeSettings(SettingsWindow* f, const QString& firm)
{
    // Only the firm name differs between runs. It is the value read back later to tell the old
    // settings from the new ones.
    f->firmNameEdit->setText(firm);
    f->firmAddressEdit->setText(QStringLiteral("ul. Źródlana 5"));
    f->mailPasswordEdit->setText(QStringLiteral("tajne hasło"));
}

// First start in `dir`, the settings confirmed once with `firm`, then the end of the program.
void startAndConfirm(const QString& dir, const QString& firm)
{
    // The directory is set before the start, so the start reads data.ini from dir and OK writes it
    // there. destroyAllForms ends the run, so the next start reads the file afresh.
    setProgramDir(dir);
    startProgram();
    typeSettings(settingsWindow, firm);
    settingsWindow->okButton->click();
    destroyAllForms();
}

QString firmShownAtStart(const QString& dir)
{
    // The firm name the window holds right after the start is taken as what that start read from
    // data.ini.
    setProgramDir(dir);
    ScriptedUi quiet;
    startProgram();
    const QString firm = settingsWindow->firmNameEdit->text();
    destroyAllForms();
    return firm;
}

// This counts the file steps of one OK. The file already exists with STARA FIRMA, so the counted
// OK replaces a file just as the fault runs do.
int stepsOfOk()
{
    QTemporaryDir dir;
    startAndConfirm(dir.path(), QStringLiteral("STARA FIRMA"));
    setProgramDir(dir.path());
    startProgram();
    typeSettings(settingsWindow, QStringLiteral("NOWA FIRMA"));
    int steps = 0;
    {
        // The recorder's scope covers only the click, so steps taken at start or at the end are
        // not counted.
        faults::StepRecorder rec;
        settingsWindow->okButton->click();
        steps = rec.count();
    }
    destroyAllForms();
    return steps;
}

}  // namespace

TEST(SettingsFault, EveryFailedStepOfOkKeepsTheOldSettingsAndTellsTheUser)
{
    // One count drives both tests. The assertion requires OK to take at least three file steps.
    const int steps = stepsOfOk();
    ASSERT_GE(steps, 3);
    // Each pass uses a fresh folder and fails only step n, so no failure carries over into the
    // next pass.
    for (int n = 1; n <= steps; ++n) {
        SCOPED_TRACE(::testing::Message() << "failing step " << n);
        ProgramFolder folder;
        startAndConfirm(folder.path(), QStringLiteral("STARA FIRMA"));
        // The bytes saved by a whole OK are the baseline that a failed OK must leave as they are.
        const QByteArray before = fileBytes(folder.path(QStringLiteral("data.ini")));
        ASSERT_FALSE(before.isEmpty());

        startProgram();
        {
            ScriptedUi script;
            script
                .expectModal(QStringLiteral("SettingsWindow"),
                             [&](QDialog* d) {
                                 typeSettings(settingsWindow, QStringLiteral("NOWA FIRMA"));
                                 // The failure is armed inside the dialog callback, right before
                                 // the click, so step n is counted from the start of OK.
                                 faults::FailStep fail(n);
                                 settingsWindow->okButton->click();
                                 EXPECT_TRUE(fail.fired());
                                 // The window stays open with what was typed; the user gives up.
                                 EXPECT_EQ(settingsWindow->firmNameEdit->text(), QStringLiteral("NOWA FIRMA"));
                                 // With the window still open after the failure, the user cancels
                                 // it.
                                 return cancelDialog(d);
                             })
                .expectError(QString());
            mainWindow->settingsAction->trigger();
            EXPECT_TRUE(script.done());
            // Exactly one error message must have been shown, and it must name data.ini.
            ASSERT_EQ(script.seen().size(), 1);
            EXPECT_TRUE(script.seen().first().contains(QStringLiteral("data.ini"))) << script.seen().first().toStdString();
        }
        destroyAllForms();
        // After a failed step the file is byte for byte the old one, no data.ini.tmp is left
        // behind, and the next start shows STARA FIRMA.
        EXPECT_EQ(fileBytes(folder.path(QStringLiteral("data.ini"))), before);
        EXPECT_FALSE(QFile::exists(folder.path(QStringLiteral("data.ini.tmp"))));
        EXPECT_EQ(firmShownAtStart(folder.path()), QStringLiteral("STARA FIRMA"));
    }
}

// The child: the settings window confirmed in the folder the parent prepared, ended at its step.
TEST(CrashChild, SettingsOk)
{
    // The folder comes only from a parent run, so run directly the test skips.
    const QString dir = faults::childFolder();
    if (dir.isEmpty())
        GTEST_SKIP() << "run by SettingsCrash";
    setProgramDir(dir);
    startProgram();
    typeSettings(settingsWindow, QStringLiteral("NOWA FIRMA"));
    // The crash is armed before the click. When n is larger than the step count the child is not
    // killed, the hook is cleared and the child ends normally.
    faults::crashAtParentsStep();
    settingsWindow->okButton->click();
    fileops::setFaultHook({});
    destroyAllForms();
}

TEST(SettingsCrash, KilledAtEveryStepOfOkTheNextStartFindsOldOrNewSettings)
{
    const int steps = stepsOfOk();
    QTemporaryDir root;
    const QString clean = root.path() + QStringLiteral("/clean");
    QDir().mkpath(clean);
    // Whole runs in a separate folder give the reference bytes of the old and the new data.ini.
    // The assertion makes sure the two can be told apart.
    startAndConfirm(clean, QStringLiteral("STARA FIRMA"));
    const QByteArray oldBytes = fileBytes(clean + QStringLiteral("/data.ini"));
    startAndConfirm(clean, QStringLiteral("NOWA FIRMA"));
    const QByteArray newBytes = fileBytes(clean + QStringLiteral("/data.ini"));
    ASSERT_NE(oldBytes, newBytes);

    // The extra pass n = steps + 1 is past every step, so the child is never killed there and must
    // finish with exit 0 and the new file.
    for (int n = 1; n <= steps + 1; ++n) {
        SCOPED_TRACE(::testing::Message() << "killed at step " << n);
        const QString dir = root.path() + QStringLiteral("/%1").arg(n);
        QDir().mkpath(dir);
        startAndConfirm(dir, QStringLiteral("STARA FIRMA"));
        EXPECT_EQ(faults::runCrashingChild(QStringLiteral("CrashChild.SettingsOk"), n, dir),
                  n <= steps ? faults::kCrashExit : 0);
        const QByteArray got = fileBytes(dir + QStringLiteral("/data.ini"));
        // A kill at any step must leave the file whole, either the old one or the new one.
        EXPECT_TRUE(got == oldBytes || got == newBytes) << got.toStdString();
        // The next start must show whichever settings the file now holds.
        EXPECT_EQ(firmShownAtStart(dir), got == newBytes ? QStringLiteral("NOWA FIRMA") : QStringLiteral("STARA FIRMA"));
        if (n > steps) {
            EXPECT_EQ(got, newBytes);
        }
    }
}
