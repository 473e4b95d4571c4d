#include "platform/data/Dataset.h"
#include "platform/widgets/PointList.h"
#include "protocols/ProtocolTestUtil.h"
#include "protocols/Unit21.h"
#include "protocols/Unit22.h"
#include "protocols/Unit23.h"
#include "protocols/Unit25.h"
#include "protocols/Unit26.h"
#include "protocols/Unit41.h"
#include "protocols/Unit42.h"
#include "protocols/Unit43.h"
#include "protocols/Unit44.h"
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
    ui.expectModal("TForm41", [&](QDialog* d) {
        Form41->edit("Edit1")->setText("ELEKTRO-MAX");
        Form41->edit("Edit9")->setText("NOWAK ANNA");
        Form41->edit("Edit10")->setText("INSTALACJA PV 9,9 kWp");
        for (int i = 7; i <= 13; ++i)
            Form41->CheckBox[i]->setChecked(true);
        Form41->CheckBox[1]->setChecked(true);
        Form41->ComboBox[1]->setCurrentIndex(0);
        Form41->CheckBox[2]->setChecked(true);
        Form41->ComboBox[2]->setCurrentIndex(1);
        Form41->CheckBox[3]->setChecked(true);  // ticked without a result: the template's text

        ScriptedUi inner;
        inner.expectModal("TForm42", [](QDialog* p) {
            EXPECT_EQ(p->windowTitle(), "Nowy inwerter fotowoltaiczny");
            Form42->Edit1->setText("FRONIUS");
            Form42->Edit2->setText("SYMO 10.0-3-M");
            Form42->Edit3->setText("10");
            Form42->ComboBox1->setCurrentIndex(1);
            Form42->ComboBox2->setCurrentIndex(1);
            Form42->ComboBox3->setCurrentIndex(0);
            return pressOk(p);
        });
        Form41->List[1]->AddPoint();
        inner.expectModal("TForm43", [](QDialog* p) {
            EXPECT_EQ(p->windowTitle(), "Badanie rezystancji izolacji obwodów DC");
            Form43->Edit1->setText("STRING 1");
            Form43->Edit2->setText(">100");
            Form43->Edit3->setText(">100");
            Form43->Edit5->setText("1000");
            Form43->ComboBox1->setCurrentIndex(0);
            return pressOk(p);
        });
        Form41->List[2]->AddPoint();
        inner.expectModal("TForm44", [](QDialog* p) {
            EXPECT_EQ(p->windowTitle(), "Wyłącznik P.Poż. DC");
            EXPECT_FALSE(Form44->Button1->isEnabled());
            Form44->Edit1->setText("PPOŻ DC-1");
            Form44->ComboBox1->setCurrentIndex(0);
            Form44->ComboBox2->setCurrentIndex(0);
            return pressOk(p);
        });
        Form41->List[3]->AddPoint();
        inner.expectModal("TForm22", [](QDialog* p) {
            EXPECT_EQ(p->windowTitle(), "Badanie rezystancji izolacji obwodów AC");
            Form22->Edit[1]->setText("OBWÓD AC FALOWNIKA");
            Form22->Edit[8]->setText(">100");
            return pressOk(p);
        });
        Form41->List[4]->AddPoint();
        inner.expectModal("TForm23", [](QDialog* p) {
            EXPECT_EQ(p->windowTitle(), "Badanie skuteczności przeciwporażeniowej");
            Form23->Edit1->setText("ZASILANIE FALOWNIKA");
            Form23->ComboBox2->setCurrentIndex(0);
            Form23->ComboBox4->setCurrentText("20");
            Form23->Edit4->setText("0,42");
            return pressOk(p);
        });
        Form41->List[5]->AddPoint();
        inner.expectModal("TForm25", [](QDialog* p) {
            EXPECT_EQ(p->windowTitle(), "Badanie działania wyłączników różnicowoprądowych");
            Form25->Edit[1]->setText("RCD FALOWNIKA");
            Form25->ComboBox2->setCurrentIndex(2);
            return pressOk(p);
        });
        Form41->List[6]->AddPoint();
        inner.expectModal("TForm26", [](QDialog* p) {
            EXPECT_EQ(p->windowTitle(), "Badanie rezystancji uziemienia");
            Form26->Edit[1]->setText("UZIOM PV");
            Form26->Edit[2]->setText("3,3333");
            Form26->Edit[3]->setText("1,3");
            Form26->ComputeRsCorrected();
            return pressOk(p);
        });
        Form41->List[7]->AddPoint();

        // The inverter delete question, answered No.
        inner.expectQuestion("Czy chcesz usunąć inwerter FRONIUS SYMO 10.0-3-M z listy protokołu?",
                             UiServices::Answer::No);
        Form41->List[1]->DeletePoint();
        inner.expectQuestion("Czy chcesz usunąć sprawdzany wyłącznik PPOŻ DC-1 z listy?", UiServices::Answer::No);
        Form41->List[3]->DeletePoint();

        // Print before OK: the header as typed.
        inner.expectPreview("Protokół z przeprowadzonych pomiarów ochronnych instalacji fotowoltaicznej",
                            [&](const PreparedReport& r) { r.writePdf(pdf); });
        Form41->findChild<QPushButton*>("SpeedButton3")->click();
        EXPECT_TRUE(inner.done());
        return pressOk(d);
    });
    Form21->ToolButton4Click();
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
    ui.expectModal("TForm41", [&](QDialog* d) {
        Form41->edit("Edit1")->setText("FIRMA");
        Form41->CheckBox[13]->setChecked(true);
        ScriptedUi inner;
        inner.expectModal("TForm42", [](QDialog* p) {
            Form42->Edit1->setText("HUAWEI");
            return pressOk(p);
        });
        Form41->List[1]->AddPoint();
        Form41->CheckBox[13]->setChecked(false);
        EXPECT_EQ(Form41->Dbf7Inw_pv->recordCount(), 1);
        inner.expectPreview("Protokół z przeprowadzonych pomiarów ochronnych instalacji fotowoltaicznej",
                            [&](const PreparedReport& r) {
                                EXPECT_GE(r.pageCount(), 8);
                                r.writePdf(pdf);
                            });
        Form41->SpeedButton3Click();
        EXPECT_TRUE(inner.done());
        return pressOk(d);
    });
    Form21->ToolButton4Click();
    const QString text = pdfText(pdf);
    EXPECT_FALSE(text.contains("HUAWEI"));
    EXPECT_FALSE(text.contains("Lista inwerterów fotowoltaicznych\n"));
    EXPECT_TRUE(text.contains("NIE DOTYCZY"));
    EXPECT_TRUE(text.contains("NIE"));
}

