/*
 * Tests the house protocol editor end to end. Each test starts from a protocol made through the
 * editor dialog with all four measurement tables ticked. Dialogs, questions, messages and the
 * print preview are answered by a ScriptedUi whose expectations are queued before the click that
 * raises them. Results are read back from the protocol folder's dbf tables on disk, and printing
 * is checked through the PDF's text and word positions. One test injects a failure at each
 * recorded step of a row swap to show that both rows come back whole.
 */
#include "platform/data/Dataset.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/PointList.h"
#include "protocols/ProtocolServices.h"
#include "protocols/ProtocolTestUtil.h"
#include "protocols/HouseProtocolEditor.h"
#include "protocols/ProtocolsWindow.h"
#include "protocols/InsulationPointDialog.h"
#include "protocols/LoopImpedancePointDialog.h"
#include "protocols/RcdPointDialog.h"
#include "protocols/EarthingPointDialog.h"
#include "support/data/Faults.h"
#include "support/report/PdfWords.h"
#include "support/ScriptedUi.h"

#include <QCheckBox>
#include <QImage>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace {
// Collects one field of every row as a string, in row order, so a table's order can be compared as
// one list; a field a row lacks reads as an empty string.
QStringList column(const QJsonArray& rows, const char* field)
{
    QStringList out;
    for (const auto& r : rows)
        out << r.toObject()[field].toString();
    return out;
}
}  // namespace

// A house protocol created and confirmed; its four tables stay open in the editor.
class HouseProtocolTest : public AppTest {
protected:
    // The editor's answer must be queued before newHouseProtocol opens it modally. Ticking all
    // four checks makes every measurement table exist for the tests, and dir_ is then the folder
    // of protocol number 1.
    void SetUp() override
    {
        AppTest::SetUp();
        ScriptedUi ui;
        ui.expectModal("HouseProtocolEditor", [](QDialog* d) {
            houseProtocolEditor->firmNameEdit->setText("ELEKTRO-MAX");
            houseProtocolEditor->ownersEdit->setText("KOWALSKI JAN");
            for (QCheckBox* c : {houseProtocolEditor->insulationCheck, houseProtocolEditor->shockProtectionCheck, houseProtocolEditor->rcdCheck, houseProtocolEditor->earthingCheck})
                c->setChecked(true);
            return pressOk(d);
        });
        protocolsWindow->newHouseProtocol();
        dir_ = path("protokoły/" + numberOf(1) + "/");
    }
    // Clears any switchboard chooser a test installed so it cannot reach the next test.
    void TearDown() override
    {
        setSwitchboardChooser({});
        AppTest::TearDown();
    }
    // Reads the rows from the file each time, so checks see what was written to disk rather than
    // the editor's view.
    QJsonArray rows(const char* file) const { return tableRows(dir_ + file); }
    QString dir_;
};

