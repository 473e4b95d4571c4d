// Protocol printouts checked where their words land (pdftotext -bbox): a conclusion of any
// length prints whole, in order, on the sheet and clear of the page footer; its heading and the
// signature are never left alone on a page.
#include "protocols/ProtocolTestUtil.h"
#include "protocols/HouseProtocolEditor.h"
#include "protocols/ProtocolsWindow.h"
#include "protocols/PvProtocolEditor.h"
#include "support/report/PdfWords.h"
#include "support/ScriptedUi.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// The two protocol templates share their page frame: the portrait header page (bottom margin
// 12 mm, footer 8 mm), the landscape lists (bottom margin 12 mm, footer 7 mm).
double footerTop(const QSizeF& page) { return page.width() < page.height() ? 297.0 - 12 - 8 : 210.0 - 12 - 7; }

// Every word lies on its sheet; no word crosses the page footer's top, and below it stand only
// the footer's own words.
void expectOnSheetAboveFooter(const PdfLayout& pdf, const QStringList& bodyMarkers)
{
    ASSERT_FALSE(pdf.pages.empty());
    for (const PdfWord& w : pdf.words) {
        const QSizeF page = pdf.pages[static_cast<size_t>(w.page)];
        const QString where = QStringLiteral("page %1 word \"%2\"").arg(w.page + 1).arg(w.text);
        EXPECT_GE(w.box.left(), 0) << where.toStdString();
        EXPECT_GE(w.box.top(), 0) << where.toStdString();
        EXPECT_LE(w.box.right(), page.width()) << where.toStdString();
        EXPECT_LE(w.box.bottom(), page.height()) << where.toStdString();
        const double foot = footerTop(page);
        EXPECT_FALSE(w.box.top() < foot && w.box.bottom() > foot) << "across the footer: " << where.toStdString();
        if (w.box.top() >= foot) {
            for (const QString& m : bodyMarkers)
                EXPECT_FALSE(w.text.startsWith(m)) << "in the footer: " << where.toStdString();
        }
    }
}

// Every line once, in this order, in the printout's flow of text.
void expectEveryLineOnceInOrder(const PdfLayout& pdf, const QStringList& lines)
{
    const QString flow = pdf.flowText();
    qsizetype pos = 0;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        const QString flat = line.simplified();
        EXPECT_EQ(flow.count(flat), 1) << flat.toStdString();
        const qsizetype at = flow.indexOf(flat, pos);
        EXPECT_GE(at, 0) << "out of order: " << flat.toStdString();
        if (at >= 0)
            pos = at + flat.size();
    }
}

QStringList sentences(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("Zdanie %1: instalacja w pomieszczeniu numer %1 jest wykonana prawidłowo, a jej "
                              "przewody, gniazda i łączniki nadają się do dalszej eksploatacji.")
                   .arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

QStringList shortLinesWithGaps(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("Uwaga %1: bez zastrzeżeń.").arg(i, 3, 10, QLatin1Char('0')) << QString();
    return out;
}

QStringList shortLines(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("Uwaga %1: sprawne.").arg(i, 3, 10, QLatin1Char('0'));
    return out;
}

struct Conclusion {
    const char* name;
    QStringList lines;
    QString marker;  // how each of its lines starts
};

}  // namespace

class ProtocolPagingTest : public AppTest {
protected:
    // A new house protocol with the conclusion `lines`, printed to PDF through its window.
    PdfLayout printHouse(const QStringList& lines, const QString& name)
    {
        if (!QFile::exists(path("lrfs/protokół.lrf")))
            installTemplate("protokół.lrf");
        const QString pdf = path(name);
        ScriptedUi ui;
        ui.expectModal("HouseProtocolEditor", [&](QDialog* d) {
            houseProtocolEditor->firmNameEdit->setText("ELEKTRO-MAX");
            houseProtocolEditor->conclusionMemo->setPlainText(lines.join('\n'));
            ScriptedUi inner;
            inner.expectPreview("Protokół z przeprowadzonych pomiarów elektrycznych",
                                [&](const PreparedReport& r) { r.writePdf(pdf); });
            houseProtocolEditor->printButton->click();
            EXPECT_TRUE(inner.done());
            return pressOk(d);
        });
        protocolsWindow->newHouseProtocol();
        EXPECT_TRUE(ui.done());
        keepPdf(pdf, name);
        return pdfLayout(pdf);
    }

    // A new photovoltaic protocol; its conclusion is the shipped default unless `lines` is given.
    PdfLayout printPv(const std::optional<QStringList>& lines, const QString& name)
    {
        installTemplate("protokół_pv.lrf");
        QFile::copy(sourcePath("data/opis_pv.txt"), path("opis_pv.txt"));
        const QString pdf = path(name);
        ScriptedUi ui;
        ui.expectModal("PvProtocolEditor", [&](QDialog* d) {
            pvProtocolEditor->firmNameEdit->setText("ELEKTRO-MAX");
            if (lines)
                pvProtocolEditor->conclusionMemo->setPlainText(lines->join('\n'));
            ScriptedUi inner;
            inner.expectPreview("Protokół z przeprowadzonych pomiarów ochronnych instalacji fotowoltaicznej",
                                [&](const PreparedReport& r) { r.writePdf(pdf); });
            pvProtocolEditor->printButton->click();
            EXPECT_TRUE(inner.done());
            return pressOk(d);
        });
        protocolsWindow->newPvProtocol();
        EXPECT_TRUE(ui.done());
        keepPdf(pdf, name);
        return pdfLayout(pdf);
    }
};

