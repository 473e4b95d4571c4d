// One damaged or foreign main table never locks the user out: the program starts, a message
// names the file and what is wrong, the window that owns the table says so and offers nothing
// that writes to it, every other window works, and the file is never written.
#include "app/Program.h"
#include "app/MainWindow.h"
#include "app/SettingsWindow.h"
#include "app/JobsWindow.h"
#include "masterdata/ClientsWindow.h"
#include "masterdata/WholesalersWindow.h"
#include "masterdata/StockWindow.h"
#include "masterdata/ServicesWindow.h"
#include "platform/data/Dataset.h"
#include "protocols/ProtocolsWindow.h"
#include "techdocs/SwitchboardsWindow.h"
#include "techdocs/WorksDocumentationWindow.h"
#include "techdocs/NotesWindow.h"
#include "trade/OrdersWindow.h"
#include "trade/ValuationRequestsWindow.h"
#include "trade/OffersWindow.h"
#include "trade/InvoicesWindow.h"
#include "trade/InvoiceEditor.h"
#include "platform/widgets/Guard.h"
#include "platform/data/TableStore.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolBar>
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

// Two rows in `path`, each field holding a text of its own: the windows' handlers must not read
// them before the layout is refused.
void writeTwoRows(const QString& path)
{
    DbfTable t;
    t.open(path);
    for (int r = 0; r < 2; ++r) {
        QByteArray rec = t.blankRecord();
        for (int f = 0; f < t.fieldCount(); ++f)
            if (t.field(f).type == 'C' || t.field(f).type == 'N')
                t.encodeInto(rec, f, QString::number(r + 1));
        t.writeRecord(r, rec);
    }
}

QByteArray foreignTwoFieldTable(const QString& dir)
{
    const QString p = dir + "/obca.dbf";
    DbfTable::create(p, {{"NAZWA", FieldType::Char, 40}, {"ILOSC", FieldType::Numeric, 8}});
    writeTwoRows(p);
    return fileBytes(p);
}

// Every other window works: a row in the register `other` (the stock or the clients), the
// settings saved from the main window.
void expectOtherWindowsWork(RegisterForm* other, const ProgramFolder& folder)
{
    other->writeRow(true, [&] { other->listTable->setValue(other == stockWindow ? "_naz_tow" : "_naz_klien", "DZIAŁA"); });
    EXPECT_EQ(other->listTable->recordCount(), 1);
    {
        ScriptedUi ui;
        ui.expectModal("SettingsWindow", [](QDialog* d) {
            static_cast<SettingsWindow*>(d)->firmNameEdit->setText("FIRMA");
            static_cast<SettingsWindow*>(d)->okButton->click();
            return -1;
        });
        mainWindow->settingsAction->trigger();
    }
    EXPECT_TRUE(QFile::exists(folder.path("data.ini")));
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
        startProgram();
        destroyAllForms();
        const QString table = folder.path(QString::fromUtf8(c.table));
        QByteArray bytes = fileBytes(table);
        if (QString::fromUtf8(c.name) == "foreign stock, one field fewer") {
            // A layout that lacks a field the program never dropped is not an older layout.
            TableLayout l = layouts::stock();
            l.erase(l.begin() + 2);  // _nr_kat
            QFile::remove(table);
            QFile::remove(DbfTable::memoPathFor(table));
            createTableFile(QFileInfo(table).path(), QFileInfo(table).fileName(), l);
            writeTwoRows(table);
            bytes = fileBytes(table);
        } else {
            c.apply(bytes);
            writeBytes(table, bytes);
        }
        const QString native = QDir::toNativeSeparators(table);
        {
            ScriptedUi ui;
            ui.expectError(QString::fromUtf8(c.problem) + " " + native);
            startProgram();
            ASSERT_NE(mainWindow, nullptr);
            const QString shown = ui.seen().value(0);
            EXPECT_TRUE(shown.contains(QStringLiteral("pozostałe okna działają"))) << shown.toStdString();
        }
        RegisterForm* owner = QString::fromUtf8(c.table).contains("klienci") ? static_cast<RegisterForm*>(clientsWindow)
                                                                             : static_cast<RegisterForm*>(stockWindow);
        RegisterForm* other = owner == stockWindow ? static_cast<RegisterForm*>(clientsWindow) : static_cast<RegisterForm*>(stockWindow);
        // The owner says what is wrong and offers nothing that writes.
        EXPECT_FALSE(owner->problemLabel->isHidden());
        EXPECT_TRUE(owner->problemLabel->text().contains(native));
        for (QToolButton* b : {owner->addRowButton, owner->deleteRowButton, owner->editRowButton})
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        EXPECT_FALSE(owner->okButton->isEnabled());
        if (owner == stockWindow) {
            for (QToolButton* b : {stockWindow->printButton, stockWindow->infoButton, stockWindow->savePictureButton})
                EXPECT_FALSE(b->isEnabled());
            EXPECT_FALSE(stockWindow->addQuantityAction->isEnabled());
        }
        {
            // Opened from the main window, and a write attempted anyway: refused with the same message.
            ScriptedUi ui;
            ui.expectModal(owner->objectName(), [](QDialog* d) { return cancelDialog(d); });
            ui.expectError(QString::fromUtf8(c.problem) + " " + native);
            (owner == stockWindow ? mainWindow->stockAction : mainWindow->clientsAction)->trigger();
            guarded([owner] { owner->listTable->append(); });
        }
        EXPECT_TRUE(other->problemLabel->isHidden());
        expectOtherWindowsWork(other, folder);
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
    createTableFile(folder.path("datafile"), "klienci.dbf", old);
    startProgram();
    EXPECT_EQ(clientsWindow->listTable->fieldCount(), 7);
    EXPECT_TRUE(clientsWindow->problemLabel->isHidden());
    destroyAllForms();
}

