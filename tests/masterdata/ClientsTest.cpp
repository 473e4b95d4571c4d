/*
 * Exercises the clients register through its real windows: ClientsWindow lists, filters and picks
 * rows of datafile/klienci.dbf, and ClientEditor is the modal form for one client whose seven
 * fields are reached as editOf(d, 1) to editOf(d, 7). Each dialog, question or message a step
 * opens must be announced to a ScriptedUi along with the script that answers it. Rows are set up
 * through the window or the editor and then read back from the file with tableRows or dbfreadJson,
 * so the checks cover what reached the disk. startProgram and destroyAllForms reopen or close the
 * program around changes to the file itself, and fileops::setFaultHook makes chosen writes fail.
 */
#include "app/Program.h"
#include "support/TestEnv.h"
#include "platform/data/TableStore.h"
#include "app/MainWindow.h"
#include "masterdata/RegisterTestUtil.h"
#include "masterdata/ClientsWindow.h"
#include "masterdata/ClientEditor.h"
#include "platform/data/FileOps.h"
#include "support/ScriptedUi.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <QToolButton>

namespace {
// One client's seven texts, in the same order as kFields and as the editor's fields 1 to 7.
struct Client {
    const char* nip;
    const char* name;
    const char* adres;
    const char* kod;
    const char* poczta;
    const char* tel;
    const char* email;
};

const char* const kFields[] = {"_nip", "_naz_klien", "_adres", "_kod", "_poczta", "_telefon", "_email"};

// Adds a row through the window's writeRow without opening the editor, so tests set up rows
// without a script; values go to fields by their position in kFields.
void addDirect(const Client& c)
{
    clientsWindow->writeRow(true, [&] {
        const char* values[] = {c.nip, c.name, c.adres, c.kod, c.poczta, c.tel, c.email};
        for (int i = 0; i < 7; ++i)
            clientsWindow->listTable->setValue(QString::fromLatin1(kFields[i]), QString::fromUtf8(values[i]));
    });
}

// Returns the first row with that client name, or an empty object when none matches, which isEmpty
// tells apart.
QJsonObject rowNamed(const QJsonArray& rows, const QString& name)
{
    for (const auto& r : rows)
        if (r.toObject()["_naz_klien"].toString() == name)
            return r.toObject();
    return {};
}
}  // namespace

class ClientsTest : public AppTest {
protected:
    QString table() const { return path("datafile/klienci.dbf"); }
    // An unreadable file gives an empty array, so byte comparisons still run.
    QByteArray fileBytes() const
    {
        QFile f(table());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ClientsTest, AddPresetsNameFromSearchBoxAndWritesEveryField)
{
    // Text in the search box becomes the editor's starting client name.
    clientsWindow->searchEdit->setText("NOWAK");
    ScriptedUi ui;
    ui.expectModal("ClientEditor", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Dodawanie nowego klienta");
        EXPECT_EQ(editOf(d, 2)->text(), "NOWAK");
        for (int n : {1, 3, 4, 5, 6, 7})
            EXPECT_TRUE(editOf(d, n)->text().isEmpty()) << n;
        // Filtered fields are typed key by key so their input rules act; the others are set
        // directly.
        QTest::keyClicks(editOf(d, 1), "527-10-20-300");
        editOf(d, 2)->setText("NOWAK ŁUKASZ");
        editOf(d, 3)->setText("UL. ŻÓŁTA 5");
        QTest::keyClicks(editOf(d, 4), "30-001");
        editOf(d, 5)->setText("KRAKÓW");
        // Nine characters, as many as the telephone field holds.
        QTest::keyClicks(editOf(d, 6), "600-100-2");
        QTest::keyClicks(editOf(d, 7), "nowak@example.pl");
        return pressOk(d);
    });
    clientsWindow->addRow();

