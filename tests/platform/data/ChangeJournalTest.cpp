// The change journal read back at start from journals of every shape: one cut short while
// being written, one another tool damaged, one that names a file outside the program folder,
// one whose steps the files show out of order, and one of a change cut in half. Only the last
// writes anything; every other leaves the files byte for byte as they were.
#include "platform/data/ChangeJournal.h"

#include "platform/data/FileOps.h"
#include "platform/data/ProgramDir.h"
#include "support/data/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ChangeJournalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setProgramDir(dir.filePath("program"));
        QDir().mkpath(dir.filePath("program/datafile"));
        DbfTable::create(table(), {{QStringLiteral("_point"), FieldType::Char, 40}});
        open();
        for (const char* p : {"A", "B"})
            ds.writeRow(true, [&] { ds.setValue(QStringLiteral("_point"), QString::fromLatin1(p)); });
        original = fileBytes(table());
    }
    void open()
    {
        ds.close();
        ds.setFilePath(table());
        ds.open();
    }
    QString table() const { return dir.filePath("program/datafile/punkty.dbf"); }
    QString journal() const { return dir.filePath("program/datafile/ruch.ini"); }
    QString notice() const { return dir.filePath("program/datafile/ruch_cofanie.ini"); }
    QStringList points()
    {
        open();
        QStringList out;
        for (ds.first(); !ds.atEnd(); ds.next())
            out << ds.value(QStringLiteral("_point"));
        return out;
    }
    void setPoint(int row, const QString& p)
    {
        open();
        ds.moveTo(row);
        ds.writeRow(false, [&] { ds.setValue(QStringLiteral("_point"), p); });
    }
    // A genuine journal: B moved above A, as it is before the second row is written (the first
    // write gives B's row A's contents). The move itself is made whole.
    QByteArray genuineJournal()
    {
        QByteArray genuine;
        int writes = 0;
        fileops::setFaultHook([&](fileops::Step s, const QString& p) {
            if (s == fileops::Step::Write && p == table() && ++writes == 2)
                genuine = fileBytes(journal());
            return false;
        });
        ds.moveTo(1);
        exchangeRows(ds, 1, 0);
        fileops::setFaultHook({});
        return genuine;
    }

    QTemporaryDir dir;
    Dataset ds;
    QByteArray original;
};

}  // namespace

