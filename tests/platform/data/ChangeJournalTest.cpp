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

    QTemporaryDir dir;
    Dataset ds;
    QByteArray original;
};

}  // namespace

TEST_F(ChangeJournalTest, OnlyAChangeCutInHalfIsWrittenAtStart)
{
    // A genuine journal: B moved above A, as it is before the second row is written (the first
    // write gives B's row A's contents).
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
