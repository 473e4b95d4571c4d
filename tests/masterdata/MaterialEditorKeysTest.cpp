// The material editor and the quantity dialog driven as a user drives them: the focus moved by
// Tab, a mouse click or a short-cut, text typed and pasted key by key. What is stored is read
// back from the files with python3-dbfread.
#include "app/Program.h"
#include "app/SettingsWindow.h"
#include "app/JobsWindow.h"
#include "masterdata/RegisterTestUtil.h"
#include "masterdata/ClientsWindow.h"
#include "masterdata/ClientEditor.h"
#include "masterdata/WholesalerEditor.h"
#include "masterdata/StockWindow.h"
#include "masterdata/MaterialEditor.h"
#include "masterdata/StockRules.h"
#include "platform/data/FieldCaptions.h"
#include "platform/widgets/NumberField.h"
#include "platform/widgets/NameDialog.h"
#include "platform/widgets/DateDialog.h"
#include "platform/widgets/QuantityDialog.h"
#include "platform/widgets/Widgets.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace {

// Types `text` into whatever has the keyboard focus, key by key.
void typeKeys(const QString& text)
{
    for (QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

void showAndActivate(QWidget* w)
{
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

class MaterialEditorKeysTest : public AppTest {
protected:
    QString table() const { return path("datafile/materiały.dbf"); }
    QString producers() const { return path("datafile/producent.txt"); }
    QJsonObject lastRow() const
    {
        const QJsonArray rows = tableRows(table());
        return rows.isEmpty() ? QJsonObject() : rows.last().toObject();
    }
    // Enters a field as the user does: the focus moves in and the text is selected.
    static void enter(QWidget* field)
    {
        field->setFocus(Qt::TabFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(field))
            e->selectAll();
        else if (auto* c = qobject_cast<QComboBox*>(field))
            c->lineEdit()->selectAll();
    }
    // A new material "TRANSFORMATOR" in the shown editor `d`, its net price `net` typed key by key.
    static void typeNetPriceOfANewMaterial(QDialog* d, const char* net)
    {
        showAndActivate(d);
        materialEditor->nameEdit->setText("TRANSFORMATOR");
        enter(materialEditor->netPriceEdit);
        typeKeys(net);
    }
    // One digit more makes the net price too large: said once, no gross shown, OK off.
    static void oneDigitMoreIsTooLarge(ScriptedUi& ui)
    {
        ui.expectMessage("Kwota lub ilość jest zbyt duża.");
        typeKeys("0");
        EXPECT_TRUE(ui.done());
        EXPECT_EQ(materialEditor->grossPriceEdit->text(), "");
        EXPECT_FALSE(materialEditor->okButton->isEnabled());
    }
};

// The producer typed is added to datafile/producent.txt however the list is left: Tab, a
// click into another field, Enter (OK at once) and Alt+O.
TEST_F(MaterialEditorKeysTest, AProducerIsKeptHoweverTheFieldIsLeft)
{
    struct Case {
        const char* how;
        const char* producer;
        std::function<void(QDialog*)> leave;
        bool closes;
    };
    const std::vector<Case> cases = {
        {"Tab", "HAGER", [](QDialog*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }, false},
        {"click elsewhere", "LEGRAND",
         [](QDialog*) { QTest::mouseClick(materialEditor->descriptionEdit, Qt::LeftButton, {}, QPoint(5, 5)); }, false},
        {"Enter", "EATON", [](QDialog*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }, true},
        {"Alt+O", "ABB",
         [](QDialog* d) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
             QTRY_VERIFY(!d->isVisible());
         },
         true},
    };
    QStringList kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ScriptedUi ui;
        ui.expectModal("MaterialEditor", [&](QDialog* d) {
            showAndActivate(d);
            materialEditor->nameEdit->setText("KABEL");
            enter(materialEditor->producerCombo);
            typeKeys(QString::fromLatin1(c.producer).toLower());
            EXPECT_EQ(materialEditor->producerCombo->currentText(), c.producer);
            c.leave(d);
            kept << c.producer;
            EXPECT_EQ(fileBytes(producers()), (kept.join("\r\n") + "\r\n").toUtf8());
            EXPECT_EQ(d->isVisible(), !c.closes);
            if (!c.closes)
                materialEditor->cancelButton->click();
            return -1;
        });
        stockWindow->addRow();
        if (c.closes) {
            EXPECT_EQ(lastRow()["_producent"].toString(), c.producer);
        }
    }
    EXPECT_EQ(tableRows(table()).size(), 2);
}

// OK by the button, by Enter in the price box and by Alt+O store the same normalised texts:
// prices as money, the rate as a whole number, the gross computed from what is stored.
TEST_F(MaterialEditorKeysTest, EveryWayToOkStoresTheSameNormalisedTexts)
{
    struct Case {
        const char* how;
        std::function<void(QDialog*)> ok;
    };
    const std::vector<Case> cases = {
        {"button", [](QDialog*) { QTest::mouseClick(materialEditor->okButton, Qt::LeftButton); }},
        {"Enter", [](QDialog*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"Alt+O",
         [](QDialog* d) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
             QTRY_VERIFY(!d->isVisible());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ScriptedUi ui;
        ui.expectModal("MaterialEditor", [&](QDialog* d) {
            showAndActivate(d);
            materialEditor->nameEdit->setText(QStringLiteral("WYŁĄCZNIK %1").arg(c.how));
            enter(materialEditor->vatRateEdit);
            typeKeys("05");
            enter(materialEditor->purchasePriceEdit);
            typeKeys("1,5");
            enter(materialEditor->netPriceEdit);
            typeKeys("2,5");  // the focus stays in the net price
            c.ok(d);
            EXPECT_FALSE(d->isVisible());
            return -1;
        });
        stockWindow->addRow();
        const QJsonObject r = lastRow();
        EXPECT_EQ(r["_naz_tow"].toString(), QStringLiteral("WYŁĄCZNIK %1").arg(c.how).toUpper());
        EXPECT_EQ(r["_ce_zak_ne"].toString(), "1,50");
        EXPECT_EQ(r["_cena_nett"].toString(), "2,50");
        EXPECT_EQ(r["_st_vat"].toString(), "5");
        EXPECT_EQ(r["_cena_brut"].toString(), grossFromNet("2,50", "5"));
    }
    EXPECT_EQ(tableRows(table()).size(), 3);
}

// A net price whose gross does not fit says so once, shows no gross and keeps OK disabled;
// one digit less makes it valid again and the gross stored is the one of the stored net.
TEST_F(MaterialEditorKeysTest, ANetPriceTooLargeForItsGrossDisablesOk)
{
    ScriptedUi ui;
    ui.expectModal("MaterialEditor", [&ui](QDialog* d) {
        typeNetPriceOfANewMaterial(d, "90000000000000");
        EXPECT_TRUE(materialEditor->okButton->isEnabled());
        EXPECT_EQ(materialEditor->grossPriceEdit->text(), grossFromNet("90000000000000", "23"));
        oneDigitMoreIsTooLarge(ui);
        typeKeys("0");  // not a number any more: no second message
        EXPECT_FALSE(materialEditor->okButton->isEnabled());
        QTest::keyClick(materialEditor->netPriceEdit, Qt::Key_Return);  // refused while OK is off
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(materialEditor->netPriceEdit, Qt::Key_Backspace);
        QTest::keyClick(materialEditor->netPriceEdit, Qt::Key_Backspace);
        EXPECT_TRUE(materialEditor->okButton->isEnabled());
        EXPECT_EQ(materialEditor->grossPriceEdit->text(), grossFromNet("90000000000000", "23"));
        QTest::keyClick(materialEditor->netPriceEdit, Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
        return -1;
    });
    stockWindow->addRow();
    const QJsonObject r = lastRow();
    EXPECT_EQ(r["_cena_nett"].toString(), "90000000000000,00");
    EXPECT_EQ(r["_cena_brut"].toString(), grossFromNet("90000000000000,00", "23"));
}

// A net price too long to hold (16 digits): no gross is shown, never the gross of the shorter
// number typed before, "Kwota lub ilość jest zbyt duża." is said once and OK stays off.
TEST_F(MaterialEditorKeysTest, ANetPriceTooLongToHoldShowsNoGrossAndSaysSo)
{
    ScriptedUi ui;
    ui.expectModal("MaterialEditor", [&ui](QDialog* d) {
        typeNetPriceOfANewMaterial(d, "500000000000000");
        EXPECT_EQ(materialEditor->grossPriceEdit->text(), "615000000000000,00");
        oneDigitMoreIsTooLarge(ui);
        typeKeys("000");  // still too large: no second message
        EXPECT_EQ(materialEditor->grossPriceEdit->text(), "");
        QTest::keyClick(materialEditor->netPriceEdit, Qt::Key_Return);  // refused while OK is off
        EXPECT_TRUE(d->isVisible());
        return 2;
    });
    stockWindow->addRow();
    EXPECT_TRUE(ui.done());
    EXPECT_TRUE(tableRows(table()).isEmpty());
}

// A fifth decimal is refused where it is typed or pasted, in a quantity and in a price, with
// a message; nothing is rounded behind the user's back.
TEST_F(MaterialEditorKeysTest, AFifthDecimalIsRefusedWhereItIsTyped)
{
    struct Case {
        const char* name;
        QWidget* window;
        QLineEdit* field;
    };
    for (const Case& c : {Case{"quantity", quantityDialog, quantityDialog->quantityEdit}, Case{"net price", materialEditor, materialEditor->netPriceEdit},
                          Case{"purchase price", materialEditor, materialEditor->purchasePriceEdit}}) {
        SCOPED_TRACE(c.name);
        showAndActivate(c.window);
        enter(c.field);
        ScriptedUi ui;
        typeKeys("0,1234");
        ui.expectMessage(kTooManyDecimalsMessage);
        typeKeys("5");
        EXPECT_TRUE(ui.done());
        EXPECT_EQ(c.field->text(), "0,1234");
        // A paste that would give five decimals is refused whole.
        c.field->setCursorPosition(3);
        QApplication::clipboard()->setText("9");
        ui.expectMessage(kTooManyDecimalsMessage);
        QTest::keyClick(c.field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.field->text(), "0,1234");
        // Before the comma a digit is fine, and so is a comma that leaves four decimals.
        c.field->setCursorPosition(1);
        QTest::keyClick(c.field, Qt::Key_7);
        EXPECT_EQ(c.field->text(), "07,1234");
        c.field->setText("1234567");
        c.field->setCursorPosition(2);
        ui.expectMessage(kTooManyDecimalsMessage);
        QTest::keyClick(c.field, Qt::Key_Comma);
        EXPECT_EQ(c.field->text(), "1234567");
        c.field->setCursorPosition(3);
        QTest::keyClick(c.field, Qt::Key_Comma);
        EXPECT_EQ(c.field->text(), "123,4567");
        c.window->hide();
    }
}

// The whole quantity path of the stock: a quantity typed with five decimals cannot reach the
// stock; four are stored exactly.
TEST_F(MaterialEditorKeysTest, TheStockTakesAQuantityWithFourDecimalsExactly)
{
    ScriptedUi ui;
    ui.expectModal("MaterialEditor", [&ui](QDialog* d) {
        materialEditor->nameEdit->setText("PRZEWÓD");
        ui.expectModal("QuantityDialog", [&ui](QDialog* q) {
            showAndActivate(q);
            enter(quantityDialog->quantityEdit);
            typeKeys("0,1234");
            ui.expectMessage(kTooManyDecimalsMessage);
            typeKeys("5");
            QTest::keyClick(quantityDialog->quantityEdit, Qt::Key_Return);
            return -1;
        });
        materialEditor->addQuantityAction->trigger();
        EXPECT_EQ(materialEditor->quantityEdit->text(), "0,1234");
        return pressOk(d);
    });
    stockWindow->addRow();
    EXPECT_EQ(lastRow()["_ilosc"].toString(), "0,1234");
}

// A character the tables cannot hold is named whole (an emoji is two code units), in a
// message that names the field by its caption, never by its internal name.
TEST_F(MaterialEditorKeysTest, AnUnstorableCharacterIsShownWholeWithTheFieldCaption)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // U+1F600
    EXPECT_EQ(wholeCharacter("AB" + emoji + "C", emoji[1]), emoji);
    EXPECT_EQ(wholeCharacter("AB" + emoji + "C", emoji[0]), emoji);
    EXPECT_EQ(wholeCharacter(QString::fromUtf8("xe\xCC\x81y"), QChar(0x0301)), QString::fromUtf8("e\xCC\x81"));
    EXPECT_EQ(wholeCharacter("abc", QChar(u'z')), "z");

    // The material editor.
    {
        ScriptedUi ui;
        ui.expectModal("MaterialEditor", [&](QDialog* d) {
            materialEditor->nameEdit->setText("LAMPA " + emoji);
            ui.expectMessage("Pole „Nazwa materiału” zawiera znak „" + emoji +
                             "”, którego nie można zapisać. Usuń go lub zamień.");
            pressOk(d);
            EXPECT_EQ(d->result(), 0);
            return cancelDialog(d);
        });
        stockWindow->addRow();
    }
    // The client editor.
    {
        ScriptedUi ui;
        ui.expectModal("ClientEditor", [&](QDialog* d) {
            editOf(d, 2)->setText("KLIENT " + emoji);
            ui.expectMessage("Pole „Nazwa firmy/klienta” zawiera znak „" + emoji +
                             "”, którego nie można zapisać. Usuń go lub zamień.");
            pressOk(d);
            EXPECT_EQ(d->result(), 0);
            return cancelDialog(d);
        });
        clientsWindow->addRowButton->click();
    }
    // A job name: the register refuses it, with the caption, and nothing is left behind.
    clientsWindow->listTable->append();
    clientsWindow->listTable->setValue("_naz_klien", "ALFA");
    clientsWindow->listTable->post();
    {
        ScriptedUi ui;
        ui.expectModal("NameDialog", [&](QDialog*) {
            nameDialog->nameEdit->setText("DOM " + emoji);
            return acceptDialog(nameDialog);
        });
        ui.expectModal("ClientsWindow", [](QDialog*) {
            clientsWindow->listTable->locate("_naz_klien", "ALFA");
            return acceptDialog(clientsWindow);
        });
        ui.expectModal("DateDialog", [](QDialog*) { return acceptDialog(dateDialog); });
        ui.expectError("Pole „Nazwa roboty” zawiera znak „" + emoji + "”, którego nie można zapisać. Usuń go lub zamień.");
        jobsWindow->addRowButton->click();
    }
    EXPECT_EQ(tableRows(path("datafile/roboty.dbf")).size(), 0);
    EXPECT_EQ(QDir(path("data")).entryList(QDir::Files).size(), 0);
}

}  // namespace

namespace {
class AddressFieldTest : public AppTest {};
}  // namespace


// A letter whose capital the table cannot hold keeps its own form in the capital-letter fields:
// "µ" typed into the name stays "µ" (not the Greek capital "Μ", refused at OK), and is stored.
TEST_F(MaterialEditorKeysTest, ALetterWhoseCapitalCannotBeStoredKeepsItsForm)
{
    ScriptedUi ui;
    ui.expectModal("MaterialEditor", [&](QDialog* d) {
        showAndActivate(d);
        enter(materialEditor->nameEdit);
        for (QChar c : QStringLiteral("kondensator 10µF żółw"))
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        EXPECT_EQ(materialEditor->nameEdit->text(), QStringLiteral("KONDENSATOR 10µF ŻÓŁW"));
        QTest::mouseClick(materialEditor->okButton, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        return -1;
    });
    stockWindow->addRow();
    EXPECT_EQ(lastRow()["_naz_tow"].toString(), QStringLiteral("KONDENSATOR 10µF ŻÓŁW"));
}

// With no browser to open a search, the user is told so; nothing happens silently.
TEST_F(MaterialEditorKeysTest, AWebSearchWithNoBrowserSaysSo)
{
    const QString url = webSearchUrl("KABEL YDY").toString(QUrl::FullyEncoded);
    ScriptedUi ui;
    ui.expectModal("MaterialEditor", [&](QDialog* d) {
        materialEditor->nameEdit->setText("KABEL YDY");
        ui.expectUrl(url, false);
        ui.expectMessage("Nie można otworzyć adresu " + url +
                         ". Sprawdź, czy w systemie jest ustawiona domyślna przeglądarka internetowa.");
        materialEditor->searchNameButton->click();
        EXPECT_TRUE(ui.done());
        ui.expectUrl(url);  // with a browser: no message
        materialEditor->searchNameButton->click();
        return cancelDialog(d);
    });
    stockWindow->addRow();
}

// An e-mail box of the client and the wholesaler editors and of the settings window refuses a
// line break, typed or pasted (a pasted "Bcc:" line), with a message; the box keeps what it had.
TEST_F(AddressFieldTest, EmailBoxesRefuseLineBreaks)
{
    struct Case {
        const char* name;
        QDialog* editor;
        QLineEdit* email;
        QString typed;  // "Biuro@Alfa.pl" as the box keeps it
    };
    settingsWindow->pageStack->setCurrentWidget(settingsWindow->mailPage);
    settingsWindow->builtInAccountCheck->setChecked(false);  // the own account's boxes are enabled
    for (const Case& c : {Case{"client", clientEditor, clientEditor->editFor("_email"), "BIURO@ALFA.PL"},
                          Case{"wholesaler", wholesalerEditor, wholesalerEditor->editFor("_mail_hand"), "BIURO@ALFA.PL"},
                          Case{"settings: account", settingsWindow, settingsWindow->mailAddressEdit, "biuro@alfa.pl"},
                          Case{"settings: signature", settingsWindow, settingsWindow->signatureMailEdit, "biuro@alfa.pl"}}) {
        SCOPED_TRACE(c.name);
        showAndActivate(c.editor);
        c.email->setFocus();
        c.email->clear();
        ScriptedUi ui;
        QTest::keyClicks(c.email, "Biuro@Alfa.pl");
        EXPECT_EQ(c.email->text(), c.typed);
        for (const char* pasted : {"x@y.pl\r\nBcc: z@w.pl", "x@y.pl\nBcc: z@w.pl", "\t"}) {
            QApplication::clipboard()->setText(QString::fromLatin1(pasted));
            ui.expectMessage(kAddressControlMessage);
            QTest::keyClick(c.email, Qt::Key_V, Qt::ControlModifier);
            EXPECT_TRUE(ui.done());
            EXPECT_EQ(c.email->text(), c.typed);
        }
        // Through the box's own menu the paste is refused in the same way.
        ui.expectMessage(kAddressControlMessage);
        QApplication::clipboard()->setText("a@b.pl\r\n");
        c.email->paste();
        EXPECT_EQ(c.email->text(), c.typed);
        // A stored address is shown as it is.
        const QString stored = c.typed == c.typed.toUpper() ? "STARY@ADRES.PL" : "stary@adres.pl";
        c.email->setText(stored);
        EXPECT_EQ(c.email->text(), stored);
        c.editor->hide();
    }
}
