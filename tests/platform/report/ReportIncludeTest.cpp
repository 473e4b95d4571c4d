/*
 * Checks <include> in report templates: a part's elements stand where the include stands, in a
 * report, a page or a band. A part's own includes are found relative to its file. Cycles, faults
 * inside a part and missing parts make loading fail.
 */
#include "platform/report/Report.h"
#include "platform/report/ReportTemplate.h"
#include "support/data/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

namespace {
// Creates the parent folders first, since the parts live in a subfolder.
void write(const QString& path, const char* text)
{
    QDir().mkpath(QFileInfo(path).path());
    writeBytes(path, QByteArray(text));
}
}  // namespace

TEST(ReportInclude, PartsStandInPlaceAtEveryLevelRelativeToTheirFile)
{
    QTemporaryDir dir;
    write(dir.filePath("a.lrf"), R"(<?xml version="1.0" encoding="UTF-8"?>
<report><variable name="T">Tytuł</variable>
  <include src="czesci/vars.lrfi"/>
  <page><include src="czesci/body.lrfi"/>
    <band height="5"><text x="0" y="0" w="50" h="5">przed</text><include src="czesci/obj.lrfi"/></band>
  </page>
</report>)");
    write(dir.filePath("czesci/vars.lrfi"), R"(<part><variable name="U">Uwaga</variable></part>)");
    // body.lrfi sits in czesci and includes obj2.lrfi by a bare name, which resolves only inside
    // czesci.
    write(dir.filePath("czesci/body.lrfi"),
          R"(<part><title height="10"><text x="0" y="0" w="80" h="6">[T] [U]</text></title><include src="obj2.lrfi"/></part>)");
    write(dir.filePath("czesci/obj2.lrfi"), R"(<part><band height="4"/></part>)");
    write(dir.filePath("czesci/obj.lrfi"), R"(<part><text x="50" y="0" w="50" h="5">po</text></part>)");
    Report r;
    r.loadFromFile(dir.filePath("a.lrf"));
    r.prepareReport();
    // Variables from the report and from an included part both resolve, and the band's own text
    // comes before the included one.
    EXPECT_EQ(r.prepared().text(), "Tytuł Uwaga\nprzed\npo");
}

TEST(ReportInclude, SelfInclusionMissingPartsAndFaultsInsideNameTheFile)
{
    QTemporaryDir dir;
    write(dir.filePath("a.lrf"), R"(<report><page><include src="p.lrfi"/></page></report>)");
    write(dir.filePath("p.lrfi"), R"(<part><include src="q.lrfi"/></part>)");
    write(dir.filePath("q.lrfi"), R"(<part><include src="p.lrfi"/></part>)");
    Report r;
    try {
        r.loadFromFile(dir.filePath("a.lrf"));
        FAIL() << "loaded";
    } catch (const ReportError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("wstawia samą siebie")) << e.what();
    }
    write(dir.filePath("q.lrfi"), R"(<part>
<band height="x"/></part>)");
    try {
        r.loadFromFile(dir.filePath("a.lrf"));
        FAIL() << "loaded";
    } catch (const ReportError& e) {
        const QString m = QString::fromUtf8(e.what());
        EXPECT_TRUE(m.contains("q.lrfi") && m.contains("wiersz 2")) << e.what();
    }
    write(dir.filePath("p.lrfi"), R"(<part><include src="brak.lrfi"/></part>)");
    EXPECT_THROW(r.loadFromFile(dir.filePath("a.lrf")), ReportError);
    EXPECT_FALSE(r.loaded());
}
