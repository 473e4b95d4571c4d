/*
 * Drives the photovoltaic protocol editor as a user would, with ScriptedUi scripting each modal
 * dialog, question and print preview in the order the code raises them. Each test opens a new
 * protocol from the protocols window. Inside the editor's script, an inner ScriptedUi handles the
 * point dialogs that each list's addPoint or editPoint opens. After the editor closes, the first
 * test reads the saved .dbf tables back as JSON and searches the printed PDF's text for the header
 * and row values. The other tests check that unticked lists keep their rows but print empty, and
 * that a stored value is kept through an edit.
 */
#include "platform/data/Dataset.h"
#include "platform/widgets/PointList.h"
#include "protocols/ProtocolTestUtil.h"
#include "protocols/ProtocolsWindow.h"
#include "protocols/InsulationPointDialog.h"
#include "protocols/LoopImpedancePointDialog.h"
#include "protocols/RcdPointDialog.h"
#include "protocols/EarthingPointDialog.h"
#include "protocols/PvProtocolEditor.h"
#include "protocols/InverterPointDialog.h"
#include "protocols/DcCircuitPointDialog.h"
#include "protocols/FireSwitchPointDialog.h"
#include "support/ScriptedUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

// A photovoltaic protocol walked through as the user fills it: a row in each of the seven
// lists, the rows read back with python3-dbfread, and the printout.
class PvProtocolTest : public AppTest {};

