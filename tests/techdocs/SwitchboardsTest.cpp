// The switchboard register "Rozdzielnice elektryczne" walked as a user does: a switchboard
// created for a client (files, row and counter read back by python3-dbfread), entries typed in
// the entry dialog, moved, split by width, one width list rebuilt, the open switchboard closed by
// moving in the register, reopened, and chosen through the chooser call.
#include "app/Program.h"
#include "support/TestEnv.h"
#include "core/Errors.h"
#include "masterdata/RegisterTestUtil.h"
#include "masterdata/ClientsWindow.h"
#include "platform/data/IniFile.h"
#include "platform/data/Settings.h"
#include "support/mail/LocalServers.h"
#include "support/mail/MailAccount.h"
#include "platform/widgets/PointList.h"
#include "protocols/ProtocolServices.h"
#include "protocols/HouseProtocolEditor.h"
#include "protocols/ProtocolsWindow.h"
#include "platform/data/TableStore.h"
#include "platform/widgets/NameDialog.h"
#include "support/data/Faults.h"
#include "support/report/PdfWords.h"
#include "support/ScriptedUi.h"
#include "platform/widgets/DocumentRegister.h"
#include "techdocs/SwitchboardsWindow.h"
#include "techdocs/SwitchboardEntryDialog.h"
#include "trade/OffersWindow.h"
#include "platform/widgets/MemoDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <array>

namespace {
// Appends a new row to the clients register through writeRow(true, …). The tests use true for a
// new row and false for the current one. The name given here is what the client dialog later
// locates, and WholeUserPath shows that the mail is copied as typed into each switchboard row made
// for this client.
void addClient(const QString& name, const QString& mail)
{
    clientsWindow->writeRow(true, [&] {
        clientsWindow->listTable->setValue("_naz_klien", name);
        clientsWindow->listTable->setValue("_email", mail);
    });
}

// Scripts the three dialogs of a new switchboard: the client chosen by name, the job, the name.
void expectNewSwitchboard(ScriptedUi& ui, const QString& client, const QString& job, const QString& name)
{
    // The handler locates the client by name in the clients list before OK, so the new register
    // row takes that client's name and mail. If the locate fails, the expectation fails here and
    // OK is pressed on whatever row is current.
    ui.expectModal("ClientsWindow", [client](QDialog*) {
        EXPECT_TRUE(clientsWindow->listTable->locate("_naz_klien", client));
        return pressOk(clientsWindow);
    });
    // Both names come from the same NameDialog, and only its title tells them apart: first the
    // job, then the switchboard. A swapped order in newSwitchboard fails on the title instead of
    // silently storing the two names in each other's fields.
    ui.expectModal("NameDialog", [job](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Nazwa roboty elektrycznej");
        nameDialog->nameEdit->setText(job);
        return pressOk(d);
    });
    ui.expectModal("NameDialog", [name](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Nazwa rozdzielnicy elektrycznej");
        nameDialog->nameEdit->setText(name);
        return pressOk(d);
    });
}

// Types one entry into the entry dialog with the keyboard; `type` 0 Moduł, 1 ZUG; width "" none.
void expectEntry(ScriptedUi& ui, const QString& ozn, const QString& opis, int type, const QString& width)
{
    // The dialog opens with OK and the width box both disabled. Each Tab is checked to land on the
    // next box, so a change to the dialog's tab order fails in every test that adds an entry.
    ui.expectModal("SwitchboardEntryDialog", [=](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Rozdzielnica elektryczna");
        EXPECT_FALSE(switchboardEntryDialog->okButton->isEnabled());
        EXPECT_FALSE(switchboardEntryDialog->widthCombo->isEnabled());
        // The dialog is shown and made the active window so that key clicks and hasFocus behave as
        // they do for a user. Focus only moves inside the active window.
        d->show();
        QApplication::setActiveWindow(d);
        switchboardEntryDialog->designationEdit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(switchboardEntryDialog->designationEdit, ozn);
        QTest::keyClick(switchboardEntryDialog->designationEdit, Qt::Key_Tab);
        EXPECT_TRUE(switchboardEntryDialog->circuitNumberEdit->hasFocus());
        QTest::keyClicks(switchboardEntryDialog->circuitNumberEdit, "1");
        QTest::keyClick(switchboardEntryDialog->circuitNumberEdit, Qt::Key_Tab);
        EXPECT_TRUE(switchboardEntryDialog->descriptionEdit->hasFocus());
        switchboardEntryDialog->descriptionEdit->setText(opis);
        QTest::keyClick(switchboardEntryDialog->descriptionEdit, Qt::Key_Tab);
        QTest::keyClicks(switchboardEntryDialog->parametersEdit, "B16 1P");
        // Every text box is filled here, but OK is still off: a type has to be chosen before the
        // entry can be stored.
        EXPECT_FALSE(switchboardEntryDialog->okButton->isEnabled());
        QTest::keyClick(switchboardEntryDialog->parametersEdit, Qt::Key_Tab);
        EXPECT_TRUE(switchboardEntryDialog->typeCombo->hasFocus());
        // setCurrentIndex alone does not emit activated, which Qt sends only on user interaction,
        // so the signal is emitted by hand. The dialog's reaction to activated is what turns the
        // width box on for Moduł and off for ZUG.
        switchboardEntryDialog->typeCombo->setCurrentIndex(type);
        emit switchboardEntryDialog->typeCombo->activated(type);
        // An empty width leaves the width box as activated left it. For ZUG (type 1) the box is
        // disabled with index -1, as EntryDialogRules checks, so the stored width is empty.
        if (!width.isEmpty())
            switchboardEntryDialog->widthCombo->setCurrentIndex(switchboardEntryDialog->widthCombo->findText(width));
        EXPECT_TRUE(switchboardEntryDialog->okButton->isEnabled());
        return pressOk(d);
    });
}

// Collects one field of every row as text, in row order. A row without the field gives an empty
// string, so the list always has one item per row.
QStringList column(const QJsonArray& rows, const char* field)
{
    QStringList out;
    for (const auto& r : rows)
        out << r.toObject()[field].toString();
    return out;
}

// The six field names of every switchboard table, in file order. WholeUserPath compares each
// table's field list against it, and TheEntryDialogWithTheKeyboard reads a stored row field by
// field in this order.
const QStringList kSix = {"_ozn", "_nr_obwodu", "_opis", "_parametry", "_type", "_ilosc_pol"};
}  // namespace

// Fixture over AppTest. Its paths come from path() and the current year: num(n) is the n-th
// switchboard number of this year, dir(n) its folder under tablice, and reg() the register table.
// create and addEntry drive the window's own commands, each with a fresh ScriptedUi that answers
// their dialogs.
class SwitchboardsTest : public AppTest {
protected:
    QString year() const { return QString::number(QDate::currentDate().year()); }
    // For n = 3 this gives TE3- followed by the current year's four digits, the form
    // NumberFromCounterRowsAndFolders shows nextNumber producing.
    QString num(int n) const { return QStringLiteral("TE%1-").arg(n) + year(); }
    // Each switchboard keeps its layout and its width lists in a folder named after its number.
    QString dir(int n) const { return path("tablice/") + num(n); }
    QString reg() const { return path("tablice/tablice.dbf"); }

    // The ScriptedUi lives only for this call, so any dialog that newSwitchboard opens beyond the
    // three scripted ones is not answered here.
    void create(const QString& client, const QString& job, const QString& name)
    {
        ScriptedUi ui;
        expectNewSwitchboard(ui, client, job, name);
        switchboardsWindow->newSwitchboard();
    }
    void addEntry(const QString& ozn, const QString& opis, int type, const QString& width)
    {
        ScriptedUi ui;
        expectEntry(ui, ozn, opis, type, width);
        switchboardsWindow->addLayoutEntry();
    }
    // Reads the layout table from disk, not from the window's dataset, so each check sees what was
    // written to the file.
    QStringList layoutOpis(int n) const { return column(tableRows(dir(n) + "/" + num(n) + ".dbf"), "_opis"); }
    // The designations of width list w, 1 to 4, stored as modul{w}x.dbf in the switchboard's
    // folder. For example, w = 2 reads modul2x.dbf.
    QStringList widthOzn(int n, int w) const
    {
        return column(tableRows(dir(n) + QStringLiteral("/modul%1x.dbf").arg(w)), "_ozn");
    }
};

// Covers how nextNumber combines the tn.ini counter, the folders under tablice and the register
// rows, and what markNumberUsed writes back.
TEST_F(SwitchboardsTest, NumberFromCounterRowsAndFolders)
{
    const QString root = path("tablice");
    struct Case {
        const char* ini;  // tn.ini text; nullptr: no file
        const char* expected;
    };
    // Read with the asked day fixed. No file restarts at 1. A counter of an earlier year also
    // restarts at 1. A counter of the same year continues, so 12 gives 13. A counter whose year is
    // later still continues, so 7 gives 8. A No that is not a number counts as no counter.
    const Case cases[] = {{nullptr, "TE1-2025"},
                          {"[TN]\nNo=12\nNoY=2024\n", "TE1-2025"},
                          {"[TN]\nNo=12\nNoY=2025\n", "TE13-2025"},
                          {"[TN]\nNo=7\nNoY=2026\n", "TE8-2025"},
                          {"[TN]\nNo=abc\n", "TE1-2025"}};
    for (const Case& c : cases) {
        // The file is removed before every case, so a case without ini text really runs with no
        // counter file left over from the case before it.
        QFile::remove(root + "/tn.ini");
        if (c.ini)
            writeBytes(root + "/tn.ini", c.ini);
        // nextNumber gets a fixed day instead of today, so the expected numbers hold in any year
        // the test runs. The ini text goes into the failure message to name the failing case.
        EXPECT_EQ(switchboardsWindow->documentRegister->nextNumber(QDate(2025, 6, 1)), c.expected) << (c.ini ? c.ini : "-");
    }
    // A folder left behind and a deleted row of the year count; other years and foreign names do not.
    writeBytes(root + "/tn.ini", "[TN]\nNo=2\nNoY=2025\n");
    // With the counter at 2, a folder of the asked year numbered 5 lifts the next number to 6. The
    // earlier-year folder numbered 9, and the folder with a character after the year, are both
    // ignored.
    QDir().mkpath(root + "/TE5-2025");
    QDir().mkpath(root + "/TE9-2024");
    QDir().mkpath(root + "/TE77-2025x");
    EXPECT_EQ(switchboardsWindow->documentRegister->nextNumber(QDate(2025, 6, 1)), "TE6-2025");
    // A row written with number 8 and then removed still counts, and the next number becomes 9.
    // The register keeps deleted rows in its file, and nextNumber reads them.
    switchboardsWindow->writeRow(true, [] { switchboardsWindow->registerTable->setValue("_numer", "TE8-2025"); });
    switchboardsWindow->registerTable->remove();
    EXPECT_EQ(switchboardsWindow->documentRegister->nextNumber(QDate(2025, 6, 1)), "TE9-2025");
    // The counter after a creation: the number used and its own year.
    switchboardsWindow->documentRegister->markNumberUsed(switchboardsWindow->documentRegister->nextNumber(QDate(2025, 6, 1)));
    // Marking 9 used writes 9 to No, and NoY takes the year of the number used, not the year of
    // the clock.
    IniFile ini(root + "/tn.ini");
    EXPECT_EQ(ini.readString("TN", "No"), "9");
    EXPECT_EQ(ini.readString("TN", "NoY"), "2025");
}

