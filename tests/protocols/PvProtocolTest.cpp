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
    installTemplate("protokół_pv.lrf");
    const QString dir = path("protokoły_pv/" + numberOf(1) + "/");
    const QString pdf = qEnvironmentVariableIsSet("ZELVORA_KEEP_PDF") ? qEnvironmentVariable("ZELVORA_KEEP_PDF") + "/pv.pdf" : path("pv.pdf");
    ScriptedUi ui;
    ui.expectModal("PvProtocolEditor", [&](QDialog* d) {
        pvProtocolEditor->edit("Edit1")->setText("ELEKTRO-MAX");
        pvProtocolEditor->edit("Edit9")->setText("NOWAK ANNA");
        pvProtocolEditor->edit("Edit10")->setText("INSTALACJA PV 9,9 kWp");
        for (int i = 7; i <= 13; ++i)
            pvProtocolEditor->CheckBox[i]->setChecked(true);
        pvProtocolEditor->CheckBox[1]->setChecked(true);
        pvProtocolEditor->ComboBox[1]->setCurrentIndex(0);
        pvProtocolEditor->CheckBox[2]->setChecked(true);
        pvProtocolEditor->ComboBox[2]->setCurrentIndex(1);
        pvProtocolEditor->CheckBox[3]->setChecked(true);  // ticked without a result: the template's text

        ScriptedUi inner;
        inner.expectModal("InverterPointDialog", [](QDialog* p) {
            EXPECT_EQ(p->windowTitle(), "Nowy inwerter fotowoltaiczny");
            inverterPointDialog->Edit1->setText("FRONIUS");
            inverterPointDialog->Edit2->setText("SYMO 10.0-3-M");
            inverterPointDialog->Edit3->setText("10");
            inverterPointDialog->ComboBox1->setCurrentIndex(1);
            inverterPointDialog->ComboBox2->setCurrentIndex(1);
            inverterPointDialog->ComboBox3->setCurrentIndex(0);
            return pressOk(p);
        });
        pvProtocolEditor->List[1]->AddPoint();
        inner.expectModal("DcCircuitPointDialog", [](QDialog* p) {
            EXPECT_EQ(p->windowTitle(), "Badanie rezystancji izolacji obwodów DC");
            dcCircuitPointDialog->Edit1->setText("STRING 1");
            dcCircuitPointDialog->Edit2->setText(">100");
            dcCircuitPointDialog->Edit3->setText(">100");
            dcCircuitPointDialog->Edit5->setText("1000");
            dcCircuitPointDialog->ComboBox1->setCurrentIndex(0);
            return pressOk(p);
        });
        pvProtocolEditor->List[2]->AddPoint();
        inner.expectModal("FireSwitchPointDialog", [](QDialog* p) {
            EXPECT_EQ(p->windowTitle(), "Wyłącznik P.Poż. DC");
            EXPECT_FALSE(fireSwitchPointDialog->Button1->isEnabled());
            fireSwitchPointDialog->Edit1->setText("PPOŻ DC-1");
            fireSwitchPointDialog->ComboBox1->setCurrentIndex(0);
            fireSwitchPointDialog->ComboBox2->setCurrentIndex(0);
            return pressOk(p);
        });
        pvProtocolEditor->List[3]->AddPoint();
        inner.expectModal("InsulationPointDialog", [](QDialog* p) {
            EXPECT_EQ(p->windowTitle(), "Badanie rezystancji izolacji obwodów AC");
            insulationPointDialog->Edit[1]->setText("OBWÓD AC FALOWNIKA");
            insulationPointDialog->Edit[8]->setText(">100");
            return pressOk(p);
        });
        pvProtocolEditor->List[4]->AddPoint();
        inner.expectModal("LoopImpedancePointDialog", [](QDialog* p) {
            EXPECT_EQ(p->windowTitle(), "Badanie skuteczności przeciwporażeniowej");
            loopImpedancePointDialog->Edit1->setText("ZASILANIE FALOWNIKA");
            loopImpedancePointDialog->ComboBox2->setCurrentIndex(0);
            loopImpedancePointDialog->ComboBox4->setCurrentText("20");
            loopImpedancePointDialog->Edit4->setText("0,42");
            return pressOk(p);
        });
        pvProtocolEditor->List[5]->AddPoint();
        inner.expectModal("RcdPointDialog", [](QDialog* p) {
            EXPECT_EQ(p->windowTitle(), "Badanie działania wyłączników różnicowoprądowych");
            rcdPointDialog->Edit[1]->setText("RCD FALOWNIKA");
            rcdPointDialog->ComboBox2->setCurrentIndex(2);
            return pressOk(p);
        });
        pvProtocolEditor->List[6]->AddPoint();
        inner.expectModal("EarthingPointDialog", [](QDialog* p) {
            EXPECT_EQ(p->windowTitle(), "Badanie rezystancji uziemienia");
            earthingPointDialog->Edit[1]->setText("UZIOM PV");
            earthingPointDialog->Edit[2]->setText("3,3333");
            earthingPointDialog->Edit[3]->setText("1,3");
            earthingPointDialog->ComputeRsCorrected();
            return pressOk(p);
        });
        pvProtocolEditor->List[7]->AddPoint();

        // The inverter delete question, answered No.
        inner.expectQuestion("Czy chcesz usunąć inwerter FRONIUS SYMO 10.0-3-M z listy protokołu?",
                             UiServices::Answer::No);
        pvProtocolEditor->List[1]->DeletePoint();
        inner.expectQuestion("Czy chcesz usunąć sprawdzany wyłącznik PPOŻ DC-1 z listy?", UiServices::Answer::No);
        pvProtocolEditor->List[3]->DeletePoint();

        // Print before OK: the header as typed.
        inner.expectPreview("Protokół z przeprowadzonych pomiarów ochronnych instalacji fotowoltaicznej",
                            [&](const PreparedReport& r) { r.writePdf(pdf); });
        pvProtocolEditor->findChild<QPushButton*>("SpeedButton3")->click();
        EXPECT_TRUE(inner.done());
        return pressOk(d);
    });
    protocolsWindow->ToolButton4Click();
    EXPECT_TRUE(ui.done());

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
        pvProtocolEditor->edit("Edit1")->setText("FIRMA");
        pvProtocolEditor->CheckBox[13]->setChecked(true);
        ScriptedUi inner;
        inner.expectModal("InverterPointDialog", [](QDialog* p) {
            inverterPointDialog->Edit1->setText("HUAWEI");
            return pressOk(p);
        });
        pvProtocolEditor->List[1]->AddPoint();
        pvProtocolEditor->CheckBox[13]->setChecked(false);
        EXPECT_EQ(pvProtocolEditor->Dbf7Inw_pv->recordCount(), 1);
        inner.expectPreview("Protokół z przeprowadzonych pomiarów ochronnych instalacji fotowoltaicznej",
                            [&](const PreparedReport& r) {
                                EXPECT_GE(r.pageCount(), 8);
                                r.writePdf(pdf);
                            });
        pvProtocolEditor->SpeedButton3Click();
        EXPECT_TRUE(inner.done());
        return pressOk(d);
    });
    protocolsWindow->ToolButton4Click();
    const QString text = pdfText(pdf);
    EXPECT_FALSE(text.contains("HUAWEI"));
    EXPECT_FALSE(text.contains("Lista inwerterów fotowoltaicznych\n"));
    EXPECT_TRUE(text.contains("NIE DOTYCZY"));
    EXPECT_TRUE(text.contains("NIE"));
}

