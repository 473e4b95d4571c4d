// The report layer: templates, datasets and variables into pages, the pages into PDF (read back
// with pdftotext), the preview through the UI services.
#include "platform/data/Dataset.h"
#include "platform/report/Report.h"
#include "platform/report/ReportTemplate.h"
#include "support/report/PdfWords.h"
#include "support/report/ReportFixture.h"
#include "support/report/ScriptedReportPrompts.h"
#include "support/data/TestFiles.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// pdftotext -layout: one string per page.
QStringList pdfPages(const QString& pdf)
{
    QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                         QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

}  // namespace

TEST_F(ReportTest, FilteredListBecomesPdfWithEveryRowInOrderAndRepeatedHeaders)
{
    ds.moveTo(40);
    const Dataset::Bookmark before = ds.bookmark();

    report.loadFromFile(sourcePath(QStringLiteral("tests/data/reports/lista.lrf")));
    report.setTitle(QStringLiteral("Tytuł wydruku"));
    report.prepareReport();
    const QString pdf = folder.path(QStringLiteral("wynik.pdf"));
    report.exportToPdf(pdf);

    // The cursor is back where the window had it.
    EXPECT_EQ(ds.bookmark(), before);
    EXPECT_EQ(ds.recNo(), 40);

    const QStringList pages = pdfPages(pdf);
    ASSERT_GE(pages.size(), 3);
    EXPECT_EQ(pages.size(), report.prepared().pageCount());
    const QString all = pages.join(QLatin1Char('\n'));

    // Variables from the window, the template's own default, the escaped bracket, Polish letters.
    EXPECT_TRUE(all.contains(QStringLiteral("Zestawienie dla: Jan Źdźbło — Łódź")));
    EXPECT_TRUE(all.contains(QStringLiteral("Zażółć gęślą jaźń — ĄĆĘŁŃÓŚŹŻ")));
    EXPECT_TRUE(all.contains(QStringLiteral("Razem netto: 1234,50zł")));
    EXPECT_TRUE(all.contains(QStringLiteral("Wartość brutto: 1518,44zł")));
    EXPECT_TRUE(all.contains(QStringLiteral("Uwagi domyślne szablonu [bez zmiany]")));
    EXPECT_TRUE(asked.contains(QStringLiteral("UWAGI")));  // the window is asked first

    // Every page: page header with its number of all pages, the column header, the footer.
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Nagłówek strony %1 z %2").arg(p + 1).arg(pages.size())));
        EXPECT_TRUE(pages[p].contains(QRegularExpression(QStringLiteral("Lp\\.\\s+Nazwa towaru\\s+Ilość\\s+Wartość netto"))));
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Tytuł wydruku")));
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Strona %1").arg(p + 1)));
    }
    EXPECT_EQ(all.count(QStringLiteral("Zestawienie dla:")), 1);  // the title on the first page only

    // The rows: the visible ones, in table order, numbered 1.., each whole on one line of one page.
    int line = 0;
    qsizetype pos = 0;
    for (int i = 1; i <= 300; ++i) {
        const QString name = rowName(i);
        if (i % 7 == 0) {
            EXPECT_FALSE(all.contains(name)) << i;
            continue;
        }
        ++line;
        const QRegularExpression re(QStringLiteral("\\b%1\\s+%2\\s+%3\\s+%4\\b")
                                        .arg(line)
                                        .arg(QRegularExpression::escape(name))
                                        .arg(i)
                                        .arg(QRegularExpression::escape(rowValue(i))));
        const auto m = re.match(all, pos);
        ASSERT_TRUE(m.hasMatch()) << "row " << i << " missing or out of order";
        pos = m.capturedEnd();
    }
    // The footer and the summary come after the last row.
    EXPECT_GT(all.indexOf(QStringLiteral("Razem netto:")), pos);
}

TEST_F(ReportTest, PreviewShowsTheSamePagesThroughTheUiServices)
{
    report.loadFromFile(sourcePath(QStringLiteral("tests/data/reports/lista.lrf")));
    report.setTitle(QStringLiteral("Podgląd listy"));
    int previewPages = 0;
    ScriptedReportPrompts ui;
    ui.expectPreview(QStringLiteral("Podgląd listy"), [&](const PreparedReport& r) {
        previewPages = r.pageCount();
        EXPECT_TRUE(r.pageText(0).contains(QStringLiteral("Zestawienie dla: Jan Źdźbło — Łódź")));
        EXPECT_TRUE(r.text().contains(rowName(299)));
        EXPECT_FALSE(r.text().contains(rowName(294)));
    });
    report.showReport();
    EXPECT_GT(previewPages, 1);
    EXPECT_EQ(previewPages, report.prepared().pageCount());
}


