/*
 * Tests for the wholesaler register, run against the DBF table behind `wholesalersWindow`.
 * `ScriptedUi` scripts each modal dialog or question that a window call opens, and `tableRows`
 * then checks what was stored. Rows are added through the editor dialog or written directly with
 * `addDirect`. The tests cover typed values being stored uppercase, the editor's per-field length
 * limits, Enter and Escape in the list grid, and the disabled buttons on an empty list.
 */
#include "app/MainWindow.h"
#include "masterdata/RegisterTestUtil.h"
#include "masterdata/WholesalersWindow.h"
#include "masterdata/WholesalerEditor.h"
#include "support/ScriptedUi.h"

#include <QFile>
#include <QTest>
#include <QToolButton>

namespace {
// Column names in editor order: `editOf(d, n)` edits `kFields[n - 1]`, which the first test relies
// on when it compares the dialog to the stored row.
const QStringList kFields = {"_nip", "_naz_hurt", "_adres", "_kod", "_poczta",
                             "_telefon", "_naz_hand", "_tel_hand", "_mail_hand"};

// Writes a row without opening the editor, setting `kFields[i]` to `values[i]` by position, so
// only as many leading fields as there are values are set.
void addDirect(const QStringList& values)
{
    wholesalersWindow->writeRow(true, [&] {
        for (int i = 0; i < values.size(); ++i)
            wholesalersWindow->listTable->setValue(kFields[i], values[i]);
    });
}
}  // namespace

class WholesalersTest : public AppTest {
protected:
    // The table file that `tableRows` reads to check what the window stored.
    QString table() const { return path("datafile/hurtownie.dbf"); }
};

TEST_F(WholesalersTest, AddEditDeleteThroughTheWindow)
{
    const QStringList typed = {"PL5270001122", "ELEKTRO-HURT SP. Z O.O.", "UL. PRĄDOWA 7", "02-222", "WARSZAWA",
                               "221234567", "PIOTR WÓJCIK", "601-20-30", "p.wojcik@elektro.pl"};
    {
        ScriptedUi ui;
        ui.expectModal("WholesalerEditor", [&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Dodawanie nowej hurtowni");
            for (int n = 1; n <= 9; ++n) {
                EXPECT_TRUE(editOf(d, n)->text().isEmpty()) << n;
                editOf(d, n)->setText(typed[n - 1].toUpper());
            }
            return pressOk(d);
        });
        wholesalersWindow->addRow();
    }
    QJsonArray rows = tableRows(table());
    ASSERT_EQ(rows.size(), 1);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(rows[0].toObject()[kFields[i]].toString(), typed[i].toUpper()) << kFields[i].toStdString();

    {
        ScriptedUi ui;
        ui.expectModal("WholesalerEditor", [&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Edycja danych hurtowni");
            for (int n = 1; n <= 9; ++n)
                EXPECT_EQ(editOf(d, n)->text(), typed[n - 1].toUpper()) << n;
            editOf(d, 9)->clear();
            QTest::keyClicks(editOf(d, 9), "zamowienia@elektro.pl");
            return pressOk(d);
        });
        wholesalersWindow->editWholesaler();
    }
    rows = tableRows(table());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()["_mail_hand"].toString(), "ZAMOWIENIA@ELEKTRO.PL");
    EXPECT_EQ(rows[0].toObject()["_naz_hand"].toString(), "PIOTR WÓJCIK");

    {
        // "Dodaj" after an edit starts with every field empty.
        ScriptedUi ui;
        ui.expectModal("WholesalerEditor", [](QDialog* d) {
            for (int n = 1; n <= 9; ++n)
                EXPECT_TRUE(editOf(d, n)->text().isEmpty()) << n;
            editOf(d, 2)->setText("HURTOWNIA B");
            return pressOk(d);
        });
        wholesalersWindow->addRow();
    }
    ASSERT_EQ(tableRows(table()).size(), 2);

    // Makes the first wholesaler the current row, so `deleteCurrentRow` removes it and asks about
    // it by name, leaving "HURTOWNIA B".
    ASSERT_TRUE(wholesalersWindow->listTable->locate("_naz_hurt", "ELEKTRO-HURT SP. Z O.O."));
    {
        ScriptedUi ui;
        ui.expectQuestion("Czy chcesz usunąć ELEKTRO-HURT SP. Z O.O. z bazy danych?", UiServices::Answer::Yes);
        wholesalersWindow->deleteCurrentRow();
    }
    rows = tableRows(table());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()["_naz_hurt"].toString(), "HURTOWNIA B");
}

