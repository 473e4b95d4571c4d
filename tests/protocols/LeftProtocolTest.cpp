// A new protocol that left the program (printed from the preview) keeps its number: it is
// stored whole before any page goes out, closing it without OK asks (keeping is the default),
// and removing it keeps its number used, also with the counter file lost. A print that failed
// is no leaving: the store is taken back and the next protocol gets the same number. A kill at
// any write of the store leaves the protocol whole or not there, and the next start says which.
#include "app/Program.h"
#include "support/TestEnv.h"
#include "platform/data/Dataset.h"
#include "platform/data/DbfTable.h"
#include "platform/data/ProgramDir.h"
#include "platform/report/Report.h"
#include "protocols/HouseProtocolEditor.h"
#include "protocols/ProtocolFiles.h"
#include "protocols/ProtocolTestUtil.h"
#include "protocols/ProtocolTexts.h"
#include "protocols/ProtocolsWindow.h"
#include "protocols/PvProtocolEditor.h"
#include "support/data/Faults.h"
#include "support/ScriptedUi.h"

#include <QCheckBox>
#include <QFile>
#include <QPrinter>
#include <QPushButton>

namespace {

// The two kinds, as the user meets them.
struct Kind {
    const char* name;
    const char* editor;     // the editor's object name
    const char* folder;     // the register's folder
    const char* table;      // the register table in it
    const char* title;      // the printout's title
    const char* templateFile;
    ProtocolEditor* (*editorOf)();
    void (*newProtocol)();
};

const Kind kKinds[] = {
    {"house", "HouseProtocolEditor", "protokoły", "protokoły.dbf", "Protokół z przeprowadzonych pomiarów elektrycznych",
     "protokół.lrf", [] { return static_cast<ProtocolEditor*>(houseProtocolEditor); },
     [] { protocolsWindow->newHouseProtocol(); }},
    {"pv", "PvProtocolEditor", "protokoły_pv", "protokoły_pv.dbf",
     "Protokół z przeprowadzonych pomiarów ochronnych instalacji fotowoltaicznej", "protokół_pv.lrf",
     [] { return static_cast<ProtocolEditor*>(pvProtocolEditor); }, [] { protocolsWindow->newPvProtocol(); }},
};

void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

void clickCancel(QDialog* d) { QTest::mouseClick(d->findChild<QPushButton*>("cancelButton"), Qt::LeftButton); }
void clickPrint(ProtocolEditor* e) { QTest::mouseClick(e->printButton, Qt::LeftButton); }
void typeOwners(ProtocolEditor* e, const char* text)
{
    QLineEdit* owners = e->ownersEdit;
    owners->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(owners, text);
}

}  // namespace

class LeftProtocolTest : public AppTest, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        installTemplate(QString::fromUtf8(GetParam().templateFile));
    }
    const Kind& kind() const { return GetParam(); }
    ProtocolEditor* editor() const { return kind().editorOf(); }
    QString moduleDir(const QString& rel = {}) const { return path(QString::fromUtf8(kind().folder) + "/" + rel); }
    QJsonArray registerRows() const { return tableRows(moduleDir(QString::fromUtf8(kind().table))); }
    // The number the next new protocol shows; the editor is left at once (nothing typed).
    QString nextNumber()
    {
        QString shown;
        ScriptedUi ui;
        ui.expectModal(kind().editor, [&](QDialog* d) {
            showActive(d);
            shown = editor()->number();
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : d, Qt::Key_Escape);
            EXPECT_FALSE(d->isVisible());
            return -1;
        });
        kind().newProtocol();
        EXPECT_TRUE(ui.done());
        return shown;
    }
    // "Anuluj" in the editor `d` (its question already expected): the editor closes.
    static int clickCancelAndClose(QDialog* d)
    {
        clickCancel(d);
        EXPECT_FALSE(d->isVisible());
        return -1;
    }
    // A new protocol run to its end by the script `ui`, abandoned there: afterwards it is neither
    // in the register nor in its folder.
    void newProtocolAbandoned(ScriptedUi& ui)
    {
        kind().newProtocol();
        EXPECT_TRUE(ui.done());
        EXPECT_EQ(registerRows().size(), 0);
        EXPECT_FALSE(QFileInfo::exists(moduleDir(numberOf(1))));
    }
};