TEST_F(SwitchboardsTest, WholeUserPath)
{
    // The mail is stored with its mixed case; the register row checked below holds it exactly as
    // typed.
    addClient("KOWALSKI JAN", "Jan@Kowalski.PL");
    addClient("NOWAK ANNA", "");
    create("KOWALSKI JAN", "DOM JEDNORODZINNY", "RG-1");

    // Files first: the folder with its five tables of six C100 fields, the row, the counter.
    const QStringList files = QDir(dir(1)).entryList(QDir::Files, QDir::Name);
    // Sorted by name, the folder must hold exactly the layout table named after the number and the
    // four width lists. Any extra or missing file fails the comparison.
    EXPECT_EQ(files, (QStringList{num(1) + ".dbf", "modul1x.dbf", "modul2x.dbf", "modul3x.dbf", "modul4x.dbf"}));
    for (const QString& f : files) {
        // Each table is read by python3-dbfread through dbfreadJson, a reader outside this
        // program, so the check covers the file format and not only this program's own table
        // layer. Each field arrives as an array of name, type and length.
        const QJsonObject t = QJsonDocument::fromJson(dbfreadJson(dir(1) + "/" + f).toUtf8()).object();
        QStringList names;
        for (const auto& fd : t["fields"].toArray()) {
            names << fd.toArray()[0].toString();
            EXPECT_EQ(fd.toArray()[1].toString(), "C");
            EXPECT_EQ(fd.toArray()[2].toInt(), 100);
        }
        EXPECT_EQ(names, kSix) << f.toStdString();
        // A dBASE file with no records is its 32-byte header, one 32-byte descriptor per field
        // (six here), the descriptor terminator byte and the end-of-file byte: 32 + 192 + 2 = 226
        // bytes.
        EXPECT_EQ(QFileInfo(dir(1) + "/" + f).size(), 32 + 32 * 6 + 1 + 1) << "empty table";
    }
    // The register gets one row per switchboard, holding the number, the client's name and mail,
    // the job, the switchboard name and the status Nie wysłana. The mail tests later write other
    // values into that status field.
    QJsonArray rows = tableRows(reg());
    ASSERT_EQ(rows.size(), 1);
    QJsonObject r = rows[0].toObject();
    EXPECT_EQ(r["_numer"].toString(), num(1));
    EXPECT_EQ(r["_nazwa_inw"].toString(), "KOWALSKI JAN");
    EXPECT_EQ(r["_mail"].toString(), "Jan@Kowalski.PL");
    EXPECT_EQ(r["_naz_rob"].toString(), "DOM JEDNORODZINNY");
    EXPECT_EQ(r["_tab_el"].toString(), "RG-1");
    EXPECT_EQ(r["_status"].toString(), "Nie wysłana");
    // After the first creation the counter holds 1, with the current year as NoY.
    IniFile ini(path("tablice/tn.ini"));
    EXPECT_EQ(ini.readString("TN", "No"), "1");
    EXPECT_EQ(ini.readString("TN", "NoY"), year());

    // The new switchboard is open: its commands enabled as far as its empty layout allows.
    EXPECT_EQ(switchboardsWindow->openNumber(), num(1));
    EXPECT_TRUE(switchboardsWindow->addEntryButton->isEnabled());
    // openNumber names the switchboard whose layout the window shows, and creation opens the new
    // one at once. Adding an entry is on, but print and send need rows in the layout, so both stay
    // off while it is empty.
    EXPECT_FALSE(switchboardsWindow->printButton->isEnabled());
    EXPECT_FALSE(switchboardsWindow->sendButton->isEnabled());

    // Two 1-module entries, one ZUG with no width, and one 2-module entry. The later split
    // therefore gives list 1 two rows, list 2 one row, and lists 3 and 4 none.
    addEntry("M1", "KUCHNIA", 0, "1");
    addEntry("Z", "ZŁĄCZE", 1, "");
    addEntry("M2", "ŁAZIENKA", 0, "2");
    addEntry("M3", "SALON", 0, "1");
    EXPECT_EQ(layoutOpis(1), (QStringList{"KUCHNIA", "ZŁĄCZE", "ŁAZIENKA", "SALON"}));
    // Row index 1 is the ZUG entry. Its type is stored as the text ZUG, its width is empty, and it
    // keeps the parameters that expectEntry typed.
    const QJsonObject z = tableRows(dir(1) + "/" + num(1) + ".dbf")[1].toObject();
    EXPECT_EQ(z["_type"].toString(), "ZUG");
    EXPECT_EQ(z["_ilosc_pol"].toString(), "");
    EXPECT_EQ(z["_parametry"].toString(), "B16 1P");
    // recNo is 0-based: 3 is the fourth row, the entry just added. With a row in the layout, print
    // is now on.
    EXPECT_EQ(switchboardsWindow->linesTable->recNo(), 3);  // the new entry is current
    EXPECT_TRUE(switchboardsWindow->printButton->isEnabled());
    EXPECT_FALSE(switchboardsWindow->moveEntryDownButton->isEnabled()) << "down at the last row";

    // Moves: SALON up once; the first row up changes nothing.
    switchboardsWindow->moveEntryUpButton->click();
    // The up button acted on SALON, the current row, and swapped it with the row above. The
    // current row follows the moved entry, as the value check shows.
    EXPECT_EQ(layoutOpis(1), (QStringList{"KUCHNIA", "ZŁĄCZE", "SALON", "ŁAZIENKA"}));
    EXPECT_EQ(switchboardsWindow->linesTable->value("_opis"), "SALON");
    switchboardsWindow->linesTable->first();
    // At the first row the up button is off, and calling moveEntry(true) directly, bypassing the
    // button, still leaves the order as it was.
    EXPECT_FALSE(switchboardsWindow->moveEntryUpButton->isEnabled());
    switchboardsWindow->moveEntry(true);
    EXPECT_EQ(layoutOpis(1), (QStringList{"KUCHNIA", "ZŁĄCZE", "SALON", "ŁAZIENKA"}));
    // A move whose second write fails puts the first row back and tells the user.
    switchboardsWindow->linesTable->moveTo(2);
    {
        // Row 2 is SALON. FailStep(2) makes the second file step of the swap fail. fired() proves
        // the fault was reached, so the unchanged order that follows comes from putting the first
        // row back, not from a move that never ran.
        ScriptedUi ui;
        ui.expectError(kSwapFailedMessage);
        faults::FailStep fail(2);
        switchboardsWindow->moveEntryUpButton->click();
        EXPECT_TRUE(fail.fired());
    }
    EXPECT_EQ(layoutOpis(1), (QStringList{"KUCHNIA", "ZŁĄCZE", "SALON", "ŁAZIENKA"}));
    // Back to M1, Z, M2, M3.
    switchboardsWindow->linesTable->moveTo(2);
    // Row 2 is SALON again. Moving it down swaps it with ŁAZIENKA and restores the order in which
    // the entries were added.
    switchboardsWindow->moveDownAction->trigger();
    EXPECT_EQ(layoutOpis(1), (QStringList{"KUCHNIA", "ZŁĄCZE", "ŁAZIENKA", "SALON"}));

    // Split by width, then list 2 rebuilt; "Dodaj wybrany" on ZUG does nothing.
    switchboardsWindow->linesTable->first();
    // addSelectedAction copies the current entry to the list of its width; M1 is a 1-module entry,
    // so it goes to list 1.
    switchboardsWindow->addSelectedAction->trigger();  // M1 to list 1
    EXPECT_EQ(widthOzn(1, 1), QStringList{"M1"});
    switchboardsWindow->splitLayoutAction->trigger();
    // After the split, list 1 holds M1 then M3 and M1 is not doubled, so the split does not simply
    // append to what a list already holds.
    EXPECT_EQ(widthOzn(1, 1), (QStringList{"M1", "M3"}));
    EXPECT_EQ(widthOzn(1, 2), QStringList{"M2"});
    EXPECT_TRUE(widthOzn(1, 3).isEmpty());
    EXPECT_TRUE(widthOzn(1, 4).isEmpty());
    // A width list row carries the entry's description as well as its designation.
    EXPECT_EQ(tableRows(dir(1) + "/modul2x.dbf")[0].toObject()["_opis"].toString(), "ŁAZIENKA");
    // In the layout order M1, Z, M2, M3, row 2 is M2. Adding it while the split list 2 already
    // holds it gives a duplicate, and the width tabs switch to index 1, the list just changed.
    switchboardsWindow->linesTable->moveTo(2);
    switchboardsWindow->addSelectedAction->trigger();  // M2 twice in list 2
    EXPECT_EQ(switchboardsWindow->widthTabs->currentIndex(), 1);
    EXPECT_EQ(widthOzn(1, 2), (QStringList{"M2", "M2"}));
    switchboardsWindow->widthTabs->setCurrentIndex(0);
    // rebuildWidthActions is 0-based, so index 1 rebuilds list 2 from the layout. That drops the
    // duplicate M2 and switches the tabs to that list, while list 1 stays as it was.
    switchboardsWindow->rebuildWidthActions[1]->trigger();  // "Dodaj 2-modułowe"
    EXPECT_EQ(switchboardsWindow->widthTabs->currentIndex(), 1);
    EXPECT_EQ(widthOzn(1, 2), QStringList{"M2"});
    EXPECT_EQ(widthOzn(1, 1), (QStringList{"M1", "M3"}));
    switchboardsWindow->linesTable->moveTo(1);
    // Row 1 is the ZUG entry, which has no width. Both list files are compared byte for byte
    // before and after, so any change to either list fails, not only an added row.
    const QByteArray lists = fileBytes(dir(1) + "/modul1x.dbf") + fileBytes(dir(1) + "/modul2x.dbf");
    switchboardsWindow->addSelectedAction->trigger();
    EXPECT_EQ(fileBytes(dir(1) + "/modul1x.dbf") + fileBytes(dir(1) + "/modul2x.dbf"), lists);
    // Width commands follow their lists: list 3 is empty.
    EXPECT_FALSE(switchboardsWindow->deleteWidthRowActions[2]->isEnabled());
    // The action arrays are 0-based: index 2 is list 3, which no entry fills, and index 1 is list
    // 2.
    EXPECT_FALSE(switchboardsWindow->printGlassActions[2]->isEnabled());
    EXPECT_TRUE(switchboardsWindow->deleteWidthRowActions[1]->isEnabled());
    EXPECT_TRUE(switchboardsWindow->printGlassActions[1]->isEnabled());

    // A second switchboard; then the register row of the first selected: nothing is open.
    create("NOWAK ANNA", "GARAŻ", "RG-2");
    // Creating a second switchboard opens it, with an empty layout grid.
    EXPECT_EQ(switchboardsWindow->openNumber(), num(2));
    EXPECT_EQ(switchboardsWindow->linesGrid->model()->rowCount(), 0);
    ASSERT_TRUE(switchboardsWindow->registerTable->locate("_tab_el", "RG-1"));
    // Locating another register row closes the open switchboard. The layout grid stays empty, and
    // every command that needs an open switchboard is off, including the split and the list
    // prints.
    EXPECT_FALSE(switchboardsWindow->switchboardOpen());
    EXPECT_EQ(switchboardsWindow->linesGrid->model()->rowCount(), 0);
    for (QToolButton* b : {switchboardsWindow->sendButton, switchboardsWindow->addEntryButton, switchboardsWindow->deleteEntryButton, switchboardsWindow->editEntryButton,
                           switchboardsWindow->printButton, switchboardsWindow->moveEntryUpButton, switchboardsWindow->moveEntryDownButton})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(switchboardsWindow->splitLayoutAction->isEnabled());
    EXPECT_FALSE(switchboardsWindow->printWidthPlainActions[0]->isEnabled());

    // Reopened by a double click.
    switchboardsWindow->openOnDoubleClick();
    // openOnDoubleClick opens the current register row, RG-1, and reads its layout and lists back
    // from its files. Grid column 2 is the description, and column 0 of a width grid is the
    // designation.
    EXPECT_EQ(switchboardsWindow->openNumber(), num(1));
    EXPECT_EQ(gridColumn(switchboardsWindow->linesGrid, 2), (QStringList{"KUCHNIA", "ZŁĄCZE", "ŁAZIENKA", "SALON"}));
    EXPECT_EQ(gridColumn(switchboardsWindow->widthGrids[0], 0), (QStringList{"M1", "M3"}));

    // The chooser: the row the user chose is opened and its descriptions come back in order.
    {
        ScriptedUi ui;
        // chooseSwitchboardCircuits shows the window as a modal chooser, and the handler picks
        // RG-2 before OK. The result is an optional list: set but empty for a switchboard without
        // entries, unset on cancel, as the third block checks.
        ui.expectModal("SwitchboardsWindow", [](QDialog* d) {
            EXPECT_TRUE(switchboardsWindow->registerTable->locate("_tab_el", "RG-2"));
            return pressOk(d);
        });
        const auto texts = switchboardsWindow->chooseSwitchboardCircuits();
        ASSERT_TRUE(texts);
        EXPECT_TRUE(texts->isEmpty());
        // The chosen switchboard is also left open in the window, so a choice replaces whatever
        // was open before.
        EXPECT_EQ(switchboardsWindow->openNumber(), num(2));
    }
    {
        // chooseSwitchboardDescriptions, called without a window object, ends in the same modal.
        // The one handler answers it, and RG-1's four descriptions come back in layout order.
        ScriptedUi ui;
        ui.expectModal("SwitchboardsWindow", [](QDialog* d) {
            EXPECT_TRUE(switchboardsWindow->registerTable->locate("_tab_el", "RG-1"));
            return pressOk(d);
        });
        // The protocol editors reach the same call.
        EXPECT_EQ(chooseSwitchboardDescriptions(), (QStringList{"KUCHNIA", "ZŁĄCZE", "ŁAZIENKA", "SALON"}));
    }
    {
        ScriptedUi ui;
        // Cancelling the chooser gives an unset result, not an empty list, so callers can tell a
        // cancel from a switchboard without entries.
        ui.expectModal("SwitchboardsWindow", [](QDialog* d) { return cancelDialog(d); });
        EXPECT_FALSE(switchboardsWindow->chooseSwitchboardCircuits());
    }
}

