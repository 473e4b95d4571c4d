// Every window of the program on a small screen: it opens within the screen's free area, its
// buttons lie on the screen (those in a scroll area can be scrolled to), and on a 1280 × 800
// screen every grid shows all its columns and every tab shows without the tab bar's arrows.
// The offscreen platform takes its screen from a configuration file, so each screen size is
// checked in a child run of this binary.
#include "app/Program.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/WrappingTabBar.h"
#include "protocols/HouseProtocolEditor.h"
#include "protocols/PvProtocolEditor.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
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

// Where tab `i` shows in its bar: a wrapping bar draws its tabs in rows of its own.
QRect shownTabRect(const QTabBar* bar, int i)
{
    if (const auto* rows = dynamic_cast<const WrappingTabBar*>(bar))
        return rows->rowRect(i);
    return bar->tabRect(i);
}

// Runs the child check `test` on a screen `width` × `height`.
void runOnScreen(int width, int height, bool columns, const char* test = "EveryWindowFits")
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
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ScreenChild.") + QString::fromLatin1(test)});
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
    startProgram();
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->parentWidget() || w->objectName().isEmpty() || w->objectName() == QLatin1String("SplashWindow"))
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
                    if (t->isTabVisible(i)) {
                        EXPECT_TRUE(t->rect().contains(shownTabRect(t, i))) << "tab " << t->tabText(i).toStdString();
                    }
            for (DbGrid* g : w->findChildren<DbGrid*>())
                if (g->isVisibleTo(w)) {
                    EXPECT_LE(g->horizontalHeader()->length(), g->viewport()->width()) << "grid " << g->objectName().toStdString();
                }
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

// Both protocol editors with every measurement ticked: the header page needs no sideways
// scrolling, every header control lies within the window (scrolled to, up or down) and every
// tab lies within the window. With ZELVORA_SCREENSHOTS set to a folder, the header pages are
// saved there as pictures.
TEST(ScreenChild, ProtocolEditorsFit)
{
    if (qEnvironmentVariable(kChildVar).isEmpty())
        GTEST_SKIP() << "run by WindowsOnScreen";
    ProgramFolder folder;
    startProgram();
    const QString shots = qEnvironmentVariable("ZELVORA_SCREENSHOTS");
    for (ProtocolEditor* e : {static_cast<ProtocolEditor*>(houseProtocolEditor), static_cast<ProtocolEditor*>(pvProtocolEditor)}) {
        SCOPED_TRACE(e->objectName().toStdString());
        for (QCheckBox* c : e->headerTab->findChildren<QCheckBox*>())
            c->setChecked(true);
        e->pageTabs->setCurrentIndex(0);
        e->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(e));
        const QRect window = e->rect();
        auto* scroll = e->headerScroll;
        ASSERT_NE(scroll, nullptr);
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << "content " << scroll->widget()->minimumSizeHint().width()
                                                                 << " in " << scroll->viewport()->width();
        if (!shots.isEmpty())
            e->grab().save(shots + QLatin1Char('/') + e->objectName() + QStringLiteral("-header.png"));
        int controls = 0;
        for (QWidget* w : e->headerTab->findChildren<QWidget*>()) {
            const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                                 qobject_cast<QAbstractSpinBox*>(w) ||
                                 (qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) &&
                                  !qobject_cast<QComboBox*>(w->parentWidget()));
            if (!control || !w->isVisibleTo(e) || qobject_cast<QScrollBar*>(w->parentWidget()))
                continue;
            ++controls;
            QRect shown = window;
            if (scroll->isAncestorOf(w)) {
                scroll->ensureWidgetVisible(w, 0, 0);
                shown = QRect(scroll->viewport()->mapTo(e, QPoint(0, 0)), scroll->viewport()->size());
            }
            const QRect r(w->mapTo(e, QPoint(0, 0)), w->size());
            EXPECT_TRUE(window.contains(r) && shown.contains(r)) << w->objectName().toStdString() << " " << w->metaObject()->className();
        }
        EXPECT_GE(controls, 25);
        if (!shots.isEmpty()) {
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            e->grab().save(shots + QLatin1Char('/') + e->objectName() + QStringLiteral("-header-scrolled.png"));
        }
        QTabBar* bar = e->pageTabs->tabBar();
        int tabs = 0;
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            ++tabs;
            const QRect t = shownTabRect(bar, i);
            EXPECT_TRUE(window.contains(QRect(bar->mapTo(e, t.topLeft()), t.size()))) << "tab " << bar->tabText(i).toStdString();
        }
        EXPECT_EQ(tabs, e->pageTabs->count());  // every list shown
        e->hide();
    }
    destroyAllForms();
}

TEST(WindowsOnScreen, ProtocolEditorsFitASmallScreen)
{
    runOnScreen(1024, 768, false, "ProtocolEditorsFit");
}