    const QJsonArray rows = tableRows(table());
    ASSERT_EQ(rows.size(), 1);
    const QJsonObject r = rows[0].toObject();
    EXPECT_EQ(r["_nip"].toString(), "527-10-20-300");
    EXPECT_EQ(r["_naz_klien"].toString(), "NOWAK ŁUKASZ");
    EXPECT_EQ(r["_adres"].toString(), "UL. ŻÓŁTA 5");
    EXPECT_EQ(r["_kod"].toString(), "30-001");
    EXPECT_EQ(r["_poczta"].toString(), "KRAKÓW");
    EXPECT_EQ(r["_telefon"].toString(), "600-100-2");
    // Stored in upper case though typed in lower case.
    EXPECT_EQ(r["_email"].toString(), "NOWAK@EXAMPLE.PL");
    // The search stays as it was.
    EXPECT_EQ(clientsWindow->searchEdit->text(), "NOWAK");
}

TEST_F(ClientsTest, CancelledAddWritesNothing)
{
    // The whole file is compared, so not even the header may change on cancel.
    const QByteArray before = fileBytes();
    ScriptedUi ui;
    ui.expectModal("ClientEditor", [](QDialog* d) {
        editOf(d, 2)->setText("KOWALSKI");
        return cancelDialog(d);
    });
    clientsWindow->addRow();
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(ClientsTest, EditLoadsTheRowAndWritesItBackCancelWritesNothing)
{
    addDirect({"111", "KOWALSKI JAN", "UL. POLNA 1", "00-950", "WARSZAWA", "500600700", "JAN@KOWALSKI.PL"});
    addDirect({"222", "NOWAK ANNA", "UL. LEŚNA 2", "31-000", "KRAKÓW", "", ""});
    // Makes the second row current, which is the row editCurrentRow opens.
    ASSERT_TRUE(clientsWindow->listTable->locate("_naz_klien", "NOWAK ANNA"));

    const QByteArray before = fileBytes();
    {
        ScriptedUi ui;
        ui.expectModal("ClientEditor", [](QDialog* d) {
            editOf(d, 5)->setText("GDAŃSK");
            return cancelDialog(d);
        });
        clientsWindow->editCurrentRow();
    }
    EXPECT_EQ(fileBytes(), before);

    ScriptedUi ui;
    ui.expectModal("ClientEditor", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Edycja istniejącego klienta");
        const QStringList want = {"222", "NOWAK ANNA", "UL. LEŚNA 2", "31-000", "KRAKÓW", "", ""};
        for (int n = 1; n <= 7; ++n)
            EXPECT_EQ(editOf(d, n)->text(), want[n - 1]) << n;
        editOf(d, 5)->setText("GDAŃSK");
        QTest::keyClicks(editOf(d, 7), "anna@nowak.pl");
        return pressOk(d);
    });
    clientsWindow->editCurrentRow();

    const QJsonArray rows = tableRows(table());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rowNamed(rows, "NOWAK ANNA")["_poczta"].toString(), "GDAŃSK");
    EXPECT_EQ(rowNamed(rows, "NOWAK ANNA")["_email"].toString(), "ANNA@NOWAK.PL");
    EXPECT_EQ(rowNamed(rows, "KOWALSKI JAN")["_poczta"].toString(), "WARSZAWA");
}

TEST_F(ClientsTest, DeleteAsksWithTheNameAndActsOnlyOnYes)
{
    addDirect({"111", "KOWALSKI JAN", "", "", "", "", ""});
    addDirect({"222", "NOWAK ANNA", "", "", "", "", ""});
    ASSERT_TRUE(clientsWindow->listTable->locate("_naz_klien", "KOWALSKI JAN"));
    {
        ScriptedUi ui;
        // The question names the current row; answering No must leave both rows.
        ui.expectQuestion("Czy chcesz usunąć KOWALSKI JAN z bazy danych?", UiServices::Answer::No);
        clientsWindow->deleteCurrentRow();
    }
    EXPECT_EQ(tableRows(table()).size(), 2);
    {
        ScriptedUi ui;
        ui.expectQuestion("Czy chcesz usunąć KOWALSKI JAN z bazy danych?", UiServices::Answer::Yes);
        clientsWindow->deleteCurrentRow();
    }
    const QJsonArray rows = tableRows(table());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()["_naz_klien"].toString(), "NOWAK ANNA");
    // The record is marked deleted, not removed from the file.
    const QJsonArray deleted = QJsonDocument::fromJson(dbfreadJson(table(), true).toUtf8()).object()["rows"].toArray();
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted[0].toObject()["_naz_klien"].toString(), "KOWALSKI JAN");
}