TEST_F(SwitchboardsTest, QuestionsAndDeletion)
{
    addClient("KOWALSKI JAN", "");
    create("KOWALSKI JAN", "DOM", "RG-1");
    addEntry("M1", "KUCHNIA", 0, "1");
    addEntry("M2", "SALON", 0, "1");
    // The first row is made current; both questions below name its description, KUCHNIA.
    switchboardsWindow->linesTable->first();
    {
        ScriptedUi ui;
        // Two answers for two calls: No leaves the entry in the layout, and Yes deletes it. Each
        // question names the entry by its description.
        ui.expectQuestion("Czy chcesz usunąć wpis \"KUCHNIA\" z rozdzielnicy elektrycznej?", UiServices::Answer::No);
        ui.expectQuestion("Czy chcesz usunąć wpis \"KUCHNIA\" z rozdzielnicy elektrycznej?", UiServices::Answer::Yes);
        switchboardsWindow->deleteCurrentEntry();
        EXPECT_EQ(layoutOpis(1), (QStringList{"KUCHNIA", "SALON"}));
        switchboardsWindow->deleteCurrentEntry();
        EXPECT_EQ(layoutOpis(1), QStringList{"SALON"});
    }
    {
        ScriptedUi ui;
        // Closed, meaning the question was dismissed, keeps the switchboard just as No would; only
        // the second call, answered Yes, deletes it.
        ui.expectQuestion("Czy chcesz usunąć rozdzielnicę elektryczną RG-1?", UiServices::Answer::Closed);
        ui.expectQuestion("Czy chcesz usunąć rozdzielnicę elektryczną RG-1?", UiServices::Answer::Yes);
        switchboardsWindow->deleteCurrentSwitchboard();
        EXPECT_EQ(tableRows(reg()).size(), 1);
        switchboardsWindow->deleteCurrentSwitchboard();
    }
    // The row, then its own tables, then its empty folder; all five tables closed.
    EXPECT_EQ(tableRows(reg()).size(), 0);
    // The switchboard's folder is removed together with its tables.
    EXPECT_FALSE(QFileInfo::exists(dir(1)));
    EXPECT_FALSE(switchboardsWindow->linesTable->active());
    // widthTables holds the four list datasets; together with linesTable these are the five tables
    // of a switchboard.
    for (Dataset* ds : switchboardsWindow->widthTables)
        EXPECT_FALSE(ds->active());
    // The number stays used.
    create("KOWALSKI JAN", "DOM", "RG-1");
    // The same client, job and name again give folder number 2: the deleted number 1 stays used,
    // because the deleted row is still counted.
    EXPECT_TRUE(QFileInfo::exists(dir(2)));
}

// A switchboard register in code page 852 (from another installation): a name with "€", which
// Windows-1250 has and 852 has not, is refused by the register's own code page before anything
// is made, and the dialog comes back with what was typed.
TEST_F(SwitchboardsTest, ANameTheRegistersOwnCodePageCannotHoldIsRefused)
{
    addClient("KOWALSKI JAN", "jan@x.pl");
    // Every form is destroyed so that the register is closed while its bytes are rewritten;
    // startProgram then opens it again with the changed header.
    destroyAllForms();
    QByteArray bytes = fileBytes(reg());
    // One header byte of the register is overwritten. bytes is kept to prove at the end that the
    // refused attempts wrote nothing to the file.
    bytes[29] = char(0x64);
    writeBytes(reg(), bytes);
    startProgram();
    {
        ScriptedUi ui;
        ui.expectModal("ClientsWindow", [](QDialog*) {
            clientsWindow->listTable->locate("_naz_klien", "KOWALSKI JAN");
            return pressOk(clientsWindow);
        });
        ui.expectModal("NameDialog", [](QDialog* d) {
            // The job name has € in it. The message names the field and the character, and the
            // dialog comes back holding the refused text.
            nameDialog->nameEdit->setText("CENA 5€");
            return pressOk(d);
        });
        ui.expectMessage("Pole „Nazwa roboty elektrycznej” zawiera znak „€”, którego nie można zapisać. Usuń go lub zamień.");
        ui.expectModal("NameDialog", [](QDialog* d) {
            EXPECT_EQ(nameDialog->nameEdit->text(), "CENA 5€");
            // An emoji in the job name is refused the same way. Cancelling the third dialog ends
            // newSwitchboard without a switchboard.
            nameDialog->nameEdit->setText("DOM 🔥");
            return pressOk(d);
        });
        ui.expectMessage("Pole „Nazwa roboty elektrycznej” zawiera znak „🔥”, którego nie można zapisać. Usuń go lub zamień.");
        ui.expectModal("NameDialog", [](QDialog* d) { return cancelDialog(d); });
        switchboardsWindow->newSwitchboard();
        // done() passes only when every scripted dialog and message was used, so a missing message
        // after a refusal fails here.
        EXPECT_TRUE(ui.done());
    }
    // The register is unchanged byte for byte and no counter file exists, so nothing was made
    // before the name was refused.
    EXPECT_EQ(fileBytes(reg()), bytes);
    EXPECT_FALSE(QFileInfo::exists(path("tablice/tn.ini")));
}

TEST_F(SwitchboardsTest, RegisterEditsAndTextLimits)
{
    addClient("KOWALSKI JAN", "jan@x.pl");
    addClient("NOWAK ANNA", "anna@x.pl");
    // 101 letters, one more than the 100 characters the name fields hold.
    const QString longName(101, QLatin1Char('A'));
    {
        ScriptedUi ui;
        ui.expectModal("ClientsWindow", [](QDialog*) {
            clientsWindow->listTable->locate("_naz_klien", "KOWALSKI JAN");
            return pressOk(clientsWindow);
        });
        // The box takes no more than the field holds: the 101st letter typed is not taken.
        ui.expectModal("NameDialog", [&](QDialog* d) {
            // maxLength equals the field length of 100, so typing 101 letters leaves 100 in the
            // box.
            EXPECT_EQ(nameDialog->nameEdit->maxLength(), 100);
            nameDialog->nameEdit->setFocus();
            QTest::keyClicks(nameDialog->nameEdit, longName);
            EXPECT_EQ(nameDialog->nameEdit->text(), QString(100, QLatin1Char('A')));
            nameDialog->nameEdit->setText("DOM 🔥");
            return pressOk(d);
        });
        ui.expectMessage("Pole „Nazwa roboty elektrycznej” zawiera znak „🔥”, którego nie można zapisać. Usuń go lub zamień.");
        ui.expectModal("NameDialog", [&](QDialog* d) {
            EXPECT_EQ(nameDialog->nameEdit->text(), "DOM 🔥");  // what was typed comes back
            // Ω is refused the same way as the emoji before it, and the dialog comes back with the
            // text.
            nameDialog->nameEdit->setText("DOM Ω");
            return pressOk(d);
        });
        ui.expectMessage("Pole „Nazwa roboty elektrycznej” zawiera znak „Ω”, którego nie można zapisać. Usuń go lub zamień.");
        ui.expectModal("NameDialog", [&](QDialog* d) {
            // 100 letters B fill the field exactly, so the job dialog closes. Cancelling the
            // switchboard-name dialog that follows leaves no row and no counter, as checked below.
            nameDialog->nameEdit->setText(QString(100, QLatin1Char('B')));
            return pressOk(d);
        });
        ui.expectModal("NameDialog", [&](QDialog* d) { return cancelDialog(d); });
        switchboardsWindow->newSwitchboard();
    }
    EXPECT_EQ(tableRows(reg()).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(path("tablice/tn.ini")));

    // The switchboard name holds <, ;, = and quotes; the register row reads it back exactly as
    // typed.
    create("KOWALSKI JAN", "DOM", "<<<;=\"RG/1\"");
    {
        ScriptedUi ui;
        ui.expectModal("ClientsWindow", [](QDialog*) {
            clientsWindow->listTable->locate("_naz_klien", "NOWAK ANNA");
            return pressOk(clientsWindow);
        });
        ui.expectModal("NameDialog", [](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Edycja nazwy roboty elektrycznej");
            EXPECT_EQ(nameDialog->nameEdit->text(), "DOM");
            nameDialog->nameEdit->setText("DOM I GARAŻ");
            return pressOk(d);
        });
        ui.expectModal("NameDialog", [](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Edycja nazwy rozdzielnicy elektrycznej");
            return cancelDialog(d);
        });
        // The three actions run in order, each with its scripted dialog. The investor change picks
        // the second client, the job edit starts from the stored DOM, and the switchboard-name
        // edit is cancelled.
        switchboardsWindow->changeInvestorAction->trigger();
        switchboardsWindow->changeJobNameAction->trigger();
        switchboardsWindow->changeSwitchboardNameAction->trigger();
    }
    const QJsonObject r = tableRows(reg())[0].toObject();
    // The investor change copies the new client's mail as well as the name. The cancelled edit
    // keeps the odd switchboard name, and no edit touches the status.
    EXPECT_EQ(r["_nazwa_inw"].toString(), "NOWAK ANNA");
    EXPECT_EQ(r["_mail"].toString(), "anna@x.pl");
    EXPECT_EQ(r["_naz_rob"].toString(), "DOM I GARAŻ");
    EXPECT_EQ(r["_tab_el"].toString(), "<<<;=\"RG/1\"");
    EXPECT_EQ(r["_status"].toString(), "Nie wysłana");
}