// No row, band or label line leaves the content area of its page, for rows of any height.
TEST_F(ReportTest, StretchedRowsAreNeverSplitAcrossPages)
{
    ds.setFiltered(false);
    // Names from one line to many: the stretched rows grow.
    for (int i = 0; i < ds.recordCount(); ++i) {
        ds.moveTo(i);
        ds.edit();
        ds.setValue(QStringLiteral("_naz_tow"), QStringLiteral("Wiersz %1 ").arg(i + 1) +
                                      QStringLiteral("długi opis przewodu miedzianego ").repeated(i % 9));
        ds.post();
    }
    report.loadFromFile(sourcePath(QStringLiteral("tests/data/reports/lista.lrf")));
    report.prepareReport();
    const PreparedReport& r = report.prepared();
    ASSERT_GT(r.pageCount(), 3);
    // Content area of lista.lrf in 0.01 mm: top margin 12 mm, bottom margin 12 mm, footer 7 mm.
    const double top = 1200, bottom = 29700 - 1200 - 700;
    int rowsSeen = 0;
    for (int p = 0; p < r.pageCount(); ++p) {
        for (const auto& it : r.page(p).items) {
            if (it.rect.top() >= bottom - 1)  // the page footer
                continue;
            EXPECT_GE(it.rect.top(), top - 1) << "page " << p;
            EXPECT_LE(it.rect.bottom(), bottom + 1) << "page " << p;
            for (const auto& l : it.lines)
                if (l.text.startsWith(QLatin1String("Wiersz ")))
                    ++rowsSeen;
        }
    }
    EXPECT_EQ(rowsSeen, 300);
    // A row of nine repetitions wraps onto several lines inside one cell.
    const QString text = r.text();
    EXPECT_TRUE(text.contains(QStringLiteral("Wiersz 9 długi opis")));
}

TEST_F(ReportTest, ClearedPageStaysAsAnEmptyPage)
{
    const QString tpl = folder.path(QStringLiteral("strony.lrf"));
    writeBytes(tpl, R"(<report>
  <page><band height="10"><text x="0" y="0" w="100" h="8">Strona tytułowa [NUMER]</text></band></page>
  <page>
    <pageHeader height="8"><text x="0" y="0" w="100" h="8">Pomiary izolacji</text></pageHeader>
    <data dataset="frDBDataSet2"><row height="6"><text x="0" y="0" w="100" h="6">[frDBDataSet2._naz_tow]</text></row></data>
  </page>
  <page><band height="10"><text x="0" y="0" w="100" h="8">Uziemienia</text></band></page>
</report>)");
    report.bindDataset(QStringLiteral("frDBDataSet2"), &ds);
    report.onGetValue = [](const QString& n) -> std::optional<QString> {
        if (n == QLatin1String("NUMER"))
            return QStringLiteral("Protokół numer: 7/2024");
        return std::nullopt;
    };
    report.loadFromFile(tpl);
    ASSERT_EQ(report.pageCount(), 3);
    report.clearPage(1);
    EXPECT_THROW(report.clearPage(3), ReportError);
    report.prepareReport();
    const PreparedReport& r = report.prepared();
    ASSERT_EQ(r.pageCount(), 3);
    EXPECT_EQ(r.pageText(0), QStringLiteral("Strona tytułowa Protokół numer: 7/2024"));
    EXPECT_TRUE(r.page(1).items.empty());
    EXPECT_EQ(r.pageText(2), QStringLiteral("Uziemienia"));

    // The next load brings the page back.
    report.loadFromFile(tpl);
    report.prepareReport();
    EXPECT_TRUE(report.prepared().text().contains(rowName(1)));
    EXPECT_TRUE(report.prepared().text().contains(QStringLiteral("Pomiary izolacji")));
}

TEST_F(ReportTest, LabelColumnsFillAcrossThenDown)
{
    const QString tpl = folder.path(QStringLiteral("etykiety.lrf"));
    writeBytes(tpl, R"(<report>
  <page margins="10">
    <data dataset="frDBDataSet1" columns="3" columnGap="5">
      <row height="20"><text name="Memo1" x="0" y="0" w="60" h="20" frame="all" align="center" valign="middle">[frDBDataSet1._ilosc]</text></row>
    </data>
  </page>
</report>)");
    ds.setFiltered(false);
    report.loadFromFile(tpl);
    report.prepareReport();
    const PreparedReport& r = report.prepared();
    // 300 labels, 3 across and 13 down (277 mm / 20 mm) on a page.
    ASSERT_EQ(r.pageCount(), (300 + 38) / 39);
    const auto& items = r.page(0).items;
    ASSERT_EQ(items.size(), 39u);
    for (int k = 0; k < 6; ++k) {
        const QRectF rc = items[static_cast<size_t>(k)].rect;
        EXPECT_EQ(items[static_cast<size_t>(k)].lines.at(0).text, QString::number(k + 1));
        EXPECT_NEAR(rc.left(), 1000 + (k % 3) * 6500, 1);  // columns of (190 - 2 * 5) / 3 mm
        EXPECT_NEAR(rc.width(), 6000, 1);
        EXPECT_NEAR(rc.top(), 1000 + (k / 3) * 2000, 1);
    }
    EXPECT_EQ(r.pageText(1).section(QLatin1Char('\n'), 0, 0), QStringLiteral("40"));
}