TEST_F(ClientsTest, SearchByTaxNumberAndByNameFiltersAtOnce)
{
    addDirect({"123-456", "KOWALSKI JAN", "", "", "", "", ""});
    addDirect({"987-123", "NOWAK ANNA", "", "", "", "", ""});
    addDirect({"555-000", "NOWAKOWSKI PIOTR", "", "", "", "", ""});
    addDirect({"000-000", "nowak maria", "", "", "", "", ""});
    // The window starts in mode 1, the name column; mode 0 searches the tax number.
    ASSERT_EQ(clientsWindow->searchMode, 1);
    ASSERT_EQ(clientsWindow->searchColumnCombo->currentText(), "Nazwa klienta/firmy");

    struct Case {
        int mode;
        const char* text;
        QStringList names;
    };
    // Matching is by substring anywhere in the column, so 123 finds 123-456 and 987-123, and -000
    // finds both numbers ending that way.
    const Case cases[] = {
        {0, "123", {"KOWALSKI JAN", "NOWAK ANNA"}},
        {0, "-000", {"NOWAKOWSKI PIOTR", "nowak maria"}},
        {1, "NOWAK", {"NOWAK ANNA", "NOWAKOWSKI PIOTR"}},  // case-sensitive: "nowak maria" is not shown
        {1, "JAN", {"KOWALSKI JAN"}},
        {1, "ZIELIŃSKI", {}},
        {1, "", {"KOWALSKI JAN", "NOWAK ANNA", "NOWAKOWSKI PIOTR", "nowak maria"}},
    };
    for (const Case& c : cases) {
        clientsWindow->searchColumnCombo->setCurrentIndex(c.mode);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
        // the test emits it to switch the mode as a click would.
        emit clientsWindow->searchColumnCombo->activated(c.mode);
        clientsWindow->searchEdit->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(gridColumn(clientsWindow->listGrid, 1), c.names) << c.mode << " " << c.text;
        // OK, edit and delete are enabled only while rows are shown.
        EXPECT_EQ(clientsWindow->okButton->isEnabled(), !c.names.isEmpty());
        EXPECT_EQ(clientsWindow->deleteRowButton->isEnabled(), !c.names.isEmpty());
        EXPECT_EQ(clientsWindow->editRowButton->isEnabled(), !c.names.isEmpty());
    }

    // Changing the column filters again at once with the same text.
    clientsWindow->searchEdit->setText("123");
    EXPECT_TRUE(gridColumn(clientsWindow->listGrid, 1).isEmpty());  // no name holds 123
    clientsWindow->searchColumnCombo->setCurrentIndex(0);
    emit clientsWindow->searchColumnCombo->activated(0);
    EXPECT_EQ(clientsWindow->searchMode, 0);
    EXPECT_EQ(gridColumn(clientsWindow->listGrid, 1), QStringList({"KOWALSKI JAN", "NOWAK ANNA"}));

    // Typed text becomes upper case.
    clientsWindow->searchEdit->clear();
    EXPECT_FALSE(clientsWindow->listTable->filtered());
    clientsWindow->searchColumnCombo->setCurrentIndex(1);
    emit clientsWindow->searchColumnCombo->activated(1);
    QTest::keyClicks(clientsWindow->searchEdit, "kowal");
    // The box upper-cases each typed key before filtering.
    EXPECT_EQ(clientsWindow->searchEdit->text(), "KOWAL");
    EXPECT_EQ(gridColumn(clientsWindow->listGrid, 1), QStringList({"KOWALSKI JAN"}));
}