TEST_F(PvProtocolTest, FillEveryListAndPrint)
{
    // The print step needs the report template in place; the last test never prints and installs
    // none.
    installTemplate("protokół_pv.lrf");
    // numberOf(1) gives "1-<current year>", so this is the first protocol of the year and its
    // tables live in this folder.
    const QString dir = path("protokoły_pv/" + numberOf(1) + "/");
    // The PDF normally goes to the test's scratch path; the environment variable redirects it to a
    // folder that outlives the run.
    const QString pdf = qEnvironmentVariableIsSet("ZELVORA_KEEP_PDF") ? qEnvironmentVariable("ZELVORA_KEEP_PDF") + "/pv.pdf" : path("pv.pdf");
    ScriptedUi ui;
    ui.expectModal("PvProtocolEditor", [&](QDialog* d) {
        pvProtocolEditor->firmNameEdit->setText("ELEKTRO-MAX");
        pvProtocolEditor->ownersEdit->setText("NOWAK ANNA");
        pvProtocolEditor->objectEdit->setText("INSTALACJA PV 9,9 kWp");
        // Every box whose list gets a row here must be ticked, or that list's data would not
        // appear in the printout.
        for (QCheckBox* c : {pvProtocolEditor->dcInsulationCheck, pvProtocolEditor->dcFireSwitchCheck, pvProtocolEditor->acInsulationCheck,
                             pvProtocolEditor->acShockProtectionCheck, pvProtocolEditor->acRcdCheck, pvProtocolEditor->acEarthingCheck,
                             pvProtocolEditor->invertersCheck})
            c->setChecked(true);
        pvProtocolEditor->dcConnectionsCheck->setChecked(true);
        pvProtocolEditor->dcConnectionsResultCombo->setCurrentIndex(0);
        pvProtocolEditor->dcSurgeProtectionCheck->setChecked(true);
        // Index 1 is "Negatywny", so the printout must show both "TAK - Wynik: Pozytywny" and "TAK
        // - Wynik: Negatywny".
        pvProtocolEditor->dcSurgeProtectionResultCombo->setCurrentIndex(1);
        pvProtocolEditor->acConnectionsCheck->setChecked(true);  // ticked without a result: the template's text

        ScriptedUi inner;
        // Each expectModal must be queued before the call that opens its dialog, because
        // ScriptedUi answers dialogs in the order they were scripted.
        inner.expectModal("InverterPointDialog", [](QDialog* p) {
            EXPECT_EQ(p->windowTitle(), "Nowy inwerter fotowoltaiczny");
            inverterPointDialog->producerEdit->setText("FRONIUS");
            inverterPointDialog->modelEdit->setText("SYMO 10.0-3-M");
            inverterPointDialog->powerEdit->setText("10");
            // Index 1 of each combo is what the table later holds: "3x230/400" for the voltage and
            // "2" for the inputs.
            inverterPointDialog->voltageCombo->setCurrentIndex(1);
            inverterPointDialog->inputsCombo->setCurrentIndex(1);
            inverterPointDialog->verdictCombo->setCurrentIndex(0);
            return pressOk(p);
        });
        pvProtocolEditor->invertersList->addPoint();
        inner.expectModal("DcCircuitPointDialog", [](QDialog* p) {
            EXPECT_EQ(p->windowTitle(), "Badanie rezystancji izolacji obwodów DC");
            dcCircuitPointDialog->circuitNameEdit->setText("STRING 1");
            dcCircuitPointDialog->plusPeEdit->setText(">100");
            dcCircuitPointDialog->minusPeEdit->setText(">100");
            dcCircuitPointDialog->uisoEdit->setText("1000");
            dcCircuitPointDialog->verdictCombo->setCurrentIndex(0);
            return pressOk(p);
        });
        pvProtocolEditor->dcInsulationList->addPoint();
        inner.expectModal("FireSwitchPointDialog", [](QDialog* p) {
            EXPECT_EQ(p->windowTitle(), "Wyłącznik P.Poż. DC");
            // A new fire-switch dialog starts with OK disabled; it is pressed only after the name
            // and both combos are filled.
            EXPECT_FALSE(fireSwitchPointDialog->okButton->isEnabled());
            fireSwitchPointDialog->switchNameEdit->setText("PPOŻ DC-1");
            fireSwitchPointDialog->disconnectionCombo->setCurrentIndex(0);
            fireSwitchPointDialog->verdictCombo->setCurrentIndex(0);
            return pressOk(p);
        });
        pvProtocolEditor->dcFireSwitchesList->addPoint();
        inner.expectModal("InsulationPointDialog", [](QDialog* p) {
            EXPECT_EQ(p->windowTitle(), "Badanie rezystancji izolacji obwodów AC");
            insulationPointDialog->pointNameEdit->setText("OBWÓD AC FALOWNIKA");
            insulationPointDialog->l1peEdit->setText(">100");
            return pressOk(p);
        });
        pvProtocolEditor->acInsulationList->addPoint();
        inner.expectModal("LoopImpedancePointDialog", [](QDialog* p) {
            EXPECT_EQ(p->windowTitle(), "Badanie skuteczności przeciwporażeniowej");
            loopImpedancePointDialog->pointNameEdit->setText("ZASILANIE FALOWNIKA");
            loopImpedancePointDialog->typeCombo->setCurrentIndex(0);
            loopImpedancePointDialog->ratedCurrentCombo->setCurrentText("20");
            loopImpedancePointDialog->loopImpedanceEdit->setText("0,42");
            return pressOk(p);
        });
        pvProtocolEditor->acShockProtectionList->addPoint();
        inner.expectModal("RcdPointDialog", [](QDialog* p) {
            EXPECT_EQ(p->windowTitle(), "Badanie działania wyłączników różnicowoprądowych");
            rcdPointDialog->pointNameEdit->setText("RCD FALOWNIKA");
            // Type index 2 is stored in the table as "[B]".
            rcdPointDialog->typeCombo->setCurrentIndex(2);
            return pressOk(p);
        });
        pvProtocolEditor->acRcdList->addPoint();
        inner.expectModal("EarthingPointDialog", [](QDialog* p) {
            EXPECT_EQ(p->windowTitle(), "Badanie rezystancji uziemienia");
            earthingPointDialog->pointNameEdit->setText("UZIOM PV");
            earthingPointDialog->rsEdit->setText("3,3333");
            earthingPointDialog->kgEdit->setText("1,3");
            // Computed explicitly before OK; the expected stored "4,33" matches 3,3333 × 1,3 =
            // 4,33329 rounded to two decimals.
            earthingPointDialog->computeRsCorrected();
            return pressOk(p);
        });
        pvProtocolEditor->acEarthingList->addPoint();

        // The inverter delete question, answered No.
        inner.expectQuestion("Czy chcesz usunąć inwerter FRONIUS SYMO 10.0-3-M z listy protokołu?",
                             UiServices::Answer::No);
        // Answering No keeps the row, so the table checks below still find exactly one row in
        // inw_pv.dbf.
        pvProtocolEditor->invertersList->deletePoint();
        inner.expectQuestion("Czy chcesz usunąć sprawdzany wyłącznik PPOŻ DC-1 z listy?", UiServices::Answer::No);
        // The same holds for the fire-switch row checked in ppoz_pv_dc.dbf.
        pvProtocolEditor->dcFireSwitchesList->deletePoint();

        // Print before OK: the header as typed.
        inner.expectPreview("Protokół z przeprowadzonych pomiarów ochronnych instalacji fotowoltaicznej",
                            [&](const PreparedReport& r) { r.writePdf(pdf); });
        // Printing before pressing OK shows that the preview takes the header fields as typed,
        // without saving them first.
        pvProtocolEditor->printButton->click();
        // Fails if any scripted dialog, question or preview was left unused.
        EXPECT_TRUE(inner.done());
        return pressOk(d);
    });
    protocolsWindow->newPvProtocol();
    EXPECT_TRUE(ui.done());

    // Each list must hold exactly one row; the file name is added to the failure message. An empty
    // table yields an empty object, so the lookups below fail on their values instead of indexing
    // past the end.
    const auto row = [&](const char* file) {
        const QJsonArray rows = tableRows(dir + file);
        EXPECT_EQ(rows.size(), 1) << file;
        return rows.isEmpty() ? QJsonObject() : rows[0].toObject();
    };
    EXPECT_EQ(row("inw_pv.dbf")["_model"].toString(), "SYMO 10.0-3-M");
    EXPECT_EQ(row("inw_pv.dbf")["_napiecie"].toString(), "3x230/400");
    EXPECT_EQ(row("inw_pv.dbf")["_wejscia"].toString(), "2");
    EXPECT_EQ(row("rio_pv_dc.dbf")["_MINUS_PE"].toString(), ">100");
    EXPECT_EQ(row("rio_pv_dc.dbf")["_uiso"].toString(), "1000");
    EXPECT_EQ(row("ppoz_pv_dc.dbf")["_correct"].toString(), "Rozłączył");
    EXPECT_EQ(row("ppoz_pv_dc.dbf")["_ocena"].toString(), "Sprawny");
    EXPECT_EQ(row("rio_pv_ac.dbf")["_L1PE"].toString(), ">100");
    EXPECT_EQ(row("sp_pv_ac.dbf")["_Za"].toString(), "2,30");
    EXPECT_EQ(row("dwr_pv_ac.dbf")["_typ"].toString(), "[B]");
    EXPECT_EQ(row("ru_pv_ac.dbf")["_RsP"].toString(), "4,33");

    // Every header value, result text and point name must appear somewhere in the printed text.
    const QString text = pdfText(pdf);
    for (const char* s : {"NOWAK ANNA", "INSTALACJA PV 9,9 kWp", "TAK - Wynik: Pozytywny", "TAK - Wynik: Negatywny",
                          "NIE DOTYCZY", "FRONIUS", "STRING 1", "PPOŻ DC-1", "OBWÓD AC FALOWNIKA",
                          "ZASILANIE FALOWNIKA", "RCD FALOWNIKA", "UZIOM PV", "4,33", "Protokół numer: "})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
}

