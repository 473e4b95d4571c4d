// Character fields read back without their trailing blanks and NUL bytes, whatever the mix and
// wherever the text ends (the reader skips blanks a word at a time), as python3-dbfread reads them.
#include "platform/data/Cp1250.h"
#include "platform/data/DbfTable.h"
#include "support/data/Faults.h"
#include "support/data/TestFiles.h"

#include <QTemporaryDir>
#include <cstring>

// Each case is written as its own row, and every row is read back both through DbfTable::text and
// through faults::readTables.
TEST(DbfText, TrailingBlanksAndNulsGoAndEverythingBeforeThemStays)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/t.dbf");
    // A record is the deletion byte, then _wide in bytes 1–30 and _short in 31–37.
    DbfTable::create(path, {{QStringLiteral("_wide"), FieldType::Char, 30}, {QStringLiteral("_short"), FieldType::Char, 7}});
    DbfTable t;
    t.open(path);

    struct Case {
        QByteArray stored;  // the first bytes of the field; the rest stays blank
        QString text;
    };
    std::vector<Case> cases;
    // 30 characters, one byte each once encoded, so every prefix fits _wide. For n = 8 the stored
    // bytes are "Przewód " and the expected text is "Przewód".
    const QString source = QStringLiteral("Przewód LGY 1x1,5 żółty abcdef");
    for (int n = 0; n <= source.size(); ++n) {
        QString text = source.left(n);
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        const QByteArray bytes = *cp1250::encode(source.left(n));
        QByteArray nuls = bytes, mixed = bytes;
        // Pads each prefix to all 30 bytes two ways: all NULs, and blanks with a NUL at every
        // third position.
        for (int i = n; i < 30; ++i) {
            nuls += '\0';
            mixed += (i % 3 == 0) ? '\0' : ' ';
        }
        cases.push_back({bytes, text});
        cases.push_back({nuls, text});
        cases.push_back({mixed, text});
    }
    // Leading and inner blanks are text and are kept.
    cases.push_back({QByteArray("  x"), QStringLiteral("  x")});
    cases.push_back({QByteArray("a") + QByteArray(20, ' ') + "b", QStringLiteral("a                    b")});

    for (const Case& c : cases) {
        QByteArray rec = t.blankRecord();
        std::memcpy(rec.data() + 1, c.stored.constData(), static_cast<size_t>(c.stored.size()));
        // _short always holds "ab" followed by blanks and NULs, read back as "ab".
        std::memcpy(rec.data() + 31, "ab \0 \0 ", 7);
        // Writing at recordCount appends, so row i holds case i.
        t.writeRecord(t.recordCount(), rec);
    }
    const auto read = faults::readTables({path});
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0].rows.size(), static_cast<int>(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "field bytes " << cases[i].stored.toHex().toStdString());
        EXPECT_EQ(t.text(static_cast<int>(i), 0), cases[i].text);
        EXPECT_EQ(t.text(static_cast<int>(i), 1), QStringLiteral("ab"));
        const QJsonObject row = read[0].rows[static_cast<int>(i)].toObject();
        EXPECT_EQ(row[QStringLiteral("_wide")].toString(), cases[i].text);
    }
}