TEST_F(HouseProtocolTest, InsulationPointsAddEditMoveDelete)
{
    PointList* list = houseProtocolEditor->insulationList;
    // No row exists yet, so there is nothing to delete or edit.
    EXPECT_FALSE(list->button(PointCommand::Delete)->isEnabled());
    EXPECT_FALSE(list->button(PointCommand::Edit)->isEnabled());
    ScriptedUi ui;
    // Three answers are queued in order, one per Add click below; each also checks that a new
    // point opens empty, with OK disabled until a name is typed.
    for (const char* name : {"KUCHNIA", "ŁAZIENKA", "SALON"})
        ui.expectModal("InsulationPointDialog", [name](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Nowy punkt [Badanie rezystancji obwodów]");
            EXPECT_EQ(insulationPointDialog->pointNameEdit->text(), "");
            EXPECT_FALSE(insulationPointDialog->okButton->isEnabled());
            insulationPointDialog->pointNameEdit->setText(QString::fromUtf8(name));
            insulationPointDialog->l1l2Edit->setText(">100");
            insulationPointDialog->raEdit->setText("1,0");
            insulationPointDialog->verdictCombo->setCurrentIndex(0);
            return pressOk(d);
        });
    for (int i = 0; i < 3; ++i)
        list->button(PointCommand::Add)->click();
    EXPECT_EQ(column(rows("rio.dbf"), "_point"), QStringList({"KUCHNIA", "ŁAZIENKA", "SALON"}));
    // Verdict item 0 is stored as the text "Pozytywna".
    EXPECT_EQ(rows("rio.dbf")[0].toObject()["_ocena"].toString(), "Pozytywna");
    EXPECT_EQ(rows("rio.dbf")[0].toObject()["_L1L2"].toString(), ">100");
    // The new row is the current, last one: down disabled, up enabled.
    EXPECT_FALSE(list->button(PointCommand::Down)->isEnabled());
    // The row just added becomes current, and it is the last one.
    EXPECT_TRUE(list->button(PointCommand::Up)->isEnabled());

    // Up, up (stops at the top), then down: the moved row stays selected.
    list->button(PointCommand::Up)->click();
    // From KUCHNIA, ŁAZIENKA, SALON with SALON current, Up swaps SALON with ŁAZIENKA, and the
    // cursor follows SALON.
    EXPECT_EQ(column(rows("rio.dbf"), "_point"), QStringList({"KUCHNIA", "SALON", "ŁAZIENKA"}));
    EXPECT_EQ(houseProtocolEditor->insulationTable->value("_point"), "SALON");
    list->button(PointCommand::Up)->click();
    EXPECT_EQ(column(rows("rio.dbf"), "_point"), QStringList({"SALON", "KUCHNIA", "ŁAZIENKA"}));
    // SALON is now first, so Up is disabled.
    EXPECT_FALSE(list->button(PointCommand::Up)->isEnabled());
    // Called directly it must also do nothing, not only through the disabled button.
    list->moveUp();  // at the top: nothing
    EXPECT_EQ(column(rows("rio.dbf"), "_point"), QStringList({"SALON", "KUCHNIA", "ŁAZIENKA"}));
    list->button(PointCommand::Down)->click();
    // Down brings SALON back to index 1 with the selection still on it.
    EXPECT_EQ(column(rows("rio.dbf"), "_point"), QStringList({"KUCHNIA", "SALON", "ŁAZIENKA"}));
    EXPECT_EQ(houseProtocolEditor->insulationTable->value("_point"), "SALON");
    // The verdict moved along with the name, so the whole row was swapped.
    EXPECT_EQ(rows("rio.dbf")[1].toObject()["_ocena"].toString(), "Pozytywna");  // whole rows move

    // Edit (double click path) loads the row; a stored verdict that is no item is kept.
    houseProtocolEditor->insulationTable->writeRow(false, [] { houseProtocolEditor->insulationTable->setValue("_ocena", "DOBRA"); });
    // The current SALON row was rewritten in place with a verdict that is no combo item. The
    // dialog shows index -1, and OK keeps "DOBRA" while saving the changed L2L3.
    ui.expectModal("InsulationPointDialog", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Edycja punktu [Badanie rezystancji obwodów]");
        EXPECT_EQ(insulationPointDialog->pointNameEdit->text(), "SALON");
        EXPECT_EQ(insulationPointDialog->verdictCombo->currentIndex(), -1);
        insulationPointDialog->l2l3Edit->setText("200");
        return pressOk(d);
    });
    list->editPoint();
    QJsonObject r = rows("rio.dbf")[1].toObject();
    EXPECT_EQ(r["_L2L3"].toString(), "200");
    EXPECT_EQ(r["_ocena"].toString(), "DOBRA");
    // Cancel writes nothing.
    const QByteArray before = fileBytes(dir_ + "rio.dbf");
    // A name is changed and then cancelled; the byte compare below shows the file was not touched.
    ui.expectModal("InsulationPointDialog", [](QDialog* d) {
        insulationPointDialog->pointNameEdit->setText("INNE");
        return cancelDialog(d);
    });
    list->editPoint();
    EXPECT_EQ(fileBytes(dir_ + "rio.dbf"), before);

    // Delete: the question without "?" handling: No keeps, Yes removes.
    ui.expectQuestion("Czy chcesz usunąć badany punkt SALON z protokołu?", UiServices::Answer::No);
    // Answering No leaves the row in place; only the Yes answer that follows deletes SALON.
    list->button(PointCommand::Delete)->click();
    ui.expectQuestion("Czy chcesz usunąć badany punkt SALON z protokołu?", UiServices::Answer::Yes);
    list->button(PointCommand::Delete)->click();
    // Every queued expectation was consumed.
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(column(rows("rio.dbf"), "_point"), QStringList({"KUCHNIA", "ŁAZIENKA"}));
}