TEST_F(ReportTest, EnterRectHookChangesPicturesTextsAndVisibility)
{
    report.loadFromFile(sourcePath(QStringLiteral("tests/data/reports/lista.lrf")));
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QStringList names;
    report.onEnterRect = [&](ReportView& v) {
        if (!v.name().isEmpty())
            names << v.name();
        if (v.kind() == ReportView::Kind::Picture && v.name() == QLatin1String("Picture1"))
            v.setPicture(red);
        if (v.kind() == ReportView::Kind::Text && v.text().startsWith(QStringLiteral("Wartość brutto")))
            v.setText(QStringLiteral("Zmienione przez okno"));
        if (v.kind() == ReportView::Kind::Text && v.text().startsWith(QLatin1String("Razem netto")))
            v.setVisible(false);
    };
    report.prepareReport();
    const PreparedReport& r = report.prepared();
    // Every placement asks (a template with [#PAGES] is prepared twice); only Picture1 has a name.
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.filter(QStringLiteral("Picture1")).size(), names.size());
    int images = 0;
    for (int p = 0; p < r.pageCount(); ++p)
        for (const auto& it : r.page(p).items)
            if (it.content == PreparedReport::Item::Content::Image) {
                ++images;
                EXPECT_EQ(it.image.pixelColor(5, 5), QColor(Qt::red));
                // 40x20 kept in proportion inside 30x20 mm, centred.
                EXPECT_NEAR(it.imageRect.width(), 3000, 1);
                EXPECT_NEAR(it.imageRect.height(), 1500, 1);
            }
    EXPECT_EQ(images, 1);
    EXPECT_TRUE(r.text().contains(QStringLiteral("Zmienione przez okno")));
    EXPECT_FALSE(r.text().contains(QStringLiteral("Razem netto")));
}

