/*
 * Tests of the house and photovoltaic protocol registers, driven through the protocols window and
 * its editors. Each test scripts the dialogs it expects with ScriptedUi (modal windows, messages,
 * questions, previews, in the order queued), or with LenientUi where a loop must answer every
 * prompt. After the UI calls, the test checks the register rows read back from the .dbf tables,
 * the pn.ini counter (last number and its year), and each protocol's own folder of point tables.
 * Fault tests use faults::StepRecorder to count the file steps of one creation or deletion, then
 * faults::FailStep to fail each step in turn.
 */
#include "app/MainWindow.h"
#include "app/SettingsWindow.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/PointList.h"
#include "protocols/ProtocolTestUtil.h"
#include "protocols/HouseProtocolEditor.h"
#include "protocols/ProtocolsWindow.h"
#include "protocols/InsulationPointDialog.h"
#include "protocols/InstrumentPicker.h"
#include "protocols/PvProtocolEditor.h"
#include "support/data/Faults.h"
#include "support/report/PdfWords.h"
#include "support/ScriptedUi.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QLabel>
#include <QTest>

namespace {

// The photovoltaic editor shown with a firm name, `keys` typed into its empty nominal voltage box.
void typeVoltage(QDialog* d, const char* keys)
{
    // The dialog is shown and made active first, so that setFocus takes effect and the key clicks
    // below reach the box as real typing.
    d->show();
    QApplication::setActiveWindow(d);
    // A firm name is entered so that the callers can end with pressOk; an editor holding only its
    // defaults keeps OK disabled.
    pvProtocolEditor->firmNameEdit->setText("FIRMA");
    pvProtocolEditor->ratedVoltageEdit->setFocus();
    // The box opens with its default "3x230/400", so it is cleared and the keys are typed into an
    // empty box.
    pvProtocolEditor->ratedVoltageEdit->clear();
    QTest::keyClicks(pvProtocolEditor->ratedVoltageEdit, keys);
}
}  // namespace

// Fixture with the register paths and the two ways of opening a new protocol. The rows are read
// back through the test helper tableRows, not through the editors.
class ProtocolRegisterTest : public AppTest {
protected:
    // With the default empty `rel` these return the register folder itself, with a trailing slash.
    QString houseDir(const QString& rel = {}) const { return path("protokoły/" + rel); }
    QString pvDir(const QString& rel = {}) const { return path("protokoły_pv/" + rel); }
    QJsonArray houseRows() const { return tableRows(houseDir("protokoły.dbf")); }
    QJsonArray pvRows() const { return tableRows(pvDir("protokoły_pv.dbf")); }

    // A new house protocol: `fill` runs on the editor; the editor's OK is pressed unless it
    // returns a result itself.
    void newHouse(std::function<int(QDialog*)> fill)
    {
        // The editor must actually open: ui.done() fails the test if the scripted modal window was
        // never shown.
        ScriptedUi ui;
        ui.expectModal("HouseProtocolEditor", std::move(fill));
        protocolsWindow->newHouseProtocol();
        EXPECT_TRUE(ui.done());
    }
    // The same as newHouse for the photovoltaic editor and register.
    void newPv(std::function<int(QDialog*)> fill)
    {
        ScriptedUi ui;
        ui.expectModal("PvProtocolEditor", std::move(fill));
        protocolsWindow->newPvProtocol();
        EXPECT_TRUE(ui.done());
    }
};

// With an empty register the delete and open buttons are disabled. They are enabled only once the
// first row exists.
TEST_F(ProtocolRegisterTest, FirstHouseProtocolOfTheYearWithTheDefaultsAndItsTables)
{
    EXPECT_FALSE(protocolsWindow->deleteHouseButton->isEnabled());
    EXPECT_FALSE(protocolsWindow->openHouseButton->isEnabled());
    newHouse([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Nowy protokół z instalacji elektrycznej domu");
        EXPECT_EQ(houseProtocolEditor->numberLabel->text(), "Protokół numer: " + numberOf(1));
        EXPECT_EQ(houseProtocolEditor->pageTabs->currentIndex(), 0);
        // Defaults in the same order as the edits below, so that index i pairs each box with its
        // expected text.
        const QStringList defaults = {"TNC-S", "3x230/400", "50", "25", "0,2"};
        QLineEdit* const edits[] = {houseProtocolEditor->networkSystemEdit, houseProtocolEditor->ratedVoltageEdit, houseProtocolEditor->frequencyEdit,
                                    houseProtocolEditor->touchVoltageEdit, houseProtocolEditor->disconnectionTimeEdit};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(edits[i]->text(), defaults[i]) << edits[i]->objectName().toStdString();
        // The default conclusion shipped with the program is not there in a bare folder.
        EXPECT_EQ(houseProtocolEditor->conclusionMemo->toPlainText(), "");
        // The expression i - 1 + 1 is i, so tabs 3, 4 and 5 are checked. They stay hidden until
        // their check box is ticked.
        for (int i = 3; i <= 5; ++i)
            EXPECT_FALSE(houseProtocolEditor->pageTabs->isTabVisible(i - 1 + 1)) << i;
        // The network defaults alone do not enable OK. The owner's name typed next does.
        EXPECT_FALSE(houseProtocolEditor->okButton->isEnabled());
        houseProtocolEditor->ownersEdit->setText("KOWALSKI JAN");
        houseProtocolEditor->objectEdit->setText("DOM JEDNORODZINNY");
        // Only insulation is ticked, so the row stores _rio true and _sp false.
        houseProtocolEditor->insulationCheck->setChecked(true);
        return pressOk(d);
    });
    const QJsonArray rows = houseRows();
    ASSERT_EQ(rows.size(), 1);
    const QJsonObject r = rows[0].toObject();
    EXPECT_EQ(r["_numer"].toString(), numberOf(1));
    EXPECT_EQ(r["_name"].toString(), "KOWALSKI JAN");
    EXPECT_EQ(r["_object"].toString(), "DOM JEDNORODZINNY");
    EXPECT_EQ(r["_uklad"].toString(), "TNC-S");
    EXPECT_EQ(r["_nap"].toString(), "3x230/400");
    EXPECT_EQ(r["_czas"].toString(), "0,2");
    EXPECT_EQ(r["_rio"].toBool(), true);
    EXPECT_EQ(r["_sp"].toBool(), false);
    // The counter keeps the number just used and the current year.
    EXPECT_EQ(readCounter(houseDir("pn.ini")), std::make_pair(1, thisYear()));

    const std::pair<const char*, int> tables[] = {{"rio.dbf", 14}, {"sp.dbf", 8}, {"dwr.dbf", 11}, {"ru.dbf", 7}};
    for (const auto& [file, count] : tables)
        EXPECT_EQ(tableFields(houseDir(numberOf(1) + "/" + file)).size(), count) << file;
    EXPECT_EQ(QDir(houseDir(numberOf(1))).entryList(QDir::Files).size(), 4);
    EXPECT_TRUE(protocolsWindow->deleteHouseButton->isEnabled());
    EXPECT_TRUE(protocolsWindow->openHouseButton->isEnabled());
}