// Printed from the preview, then abandoned ("Anuluj", the question answered "Nie"): the protocol
// was in the register before its pages went out; afterwards it is gone from the register and its
// folder, and its number is never issued again, with the counter file or without it.
TEST_P(LeftProtocolTest, PrintedThenAbandonedLeavesTheNextProtocolANewNumber)
{
    ScriptedUi ui;
    ui.expectModal(kind().editor, [&](QDialog* d) {
        showActive(d);
        EXPECT_EQ(editor()->number(), numberOf(1));
        typeOwners(editor(), "KOWALSKI JAN");
        ui.expectPreviewPrinted(kind().title, [&](const PreparedReport& r) {
            // Stored whole, listed in the register and counted, before any page goes out.
            const QJsonArray rows = registerRows();
            EXPECT_EQ(rows.size(), 1);
            if (!rows.isEmpty()) {
                EXPECT_EQ(rows[0].toObject()["_numer"].toString(), numberOf(1));
                EXPECT_EQ(rows[0].toObject()["_name"].toString(), "KOWALSKI JAN");
            }
            EXPECT_EQ(readCounter(moduleDir("pn.ini")), std::make_pair(1, thisYear()));
            r.writePdf(path("wydruk.pdf"));
        });
        clickPrint(editor());
        EXPECT_EQ(registerRows().size(), 1);
        ui.expectQuestion(keepLeftProtocolQuestion(numberOf(1)), UiServices::Answer::No);
        return clickCancelAndClose(d);
    });
    newProtocolAbandoned(ui);
    EXPECT_EQ(nextNumber(), numberOf(2));
    ASSERT_TRUE(QFile::remove(moduleDir("pn.ini")));
    EXPECT_EQ(nextNumber(), numberOf(2));
}

