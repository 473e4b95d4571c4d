// A grid narrower than its columns shows every column (none narrower than its title), a text
// cut short shows whole in the cell's tool tip, and a column the user drags stays as he left it.
#include "platform/data/Dataset.h"
#include "platform/widgets/DbGrid.h"
#include "platform/data/DbfTable.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <gtest/gtest.h>

TEST(GridFit, ANarrowGridShowsEveryColumnAndTheWholeTextOnHover)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/h.dbf";
    DbfTable::create(path, {{"_naz", FieldType::Char, 100}, {"_kod", FieldType::Char, 6}, {"_mail", FieldType::Char, 50}});
    Dataset ds;
    ds.setFilePath(path);
    ds.open();
    const QString name = QStringLiteral("Hurtownia Elektryczna „Iskra” <<<;= Sp. z o.o. oddział Bydgoszcz-Fordon");
    ds.writeRow(true, [&] {
        ds.setValue("_naz", name);
        ds.setValue("_kod", "85-790");
        ds.setValue("_mail", "zamowienia@iskra.example.pl");
    });
    QWidget window;
    window.resize(400, 200);
    DbGrid grid(&window);
    grid.bind(&ds, {{"_naz", "Nazwa hurtowni", Qt::AlignLeft, 300},
                    {"_kod", "Kod pocztowy", Qt::AlignLeft, 105},
                    {"_mail", "E-mail handlowca", Qt::AlignLeft, 200}});
    grid.setGeometry(0, 0, 400, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QHeaderView* header = grid.horizontalHeader();
    EXPECT_LE(header->length(), grid.viewport()->width());
    for (int c = 0; c < 3; ++c)
        EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << c;

    const QRect cell = grid.visualRect(grid.model()->index(0, 0));
    QHelpEvent hover(QEvent::ToolTip, cell.center(), grid.viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid.viewport(), &hover);
    // What the tool tip shows: its label renders a text that looks like markup, as Qt decides.
    const auto shownTip = [] {
        const QString tip = QToolTip::text();
        QTextDocument shown;
        if (Qt::mightBeRichText(tip))
            shown.setHtml(tip);
        else
            shown.setPlainText(tip);
        return shown.toPlainText();
    };
    EXPECT_EQ(shownTip(), name);
    // A text that looks like markup shows as typed, not rendered.
    const QString markup = QStringLiteral("<b>ISKRA</b> <img src='x.png'> & <i>syn</i> — długa nazwa hurtowni");
    ds.writeRow(false, [&] { ds.setValue("_naz", markup); });
    QApplication::sendEvent(grid.viewport(), &hover);
    EXPECT_EQ(shownTip(), markup);

    // The user drags the right edge of the first column: it keeps the width he gave it, also
    // when the window changes its size.
    const int edge = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    const int wanted = header->sectionSize(0) + 60;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, 5));
    QTest::mouseMove(header->viewport(), QPoint(edge + 60, 5));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 60, 5));
    EXPECT_EQ(header->sectionSize(0), wanted);
    grid.setGeometry(0, 0, 380, 200);
    EXPECT_EQ(header->sectionSize(0), wanted);
}