TEST_F(ClientsTest, RenamedClientLeavesTheListFilteredByTheOldName)
{
    addDirect({"1", "NOWAK ANNA", "", "", "", "", ""});
    addDirect({"2", "NOWAK JAN", "", "", "", "", ""});
    clientsWindow->searchEdit->setText("NOWAK");
    ASSERT_TRUE(clientsWindow->listTable->locate("_naz_klien", "NOWAK ANNA"));
    ScriptedUi ui;
    ui.expectModal("ClientEditor", [](QDialog* d) {
        editOf(d, 2)->setText("ZIELIŃSKA ANNA");
        return pressOk(d);
    });
    // The list keeps the old search text, so the renamed client no longer matches and drops out;
    // the cursor ends after the five search characters.
    clientsWindow->editClient();
    EXPECT_EQ(gridColumn(clientsWindow->listGrid, 1), QStringList({"NOWAK JAN"}));
    EXPECT_EQ(clientsWindow->searchEdit->cursorPosition(), 5);
    // The row is found by its new name and keeps its tax number.
    EXPECT_EQ(rowNamed(tableRows(table()), "ZIELIŃSKA ANNA")["_nip"].toString(), "1");
}

TEST_F(ClientsTest, ChooserGivesTheSelectedRowOnlyOnOk)
{
    addDirect({"1", "KOWALSKI JAN", "", "", "", "", "JAN@K.PL"});
    addDirect({"2", "NOWAK ANNA", "", "", "", "", "ANNA@N.PL"});
    clientsWindow->searchEdit->clear();
    {
        ScriptedUi ui;
        // choose runs the window modally; only OK makes it return true, and the selected row
        // becomes the table's current row.
        ui.expectModal("ClientsWindow", [](QDialog*) {
            clientsWindow->listGrid->selectRow(1);
            return pressOk(clientsWindow);
        });
        ASSERT_TRUE(clientsWindow->choose());
        EXPECT_EQ(clientsWindow->listTable->value("_naz_klien"), "NOWAK ANNA");
        EXPECT_EQ(clientsWindow->listTable->value("_email"), "ANNA@N.PL");
    }
    {
        // A double click edits the row and does not choose it; Anuluj gives no choice.
        ScriptedUi ui;
        // The double click opens the editor while the window is still shown, so the editor's
        // script runs inside this one; the window's result stays 0 until Anuluj closes it.
        ui.expectModal("ClientsWindow", [](QDialog*) {
            clientsWindow->listGrid->selectRow(0);
            emit clientsWindow->listGrid->rowDoubleClicked();
            EXPECT_EQ(clientsWindow->result(), 0);
            clientsWindow->cancelButton->click();
            return -1;
        });
        ui.expectModal("ClientEditor", [](QDialog* d) {
            EXPECT_EQ(editOf(d, 2)->text(), "KOWALSKI JAN");
            return cancelDialog(d);
        });
        EXPECT_FALSE(clientsWindow->choose());
        EXPECT_EQ(clientsWindow->result(), 2);
    }
}

TEST_F(ClientsTest, EmptyListOffersNoChoice)
{
    EXPECT_FALSE(clientsWindow->okButton->isEnabled());
    EXPECT_FALSE(clientsWindow->deleteRowButton->isEnabled());
    EXPECT_FALSE(clientsWindow->editRowButton->isEnabled());
    EXPECT_TRUE(clientsWindow->addRowButton->isEnabled());
    ScriptedUi ui;
    ui.expectModal("ClientsWindow", [](QDialog*) {
        // Neither Return nor done(mrOK) gives a choice while the list is empty.
        QTest::keyClick(clientsWindow->listGrid, Qt::Key_Return);
        clientsWindow->done(mrOK);
        emit clientsWindow->listGrid->rowDoubleClicked();  // nothing to edit: no editor opens
        return -1;
    });
    EXPECT_FALSE(clientsWindow->choose());
    EXPECT_NE(clientsWindow->result(), 1);
}