namespace {

// The window that owns a main table, and the main-window command that opens it (none for the
// invoice editor, which the invoice register opens).
struct Owner {
    catalogue::Table table;
    std::function<QWidget*()> window;
    std::function<QAction*()> command;
};

std::vector<Owner> owners()
{
    using T = catalogue::Table;
    return {
        {T::Stock, [] { return stockWindow; }, [] { return mainWindow->stockAction; }},
        {T::Clients, [] { return clientsWindow; }, [] { return mainWindow->clientsAction; }},
        {T::Wholesalers, [] { return wholesalersWindow; }, [] { return mainWindow->wholesalersAction; }},
        {T::Jobs, [] { return jobsWindow; }, [] { return mainWindow->openJobAction; }},
        {T::InvoiceHeads, [] { return invoicesWindow; }, [] { return mainWindow->invoicesAction; }},
        {T::InvoiceLines, [] { return invoiceEditor; }, [] { return nullptr; }},
        {T::Services, [] { return servicesWindow; }, [] { return mainWindow->servicesAction; }},
        {T::Orders, [] { return ordersWindow; }, [] { return mainWindow->ordersAction; }},
        {T::Requests, [] { return valuationRequestsWindow; }, [] { return mainWindow->valuationRequestsAction; }},
        {T::Offers, [] { return offersWindow; }, [] { return mainWindow->offersAction; }},
        {T::Protocols, [] { return protocolsWindow; }, [] { return mainWindow->protocolsAction; }},
        {T::ProtocolsPv, [] { return protocolsWindow; }, [] { return mainWindow->protocolsAction; }},
        {T::Switchboards, [] { return switchboardsWindow; }, [] { return mainWindow->switchboardsAction; }},
        {T::Documentation, [] { return worksDocumentationWindow; }, [] { return mainWindow->documentationAction; }},
        {T::Documents, [] { return settingsWindow; }, [] { return mainWindow->settingsAction; }},
        {T::Notes, [] { return notesWindow; }, [] { return mainWindow->notesAction; }},
    };
}

// The label in `owner` that shows the problem of the table at `native`, or null.
QLabel* problemLabelFor(QWidget* owner, const QString& native)
{
    for (QLabel* l : owner->findChildren<QLabel*>())
        if (l->objectName().endsWith("ProblemLabel", Qt::CaseInsensitive) && l->text().contains(native))
            return l;
    return nullptr;
}

}  // namespace