TEST_F(ProtocolRegisterTest, CounterCasesAndCancelLeavesNothing)
{
    const QString ini = houseDir("pn.ini");
    struct Case {
        int no, year, want;
    };
    // The cases are: a counter from last year restarts at 1; one from this year continues, 7
    // giving 8; one dated a year ahead still continues, 3 giving 4.
    const Case cases[] = {{7, thisYear() - 1, 1}, {7, thisYear(), 8}, {3, thisYear() + 1, 4}};
    for (const Case& c : cases) {
        writeCounter(ini, c.no, c.year);
        // Cancel: no folder, no row, the same counter.
        newHouse([&](QDialog*) {
            EXPECT_EQ(houseProtocolEditor->numberLabel->text(), "Protokół numer: " + numberOf(c.want));
            // The protocol's folder is created while the editor is open. Cancelling must then
            // remove it again.
            EXPECT_TRUE(QFileInfo::exists(houseDir(numberOf(c.want))));
            houseProtocolEditor->ownersEdit->setText("X");
            // Returning 2 closes the editor without pressing OK.
            return 2;
        });
        EXPECT_FALSE(QFileInfo::exists(houseDir(numberOf(c.want)))) << c.no;
        EXPECT_EQ(houseRows().size(), 0);
        // Cancelling leaves the counter's number and year exactly as written.
        EXPECT_EQ(readCounter(ini), std::make_pair(c.no, c.year));
    }
    // Then OK with the last case: the counter takes the number used and its year.
    newHouse([](QDialog* d) {
        houseProtocolEditor->measurementDateEdit->setDate(QDate(2025, 2, 1));
        houseProtocolEditor->measurementPlaceEdit->setText("DOM");
        return pressOk(d);
    });
    EXPECT_EQ(readCounter(ini), std::make_pair(4, thisYear()));
    EXPECT_EQ(houseRows()[0].toObject()["_numer"].toString(), numberOf(4));
}

TEST_F(ProtocolRegisterTest, NumberSkipsFoldersAndRowsWhateverTheCounterSays)
{
    // A lost counter and a folder left behind: the next number is still new.
    QDir().mkpath(houseDir(numberOf(1)));
    newHouse([](QDialog* d) {
        EXPECT_EQ(houseProtocolEditor->numberLabel->text(), "Protokół numer: " + numberOf(2));
        houseProtocolEditor->firmNameEdit->setText("A");
        return pressOk(d);
    });
    // With the counter gone again, rows and folders 1 and 2 push the next number to 3.
    QFile::remove(houseDir("pn.ini"));
    newHouse([](QDialog* d) {
        EXPECT_EQ(houseProtocolEditor->numberLabel->text(), "Protokół numer: " + numberOf(3));
        houseProtocolEditor->firmNameEdit->setText("B");
        return pressOk(d);
    });
    // The photovoltaic register numbers on its own.
    newPv([](QDialog* d) {
        EXPECT_EQ(pvProtocolEditor->numberLabel->text(), "Protokół numer: " + numberOf(1));
        pvProtocolEditor->firmNameEdit->setText("C");
        return pressOk(d);
    });
}

TEST_F(ProtocolRegisterTest, OkRuleOfTheHouseEditor)
{
    newHouse([](QDialog* d) {
        auto* ok = houseProtocolEditor->okButton;
        // Ticking a check box or writing the conclusion does not enable OK. A measurement date or
        // a place does, and clearing it disables OK again.
        EXPECT_FALSE(ok->isEnabled());  // network defaults alone
        houseProtocolEditor->rcdCheck->setChecked(true);
        EXPECT_FALSE(ok->isEnabled());
        houseProtocolEditor->conclusionMemo->setPlainText("OPIS");
        EXPECT_FALSE(ok->isEnabled());
        // A date counts as text (for instance only the date of the measurements).
        houseProtocolEditor->measurementDateEdit->setDate(QDate(2025, 12, 12));
        EXPECT_TRUE(ok->isEnabled());
        houseProtocolEditor->measurementDateEdit->clearDate();
        EXPECT_FALSE(ok->isEnabled());
        houseProtocolEditor->measurementPlaceEdit->setText("DOM");
        EXPECT_TRUE(ok->isEnabled());
        houseProtocolEditor->measurementPlaceEdit->clear();
        EXPECT_FALSE(ok->isEnabled());
        return cancelDialog(d);
    });
}

