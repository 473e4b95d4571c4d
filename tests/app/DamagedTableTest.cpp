// One damaged or foreign main table never locks the user out: the program starts, a message
// names the file and what is wrong, the window that owns the table says so and offers nothing
// that writes to it, every other window works, and the file is never written.
#include "app/Program.h"
#include "app/Unit1.h"
#include "app/Unit16.h"
#include "masterdata/Unit10.h"
#include "masterdata/Unit3.h"
#include "platform/Guard.h"
#include "platform/TableStore.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtEndian>
#include <functional>

namespace {

struct Damage {
    const char* name;
    const char* table;    // relative to the program folder
    const char* problem;  // start of the message
    std::function<void(QByteArray&)> apply;
};

QByteArray foreignTwoFieldTable(const QString& dir)
{
    const QString p = dir + "/obca.dbf";
    DbfTable::create(p, {{"NAZWA", FieldType::Char, 40}, {"ILOSC", FieldType::Numeric, 8}});
    return fileBytes(p);
}

}  // namespace

TEST(DamagedTable, TheProgramStartsTheOwnerSaysSoOtherWindowsWorkAndTheFileStaysUntouched)
{
    QTemporaryDir scratch;
    const QByteArray foreign = foreignTwoFieldTable(scratch.path());
    const Damage cases[] = {
        {"truncated stock", "datafile/materiały.dbf", "Plik tabeli", [](QByteArray& b) {
             qToLittleEndian<quint32>(3, b.data() + 4);  // three records announced, none there
         }},
        {"huge record count", "datafile/materiały.dbf", "Plik tabeli",
         [](QByteArray& b) { qToLittleEndian<quint32>(0x7FFFFFF0u, b.data() + 4); }},
        {"wrong header length", "datafile/materiały.dbf", "Plik tabeli",
         [](QByteArray& b) { qToLittleEndian<quint16>(40, b.data() + 8); }},
        {"foreign stock", "datafile/materiały.dbf", "Tabela", [&](QByteArray& b) { b = foreign; }},
        {"foreign stock, one field fewer", "datafile/materiały.dbf", "Tabela", [&](QByteArray&) {}},
        {"foreign clients", "datafile/klienci.dbf", "Tabela", [&](QByteArray& b) { b = foreign; }},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        createAllForms();
        destroyAllForms();
        const QString table = folder.path(QString::fromUtf8(c.table));
        QByteArray bytes = fileBytes(table);
        if (QString::fromUtf8(c.name) == "foreign stock, one field fewer") {
            // A layout that lacks a field the program never dropped is not an older layout.
            TableLayout l = layouts::stock();
            l.erase(l.begin() + 2);  // _nr_kat
            QFile::remove(table);
            QFile::remove(DbfTable::memoPathFor(table));
            CreateTableFile(QFileInfo(table).path(), QFileInfo(table).fileName(), l);
            bytes = fileBytes(table);
        } else {
            c.apply(bytes);
            writeBytes(table, bytes);
        }
        const QString native = QDir::toNativeSeparators(table);
        {
            ScriptedUi ui;
            ui.expectError(QString::fromUtf8(c.problem) + " " + native);
            createAllForms();
            ASSERT_NE(Form1, nullptr);
            const QString shown = ui.seen().value(0);
            EXPECT_TRUE(shown.contains(QStringLiteral("pozostałe okna działają"))) << shown.toStdString();
        }
        RegisterForm* owner = QString::fromUtf8(c.table).contains("klienci") ? static_cast<RegisterForm*>(Form10)
                                                                             : static_cast<RegisterForm*>(Form3);
        RegisterForm* other = owner == Form3 ? static_cast<RegisterForm*>(Form10) : static_cast<RegisterForm*>(Form3);
        // The owner says what is wrong and offers nothing that writes.
        EXPECT_FALSE(owner->ProblemLabel->isHidden());
        EXPECT_TRUE(owner->ProblemLabel->text().contains(native));
        for (QToolButton* b : {owner->ToolButton1, owner->ToolButton2, owner->ToolButton3})
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        EXPECT_FALSE(owner->Button1->isEnabled());
        if (owner == Form3) {
            for (QToolButton* b : {Form3->ToolButton4, Form3->ToolButton6, Form3->ToolButton8})
                EXPECT_FALSE(b->isEnabled());
            EXPECT_FALSE(Form3->MenuItem5->isEnabled());
        }
        {
            // Opened from the main window, and a write attempted anyway: refused with the same message.
            ScriptedUi ui;
            ui.expectModal(owner->objectName(), [](QDialog* d) { return cancelDialog(d); });
            ui.expectError(QString::fromUtf8(c.problem) + " " + native);
            (owner == Form3 ? Form1->MenuStock : Form1->MenuClients)->trigger();
            guarded([owner] { owner->Dbf1->append(); });
        }
        // Every other window works: a row in the other register, the settings saved.
        EXPECT_TRUE(other->ProblemLabel->isHidden());
        other->writeRow(true, [&] { other->Dbf1->setValue(other == Form3 ? "_naz_tow" : "_naz_klien", "DZIAŁA"); });
        EXPECT_EQ(other->Dbf1->recordCount(), 1);
        {
            ScriptedUi ui;
            ui.expectModal("TForm16", [](QDialog* d) {
                static_cast<TForm16*>(d)->Edit1->setText("FIRMA");
                static_cast<TForm16*>(d)->Button1->click();
                return -1;
            });
            Form1->MenuSettings->trigger();
        }
        EXPECT_TRUE(QFile::exists(folder.path("data.ini")));
        destroyAllForms();
        EXPECT_EQ(fileBytes(table), bytes);
    }
}

// A table of a known older layout is still brought to the current one; the foreign one above
// never is (checked by its unchanged bytes).
TEST(DamagedTable, KnownOlderLayoutsAreStillUpgraded)
{
    ProgramFolder folder;
    QDir().mkpath(folder.path("datafile"));
    TableLayout old = layouts::clients();
    old.pop_back();  // without _email
    CreateTableFile(folder.path("datafile"), "klienci.dbf", old);
    createAllForms();
    EXPECT_EQ(Form10->Dbf1->fieldCount(), 7);
    EXPECT_TRUE(Form10->ProblemLabel->isHidden());
    destroyAllForms();
}