// A conclusion taller than a page continues on the next pages, split between its lines, and
// nothing of it is lost, cut or drawn over the footer; its heading stands with its first line,
// the signature with its last lines.
TEST_F(ProtocolPagingTest, HouseConclusionOfAnyLengthPrintsWholeOnTheSheets)
{
    const std::vector<Conclusion> cases = {
        {"70 sentences", sentences(70), "Zdanie"},
        {"70 short lines with gaps", shortLinesWithGaps(70), "Uwaga"},
        {"12 sentences", sentences(12), "Zdanie"},
    };
    for (const Conclusion& c : cases) {
        SCOPED_TRACE(c.name);
        const PdfLayout pdf = printHouse(c.lines, QString("house-%1.pdf").arg(QString(c.name).replace(' ', '-')));
        expectOnSheetAboveFooter(pdf, {c.marker});
        expectEveryLineOnceInOrder(pdf, c.lines);
        const int heading = pdf.pageOf("4. Orzeczenie");
        EXPECT_GE(heading, 0);
        EXPECT_EQ(heading, pdf.pageOf(c.lines.first().simplified().left(30)));
        const QString last = c.lines.last().isEmpty() ? c.lines[c.lines.size() - 2] : c.lines.last();
        EXPECT_EQ(pdf.pageOf("Pomiary wykonał:"), pdf.pageOf(last.simplified().left(30)));
        // Every page of the conclusion carries the page footer.
        for (int p = 0; p <= pdf.pageOf("Pomiary wykonał:"); ++p)
            EXPECT_TRUE(pdf.pageLines(p).join(' ').contains(QRegularExpression("Strona \\d+ z \\d+$"))) << p;
    }
}

TEST_F(ProtocolPagingTest, PvConclusionOfAHundredShortLinesPrintsWhole)
{
    const QStringList lines = shortLines(100);
    const PdfLayout pdf = printPv(lines, "pv-100.pdf");
    expectOnSheetAboveFooter(pdf, {"Uwaga"});
    expectEveryLineOnceInOrder(pdf, lines);
    EXPECT_EQ(pdf.pageOf("5. Orzeczenie"), pdf.pageOf(lines.first()));
    EXPECT_EQ(pdf.pageOf("Pomiary wykonał:"), pdf.pageOf(lines.last()));
}

// The photovoltaic header page with the shipped default conclusion is one sheet: the whole
// conclusion and the signature on page 1.
TEST_F(ProtocolPagingTest, PvHeaderPageWithTheDefaultConclusionIsOneSheet)
{
    const PdfLayout pdf = printPv(std::nullopt, "pv-default.pdf");
    expectOnSheetAboveFooter(pdf, {"Na", "Rezystancja", "Ochrona", "Następne"});
    QStringList lines = QString::fromUtf8(fileBytes(sourcePath("data/opis_pv.txt"))).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    expectEveryLineOnceInOrder(pdf, lines);
    for (const QString& l : lines)
        EXPECT_EQ(pdf.pageOf(l.simplified().right(30)), 0) << l.toStdString();
    EXPECT_EQ(pdf.pageOf("Pomiary wykonał:"), 0);
    EXPECT_EQ(pdf.pageOf("(podpis i pieczątka z numerem uprawnień)"), 0);
}

// A list of 46 insulation points: its legend and signature stand with its last rows.
TEST_F(ProtocolPagingTest, InsulationListLegendStaysWithItsLastRows)
{
    installTemplate("protokół.lrf");
    const QString pdf = path("rio46.pdf");
    ScriptedUi ui;
    ui.expectModal("HouseProtocolEditor", [&](QDialog* d) {
        houseProtocolEditor->firmNameEdit->setText("ELEKTRO-MAX");
        houseProtocolEditor->insulationCheck->setChecked(true);
        for (int i = 1; i <= 46; ++i)
            houseProtocolEditor->insulationTable->writeRow(true, [&] {
                houseProtocolEditor->insulationTable->setValue("_point", QString("PUNKT POMIAROWY %1").arg(i, 2, 10, QChar('0')));
                houseProtocolEditor->insulationTable->setValue("_L1L2", ">100");
            });
        ScriptedUi inner;
        inner.expectPreview("Protokół z przeprowadzonych pomiarów elektrycznych", [&](const PreparedReport& r) { r.writePdf(pdf); });
        houseProtocolEditor->printButton->click();
        EXPECT_TRUE(inner.done());
        return pressOk(d);
    });
    protocolsWindow->newHouseProtocol();
    ASSERT_TRUE(ui.done());
    keepPdf(pdf, "house-rio46.pdf");
    const PdfLayout layout = pdfLayout(pdf);
    expectOnSheetAboveFooter(layout, {"PUNKT"});
    const int legend = layout.pageOf("Ra – wymagana wartość rezystancji izolacji");
    ASSERT_GT(legend, 0);
    EXPECT_EQ(layout.pageOf("PUNKT POMIAROWY 45"), legend);
    EXPECT_EQ(layout.pageOf("PUNKT POMIAROWY 46"), legend);
    // The list's title stands over its first row.
    EXPECT_TRUE(layout.pageLines(layout.pageOf("PUNKT POMIAROWY 01")).contains("Badanie rezystancji izolacji obwodów"));
}