TEST_F(HouseProtocolTest, ShockRcdAndEarthingPoints)
{
    ScriptedUi ui;
    ui.expectModal("LoopImpedancePointDialog", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Nowy punkt [Badanie skuteczności przeciwporażeniowej]");
        loopImpedancePointDialog->pointNameEdit->setText("GNIAZDA KUCHNIA");
        loopImpedancePointDialog->breakerCombo->setEditText("S 301");
        loopImpedancePointDialog->typeCombo->setCurrentIndex(0);
        loopImpedancePointDialog->ratedCurrentCombo->setCurrentText("16");
        loopImpedancePointDialog->loopImpedanceEdit->setText("1,20");
        loopImpedancePointDialog->verdictCombo->setCurrentIndex(0);
        return pressOk(d);
    });
    // The dialog's type item 0 is stored as "B" below, and the rated current is stored as typed.
    houseProtocolEditor->shockProtectionList->addPoint();
    QJsonObject sp = rows("sp.dbf")[0].toObject();
    EXPECT_EQ(sp["_wyl"].toString(), "S 301");
    EXPECT_EQ(sp["_typ"].toString(), "B");
    EXPECT_EQ(sp["_In"].toString(), "16");
    EXPECT_EQ(sp["_Ia"].toString(), "80");
    EXPECT_EQ(sp["_Zs"].toString(), "1,20");
    EXPECT_EQ(sp["_Za"].toString(), "2,88");
    EXPECT_EQ(sp["_ocena"].toString(), "Poztytwna");
    // The dialog keeps the last saved point name; the button's tooltip shows it, and a later click
    // fills it in.
    EXPECT_EQ(loopImpedancePointDialog->lastPoint, "GNIAZDA KUCHNIA");
    EXPECT_EQ(loopImpedancePointDialog->lastPointButton->toolTip(), "Ostatni badany punkt: GNIAZDA KUCHNIA");

    // An imported row with a type and current that are no list items: it starts from zero and
    // keeps the stored texts.
    houseProtocolEditor->shockProtectionTable->writeRow(true, [] {
        // writeRow(true) appends a new row, which becomes current for editPoint below.
        houseProtocolEditor->shockProtectionTable->setValue("_point", "OŚWIETLENIE");
        houseProtocolEditor->shockProtectionTable->setValue("_typ", "D");
        houseProtocolEditor->shockProtectionTable->setValue("_In", "63");
    });
    ui.expectModal("LoopImpedancePointDialog", [](QDialog* d) {
        // "D" and "63" match no list item, so the factor and the current start at zero while
        // editing.
        EXPECT_EQ(loopImpedancePointDialog->tripFactor, 0);
        EXPECT_EQ(loopImpedancePointDialog->ratedCurrent, 0);
        EXPECT_TRUE(loopImpedancePointDialog->editing);
        loopImpedancePointDialog->lastPointButton->click();
        EXPECT_EQ(loopImpedancePointDialog->pointNameEdit->text(), "GNIAZDA KUCHNIA");
        loopImpedancePointDialog->pointNameEdit->setText("OŚWIETLENIE");
        return pressOk(d);
    });
    houseProtocolEditor->shockProtectionList->editPoint();
    // Saving without touching type or current keeps the stored texts "D" and "63".
    sp = rows("sp.dbf")[1].toObject();
    EXPECT_EQ(sp["_typ"].toString(), "D");
    EXPECT_EQ(sp["_In"].toString(), "63");

    ui.expectModal("RcdPointDialog", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Nowy punkt [Badanie działania wyłączników różnicowoprądowych]");
        rcdPointDialog->pointNameEdit->setText("ŁAZIENKA");
        rcdPointDialog->rcdEdit->setText("P302 25A");
        rcdPointDialog->typeCombo->setCurrentIndex(1);
        rcdPointDialog->ratedResidualCurrentEdit->setText("30");
        rcdPointDialog->tripTimeEdit->setText("18");
        rcdPointDialog->testCheckCombo->setCurrentIndex(0);
        rcdPointDialog->verdictCombo->setCurrentIndex(0);
        return pressOk(d);
    });
    houseProtocolEditor->rcdList->addPoint();
    const QJsonObject dwr = rows("dwr.dbf")[0].toObject();
    EXPECT_EQ(dwr["_rcd"].toString(), "P302 25A");
    // Type item 1 is stored as "[A]".
    EXPECT_EQ(dwr["_typ"].toString(), "[A]");
    EXPECT_EQ(dwr["_Trcd"].toString(), "18");
    EXPECT_EQ(dwr["_kontrola"].toString(), "Zadziałał");

    ui.expectModal("EarthingPointDialog", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Nowy punkt [Badanie rezystancji uziemienia]");
        earthingPointDialog->pointNameEdit->setText("UZIOM OTOKOWY");
        earthingPointDialog->rsEdit->setText("8,45");
        earthingPointDialog->kgEdit->setText("1,1");
        // The corrected value is computed from rs and kg before OK; the result stored in _RsP is
        // "9,29".
        earthingPointDialog->computeRsCorrected();
        earthingPointDialog->raEdit->setText("10");
        earthingPointDialog->continuityCombo->setCurrentIndex(0);
        return pressOk(d);
    });
    houseProtocolEditor->earthingList->addPoint();
    const QJsonObject ru = rows("ru.dbf")[0].toObject();
    EXPECT_EQ(ru["_RsP"].toString(), "9,29");
    EXPECT_EQ(ru["_cont"].toString(), "Tak");
    // No verdict is set in this dialog, so none is stored.
    EXPECT_EQ(ru["_ocena"].toString(), "");
    EXPECT_TRUE(ui.done());
}

