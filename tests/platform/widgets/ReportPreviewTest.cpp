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
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QLineEdit>
#include <QPrintDialog>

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

// The desktop preview tells its caller whether it printed: closed, it did not; "Wydrukuj" asks
// for the printer, then runs the caller's gate, and only when the gate agrees the pages go out
// and the preview closes; a gate that refuses (or a printer dialog cancelled) prints nothing and
// leaves the preview open.
TEST_F(ReportTest, DesktopPreviewSaysWhetherItPrinted)
{
    DesktopUi desktop;
    QTemporaryDir dir;
    enum class End { Close, Print, GateRefuses, PrinterCancelled };
    const struct {
        End end;
        bool printed;
        int gateRuns;
    } cases[] = {{End::Close, false, 0}, {End::Print, true, 1}, {End::GateRefuses, false, 1}, {End::PrinterCancelled, false, 0}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.end));
        const QString pdf = dir.filePath(QStringLiteral("wydruk%1.pdf").arg(++n));
        report.loadFromFile(sourcePath(QStringLiteral("tests/data/reports/lista.lrf")));
        report.setTitle(QStringLiteral("Podgląd"));
        report.prepareReport();
        int gateRuns = 0;
        bool openAfterPrint = false;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            if (c.end == End::Close) {
                dlg->findChild<QAction*>(QStringLiteral("previewClose"))->trigger();
                return;
            }
            QAction* print = nullptr;
            for (QAction* a : dlg->findChildren<QAction*>())
                if (a->text() == QStringLiteral("Wydrukuj"))
                    print = a;
            ASSERT_NE(print, nullptr);
            QTimer::singleShot(0, [&] {  // the printer dialog
                auto* ask = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(ask, nullptr);
                if (c.end == End::PrinterCancelled) {
                    ask->reject();
                    return;
                }
                if (auto* file = ask->findChild<QLineEdit*>(QStringLiteral("filename")))
                    file->setText(pdf);
                ask->accept();
            });
            print->trigger();
            openAfterPrint = dlg->isVisible();
            if (openAfterPrint)
                dlg->reject();
        });
        const bool printed = report.showPreparedReport([&] {
            ++gateRuns;
            EXPECT_FALSE(QFile::exists(pdf));  // the gate runs before any page goes out
            return c.end != End::GateRefuses;
        });
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(gateRuns, c.gateRuns);
        EXPECT_EQ(openAfterPrint, c.end == End::GateRefuses || c.end == End::PrinterCancelled);
        EXPECT_EQ(QFile::exists(pdf), c.printed);
        if (c.printed) {
            EXPECT_TRUE(pdfText(pdf).contains(rowName(1)));
        }
    }
}