// Every main table, cut short, announcing one record more or one fewer than it holds (a live row
// past the count is never hidden and then written over by the next "Dodaj"), or of a foreign
// layout holding rows (and the notes without their memo file; every table with memos, its memo
// file cut inside a row's memo): the program starts with one message naming the file, the owner
// window shows it and offers no command (nothing of a cut memo is shown), writes are refused with
// the same message, the other windows work, and neither the table nor its memo file is written.
TEST(DamagedTable, EveryMainTableDamagedOrForeignLeavesTheRestOfTheProgramWorking)
{
    QTemporaryDir scratch;
    const QByteArray foreign = foreignTwoFieldTable(scratch.path());
    enum class Kind { CutShort, CountOneTooHigh, CountOneTooLow, Foreign, MemoFileMissing, MemoCut };
    struct Case {
        Owner owner;
        Kind kind;
    };
    std::vector<Case> cases;
    for (const Owner& o : owners())
        for (Kind k : {Kind::CutShort, Kind::CountOneTooHigh, Kind::CountOneTooLow, Kind::Foreign})
            cases.push_back({o, k});
    cases.push_back({owners()[static_cast<size_t>(catalogue::Table::Notes)], Kind::MemoFileMissing});
    for (const Owner& o : owners())
        for (const FieldSpec& f : mainTable(o.table).layout)
            if (f.type == FieldType::Memo || f.type == FieldType::Blob)
                cases.push_back({o, Kind::MemoCut});

    for (const Case& c : cases) {
        const MainTable& main = mainTable(c.owner.table);
        SCOPED_TRACE(QStringLiteral("%1, case %2").arg(main.file).arg(static_cast<int>(c.kind)).toStdString());
        ProgramFolder folder;
        for (const MainTable& t : mainTables()) {
            QDir().mkpath(folder.path(t.folder));
            createTableFile(folder.path(t.folder), t.file, t.layout);
        }
        const QString table = folder.path(main.folder + "/" + main.file);
        const QString memo = DbfTable::memoPathFor(table);
        {
            // One row, so that a cut falls inside a record; its memo (a conclusion, a note, a
            // picture) of three blocks for a cut inside it.
            DbfTable t;
            t.open(table);
            QByteArray row = t.blankRecord();
            if (c.kind == Kind::MemoCut)
                for (int f = 0; f < t.fieldCount(); ++f)
                    if (t.field(f).type == 'M')
                        t.writeMemoInto(row, f, QByteArray(1400, 'A') + " KONIEC");
            t.writeRecord(0, row);
        }
        QByteArray bytes = fileBytes(table);
        QString problem = "Plik tabeli " + QDir::toNativeSeparators(table);
        switch (c.kind) {
        case Kind::CutShort:
            bytes.chop(bytes.size() - (qFromLittleEndian<quint16>(bytes.constData() + 8) + 3));
            break;
        case Kind::CountOneTooHigh:
            qToLittleEndian<quint32>(2, bytes.data() + 4);
            break;
        case Kind::CountOneTooLow:
            qToLittleEndian<quint32>(0, bytes.data() + 4);
            break;
        case Kind::Foreign:
            bytes = foreign;
            problem = "Tabela " + QDir::toNativeSeparators(table);
            break;
        case Kind::MemoFileMissing:
            ASSERT_TRUE(QFile::remove(memo));
            problem = "Brak pliku notatek " + QDir::toNativeSeparators(memo);
            break;
        case Kind::MemoCut:
            writeBytes(memo, fileBytes(memo).left(512 + 1000));
            problem = "Plik notatek " + QDir::toNativeSeparators(memo) + " jest obcięty";
            break;
        }
        writeBytes(table, bytes);
        const QByteArray memoBytes = fileBytes(memo);
        const bool memoNamed = c.kind == Kind::MemoFileMissing || c.kind == Kind::MemoCut;
        const QString native = QDir::toNativeSeparators(memoNamed ? memo : table);
        {
            ScriptedUi ui;
            ui.expectError(problem);
            startProgram();
            ASSERT_NE(mainWindow, nullptr);
            ASSERT_EQ(ui.seen().size(), 1);
            EXPECT_TRUE(ui.seen()[0].contains(QStringLiteral("pozostałe okna działają"))) << ui.seen()[0].toStdString();
        }
        QWidget* owner = c.owner.window();
        ASSERT_NE(owner, nullptr);
        QLabel* label = problemLabelFor(owner, native);
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->isHidden());
        for (QToolButton* b : label->parentWidget()->findChildren<QToolButton*>()) {
            if (!qobject_cast<QToolBar*>(b->parentWidget()) || b->objectName().startsWith(QLatin1String("qt_")))
                continue;  // only the buttons of the window's tool bars
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString() << " " << b->text().toStdString();
        }
        if (QAction* open = c.owner.command()) {
            // Opened from the main window it shows the same, and raises no message.
            ScriptedUi ui;
            ui.expectModal(owner->objectName(), [](QDialog* d) { return cancelDialog(d); });
            open->trigger();
        }
        if (c.owner.table == catalogue::Table::InvoiceLines) {
            // No new invoice is begun that could not be stored: the register says why at once.
            ScriptedUi ui;
            ui.expectError(problem);
            invoicesWindow->addRowButton->click();
        }
        for (Dataset* ds : owner->findChildren<Dataset*>()) {
            if (QFileInfo(ds->filePath()) != QFileInfo(table))
                continue;
            // A write attempted anyway is refused with the same message.
            ScriptedUi ui;
            ui.expectError(problem);
            guarded([ds] { ds->append(); });
        }
        expectOtherWindowsWork(c.owner.table == catalogue::Table::Stock ? static_cast<RegisterForm*>(clientsWindow)
                                                                        : static_cast<RegisterForm*>(stockWindow),
                               folder);
        destroyAllForms();
        EXPECT_EQ(fileBytes(table), bytes);
        EXPECT_EQ(fileBytes(memo), memoBytes);
    }
}
