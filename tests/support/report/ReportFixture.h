// The list report of the report tests: a table of rows (every seventh of group "X", filtered
// out), bound to a report whose variables name a client and the totals.
#pragma once
#include "platform/data/Dataset.h"
#include "platform/data/DbfTable.h"
#include "platform/report/Report.h"
#include "support/data/TestFiles.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

// The number is padded to four digits with zeros: row 7 is "Pozycja 0007 łącznik żółty". The
// Polish letters exercise the table's character encoding.
inline QString rowName(int i) { return QStringLiteral("Pozycja %1 łącznik żółty").arg(i, 4, 10, QLatin1Char('0')); }
// The value is i·3, a comma, then i modulo 100 in two digits: row 7 gives "21,07" and row 250
// gives "750,50".
inline QString rowValue(int i) { return QStringLiteral("%1,%2").arg(i * 3).arg(i % 100, 2, 10, QLatin1Char('0')); }

// A table of `rows` rows: every seventh row is of group "X".
inline void makeTable(const QString& path, int rows)
{
    // All four fields are character fields, so numbers and amounts are stored as text.
    DbfTable::create(path, {{QStringLiteral("_naz_tow"), FieldType::Char, 120},
                            {QStringLiteral("_ilosc"), FieldType::Char, 10},
                            {QStringLiteral("_wart_nett"), FieldType::Char, 20},
                            {QStringLiteral("_grupa"), FieldType::Char, 5}});
    Dataset ds;
    ds.setFilePath(path);
    ds.open();
    for (int i = 1; i <= rows; ++i) {
        ds.append();
        ds.setValue(QStringLiteral("_naz_tow"), rowName(i));
        ds.setValue(QStringLiteral("_ilosc"), QString::number(i));
        ds.setValue(QStringLiteral("_wart_nett"), rowValue(i));
        // Rows 7, 14, …, 294 go to group "X": 42 of 300 rows, leaving 258 once the fixture's
        // filter is on.
        ds.setValue(QStringLiteral("_grupa"), i % 7 == 0 ? QStringLiteral("X") : QStringLiteral("A"));
        // Each row is posted before the next append, so every row is written to the table.
        ds.post();
    }
    // The table is closed here, so the fixture can open the same file with its own dataset.
    ds.close();
}

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // gtest constructs the fixture before SetUp, so the temporary folder already exists and is
        // the program's folder.
        table = folder.path(QStringLiteral("lista.dbf"));
        makeTable(table, 300);
        ds.setFilePath(table);
        ds.open();
        // The filter hides every group "X" row, so the report sees 258 rows, not 300.
        ds.setOnFilterRecord([](const RecordView& r) { return r.value(QStringLiteral("_grupa")) != QLatin1String("X"); });
        ds.setFiltered(true);
        // The report reaches the dataset under the name "frDBDataSet1".
        report.bindDataset(QStringLiteral("frDBDataSet1"), &ds);
        // Every variable name the report asks for is logged in `asked`, in order and with repeats.
        // Only "dla", "netto" and "brutto" get a value, and any other name gets std::nullopt.
        report.onGetValue = [this](const QString& name) -> std::optional<QString> {
            asked << name;
            if (name == QLatin1String("dla"))
                return QStringLiteral("Jan Źdźbło — Łódź");
            if (name == QLatin1String("netto"))
                return QStringLiteral("1234,50zł");
            if (name == QLatin1String("brutto"))
                return QStringLiteral("1518,44zł");
            return std::nullopt;
        };
    }

    // folder is declared first, so it is constructed before the dataset and report and destroyed
    // after them.
    ProgramFolder folder;
    QString table;
    Dataset ds;
    Report report;
    QStringList asked;
};
