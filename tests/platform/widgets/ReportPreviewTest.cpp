// The desktop preview window of a report (the widgets' UI services): Qt's print preview with
// the prepared pages.
#include "platform/report/Report.h"
#include "platform/widgets/UiServices.h"
#include "support/report/ReportFixture.h"
#include "support/ScriptedUi.h"

#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
// Shows the test list in the desktop preview and hands the open preview window to `check`
// (which closes it).
void previewList(Report& report, const std::function<void(QPrintPreviewDialog*)>& check)
{
    report.loadFromFile(sourcePath(QStringLiteral("tests/data/reports/lista.lrf")));
    report.setTitle(QStringLiteral("Podgląd"));
    report.prepareReport();
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!dlg) {
            ADD_FAILURE() << "no preview window";
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
            return;
        }
        check(dlg);
    });
    report.showPreparedReport();
}
}  // namespace

// The desktop preview: Qt's print preview renders every prepared page and closes from its bar.
TEST_F(ReportTest, DesktopPreviewRendersAllPagesAndCloses)
{
    DesktopUi desktop;  // the desktop services themselves, in place of the tests' script
    int shownPages = -1;
    QString caption;
    bool closed = false;
    previewList(report, [&](QPrintPreviewDialog* dlg) {
        caption = dlg->windowTitle();
        if (auto* view = dlg->findChild<QPrintPreviewWidget*>()) {
            view->updatePreview();
            shownPages = view->pageCount();
        }
        if (auto* close = dlg->findChild<QAction*>(QStringLiteral("previewClose"))) {
            close->trigger();
            closed = true;
        } else {
            dlg->reject();
        }
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(caption, QStringLiteral("Podgląd"));
    EXPECT_EQ(shownPages, report.prepared().pageCount());
}

// The desktop preview opens at a size that shows a whole page, not as a strip: as tall as the
// screen's free area allows, the page fitted into the view at a readable scale.
TEST_F(ReportTest, DesktopPreviewOpensShowingAWholePage)
{
    DesktopUi desktop;
    bool checked = false;
    previewList(report, [&](QPrintPreviewDialog* dlg) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg));
        const QRect room = dlg->screen()->availableGeometry();
        EXPECT_GE(dlg->height(), room.height() * 8 / 10);
        // Its own size, not a window manager's maximising, shows the page.
        EXPECT_GE(dlg->normalGeometry().height(), room.height() * 8 / 10);
        EXPECT_GE(dlg->normalGeometry().width(), 600);
        EXPECT_LE(dlg->height(), room.height());
        EXPECT_LE(dlg->width(), room.width());
        EXPECT_TRUE(room.contains(dlg->geometry().center()));
        auto* view = dlg->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(view, nullptr);
        view->updatePreview();
        EXPECT_EQ(view->zoomMode(), QPrintPreviewWidget::FitInView);
        // The page (A4 portrait: 210 x 297 mm) at the view's zoom, in screen pixels.
        const double mm = view->logicalDpiY() / 25.4;
        const double pageHeight = 297 * mm * view->zoomFactor();
        EXPECT_LE(pageHeight, view->height());
        EXPECT_GE(pageHeight, view->height() * 0.6);
        checked = true;
        dlg->reject();
    });
    EXPECT_TRUE(checked);
}
