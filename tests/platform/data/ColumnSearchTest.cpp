// The search over a compact copy of a text column must show exactly the rows the record filter
// shows (the field's text contains the search text), before and after the table changes.
#include "platform/data/Dataset.h"
#include "platform/data/DbfTable.h"
#include "core/Errors.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ColumnSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DbfTable::create(path, {{"_klucz", FieldType::Char, 10}, {"_naz", FieldType::Char, 200}, {"_ilosc", FieldType::Numeric, 6}});
        ds.setFilePath(path);
        ds.open();
        const QStringList names = {"KABEL YDY 3X1,5", "KABEL YDYP 3X2,5", "GNIAZDO PODWÓJNE Z/U", "kabel w małych literach",
                                   "ŻARÓWKA LED <<<;=", "", "KABEL", "RURA KARBOWANA FI20 KABEL"};
        for (int i = 0; i < names.size(); ++i)
            add(QString("K%1").arg(i), names[i]);
        ds.close();
        ds.open();  // read back through the map
        ds.setOnFilterRecord([this](const RecordView& r) { return r.value("_naz").contains(text); });
        ds.setColumnSearch([this]() -> std::optional<Dataset::ColumnSearch> {
            if (!byColumn)
                return std::nullopt;
            return Dataset::ColumnSearch{ds.fieldIndex("_naz"), text};
        });
    }
    void add(const QString& key, const QString& name)
    {
        ds.writeRow(true, [&] {
            ds.setValue("_klucz", key);
            ds.setValue("_naz", name);
        });
    }
    QStringList shown(const QString& search, bool column)
    {
        text = search;
        byColumn = column;
        ds.applyFilter(true);
        QStringList out;
        for (int row = 0; row < ds.recordCount(); ++row)
            out << ds.valueAt(row, ds.fieldIndex("_klucz"));
        return out;
    }
    // Both ways for every text; returns what the column search showed.
    void expectSame(const QStringList& texts)
    {
        for (const QString& t : texts)
            EXPECT_EQ(shown(t, true), shown(t, false)) << t.toStdString();
    }

    QTemporaryDir dir;
    QString path = dir.path() + "/s.dbf";
    Dataset ds;
    QString text;
    bool byColumn = true;
};

const QStringList kTexts = {"KABEL", "KAB", "K", "L", "A", "ABEL Y", "KABEL ", "3X1,5", "3X1,5 ", "Z/U", "PODWÓJNE",
                            "ŻARÓWKA", "<<<;=", "kabel", "literach", "LED <", "3X2,5 ", "NIC", "Ż", "张", "KABEL 😀",
                            "RURA KARBOWANA FI20 KABEL", "RURA KARBOWANA FI20 KABELX", "", " "};

}  // namespace

TEST_F(ColumnSearchTest, ShowsTheRowsTheRecordFilterShows)
{
    expectSame(kTexts);
    EXPECT_EQ(shown("KABEL", true), QStringList({"K0", "K1", "K6", "K7"}));
    EXPECT_EQ(shown("3X1,5 ", true), QStringList());  // the padding is not part of the name
    EXPECT_EQ(shown("张", true), QStringList());       // a character no row can hold
    EXPECT_EQ(shown("", true).size(), 8);
}

TEST_F(ColumnSearchTest, KeptCurrentWhenRowsAreChangedAddedAndRemoved)
{
    EXPECT_EQ(shown("KABEL", true), QStringList({"K0", "K1", "K6", "K7"}));  // the column is made here
    auto edit = [&](const QString& key, const QString& name) {
        ds.applyFilter(false);
        ASSERT_TRUE(ds.locate("_klucz", key));
        ds.writeRow(false, [&] { ds.setValue("_naz", name); });
    };
    edit("K0", "KAB");                                           // shorter: in its place
    edit("K2", "GNIAZDO PODWÓJNE Z/U Z UZIEMIENIEM I KLAPKĄ KABEL");  // longer: a new entry
    edit("K2", "GNIAZDO");                                       // shorter than the new entry
    edit("K5", "KABEL NOWY");                                    // was empty
    add("K8", "KABEL DOPISANY");
    ds.applyFilter(false);
    ASSERT_TRUE(ds.locate("_klucz", "K6"));
    ds.remove();
    ASSERT_TRUE(ds.locate("_klucz", "K1"));
    ds.writeRow(false, [&] { ds.setValue("_ilosc", "5"); });    // another field of a found row
    expectSame(kTexts + QStringList{"KABEL NOWY", "DOPISANY", "KLAPKĄ", "GNIAZDO", "Z UZIEMIENIEM"});
    EXPECT_EQ(shown("KABEL", true), QStringList({"K1", "K5", "K7", "K8"}));
    EXPECT_EQ(shown("KLAPKĄ", true), QStringList());

    // Many changes of one row: the copy is made again, compact, and still agrees.
    for (int i = 0; i < 1100; ++i) {
        ds.applyFilter(false);
        ASSERT_TRUE(ds.locate("_klucz", "K3"));
        ds.writeRow(false, [&] { ds.setValue("_naz", QString("kabel nr %1 ").arg(i) + QString(i % 50, 'x')); });
    }
    expectSame(kTexts + QStringList{"nr 1099", "nr 1098", "xxxx"});
    EXPECT_EQ(shown("nr 1099", true), QStringList({"K3"}));
}

TEST_F(ColumnSearchTest, OneKeystrokeIsOnePassAndOneChangeOfTheRows)
{
    QSignalSpy rows(&ds, &Dataset::rowsChanged);
    text = "KAB";
    ds.applyFilter(true);
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_TRUE(ds.atBegin());
    EXPECT_EQ(ds.recNo(), 0);
    text.clear();
    ds.applyFilter(false);  // the box emptied
    EXPECT_EQ(rows.count(), 2);
    EXPECT_EQ(ds.recordCount(), 8);
    // A change being made is posted before the rows change.
    ds.last();
    ds.edit();
    ds.setValue("_naz", "KABEL OSTATNI");
    text = "OSTATNI";
    ds.applyFilter(true);
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.value("_klucz"), "K7");
}