TEST_F(ProtocolRegisterTest, FirmTownAndInstrumentImportsFromTheSettings)
{
    settingsWindow->firmNameEdit->setText("ELEKTRO-MAX");
    settingsWindow->firmAddressEdit->setText("UL. POLNA");
    settingsWindow->firmNumberEdit->setText("5");
    settingsWindow->firmPostCodeEdit->setText("00-950");
    settingsWindow->firmPostEdit->setText("WARSZAWA");
    settingsWindow->nipEdit->setText("527-10-20-300");
    // The fourth instrument is left empty and the fifth holds an ampersand, to test the picker's
    // text and its disabled boxes.
    QLineEdit* inst[] = {settingsWindow->instrument1Edit, settingsWindow->instrument2Edit, settingsWindow->instrument3Edit, settingsWindow->instrument4Edit, settingsWindow->instrument5Edit};
    for (int i = 0; i < 5; ++i)
        inst[i]->setText(QStringLiteral("MIERNIK %1").arg(i + 1));
    inst[3]->clear();
    inst[4]->setText("SONEL & CO");

    newHouse([&](QDialog* d) {
        houseProtocolEditor->importFirmButton->click();
        EXPECT_EQ(houseProtocolEditor->firmNameEdit->text(), "ELEKTRO-MAX");
        // Import joins the address and the house number with a blank. Town import at 434 takes
        // only the address.
        EXPECT_EQ(houseProtocolEditor->addressEdit->text(), "UL. POLNA 5");
        EXPECT_EQ(houseProtocolEditor->postCodeEdit->text(), "00-950");
        EXPECT_EQ(houseProtocolEditor->postOfficeEdit->text(), "WARSZAWA");
        EXPECT_EQ(houseProtocolEditor->nipEdit->text(), "527-10-20-300");
        houseProtocolEditor->importTownButton->click();
        EXPECT_EQ(houseProtocolEditor->townEdit->text(), "UL. POLNA");

        ScriptedUi picker;
        picker.expectModal("InstrumentPicker", [](QDialog* p) {
            EXPECT_EQ(instrumentPicker->instrumentChecks[0]->text(), "MIERNIK 1");
            EXPECT_EQ(instrumentPicker->instrumentChecks[3]->text(), "Brak");
            EXPECT_FALSE(instrumentPicker->instrumentChecks[3]->isEnabled());
            EXPECT_EQ(instrumentPicker->instrumentChecks[4]->text(), "SONEL && CO");  // shown as "SONEL & CO"
            instrumentPicker->instrumentChecks[0]->setChecked(true);
            instrumentPicker->instrumentChecks[1]->setChecked(true);
            instrumentPicker->instrumentChecks[1]->setChecked(false);
            instrumentPicker->instrumentChecks[2]->setChecked(true);
            return pressOk(p);
        });
        // Each opening of the picker starts unticked. Cancel at 452 leaves the earlier choice in
        // the box, which 461 confirms.
        picker.expectModal("InstrumentPicker", [](QDialog* p) {
            EXPECT_FALSE(instrumentPicker->instrumentChecks[0]->isChecked());  // nothing carried over
            instrumentPicker->instrumentChecks[1]->setChecked(true);
            return cancelDialog(p);
        });
        picker.expectModal("InstrumentPicker", [](QDialog* p) {
            instrumentPicker->instrumentChecks[4]->setChecked(true);
            return pressOk(p);
        });
        houseProtocolEditor->pickInstrumentsButton->click();
        // The ticked instruments are joined with ", " in picker order. Box 2 was ticked and
        // unticked again, so it is absent.
        EXPECT_EQ(houseProtocolEditor->instrumentsEdit->text(), "MIERNIK 1, MIERNIK 3");
        houseProtocolEditor->pickInstrumentsButton->click();
        EXPECT_EQ(houseProtocolEditor->instrumentsEdit->text(), "MIERNIK 1, MIERNIK 3");
        houseProtocolEditor->pickInstrumentsButton->click();
        EXPECT_EQ(houseProtocolEditor->instrumentsEdit->text(), "SONEL & CO");
        return pressOk(d);
    });
    EXPECT_EQ(houseRows()[0].toObject()["_adres"].toString(), "UL. POLNA 5");
    EXPECT_EQ(houseRows()[0].toObject()["_miernik"].toString(), "SONEL & CO");
}

TEST_F(ProtocolRegisterTest, TextsThatCannotBeStoredAreRefusedNamingTheField)
{
    QLineEdit* inst[] = {settingsWindow->instrument1Edit, settingsWindow->instrument2Edit, settingsWindow->instrument3Edit, settingsWindow->instrument4Edit, settingsWindow->instrument5Edit};
    for (int i = 0; i < 5; ++i)
        inst[i]->setText(QString(30, QChar('A' + i)));
    ScriptedUi ui;
    ui.expectModal("HouseProtocolEditor", [](QDialog* d) {
        ScriptedUi inner;
        inner.expectModal("InstrumentPicker", [](QDialog* p) {
            for (int i = 0; i < 5; ++i)
                instrumentPicker->instrumentChecks[i]->setChecked(true);
            return pressOk(p);
        });
        houseProtocolEditor->pickInstrumentsButton->click();
        EXPECT_EQ(houseProtocolEditor->instrumentsEdit->text().size(), 158);  // joined whole, not cut
        inner.expectMessage("Pole „Przyrządy pomiarowe” może mieć najwyżej 100 znaków (wpisano 158). Skróć tekst.");
        // The refused OK leaves the dialog open with result 0, so the script can fix the field and
        // try again.
        pressOk(d);
        EXPECT_TRUE(inner.done());
        EXPECT_EQ(d->result(), 0);  // still open
        houseProtocolEditor->instrumentsEdit->setText("MIERNIK");
        houseProtocolEditor->weatherEdit->setText("SŁONECZNIE, 20 Ω");
        inner.expectMessage("Pole „Pogoda” zawiera znak „Ω”, którego nie można zapisać. Usuń go lub zamień.");
        pressOk(d);
        EXPECT_TRUE(inner.done());
        EXPECT_EQ(d->result(), 0);
        // The refusal does not alter the text; the user must remove the character.
        EXPECT_EQ(houseProtocolEditor->weatherEdit->text(), "SŁONECZNIE, 20 Ω");
        houseProtocolEditor->weatherEdit->setText("SŁONECZNIE");
        return pressOk(d);
    });
    protocolsWindow->newHouseProtocol();
    EXPECT_TRUE(ui.done());
    ASSERT_EQ(houseRows().size(), 1);
    EXPECT_EQ(houseRows()[0].toObject()["_pogoda"].toString(), "SŁONECZNIE");
}