TEST_F(WholesalersTest, EnterInTheGridChoosesEscCancels)
{
    addDirect({"1", "HURTOWNIA A", "", "", "", "", "JAN A", "", "A@A.PL"});
    addDirect({"2", "HURTOWNIA B", "", "", "", "", "JAN B", "", "B@B.PL"});
    {
        ScriptedUi ui;
        ui.expectModal("WholesalersWindow", [](QDialog*) {
            wholesalersWindow->listGrid->selectRow(1);
            QTest::keyClick(wholesalersWindow->listGrid, Qt::Key_Return);
            return -1;
        });
        ASSERT_TRUE(wholesalersWindow->choose());
        EXPECT_EQ(wholesalersWindow->listTable->value("_mail_hand"), "B@B.PL");
    }
    {
        ScriptedUi ui;
        ui.expectModal("WholesalersWindow", [](QDialog*) {
            wholesalersWindow->listGrid->selectRow(0);
            QTest::keyClick(wholesalersWindow->listGrid, Qt::Key_Escape);
            return -1;
        });
        EXPECT_FALSE(wholesalersWindow->choose());
        EXPECT_EQ(wholesalersWindow->result(), 2);
    }
}

TEST_F(WholesalersTest, EnterInAnEmptyListDoesNotChoose)
{
    // With no rows, OK, edit and delete start disabled.
    EXPECT_FALSE(wholesalersWindow->okButton->isEnabled());
    EXPECT_FALSE(wholesalersWindow->deleteRowButton->isEnabled());
    EXPECT_FALSE(wholesalersWindow->editRowButton->isEnabled());
    ScriptedUi script;
    script.expectModal("WholesalersWindow", [](QDialog*) {
        QTest::keyClick(wholesalersWindow->listGrid, Qt::Key_Return);
        // Enter on an empty grid leaves `result` at 0, so nothing is chosen and the window stays
        // open until Escape.
        EXPECT_EQ(wholesalersWindow->result(), 0);
        QTest::keyClick(wholesalersWindow->listGrid, Qt::Key_Escape);
        return -1;
    });
    EXPECT_EQ(ui().showModal(wholesalersWindow), 2);
    // The main window's entry shows the same window.
    script.expectModal("WholesalersWindow", [](QDialog* d) { return cancelDialog(d); });
    mainWindow->showWholesalersWindow();
}

TEST_F(WholesalersTest, EditorTakesAnyKeyWithinTheFieldWidths)
{
    ScriptedUi ui;
    ui.expectModal("WholesalerEditor", [](QDialog* d) {
        auto* ok = d->findChild<QPushButton*>("okButton");
        // OK starts disabled; one character in any single field enables it, and clearing that
        // field disables it again.
        EXPECT_FALSE(ok->isEnabled());
        for (int n = 1; n <= 9; ++n) {
            QTest::keyClicks(editOf(d, n), "x");
            EXPECT_TRUE(ok->isEnabled()) << n;
            editOf(d, n)->clear();
            EXPECT_FALSE(ok->isEnabled()) << n;
        }
        struct Case {
            int edit;
            const char* typed;
            const char* kept;
        };
        // Each case clears one edit, types into it, and expects the uppercased text cut to that
        // field's width. For example, the 15 characters "PL1234567890123" keep only the first 13,
        // and the 47-character mail address in edit 9 is kept whole.
        const Case cases[] = {
            {1, "pl 527-10", "PL 527-10"},             // any key
            {1, "PL1234567890123", "PL12345678901"},   // 13 characters
            {4, "ab-1234", "AB-123"},                   // 6 characters
            {6, "+48 22 123 45", "+48 22 12"},          // 9 characters
            {8, "tel. 601 20 30", "TEL. 601 "},         // 9 characters
            {9, "handlowiec@hurtownia-elektryczna.example.com.pl", "HANDLOWIEC@HURTOWNIA-ELEKTRYCZNA.EXAMPLE.COM.PL"},
        };
        for (const Case& c : cases) {
            editOf(d, c.edit)->clear();
            QTest::keyClicks(editOf(d, c.edit), c.typed);
            EXPECT_EQ(editOf(d, c.edit)->text(), c.kept) << c.edit << " " << c.typed;
        }
        // Types 90 characters into edit 7, of which only 80 are kept.
        QTest::keyClicks(editOf(d, 7), QByteArray(90, 'n').constData());
        EXPECT_EQ(editOf(d, 7)->text().size(), 80);
        return pressOk(d);
    });
    wholesalersWindow->addRow();
    const QJsonObject r = tableRows(table())[0].toObject();
    // Edit 8 showed "TEL. 601 " with a trailing space, but the stored value has no trailing space.
    EXPECT_EQ(r["_tel_hand"].toString(), "TEL. 601");
    EXPECT_EQ(r["_naz_hand"].toString(), QString(80, 'N'));
}