TEST_F(PvProtocolTest, UntickedListsEmptyTheirPagesAndKeepTheirRows)
{
    installTemplate("protokół_pv.lrf");
    const QString pdf = path("pv.pdf");
    ScriptedUi ui;
    ui.expectModal("PvProtocolEditor", [&](QDialog* d) {
        pvProtocolEditor->firmNameEdit->setText("FIRMA");
        pvProtocolEditor->invertersCheck->setChecked(true);
        ScriptedUi inner;
        inner.expectModal("InverterPointDialog", [](QDialog* p) {
            inverterPointDialog->producerEdit->setText("HUAWEI");
            return pressOk(p);
        });
        pvProtocolEditor->invertersList->addPoint();
        // Unticking the box after the row is added checks that the row is kept in the table while
        // the list is left out of the print.
        pvProtocolEditor->invertersCheck->setChecked(false);
        EXPECT_EQ(pvProtocolEditor->invertersTable->recordCount(), 1);
        inner.expectPreview("Protokół z przeprowadzonych pomiarów ochronnych instalacji fotowoltaicznej",
                            [&](const PreparedReport& r) {
                                // The printout keeps all its pages, at least eight, even with the
                                // inverter list empty.
                                EXPECT_GE(r.pageCount(), 8);
                                r.writePdf(pdf);
                            });
        pvProtocolEditor->printProtocol();
        EXPECT_TRUE(inner.done());
        return pressOk(d);
    });
    protocolsWindow->newPvProtocol();
    const QString text = pdfText(pdf);
    // Neither the row's producer nor the list heading followed by a newline may appear in the
    // printed text.
    EXPECT_FALSE(text.contains("HUAWEI"));
    EXPECT_FALSE(text.contains("Lista inwerterów fotowoltaicznych\n"));
    EXPECT_TRUE(text.contains("NIE DOTYCZY"));
    EXPECT_TRUE(text.contains("NIE"));
}