TEST_F(ProtocolRegisterTest, ConclusionFileReadFirstInEitherEncoding)
{
    // UTF-8 with a BOM.
    writeBytes(path("opis.txt"), QByteArray("\xEF\xBB\xBF") + QString("Instalacja sprawna.\r\nŻadnych uwag.\r\n").toUtf8());
    newHouse([](QDialog* d) {
        EXPECT_EQ(houseProtocolEditor->conclusionMemo->toPlainText(), "Instalacja sprawna.\nŻadnych uwag.");
        return cancelDialog(d);
    });
    // Windows-1250: "Żółw" is 0xAF 0xF3 0xB3 0x77.
    writeBytes(path("opis_pv.txt"), QByteArray("\xAF\xF3\xB3w"));
    newPv([](QDialog* d) {
        EXPECT_EQ(pvProtocolEditor->conclusionMemo->toPlainText(), "Żółw");
        return cancelDialog(d);
    });
    // Unreadable (a folder in its place): the error, nothing created.
    QFile::remove(path("opis.txt"));
    QDir().mkpath(path("opis.txt"));
    ScriptedUi ui;
    ui.expectError("Nie można odczytać pliku");
    // The call is run through guarded because opening is expected to fail here.
    guarded([] { protocolsWindow->newHouseProtocol(); });
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(QDir(houseDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 0);
}

TEST_F(ProtocolRegisterTest, ReopenChangeAndDeleteAHouseProtocol)
{
    newHouse([](QDialog* d) {
        houseProtocolEditor->ownersEdit->setText("NOWAK");
        houseProtocolEditor->shockProtectionCheck->setChecked(true);
        houseProtocolEditor->conclusionMemo->setPlainText("Pierwsza linia\nDruga linia");
        return pressOk(d);
    });
    // Reopen: everything loaded; Cancel writes nothing.
    const QByteArray before = fileBytes(houseDir("protokoły.dbf"));
    {
        ScriptedUi ui;
        ui.expectModal("HouseProtocolEditor", [](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Szczegóły protokołu z instalacji elektrycznej domu");
            EXPECT_EQ(houseProtocolEditor->ownersEdit->text(), "NOWAK");
            EXPECT_TRUE(houseProtocolEditor->shockProtectionCheck->isChecked());
            EXPECT_FALSE(houseProtocolEditor->insulationCheck->isChecked());
            // Tab visibility follows the stored ticks: the shock protection tab is shown, the
            // insulation tab hidden.
            EXPECT_TRUE(houseProtocolEditor->pageTabs->isTabVisible(houseProtocolEditor->pageTabs->indexOf(houseProtocolEditor->shockProtectionTab)));
            EXPECT_FALSE(houseProtocolEditor->pageTabs->isTabVisible(houseProtocolEditor->pageTabs->indexOf(houseProtocolEditor->insulationTab)));
            EXPECT_EQ(houseProtocolEditor->conclusionMemo->toPlainText(), "Pierwsza linia\nDruga linia");
            EXPECT_TRUE(houseProtocolEditor->shockProtectionTable->active());
            houseProtocolEditor->ownersEdit->setText("ZMIANA");
            return cancelDialog(d);
        });
        protocolsWindow->openHouseProtocol();
    }
    EXPECT_EQ(fileBytes(houseDir("protokoły.dbf")), before);
    {
        ScriptedUi ui;
        ui.expectModal("HouseProtocolEditor", [](QDialog* d) {
            houseProtocolEditor->ownersEdit->setText("NOWAK ANNA");
            houseProtocolEditor->shockProtectionCheck->setChecked(false);
            // Unticking shock protection and ticking earthing stores _sp false and _ru true.
            houseProtocolEditor->earthingCheck->setChecked(true);
            return pressOk(d);
        });
        protocolsWindow->openHouseProtocol();
    }
    QJsonObject r = houseRows()[0].toObject();
    EXPECT_EQ(r["_numer"].toString(), numberOf(1));
    EXPECT_EQ(r["_name"].toString(), "NOWAK ANNA");
    EXPECT_FALSE(r["_sp"].toBool());
    EXPECT_TRUE(r["_ru"].toBool());

    // Delete: No keeps everything, Yes removes the row, the tables and the folder.
    {
        ScriptedUi ui;
        ui.expectQuestion("Czy chcesz usunąć protokół numer: " + numberOf(1), UiServices::Answer::No);
        protocolsWindow->deleteHouseProtocol();
    }
    EXPECT_EQ(houseRows().size(), 1);
    {
        ScriptedUi ui;
        ui.expectQuestion("Czy chcesz usunąć protokół numer: " + numberOf(1), UiServices::Answer::Yes);
        protocolsWindow->deleteHouseProtocol();
    }
    EXPECT_EQ(houseRows().size(), 0);
    EXPECT_FALSE(QFileInfo::exists(houseDir(numberOf(1))));
    // Deleting the protocol also closes its point tables in the editor.
    EXPECT_FALSE(houseProtocolEditor->insulationTable->active());
    EXPECT_FALSE(protocolsWindow->deleteHouseButton->isEnabled());
    // The deleted row still holds its number: the next protocol gets a new one.
    QFile::remove(houseDir("pn.ini"));
    newHouse([](QDialog* d) {
        EXPECT_EQ(houseProtocolEditor->numberLabel->text(), "Protokół numer: " + numberOf(2));
        return cancelDialog(d);
    });
}

TEST_F(ProtocolRegisterTest, AStoredNumberThatIsNoNumberNeverBecomesAPath)
{
    QDir().mkpath(path("keep"));
    writeBytes(path("keep/rio.dbf"), "x");
    // A row whose number is a relative path pointing outside the register folder.
    protocolsWindow->houseTable->writeRow(true, [] { protocolsWindow->houseTable->setValue("_numer", "../keep"); });
    ScriptedUi ui;
    ui.expectQuestion("Czy chcesz usunąć protokół numer: ../keep", UiServices::Answer::Yes);
    protocolsWindow->deleteHouseProtocol();
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(houseRows().size(), 0);
    // Deleting that row removes only the row. The folder the number points to is not touched.
    EXPECT_TRUE(QFileInfo::exists(path("keep/rio.dbf")));
}

TEST_F(ProtocolRegisterTest, PhotovoltaicProtocolCreateReopenAndDelete)
{
    newPv([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Nowy protokół z instalacji fotowoltaicznej");
        // All six result boxes start unselected (index -1) and disabled. Each is enabled by its
        // own check box.
        for (QComboBox* result : {pvProtocolEditor->dcConnectionsResultCombo, pvProtocolEditor->dcSurgeProtectionResultCombo,
                                  pvProtocolEditor->acConnectionsResultCombo, pvProtocolEditor->acSurgeProtectionResultCombo,
                                  pvProtocolEditor->markingResultCombo, pvProtocolEditor->bondingContinuityResultCombo}) {
            EXPECT_EQ(result->currentIndex(), -1);
            EXPECT_FALSE(result->isEnabled());
        }
        EXPECT_EQ(pvProtocolEditor->ratedVoltageEdit->text(), "3x230/400");
        pvProtocolEditor->ownersEdit->setText("SOLAR SP. Z O.O.");
        pvProtocolEditor->dcConnectionsCheck->setChecked(true);
        EXPECT_TRUE(pvProtocolEditor->dcConnectionsResultCombo->isEnabled());
        pvProtocolEditor->dcConnectionsResultCombo->setCurrentIndex(1);
        // A ticked check with no result chosen stores -1, as _w_kop_dc shows below.
        pvProtocolEditor->dcSurgeProtectionCheck->setChecked(true);  // ticked, no result
        pvProtocolEditor->invertersCheck->setChecked(true);
        // The inverters tab follows its check box both ways. After unticking, _inw_dc is stored
        // false.
        EXPECT_TRUE(pvProtocolEditor->pageTabs->isTabVisible(pvProtocolEditor->pageTabs->indexOf(pvProtocolEditor->invertersTab)));
        pvProtocolEditor->invertersCheck->setChecked(false);
        EXPECT_FALSE(pvProtocolEditor->pageTabs->isTabVisible(pvProtocolEditor->pageTabs->indexOf(pvProtocolEditor->invertersTab)));
        pvProtocolEditor->acInsulationCheck->setChecked(true);
        return pressOk(d);
    });
    const QJsonObject r = pvRows()[0].toObject();
    EXPECT_EQ(r["_numer"].toString(), numberOf(1));
    EXPECT_EQ(r["_name"].toString(), "SOLAR SP. Z O.O.");
    EXPECT_TRUE(r["_kpol_dc"].toBool());
    EXPECT_EQ(r["_w_kpol_dc"].toInt(), 1);
    EXPECT_EQ(r["_w_kop_dc"].toInt(), -1);
    for (const char* f : {"_w_kp_ac", "_w_kop_ac", "_w_koii", "_w_kcp"})
        EXPECT_EQ(r[f].toInt(), -1) << f;
    EXPECT_TRUE(r["_rio_pv_ac"].toBool());
    EXPECT_FALSE(r["_inw_dc"].toBool());
    EXPECT_EQ(readCounter(pvDir("pn.ini")), std::make_pair(1, thisYear()));
    // The seven tables of a photovoltaic protocol folder, each with its field count.
    const std::pair<const char*, int> tables[] = {{"inw_pv.dbf", 6},    {"rio_pv_dc.dbf", 6}, {"ppoz_pv_dc.dbf", 3},
                                                  {"rio_pv_ac.dbf", 14}, {"sp_pv_ac.dbf", 8}, {"dwr_pv_ac.dbf", 11},
                                                  {"ru_pv_ac.dbf", 7}};
    for (const auto& [file, count] : tables)
        EXPECT_EQ(tableFields(pvDir(numberOf(1) + "/" + file)).size(), count) << file;

    // A stored result that is not -1, 0 or 1 shows no selection.
    protocolsWindow->pvTable->writeRow(false, [] { protocolsWindow->pvTable->setValue("_w_kop_dc", "7"); });
    ScriptedUi ui;
    ui.expectModal("PvProtocolEditor", [](QDialog* d) {
        EXPECT_TRUE(pvProtocolEditor->dcConnectionsCheck->isChecked());
        EXPECT_TRUE(pvProtocolEditor->dcConnectionsResultCombo->isEnabled());
        EXPECT_EQ(pvProtocolEditor->dcConnectionsResultCombo->currentIndex(), 1);
        // The stored 7 for this result opens as no selection (-1). The ticked check box alongside
        // it stays ticked.
        EXPECT_EQ(pvProtocolEditor->dcSurgeProtectionResultCombo->currentIndex(), -1);
        EXPECT_FALSE(pvProtocolEditor->acConnectionsResultCombo->isEnabled());
        EXPECT_TRUE(pvProtocolEditor->acInsulationCheck->isChecked());
        return cancelDialog(d);
    });
    // ScriptedUi answers in queue order: first the editor opened by openPvProtocol, then the
    // delete question asked by deletePvProtocol.
    ui.expectQuestion("Czy chcesz usunąć protokół numer: " + numberOf(1), UiServices::Answer::Yes);
    protocolsWindow->openPvProtocol();
    protocolsWindow->deletePvProtocol();
    EXPECT_EQ(pvRows().size(), 0);
    EXPECT_FALSE(QFileInfo::exists(pvDir(numberOf(1))));
}

TEST_F(ProtocolRegisterTest, PhotovoltaicHeaderHasNoKeyFiltersAndTypingStopsAtTheFieldWidth)
{
    newPv([](QDialog* d) {
        // Fourteen keys are typed but only ten are taken, so the field is ten characters wide. The
        // "x" and "/" pass because there is no key filter.
        typeVoltage(d, "3x230/400/50Hz");
        EXPECT_EQ(pvProtocolEditor->ratedVoltageEdit->text(), "3x230/400/");
        // Backspace drops the trailing "/", and "3x230/400" is stored.
        QTest::keyClick(pvProtocolEditor->ratedVoltageEdit, Qt::Key_Backspace);
        return pressOk(d);
    });
    EXPECT_EQ(pvRows()[0].toObject()["_nap"].toString(), "3x230/400");
}

// A character the table cannot store is refused at OK naming the field; past the field's width
// nothing more is taken at all.
TEST_F(ProtocolRegisterTest, AnUnstorableCharacterIsRefusedAtOkAndNothingIsTakenPastTheWidth)
{
    newPv([](QDialog* d) {
        // "3x230/400 " already fills the ten-character width, so the Ω sent next is not taken at
        // all.
        typeVoltage(d, "3x230/400 ");
        QTest::sendKeyEvent(QTest::Click, pvProtocolEditor->ratedVoltageEdit, Qt::Key_unknown, "Ω", Qt::NoModifier);
        EXPECT_EQ(pvProtocolEditor->ratedVoltageEdit->text(), "3x230/400 ");
        ScriptedUi inner;
        // Backspace removes the blank, leaving nine characters. The Ω then fits as the tenth,
        // giving "3x230/400Ω".
        QTest::keyClick(pvProtocolEditor->ratedVoltageEdit, Qt::Key_Backspace);
        inner.expectMessage("Pole „Napięcie znamionowe sieci” zawiera znak „Ω”, którego nie można zapisać. Usuń go lub zamień.");
        QTest::sendKeyEvent(QTest::Click, pvProtocolEditor->ratedVoltageEdit, Qt::Key_unknown, "Ω", Qt::NoModifier);
        // OK is refused with the message naming the field, and the text stays as typed. Removing
        // the Ω lets the second OK store the row.
        pressOk(d);
        EXPECT_TRUE(inner.done());
        EXPECT_EQ(pvProtocolEditor->ratedVoltageEdit->text(), "3x230/400Ω");
        QTest::keyClick(pvProtocolEditor->ratedVoltageEdit, Qt::Key_Backspace);
        return pressOk(d);
    });
    EXPECT_EQ(pvRows()[0].toObject()["_nap"].toString(), "3x230/400");
}

// Answers every prompt: modal windows through `modal`, questions with Yes; records what it showed.
class LenientUi : public UiServices {
public:
    // Constructing installs this object as the UI services and destroying it removes them, so one
    // instance answers for its scope.
    LenientUi() { setUi(this); }
    ~LenientUi() override { setUi(nullptr); }
    QStringList shown;
    std::function<int(QDialog*)> modal;
    void message(const QString& t) override { shown << t; }
    void error(const QString& t) override { shown << t; }
    Answer question(const QString& t) override
    {
        shown << t;
        return Answer::Yes;
    }
    int showModal(QDialog* d) override
    {
        // The result is reset to 0 before `modal` runs, so a refused OK inside it can be told
        // apart from an accepted one.
        d->setResult(0);
        // Without `modal`, every window is closed with 2, as if cancelled.
        const int r = modal ? modal(d) : 2;
        // A return of -1 means the result the dialog set itself is used, for example the accepted
        // result after pressOk.
        return r != -1 ? r : d->result();
    }
    // File pickers return no path and viewers report failure, so nothing outside the test runs.
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString openPicture(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    bool runViewer(const QString&, const QStringList&) override { return false; }
    bool openUrl(const QUrl&) override { return false; }
    bool showPreview(const PreparedReport&, const BeforePrint&) override { return false; }
};

// Every file step of creating and of deleting a protocol failed in turn: the failure is
// reported, and nothing is left that blocks the next attempt.
TEST_F(ProtocolRegisterTest, EachFileStepOfCreationAndDeletionFailedInTurn)
{
    // The program's own reader here: the loop reads the register many times.
    const auto ownHouseRows = [this] {
        QString error;
        // The program's own reader is used, with any read error failing the test.
        const QJsonArray rows = faults::ownRows(houseDir("protokoły.dbf"), &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return rows;
    };
    const auto fillAndOk = [](QDialog* d) {
        houseProtocolEditor->firmNameEdit->setText("A");
        pressOk(d);
        // If the refused OK left the dialog open (result 0), 2 closes it. Otherwise -1 returns the
        // dialog's own result.
        return d->result() == 0 ? 2 : -1;  // the row could not be written: the user gives up
    };
    const auto removeAll = [&] {
        LenientUi ui;
        // LenientUi answers every delete question with Yes. Deleting repeats until the register is
        // empty.
        while (!ownHouseRows().isEmpty())
            protocolsWindow->deleteHouseProtocol();
    };
    int createSteps = 0, deleteSteps = 0;
    {
        LenientUi ui;
        ui.modal = fillAndOk;
        // Counts the file steps of one whole creation. The block at 759 does the same for
        // deletion.
        faults::StepRecorder rec;
        protocolsWindow->newHouseProtocol();
        createSteps = rec.count();
    }
    {
        faults::StepRecorder rec;
        removeAll();
        deleteSteps = rec.count();
    }
    ASSERT_GT(createSteps, 0);
    ASSERT_GT(deleteSteps, 0);

    for (int n = 1; n <= createSteps; ++n) {
        {
            LenientUi ui;
            ui.modal = fillAndOk;
            // Fails the n-th file step only. fired() shows that the step was reached, and a
            // non-empty `shown` that the failure was reported.
            faults::FailStep fail(n);
            guarded([] { protocolsWindow->newHouseProtocol(); });
            EXPECT_TRUE(fail.fired()) << "step " << n;
            EXPECT_FALSE(ui.shown.isEmpty()) << "step " << n;
        }
        const QJsonArray rows = ownHouseRows();
        // If no row was written, no protocol folder may remain. If a row exists, the protocol must
        // be whole with its four tables.
        if (rows.isEmpty())
            EXPECT_TRUE(QDir(houseDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) << "step " << n;
        else  // only the counter failed: the protocol exists whole
            EXPECT_EQ(QDir(houseDir(rows[0].toObject()["_numer"].toString())).entryList(QDir::Files).size(), 4);
        removeAll();
        LenientUi ui;
        ui.modal = fillAndOk;
        // A new protocol must still succeed after the failed attempt, so nothing left behind
        // blocks the numbering or the folders.
        protocolsWindow->newHouseProtocol();
        EXPECT_EQ(ownHouseRows().size(), 1) << "step " << n;
        removeAll();
    }
    for (int n = 1; n <= deleteSteps; ++n) {
        {
            LenientUi ui;
            ui.modal = fillAndOk;
            protocolsWindow->newHouseProtocol();
        }
        ASSERT_EQ(ownHouseRows().size(), 1);
        {
            LenientUi ui;
            faults::FailStep fail(n);
            guarded([] { protocolsWindow->deleteHouseProtocol(); });
            EXPECT_TRUE(fail.fired()) << "step " << n;
            EXPECT_EQ(ui.shown.size(), 2) << "step " << n;  // the question and the failure
        }
        removeAll();
        LenientUi ui;
        ui.modal = fillAndOk;
        protocolsWindow->newHouseProtocol();
        EXPECT_EQ(ownHouseRows().size(), 1) << "delete step " << n;
        removeAll();
    }
}

TEST_F(ProtocolRegisterTest, OpenedFromTheMainWindowMenuAndToolButton)
{
    ScriptedUi ui;
    ui.expectModal("ProtocolsWindow", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Protokoły elektryczne");
        EXPECT_EQ(protocolsWindow->kindTabs->tabText(0), "Instalacje elektryczne domu");
        EXPECT_EQ(protocolsWindow->kindTabs->tabText(1), "Instalacje z odnawialnych źródeł energii");
        return cancelDialog(d);
    });
    // Two windows are queued, one for the menu action and one for the tool button, in that order.
    ui.expectModal("ProtocolsWindow", cancelDialog);
    mainWindow->protocolsAction->trigger();
    mainWindow->toolButton("protocolsButton")->click();
    EXPECT_TRUE(ui.done());
}

// A point table missing from a protocol's folder is named when the protocol opens, and its
// list takes no point (neither "Dodaj" nor Insert); the protocol's other lists work. A point
// whose store fails stays typed in the open dialog, and OK stores it once the table is writable.
TEST_F(ProtocolRegisterTest, AMissingPointTableIsNamedAndAFailedStoreKeepsThePointTyped)
{
    newHouse([](QDialog* d) {
        houseProtocolEditor->ownersEdit->setText("KOWALSKI JAN");
        return pressOk(d);
    });
    const QString sp = houseDir(numberOf(1) + "/sp.dbf");
    // The shock protection point table is removed from the protocol's folder before the protocol
    // is opened again.
    ASSERT_TRUE(QFile::remove(sp));
    {
        ScriptedUi ui;
        // The error names the missing table by its native path and is expected before the editor
        // itself.
        ui.expectError("Brak tabeli " + QDir::toNativeSeparators(sp) + " tego protokołu.");
        ui.expectModal("HouseProtocolEditor", [&](QDialog* d) {
            PointList* shock = houseProtocolEditor->shockProtectionList;
            EXPECT_FALSE(shock->button(PointCommand::Add)->isEnabled());
            shock->grid()->setFocus();
            QTest::keyClick(shock->grid(), Qt::Key_Insert);  // no dialog comes
            EXPECT_TRUE(houseProtocolEditor->insulationList->button(PointCommand::Add)->isEnabled());
            // The insulation list takes a point; its first store fails (a full disk), the
            // dialog stays open with the point, and the next OK stores it.
            ui.expectModal("InsulationPointDialog", [&](QDialog* p) {
                insulationPointDialog->pointNameEdit->setFocus();
                QTest::keyClicks(insulationPointDialog->pointNameEdit, "KUCHNIA");
                {
                    // Only the first file step fails while this object lives. The error raised is
                    // expected with empty text.
                    faults::FailStep full(1, true);
                    ui.expectError("");
                    QTest::mouseClick(insulationPointDialog->okButton, Qt::LeftButton);
                }
                // The failed store leaves the dialog open with the point still typed and no row
                // written to rio.dbf.
                EXPECT_NE(p->result(), QDialog::Accepted);
                EXPECT_EQ(insulationPointDialog->pointNameEdit->text(), "KUCHNIA");
                EXPECT_TRUE(tableRows(houseDir(numberOf(1) + "/rio.dbf")).isEmpty());
                QTest::mouseClick(insulationPointDialog->okButton, Qt::LeftButton);
                EXPECT_EQ(p->result(), QDialog::Accepted);
                // Returns the dialog's own result, accepted by the second OK.
                return -1;
            });
            QTest::mouseClick(houseProtocolEditor->insulationList->button(PointCommand::Add), Qt::LeftButton);
            return cancelDialog(d);
        });
        protocolsWindow->openHouseProtocol();
        EXPECT_TRUE(ui.done());
    }
    const QJsonArray rio = tableRows(houseDir(numberOf(1) + "/rio.dbf"));
    ASSERT_EQ(rio.size(), 1);
    EXPECT_EQ(rio[0].toObject()["_point"].toString(), "KUCHNIA");
    // Opening and editing the protocol do not recreate the missing table.
    EXPECT_FALSE(QFileInfo::exists(sp));
}

// A line break pasted into a header box is stored as a blank: the register holds one line,
// and the protocol prints it on one.
TEST_F(ProtocolRegisterTest, ALineBreakPastedIntoAHeaderBoxIsStoredAsABlank)
{
    newHouse([](QDialog* d) {
        d->show();
        QApplication::setActiveWindow(d);
        QLineEdit* object = houseProtocolEditor->objectEdit;
        object->setFocus();
        QTest::keyClicks(object, "DOM ");
        QApplication::clipboard()->setText("JEDNO\r\nRODZINNY\n");
        // The pasted "JEDNO\r\nRODZINNY\n" gives "JEDNO RODZINNY " between "DOM " and "NR 5": CRLF
        // and the lone LF each become one blank.
        QTest::keyClick(object, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(object, "NR 5");
        EXPECT_EQ(object->text(), "DOM JEDNO RODZINNY NR 5");
        QLineEdit* owners = houseProtocolEditor->ownersEdit;
        // A lone CR also becomes one blank when pasted through the box's own paste().
        QApplication::clipboard()->setText("JAN\rKOWALSKI");
        owners->paste();  // the box's own menu
        EXPECT_EQ(owners->text(), "JAN KOWALSKI");
        return pressOk(d);
    });
    const QJsonObject row = houseRows()[0].toObject();
    EXPECT_EQ(row["_object"].toString(), "DOM JEDNO RODZINNY NR 5");
    EXPECT_EQ(row["_name"].toString(), "JAN KOWALSKI");
}

// Typing stops at the width of the box's register field, in every header box.
TEST_F(ProtocolRegisterTest, HeaderBoxesTakeNoMoreThanTheirFieldHolds)
{
    newHouse([](QDialog* d) {
        d->show();
        QApplication::setActiveWindow(d);
        for (const HeaderField& f : houseProtocolEditor->headerBinding.fields()) {
            auto* e = qobject_cast<QLineEdit*>(f.control);
            // Only enabled line edits are tried. Other controls in the binding are skipped.
            if (!e || !e->isEnabled())
                continue;
            const Dataset& reg = *houseProtocolEditor->registerTable;
            // The limit is the length of the register field bound to the box, so every box must
            // stop at its own field's width.
            const int width = reg.table().field(reg.fieldIndex(f.field)).length;
            SCOPED_TRACE(f.caption.toStdString());
            e->clear();
            e->setFocus();
            // 287 digits are more than any header field holds.
            QTest::keyClicks(e, QByteArray(287, '7').constData());
            EXPECT_EQ(e->text().size(), width);
        }
        ScriptedUi inner;
        // After the boxes were filled, Cancel asks whether to discard the new protocol. The answer
        // Yes closes the editor.
        inner.expectQuestion(kDiscardNewProtocolQuestion, UiServices::Answer::Yes);
        return cancelDialog(d);
    });
}

// The protocol's dates take only dates: letters are not taken, a typed date is stored as the
// register keeps dates and printed; a stored text that is not a date (older data) opens with the
// rest of the protocol whole, the box showing today and the user told, and nothing is written
// unless OK is pressed.
TEST_F(ProtocolRegisterTest, ProtocolDatesTakeOnlyDatesAndOlderTextStillOpens)
{
    installTemplate("protokół.lrf");
    const QString today = QDate::currentDate().toString("dd.MM.yyyy");
    newHouse([](QDialog* d) {
        d->show();
        QApplication::setActiveWindow(d);
        auto* date = houseProtocolEditor->protocolDateEdit;
        auto* measured = houseProtocolEditor->measurementDateEdit;
        // Without date boxes the test fails here instead of crashing on a null pointer.
        if (!date || !measured) {
            ADD_FAILURE() << "the protocol dates are no date boxes";
            return cancelDialog(d);
        }
        EXPECT_TRUE(date->isEmpty());
        EXPECT_TRUE(measured->isEmpty());
        date->setFocus(Qt::TabFocusReason);
        // Letters and signs are not taken, so the box stays empty.
        QTest::keyClicks(date, "abc;<<<");
        EXPECT_TRUE(date->isEmpty());
        date->setFocus(Qt::TabFocusReason);
        // Eight digits are read as day, month and year: 05032026 gives 5 March 2026, stored as
        // "05.03.2026".
        QTest::keyClicks(date, "05032026");
        EXPECT_EQ(date->date(), QDate(2026, 3, 5));
        houseProtocolEditor->objectEdit->setText("DOM");
        return pressOk(d);
    });
    QJsonObject row = houseRows()[0].toObject();
    EXPECT_EQ(row["_date"].toString(), "05.03.2026");
    EXPECT_EQ(row["_dat_bad"].toString(), "");

    // A text that is no date is written straight into the stored row, standing in for data written
    // by older versions.
    protocolsWindow->houseTable->writeRow(false, [] { protocolsWindow->houseTable->setValue("_date", "abc;<<<"); });
    const QByteArray before = fileBytes(houseDir("protokoły.dbf"));
    // When the keep-PDF variable is set, the printout goes into that folder; otherwise into the
    // test folder.
    const QString pdf = qEnvironmentVariableIsSet("ZELVORA_KEEP_PDF") ? qEnvironmentVariable("ZELVORA_KEEP_PDF") + "/dates.pdf" : path("daty.pdf");
    {
        ScriptedUi ui;
        // The message names the field ("Data") and the stored text, and it comes before the editor
        // opens.
        ui.expectMessage(QString(kNotADateMessage).arg("Data", "abc;<<<"));
        ui.expectModal("HouseProtocolEditor", [&](QDialog* d) {
            // The box shows today instead of the stored text, while the other header fields load
            // as stored.
            EXPECT_EQ(houseProtocolEditor->protocolDateEdit->date(), QDate::currentDate());
            EXPECT_EQ(houseProtocolEditor->objectEdit->text(), "DOM");
            houseProtocolEditor->measurementDateEdit->setDate(QDate(2026, 3, 4));
            ScriptedUi print;
            print.expectPreview("Protokół z przeprowadzonych pomiarów elektrycznych",
                                [&](const PreparedReport& r) { r.writePdf(pdf); });
            houseProtocolEditor->printButton->click();
            EXPECT_TRUE(print.done());
            return cancelDialog(d);
        });
        protocolsWindow->openHouseProtocol();
        EXPECT_TRUE(ui.done());
    }
    // Changing the measurement date and printing, then cancelling, leaves the register's bytes
    // unchanged.
    EXPECT_EQ(fileBytes(houseDir("protokoły.dbf")), before);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(today)) << text.toStdString();
    EXPECT_TRUE(text.contains("04.03.2026")) << text.toStdString();
    // The printout carries today's date and the typed measurement date, never the stored text.
    EXPECT_FALSE(text.contains("abc;")) << text.toStdString();
}