// Esc with nothing typed after printing asks too; "Tak" (the default) keeps the protocol as OK
// does: the one stored row, updated with what the editor holds. OK after printing adds no
// second row either.
TEST_P(LeftProtocolTest, KeepingIsTheDefaultAndUpdatesTheStoredRow)
{
    ScriptedUi ui;
    ui.expectModal(kind().editor, [&](QDialog* d) {
        showActive(d);
        ui.expectPreviewPrinted(kind().title);
        clickPrint(editor());
        typeOwners(editor(), "NOWAK");
        ui.expectQuestion(keepLeftProtocolQuestion(numberOf(1)), UiServices::Answer::Yes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
        return -1;
    });
    kind().newProtocol();
    ui.expectModal(kind().editor, [&](QDialog* d) {
        showActive(d);
        typeOwners(editor(), "ZIELINSKI");
        ui.expectPreviewPrinted(kind().title);
        clickPrint(editor());
        QTest::mouseClick(d->findChild<QPushButton*>("okButton"), Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        return -1;
    });
    kind().newProtocol();
    EXPECT_TRUE(ui.done());
    const QJsonArray rows = registerRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toObject()["_numer"].toString(), numberOf(1));
    EXPECT_EQ(rows[0].toObject()["_name"].toString(), "NOWAK");
    EXPECT_EQ(rows[1].toObject()["_numer"].toString(), numberOf(2));
    EXPECT_EQ(rows[1].toObject()["_name"].toString(), "ZIELINSKI");
    EXPECT_EQ(readCounter(moduleDir("pn.ini")), std::make_pair(2, thisYear()));
}

// A print that failed (the printer dialog's PDF file in a folder that cannot be written) and a
// preview closed without printing are no leaving: the protocol stored before the attempt is
// taken back when abandoned, no keep question comes, and the next protocol gets the same number.
TEST_P(LeftProtocolTest, AFailedPrintThenAbandonGivesTheNextProtocolTheSameNumber)
{
    writeCounter(moduleDir("pn.ini"), 4, thisYear() - 1);
    const QByteArray counterBefore = [&] {
        QFile f(moduleDir("pn.ini"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    ScriptedUi ui;
    ui.expectModal(kind().editor, [&](QDialog* d) {
        showActive(d);
        EXPECT_EQ(editor()->number(), numberOf(1));
        typeOwners(editor(), "KOWALSKI");
        ui.expectPreviewPrinted(kind().title, [&](const PreparedReport& r) {
            EXPECT_EQ(registerRows().size(), 1);  // stored before the attempt
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path("nie ma takiego folderu/protokol.pdf"));
            r.print(&printer);
        });
        ui.expectError("Nie można rozpocząć drukowania.");
        clickPrint(editor());
        ui.expectPreview(kind().title);  // looked at, closed without printing
        clickPrint(editor());
        ui.expectQuestion(kDiscardNewProtocolQuestion, UiServices::Answer::Yes);
        return clickCancelAndClose(d);
    });
    newProtocolAbandoned(ui);
    QFile counter(moduleDir("pn.ini"));
    ASSERT_TRUE(counter.open(QIODevice::ReadOnly));
    EXPECT_EQ(counter.readAll(), counterBefore);
    EXPECT_EQ(nextNumber(), numberOf(1));
}

INSTANTIATE_TEST_SUITE_P(Kinds, LeftProtocolTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------------------------
// Killed at every write of the store

namespace {
QString wentOutMark(const QString& folder) { return folder + ".wyszedl"; }
QString printout(const QString& folder) { return folder + "/wydruk.pdf"; }
}  // namespace

// The child: a new house protocol with a point is printed from the preview; it dies at the
// parent's file step on the way out, or after the pages went out (before OK).
TEST(CrashChild, ProtocolLeftPrinted)
{
    const QString dir = faults::childFolder();
    if (dir.isEmpty())
        GTEST_SKIP() << "run by ProtocolLeftCrash";
    setProgramDir(dir);
    startProgram();
    ScriptedUi ui;
    ui.expectModal("HouseProtocolEditor", [&](QDialog* d) {
        showActive(d);
        houseProtocolEditor->ownersEdit->setText("KOWALSKI JAN");
        houseProtocolEditor->objectEdit->setText("DOM");
        houseProtocolEditor->insulationCheck->setChecked(true);
        houseProtocolEditor->insulationTable->writeRow(true, [] {
            houseProtocolEditor->insulationTable->setValue("_point", "KUCHNIA");
        });
        faults::crashAtParentsStep();
        ui.expectPreviewPrinted("Protokół z przeprowadzonych pomiarów elektrycznych",
                                [&](const PreparedReport& r) { r.writePdf(printout(dir)); });
        clickPrint(houseProtocolEditor);
        EXPECT_TRUE(ui.done());
        QFile(wentOutMark(dir)).open(QIODevice::WriteOnly);
        std::_Exit(faults::kCrashExit);  // killed after it went out, before OK
        return -1;
    });
    protocolsWindow->newHouseProtocol();
}

// Killed at every file step from the start of the store to after the pages went out: at the
// next start the protocol is in the register whole (row, folder, point) or not there at all
// (no row; its folder gone once the store had begun), the start says which, naming it by its
// number, and a protocol that went out keeps its number, also with pn.ini lost.
TEST(ProtocolLeftCrash, AtTheNextStartTheProtocolIsWholeOrNotThereAndTheUserIsTold)
{
    QTemporaryDir root;
    const QString number = numberOf(1);
    bool wentOutWhole = false;
    int toldWhole = 0, toldNotThere = 0;
    for (int n = 1; !wentOutWhole && n < 60; ++n) {
        SCOPED_TRACE(n);
        const QString dir = root.path() + QString("/p%1").arg(n);
        QDir().mkpath(dir + "/lrfs");
        ASSERT_TRUE(QFile::copy(sourcePath("lrfs/protokół.lrf"), dir + "/lrfs/protokół.lrf"));
        setProgramDir(dir);
        ASSERT_EQ(faults::runCrashingChild("CrashChild.ProtocolLeftPrinted", n, dir), faults::kCrashExit);
        wentOutWhole = QFile::exists(wentOutMark(dir));
        const bool wentOut = QFile::exists(printout(dir));
        EXPECT_TRUE(wentOut || !wentOutWhole);
        const QString module = dir + "/protokoły";
        const QString reg = module + "/protokoły.dbf";
        const bool storeBegun = QFile::exists(module + "/zapis.ini");

        // What the start will find: the register as the program reads it (an append the kill cut
        // short finished as the program finishes it).
        QString error;
        const QJsonArray before = faults::ownRows(reg, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        bool whole = false;
        for (const auto& row : before)
            whole = whole || row.toObject()["_numer"].toString() == number;
        EXPECT_TRUE(whole || !wentOut);

        ScriptedUi start;
        for (const QString& told : faults::toldOfCutAppends(dir))
            start.expectMessage(told);
        if (storeBegun) {
            start.expectMessage(whole ? protocolStoredBeforeCrash(number) : protocolNotStoredBeforeCrash(number));
            ++(whole ? toldWhole : toldNotThere);
        }
        startProgram();
        EXPECT_TRUE(start.done());
        EXPECT_FALSE(QFile::exists(module + "/zapis.ini"));

        const auto tables = faults::readTables({reg, module + "/" + number + "/rio.dbf"});
        const QJsonArray rows = tables[0].rows;
        if (whole) {
            ASSERT_EQ(rows.size(), 1);
            const QJsonObject r = rows[0].toObject();
            EXPECT_EQ(r["_numer"].toString(), number);
            EXPECT_EQ(r["_name"].toString(), "KOWALSKI JAN");
            EXPECT_EQ(r["_object"].toString(), "DOM");
            EXPECT_TRUE(r["_rio"].toBool());
            ASSERT_EQ(tables[1].rows.size(), 1);
            EXPECT_EQ(tables[1].rows[0].toObject()["_point"].toString(), "KUCHNIA");
            EXPECT_EQ(protocolsWindow->houseTable->recordCount(), 1);  // listed in the register
            QFile::remove(module + "/pn.ini");
            EXPECT_EQ(nextProtocolNumber(module, protocolsWindow->houseTable->table(), thisYear()), 2);
        } else {
            EXPECT_EQ(rows.size(), 0);
            if (storeBegun) {
                EXPECT_FALSE(QFileInfo::exists(module + "/" + number));
            }
        }
        destroyAllForms();
    }
    ASSERT_TRUE(wentOutWhole);
    EXPECT_GT(toldWhole, 0);     // killed after the row, before the store ended
    EXPECT_GT(toldNotThere, 0);  // killed after the store began, before the row
}
