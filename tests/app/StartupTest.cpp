#include "app/Program.h"
#include "app/Startup.h"
#include "platform/data/TableStore.h"
#include "app/MainWindow.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>

namespace {
std::map<QString, QByteArray> snapshot(const QString& root)
{
    std::map<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        out[p] = f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1) : "dir";
    }
    return out;
}
}  // namespace

class StartupTest : public AppTest {};

TEST_F(StartupTest, FirstStartCreatesFoldersAndTablesSecondChangesNothing)
{
    for (const char* d : {"data", "datafile", "zamówienia", "wyceny", "oferty", "protokoły", "protokoły_pv",
                             "tablice", "dokumentacja", "dokumenty", "notatki"})
        EXPECT_TRUE(QDir(path(QString::fromUtf8(d))).exists()) << d;
    ASSERT_EQ(mainTables().size(), 16u);
    for (const MainTable& t : mainTables()) {
        const QString p = path(t.folder + "/" + t.file);
        ASSERT_TRUE(QFile::exists(p)) << p.toStdString();
        // The independent reader sees exactly the layout's names, types and stored widths.
        const auto doc = QJsonDocument::fromJson(dbfreadJson(p).toUtf8()).object();
        const QJsonArray fields = doc["fields"].toArray();
        ASSERT_EQ(fields.size(), static_cast<int>(t.layout.size())) << t.file.toStdString();
        for (int i = 0; i < fields.size(); ++i) {
            const QJsonArray f = fields[i].toArray();
            const DbfField want = storedField(t.layout[static_cast<size_t>(i)]);
            EXPECT_EQ(f[0].toString(), want.name);
            EXPECT_EQ(f[1].toString(), QString(QChar(want.type)));
            EXPECT_EQ(f[2].toInt(), want.length) << want.name.toStdString();
        }
        EXPECT_TRUE(doc["rows"].toArray().isEmpty());
    }
    // Widths the format caps: 500 and 300 are stored as 255; an invoice line name holds 255.
    EXPECT_EQ(storedField(layouts::offers()[9]).length, 255);
    EXPECT_EQ(storedField(layouts::documents()[1]).length, 255);

    const auto before = snapshot(path());
    destroyAllForms();
    startProgram();
    EXPECT_EQ(snapshot(path()), before);
}

TEST(StartupPartial, OnlyMissingTablesAreCreatedAndOldOnesStayAsTheyAre)
{
    ProgramFolder folder;
    QDir().mkpath(folder.path("datafile"));
    // A wholesalers table of another layout stays as it is at start-up (and, not being an
    // older layout the program knows, is refused by its window with a message).
    TableLayout old = layouts::wholesalers();
    old.pop_back();
    createTableFile(folder.path("datafile"), "hurtownie.dbf", old);
    QFile f(folder.path("datafile/hurtownie.dbf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = f.readAll();
    f.close();
    {
        ScriptedUi ui;
        ui.expectError("Tabela " + QDir::toNativeSeparators(folder.path("datafile/hurtownie.dbf")) + " ma inny układ pól");
        startProgram();
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), oldBytes);
    EXPECT_TRUE(QFile::exists(folder.path("notatki/notatki.dbf")));
    destroyAllForms();
}

// A layout upgrade cut short by a crash (the new table half made beside the old one) is rolled
// back at start: the temporary table goes, the table itself stays as it was.
TEST_F(StartupTest, StartRollsBackAnUpgradeCutShortOfEveryUpgradedTable)
{
    const struct {
        const char* table;
        const char* tmp;
    } cases[] = {{"datafile/materiały.dbf", "datafile/convert_tmp.dbf"},
                 {"datafile/klienci.dbf", "datafile/convert_klienci_tmp.dbf"},
                 {"tablice/tablice.dbf", "tablice/convert_tablice_tmp.dbf"}};
    for (const auto& c : cases) {
        const QString table = path(QString::fromUtf8(c.table));
        const QString tmp = path(QString::fromUtf8(c.tmp));
        const QByteArray before = fileBytes(table);
        ASSERT_FALSE(before.isEmpty()) << c.table;
        writeBytes(tmp, "half");

        prepareProgramFolder();

        EXPECT_FALSE(QFile::exists(tmp)) << c.tmp;
        EXPECT_EQ(fileBytes(table), before) << c.table;
    }
}