TEST_F(HouseProtocolTest, SwapRestoresTheFirstRowWhenTheSecondWriteFails)
{
    // Three appended rows whose _ra values differ, so a half-done swap would show in either
    // column.
    for (const char* p : {"A", "B", "C"})
        houseProtocolEditor->insulationTable->writeRow(true, [p] {
            houseProtocolEditor->insulationTable->setValue("_point", p);
            houseProtocolEditor->insulationTable->setValue("_ra", QString(p) + "1");
        });
    const QByteArray before = fileBytes(dir_ + "rio.dbf");
    int steps = 0;
    {
        // Counts the fault-injectable steps that one swap of C with B takes, so each of them can
        // be failed in turn.
        faults::StepRecorder rec;
        ASSERT_TRUE(swapWithNeighbour(*houseProtocolEditor->insulationTable, -1));
        steps = rec.count();
    }
    // Swapping back restores A, B, C before the failure runs begin.
    ASSERT_TRUE(swapWithNeighbour(*houseProtocolEditor->insulationTable, +1));  // back
    EXPECT_EQ(column(rows("rio.dbf"), "_point"), QStringList({"A", "B", "C"}));
    // For each step n, the n-th step fails during a move up of the last row. The error box is
    // scripted, and guarded runs the move so the failure is reported rather than escaping the
    // test.
    for (int n = 1; n <= steps; ++n) {
        faults::FailStep fail(n);
        houseProtocolEditor->insulationTable->last();
        ScriptedUi ui;
        ui.expectError("");
        guarded([] { houseProtocolEditor->insulationList->moveUp(); });
        EXPECT_TRUE(fail.fired());
        // After every failure both columns are back to A, B, C, so neither row was left
        // half-written.
        EXPECT_EQ(column(rows("rio.dbf"), "_point"), QStringList({"A", "B", "C"})) << n;
        EXPECT_EQ(column(rows("rio.dbf"), "_ra"), QStringList({"A1", "B1", "C1"})) << n;
    }
    Q_UNUSED(before);
}

