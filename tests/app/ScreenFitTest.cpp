// Every window of the program on a small screen: it opens within the screen's free area, its
// buttons lie on the screen (those in a scroll area can be scrolled to), and on a 1280 × 800
// screen every grid shows all its columns and every tab shows without the tab bar's arrows.
// The offscreen platform takes its screen from a configuration file, so each screen size is
// checked in a child run of this binary.
#include "app/Program.h"
#include "platform/widgets/DbGrid.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

const char* const kChildVar = "ZELVORA_SCREEN_CHILD";  // "columns": check the columns and tabs too

QString describe(const QWidget* w)
{
    return w->objectName() + QStringLiteral(" \"") + w->windowTitle() + QLatin1Char('"');
}

bool insideScrollArea(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QScrollArea*>(p))
            return true;
    return false;
}

// Runs the child check on a screen `width` × `height`.
void runOnScreen(int width, int height, bool columns)
{
    SCOPED_TRACE(QStringLiteral("%1 x %2").arg(width).arg(height).toStdString());
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    writeBytes(config, QStringLiteral(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true,
        "screens": [{"name": "S", "x": 0, "y": 0, "width": %1, "height": %2,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                           .arg(width)
                           .arg(height)
                           .toUtf8());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QString::fromLatin1(kChildVar), columns ? QStringLiteral("columns") : QStringLiteral("frames"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ScreenChild.EveryWindowFits")});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QByteArray out = p.readAll();
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

}  // namespace

TEST(ScreenChild, EveryWindowFits)
{
    const QString mode = qEnvironmentVariable(kChildVar);
    if (mode.isEmpty())
        GTEST_SKIP() << "run by WindowsOnScreen";
    ProgramFolder folder;
    createAllForms();
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->parentWidget() || w->objectName().isEmpty() || w->objectName() == QLatin1String("TForm33"))
            continue;  // the splash is never shown
        SCOPED_TRACE(describe(w).toStdString());
        ++windows;
        // Every list of a protocol shown, as when every measurement is ticked.
        for (QTabWidget* t : w->findChildren<QTabWidget*>())
            for (int i = 0; i < t->count(); ++i)
                t->setTabVisible(i, true);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_TRUE(room.contains(w->frameGeometry())) << "frame " << w->frameGeometry().width() << "x"
                                                       << w->frameGeometry().height();
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(w) || insideScrollArea(b, w) || qobject_cast<QTabBar*>(b->parentWidget()))
                continue;
            const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
            EXPECT_TRUE(room.contains(r) && w->rect().contains(QRect(b->mapTo(w, QPoint(0, 0)), b->size())))
                << "button \"" << b->text().toStdString() << "\" " << b->objectName().toStdString();
        }
        if (mode == QLatin1String("columns")) {
            for (QTabBar* t : w->findChildren<QTabBar*>())
                for (int i = 0; t->isVisibleTo(w) && i < t->count(); ++i)
                    if (t->isTabVisible(i))
                        EXPECT_TRUE(t->rect().contains(t->tabRect(i))) << "tab " << t->tabText(i).toStdString();
            for (DbGrid* g : w->findChildren<DbGrid*>())
                if (g->isVisibleTo(w))
                    EXPECT_LE(g->horizontalHeader()->length(), g->viewport()->width()) << "grid " << g->objectName().toStdString();
        }
        w->hide();
    }
    EXPECT_GE(windows, 44);
    destroyAllForms();
}

TEST(WindowsOnScreen, EveryWindowFitsSmallScreens)
{
    runOnScreen(1024, 768, false);
    runOnScreen(1280, 800, true);
}