TEST_F(ChangeJournalTest, OnlyAChangeCutInHalfIsWrittenAtStart)
{
    const QByteArray genuine = genuineJournal();
    ASSERT_FALSE(genuine.isEmpty());
    EXPECT_EQ(points(), (QStringList{"B", "A"}));
    EXPECT_FALSE(QFileInfo::exists(journal()));
    ds.close();
    writeBytes(table(), original);

    const QString shown = QDir::toNativeSeparators(journal());
    const QString operation = QStringLiteral("przesunięcie wpisu „B” w górę w pliku ") + QDir::toNativeSeparators("datafile/punkty.dbf");
    const QString unreadable = QStringLiteral("Plik %1 z zapisem przerwanej operacji jest nieczytelny; niczego nie zmieniono. "
                                              "Plik został usunięty. Sprawdź ilości materiałów w magazynie, nazwy robót i "
                                              "dokumentów oraz kolejność wpisów.")
                                   .arg(shown);
    QByteArray noEnd = genuine.left(genuine.indexOf("[Koniec]"));
    QByteArray notHex = genuine;
    notHex.replace("Po=", "Po=zz");
    QByteArray outside = genuine;
    outside.replace("Plik=datafile/punkty.dbf", "Plik=../punkty.dbf");
    QFile::copy(table(), dir.filePath("punkty.dbf"));  // a table beside the program folder
    struct Case {
        const char* what;
        QByteArray journal;
        QStringList rows;  // the rows before the start
        QString told;
        QStringList after;
    };
    const Case cases[] = {
        {"cut before its first line ended", "[Zmia", {"A", "B"}, {}, {"A", "B"}},
        {"cut before its end mark", noEnd, {"A", "B"}, {}, {"A", "B"}},
        {"a record that is no hex", notHex, {"A", "A"}, unreadable, {"A", "A"}},
        {"a file outside the program folder", outside, {"A", "A"}, unreadable, {"A", "A"}},
        {"the second step made, the first not", genuine, {"B", "B"},
         QStringLiteral("Plik %1 opisuje przerwaną operację: %2, ale pliki tego folderu programu nie są w stanie, który "
                        "mogła ona zostawić (zapisy nie są w kolejności, w jakiej robi je program). Plik mógł pochodzić z "
                        "innego folderu programu; niczego nie zmieniono. Plik został usunięty.")
             .arg(shown, operation),
         {"B", "B"}},
        {"cut in half", genuine, {"A", "A"},
         QStringLiteral("Poprzednia praca programu została przerwana w trakcie operacji: %1. Nie została dokończona: wpisy "
                        "są w poprzedniej kolejności. Operację można wykonać ponownie.")
             .arg(operation),
         {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(table(), original);
        setPoint(0, c.rows[0]);
        setPoint(1, c.rows[1]);
        ds.close();
        const QByteArray before = fileBytes(table());
        writeBytes(journal(), c.journal);
        EXPECT_EQ(changejournal::settleNotice(), QString());
        EXPECT_EQ(changejournal::settle(), c.told);
        changejournal::noticeShown();
        EXPECT_EQ(points(), c.after);
        ds.close();
        if (c.after == c.rows) {
            EXPECT_EQ(fileBytes(table()), before);
        }
        EXPECT_FALSE(QFileInfo::exists(journal()));
        EXPECT_FALSE(QFileInfo::exists(notice()));
        EXPECT_EQ(fileBytes(dir.filePath("punkty.dbf")), original);
    }
}

// A journal whose table cannot be read stays until the table is mended: the start names the
// table and what to do, and so does every change refused meanwhile (a new start cannot help).
TEST_F(ChangeJournalTest, AJournalOverATableThatCannotBeReadNamesTheTableAndWhatToDo)
{
    const QByteArray genuine = genuineJournal();
    ASSERT_FALSE(genuine.isEmpty());
    // Cut in half (the first row written), then the table cut short by something else.
    ds.close();
    writeBytes(table(), original);
    setPoint(1, "A");
    ds.close();
    const QByteArray half = fileBytes(table());
    writeBytes(table(), half.left(half.size() - 10));
    writeBytes(journal(), genuine);

    const QString shownTable = QDir::toNativeSeparators("datafile/punkty.dbf");
    const QString operation = QStringLiteral("przesunięcie wpisu „B” w górę w pliku ") + shownTable;
    const QString mend = QStringLiteral("Przywróć ten plik z kopii zapasowej (albo go napraw) i uruchom program ponownie.");
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        const QString told = changejournal::settle();
        EXPECT_TRUE(told.startsWith(QStringLiteral("Poprzednia praca programu została przerwana w trakcie operacji: %1. Nie "
                                                   "można jej uporządkować, bo nie można odczytać pliku %2: ")
                                        .arg(operation, shownTable)))
            << told.toStdString();
        EXPECT_TRUE(told.endsWith(mend + QStringLiteral(" Do tego czasu nie można pobierać i zwracać materiałów, przyjmować "
                                                        "ich z zamówień, dodawać robót i dokumentów firmy, zmieniać nazw robót "
                                                        "i dokumentów ani przesuwać wpisów.")))
            << told.toStdString();
        EXPECT_TRUE(QFileInfo::exists(journal()));
    }

    // A move in another table is refused with the table that waits and what to do.
    const QString otherPath = dir.filePath("program/datafile/inne.dbf");
    DbfTable::create(otherPath, {{QStringLiteral("_point"), FieldType::Char, 40}});
    Dataset other;
    other.setFilePath(otherPath);
    other.open();
    for (const char* p : {"X", "Y"})
        other.writeRow(true, [&] { other.setValue(QStringLiteral("_point"), QString::fromLatin1(p)); });
    const QByteArray otherBefore = fileBytes(otherPath);
    try {
        exchangeRows(other, 1, 0);
        ADD_FAILURE() << "the move was made";
    } catch (const FileError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Zmiana nie została zapisana: przerwanej wcześniej operacji (%1) nie można "
                                              "uporządkować, bo nie można odczytać pliku %2. ")
                                       .arg(operation, shownTable) +
                                   mend);
    }
    EXPECT_EQ(fileBytes(otherPath), otherBefore);

    // The table put back as it was: the next start settles the change, and moves work again.
    writeBytes(table(), half);
    const QString settled = changejournal::settle();
    EXPECT_TRUE(settled.contains(QStringLiteral("Nie została dokończona: wpisy są w poprzedniej kolejności.")))
        << settled.toStdString();
    changejournal::noticeShown();
    EXPECT_EQ(points(), (QStringList{"A", "B"}));
    EXPECT_FALSE(QFileInfo::exists(journal()));
    exchangeRows(other, 1, 0);
    QStringList moved;
    for (other.first(); !other.atEnd(); other.next())
        moved << other.value(QStringLiteral("_point"));
    EXPECT_EQ(moved, (QStringList{"Y", "X"}));
}

// A file created with its row as one change. A step that lets window messages run (a copy) may
// let the user start another change meanwhile: it is refused as such, and the first goes on.
// A failed row takes the created file back with it, and only that file.
TEST_F(ChangeJournalTest, ACreatedFileGoesWithItsRowAndAChangeStartedMeanwhileIsRefused)
{
    const QString created = dir.filePath("program/datafile/nowy.txt");
    QString refused;
    {
        TwoStepChange change(QStringLiteral("dodanie"), QStringLiteral("usunięto."));
        change.createFile(
            created,
            [&] {
                try {
                    exchangeRows(ds, 1, 0);
                } catch (const FileError& e) {
                    refused = e.message();
                }
                fileops::writeFileAtomic(created, "abc");
            },
            3);
        change.appendRow(ds, {{QStringLiteral("_point"), QStringLiteral("C")}});
        change.run();
    }
    EXPECT_EQ(refused, QStringLiteral("Trwa zapisywanie innej zmiany; ta zmiana nie została zapisana. Poczekaj na jej "
                                      "zakończenie i spróbuj ponownie."));
    EXPECT_EQ(points(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(fileBytes(created), QByteArray("abc"));
    EXPECT_FALSE(QFileInfo::exists(journal()));

    // The row cannot be written: the file goes too; a file of that name already there is refused.
    const QString second = dir.filePath("program/datafile/drugi.txt");
    const QString table = ds.table().path();
    fileops::setFaultHook([&](fileops::Step s, const QString& p) { return s == fileops::Step::Write && p == table; });
    TwoStepChange change(QStringLiteral("dodanie"), QStringLiteral("usunięto."));
    change.createFile(second, [&] { fileops::writeFileAtomic(second, "xyz"); }, 3);
    change.appendRow(ds, {{QStringLiteral("_point"), QStringLiteral("D")}});
    EXPECT_THROW(change.run(), AppError);
    fileops::setFaultHook({});
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_EQ(points(), (QStringList{"A", "B", "C"}));
    TwoStepChange again(QStringLiteral("dodanie"), QStringLiteral("usunięto."));
    EXPECT_THROW(again.createFile(created, [] {}, 3), FileError);
    EXPECT_EQ(fileBytes(created), QByteArray("abc"));
}