TEST_F(HouseProtocolTest, ImportCircuitNamesFromTheChosenSwitchboard)
{
    ScriptedUi ui;
    // No switchboard can be opened.
    setSwitchboardChooser({});
    ui.expectMessage(kSwitchboardNotOpen);
    houseProtocolEditor->importCircuitsButton->click();
    setSwitchboardChooser([] { return std::optional<QStringList>(QStringList{"KUCHNIA", "", "OŚWIETLENIE"}); });
    // Importing twice appends the three names twice; the duplicates and the empty name each become
    // a row.
    houseProtocolEditor->importCircuitsButton->click();
    houseProtocolEditor->importCircuitsButton->click();
    EXPECT_EQ(column(rows("rio.dbf"), "_point"),
              QStringList({"KUCHNIA", "", "OŚWIETLENIE", "KUCHNIA", "", "OŚWIETLENIE"}));
    // Imported rows carry only the circuit name; the measurements stay empty.
    EXPECT_EQ(rows("rio.dbf")[0].toObject()["_L1L2"].toString(), "");
    // An empty list gives a message and no rows.
    setSwitchboardChooser([] { return std::optional<QStringList>(QStringList{}); });
    ui.expectMessage("Rozdzielnica jest pusta");
    houseProtocolEditor->importCircuitsButton->click();
    // An empty optional means the choice was cancelled: no message is queued and no rows are
    // added, so the total stays at 6.
    setSwitchboardChooser([] { return std::optional<QStringList>(); });  // cancelled
    houseProtocolEditor->importCircuitsButton->click();
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(rows("rio.dbf").size(), 6);
}