// The register's edit dialogs take no more than their field holds, and a text the register
// cannot hold is refused with a message naming the field, not the dialog.
TEST_F(SwitchboardsTest, EditDialogsTakeTheFieldLimitAndNameTheField)
{
    addClient("KOWALSKI JAN", "");
    create("KOWALSKI JAN", "DOM", "RG-1");
    struct Case {
        QAction* action;
        const char* title;
        const char* field;
    };
    // Each case runs one edit action. A refused Ω brings the dialog back with the text and the
    // same 100-character limit; then it is cancelled. The row is checked after both cases.
    for (const Case& c : {Case{switchboardsWindow->changeSwitchboardNameAction, "Edycja nazwy rozdzielnicy elektrycznej",
                               "Nazwa rozdzielnicy elektrycznej"},
                          Case{switchboardsWindow->changeJobNameAction, "Edycja nazwy roboty elektrycznej",
                               "Nazwa roboty elektrycznej"}}) {
        SCOPED_TRACE(c.title);
        ScriptedUi ui;
        ui.expectModal("NameDialog", [&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), c.title);
            EXPECT_EQ(nameDialog->nameEdit->maxLength(), 100);
            nameDialog->nameEdit->setText("RG Ω");
            return pressOk(d);
        });
        // The message uses the field's name, which differs from the dialog's title: Edycja … is
        // the title, and the field is named without it.
        ui.expectMessage(QStringLiteral("Pole „%1” zawiera znak „Ω”, którego nie można zapisać. Usuń go lub zamień.")
                             .arg(QString::fromUtf8(c.field)));
        ui.expectModal("NameDialog", [](QDialog* d) {
            EXPECT_EQ(nameDialog->nameEdit->text(), "RG Ω");
            EXPECT_EQ(nameDialog->nameEdit->maxLength(), 100);
            return cancelDialog(d);
        });
        c.action->trigger();
        EXPECT_TRUE(ui.done());
    }
    const QJsonObject r = tableRows(reg())[0].toObject();
    // Both refused edits were cancelled, so the row keeps the name and the job given at creation.
    EXPECT_EQ(r["_tab_el"].toString(), "RG-1");
    EXPECT_EQ(r["_naz_rob"].toString(), "DOM");
}

// A counter that cannot be written undoes the new switchboard whole, as every numbered document
// does: no live row, no folder, the error shown; its row stays deleted, so its number is never
// issued again, and the next attempt works.
TEST_F(SwitchboardsTest, CounterThatCannotBeWrittenUndoesTheNewSwitchboard)
{
    addClient("KOWALSKI JAN", "");
    int counterStep = 0;
    {
        // StepRecorder lists the file steps of one whole creation. The first step whose path ends
        // in tn.ini gives, 1-based, the step at which the counter is written.
        faults::StepRecorder rec;
        create("KOWALSKI JAN", "DOM", "RG-0");
        for (int i = 0; i < rec.count(); ++i)
            if (!counterStep && rec.steps()[static_cast<size_t>(i)].path.endsWith("tn.ini"))
                counterStep = i + 1;
    }
    // Without a counter step, FailStep(0) would test nothing, so the test stops here.
    ASSERT_GT(counterStep, 0);
    {
        ScriptedUi ui;
        expectNewSwitchboard(ui, "KOWALSKI JAN", "DOM", "RG-1");
        ui.expectError("");
        faults::FailStep fail(counterStep);
        // The button runs the same newSwitchboard path, and the fault fires when the counter is
        // written.
        switchboardsWindow->newSwitchboardButton->click();
        EXPECT_TRUE(fail.fired());
        EXPECT_TRUE(ui.done());
    }
    // Only RG-0 is live, no folder for number 2 exists, nothing is open, and the counter still
    // holds 1, the number RG-0 took.
    EXPECT_EQ(column(tableRows(reg()), "_tab_el"), QStringList{"RG-0"});
    EXPECT_FALSE(QFileInfo::exists(dir(2)));
    EXPECT_FALSE(switchboardsWindow->switchboardOpen());
    EXPECT_EQ(IniFile(path("tablice/tn.ini")).readString("TN", "No"), "1");

    create("KOWALSKI JAN", "DOM", "RG-2");
    // The next creation takes number 3: number 2 belongs to the failed attempt's deleted row,
    // which counts as used, just as NumberFromCounterRowsAndFolders shows for deleted rows.
    EXPECT_EQ(switchboardsWindow->openNumber(), num(3));
    EXPECT_EQ(column(tableRows(reg()), "_tab_el"), (QStringList{"RG-0", "RG-2"}));
}

TEST_F(SwitchboardsTest, SearchFilterCreationAndMissingFolder)
{
    addClient("KOWALSKI JAN", "");
    create("KOWALSKI JAN", "DOM", "RG-1");
    // Text in the search box filters the register grid, and GARAŻ matches no row.
    switchboardsWindow->searchEdit->setText("GARAŻ");
    EXPECT_EQ(switchboardsWindow->registerGrid->model()->rowCount(), 0);
    create("KOWALSKI JAN", "biuro", "RG-2");
    // Creating a switchboard empties the search box, so the new row shows with all the rest. Grid
    // column 2 is the switchboard name, and the new switchboard is open.
    EXPECT_TRUE(switchboardsWindow->searchEdit->text().isEmpty());
    EXPECT_EQ(gridColumn(switchboardsWindow->registerGrid, 2), (QStringList{"RG-1", "RG-2"}));
    EXPECT_EQ(switchboardsWindow->openNumber(), num(2));
    // Exact comparison: the box is upper case, the stored job is not.
    switchboardsWindow->writeRow(false, [] { switchboardsWindow->registerTable->setValue("_naz_rob", "biuro"); });
    // The writeRow(false, …) above rewrote the current row, which is the new one, storing its job
    // in lower case.
    switchboardsWindow->searchEdit->setText("BIURO");
    EXPECT_EQ(switchboardsWindow->registerGrid->model()->rowCount(), 0);
    switchboardsWindow->searchEdit->clear();

    // A missing tablice/ folder: a message, nothing asked, nothing written.
    switchboardsWindow->registerTable->close();
    // The register table was closed before its folder is removed, so no table of the program stays
    // open on the folder.
    QDir(path("tablice")).removeRecursively();
    ScriptedUi ui;
    // The message shows the folder path with the platform's native separators.
    ui.expectMessage("Brak katalogu " + QDir::toNativeSeparators(path("tablice")) +
                     ". Nie można dodać nowej rozdzielnicy elektrycznej.");
    switchboardsWindow->newSwitchboard();
    // newSwitchboard does not recreate the missing folder; the message is all it does.
    EXPECT_FALSE(QFileInfo::exists(path("tablice")));
}

TEST_F(SwitchboardsTest, OldRegisterIsUpgradedWithEveryRow)
{
    // The register file is rebuilt from the current layout minus its last field and filled with
    // two rows, the way an older installation's file would look.
    switchboardsWindow->registerTable->close();
    QFile::remove(reg());
    TableLayout five = layouts::switchboards();
    five.pop_back();  // no _status
    createTableFile(path("tablice"), "tablice.dbf", five);
    {
        // Leaving this block destroys ds before openRegister opens the same file.
        Dataset ds;
        ds.setFilePath(reg());
        ds.open();
        for (const char* n : {"TE1-2024", "TE2-2024"})
            ds.writeRow(true, [&] {
                ds.setValue("_numer", n);
                // Polish letters in the old rows check that the upgrade carries text over
                // unchanged.
                ds.setValue("_tab_el", QStringLiteral("RG ŻÓŁTA ") + n);
            });
    }
    // openRegister upgrades the file in place to six fields. Both rows keep their order and text
    // and get an empty status, and the window's table sees both.
    switchboardsWindow->openRegister();
    const QJsonObject t = QJsonDocument::fromJson(dbfreadJson(reg()).toUtf8()).object();
    EXPECT_EQ(t["fields"].toArray().size(), 6);
    EXPECT_EQ(column(t["rows"].toArray(), "_tab_el"), (QStringList{"RG ŻÓŁTA TE1-2024", "RG ŻÓŁTA TE2-2024"}));
    EXPECT_EQ(column(t["rows"].toArray(), "_status"), (QStringList{"", ""}));
    EXPECT_EQ(switchboardsWindow->registerTable->recordCount(), 2);
}

TEST_F(SwitchboardsTest, EachFailedFileStepLeavesNothingBehindThatBlocks)
{
    addClient("KOWALSKI JAN", "");
    int steps = 0;
    {
        // One full creation is recorded only to count its file steps; each of those steps is then
        // failed in turn below.
        faults::StepRecorder rec;
        create("KOWALSKI JAN", "DOM", "RG-0");
        steps = rec.count();
    }
    // The trailing note below lists what a creation writes; the loop fails each recorded step in
    // turn.
    ASSERT_GE(steps, 7);
    // The live register rows as this program's table layer reads them (python3-dbfread reads
    // them once at the end: a reader process per step would make the test slow).
    auto liveNumbers = [] {
        // Reads the live numbers through this program's table layer, skipping deleted rows, in
        // file order.
        QStringList out;
        const DbfTable& t = switchboardsWindow->registerTable->table();
        for (int r = 0; r < t.recordCount(); ++r)
            if (!t.isDeleted(r))
                out << t.text(r, t.fieldIndex("_numer"));
        return out;
    };  // folder, five tables, the row, the counter
    // For step i, that step fails during a creation. Then every live row must have its five files,
    // every folder must have a live row, and a normal creation must succeed with a number not used
    // before.
    for (int i = 1; i <= steps; ++i) {
        {
            ScriptedUi ui;
            expectNewSwitchboard(ui, "KOWALSKI JAN", "DOM", QStringLiteral("RG-%1").arg(i));
            ui.expectError("");
            faults::FailStep fail(i);
            switchboardsWindow->newSwitchboardButton->click();
            EXPECT_TRUE(fail.fired()) << i;
        }
        // Every register row has its five tables; every switchboard folder has its row.
        QStringList numbers = liveNumbers();
        for (const QString& n : numbers)
            for (const QString& f : QStringList{n + ".dbf", "modul1x.dbf", "modul2x.dbf", "modul3x.dbf", "modul4x.dbf"})
                EXPECT_TRUE(QFileInfo::exists(path("tablice/") + n + "/" + f)) << i << " " << n.toStdString();
        // Folders are listed without . and .., and each must be a live number; a folder left by
        // the failed attempt fails as a leftover.
        for (const QString& d : QDir(path("tablice")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            EXPECT_TRUE(numbers.contains(d)) << i << " leftover " << d.toStdString();
        // The next attempt works.
        const int before = static_cast<int>(numbers.size());
        create("KOWALSKI JAN", "DOM", QStringLiteral("RG-%1-OK").arg(i));
        numbers = liveNumbers();
        EXPECT_EQ(numbers.size(), before + 1) << i;
        // A set of the numbers as large as the list means no number was issued twice, even though
        // every failed attempt took one.
        EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), numbers.size()) << "a number twice at " << i;
        EXPECT_EQ(switchboardsWindow->openNumber(), numbers.last());
    }
    // At the end, the live numbers read by the outside reader must equal the table layer's, in the
    // same order.
    EXPECT_EQ(column(tableRows(reg()), "_numer"), liveNumbers());
}