TEST_F(ReportTest, ClosedDatasetPrintsHeaderWithoutRows)
{
    ds.close();
    report.loadFromFile(sourcePath(QStringLiteral("tests/data/reports/lista.lrf")));
    report.prepareReport();
    const QString text = report.prepared().text();
    EXPECT_EQ(report.prepared().pageCount(), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Nazwa towaru")));
    EXPECT_TRUE(text.contains(QStringLiteral("Razem netto: 1234,50zł")));
    EXPECT_FALSE(text.contains(QStringLiteral("Pozycja")));
}

// Faults of a template: a clear Polish text naming the file and the line, no pages kept.
TEST_F(ReportTest, BrokenTemplatesGiveClearErrors)
{
    struct Case {
        const char* body;
        const char* expect;
    };
    const Case cases[] = {
        {"<report><page><band height=\"5\"><text x=\"0\" y=\"0\" w=\"10\" h=\"5\">a</text></band>",
         "błąd składni XML"},
        {"<raport/>", "brak elementu <report>"},
        {"<report/>", "szablon nie ma żadnej strony <page>"},
        {"<report><page><tabela/></page></report>", "nieznany element <tabela>"},
        {"<report><page><band height=\"5\" kolor=\"red\"/></page></report>", "nieznany atrybut „kolor” elementu <band>"},
        {"<report><page><band height=\"5,5\"/></page></report>", "nie jest liczbą"},
        {"<report><page><band/></page></report>", "wymaga atrybutu „height”"},
        {"<report><page><band height=\"5\"><text x=\"0\" y=\"0\" w=\"10\" h=\"5\">[NAZWA</text></band></page></report>",
         "niezamknięte wyrażenie"},
        {"<report><page><band height=\"5\"><text x=\"0\" y=\"0\" w=\"10\" h=\"5\">[#STRONA]</text></band></page></report>",
         "nieznane wyrażenie wbudowane [#STRONA]"},
        {"<report><page><data dataset=\"frDBDataSet1\"/></page></report>", "wymaga wiersza <row>"},
        {"<report><page><band height=\"5\"><picture x=\"0\" y=\"0\" w=\"10\" h=\"5\" src=\"brak.png\"/></band></page></report>",
         "nie można wczytać obrazu „brak.png”"},
        {"<report><page size=\"B7\"/></report>", "nieznany rozmiar strony „B7”"},
        {"<report><page><band height=\"5\"><text x=\"0\" y=\"0\" w=\"10\" h=\"5\" fit=\"zmniejsz\">a</text></band>"
         "</page></report>",
         "dopasowanie tekstu to none albo shrink, nie „zmniejsz”"},
        {"<report><page><band height=\"5\"><text x=\"0\" y=\"0\" w=\"10\" h=\"5\" size=\"6\" fit=\"shrink\" "
         "minSize=\"7\">a</text></band></page></report>",
         "najmniejsza czcionka (minSize)"},
    };
    const QString tpl = folder.path(QStringLiteral("zły.lrf"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        writeBytes(tpl, QByteArray(c.body));
        try {
            report.loadFromFile(tpl);
            ADD_FAILURE() << "loaded";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Szablon wydruku %1 jest błędny (wiersz ").arg(tpl)))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.expect))) << e.message().toStdString();
        }
        EXPECT_FALSE(report.loaded());
        EXPECT_THROW(report.prepareReport(), ReportError);
    }

    try {
        report.loadFromFile(folder.path(QStringLiteral("lrfs/nie_ma.lrf")));
        ADD_FAILURE() << "loaded";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Nie znaleziono szablonu wydruku %1.").arg(folder.path(QStringLiteral("lrfs/nie_ma.lrf"))));
    }
}

// Faults found while preparing: a field or dataset the window does not have.
TEST_F(ReportTest, UnknownFieldsAndDatasetsAreReportedBeforeAnythingMoves)
{
    struct Case {
        const char* text;
        const char* expect;
    };
    const Case cases[] = {
        {"<data dataset=\"frDBDataSet1\"><row height=\"5\"><text x=\"0\" y=\"0\" w=\"10\" h=\"5\">[frDBDataSet1._cena]</text></row></data>",
         "zbiór danych frDBDataSet1 nie ma pola _cena."},
        {"<data dataset=\"frDBDataSet9\"><row height=\"5\"/></data>",
         "dane czytają zbiór danych frDBDataSet9, którego to okno nie udostępnia."},
        {"<band height=\"5\"><text x=\"0\" y=\"0\" w=\"10\" h=\"5\">[frDBDataSet3._opis]</text></band>",
         "[frDBDataSet3._opis] odwołuje się do zbioru danych frDBDataSet3, którego to okno nie udostępnia."},
    };
    const QString tpl = folder.path(QStringLiteral("pola.lrf"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeBytes(tpl, QByteArray("<report><page>") + c.text + "</page></report>");
        ds.moveTo(5);
        report.loadFromFile(tpl);
        try {
            report.prepareReport();
            ADD_FAILURE() << "prepared";
        } catch (const ReportError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Szablon wydruku %1: %2").arg(tpl, QString::fromUtf8(c.expect)));
        }
        EXPECT_EQ(report.prepared().pageCount(), 0);
        EXPECT_EQ(ds.recNo(), 5);
    }
}

TEST_F(ReportTest, ExpressionsParseVariablesFieldsBuiltinsAndEscapes)
{
    QString err;
    const report::Expr e = report::parseExpr(QStringLiteral("A [ X ] [ds.\"_f\"] [[ [#PAGE] ] b"), &err);
    ASSERT_TRUE(err.isEmpty());
    ASSERT_EQ(e.parts.size(), 7u);
    EXPECT_EQ(e.parts[0].text, QStringLiteral("A "));
    EXPECT_EQ(e.parts[1].kind, report::PartKind::Variable);
    EXPECT_EQ(e.parts[1].text, QStringLiteral("X"));
    EXPECT_EQ(e.parts[3].kind, report::PartKind::Field);
    EXPECT_EQ(e.parts[3].dataset, QStringLiteral("ds"));
    EXPECT_EQ(e.parts[3].field, QStringLiteral("_f"));
    EXPECT_EQ(e.parts[4].text, QStringLiteral(" [ "));
    EXPECT_EQ(e.parts[5].kind, report::PartKind::Page);
    EXPECT_EQ(e.parts[6].text, QStringLiteral(" ] b"));
}

// Each template page keeps its own paper: a landscape sheet between portrait ones.
TEST_F(ReportTest, PdfPagesKeepTheirTemplatePageSizeAndOrientation)
{
    const QString tpl = folder.path(QStringLiteral("arkusze.lrf"));
    writeBytes(tpl, R"(<report>
  <page size="A4"><band height="10"><text x="0" y="0" w="100" h="8">Pionowa A4</text></band></page>
  <page size="A4" orientation="landscape"><band height="10"><text x="200" y="0" w="70" h="8" align="right">Pozioma A4</text></band></page>
  <page size="100x50" margins="5"><band height="10"><text x="0" y="0" w="90" h="8">Etykieta 100x50</text></band></page>
</report>)");
    report.loadFromFile(tpl);
    report.prepareReport();
    const QString pdf = folder.path(QStringLiteral("arkusze.pdf"));
    report.exportToPdf(pdf);
    const QString info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                             QStringLiteral("3"), pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +1 size: +595(\\.\\d+)? x 84[12]"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +2 size: +84[12](\\.\\d+)? x 595"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +3 size: +28[34](\\.\\d+)? x 14[12]"))))
        << info.toStdString();
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Pionowa A4")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Pozioma A4")));  // drawn inside the wide sheet
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Etykieta 100x50")));
}


// Text in a table cell (a framed or filled text) keeps clear of the cell's left and right
// borders, whatever its alignment, in the report layer itself; a text without a frame keeps
// the template's padding.
TEST_F(ReportTest, CellTextKeepsClearOfTheCellBorders)
{
    report.loadFromFile(sourcePath(QStringLiteral("tests/data/reports/lista.lrf")));
    report.prepareReport();
    const PreparedReport& r = report.prepared();
    int cells = 0;
    for (int p = 0; p < r.pageCount(); ++p) {
        for (const auto& it : r.page(p).items) {
            if (it.content != PreparedReport::Item::Content::Text || (it.frameSides == 0 && !it.fill.isValid()))
                continue;
            const QFontMetricsF fm(it.font);
            for (const auto& l : it.lines) {
                const double left = l.baseline.x() - it.rect.left();
                const double right = it.rect.right() - (l.baseline.x() + fm.horizontalAdvance(l.text));
                EXPECT_GE(left, report::kCellPadding - 1) << l.text.toStdString();
                EXPECT_GE(right, report::kCellPadding - 1) << l.text.toStdString();
            }
            ++cells;
        }
    }
    EXPECT_GT(cells, 100);
}

// An original and a copy from one template: each is numbered on its own with [#SHEET] of
// [#SHEETS], while [#PAGE] of [#PAGES] counts the whole document.
TEST_F(ReportTest, SheetNumbersCountWithinEachTemplatePage)
{
    const QString tpl = folder.path(QStringLiteral("kopie.lrf"));
    writeBytes(tpl, R"(<report>
  <page>
    <pageFooter height="8"><text x="0" y="0" w="150" h="8">ORYGINAŁ strona [#SHEET] z [#SHEETS], [#PAGE]/[#PAGES]</text></pageFooter>
    <data dataset="frDBDataSet1"><row height="6"><text x="0" y="0" w="100" h="6">[frDBDataSet1._naz_tow]</text></row></data>
  </page>
  <page>
    <pageFooter height="8"><text x="0" y="0" w="150" h="8">KOPIA strona [#SHEET] z [#SHEETS], [#PAGE]/[#PAGES]</text></pageFooter>
    <data dataset="frDBDataSet1"><row height="6"><text x="0" y="0" w="100" h="6">[frDBDataSet1._naz_tow]</text></row></data>
  </page>
  <page><band height="10"><text x="0" y="0" w="100" h="8">Ostatnia [#SHEET] z [#SHEETS]</text></band></page>
</report>)");
    report.loadFromFile(tpl);
    report.prepareReport();
    const PreparedReport& r = report.prepared();
    ASSERT_GE(r.pageCount(), 5);
    ASSERT_EQ(r.pageCount() % 2, 1);
    const int each = (r.pageCount() - 1) / 2;
    for (int p = 0; p < each; ++p) {
        EXPECT_TRUE(r.pageText(p).endsWith(QStringLiteral("ORYGINAŁ strona %1 z %2, %3/%4").arg(p + 1).arg(each).arg(p + 1).arg(r.pageCount())))
            << r.pageText(p).toStdString();
        EXPECT_TRUE(r.pageText(each + p).endsWith(QStringLiteral("KOPIA strona %1 z %2, %3/%4").arg(p + 1).arg(each).arg(each + p + 1).arg(r.pageCount())))
            << r.pageText(each + p).toStdString();
    }
    EXPECT_EQ(r.pageText(r.pageCount() - 1), QStringLiteral("Ostatnia 1 z 1"));
}

// A row or a band taller than a page continues on the next pages split between its lines: every
// line prints once, in order, inside the content area, beside its framed neighbour cell; the
// list header comes again on each continuation page.
TEST_F(ReportTest, BandsTallerThanAPageContinueSplitBetweenLines)
{
    ds.setFiltered(false);
    QStringList longLines;
    for (int i = 1; i <= 150; ++i)
        longLines << QStringLiteral("Linia %1 opisu").arg(i, 3, 10, QLatin1Char('0'));
    ds.moveTo(1);
    ds.edit();
    ds.setValue(QStringLiteral("_naz_tow"), QStringLiteral("Długi wiersz"));
    ds.post();
    const QString tpl = folder.path(QStringLiteral("dlugie.lrf"));
    writeBytes(tpl, R"(<report>
  <page margins="10 10 10 10">
    <pageFooter height="8"><text x="0" y="0" w="100" h="8">Stopka [#PAGE]</text></pageFooter>
    <band height="6" stretch="yes">
      <text x="0" y="0" w="40" h="6" frame="all">Opis</text>
      <text x="40" y="0" w="150" h="6" frame="all">[OPIS]</text>
    </band>
    <data dataset="frDBDataSet1">
      <header height="6"><text x="0" y="0" w="100" h="6">Nagłówek listy</text></header>
      <row height="6" stretch="yes">
        <text x="0" y="0" w="60" h="6" frame="all">[frDBDataSet1._naz_tow]</text>
        <text x="60" y="0" w="130" h="6" frame="all">[WIERSZ]</text>
      </row>
    </data>
  </page>
</report>)");
    report.onGetValue = [&](const QString& name) -> std::optional<QString> {
        if (name == QLatin1String("OPIS"))
            return longLines.join(QLatin1Char('\n'));
        if (name == QLatin1String("WIERSZ"))
            return ds.value(QStringLiteral("_naz_tow")) == QStringLiteral("Długi wiersz") ? longLines.join(QLatin1Char('\n')) : QString();
        return std::nullopt;
    };
    report.loadFromFile(tpl);
    report.prepareReport();
    const PreparedReport& r = report.prepared();
    report.exportToPdf(folder.path(QStringLiteral("dlugie.pdf")));
    keepPdf(folder.path(QStringLiteral("dlugie.pdf")), QStringLiteral("report-split.pdf"));
    const double top = 1000, bottom = 29700 - 1000 - 800;
    QStringList seen;
    std::vector<int> listPages;
    for (int p = 0; p < r.pageCount(); ++p) {
        for (const auto& it : r.page(p).items) {
            const QFontMetricsF fm(it.font);
            for (const auto& l : it.lines) {
                if (l.text.startsWith(QLatin1String("Stopka")))
                    continue;
                EXPECT_GE(l.baseline.y() - fm.ascent(), top - 1) << l.text.toStdString();
                EXPECT_LE(l.baseline.y() + fm.descent(), bottom + 1) << l.text.toStdString();
                EXPECT_LE(l.baseline.y() + fm.descent(), it.rect.bottom() + 1) << l.text.toStdString();
                if (l.text.startsWith(QLatin1String("Linia")))
                    seen << l.text;
                if (l.text == QStringLiteral("Nagłówek listy"))
                    listPages.push_back(p);
            }
            if (it.frameSides != 0) {
                EXPECT_LE(it.rect.bottom(), bottom + 1) << "page " << p;
            }
        }
    }
    // The band's lines, then the row's, each once and in order.
    EXPECT_EQ(seen.join(QLatin1Char('|')).toStdString(), (longLines + longLines).join(QLatin1Char('|')).toStdString());
    EXPECT_GE(r.pageCount(), 5);
    // The header heads the list and every page the long row continues on.
    ASSERT_FALSE(listPages.empty());
    for (size_t i = 1; i < listPages.size(); ++i)
        EXPECT_EQ(listPages[i], listPages[i - 1] + 1);
    EXPECT_GE(listPages.size(), 3u);
}

// Wherever a page break falls, a heading (keepWithNext) stands on the page of the start of
// what follows it, and a closing band (keepWithPrevious) on the page of the end of what
// precedes it, with at least two rows of a list (an empty remark between them changes nothing).
TEST_F(ReportTest, HeadingsAndClosingBandsAreNeverAloneOnAPage)
{
    ds.setFiltered(false);
    const QString tpl = folder.path(QStringLiteral("trzymaj.lrf"));
    writeBytes(tpl, R"(<report>
  <page margins="10 10 10 10">
    <pageFooter height="8"><text x="0" y="0" w="100" h="8">Stopka</text></pageFooter>
    <band height="10" stretch="yes"><text x="0" y="0" w="150" h="10">[ODSTEP]</text></band>
    <band height="9" keepWithNext="yes"><text x="0" y="2" w="100" h="6" bold="yes">4. Orzeczenie</text></band>
    <band height="8" stretch="yes"><text x="0" y="0" w="190" h="8" frame="all" padding="2">[OPIS]</text></band>
    <band height="8" stretch="yes" printIfEmpty="no" keepWithPrevious="yes"><text x="0" y="2" w="190" h="5">[UWAGA]</text></band>
    <summary height="28" keepWithPrevious="yes"><text x="110" y="3" w="70" h="5">Pomiary wykonał:</text></summary>
    <newPage/>
    <band height="10" stretch="yes"><text x="0" y="0" w="150" h="10">[ODSTEP]</text></band>
    <title height="12" keepWithNext="yes"><text x="0" y="1" w="150" h="7" bold="yes">Tytuł listy</text></title>
    <data dataset="frDBDataSet1">
      <header height="10"><text x="0" y="0" w="100" h="10">Nagłówek listy</text></header>
      <row height="6" stretch="yes"><text x="0" y="0" w="100" h="6" frame="all">[frDBDataSet1._naz_tow]</text></row>
    </data>
    <summary height="30" keepWithPrevious="yes"><text x="0" y="3" w="170" h="12">Legenda listy</text></summary>
  </page>
</report>)");
    int spacer = 0, lines = 0;
    report.onGetValue = [&](const QString& name) -> std::optional<QString> {
        if (name == QLatin1String("ODSTEP"))
            return QStringLiteral("odstęp\n").repeated(spacer);
        if (name == QLatin1String("OPIS")) {
            QStringList l;
            for (int i = 1; i <= lines; ++i)
                l << QStringLiteral("Zdanie %1").arg(i);
            return l.join(QLatin1Char('\n'));
        }
        if (name == QLatin1String("UWAGA"))
            return QString();
        return std::nullopt;
    };
    report.loadFromFile(tpl);
    // The page of the first item that holds `text`, -1 when none does.
    auto pageOf = [&](const QString& text, bool last = false) {
        const PreparedReport& r = report.prepared();
        int found = -1;
        for (int p = 0; p < r.pageCount(); ++p)
            for (const auto& it : r.page(p).items)
                for (const auto& l : it.lines)
                    if (l.text == text) {
                        if (!last)
                            return p;
                        found = p;
                    }
        return found;
    };
    auto rowsOn = [&](int page) {
        int n = 0;
        for (const auto& it : report.prepared().page(page).items)
            for (const auto& l : it.lines)
                n += l.text.startsWith(QStringLiteral("Pozycja")) ? 1 : 0;
        return n;
    };
    for (spacer = 40; spacer <= 80; spacer += 1) {
        for (int n : {1, 3, 8}) {
            lines = n;
            SCOPED_TRACE(QStringLiteral("odstęp %1, linii %2").arg(spacer).arg(lines).toStdString());
            report.prepareReport();
            EXPECT_EQ(pageOf(QStringLiteral("4. Orzeczenie")), pageOf(QStringLiteral("Zdanie 1")));
            EXPECT_EQ(pageOf(QStringLiteral("Pomiary wykonał:")), pageOf(QStringLiteral("Zdanie %1").arg(lines)));
            EXPECT_EQ(pageOf(QStringLiteral("Tytuł listy")), pageOf(rowName(1)));
            const int legend = pageOf(QStringLiteral("Legenda listy"));
            EXPECT_EQ(legend, pageOf(rowName(300)));
            EXPECT_GE(rowsOn(legend), 2);
        }
    }
}

// fit="shrink": the text keeps its own font when it fits, else the largest smaller one at which
// all of it fits its box wrapped at blanks (a word is never split), down to the least size;
// past that it prints cut and the prepared report names it.
TEST_F(ReportTest, ShrinkingTextsKeepWholeWordsInsideTheirBoxDownToTheLeastFont)
{
    QString text;
    report.onGetValue = [&text](const QString& name) -> std::optional<QString> {
        if (name == QLatin1String("T"))
            return text;
        return std::nullopt;
    };
    const QString tpl = folder.path(QStringLiteral("etykieta.lrf"));
    writeBytes(tpl, "<report><page><band height=\"20\">"
                    "<text x=\"0\" y=\"0\" w=\"18\" h=\"9.5\" size=\"8\" padding=\"0.5\" fit=\"shrink\">[T]</text>"
                    "<text x=\"20\" y=\"0\" w=\"18\" h=\"9.5\" size=\"8\" wrap=\"no\" fit=\"shrink\" minSize=\"6\">[T]</text>"
                    "</band></page></report>");
    const double pt = 25.4 / 72.0 * report::kUnitsPerMm;  // pixel units of one point
    struct Case {
        const char* text;
        double wrappedPt;  // the size the wrapped text gets (0: smaller than its own, at least 5)
        bool wrappedWhole;
        bool lineWhole;    // the one-line text (wrap="no", at least 6 pt)
    };
    const Case cases[] = {
        {"Q1", 8, true, true},
        {"Piekarnik elektryczny w zabudowie kuchennej", 0, true, false},
        {"F5-RCD/L1-L3", 0, true, true},
        {"Oświetlenie łazienki", 0, true, false},
        {"Gniazda wtykowe w kuchni nad blatem roboczym, zmywarka, lodówka oraz okap w zabudowie meblowej domu.", 5,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        text = QString::fromUtf8(c.text);
        report.loadFromFile(tpl);
        report.prepareReport();
        const PreparedReport& r = report.prepared();
        ASSERT_EQ(r.page(0).items.size(), 2u);
        QStringList cut;
        for (const auto& u : r.unfit())
            cut << u.text;
        for (int k = 0; k < 2; ++k) {
            const auto& it = r.page(0).items[static_cast<size_t>(k)];
            const bool whole = k == 0 ? c.wrappedWhole : c.lineWhole;
            const double size = it.font.pixelSize() / pt;
            EXPECT_EQ(cut.count(text), c.wrappedWhole && c.lineWhole ? 0 : 1);  // a text of a row is named once
            if (k == 0 && c.wrappedPt > 0) {
                EXPECT_NEAR(size, c.wrappedPt, 0.03);
            }
            if (!whole) {
                EXPECT_NEAR(size, k == 0 ? 5 : 6, 0.03);
                continue;
            }
            EXPECT_GE(size, k == 0 ? 4.98 : 5.98);
            QStringList lines;
            const QFontMetricsF fm(it.font);
            for (const auto& l : it.lines) {
                lines << l.text;
                EXPECT_GE(l.baseline.x(), it.rect.left());
                EXPECT_LE(l.baseline.x() + fm.horizontalAdvance(l.text), it.rect.right() + 1);
                EXPECT_LE(l.baseline.y() + fm.descent(), it.rect.bottom() + 1);
                EXPECT_GE(l.baseline.y() - fm.ascent(), it.rect.top() - 1);
            }
            EXPECT_EQ(lines.join(QLatin1Char(' ')).toStdString(), text.toStdString());  // every word whole
            EXPECT_FALSE(it.clip);
        }
    }
}

// A number is one word on one line, whole and inside its box, whatever the box: a text that
// wraps sets itself smaller rather than break a number, one that does not wrap rather than cut
// it, and a fitted text goes below its least size for it. Other long words still break.
TEST_F(ReportTest, NumbersAreNeverBrokenOrCutButSetSmaller)
{
    struct Case {
        const char* attrs;  // of a text 12 mm wide, 12 mm high, in an 8 pt template
        const char* text;
        QStringList numbers;  // each one word inside the box
        bool smaller;         // the text is set smaller than its 8 pt
    };
    const Case cases[] = {
        {"frame=\"all\"", "12,125", {"12,125"}, true},
        {"frame=\"all\"", "1234,125", {"1234,125"}, true},
        {"frame=\"all\" wrap=\"no\"", "1234,125", {"1234,125"}, true},
        {"frame=\"all\" fit=\"shrink\" minSize=\"6\"", "922337203685477,5807", {"922337203685477,5807"}, true},
        {"frame=\"all\" fit=\"shrink\" wrap=\"no\" minSize=\"6\"", "10002890,19zł", {"10002890,19zł"}, true},
        {"", "Razem: 10002890,19 zł", {"10002890,19"}, true},
        {"", "Data: 12.03.2026 (14 dni)", {"12.03.2026", "(14"}, true},
        {"frame=\"all\"", "7", {"7"}, false},
    };
    QString text;
    report.onGetValue = [&text](const QString& name) -> std::optional<QString> {
        if (name == QLatin1String("T"))
            return text;
        return std::nullopt;
    };
    const QString tpl = folder.path(QStringLiteral("liczby.lrf"));
    const QString pdf = folder.path(QStringLiteral("liczby.pdf"));
    const QRectF box(10 + 20, 10, 12, 12);  // the text's box on the sheet, mm
    const double pt = 25.4 / 72.0 * report::kUnitsPerMm;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 | %2").arg(QString::fromUtf8(c.attrs), QString::fromUtf8(c.text)).toStdString());
        writeBytes(tpl, QStringLiteral("<report size=\"8\"><page margins=\"10\"><band height=\"12\">"
                                       "<text x=\"20\" y=\"0\" w=\"12\" h=\"12\" %1>[T]</text></band></page></report>")
                            .arg(QString::fromUtf8(c.attrs))
                            .toUtf8());
        text = QString::fromUtf8(c.text);
        report.loadFromFile(tpl);
        report.prepareReport();
        report.exportToPdf(pdf);
        const auto& item = report.prepared().page(0).items.front();
        EXPECT_FALSE(item.clip);
        EXPECT_EQ(item.font.pixelSize() < qRound(8 * pt), c.smaller) << item.font.pixelSize() / pt;
        const std::vector<PdfWord> words = pdfLayout(pdf).words;
        for (const QString& n : c.numbers) {
            const auto at = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == n; });
            ASSERT_NE(at, words.end()) << n.toStdString();
            EXPECT_TRUE(box.adjusted(-0.1, -0.1, 0.1, 0.1).contains(at->box))
                << n.toStdString() << " at " << at->box.left() << ".." << at->box.right();
        }
        EXPECT_TRUE(report.prepared().unfit().empty());
    }
    // A long word that is no number still breaks where the line ends, in the text's own size.
    writeBytes(tpl, "<report size=\"8\"><page margins=\"10\"><band height=\"12\" stretch=\"yes\">"
                    "<text x=\"20\" y=\"0\" w=\"12\" h=\"12\" frame=\"all\">KATALOG-17-WWWWWWWW</text></band></page></report>");
    report.loadFromFile(tpl);
    report.prepareReport();
    const auto& item = report.prepared().page(0).items.front();
    EXPECT_EQ(item.font.pixelSize(), qRound(8 * pt));
    EXPECT_GE(item.lines.size(), 2u);
}