TEST_F(HouseProtocolTest, PrintedProtocolLooksLikeOne)
{
    installTemplate("protokół.lrf");
    ScriptedUi ui;
    ui.expectModal("InsulationPointDialog", [](QDialog* d) {
        insulationPointDialog->pointNameEdit->setText("OBWÓD KUCHNIA");
        insulationPointDialog->l1l2Edit->setText(">100");
        insulationPointDialog->verdictCombo->setCurrentIndex(0);
        return pressOk(d);
    });
    houseProtocolEditor->insulationList->addPoint();
    houseProtocolEditor->shockProtectionTable->writeRow(true, [] {
        houseProtocolEditor->shockProtectionTable->setValue("_point", "GNIAZDA SALON");
        houseProtocolEditor->shockProtectionTable->setValue("_Zs", "0,81");
    });
    houseProtocolEditor->conclusionMemo->setPlainText("Instalacja nadaje się do eksploatacji.");
    // Unticking RCD empties its page, so its heading is absent from the PDF below.
    houseProtocolEditor->rcdCheck->setChecked(false);
    // Typed but not confirmed, the weather still prints as the field shows it.
    houseProtocolEditor->weatherEdit->setText("POCHMURNO");  // not yet confirmed: printed as it stands
    // Setting ZELVORA_KEEP_PDF writes the PDF into that folder instead of the test directory.
    const QString pdf = qEnvironmentVariableIsSet("ZELVORA_KEEP_PDF") ? qEnvironmentVariable("ZELVORA_KEEP_PDF") + "/house.pdf" : path("protokol.pdf");
    // The firm's logo goes into the picture named Picture1 on the header page.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    // The logo file is saved where the report looks for it; the first page must then hold exactly
    // one image item.
    ASSERT_TRUE(logo.save(path("logo.jpg"), "JPG"));
    // The preview callback gets the prepared report, writes it to PDF and counts the images on
    // page 0.
    ui.expectPreview("Protokół z przeprowadzonych pomiarów elektrycznych", [&](const PreparedReport& r) {
        r.writePdf(pdf);
        int images = 0;
        for (const auto& item : r.page(0).items)
            images += item.content == PreparedReport::Item::Content::Image ? 1 : 0;
        EXPECT_EQ(images, 1);
    });
    houseProtocolEditor->printButton->click();
    EXPECT_TRUE(ui.done());
    const QString text = pdfText(pdf);
    for (const char* s : {"PROTOKÓŁ", "Protokół numer: ", "ELEKTRO-MAX", "KOWALSKI JAN", "POCHMURNO", "TNC-S",
                          "Instalacja nadaje się do eksploatacji.", "OBWÓD KUCHNIA", "GNIAZDA SALON", "0,81",
                          "Pozytywna", "TAK", "NIE", "Badanie rezystancji uziemienia"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    // The RCD page is emptied (unticked): its heading is not printed.
    EXPECT_FALSE(text.contains("Nazwa obwodu"));
    // The protocol's own number appears in the printed text.
    EXPECT_TRUE(text.contains(numberOf(1)));
}

// Every header text at its longest and a long list of long point names: everything reads whole
// in the PDF (wrapped, never cut) and every page carries its number.
TEST_F(HouseProtocolTest, LongTextsWrapAndEveryPageIsNumbered)
{
    installTemplate("protokół.lrf");
    // Pads head with fill and cuts it to exactly width characters; for example "POCZTA " (7
    // characters) plus 50 'P' cut to 50 gives "POCZTA " followed by 43 P.
    auto longText = [](const QString& head, QChar fill, int width) { return (head + QString(width, fill)).left(width); };
    // Each header field is filled to its longest, mixed with "<<<", "&", ";", "=" and Polish
    // letters.
    const std::vector<std::pair<QLineEdit*, QString>> header = {
        {houseProtocolEditor->firmNameEdit, longText("FIRMA <<< ŻÓŁW & SYN; A=B ", 'F', 100)},
        {houseProtocolEditor->addressEdit, longText("UL. ŁĄKOWA ", 'U', 50)},
        {houseProtocolEditor->postOfficeEdit, longText("POCZTA ", 'P', 50)},
        {houseProtocolEditor->townEdit, longText("MIEJSCOWOŚĆ ", 'M', 50)},
        {houseProtocolEditor->measurementPlaceEdit, longText("MIEJSCE BADAŃ <<< ", 'B', 100)},
        {houseProtocolEditor->reasonEdit, longText("PRZYCZYNA ", 'C', 100)},
        {houseProtocolEditor->ownersEdit, longText("WŁAŚCICIELE <<< ŹDŹBŁO; X=Y ", QChar(0x0141), 100)},
        {houseProtocolEditor->objectEdit, longText("OBIEKT ", 'O', 100)},
        {houseProtocolEditor->instrumentsEdit, longText("MIERNIK ", 'N', 100)},
    };
    for (const auto& [edit, text] : header)
        edit->setText(text);
    // The second line of the verdict is 40 Ą, " <<< " and then 300 x with no space, so it cannot
    // break at a word.
    const QString verdict = "Instalacja nadaje się do eksploatacji.\n" + QString(40, QChar(0x0104)) + " <<< " + QString(300, 'x');
    houseProtocolEditor->conclusionMemo->setPlainText(verdict);
    QStringList names;
    // Thirty 100-character point names are appended straight to the insulation table.
    for (int i = 0; i < 30; ++i) {
        names << longText(QString("OBWÓD <<< NR %1 ; = ĄĘŚĆŻŹŁÓŃ ").arg(i), 'W', 100);
        houseProtocolEditor->insulationTable->writeRow(true, [&] {
            houseProtocolEditor->insulationTable->setValue("_point", names.last());
            houseProtocolEditor->insulationTable->setValue("_L1L2", ">100");
        });
    }
    ScriptedUi ui;
    const QString pdf = path("dlugi.pdf");
    ui.expectPreview("Protokół z przeprowadzonych pomiarów elektrycznych", [&](const PreparedReport& r) {
        // So much text cannot fit on fewer than six pages.
        EXPECT_GE(r.pageCount(), 6);
        r.writePdf(pdf);
    });
    houseProtocolEditor->printButton->click();
    ASSERT_TRUE(ui.done());
    keepPdf(pdf, "house-long.pdf");
    // The text after the final form feed is not a page, so the page count is pages.size() - 1.
    const QStringList pages = pdfText(pdf).split('\f');
    for (int p = 0; p < pages.size() - 1; ++p)
        if (!pages[p].trimmed().isEmpty()) {  // a page left empty by an unticked measurement
            // Each non-empty page p carries "Strona p+1 z N"; for example the third of 7 pages
            // shows "Strona 3 z 7".
            EXPECT_TRUE(pages[p].contains(QString("Strona %1 z %2").arg(p + 1).arg(pages.size() - 1))) << p;
        }
    const QString joined = pdfTextJoined(pdf);
    // Removing all whitespace lets text that the PDF wrapped across lines match its unwrapped
    // original.
    auto flat = [](QString t) { return t.remove(QRegularExpression("\\s")); };
    for (const auto& [name, text] : header)
        EXPECT_TRUE(joined.contains(flat(text))) << name << " " << text.toStdString();
    // The verdict may continue on the next page, past that page's footer.
    EXPECT_TRUE(QString(joined).remove(QRegularExpression("Protokółnumer:\\d+-\\d+Strona\\d+z\\d+")).contains(flat(verdict)));
    for (const QString& n : names)
        EXPECT_TRUE(joined.contains(flat(n))) << n.toStdString();
}

// A shock point saved without a measurement (Zs left at the dialog's 0,00) prints an empty Zs
// cell beside its Za; a measured one prints its value; the table keeps 0,00.
TEST_F(HouseProtocolTest, UnmeasuredLoopImpedancePrintsEmpty)
{
    installTemplate("protokół.lrf");
    ScriptedUi ui;
    // Both points use breaker S 301, type item 0 and 16 A; only SALON gets a Zs, and KUCHNIA keeps
    // the dialog's default.
    for (const char* point : {"GNIAZDA KUCHNIA", "GNIAZDA SALON"}) {
        ui.expectModal("LoopImpedancePointDialog", [&](QDialog* d) {
            loopImpedancePointDialog->pointNameEdit->setText(point);
            loopImpedancePointDialog->breakerCombo->setEditText("S 301");
            loopImpedancePointDialog->typeCombo->setCurrentIndex(0);
            loopImpedancePointDialog->ratedCurrentCombo->setCurrentText("16");
            if (QString(point).endsWith("SALON"))
                loopImpedancePointDialog->loopImpedanceEdit->setText("0,81");
            return pressOk(d);
        });
        houseProtocolEditor->shockProtectionList->addPoint();
    }
    ASSERT_TRUE(ui.done());
    // The unmeasured point is stored as "0,00", while its Za is still filled.
    EXPECT_EQ(rows("sp.dbf")[0].toObject()["_Zs"].toString(), "0,00");
    const QString za = rows("sp.dbf")[0].toObject()["_Za"].toString();
    ASSERT_FALSE(za.isEmpty());

    const QString pdf = path("zs.pdf");
    ui.expectPreview("Protokół z przeprowadzonych pomiarów elektrycznych", [&](const PreparedReport& r) { r.writePdf(pdf); });
    houseProtocolEditor->printButton->click();
    ASSERT_TRUE(ui.done());
    keepPdf(pdf, "house-zs.pdf");
    const PdfLayout layout = pdfLayout(pdf);
    // The words of a point's row inside a column of the landscape list (left margin 12 mm).
    auto cell = [&](const QString& point, double x, double w) {
        QStringList out;
        for (const PdfWord& name : layout.words) {
            if (name.text != point.section(' ', 1))
                continue;
            for (const PdfWord& word : layout.words)
                if (word.page == name.page && std::abs(word.box.center().y() - name.box.center().y()) < 1.5 &&
                    word.box.left() >= 12 + x && word.box.right() <= 12 + x + w)
                    out << word.text;
        }
        return out.join(' ');
    };
    // The stored 0,00 prints as an empty Zs cell, while the Za beside it shows the stored value.
    EXPECT_EQ(cell("GNIAZDA KUCHNIA", 178, 30), "");  // Zs L-N
    EXPECT_EQ(cell("GNIAZDA KUCHNIA", 208, 30), za);  // Za
    EXPECT_EQ(cell("GNIAZDA SALON", 178, 30), "0,81");
    // Printing did not rewrite the stored 0,00.
    EXPECT_EQ(rows("sp.dbf")[0].toObject()["_Zs"].toString(), "0,00");
}