TEST_F(PvProtocolTest, LongTextsInPointFieldsAreRefusedNotCut)
{
    ScriptedUi ui;
    ui.expectModal("TForm41", [](QDialog* d) {
        Form41->edit("Edit1")->setText("FIRMA");
        ScriptedUi inner;
        inner.expectModal("TForm44", [](QDialog* p) {
            Form44->Edit1->setText("W1");
            EXPECT_EQ(Form44->Edit1->maxLength(), 100);
            return pressOk(p);
        });
        Form41->List[3]->AddPoint();
        // A stored fire-switch text that is no item stays unless the user chooses an item.
        Form41->Dbf2PPoz_pv_dc->writeRow(false, [] { Form41->Dbf2PPoz_pv_dc->setValue("_correct", "Częściowo"); });
        inner.expectModal("TForm44", [](QDialog* p) {
            EXPECT_EQ(p->windowTitle(), "Wyłącznik P.Poż. DC [Edycja]");
            EXPECT_EQ(Form44->ComboBox1->currentIndex(), -1);
            EXPECT_TRUE(Form44->Button1->isEnabled());
            return pressOk(p);
        });
        Form41->List[3]->EditPoint();
        EXPECT_EQ(Form41->Dbf2PPoz_pv_dc->value("_correct"), "Częściowo");
        EXPECT_TRUE(inner.done());
        return pressOk(d);
    });
    Form21->ToolButton4Click();
    EXPECT_TRUE(ui.done());
}