TEST_F(SwitchboardsTest, EntryDialogRules)
{
    // clear() starts the shared dialog empty, since it is not opened through a scripted modal
    // here.
    switchboardEntryDialog->clear();
    switchboardEntryDialog->designationEdit->setText("Q1");
    switchboardEntryDialog->circuitNumberEdit->setText("1");
    switchboardEntryDialog->descriptionEdit->setText("KUCHNIA");
    switchboardEntryDialog->parametersEdit->setText("B16");
    // All four texts are present but no type is chosen, so OK stays off.
    EXPECT_FALSE(switchboardEntryDialog->okButton->isEnabled());
    switchboardEntryDialog->typeCombo->setCurrentIndex(0);
    emit switchboardEntryDialog->typeCombo->activated(0);
    EXPECT_TRUE(switchboardEntryDialog->widthCombo->isEnabled());
    // Moduł turns on the width box, and OK is on even with no width chosen.
    EXPECT_TRUE(switchboardEntryDialog->okButton->isEnabled()) << "a module may be stored without a width";
    // Width index 2 is chosen; switching to ZUG then clears it to -1 and disables the box, so
    // entry() gives an empty width in field 5.
    switchboardEntryDialog->widthCombo->setCurrentIndex(2);
    switchboardEntryDialog->typeCombo->setCurrentIndex(1);
    emit switchboardEntryDialog->typeCombo->activated(1);
    EXPECT_FALSE(switchboardEntryDialog->widthCombo->isEnabled());
    EXPECT_EQ(switchboardEntryDialog->widthCombo->currentIndex(), -1);
    EXPECT_EQ(switchboardEntryDialog->entry().fields[5], "");
    switchboardEntryDialog->parametersEdit->clear();
    // Clearing the parameters turns OK off again: the parameters are required, like the type.
    EXPECT_FALSE(switchboardEntryDialog->okButton->isEnabled());

    // Loading a stored entry selects by text; an unknown type selects nothing.
    switchboardEntryDialog->load(switchboard::Entry{{"A", "2", "B", "C", "Moduł", "3"}});
    // load selects the type by its text, Moduł at index 0, and the width by its text 3, and turns
    // the width box on.
    EXPECT_EQ(switchboardEntryDialog->typeCombo->currentIndex(), 0);
    EXPECT_EQ(switchboardEntryDialog->widthCombo->currentText(), "3");
    EXPECT_TRUE(switchboardEntryDialog->widthCombo->isEnabled());
    switchboardEntryDialog->load(switchboard::Entry{{"A", "2", "B", "C", "Inny", ""}});
    // Inny matches no type, so the index is -1 and OK stays off.
    EXPECT_EQ(switchboardEntryDialog->typeCombo->currentIndex(), -1);
    EXPECT_FALSE(switchboardEntryDialog->okButton->isEnabled());

    // A character the table cannot store keeps the dialog open with the text.
    EXPECT_EQ(switchboardEntryDialog->designationEdit->maxLength(), 100);
    // The description holds an emoji the table cannot store. The designation box's 100-character
    // limit is checked first.
    switchboardEntryDialog->load(switchboard::Entry{{"A", "2", "PIEC 🔥", "C", "ZUG", ""}});
    // setResult(0) first, so the check after done can tell a refusal from an accepted OK.
    // done(mrOK) shows the message and leaves the result at 0 and the text in the box.
    switchboardEntryDialog->setResult(0);
    ScriptedUi ui;
    ui.expectMessage("Pole „Opis” zawiera znak „🔥”, którego nie można zapisać. Usuń go lub zamień.");
    switchboardEntryDialog->done(mrOK);
    EXPECT_EQ(switchboardEntryDialog->result(), 0);
    EXPECT_EQ(switchboardEntryDialog->descriptionEdit->text(), "PIEC 🔥");
}