TEST_F(PvProtocolTest, LongTextsInPointFieldsAreRefusedNotCut)
{
    ScriptedUi ui;
    ui.expectModal("PvProtocolEditor", [](QDialog* d) {
        pvProtocolEditor->edit("Edit1")->setText("FIRMA");
        ScriptedUi inner;
        inner.expectModal("FireSwitchPointDialog", [](QDialog* p) {
            fireSwitchPointDialog->Edit1->setText("W1");
            EXPECT_EQ(fireSwitchPointDialog->Edit1->maxLength(), 100);
            return pressOk(p);
        });
        pvProtocolEditor->List[3]->AddPoint();
        // A stored fire-switch text that is no item stays unless the user chooses an item.
        pvProtocolEditor->Dbf2PPoz_pv_dc->writeRow(false, [] { pvProtocolEditor->Dbf2PPoz_pv_dc->setValue("_correct", "Częściowo"); });
        inner.expectModal("FireSwitchPointDialog", [](QDialog* p) {
            EXPECT_EQ(p->windowTitle(), "Wyłącznik P.Poż. DC [Edycja]");
            EXPECT_EQ(fireSwitchPointDialog->ComboBox1->currentIndex(), -1);
            EXPECT_TRUE(fireSwitchPointDialog->Button1->isEnabled());
            return pressOk(p);
        });
        pvProtocolEditor->List[3]->EditPoint();
        EXPECT_EQ(pvProtocolEditor->Dbf2PPoz_pv_dc->value("_correct"), "Częściowo");
        EXPECT_TRUE(inner.done());
        return pressOk(d);
    });
    protocolsWindow->ToolButton4Click();
    EXPECT_TRUE(ui.done());
}