TEST_F(ClientsTest, MainWindowEntryEmptiesTheSearchBoxFirst)
{
    addDirect({"1", "KOWALSKI JAN", "", "", "", "", ""});
    addDirect({"2", "NOWAK ANNA", "", "", "", "", ""});
    clientsWindow->searchEdit->setText("NOWAK");
    ASSERT_EQ(clientsWindow->listTable->recordCount(), 1);
    ScriptedUi ui;
    ui.expectModal("ClientsWindow", [](QDialog*) {
        EXPECT_TRUE(clientsWindow->searchEdit->text().isEmpty());
        EXPECT_FALSE(clientsWindow->listTable->filtered());
        EXPECT_EQ(clientsWindow->listTable->recordCount(), 2);
        return cancelDialog(clientsWindow);
    });
    // The main window's entry point clears the search before showing the window, so a filter left
    // from an earlier visit cannot hide rows.
    mainWindow->showClientsWindow();
}

TEST_F(ClientsTest, EditorOkNeedsAnyFieldAndKeysAndWidthsFollowTheFields)
{
    ScriptedUi ui;
    ui.expectModal("ClientEditor", [](QDialog* d) {
        auto* ok = d->findChild<QPushButton*>("okButton");
        // OK is enabled by any one non-empty field and disabled again once all are empty.
        EXPECT_FALSE(ok->isEnabled());
        for (int n = 1; n <= 7; ++n) {
            editOf(d, n)->setText("1");
            EXPECT_TRUE(ok->isEnabled()) << n;
            editOf(d, n)->clear();
            EXPECT_FALSE(ok->isEnabled()) << n;
        }
        struct Case {
            int edit;
            QString typed;
            QString kept;
        };
        // Each filter drops keys it does not allow and stops taking keys once the field is full:
        // +48 600-100-200 loses the plus and the blank, and of 48600-100-200 only 48600-100 fits.
        const Case cases[] = {
            {1, "PL 527-10x20", "527-1020"},                  // NIP: digits and "-" only
            {1, "1234567890-1234", "1234567890-12"},          // 13 characters
            {4, "30-0015", "30-001"},                         // postcode: 6 characters
            {4, "ab30", "30"},
            {6, "+48 600-100-200", "48600-100"},              // telephone: 9 characters
            {2, "kowalski jan", "KOWALSKI JAN"},              // any key, upper case
            {7, "jan.kowalski@example.com", "JAN.KOWALSKI@EXAMPLE.COM"},
            {7, QString(60, 'a'), QString(50, 'A')},  // 50 characters
            {3, QString(70, 'b'), QString(50, 'B')},
        };
        for (const Case& c : cases) {
            QLineEdit* e = editOf(d, c.edit);
            e->clear();
            QTest::keyClicks(e, c.typed);
            EXPECT_EQ(e->text(), c.kept) << c.edit << " " << c.typed.toStdString();
            // Backspace works in the filtered fields too.
            QTest::keyClick(e, Qt::Key_Backspace);
            // chopped(1) removes the last character, so one Backspace must remove exactly one.
            EXPECT_EQ(e->text(), c.kept.chopped(1));
        }
        // A pasted telephone number keeps its digits and dashes, as many as the field holds.
        QGuiApplication::clipboard()->setText("tel. 600-100-200");
        editOf(d, 6)->clear();
        QTest::keyClick(editOf(d, 6), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(editOf(d, 6)->text(), "600-100-2");
        return cancelDialog(d);
    });
    clientsWindow->addRow();
}

TEST_F(ClientsTest, TextTheTableCannotHoldKeepsTheEditorOpen)
{
    ScriptedUi ui;
    // ui is captured so the expected message can be added from inside the editor's script, just
    // before the OK that raises it.
    ui.expectModal("ClientEditor", [&ui](QDialog* d) {
        editOf(d, 2)->setText("ZHANG 张");
        ui.expectMessage("Pole „Nazwa firmy/klienta” zawiera znak „张”, którego nie można zapisać. Usuń go lub zamień.");
        pressOk(d);
        // The refused OK leaves the result unset and the typed text in place.
        EXPECT_EQ(d->result(), 0);
        EXPECT_EQ(editOf(d, 2)->text(), "ZHANG 张");
        editOf(d, 2)->setText("ZHANG WEI");
        return pressOk(d);
    });
    clientsWindow->addRow();
    const QJsonArray rows = tableRows(table());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()["_naz_klien"].toString(), "ZHANG WEI");
}