TEST_F(SwitchboardsTest, TenDocumentsPreviewAndPdf)
{
    // Each of the ten commands prints from its own report template, so all of them are installed
    // first.
    for (const char* t : {"tablice.lrf", "ozn_mod.lrf", "opisy_mod_1x.lrf", "opisy_mod_2x.lrf", "opisy_mod_3x.lrf",
                          "opisy_mod_4x.lrf", "opisy_mod_szybka_1x.lrf", "opisy_mod_szybka_2x.lrf",
                          "opisy_mod_szybka_3x.lrf", "opisy_mod_szybka_4x.lrf"})
        installTemplate(t);
    addClient("KOWALSKI JAN", "");
    create("KOWALSKI JAN", "DOM", "RG-1");
    // One entry of each width, so after the split each list holds exactly one entry and each
    // document can be checked for that entry's text.
    addEntry("Q1", "KUCHNIA", 0, "1");
    addEntry("Q2", "ŁAZIENKA", 0, "2");
    addEntry("Q3", "PIEC", 0, "3");
    addEntry("Q4", "SILNIK", 0, "4");
    switchboardsWindow->splitLayoutAction->trigger();
    struct Case {
        QAction* action;
        const char* title;
        const char* text;
        std::string item() const { return action->objectName().toStdString(); }
    };
    SwitchboardsWindow* const w = switchboardsWindow;
    // Each preview must contain a text from its own list. The printWidth… actions belong to the
    // list's menu and the others to the width, and the table mixes both kinds.
    const Case previews[] = {{w->printLayoutAction, "Rozdzielnica elektryczna", "RG-1"},
                             {w->printMarkersAction, "Oznaczenia modułów w rozdzielnicy.", "Q1"},
                             {w->printGlassActions[0], "Opisy modułów w rozdzielnicy za szybką.", "KUCHNIA"},
                             {w->printGlassActions[1], "Opisy modułów w rozdzielnicy za szybką.", "ŁAZIENKA"},
                             {w->printWidthGlassActions[2], "Opisy modułów w rozdzielnicy za szybką.", "PIEC"},
                             {w->printGlassActions[3], "Opisy modułów w rozdzielnicy za szybką.", "SILNIK"},
                             {w->printPlainActions[0], "Opisy modułów w rozdzielnicy.", "KUCHNIA"},
                             {w->printWidthPlainActions[1], "Opisy modułów w rozdzielnicy.", "ŁAZIENKA"},
                             {w->printPlainActions[2], "Opisy modułów w rozdzielnicy.", "PIEC"},
                             {w->printPlainActions[3], "Opisy modułów w rozdzielnicy.", "SILNIK"}};
    for (const Case& c : previews) {
        ScriptedUi ui;
        ui.expectPreview(c.title, [&](const PreparedReport& r) {
            EXPECT_TRUE(r.text().contains(QString::fromUtf8(c.text))) << c.item();
        });
        c.action->trigger();
    }
    // The ten PDF items are matched by the same texts; the title is not used for PDFs.
    const Case pdfs[] = {{w->layoutPdfAction, "", "RG-1"},    {w->markersPdfAction, "", "Q1"},
                         {w->glassPdfActions[0], "", "KUCHNIA"}, {w->glassPdfActions[1], "", "ŁAZIENKA"},
                         {w->glassPdfActions[2], "", "PIEC"},    {w->glassPdfActions[3], "", "SILNIK"},
                         {w->plainPdfActions[0], "", "KUCHNIA"}, {w->plainPdfActions[1], "", "ŁAZIENKA"},
                         {w->plainPdfActions[2], "", "PIEC"},    {w->plainPdfActions[3], "", "SILNIK"}};
    for (const Case& c : pdfs) {
        // Named after the action's object name, so each PDF gets its own file.
        const QString pdf = path(QStringLiteral("out-%1.pdf").arg(c.action->objectName()));
        ScriptedUi ui;
        ui.expectSaveFile(pdf);
        ui.expectMessage("Plik PDF został utworzony");
        c.action->trigger();
        EXPECT_TRUE(pdfText(pdf).contains(QString::fromUtf8(c.text))) << c.item();
        // When this environment variable is set, each PDF is also copied into the folder it names.
        if (qEnvironmentVariableIsSet("ZELVORA_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("ZELVORA_KEEP_PDF") + QStringLiteral("/switchboard-%1.pdf").arg(c.action->objectName()));
    }
    // The layout sheet's TABLICA is the open switchboard's name whatever row is current.
    create("KOWALSKI JAN", "DOM", "RG-2");
    // After a second switchboard is created, locating the first row leaves nothing open, so the
    // layout print is off until the double click opens RG-1 again.
    ASSERT_TRUE(switchboardsWindow->registerTable->locate("_tab_el", "RG-1"));
    EXPECT_FALSE(switchboardsWindow->printLayoutAction->isEnabled());
    switchboardsWindow->openOnDoubleClick();
    EXPECT_TRUE(switchboardsWindow->printLayoutAction->isEnabled());
}

TEST_F(SwitchboardsTest, MailChecksTheAddressThenAsksAndMakesNothingOnNo)
{
    installTemplate("tablice.lrf");
    addClient("KOWALSKI JAN", "");
    addClient("NOWAK ANNA", "Anna@X.pl");
    // An address with a line break and a second header line must count as invalid, just like a
    // missing address.
    addClient("ZIELIŃSKI OLA", "OLA@X.PL\r\nBCC: INNY@Y.PL");
    create("KOWALSKI JAN", "DOM", "RG-1");
    addEntry("Q1", "KUCHNIA", 0, "1");
    {
        ScriptedUi ui;
        // The open switchboard's client has no mail, so sending stops at this message without a
        // memo or a question.
        ui.expectMessage("Brak adresu e-mail lub jest niepoprawny.");
        switchboardsWindow->sendButton->click();
    }
    // A line break in the investor's address: the same message before the memo or any question.
    {
        // The investor is changed to the client whose address holds a line break. The message
        // comes before any memo or question, and done() proves nothing else was shown.
        ScriptedUi ui;
        ui.expectModal("ClientsWindow", [](QDialog*) {
            clientsWindow->listTable->locate("_naz_klien", "ZIELIŃSKI OLA");
            return pressOk(clientsWindow);
        });
        switchboardsWindow->changeInvestorAction->trigger();
        ui.expectMessage("Brak adresu e-mail lub jest niepoprawny.");
        switchboardsWindow->sendButton->click();
        EXPECT_TRUE(ui.done());
    }
    {
        ScriptedUi ui;
        ui.expectModal("ClientsWindow", [](QDialog*) {
            clientsWindow->listTable->locate("_naz_klien", "NOWAK ANNA");
            return pressOk(clientsWindow);
        });
        switchboardsWindow->changeInvestorAction->trigger();
    }
    // Changing the investor does not change which switchboard is open.
    EXPECT_EQ(switchboardsWindow->openNumber(), num(1));
    {
        ScriptedUi ui;
        // The memo's default text names the switchboard, and the question shows the address as
        // stored. Answering No sends nothing, keeps the status and leaves no PDF beside the data.
        ui.expectModal("MemoDialog", [](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Treść wiadomości e-mail");
            EXPECT_EQ(memoDialog->text(), "W załączniku przesyłam rozpiskę rozdzielnicy elektrycznej RG-1. Pozdrawiam.");
            return acceptDialog(d);
        });
        ui.expectQuestion("Czy chcesz wysłać rozpiskę rozdzielnicy na aders: Anna@X.pl?", UiServices::Answer::No);
        switchboardsWindow->sendButton->click();
    }
    EXPECT_EQ(tableRows(reg())[0].toObject()["_status"].toString(), "Nie wysłana");
    EXPECT_FALSE(QFileInfo::exists(path("Rozpiska RG-1.pdf")));
}

// The memo dialog is shared: each caller gives its own limit, so the offer remarks (255) leave
// no limit behind for the switchboard's mail text (500).
TEST_F(SwitchboardsTest, TheMailTextTakesItsOwnLimitAfterTheOfferRemarks)
{
    // The offer's remarks command needs a register row, so an empty one is added first.
    offersWindow->registerTable->writeRow(true, [] { offersWindow->registerTable->setValue("_remarks", ""); });
    // 600 characters, more than either limit, pasted in one go.
    const QString pasted = QString(300, 'x') + QString(300, 'y');
    {
        ScriptedUi ui;
        ui.expectModal("MemoDialog", [&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Uwagi do wyceny");
            memoDialog->setText(pasted);
            // The offer remarks cut the paste to 255 characters.
            EXPECT_EQ(memoDialog->text(), QString(255, 'x'));
            return cancelDialog(d);
        });
        offersWindow->remarksButton->click();
    }
    addClient("NOWAK ANNA", "Anna@X.pl");
    create("NOWAK ANNA", "DOM", "RG-1");
    addEntry("Q1", "KUCHNIA", 0, "1");
    ScriptedUi ui;
    ui.expectModal("MemoDialog", [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Treść wiadomości e-mail");
        memoDialog->setText(pasted);
        // The mail text keeps 500 characters, 300 x and 200 y, so the 255 set by the offer remarks
        // did not stay on the shared dialog.
        EXPECT_EQ(memoDialog->text(), QString(300, 'x') + QString(200, 'y'));
        return cancelDialog(d);
    });
    switchboardsWindow->sendButton->click();
}

namespace {
using testmail::useLocalServer;

// The system's temporary folder pointed at an empty folder for the test's life: the mail's
// attachment is made there and must be gone afterwards.
class TemporaryFolder {
public:
    // Saves TMPDIR and points it at a fresh QTemporaryDir. The members are built before the body
    // runs, so dir_ itself is made in the old temporary folder.
    TemporaryFolder() : old_(qgetenv("TMPDIR")) { qputenv("TMPDIR", dir_.path().toLocal8Bit()); }
    // qgetenv gives an empty value both when TMPDIR was unset and when it was empty, so either
    // case unsets it. The live settings are then replaced by a default Settings. dir_ is removed
    // after this body, once TMPDIR points back.
    ~TemporaryFolder()
    {
        if (old_.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", old_);
        setLiveSettings(Settings{});
    }
    // Hidden files are listed too, so an attachment left behind is found whatever its name.
    QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

private:
    QTemporaryDir dir_;
    QByteArray old_;
};
}  // namespace

// "Wyślij" sends the open switchboard's layout sheet: to the investor's address in lower case,
// the name as typed in the subject and the body, the attachment named by the proposal rule
// and holding the real layout; the status goes into the switchboard's own row; the PDF made
// for the mail is gone afterwards, also when the server refuses the message.
TEST_F(SwitchboardsTest, MailSendsTheOpenLayoutAndKeepsTheStatusInItsRow)
{
    // The sent layout is rendered from this template; the local server takes the mail with plain
    // login.
    installTemplate("tablice.lrf");
    LocalSmtpServer server({.mode = LocalSmtpServer::Mode::Plain, .user = "konto@firma.test", .password = "tajne;=ł"});
    useLocalServer(server);
    TemporaryFolder temp;
    addClient("NOWAK ANNA", "anna@x.pl");
    addClient("KOWALSKI JAN", "Jan.Kowalski@Example.TEST");
    create("NOWAK ANNA", "SKLEP", "RG-2");
    // Two switchboards: the second, named A/B, is the open one and gets the entries. The slash in
    // its name tests the attachment's file name.
    create("KOWALSKI JAN", "DOM", "A/B");
    addEntry("Q1", "KUCHNIA", 0, "1");
    addEntry("Q2", "ŁAZIENKA", 0, "2");
    ASSERT_EQ(switchboardsWindow->openNumber(), num(2));
    ASSERT_TRUE(switchboardsWindow->sendButton->isEnabled());
    const QString sent = "Rozpiska rozdzielnicy elektrycznej A/B została wysłana. Można powiadomić odbiorcę, że "
                         "wiadomość może być w folderze SPAM.";
    {
        ScriptedUi ui;
        ui.expectModal("MemoDialog", [](QDialog* d) {
            EXPECT_EQ(memoDialog->text(), "W załączniku przesyłam rozpiskę rozdzielnicy elektrycznej A/B. Pozdrawiam.");
            // The memo text holds <, >, & and quotes and a line break, to check how the HTML body
            // is built.
            memoDialog->setText("Rozpiska <A/B> & \"inne\"\nPozdrawiam");
            return acceptDialog(d);
        });
        ui.expectQuestion("Czy chcesz wysłać rozpiskę rozdzielnicy na aders: Jan.Kowalski@Example.TEST?",
                          UiServices::Answer::Yes);
        ui.expectMessage(sent);
        switchboardsWindow->sendButton->click();
        EXPECT_TRUE(ui.done());
    }
    ASSERT_EQ(server.messageCount(), 1);
    const QJsonObject m = server.message();
    // The recipient is the investor's address in lower case, while the question showed it as
    // stored.
    EXPECT_EQ(m["rcpt_tos"].toArray(), QJsonArray{"jan.kowalski@example.test"});
    const QJsonObject msg = m["message"].toObject();
    EXPECT_EQ(msg["subject"].toString(), "Rozpiska rozdzielnicy elektrycznej A/B");
    EXPECT_EQ(msg["to"].toString(), "jan.kowalski@example.test");
    const QJsonArray parts = msg["parts"].toArray();
    ASSERT_EQ(parts.size(), 4);  // related: the HTML, the attachment, an empty alternative part
    const QString html = parts[1].toObject()["text"].toString();
    // The body is HTML-escaped, and the line break becomes <br>.
    EXPECT_TRUE(html.contains("<p>Rozpiska &lt;A/B&gt; &amp; &quot;inne&quot;<br>Pozdrawiam</p>")) << html.toStdString();
    const QJsonObject attachment = parts[2].toObject();
    // The slash in the switchboard name becomes an underscore in the attachment's file name.
    EXPECT_EQ(attachment["filename"].toString(), "Rozpiska A_B.pdf");
    EXPECT_EQ(attachment["type"].toString(), "application/pdf");
    const QString pdf = path("rozpiska.pdf");
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The attachment arrives as hex; it is decoded and written to a file so pdfText can read
        // it.
        f.write(QByteArray::fromHex(attachment["data_hex"].toString().toLatin1()));
    }
    const QString text = pdfText(pdf);
    for (const char* want : {"A/B", "Q1", "KUCHNIA", "Q2", "ŁAZIENKA"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    // The other switchboard's name is absent, so the attachment holds only the open switchboard's
    // layout.
    EXPECT_FALSE(text.contains("RG-2"));
    // The status is the open switchboard's own; the other row keeps its own.
    QJsonArray rows = tableRows(reg());
    // The row order is the creation order: row 0 is RG-2, which was never sent, and row 1 is A/B.
    EXPECT_EQ(rows[0].toObject()["_tab_el"].toString(), "RG-2");
    EXPECT_EQ(rows[0].toObject()["_status"].toString(), "Nie wysłana");
    EXPECT_EQ(rows[1].toObject()["_tab_el"].toString(), "A/B");
    EXPECT_EQ(rows[1].toObject()["_status"].toString(), "Wysłane");
    // Both the temporary folder and the data folder are free of the PDF made for the mail.
    EXPECT_EQ(temp.files(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(path("Rozpiska A_B.pdf")));

    // A server that refuses the message: asked again (sent already), "Nie wysłane", file gone.
    LocalSmtpServer refusing({.mode = LocalSmtpServer::Mode::Plain, .user = "konto@firma.test", .password = "tajne;=ł",
                              .refuseData = true});
    // This server takes the login but refuses the message data.
    useLocalServer(refusing);
    {
        ScriptedUi ui;
        // A switchboard already sent is asked about again before the memo, and the question names
        // the address twice.
        ui.expectQuestion("Rozpiska rozdzielnicy elektrycznej została już wysłana na adres Jan.Kowalski@Example.TEST "
                          "Czy chcesz wysłać ją ponownie na: Jan.Kowalski@Example.TEST?",
                          UiServices::Answer::Yes);
        ui.expectModal("MemoDialog", acceptDialog);
        ui.expectMessage("Błąd. Sprawdź ustawienia.");
        switchboardsWindow->sendButton->click();
        EXPECT_TRUE(ui.done());
    }
    EXPECT_EQ(refusing.messageCount(), 0);
    // The server got as far as one MAIL command, so the failure came at the message itself and not
    // at the connection.
    EXPECT_EQ(refusing.mailCommandCount(), 1);  // it got as far as the message
    rows = tableRows(reg());
    // The failed send writes Nie wysłane into the open switchboard's row only; the other row keeps
    // Nie wysłana.
    EXPECT_EQ(rows[1].toObject()["_status"].toString(), "Nie wysłane");
    EXPECT_EQ(rows[0].toObject()["_status"].toString(), "Nie wysłana");
    EXPECT_EQ(temp.files(), QStringList());
}

// Each width list's nine commands (delete, delete all, two prints and the PDF submenu with its
// two items in the list's menu, the two "Drukuj" items of its width) follow whether the list has
// a row; list 3 stays empty.
TEST_F(SwitchboardsTest, WidthCommandsAreEnabledOnlyForAListWithRows)
{
    addClient("KOWALSKI JAN", "");
    create("KOWALSKI JAN", "DOM", "RG-1");
    addEntry("Q1", "KUCHNIA", 0, "1");
    addEntry("Q2", "ŁAZIENKA", 0, "2");
    addEntry("Q4", "SILNIK", 0, "4");
    SwitchboardsWindow* const sw = switchboardsWindow;
    // The nine actions of list w, 0-based, in the order the comment above the test names them.
    auto items = [sw](int w) {
        const size_t i = static_cast<size_t>(w);
        return std::vector<QAction*>{sw->deleteWidthRowActions[i], sw->deleteAllWidthRowsActions[i],
                                     sw->printWidthGlassActions[i], sw->printWidthPlainActions[i],
                                     sw->widthPdfMenuActions[i],    sw->glassPdfActions[i],
                                     sw->plainPdfActions[i],        sw->printGlassActions[i],
                                     sw->printPlainActions[i]};
    };
    // Before the split every list is empty, so all 36 actions are off.
    for (int w = 0; w < 4; ++w)
        for (QAction* item : items(w))
            EXPECT_FALSE(item->isEnabled()) << "before the split: " << item->objectName().toStdString();
    switchboardsWindow->splitLayoutAction->trigger();  // split the layout by width
    for (int w = 0; w < 4; ++w)
        for (QAction* item : items(w))
            EXPECT_EQ(item->isEnabled(), w != 2) << "width " << w + 1 << ", item " << item->objectName().toStdString();
    // Printing an empty list is not offered, and its PDF item does nothing if reached anyway.
    ScriptedUi ui;
    // The ScriptedUi expects nothing, so done() passes only if the disabled PDF item opened no
    // dialog and showed no message.
    switchboardsWindow->glassPdfActions[2]->trigger();
    EXPECT_TRUE(ui.done());
}

// The register window with the keyboard only: Enter opens a row's switchboard (the window
// stays), Tab walks register, layout, width tabs, the shown width list and the search box,
// the headings' short-cuts reach their grids, Enter on an entry edits it and Esc leaves the
// dialog with nothing changed; shown as a chooser, Enter chooses the row.
TEST_F(SwitchboardsTest, TheRegisterWindowWithTheKeyboard)
{
    addClient("KOWALSKI JAN", "");
    create("KOWALSKI JAN", "DOM", "RG-1");
    addEntry("Q1", "KUCHNIA", 0, "2");
    create("KOWALSKI JAN", "GARAŻ", "RG-2");
    // The window is shown and made active so that key clicks and focus act as they do for a user.
    switchboardsWindow->show();
    QApplication::setActiveWindow(switchboardsWindow);
    ASSERT_TRUE(QTest::qWaitForWindowActive(switchboardsWindow));
    switchboardsWindow->registerGrid->setFocus();
    ASSERT_TRUE(switchboardsWindow->registerTable->locate("_tab_el", "RG-2"));
    // Up moves from RG-2 to RG-1 without opening anything; only Return opens.
    QTest::keyClick(switchboardsWindow->registerGrid, Qt::Key_Up);
    EXPECT_EQ(switchboardsWindow->registerTable->value("_tab_el"), "RG-1");
    EXPECT_FALSE(switchboardsWindow->switchboardOpen());
    QTest::keyClick(switchboardsWindow->registerGrid, Qt::Key_Return);
    // Return opens RG-1's switchboard, its one entry fills the layout grid, and the window stays
    // visible.
    EXPECT_EQ(switchboardsWindow->openNumber(), num(1));
    EXPECT_TRUE(switchboardsWindow->isVisible());
    EXPECT_EQ(switchboardsWindow->linesGrid->model()->rowCount(), 1);

    // After the split, list 2 holds Q1; the tabs are set to index 1 so that the shown list is
    // width2Grid.
    switchboardsWindow->splitLayoutAction->trigger();  // split: list 2 holds Q1
    switchboardsWindow->widthTabs->setCurrentIndex(1);
    QStringList chain;
    // Five Tabs from the register grid, collecting each focused widget's object name.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        chain << QApplication::focusWidget()->objectName();
    }
    // qt_tabwidget_tabbar is the object name Qt gives a QTabWidget's own tab bar.
    EXPECT_EQ(chain, (QStringList{"linesGrid", "qt_tabwidget_tabbar", "width2Grid", "searchEdit", "searchColumnCombo"}));

    // Alt+L reaches the register grid, Alt+M some widget inside the width tabs, and Alt+R the
    // layout grid.
    QTest::keyClick(switchboardsWindow, Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(switchboardsWindow->registerGrid->hasFocus());
    QTest::keyClick(switchboardsWindow, Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(switchboardsWindow->widthTabs->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(switchboardsWindow, Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(switchboardsWindow->linesGrid->hasFocus());
    {
        ScriptedUi ui;
        // Return on an entry opens the entry dialog with its values. The description is changed
        // and Esc leaves, and the result is returned as the modal's answer.
        ui.expectModal("SwitchboardEntryDialog", [](QDialog* d) {
            EXPECT_EQ(switchboardEntryDialog->descriptionEdit->text(), "KUCHNIA");
            switchboardEntryDialog->descriptionEdit->setText("SALON");
            d->show();
            QTest::keyClick(switchboardEntryDialog->descriptionEdit, Qt::Key_Escape);
            return d->result();
        });
        QTest::keyClick(switchboardsWindow->linesGrid, Qt::Key_Return);
        EXPECT_TRUE(ui.done());
    }
    // The changed description was not stored, so the layout still holds KUCHNIA.
    EXPECT_EQ(layoutOpis(1), QStringList{"KUCHNIA"});

    // Esc in the search box empties it and every row is shown again; the window stays.
    switchboardsWindow->searchEdit->setFocus();
    // GARA leaves only the GARAŻ row; Esc then empties the box and both rows show again.
    QTest::keyClicks(switchboardsWindow->searchEdit, "GARA");
    EXPECT_EQ(switchboardsWindow->registerGrid->model()->rowCount(), 1);
    QTest::keyClick(switchboardsWindow->searchEdit, Qt::Key_Escape);
    EXPECT_EQ(switchboardsWindow->searchEdit->text(), "");
    EXPECT_EQ(switchboardsWindow->registerGrid->model()->rowCount(), 2);
    EXPECT_TRUE(switchboardsWindow->isVisible());
    switchboardsWindow->hide();

    ScriptedUi ui;
    // Shown as a chooser, Return on the located row chooses it. The handler returns the dialog's
    // result, which that Return has set.
    ui.expectModal("SwitchboardsWindow", [](QDialog* d) {
        EXPECT_TRUE(switchboardsWindow->registerTable->locate("_tab_el", "RG-1"));
        QTest::keyClick(switchboardsWindow->registerGrid, Qt::Key_Return);
        return d->result();
    });
    EXPECT_EQ(switchboardsWindow->chooseSwitchboardCircuits(), QStringList{"KUCHNIA"});
}

// The entry dialog's short-cuts are unique: Alt+O is OK (not also the first box), Alt+Z the
// designation; the type and width are chosen with the arrow keys.
TEST_F(SwitchboardsTest, TheEntryDialogWithTheKeyboard)
{
    // With no entry in the layout, the entry dialog opens empty.
    addClient("KOWALSKI JAN", "");
    create("KOWALSKI JAN", "DOM", "RG-1");
    ScriptedUi ui;
    ui.expectModal("SwitchboardEntryDialog", [](QDialog* d) {
        d->show();
        QApplication::setActiveWindow(d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        // Each Alt short-cut must reach its own box. Alt+Z goes to the designation, and the boxes
        // after it are reached by N, P, R, T and I.
        QTest::keyClick(d, Qt::Key_Z, Qt::AltModifier);
        EXPECT_TRUE(switchboardEntryDialog->designationEdit->hasFocus());
        QTest::keyClicks(switchboardEntryDialog->designationEdit, "Q7");
        QTest::keyClick(d, Qt::Key_N, Qt::AltModifier);
        QTest::keyClicks(switchboardEntryDialog->circuitNumberEdit, "3");
        QTest::keyClick(d, Qt::Key_P, Qt::AltModifier);
        QTest::keyClicks(switchboardEntryDialog->descriptionEdit, "PIEC");
        QTest::keyClick(d, Qt::Key_R, Qt::AltModifier);
        QTest::keyClicks(switchboardEntryDialog->parametersEdit, "C20 3P");
        QTest::keyClick(d, Qt::Key_T, Qt::AltModifier);
        EXPECT_TRUE(switchboardEntryDialog->typeCombo->hasFocus());
        // One Down from no selection picks the first type, Moduł, and turns on the width box.
        QTest::keyClick(switchboardEntryDialog->typeCombo, Qt::Key_Down);
        EXPECT_EQ(switchboardEntryDialog->typeCombo->currentText(), "Moduł");
        EXPECT_TRUE(switchboardEntryDialog->widthCombo->isEnabled());
        QTest::keyClick(d, Qt::Key_I, Qt::AltModifier);
        EXPECT_TRUE(switchboardEntryDialog->widthCombo->hasFocus());
        // Three Downs from no selection go through 1 and 2 to 3.
        QTest::keyClick(switchboardEntryDialog->widthCombo, Qt::Key_Down);
        QTest::keyClick(switchboardEntryDialog->widthCombo, Qt::Key_Down);
        QTest::keyClick(switchboardEntryDialog->widthCombo, Qt::Key_Down);
        EXPECT_EQ(switchboardEntryDialog->widthCombo->currentText(), "3");
        EXPECT_TRUE(switchboardEntryDialog->okButton->isEnabled());
        // The OK click comes after a moment, so the dialog is waited for until it hides instead of
        // being checked at once.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);  // clicks OK after a moment
        EXPECT_TRUE(QTest::qWaitFor([d] { return !d->isVisible(); }));
        return d->result();
    });
    switchboardsWindow->addLayoutEntry();
    EXPECT_TRUE(ui.done());
    const QJsonArray rows = tableRows(dir(1) + "/" + num(1) + ".dbf");
    ASSERT_EQ(rows.size(), 1);
    // The stored row in kSix order: the typed texts, the type's text and the width's text.
    for (int i = 0; i < kSix.size(); ++i)
        EXPECT_EQ(rows[0].toObject()[kSix[i]].toString(), (QStringList{"Q7", "3", "PIEC", "C20 3P", "Moduł", "3"})[i]);
}

// "Importuj" in a house protocol goes through the switchboard register as the program wires it:
// the switchboard the user picks there gives its descriptions, in order, as the protocol's points.
TEST_F(SwitchboardsTest, ProtocolImportsTheDescriptionsOfTheSwitchboardChosenInTheRegister)
{
    addClient("KOWALSKI JAN", "");
    create("KOWALSKI JAN", "DOM", "RG-1");
    // The description holds <, ;, = and Polish letters to check that it reaches the protocol
    // unchanged.
    addEntry("M1", "KUCHNIA <<< ŻÓŁW; A=B", 0, "1");
    addEntry("Z", "ZŁĄCZE", 1, "");
    addEntry("M2", "ŁAZIENKA", 0, "2");
    // A second switchboard is left open, so the import has to open the one that is chosen.
    create("KOWALSKI JAN", "GARAŻ", "RG-2");
    addEntry("M1", "GARAŻ", 0, "1");
    {
        ScriptedUi ui;
        ui.expectModal("HouseProtocolEditor", [](QDialog* d) {
            houseProtocolEditor->firmNameEdit->setText("ELEKTRO-MAX");
            houseProtocolEditor->ownersEdit->setText("KOWALSKI JAN");
            houseProtocolEditor->insulationCheck->setChecked(true);
            return pressOk(d);
        });
        protocolsWindow->newHouseProtocol();
    }
    // The new protocol is number 1 of the current year, and its points table is rio.dbf in that
    // protocol's folder.
    const QString rio = path("protokoły/" + QString("1-%1").arg(QDate::currentDate().year()) + "/rio.dbf");
    ASSERT_TRUE(QFileInfo::exists(rio));
    // Cancelled in the register: nothing is added.
    {
        ScriptedUi ui;
        ui.expectModal("SwitchboardsWindow", [](QDialog* d) { return cancelDialog(d); });
        // Cancelling the register adds nothing to the protocol's points.
        houseProtocolEditor->importCircuitsButton->click();
    }
    EXPECT_TRUE(tableRows(rio).isEmpty());
    // The first switchboard chosen: its three descriptions become points, in the layout's order.
    {
        ScriptedUi ui;
        // The chooser is answered by locating the first switchboard; its three entries, the ZUG
        // among them, become points.
        ui.expectModal("SwitchboardsWindow", [](QDialog* d) {
            EXPECT_TRUE(switchboardsWindow->registerTable->locate("_tab_el", "RG-1"));
            return pressOk(d);
        });
        houseProtocolEditor->importCircuitsButton->click();
        EXPECT_TRUE(ui.done());
    }
    EXPECT_EQ(column(tableRows(rio), "_point"), (QStringList{"KUCHNIA <<< ŻÓŁW; A=B", "ZŁĄCZE", "ŁAZIENKA"}));
    // The editor's own insulation table holds the three points as well, not only the file.
    EXPECT_EQ(houseProtocolEditor->insulationTable->recordCount(), 3);
    // The chosen row is the one opened in the register.
    EXPECT_EQ(switchboardsWindow->openNumber(), num(1));
}

// Every label and marker document prints each entry whole inside its own label: the words of
// the entry (wrapped at blanks, the font made smaller where needed) all lie in the label's box
// and nothing else does; an entry too long even for the least font is named before the output.
TEST_F(SwitchboardsTest, LabelsShowTheirWholeEntriesInsideTheirBoxes)
{
    for (const char* t : {"ozn_mod.lrf", "opisy_mod_1x.lrf", "opisy_mod_2x.lrf", "opisy_mod_3x.lrf",
                          "opisy_mod_4x.lrf", "opisy_mod_szybka_1x.lrf", "opisy_mod_szybka_2x.lrf",
                          "opisy_mod_szybka_3x.lrf", "opisy_mod_szybka_4x.lrf"})
        installTemplate(t);
    addClient("KOWALSKI JAN", "");
    create("KOWALSKI JAN", "DOM", "RG-1");
    // Each of the nine templates is printed from its own list or from the markers command, so all
    // nine are installed.
    addEntry("Q1", "KUCHNIA", 0, "1");  // the markers' command needs a layout with a row
    struct Entry {
        QString ozn, nr, opis, parametry;
    };
    const QString hundred = "Gniazda wtykowe w kuchni nad blatem roboczym, zmywarka, lodówka oraz okap w zabudowie "
                            "meblowej domu.";
    // Exactly 100 characters, the most a field holds.
    ASSERT_EQ(hundred.size(), 100);
    std::vector<Entry> entries = {{"F5-RCD/L1-L3", "12", "Piekarnik elektryczny w zabudowie kuchennej", "B16 1P 30mA typ AC"},
                                  {"Q2", "3", "Oświetlenie łazienki", "B10 1P"},
                                  {"FR1", "7", "Pompa ciepła", "C20 3P"}};
    // Every list holds the same three entries, and lists 3 and 4 also hold the 100-character one.
    std::array<std::vector<Entry>, 4> lists;
    for (int w = 1; w <= 4; ++w) {
        lists[w - 1] = entries;
        if (w >= 3)
            lists[w - 1].push_back({"Q9", "15", hundred, "B16 1P"});
        // The lists are filled directly through their datasets, not through a split, and each must
        // start empty.
        Dataset& ds = *switchboardsWindow->widthTables[static_cast<size_t>(w - 1)];
        ASSERT_TRUE(ds.isEmpty());
        for (const Entry& e : lists[w - 1]) {
            ds.append();
            ds.setValue("_ozn", e.ozn);
            ds.setValue("_nr_obwodu", e.nr);
            ds.setValue("_opis", e.opis);
            ds.setValue("_parametry", e.parametry);
            ds.post();
        }
    }
    enum class Kind { Marker, Glass, Plain };
    struct Doc {
        QAction* item;  // "Utwórz PDF" menu item
        Kind kind;
        int width;
        double labelH;  // mm; labels are 18 mm per module, in rows under a 10 mm title
    };
    SwitchboardsWindow* const sw = switchboardsWindow;
    // The markers document is checked against list 1 with 10 mm labels, the glass documents with
    // 12 mm and the plain ones with 15 mm, for widths 1 to 4.
    const Doc docs[] = {{sw->markersPdfAction, Kind::Marker, 1, 10},  {sw->glassPdfActions[0], Kind::Glass, 1, 12},
                        {sw->glassPdfActions[1], Kind::Glass, 2, 12}, {sw->glassPdfActions[2], Kind::Glass, 3, 12},
                        {sw->glassPdfActions[3], Kind::Glass, 4, 12}, {sw->plainPdfActions[0], Kind::Plain, 1, 15},
                        {sw->plainPdfActions[1], Kind::Plain, 2, 15}, {sw->plainPdfActions[2], Kind::Plain, 3, 15},
                        {sw->plainPdfActions[3], Kind::Plain, 4, 15}};
    for (const Doc& d : docs) {
        const std::string item = d.item->objectName().toStdString();
        const QString pdf = path(QStringLiteral("labels-%1.pdf").arg(d.item->objectName()));
        {
            ScriptedUi ui;
            ui.expectSaveFile(pdf);
            ui.expectMessage("Plik PDF został utworzony");
            d.item->trigger();
        }
        keepPdf(pdf, QStringLiteral("labels-%1.pdf").arg(d.item->objectName()));
        const std::vector<PdfWord> words = pdfLayout(pdf).words;
        // A label is 18 mm per module, and columns is how many fit in 180 mm. Width 1 gives 10
        // columns, width 2 gives 5, width 3 (54 mm) gives 3, and width 4 (72 mm) gives 2.
        const double labelW = 18.0 * d.width;
        const int columns = static_cast<int>(180 / labelW);
        const std::vector<Entry>& list = lists[static_cast<size_t>(d.width - 1)];
        for (size_t i = 0; i < list.size(); ++i) {
            const Entry& e = list[i];
            // The words a label must hold: the designation for a marker; the designation, number
            // and description behind glass; the designation, description and parameters on a plain
            // label.
            const QString expected = d.kind == Kind::Marker  ? e.ozn
                                     : d.kind == Kind::Glass ? e.ozn + " " + e.nr + " " + e.opis
                                                             : e.ozn + " " + e.opis + " " + e.parametry;
            // Labels fill rows left to right from 15 mm across and 22 mm down. For width 3, entry
            // 3 starts the second row: x is 15, and y is 22 + 12 = 34 for a glass label.
            const QRectF label(15 + static_cast<double>(static_cast<int>(i) % columns) * labelW,
                               22 + static_cast<double>(static_cast<int>(i) / columns) * d.labelH, labelW, d.labelH);
            // Texts keep 0.5 mm from the label's sides (a marker's frame is the label itself).
            const QRectF inside = label.adjusted(0.4, -0.1, -0.4, 0.1);
            QStringList found;
            for (const PdfWord& w : words) {
                // A word belongs to a label when its centre lies in it, on the first page; every
                // such word must then lie wholly inside.
                if (w.page != 0 || !label.contains(w.box.center()))
                    continue;
                found << w.text;
                EXPECT_TRUE(inside.contains(w.box))
                    << item << " " << w.text.toStdString() << " leaves its label: " << w.box.left() << ","
                    << w.box.top() << " " << w.box.right() << "," << w.box.bottom();
            }
            // Both sides are split at blanks and sorted, so wrapping and word order do not matter,
            // but a missing, extra or doubled word fails.
            QStringList want = expected.split(' ', Qt::SkipEmptyParts);
            want.sort();
            found.sort();
            EXPECT_EQ(found.join(" | ").toStdString(), want.join(" | ").toStdString()) << "document " << item;
        }
    }
    // A description no 18 mm label holds even at 5 pt: the user is told which, before the
    // preview and before the PDF; the rest of the labels print as before.
    Dataset& one = *switchboardsWindow->widthTables[0];
    // Q10 goes into list 1 with a description of 104 characters, too long for an 18 mm label even
    // at the least font.
    one.append();
    one.setValue("_ozn", "Q10");
    one.setValue("_opis", "<<< " + hundred);
    one.post();
    // The message names the entry by its designation and the start of its description, cut with an
    // ellipsis.
    const QString told = "Te teksty nie mieszczą się w swoich polach nawet najmniejszą czcionką i zostaną wydrukowane "
                         "niecałe:\n\nQ10 „<<< Gniazda wtykowe w kuchni nad blatem roboczym,…”\n\nSkróć te teksty, "
                         "aby wydruk był pełny.";
    {
        ScriptedUi ui;
        ui.expectMessage(told);
        ui.expectPreview("Opisy modułów w rozdzielnicy.", [](const PreparedReport& r) {
            // The prepared report records exactly one text that does not fit.
            ASSERT_EQ(r.unfit().size(), 1u);
            EXPECT_EQ(r.unfit()[0].line, 4);
        });
        switchboardsWindow->printPlainActions[0]->trigger();
    }
    {
        ScriptedUi ui;
        // For the PDF, the message comes after the file is chosen and before the confirmation.
        ui.expectSaveFile(path("cut.pdf"));
        ui.expectMessage(told);
        ui.expectMessage("Plik PDF został utworzony");
        switchboardsWindow->plainPdfActions[0]->trigger();
    }
    // The PDF is still made, and it holds the other labels.
    EXPECT_TRUE(pdfText(path("cut.pdf")).contains("Piekarnik"));
}

// The message before a label print names each entry that does not fit as the lists show it, by
// its designation and the beginning of its description, once however many of its texts do not
// fit: never by a row number the lists do not show.
TEST_F(SwitchboardsTest, TheLabelMessageNamesEachEntryOnceAsTheListsShowIt)
{
    // Only list 1's two label documents are used here.
    for (const char* t : {"opisy_mod_1x.lrf", "opisy_mod_szybka_1x.lrf"})
        installTemplate(t);
    addClient("KOWALSKI JAN", "");
    create("KOWALSKI JAN", "DOM", "RG-1");
    addEntry("Q1", "KUCHNIA", 0, "1");
    const QString longer = "Gniazda wtykowe w kuchni nad blatem roboczym, zmywarka, lodówka oraz okap w zabudowie "
                           "meblowej domu.";
    struct Entry {
        QString ozn, opis, parametry;
    };
    // F7 has two texts that are too long and is named once. The last entry has no designation, so
    // its line starts with its description alone. Q2 fits and is not named.
    const Entry entries[] = {{"Q2", "Oświetlenie łazienki", "B10 1P"},
                             {"F7", "Piekarnik " + longer, "B16 1P 30mA typ AC " + longer},  // two texts too long
                             {"", "Pompa ciepła " + longer, "C20 3P"}};
    Dataset& list = *switchboardsWindow->widthTables[0];
    for (const Entry& e : entries) {
        list.append();
        list.setValue("_ozn", e.ozn);
        list.setValue("_opis", e.opis);
        list.setValue("_parametry", e.parametry);
        list.post();
    }
    const QString told = "Te teksty nie mieszczą się w swoich polach nawet najmniejszą czcionką i zostaną wydrukowane "
                         "niecałe:\n\nF7 „Piekarnik Gniazda wtykowe w kuchni nad blatem…”\n„Pompa ciepła Gniazda wtykowe "
                         "w kuchni nad blatem…”\n\nSkróć te teksty, aby wydruk był pełny.";
    // The descriptions and the descriptions behind glass, previewed.
    for (QAction* item : {switchboardsWindow->printPlainActions[0], switchboardsWindow->printGlassActions[0]}) {
        // Both previews and the PDF below show the same message.
        ScriptedUi ui;
        ui.expectMessage(told);
        ui.expectPreview(item == switchboardsWindow->printPlainActions[0] ? "Opisy modułów w rozdzielnicy."
                                                                          : "Opisy modułów w rozdzielnicy za szybką.",
                         [](const PreparedReport&) {});
        item->trigger();
    }
    ScriptedUi ui;
    ui.expectSaveFile(path("opisy.pdf"));
    ui.expectMessage(told);
    ui.expectMessage("Plik PDF został utworzony");
    switchboardsWindow->plainPdfActions[0]->trigger();
}