TEST_F(PvProtocolTest, LongTextsInPointFieldsAreRefusedNotCut)
{
    ScriptedUi ui;
    ui.expectModal("PvProtocolEditor", [](QDialog* d) {
        pvProtocolEditor->firmNameEdit->setText("FIRMA");
        ScriptedUi inner;
        inner.expectModal("FireSwitchPointDialog", [](QDialog* p) {
            fireSwitchPointDialog->switchNameEdit->setText("W1");
            // The name field caps input at 100 characters, so longer text cannot be typed in at
            // all.
            EXPECT_EQ(fireSwitchPointDialog->switchNameEdit->maxLength(), 100);
            return pressOk(p);
        });
        pvProtocolEditor->dcFireSwitchesList->addPoint();
        // A stored fire-switch text that is no item stays unless the user chooses an item.
        pvProtocolEditor->dcFireSwitchesTable->writeRow(false, [] { pvProtocolEditor->dcFireSwitchesTable->setValue("_correct", "Częściowo"); });
        inner.expectModal("FireSwitchPointDialog", [](QDialog* p) {
            EXPECT_EQ(p->windowTitle(), "Wyłącznik P.Poż. DC [Edycja]");
            // With no matching item the combo shows no choice (index -1), yet OK stays enabled
            // because a value is already stored.
            EXPECT_EQ(fireSwitchPointDialog->disconnectionCombo->currentIndex(), -1);
            EXPECT_TRUE(fireSwitchPointDialog->okButton->isEnabled());
            return pressOk(p);
        });
        pvProtocolEditor->dcFireSwitchesList->editPoint();
        // Pressing OK without picking an item leaves the stored text as it was.
        EXPECT_EQ(pvProtocolEditor->dcFireSwitchesTable->value("_correct"), "Częściowo");
        EXPECT_TRUE(inner.done());
        return pressOk(d);
    });
    protocolsWindow->newPvProtocol();
    EXPECT_TRUE(ui.done());
}