// A clients table in code page 852 (from another installation): "€" has a byte in
// Windows-1250 but none in 852, so the editor refuses it at OK, keeps what was typed and
// nothing reaches the file.
TEST_F(ClientsTest, TextTheTablesOwnCodePageCannotHoldKeepsTheEditorOpen)
{
    // The forms are closed before the file changes and startProgram opens it afresh, so the
    // program reads the altered header.
    destroyAllForms();
    // The :: selects the free fileBytes taking a path, not the fixture's member of the same name.
    QByteArray bytes = ::fileBytes(table());
    // The header must reach the byte about to be overwritten.
    ASSERT_GT(bytes.size(), 29);
    bytes[29] = char(0x64);
    writeBytes(table(), bytes);
    startProgram();
    const QByteArray before = fileBytes();
    ScriptedUi ui;
    ui.expectModal("ClientEditor", [&ui](QDialog* d) {
        editOf(d, 2)->setText("SKLEP 5€");
        ui.expectMessage("Pole „Nazwa firmy/klienta” zawiera znak „€”, którego nie można zapisać. Usuń go lub zamień.");
        pressOk(d);
        EXPECT_EQ(d->result(), 0);
        EXPECT_EQ(editOf(d, 2)->text(), "SKLEP 5€");
        return cancelDialog(d);
    });
    clientsWindow->addRow();
    EXPECT_EQ(fileBytes(), before);
}

TEST(ClientsUpgrade, SixFieldTableComesBackWithSevenFieldsEveryRowKept)
{
    ProgramFolder folder;
    QDir().mkpath(folder.path("datafile"));
    // Dropping the last field of the current layout gives the six-field table that is upgraded.
    TableLayout old = layouts::clients();
    old.pop_back();  // the layout before e-mail addresses
    createTableFile(folder.path("datafile"), "klienci.dbf", old);
    const QString table = folder.path("datafile/klienci.dbf");
    {
        // The Dataset lives only in this block, so it is gone before startProgram upgrades the
        // file.
        Dataset ds;
        ds.setFilePath(table);
        ds.open();
        // Four rows, one later deleted: only three should survive, their Polish letters intact.
        const QStringList rows[] = {{"111", "KOWALSKI JAN", "UL. POLNA 1", "00-950", "WARSZAWA", "500600700"},
                                    {"222", "ŻÓŁKIEWSKA ŁUCJA", "UL. ŚLĄSKA 2", "40-001", "KATOWICE", ""},
                                    {"333", "USUNIĘTY", "", "", "", ""},
                                    {"", "BEZ NIP", "", "", "", "123"}};
        for (const QStringList& r : rows) {
            ds.append();
            for (int i = 0; i < 6; ++i)
                ds.setValue(old[static_cast<size_t>(i)].name, r[i]);
            ds.post();
        }
        ASSERT_TRUE(ds.locate("_naz_klien", "USUNIĘTY"));
        ds.remove();
    }

    startProgram();
    const auto doc = QJsonDocument::fromJson(dbfreadJson(table).toUtf8()).object();
    const QJsonArray fields = doc["fields"].toArray();
    ASSERT_EQ(fields.size(), 7);
    for (int i = 0; i < 7; ++i) {
        // Each field entry holds the name at index 0 and the width at index 2.
        EXPECT_EQ(fields[i].toArray()[0].toString(), layouts::clients()[static_cast<size_t>(i)].name);
        EXPECT_EQ(fields[i].toArray()[2].toInt(), layouts::clients()[static_cast<size_t>(i)].width);
    }
    const QJsonArray rows = doc["rows"].toArray();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toObject()["_telefon"].toString(), "500600700");
    EXPECT_EQ(rows[1].toObject()["_naz_klien"].toString(), "ŻÓŁKIEWSKA ŁUCJA");
    EXPECT_EQ(rows[1].toObject()["_adres"].toString(), "UL. ŚLĄSKA 2");
    EXPECT_EQ(rows[2].toObject()["_naz_klien"].toString(), "BEZ NIP");
    for (const auto& r : rows)
        EXPECT_EQ(r.toObject()["_email"].toString(), "");
    // Nothing of the rebuild is left behind, and the window works on the new table.
    EXPECT_EQ(QDir(folder.path("datafile")).entryList({"convert_klienci_tmp*"}, QDir::Files).size(), 0);
    EXPECT_EQ(clientsWindow->listTable->fieldCount(), 7);
    EXPECT_EQ(clientsWindow->listTable->recordCount(), 3);
    {
        ScriptedUi ui;
        ASSERT_TRUE(clientsWindow->listTable->locate("_naz_klien", "KOWALSKI JAN"));
        ui.expectModal("ClientEditor", [](QDialog* d) {
            QTest::keyClicks(editOf(d, 7), "jan@kowalski.pl");
            return pressOk(d);
        });
        // editClient on the upgraded table writes the new e-mail field, read back once the forms
        // are closed.
        clientsWindow->editClient();
    }
    destroyAllForms();
    EXPECT_EQ(tableRows(table)[0].toObject()["_email"].toString(), "JAN@KOWALSKI.PL");
}

// A write that fails (a full disk, a read-only folder) shows its error and opens the editor
// again with what was typed; once the disk takes it, OK stores the client.
TEST_F(ClientsTest, AFailedWriteKeepsTheEditorOpenWithWhatWasTyped)
{
    addDirect({"", "STARY", "", "", "", "", ""});
    const QByteArray before = fileBytes();
    bool failing = true;
    // The hook fails each Write step while failing is true; failing is captured by reference, so
    // the script can let the next write through.
    fileops::setFaultHook([&](fileops::Step step, const QString&) { return failing && step == fileops::Step::Write; });
    {
        ScriptedUi ui;
        ui.expectModal("ClientEditor", [](QDialog* d) {
            editOf(d, 2)->setText("NOWAK ŁUKASZ");
            editOf(d, 3)->setText("UL. ŻÓŁTA 5");
            return pressOk(d);
        });
        // The error names the table's file path in native form.
        ui.expectError("Błąd zapisu pliku: " + QDir::toNativeSeparators(table()));
        ui.expectModal("ClientEditor", [&](QDialog* d) {
            EXPECT_EQ(editOf(d, 2)->text(), "NOWAK ŁUKASZ");
            EXPECT_EQ(editOf(d, 3)->text(), "UL. ŻÓŁTA 5");
            EXPECT_EQ(fileBytes(), before);
            failing = false;
            return pressOk(d);
        });
        clientsWindow->addRow();
    }
    // Resetting the hook restores normal writes for the rest of this test and for later ones.
    fileops::setFaultHook({});
    EXPECT_EQ(rowNamed(tableRows(table()), "NOWAK ŁUKASZ")["_adres"].toString(), "UL. ŻÓŁTA 5");

    // An edit likewise: Anuluj after the failure leaves the row as it was.
    ASSERT_TRUE(clientsWindow->listTable->locate("_naz_klien", "STARY"));
    failing = true;
    fileops::setFaultHook([&](fileops::Step step, const QString&) { return failing && step == fileops::Step::Write; });
    {
        ScriptedUi ui;
        ui.expectModal("ClientEditor", [](QDialog* d) {
            editOf(d, 2)->setText("STARY ZMIENIONY");
            return pressOk(d);
        });
        ui.expectError("Błąd zapisu pliku");
        ui.expectModal("ClientEditor", [](QDialog* d) {
            EXPECT_EQ(editOf(d, 2)->text(), "STARY ZMIENIONY");
            return cancelDialog(d);
        });
        clientsWindow->editCurrentRow();
    }
    fileops::setFaultHook({});
    // The row still carries its old name, so the cancelled edit stored nothing.
    EXPECT_FALSE(rowNamed(tableRows(table()), "STARY").isEmpty());
}
