// The stock register and the material editor, walked through their handlers with scripted
// prompts; tables are read back with python3-dbfread, pictures with Perl's XBase, the printed
// list with pdftotext.
#include "platform/widgets/NumberField.h"
#include "app/Program.h"
#include "platform/data/TableStore.h"
#include "app/MainWindow.h"
#include "platform/widgets/QuantityDialog.h"
#include "masterdata/RegisterTestUtil.h"
#include "masterdata/StockWindow.h"
#include "masterdata/MaterialEditor.h"
#include "platform/widgets/Guard.h"
#include "platform/data/IniFile.h"
#include "platform/report/Report.h"
#include "support/TestEnv.h"
#include "support/ScriptedUi.h"

#include <QAction>
#include <QBuffer>
#include <QSignalSpy>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>
#include <QtEndian>
#include <map>

namespace {

using Row = std::map<QString, QString>;

// The stock rows as python3-dbfread reads them; memo fields as "memo" when they hold bytes.
QJsonObject stockTable(const QString& dbfPath)
{
    // The reader decodes character fields as cp1250 with strict errors, so a byte the table should
    // not hold fails the read. It prints each field's name, type and length, then the live rows
    // and the rows marked deleted.
    static const char* script = R"PY(
import json, sys
from dbfread import DBF, FieldParser
class Parser(FieldParser):
    def parseM(self, field, data):
        memo = self.get_memo(self._parse_memo_index(data))
        return 'memo' if memo else ''
t = DBF(sys.argv[1], encoding='cp1250', parserclass=Parser, char_decode_errors='strict')
print(json.dumps({"fields": [[f.name, f.type, f.length] for f in t.fields],
                  "rows": [dict(r) for r in t.records],
                  "deleted": [dict(r) for r in t.deleted]}, ensure_ascii=False))
)PY";
    // The reader runs as a separate process, so the checks see the file as another program reads
    // it.
    const QString out = runTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), dbfPath});
    // Output that is not JSON gives an empty object, so a failing read shows up as missing rows
    // and fields.
    return QJsonDocument::fromJson(out.toUtf8()).object();
}

QJsonArray stockRows(const QString& dbfPath) { return stockTable(dbfPath)["rows"].toArray(); }

// Key -> the bytes of `_graphic`, as Perl's XBase reads the memo file.
std::map<QString, QByteArray> pictureBlobs(const QString& dbfPath)
{
    // The Perl reader skips deleted records and prints an undefined memo as empty. It writes each
    // picture in hex, so raw bytes pass through the text output unchanged.
    static const char* script = R"PL(
use XBase;
my $t = XBase->new($ARGV[0]) or die XBase->errstr;
for my $i (0 .. $t->last_record) {
    my ($deleted, $key, $graphic) = $t->get_record($i, '_klucz', '_graphic');
    next if $deleted;
    $graphic = '' unless defined $graphic;
    print $key, "\t", unpack('H*', $graphic), "\n";
}
)PL";
    std::map<QString, QByteArray> out;
    const QString text = runTool(QStringLiteral("perl"), {QStringLiteral("-e"), QString::fromUtf8(script), dbfPath});
    // SkipEmptyParts drops the trailing newline. value() gives an empty string for a missing
    // column, so a line without a tab maps its key to no bytes.
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        out[parts.value(0)] = QByteArray::fromHex(parts.value(1).toLatin1());
    }
    return out;
}

// Returns the first row whose _klucz matches, or an empty object whose fields then compare as
// empty strings.
QJsonObject rowWithKey(const QJsonArray& rows, const QString& key)
{
    for (const auto& r : rows)
        if (r.toObject()["_klucz"].toString() == key)
            return r.toObject();
    return {};
}

// An image file of `format` ("png", "jpeg"), a small gradient.
QByteArray imageFile(const char* format, int w = 48, int h = 32)
{
    // Each channel stays under 256 at the default size: x*5 reaches 235, y*7 reaches 217 and
    // (x+y)*3 at most (47+31)*3 = 234. The picture is therefore the same on every run.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 5, y * 7, (x + y) * 3));
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    // Encoding into an in-memory buffer gives the file's bytes as they would be on disk, without
    // writing a file.
    img.save(&b, format);
    return bytes;
}

// The picture layout the tests expect in _graphic: a 4-byte little-endian length of the extension,
// the extension, then the image file. For "png" that is 3, its three letters, then the file.
QByteArray blobOf(const QByteArray& ext, const QByteArray& file)
{
    QByteArray head(4, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(ext.size()), head.data());
    return head + ext + file;
}

// The stock fields in table order without _graphic, so index i pairs with the i-th expected value
// in the tests.
const QStringList kAllFields = {"_klucz", "_symbol", "_nr_kat", "_kod", "_producent", "_naz_tow", "_opis", "_jm",
                                "_ilosc", "_ce_zak_ne", "_cena_nett", "_st_vat", "_cena_brut", "_cenazdnia"};

// The AppTest base gives each test a started program in its own folder; path() resolves names
// within it.
class StockTest : public AppTest {
protected:
    QString table() const { return path("datafile/materiały.dbf"); }
    // The counter file holds the number of the last key given, under [MN] No.
    QString counter() const { return path("datafile/mn.ini"); }

    // Appends a stock row directly (keys given by the test).
    void addDirect(const Row& values)
    {
        // Writes through the window's writeRow without the editor, so the counter is left alone
        // and the test chooses the keys.
        stockWindow->writeRow(true, [&] {
            for (const auto& [f, v] : values)
                stockWindow->listTable->setValue(f, v);
        });
    }
    // Three materials. Only MAG-1-MAG has a purchase price and a description, MAG-2-MAG holds 10
    // and MAG-3-MAG holds a fractional 12,5; later tests rely on these values.
    void addMaterials()
    {
        addDirect({{"_klucz", "MAG-1-MAG"}, {"_symbol", "S-100"}, {"_nr_kat", "YDY315"}, {"_kod", "5901000000011"},
                   {"_naz_tow", "KABEL YDY 3X1,5"}, {"_ilosc", "100"}, {"_jm", "MB."}, {"_ce_zak_ne", "1,20"},
                   {"_opis", "Przewód instalacyjny"}});
        addDirect({{"_klucz", "MAG-2-MAG"}, {"_symbol", "S-200"}, {"_nr_kat", "YDYP325"}, {"_kod", "5901000000028"},
                   {"_naz_tow", "KABEL YDYP 3X2,5"}, {"_ilosc", "10"}, {"_jm", "MB."}});
        addDirect({{"_klucz", "MAG-3-MAG"}, {"_symbol", "G-1"}, {"_nr_kat", "GN-2X"}, {"_kod", "5902000000035"},
                   {"_naz_tow", "GNIAZDO PODWÓJNE Z/U"}, {"_ilosc", "12,5"}, {"_jm", "SZT."}});
    }
    // Column 4 is the name column of the grid ("Nazwa towaru" in the titles).
    QStringList shownNames() const { return gridColumn(stockWindow->listGrid, 4); }
};

}  // namespace

// Adding through the editor: its starting values, the row OK stores, and the keys taken from the
// counter.
TEST_F(StockTest, AddGivesKeysOneAndTwoAndACancelledAddLeavesTheCounter)
{
    // The price date starts as today, in the dd.MM.yyyy form the table stores.
    const QString today = QDate::currentDate().toString("dd.MM.yyyy");
    {
        ScriptedUi ui;
        ui.expectModal("MaterialEditor", [&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Dodawanie nowego materiału");
            // The add's starting values.
            for (const char* f : {"_symbol", "_nr_kat", "_kod", "_producent", "_naz_tow", "_opis"})
                EXPECT_EQ(materialEditor->fieldText(f), "") << f;
            EXPECT_EQ(materialEditor->fieldText("_jm"), "SZT.");
            EXPECT_EQ(materialEditor->fieldText("_ilosc"), "0");
            EXPECT_EQ(materialEditor->fieldText("_ce_zak_ne"), "0,00");
            EXPECT_EQ(materialEditor->fieldText("_cena_nett"), "0,00");
            EXPECT_EQ(materialEditor->fieldText("_cena_brut"), "0,00");
            EXPECT_EQ(materialEditor->fieldText("_st_vat"), "23");
            EXPECT_EQ(materialEditor->fieldText("_cenazdnia"), today);
            EXPECT_TRUE(materialEditor->picture().isNull());
            // With every identifier empty and prices at 0,00, OK stays disabled until something is
            // typed.
            EXPECT_FALSE(materialEditor->okButton->isEnabled());
            // Lower-case letters typed here must arrive upper case: the row below stores S-100 and
            // YDY315.
            QTest::keyClicks(materialEditor->symbolEdit, "s-100");
            QTest::keyClicks(materialEditor->catalogueNumberEdit, "ydy315");
            QTest::keyClicks(materialEditor->barcodeEdit, "5901000000011");
            materialEditor->producerCombo->setEditText("TELEFONIKA");
            materialEditor->nameEdit->setText("KABEL YDY 3X1,5 ŻÓŁTO-ZIELONY");
            materialEditor->descriptionEdit->setText("Przewód do instalacji podtynkowych");
            materialEditor->unitCombo->setEditText("MB.");
            // Net 2,5 at rate 8 makes the gross 2,50 × 1,08 = 2,70, and 1,2 is stored as 1,20.
            materialEditor->purchasePriceEdit->setText("1,2");
            materialEditor->netPriceEdit->setText("2,5");
            materialEditor->vatRateEdit->setText("8");
            return pressOk(d);
        });
        stockWindow->addRow();
    }
    QJsonArray rows = stockRows(table());
    ASSERT_EQ(rows.size(), 1);
    const QJsonObject r = rows[0].toObject();
    const QStringList want = {"MAG-1-MAG", "S-100", "YDY315", "5901000000011", "TELEFONIKA",
                              "KABEL YDY 3X1,5 ŻÓŁTO-ZIELONY", "Przewód do instalacji podtynkowych", "MB.", "0",
                              "1,20", "2,50", "8", "2,70", today};  // OK stores the prices as money
    for (qsizetype i = 0; i < kAllFields.size(); ++i)
        EXPECT_EQ(r[kAllFields[i]].toString(), want[i]) << kAllFields[i].toStdString();
    EXPECT_EQ(r["_graphic"].toString(), "");
    // The counter is written with the number of the key just given.
    EXPECT_EQ(IniFile(counter()).readString("MN", "No"), "1");
    // After the add, the search is set to the name column.
    EXPECT_EQ(stockWindow->searchMode, 1);
    EXPECT_EQ(stockWindow->searchColumnCombo->currentText(), "Nazwa towaru");

    // A cancelled add neither reads nor changes the counter; the rate stays as it was left.
    const QByteArray counterBefore = fileBytes(counter());
    const QByteArray tableBefore = fileBytes(table());
    {
        ScriptedUi ui;
        ui.expectModal("MaterialEditor", [](QDialog* d) {
            // The rate 8 typed in the first add is the new editor's starting value.
            EXPECT_EQ(materialEditor->fieldText("_st_vat"), "8");
            materialEditor->nameEdit->setText("PUSZKA");
            return cancelDialog(d);
        });
        stockWindow->addRow();
    }
    EXPECT_EQ(fileBytes(counter()), counterBefore);
    EXPECT_EQ(fileBytes(table()), tableBefore);

    {
        ScriptedUi ui;
        ui.expectModal("MaterialEditor", [](QDialog* d) {
            materialEditor->nameEdit->setText("PUSZKA PODTYNKOWA");
            return pressOk(d);
        });
        stockWindow->addRow();
    }
    rows = stockRows(table());
    ASSERT_EQ(rows.size(), 2);
    // The counter's 1 gives the next key 2.
    EXPECT_EQ(rows[1].toObject()["_klucz"].toString(), "MAG-2-MAG");
    EXPECT_EQ(rows[1].toObject()["_naz_tow"].toString(), "PUSZKA PODTYNKOWA");
    EXPECT_EQ(IniFile(counter()).readString("MN", "No"), "2");
    // The new row is the current one, at the end of the list.
    EXPECT_EQ(stockWindow->listTable->value("_klucz"), "MAG-2-MAG");
    // recNo counts from 0, so 1 is the second and last row.
    EXPECT_EQ(stockWindow->listTable->recNo(), 1);
}

// A new key's number is one above the larger of the counter and the highest n among MAG-n-MAG keys
// in the table, deleted rows included. A counter that is no number counts as missing, and other
// keys are ignored. For example, counter 3 with a deleted MAG-10-MAG gives MAG-11-MAG.
TEST_F(StockTest, ANewKeyNeverRepeatsOneInTheTable)
{
    struct Case {
        const char* name;
        QStringList keys;        // keys in the table; a leading '*' marks a deleted row
        const char* counterText;  // nullptr: no mn.ini
        const char* next;
    };
    const Case cases[] = {
        {"no counter file", {"MAG-1-MAG", "MAG-7-MAG", "MAG-3-MAG"}, nullptr, "MAG-8-MAG"},
        {"counter behind", {"MAG-4-MAG", "*MAG-10-MAG"}, "[MN]\r\nNo=3\r\n", "MAG-11-MAG"},
        {"counter ahead", {"MAG-4-MAG"}, "[MN]\nNo=20\n", "MAG-21-MAG"},
        {"counter not a number", {"MAG-5-MAG", "INNY KLUCZ", "MAG-X-MAG"}, "[MN]\nNo=abc\n", "MAG-6-MAG"},
        {"empty table, no counter", {}, nullptr, "MAG-1-MAG"},
        {"counter of bytes that are no text", {"MAG-2-MAG"}, "[MN]\nNo=\xff\xfe\n", "MAG-3-MAG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts over in a fresh program folder.
        TearDown();
        SetUp();
        for (QString key : c.keys) {
            const bool deleted = key.startsWith('*');
            // A braced initializer list is evaluated left to right, so the key loses its '*'
            // before the name is built from it. `deleted` was read first.
            addDirect({{"_klucz", key.remove('*')}, {"_naz_tow", "MATERIAŁ " + key}});
            if (deleted)
                stockWindow->listTable->remove();
        }
        // Written as raw bytes, so line endings and non-text bytes reach the reader as given.
        if (c.counterText)
            writeBytes(counter(), c.counterText);
        ScriptedUi ui;
        ui.expectModal("MaterialEditor", [](QDialog* d) {
            materialEditor->nameEdit->setText("NOWY");
            return pressOk(d);
        });
        stockWindow->addRow();
        EXPECT_EQ(rowWithKey(stockRows(table()), c.next)["_naz_tow"].toString(), "NOWY");
        // The number between the dashes, e.g. "8" from MAG-8-MAG, which the counter must now hold.
        const QString n = QString::fromLatin1(c.next).section('-', 1, 1);
        EXPECT_EQ(IniFile(counter()).readString("MN", "No"), n);
    }
}

// The editor shows the stored gross 15,00, not net times rate (12,00 × 1,23 = 14,76). Anuluj
// leaves the file byte for byte, a double-click opens the editor too, and OK writes only the
// current row.
TEST_F(StockTest, EditLoadsTheRowShowsTheStoredGrossAndWritesBackCancelWritesNothing)
{
    addMaterials();
    addDirect({{"_klucz", "MAG-4-MAG"}, {"_symbol", "W-16"}, {"_nr_kat", "S301B16"}, {"_kod", "590"},
               {"_producent", "EATON"}, {"_naz_tow", "WYŁĄCZNIK B16"}, {"_opis", "1-biegunowy"}, {"_jm", "SZT."},
               {"_ilosc", "4"}, {"_ce_zak_ne", "9,00"}, {"_cena_nett", "12,00"}, {"_st_vat", "23"},
               {"_cena_brut", "15,00"}, {"_cenazdnia", "01.02.2024"}});
    // Moving past MAG-2-MAG to MAG-4-MAG leaves MAG-4-MAG current. The editor must show that row,
    // and MAG-2-MAG must stay unchanged.
    ASSERT_TRUE(stockWindow->listTable->locate("_klucz", "MAG-2-MAG"));
    ASSERT_TRUE(stockWindow->listTable->locate("_klucz", "MAG-4-MAG"));
    const QByteArray before = fileBytes(table());
    {
        ScriptedUi ui;
        ui.expectModal("MaterialEditor", [](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Edycja istniejącego materiału");
            const QStringList want = {"W-16", "S301B16", "590", "EATON", "WYŁĄCZNIK B16", "1-biegunowy", "SZT.",
                                      "4", "9,00", "12,00", "23", "15,00", "01.02.2024"};
            // fields() lists the editable fields without the key, in the order of `want`.
            for (qsizetype i = 0; i < MaterialEditor::fields().size(); ++i)
                EXPECT_EQ(materialEditor->fieldText(MaterialEditor::fields()[i]), want[i]) << i;
            materialEditor->nameEdit->setText("WYŁĄCZNIK B20");
            return cancelDialog(d);
        });
        stockWindow->editCurrentRow();
    }
    EXPECT_EQ(fileBytes(table()), before);
    {
        ScriptedUi ui;
        ui.expectModal("MaterialEditor", [](QDialog* d) {
            materialEditor->nameEdit->setText("WYŁĄCZNIK B20");
            materialEditor->netPriceEdit->setText("20,00");  // the gross follows the net price now
            // 20,00 × 1,23 = 24,60.
            EXPECT_EQ(materialEditor->grossPriceEdit->text(), "24,60");
            return pressOk(d);
        });
        // The grid's double-click opens the same editor as editCurrentRow.
        emit stockWindow->listGrid->rowDoubleClicked();
    }
    const QJsonArray rows = stockRows(table());
    ASSERT_EQ(rows.size(), 4);
    const QJsonObject r = rowWithKey(rows, "MAG-4-MAG");
    EXPECT_EQ(r["_naz_tow"].toString(), "WYŁĄCZNIK B20");
    EXPECT_EQ(r["_cena_nett"].toString(), "20,00");
    EXPECT_EQ(r["_cena_brut"].toString(), "24,60");
    EXPECT_EQ(r["_producent"].toString(), "EATON");
    EXPECT_EQ(rowWithKey(rows, "MAG-2-MAG")["_naz_tow"].toString(), "KABEL YDYP 3X2,5");
}

// Each of the four columns filters on every change of text, matching a substring. Matching is
// case-sensitive and ignores the padding of fields. The buttons that need a row are enabled only
// while some row is shown.
TEST_F(StockTest, SearchInFourColumnsFiltersAtOnce)
{
    addMaterials();
    addDirect({{"_klucz", "MAG-4-MAG"}, {"_symbol", "K-9"}, {"_nr_kat", "kab-1"}, {"_kod", "59011"},
               {"_naz_tow", "kabel w małych literach"}});
    // The window starts on column 0, the catalogue number.
    EXPECT_EQ(stockWindow->searchMode, 0);
    EXPECT_EQ(stockWindow->searchColumnCombo->currentText(), "Nr. katalogowy");
    ASSERT_EQ(stockWindow->searchColumnCombo->count(), 4);
    struct Case {
        int mode;
        const char* text;
        QStringList names;
    };
    // As the cases show, mode 0 is the catalogue number, 1 the name, 2 the symbol and 3 the
    // barcode.
    const Case cases[] = {
        {1, "KAB", {"KABEL YDY 3X1,5", "KABEL YDYP 3X2,5"}},  // case-sensitive
        {1, "PODWÓJNE", {"GNIAZDO PODWÓJNE Z/U"}},
        {0, "YDY", {"KABEL YDY 3X1,5", "KABEL YDYP 3X2,5"}},
        {0, "GN-", {"GNIAZDO PODWÓJNE Z/U"}},
        {2, "S-", {"KABEL YDY 3X1,5", "KABEL YDYP 3X2,5"}},
        {3, "59011", {"kabel w małych literach"}},
        {3, "5902", {"GNIAZDO PODWÓJNE Z/U"}},
        {1, "NIC TAKIEGO", {}},
        {1, "KABEL ", {"KABEL YDY 3X1,5", "KABEL YDYP 3X2,5"}},
        {1, "3X1,5 ", {}},   // the blanks that pad the field are not part of the name
        {1, "Z/U", {"GNIAZDO PODWÓJNE Z/U"}},
        {1, "PODWÓJNE 张", {}},  // a character no row can hold
        {1, "", {"KABEL YDY 3X1,5", "KABEL YDYP 3X2,5", "GNIAZDO PODWÓJNE Z/U", "kabel w małych literach"}},
    };
    for (const Case& c : cases) {
        // The index is set and activated is emitted, as a user's choice does both.
        stockWindow->searchColumnCombo->setCurrentIndex(c.mode);
        emit stockWindow->searchColumnCombo->activated(c.mode);
        EXPECT_EQ(stockWindow->searchMode, c.mode);
        stockWindow->searchEdit->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(shownNames(), c.names) << c.mode << " " << c.text;
        // With no row shown, every row button and both quantity actions must be off.
        const bool rows = !c.names.isEmpty();
        for (QWidget* w : std::initializer_list<QWidget*>{stockWindow->okButton, stockWindow->deleteRowButton, stockWindow->editRowButton,
                                                          stockWindow->printButton, stockWindow->infoButton})
            EXPECT_EQ(w->isEnabled(), rows) << w->objectName().toStdString() << " " << c.text;
        EXPECT_EQ(stockWindow->addQuantityAction->isEnabled(), rows);
        EXPECT_EQ(stockWindow->subtractQuantityAction->isEnabled(), rows);
    }
    // Another column filters again at once; typed letters become upper case.
    stockWindow->searchEdit->clear();
    // The box turns the typed ydyp into YDYP.
    QTest::keyClicks(stockWindow->searchEdit, "ydyp");
    EXPECT_EQ(stockWindow->searchEdit->text(), "YDYP");
    EXPECT_EQ(shownNames(), QStringList({"KABEL YDYP 3X2,5"}));
    // Switching columns with the text kept filters at once. The name KABEL YDYP 3X2,5 contains
    // YDYP, and no symbol does.
    stockWindow->searchColumnCombo->setCurrentIndex(1);
    emit stockWindow->searchColumnCombo->activated(1);
    EXPECT_EQ(shownNames(), QStringList({"KABEL YDYP 3X2,5"}));
    stockWindow->searchColumnCombo->setCurrentIndex(2);
    emit stockWindow->searchColumnCombo->activated(2);
    EXPECT_TRUE(shownNames().isEmpty());

    // Each keystroke changes the list once (one pass over the table), also Backspace to empty.
    stockWindow->searchColumnCombo->setCurrentIndex(1);
    emit stockWindow->searchColumnCombo->activated(1);
    stockWindow->searchEdit->clear();
    // rowsChanged counts list refreshes, one per keystroke. That makes 3 for "kab" and 3 more for
    // the three Backspaces; the last Backspace empties the box and shows all 4 rows.
    QSignalSpy rows(stockWindow->listTable, &Dataset::rowsChanged);
    QTest::keyClicks(stockWindow->searchEdit, "kab");
    EXPECT_EQ(rows.count(), 3);
    EXPECT_EQ(shownNames(), QStringList({"KABEL YDY 3X1,5", "KABEL YDYP 3X2,5"}));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(stockWindow->searchEdit, Qt::Key_Backspace);
    EXPECT_EQ(rows.count(), 6);
    EXPECT_EQ(shownNames().size(), 4);
    // A name changed after a search is found by its new name.
    QTest::keyClicks(stockWindow->searchEdit, "gniazdo");
    ASSERT_EQ(shownNames(), QStringList({"GNIAZDO PODWÓJNE Z/U"}));
    // Renames the current, only shown, row. The filter must use the value now stored, not one
    // taken when the search began.
    stockWindow->writeRow(false, [&] { stockWindow->listTable->setValue("_naz_tow", "GNIAZDO POJEDYNCZE Z UZIEMIENIEM"); });
    stockWindow->searchEdit->setText("POJEDYNCZE");
    EXPECT_EQ(shownNames(), QStringList({"GNIAZDO POJEDYNCZE Z UZIEMIENIEM"}));
    stockWindow->searchEdit->setText("PODWÓJNE");
    EXPECT_TRUE(shownNames().isEmpty());
}

// Whichever way the editor closes, the search box afterwards rules the list. An add ends with the
// box empty and every row shown. An edit ends with the box's text, cursor and filter restored
// around the edited row.
TEST_F(StockTest, AfterTheEditorClosesTheListFollowsTheSearchBoxHoweverItClosed)
{
    const QString all[] = {"KABEL YDY 3X1,5", "KABEL YDYP 3X2,5", "GNIAZDO PODWÓJNE Z/U"};
    struct Close {
        const char* name;
        std::function<int(QDialog*)> close;
    };
    // Five ways to close, from Anuluj to OK; only OK writes.
    const Close closes[] = {
        {"Anuluj", [](QDialog* d) { return cancelDialog(d); }},
        {"Esc", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); return -1; }},
        {"close box", [](QDialog* d) { d->reject(); return -1; }},
        {"closed without a result", [](QDialog*) { return 0; }},
        {"OK", [](QDialog* d) { return pressOk(d); }},
    };
    for (const Close& c : closes) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        addMaterials();

        // Adding: the typed name previews the matching materials; afterwards the box is empty
        // and the whole list is back.
        {
            ScriptedUi ui;
            ui.expectModal("MaterialEditor", [&](QDialog* d) {
                QTest::keyClicks(materialEditor->nameEdit, "kab");
                EXPECT_EQ(shownNames(), QStringList({all[0], all[1]}));
                // Emptying the typed name drops the preview and shows all 3 rows.
                materialEditor->nameEdit->clear();
                EXPECT_EQ(shownNames().size(), 3);
                materialEditor->nameEdit->setText("GNIAZDO");
                EXPECT_EQ(shownNames(), QStringList({all[2]}));
                return c.close(d);
            });
            // Text put in the box before the add; afterwards it must be gone.
            stockWindow->searchEdit->setText("YDY");
            stockWindow->addRow();
        }
        EXPECT_EQ(stockWindow->searchEdit->text(), "");
        EXPECT_FALSE(stockWindow->listTable->filtered());
        // OK adds a fourth row; any other close leaves 3.
        const int count = QString(c.name) == "OK" ? 4 : 3;
        EXPECT_EQ(shownNames().size(), count);

        // Editing with a search in the box: emptying the name in the editor drops the filter;
        // afterwards the list is filtered by the box again, on the edited row.
        stockWindow->searchColumnCombo->setCurrentIndex(1);
        emit stockWindow->searchColumnCombo->activated(1);
        stockWindow->searchEdit->setText("KAB");
        // MAG-2-MAG, matched by KAB, is the row the editor opens on.
        ASSERT_TRUE(stockWindow->listTable->locate("_klucz", "MAG-2-MAG"));
        {
            ScriptedUi ui;
            ui.expectModal("MaterialEditor", [&](QDialog* d) {
                materialEditor->nameEdit->clear();
                EXPECT_FALSE(stockWindow->listTable->filtered());
                materialEditor->nameEdit->setText("KABEL YDYP 3X4");
                return c.close(d);
            });
            stockWindow->editStockMaterial();
        }
        EXPECT_EQ(stockWindow->searchEdit->text(), "KAB");
        // The cursor is back at 3, the end of KAB, as if the box had not been touched.
        EXPECT_EQ(stockWindow->searchEdit->cursorPosition(), 3);
        EXPECT_TRUE(stockWindow->listTable->filtered());
        EXPECT_EQ(shownNames().size(), 2);
        EXPECT_EQ(stockWindow->listTable->value("_klucz"), "MAG-2-MAG");
        // OK wrote the row the editor showed, not the one the filter change made current.
        const QJsonArray rows = stockRows(table());
        const bool ok = QString(c.name) == "OK";
        // Only OK renames. The new name still contains KAB, so 2 rows stay shown.
        EXPECT_EQ(rowWithKey(rows, "MAG-2-MAG")["_naz_tow"].toString(), ok ? "KABEL YDYP 3X4" : all[1]);
        EXPECT_EQ(rowWithKey(rows, "MAG-1-MAG")["_naz_tow"].toString(), all[0]);
    }
}

// The quantity actions add to or take from the current row at once. Taking more than the stock is
// refused with a message naming the stock. A stock that is no number gives an error and no write.
TEST_F(StockTest, RaiseAndLowerTheStockQuantity)
{
    addMaterials();
    ASSERT_TRUE(stockWindow->listTable->locate("_klucz", "MAG-2-MAG"));  // stock 10
    auto quantityOf = [this](const char* key) { return rowWithKey(stockRows(table()), key)["_ilosc"].toString(); };
    // Each change checks the dialog's caption and its starting 0 before typing.
    auto change = [](QAction* item, const QString& caption, const QString& typed) {
        ScriptedUi ui;
        ui.expectModal("QuantityDialog", [=](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), caption);
            EXPECT_EQ(quantityDialog->quantityEdit->text(), "0");
            quantityDialog->quantityEdit->setText(typed);
            return pressOk(d);
        });
        item->trigger();
    };
    const QString in = "Ilość przyjmowanego materiału do magazynu";
    const QString out = "Ilość usuwanego materiału z magazynu";
    change(stockWindow->addQuantityAction, in, "2,5");
    // 10 + 2,5 = 12,5; the current row is still MAG-2-MAG after the write.
    EXPECT_EQ(quantityOf("MAG-2-MAG"), "12,5");
    EXPECT_EQ(stockWindow->listTable->value("_klucz"), "MAG-2-MAG");

    // Taking more than the stock: the message names the stock, nothing changes.
    const QByteArray before = fileBytes(table());
    {
        ScriptedUi ui;
        ui.expectModal("QuantityDialog", [](QDialog* d) {
            quantityDialog->quantityEdit->setText("13");
            return pressOk(d);
        });
        // 13 is more than the 12,5 held.
        ui.expectMessage("Nie możesz usunąć więcej niż 12,5. Usuwana ilość jest większa od stanu magazynowego.");
        stockWindow->subtractQuantity();
    }
    EXPECT_EQ(fileBytes(table()), before);

    change(stockWindow->subtractQuantityAction, out, "0,25");
    // 12,5 − 0,25 = 12,25; taking all 12,25 next stores "0", not "0,00".
    EXPECT_EQ(quantityOf("MAG-2-MAG"), "12,25");
    change(stockWindow->subtractQuantityAction, out, "12,25");
    EXPECT_EQ(quantityOf("MAG-2-MAG"), "0");
    // Anuluj changes nothing.
    {
        ScriptedUi ui;
        ui.expectModal("QuantityDialog", [](QDialog* d) {
            quantityDialog->quantityEdit->setText("5");
            return cancelDialog(d);
        });
        stockWindow->addQuantity();
    }
    EXPECT_EQ(quantityOf("MAG-2-MAG"), "0");
    EXPECT_EQ(quantityOf("MAG-1-MAG"), "100");

    // A stock text that is not a number: the error box, the row unchanged.
    addDirect({{"_klucz", "MAG-9-MAG"}, {"_naz_tow", "BEZ ILOŚCI"}, {"_ilosc", ""}});
    const QByteArray before2 = fileBytes(table());
    {
        ScriptedUi ui;
        ui.expectModal("QuantityDialog", [](QDialog* d) {
            quantityDialog->quantityEdit->setText("1");
            return pressOk(d);
        });
        ui.expectError("");
        // The handler runs inside guarded, and the scripted UI expects its error box.
        guarded([] { stockWindow->addQuantity(); });
    }
    EXPECT_EQ(fileBytes(table()), before2);
}

// With no rows, the row buttons and actions are off and only adding is on. Each handler returns
// without a prompt, and the chooser closed with OK reports no choice.
TEST_F(StockTest, AnEmptyListOffersNothingToChooseOrChange)
{
    for (QWidget* w : std::initializer_list<QWidget*>{stockWindow->okButton, stockWindow->deleteRowButton, stockWindow->editRowButton,
                                                      stockWindow->printButton, stockWindow->infoButton, stockWindow->savePictureButton})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(stockWindow->addRowButton->isEnabled());
    for (QAction* a : {stockWindow->searchByCatalogueNumberAction, stockWindow->searchByNameAction, stockWindow->purchasePriceAction, stockWindow->addQuantityAction, stockWindow->subtractQuantityAction})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // The handlers ask nothing on an empty list (a scripted UI fails on any prompt).
    ScriptedUi ui;
    stockWindow->addQuantity();
    stockWindow->subtractQuantity();
    stockWindow->showPurchasePrice();
    stockWindow->searchWebByCatalogueNumber();
    stockWindow->savePicture();
    emit stockWindow->listGrid->rowDoubleClicked();
    // done(mrOK) closes the chooser as OK with no current row.
    ui.expectModal("StockWindow", [](QDialog*) {
        stockWindow->done(mrOK);
        return -1;
    });
    EXPECT_FALSE(stockWindow->chooseMaterial());
}

// Actions follow the current row's fields. The web searches are off when catalogue number and name
// are both empty, the purchase price needs a stored price, and saving needs a picture. The
// description label shows _opis.
TEST_F(StockTest, ControlStatesFollowTheCurrentRow)
{
    addMaterials();
    addDirect({{"_klucz", "MAG-4-MAG"}, {"_naz_tow", ""}, {"_nr_kat", ""}, {"_opis", ""}});
    ASSERT_TRUE(stockWindow->listTable->locate("_klucz", "MAG-1-MAG"));
    EXPECT_TRUE(stockWindow->searchByCatalogueNumberAction->isEnabled());
    EXPECT_TRUE(stockWindow->searchByNameAction->isEnabled());
    EXPECT_TRUE(stockWindow->purchasePriceAction->isEnabled());  // has a purchase price
    EXPECT_FALSE(stockWindow->savePictureButton->isEnabled());  // no picture
    EXPECT_EQ(stockWindow->descriptionLabel->text(), "Przewód instalacyjny");
    {
        ScriptedUi ui;
        // The price 1,20, followed by zł and the unit.
        ui.expectMessage("Cena zakupu netto: 1,20zł za MB.");
        stockWindow->purchasePriceAction->trigger();
    }
    ASSERT_TRUE(stockWindow->listTable->locate("_klucz", "MAG-4-MAG"));
    EXPECT_FALSE(stockWindow->searchByCatalogueNumberAction->isEnabled());
    EXPECT_FALSE(stockWindow->searchByNameAction->isEnabled());
    EXPECT_FALSE(stockWindow->purchasePriceAction->isEnabled());
    EXPECT_TRUE(stockWindow->addQuantityAction->isEnabled());
    EXPECT_EQ(stockWindow->descriptionLabel->text(), "");

    // The grid: columns in order, the name column grey, the key and the picture not shown.
    const auto* model = stockWindow->listGrid->model();
    const QStringList titles = {"Symbol", "Nr.katalogowy", "Kod kreskowy", "Producent", "Nazwa towaru", "J.m.",
                                "Ilość", "Cena netto za j.m.", "VAT %", "Cena brutto za j.m.", "Cena z dnia"};
    // Eleven columns. Besides the key and picture, the description and purchase price have no
    // column either.
    ASSERT_EQ(model->columnCount(), titles.size());
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(model->headerData(i, Qt::Horizontal).toString(), titles[i]);
    // Only the name column carries a background colour; column 3, the producer, has none.
    EXPECT_TRUE(model->index(0, 4).data(Qt::BackgroundRole).value<QColor>().isValid());
    EXPECT_FALSE(model->index(0, 3).data(Qt::BackgroundRole).isValid());
    // After start-up the last row is current.
    destroyAllForms();
    // A restart reopens the table and must make its last row current.
    startProgram();
    EXPECT_EQ(stockWindow->listTable->value("_klucz"), "MAG-4-MAG");
}

// Search texts are percent-encoded as one query value. Reserved characters such as / ? = & + # %
// cannot end the value or add parameters, and Ł goes in as its UTF-8 bytes C5 81.
TEST_F(StockTest, WebAndImageSearchesOpenAnEncodedAddress)
{
    const QString text = "KABEL YDY 3X2,5 & CO+#%Ł";
    const QString enc = "KABEL%20YDY%203X2%2C5%20%26%20CO%2B%23%25%C5%81";
    const QString web = "https://www.google.com/search?client=firefox-b-d&q=";
    const QString image = "https://www.google.com/search?q=%1&client=firefox-b-d&source=lnms&tbm=isch&sa=X"
                          "&biw=1536&bih=698&dpr=1.25";
    addDirect({{"_klucz", "MAG-1-MAG"}, {"_nr_kat", "A/B?C=D"}, {"_naz_tow", text}});
    {
        ScriptedUi ui;
        // Catalogue number first, then name, in trigger order.
        ui.expectUrl(web + "A%2FB%3FC%3DD").expectUrl(web + enc);
        stockWindow->searchByCatalogueNumberAction->trigger();
        stockWindow->searchByNameAction->trigger();
    }
    // The address gives the text back whole as the query value.
    const QUrl url = webSearchUrl(text);
    EXPECT_EQ(QUrlQuery(url).queryItemValue("q", QUrl::FullyDecoded), text);
    // Two items, the text and the fixed parameter, so no character of the text split off a new
    // one.
    EXPECT_EQ(QUrlQuery(url).queryItems().size(), 2);

    ScriptedUi ui;
    ui.expectModal("MaterialEditor", [&](QDialog* d) {
        // With the fields empty, the editor's searches by catalogue number and name are off.
        EXPECT_FALSE(materialEditor->searchCatalogueNumberButton->isEnabled());
        EXPECT_FALSE(materialEditor->imagesByNameAction->isEnabled());
        materialEditor->catalogueNumberEdit->setText("S301 B16");
        materialEditor->nameEdit->setText(text);
        materialEditor->barcodeEdit->setText("590&1");
        EXPECT_TRUE(materialEditor->searchCatalogueNumberButton->isEnabled());
        EXPECT_TRUE(materialEditor->searchBarcodeButton->isEnabled());
        EXPECT_TRUE(materialEditor->imagesByBarcodeAction->isEnabled());
        ui.expectUrl(web + "S301%20B16").expectUrl(web + enc).expectUrl(web + "590%261");
        materialEditor->searchCatalogueNumberButton->click();
        materialEditor->searchNameButton->click();
        materialEditor->searchBarcodeButton->click();
        // Image searches put the encoded text into the template's %1, in the middle of the
        // address.
        ui.expectUrl(image.arg("S301%20B16")).expectUrl(image.arg(enc)).expectUrl(image.arg("590%261"));
        materialEditor->imagesByCatalogueNumberAction->trigger();
        materialEditor->imagesByNameAction->trigger();
        materialEditor->imagesByBarcodeAction->trigger();
        return cancelDialog(d);
    });
    stockWindow->addRow();
}

// OK needs a symbol, catalogue number, barcode, name or a net price above 0,00, and both prices
// must read as numbers. The gross follows net and rate at once, rounded to two places: 10,01 ×
// 1,08 = 10,8108 becomes 10,81.
TEST_F(StockTest, EditorOkNeedsAnIdentifierOrANetPriceAndPricesThatAreNumbers)
{
    struct Case {
        const char* symbol;
        const char* catalogue;
        const char* barcode;
        const char* name;
        const char* net;
        const char* purchase;
        bool ok;
    };
    const Case cases[] = {
        {"", "", "", "", "0,00", "0,00", false},
        {"A", "", "", "", "0,00", "0,00", true},
        {"", "1", "", "", "0,00", "0,00", true},
        {"", "", "5", "", "0,00", "0,00", true},
        {"", "", "", "X", "0,00", "0,00", true},
        {"", "", "", "", "0,01", "0,00", true},  // a net price alone is enough
        {"", "", "", "X", ",", "0,00", false},    // a price that is not a number
        {"", "", "", "X", "0,00", ",", false},
        {"", "", "", "X", "12,", "0,00", true},
        {"", "", "", "", "", "", false},          // emptied prices come back as 0,00
    };
    ScriptedUi ui;
    ui.expectModal("MaterialEditor", [&](QDialog* d) {
        for (const Case& c : cases) {
            materialEditor->symbolEdit->setText(c.symbol);
            materialEditor->catalogueNumberEdit->setText(c.catalogue);
            materialEditor->barcodeEdit->setText(c.barcode);
            materialEditor->nameEdit->setText(c.name);
            materialEditor->netPriceEdit->setText(c.net);
            materialEditor->purchasePriceEdit->setText(c.purchase);
            EXPECT_EQ(materialEditor->okButton->isEnabled(), c.ok) << c.symbol << c.catalogue << c.barcode << c.name << " "
                                                         << c.net << " " << c.purchase;
        }
        // The last case emptied both prices; the net price reads 0,00 again.
        EXPECT_EQ(materialEditor->netPriceEdit->text(), "0,00");
        // Two commas: the message, the text kept, OK off.
        materialEditor->nameEdit->setText("X");
        // "1,2,3" has two commas. It gives a message, the text is kept and OK goes off, and
        // pressing OK does not close the editor (result 0).
        ui.expectMessage("Nieprawidłowy format wpisanej kwoty.");
        materialEditor->netPriceEdit->setText("1,2,3");
        EXPECT_EQ(materialEditor->netPriceEdit->text(), "1,2,3");
        EXPECT_FALSE(materialEditor->okButton->isEnabled());
        pressOk(d);
        EXPECT_EQ(d->result(), 0);
        // Gross price: net and rate give the gross at once; an emptied rate becomes 23.
        struct Gross {
            const char* net;
            const char* vat;
            const char* gross;
        };
        // 100 × 1,23 = 123,00 and 10 × 1,05 = 10,50. An empty rate becomes 23, so 10 × 1,23 =
        // 12,30.
        const Gross grosses[] = {{"100,00", "23", "123,00"}, {"10,01", "8", "10,81"}, {"10,00", "5", "10,50"},
                                 {"10,00", "", "12,30"}, {"0,00", "23", "0,00"}};
        for (const Gross& g : grosses) {
            materialEditor->netPriceEdit->setText(g.net);
            materialEditor->vatRateEdit->setText(g.vat);
            EXPECT_EQ(materialEditor->grossPriceEdit->text(), g.gross) << g.net << " " << g.vat;
        }
        EXPECT_EQ(materialEditor->vatRateEdit->text(), "23");
        // Keys: prices take digits and the comma, the rate digits.
        materialEditor->netPriceEdit->clear();
        materialEditor->netPriceEdit->selectAll();
        // The message is armed before typing, since the point among the keys raises it.
        ui.expectMessage(kUseCommaMessage);  // a point is refused with a word, not dropped
        QTest::keyClicks(materialEditor->netPriceEdit, "1a2.5,7x");
        // From "1a2.5,7x" the letters and the point are dropped, leaving 125,7.
        EXPECT_EQ(materialEditor->netPriceEdit->text(), "125,7");
        materialEditor->vatRateEdit->selectAll();
        QTest::keyClicks(materialEditor->vatRateEdit, "8%");
        EXPECT_EQ(materialEditor->vatRateEdit->text(), "8");
        return cancelDialog(d);
    });
    stockWindow->addRow();
}

// Quantity changes from the editor's menu stay in the editor until OK, and the quantity box itself
// is disabled. Taking more than is held is refused, and zeroing is offered only while the quantity
// is not 0.
TEST_F(StockTest, EditorQuantityMenuChangesOnlyTheEditorUntilOk)
{
    addMaterials();
    ASSERT_TRUE(stockWindow->listTable->locate("_klucz", "MAG-2-MAG"));
    const QByteArray before = fileBytes(table());
    ScriptedUi ui;
    ui.expectModal("MaterialEditor", [&](QDialog* d) {
        EXPECT_FALSE(materialEditor->quantityEdit->isEnabled());
        EXPECT_EQ(materialEditor->quantityEdit->text(), "10");
        ui.expectModal("QuantityDialog", [](QDialog* q) {
            EXPECT_EQ(q->windowTitle(), "Ilość przyjmowanego materiału");
            quantityDialog->quantityEdit->setText("2,5");
            return pressOk(q);
        });
        materialEditor->addQuantityAction->trigger();
        // 10 + 2,5 = 12,5.
        EXPECT_EQ(materialEditor->quantityEdit->text(), "12,5");
        ui.expectModal("QuantityDialog", [](QDialog* q) {
            EXPECT_EQ(q->windowTitle(), "Ilość usuwanego materiału");
            quantityDialog->quantityEdit->setText("13");
            return pressOk(q);
        });
        ui.expectMessage("Nie możesz usunąć więcej niż 12,5. Usuwana ilość jest większa od stanu magazynowego.");
        materialEditor->subtractQuantityAction->trigger();
        // The refused 13 leaves 12,5.
        EXPECT_EQ(materialEditor->quantityEdit->text(), "12,5");
        materialEditor->showQuantityMenu();
        // Opening the menu sets zeroing on or off from the quantity then shown.
        EXPECT_TRUE(materialEditor->zeroQuantityAction->isEnabled());
        materialEditor->quantityMenu->close();
        materialEditor->zeroQuantityAction->trigger();
        EXPECT_EQ(materialEditor->quantityEdit->text(), "0");
        materialEditor->showQuantityMenu();
        EXPECT_FALSE(materialEditor->zeroQuantityAction->isEnabled());
        materialEditor->quantityMenu->close();
        ui.expectModal("QuantityDialog", [](QDialog* q) {
            quantityDialog->quantityEdit->setText("7");
            return pressOk(q);
        });
        materialEditor->addQuantityAction->trigger();
        EXPECT_EQ(fileBytes(table()), before);  // nothing reaches the table before OK
        EXPECT_EQ(materialEditor->quantityEdit->text(), "7");
        EXPECT_TRUE(materialEditor->okButton->isEnabled());
        EXPECT_EQ(materialEditor->netPriceEdit->text(), "0,00");  // an empty stored price is shown as 0,00
        return pressOk(d);
    });
    stockWindow->editStockMaterial();
    // OK writes the 7 the editor ended with.
    EXPECT_EQ(rowWithKey(stockRows(table()), "MAG-2-MAG")["_ilosc"].toString(), "7");
}

// Pictures loaded in the editor are stored in _graphic with their format header and read back
// whole by the window. An edit that leaves the picture keeps it, a new load replaces it, and the
// next add starts without one.
TEST_F(StockTest, PngAndJpegPicturesAreStoredWithTheirExtensionAndReadBack)
{
    const QByteArray png = imageFile("png");
    const QByteArray jpeg = imageFile("jpeg");
    // Both files must be under the 20000-byte limit the editor enforces.
    ASSERT_LT(png.size(), 20000);
    ASSERT_LT(jpeg.size(), 20000);
    writeBytes(path("zdjęcie.png"), png);
    writeBytes(path("zdjęcie.jpg"), jpeg);

    auto addWithPicture = [this](const QString& file, const QString& name) {
        ScriptedUi ui;
        ui.expectModal("MaterialEditor", [&](QDialog* d) {
            materialEditor->nameEdit->setText(name);
            // The scripted open dialog returns this file.
            ui.expectOpenPicture(path(file));
            materialEditor->loadPictureButton->click();
            EXPECT_FALSE(materialEditor->picture().isNull());
            EXPECT_FALSE(materialEditor->pictureLabel->pixmap().isNull());
            return pressOk(d);
        });
        stockWindow->addRow();
    };
    addWithPicture("zdjęcie.png", "Z PNG");
    addWithPicture("zdjęcie.jpg", "Z JPEG");

    auto blobs = pictureBlobs(table());
    EXPECT_EQ(blobs["MAG-1-MAG"], blobOf("png", png));
    // The .jpg file is stored with the format name jpeg.
    EXPECT_EQ(blobs["MAG-2-MAG"], blobOf("jpeg", jpeg));

    // The register shows the current row's picture and reads it back whole.
    ASSERT_TRUE(stockWindow->listTable->locate("_klucz", "MAG-1-MAG"));
    // currentPicture gives back exactly the stored bytes and format.
    EXPECT_EQ(stockWindow->currentPicture(), (StockPicture{png, "png"}));
    EXPECT_FALSE(stockWindow->pictureLabel->pixmap().isNull());
    EXPECT_TRUE(stockWindow->savePictureButton->isEnabled());

    // Editing without touching the picture keeps it; another picture replaces it.
    {
        ScriptedUi ui;
        ui.expectModal("MaterialEditor", [&](QDialog* d) {
            EXPECT_EQ(materialEditor->picture(), (StockPicture{png, "png"}));
            materialEditor->descriptionEdit->setText("opis");
            return pressOk(d);
        });
        stockWindow->editStockMaterial();
    }
    EXPECT_EQ(pictureBlobs(table())["MAG-1-MAG"], blobOf("png", png));
    {
        ScriptedUi ui;
        ui.expectModal("MaterialEditor", [&](QDialog* d) {
            ui.expectOpenPicture(path("zdjęcie.jpg"));
            materialEditor->loadPicture();
            return pressOk(d);
        });
        stockWindow->editStockMaterial();
    }
    blobs = pictureBlobs(table());
    EXPECT_EQ(blobs["MAG-1-MAG"], blobOf("jpeg", jpeg));
    // MAG-2-MAG still holds its own jpeg; only MAG-1-MAG was changed.
    EXPECT_EQ(blobs["MAG-2-MAG"], blobOf("jpeg", jpeg));
    // An add after a row with a picture starts without one.
    {
        ScriptedUi ui;
        ui.expectModal("MaterialEditor", [](QDialog* d) {
            EXPECT_TRUE(materialEditor->picture().isNull());
            materialEditor->nameEdit->setText("BEZ ZDJĘCIA");
            return pressOk(d);
        });
        stockWindow->addRow();
    }
    EXPECT_TRUE(pictureBlobs(table())["MAG-3-MAG"].isEmpty());
    // The new row has no picture and is current, so saving is off.
    EXPECT_FALSE(stockWindow->savePictureButton->isEnabled());
}

// 19999 bytes loads and 20000 is refused, so any file of 20000 bytes or more is turned away. A
// file that is no image is refused, and cancelling the open keeps the picture already loaded.
TEST_F(StockTest, PictureFilesOverTheLimitOrNotImagesAreRefused)
{
    const QByteArray png = imageFile("png");
    // Valid PNG files of exactly 19999 and 20000 bytes (bytes after the image end are ignored).
    writeBytes(path("19999.png"), png + QByteArray(19999 - png.size(), '\0'));
    // The NUL padding sits after the image end, so both files still decode.
    writeBytes(path("20000.png"), png + QByteArray(20000 - png.size(), '\0'));
    writeBytes(path("tekst.jpg"), "to nie jest obrazek");
    writeBytes(path("mały.jpg"), imageFile("jpeg", 8, 8));

    ScriptedUi ui;
    ui.expectModal("MaterialEditor", [&](QDialog* d) {
        ui.expectOpenPicture(path("mały.jpg"));
        materialEditor->loadPicture();
        const StockPicture first = materialEditor->picture();
        EXPECT_EQ(first.format, "jpeg");

        ui.expectOpenPicture(path("20000.png"));
        ui.expectMessage("Plik graficzny *.jpg nie może przekraczać 20KB. Wybrany plik jest większy.");
        materialEditor->loadPicture();
        // A refused file leaves the picture loaded before it.
        EXPECT_EQ(materialEditor->picture(), first);

        ui.expectOpenPicture(path("tekst.jpg"));
        ui.expectMessage("Nie można wczytać obrazka z pliku tekst.jpg. Wybierz plik JPEG albo PNG.");
        materialEditor->loadPicture();
        EXPECT_EQ(materialEditor->picture(), first);

        ui.expectOpenPicture("");  // cancelled
        materialEditor->loadPicture();
        EXPECT_EQ(materialEditor->picture(), first);

        ui.expectOpenPicture(path("19999.png"));
        materialEditor->loadPicture();
        // All 19999 bytes are kept, padding included, rather than a re-encoded image.
        EXPECT_EQ(materialEditor->picture().bytes.size(), 19999);
        EXPECT_EQ(materialEditor->picture().format, "png");
        return cancelDialog(d);
    });
    stockWindow->addRow();
}

// pictureFromBlob accepts the header layout, taking jpg as jpeg, and recognises a bare image file
// by its content; garbage gives an empty picture. An unknown extension is not taken as a header,
// so the whole field becomes the bytes with no format.
TEST(StockPictureBlob, ReadsWithOrWithoutTheFormatHeader)
{
    const QByteArray png = imageFile("png");
    const QByteArray jpeg = imageFile("jpeg");
    struct Case {
        const char* name;
        QByteArray blob;
        QByteArray bytes;
        QByteArray format;
    };
    const Case cases[] = {
        {"png with header", blobOf("png", png), png, "png"},
        {"jpeg with header", blobOf("jpeg", jpeg), jpeg, "jpeg"},
        {"jpg as extension", blobOf("jpg", jpeg), jpeg, "jpeg"},
        {"bare jpeg", jpeg, jpeg, "jpeg"},
        {"bare png", png, png, "png"},
        {"unknown extension, png content", blobOf("xyz", png), blobOf("xyz", png), ""},
        {"empty", {}, {}, {}},
        {"garbage", "\x01\x02\x03\x04\x05\x06", {}, {}},
    };
    for (const Case& c : cases) {
        const StockPicture p = pictureFromBlob(c.blob);
        // For this case the bytes are the whole blob and the format is empty; only the failing
        // decode is checked.
        if (QByteArray(c.name).startsWith("unknown")) {
            // Not a format name: the field is taken as an image file, which it is not.
            EXPECT_TRUE(p.image().isNull()) << c.name;
            continue;
        }
        EXPECT_EQ(p.bytes, c.bytes) << c.name;
        EXPECT_EQ(p.format, c.format) << c.name;
        // An image decodes exactly when there are bytes.
        EXPECT_EQ(p.image().isNull(), c.bytes.isEmpty()) << c.name;
    }
    EXPECT_EQ(pictureToBlob({png, "png"}), blobOf("png", png));
    // An empty picture is stored as an empty field, not as a header alone.
    EXPECT_TRUE(pictureToBlob({}).isEmpty());
}

// Saving writes the stored file as it is when the name has the picture's extension, and converts
// to the format the name asks for otherwise. It asks before replacing a file and reports a name no
// image writer handles.
TEST_F(StockTest, SavePictureAsksBeforeReplacingAndWritesTheNamedFormat)
{
    const QByteArray jpeg = imageFile("jpeg");
    addDirect({{"_klucz", "MAG-1-MAG"}, {"_naz_tow", "Z ZDJĘCIEM"}});
    // writeRow(false, ...) sets the blob of the row just appended, which is current.
    stockWindow->writeRow(false, [&] { stockWindow->listTable->setBlob("_graphic", blobOf("jpeg", jpeg)); });
    ASSERT_TRUE(stockWindow->savePictureButton->isEnabled());

    const QString same = path("kopia.jpg");
    const QString other = path("kopia.png");
    {
        ScriptedUi ui;
        ui.expectSaveFile(path("kopia"));
        stockWindow->savePictureButton->click();  // no extension: the picture's own is added
    }
    EXPECT_EQ(fileBytes(same), jpeg);  // the stored file itself
    {
        ScriptedUi ui;
        ui.expectSaveFile(other);
        stockWindow->savePicture();
    }
    // A .png name makes a new encoding, read back as PNG at the source's 48 × 32 size.
    QImage back(other, "png");
    EXPECT_EQ(back.size(), QSize(48, 32));

    // An existing file: replaced only on Yes.
    writeBytes(same, "stary plik");
    // QChar(13), a carriage return, separates the two sentences of the question.
    const QString question = "Plik o nazwie " + QDir::toNativeSeparators(same) + " już istnieje." + QChar(13) +
                             "Czy chcesz go zamienić?";
    {
        ScriptedUi ui;
        ui.expectSaveFile(same).expectQuestion(question, UiServices::Answer::No);
        stockWindow->savePicture();
    }
    // No leaves the old content in place.
    EXPECT_EQ(fileBytes(same), "stary plik");
    {
        ScriptedUi ui;
        ui.expectSaveFile(same).expectQuestion(question, UiServices::Answer::Yes);
        stockWindow->savePicture();
    }
    EXPECT_EQ(fileBytes(same), jpeg);
    // A name no image writer knows: the error box, no file.
    {
        ScriptedUi ui;
        ui.expectSaveFile(path("kopia.xyz")).expectError("Nie można zapisać obrazka w pliku kopia.xyz");
        guarded([] { stockWindow->savePicture(); });
    }
    // The failed write leaves no file behind.
    EXPECT_FALSE(QFile::exists(path("kopia.xyz")));
}

// Delete asks with the material's name, and No changes nothing. Yes marks the row deleted in the
// file and hides it, and its key stays used.
TEST_F(StockTest, DeleteAsksWithTheNameAndMarksTheRowDeleted)
{
    addMaterials();
    ASSERT_TRUE(stockWindow->listTable->locate("_klucz", "MAG-3-MAG"));
    const QString question = "Czy chcesz usunąć GNIAZDO PODWÓJNE Z/U z magazynu?";
    {
        ScriptedUi ui;
        ui.expectQuestion(question, UiServices::Answer::No);
        stockWindow->deleteRowButton->click();
    }
    EXPECT_EQ(stockRows(table()).size(), 3);
    {
        ScriptedUi ui;
        ui.expectQuestion(question, UiServices::Answer::Yes);
        stockWindow->deleteCurrentRow();
    }
    const QJsonObject t = stockTable(table());
    ASSERT_EQ(t["rows"].toArray().size(), 2);
    ASSERT_EQ(t["deleted"].toArray().size(), 1);
    // The reader lists the row as deleted, not gone: the record remains in the file.
    EXPECT_EQ(t["deleted"].toArray()[0].toObject()["_klucz"].toString(), "MAG-3-MAG");
    EXPECT_EQ(shownNames(), QStringList({"KABEL YDY 3X1,5", "KABEL YDYP 3X2,5"}));
    // The deleted key is not given again.
    ScriptedUi ui;
    ui.expectModal("MaterialEditor", [](QDialog* d) {
        materialEditor->nameEdit->setText("NOWE GNIAZDO");
        return pressOk(d);
    });
    stockWindow->addRow();
    // MAG-3-MAG, though deleted, still counts, so the next key is 4.
    EXPECT_EQ(stockWindow->listTable->value("_klucz"), "MAG-4-MAG");
}

// Printing renders the rows the filter shows through the template in lrfs and keeps the current
// row; the PDF is read back as text. Without the template an error comes and no preview opens.
TEST_F(StockTest, PrintShowsTheFilteredListAndItsPdfReadsBack)
{
    QDir().mkpath(path("lrfs"));
    // The template is copied in from the sources, since the program folder starts without it.
    ASSERT_TRUE(QFile::copy(sourcePath("lrfs/magazyn.lrf"), path("lrfs/magazyn.lrf")));
    addMaterials();
    addDirect({{"_klucz", "MAG-4-MAG"}, {"_naz_tow", "ŻARÓWKA LED E27"}, {"_ilosc", "6"}, {"_cena_nett", "9,99"},
               {"_cena_brut", "12,29"}, {"_st_vat", "23"}, {"_jm", "SZT."}, {"_producent", "ŚWIATŁOTECH"}});
    stockWindow->searchColumnCombo->setCurrentIndex(1);
    emit stockWindow->searchColumnCombo->activated(1);
    // Ż occurs only in ŻARÓWKA, while Ó occurs in both PODWÓJNE and ŻARÓWKA.
    stockWindow->searchEdit->setText("Ż");
    ASSERT_EQ(shownNames(), QStringList({"ŻARÓWKA LED E27"}));
    stockWindow->searchEdit->setText("Ó");
    ASSERT_EQ(shownNames(), QStringList({"GNIAZDO PODWÓJNE Z/U", "ŻARÓWKA LED E27"}));
    const int current = stockWindow->listTable->recNo();

    const QString pdf = path("magazyn.pdf");
    {
        ScriptedUi ui;
        // The preview must carry this title and one page; writePdf saves the prepared report for
        // pdftotext.
        ui.expectPreview("Wykaz materiałów w magazynie", [&](const PreparedReport& r) {
            EXPECT_EQ(r.pageCount(), 1);
            r.writePdf(pdf);
        });
        stockWindow->printButton->click();
    }
    EXPECT_EQ(stockWindow->listTable->recNo(), current);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("Wykaz materiałów w magazynie")) << text.toStdString();
    EXPECT_TRUE(text.contains("GNIAZDO PODWÓJNE Z/U")) << text.toStdString();
    EXPECT_TRUE(text.contains("ŻARÓWKA LED E27"));
    EXPECT_TRUE(text.contains("ŚWIATŁOTECH"));
    EXPECT_TRUE(text.contains("12,29"));
    // 12,5 is the socket's quantity; no KABEL row is in the filter.
    EXPECT_TRUE(text.contains("12,5"));
    EXPECT_FALSE(text.contains("KABEL"));

    // Without a template: the general error box, nothing shown.
    QFile::remove(path("lrfs/magazyn.lrf"));
    ScriptedUi ui;
    ui.expectError("");
    // No preview is expected, so one appearing would break the script.
    stockWindow->printButton->click();
}

// The chooser opens on the whole stock whatever the search. It returns true only for OK or Enter,
// with the chosen row current, and can open on a given key. The chosen row's quantity can then be
// read and written.
TEST_F(StockTest, TheChooserOffersTheWholeStockAndGivesTheChosenRow)
{
    addMaterials();
    stockWindow->searchColumnCombo->setCurrentIndex(1);
    emit stockWindow->searchColumnCombo->activated(1);
    stockWindow->searchEdit->setText("GNI");
    {
        ScriptedUi ui;
        ui.expectModal("StockWindow", [this](QDialog*) {
            EXPECT_EQ(stockWindow->searchEdit->text(), "");
            EXPECT_FALSE(stockWindow->listTable->filtered());
            EXPECT_EQ(shownNames().size(), 3);
            // Row 1 of the unfiltered grid is MAG-2-MAG.
            stockWindow->listGrid->selectRow(1);
            return pressOk(stockWindow);
        });
        ASSERT_TRUE(stockWindow->chooseMaterial());
    }
    EXPECT_EQ(stockWindow->listTable->value("_klucz"), "MAG-2-MAG");
    EXPECT_EQ(stockWindow->quantity(), readDecimal("10"));
    // 10 − 2,5 = 7,5, written to the file at once.
    stockWindow->setQuantity(stockWindow->quantity() - readDecimal("2,5"));
    EXPECT_EQ(rowWithKey(stockRows(table()), "MAG-2-MAG")["_ilosc"].toString(), "7,5");

    // Opening on a given key; Anuluj and Esc give no choice.
    {
        ScriptedUi ui;
        ui.expectModal("StockWindow", [](QDialog*) {
            EXPECT_EQ(stockWindow->listTable->value("_klucz"), "MAG-3-MAG");
            return cancelDialog(stockWindow);
        });
        ui.expectModal("StockWindow", [](QDialog*) {
            QTest::keyClick(stockWindow->listGrid, Qt::Key_Escape);
            return -1;
        });
        // Each call uses one queued modal in order: the first opens on MAG-3-MAG and cancels, the
        // second is closed with Esc.
        EXPECT_FALSE(stockWindow->chooseMaterial("MAG-3-MAG"));
        EXPECT_FALSE(stockWindow->chooseMaterial());
    }
    // Enter in the grid chooses.
    {
        ScriptedUi ui;
        ui.expectModal("StockWindow", [](QDialog*) {
            QTest::keyClick(stockWindow->listGrid, Qt::Key_Return);
            return -1;
        });
        EXPECT_TRUE(stockWindow->chooseMaterial("MAG-1-MAG"));
        EXPECT_EQ(stockWindow->listTable->value("_naz_tow"), "KABEL YDY 3X1,5");
    }
    // Finding a row without showing the window resets the search too.
    stockWindow->searchEdit->setText("GNI");
    EXPECT_TRUE(stockWindow->findMaterial("MAG-1-MAG"));
    // An unknown key is not found.
    EXPECT_FALSE(stockWindow->findMaterial("MAG-99-MAG"));

    // The main window's "Magazyn" opens the whole stock.
    stockWindow->searchEdit->setText("GNI");
    ScriptedUi ui;
    ui.expectModal("StockWindow", [this](QDialog*) {
        EXPECT_EQ(stockWindow->searchEdit->text(), "");
        EXPECT_FALSE(stockWindow->listTable->filtered());
        EXPECT_EQ(shownNames().size(), 3);
        return cancelDialog(stockWindow);
    });
    // The main window's stock action.
    mainWindow->stockAction->trigger();
}

// Producers typed in the editor are kept once each, upper case, in the order added, in
// producent.txt as UTF-8 lines ending in CRLF. A removal reaches the file even when the editor is
// cancelled, and the list is loaded again at start.
TEST_F(StockTest, ProducersAreKeptInTheirFileInTheOrderAdded)
{
    const QString file = path("datafile/producent.txt");
    ScriptedUi ui;
    ui.expectModal("MaterialEditor", [&](QDialog* d) {
        // The first name comes again in other case; the second time it is not added.
        for (const char* typed : {"legrand", "ŚWIATŁOTECH", "LEGRAND", "hager"}) {
            materialEditor->producerCombo->setEditText("");
            QTest::keyClicks(materialEditor->producerCombo->lineEdit(), "x");
            // The field upper-cases what is typed.
            EXPECT_EQ(materialEditor->producerCombo->currentText(), "X");  // typed text is upper case
            materialEditor->producerCombo->setEditText(QString::fromUtf8(typed).toUpper());
            materialEditor->addProducerOnLeave();
        }
        EXPECT_EQ(materialEditor->producers(), QStringList({"LEGRAND", "ŚWIATŁOTECH", "HAGER"}));
        EXPECT_EQ(fileBytes(file), QString("LEGRAND\r\nŚWIATŁOTECH\r\nHAGER\r\n").toUtf8());
        materialEditor->producerCombo->setEditText("ŚWIATŁOTECH");
        EXPECT_TRUE(materialEditor->removeProducerAction->isEnabled());
        materialEditor->removeProducerAction->trigger();
        // The removed name is no longer in the list, so removing is off.
        EXPECT_FALSE(materialEditor->removeProducerAction->isEnabled());
        materialEditor->producerCombo->setEditText("");
        EXPECT_FALSE(materialEditor->removeProducerAction->isEnabled());
        materialEditor->addProducerOnLeave();  // nothing to add
        return cancelDialog(d);
    });
    stockWindow->addRow();
    // The removal is in the file although the editor was cancelled.
    EXPECT_EQ(fileBytes(file), QByteArray("LEGRAND\r\nHAGER\r\n"));
    // Loaded again at the next start.
    destroyAllForms();
    startProgram();
    EXPECT_EQ(materialEditor->producers(), QStringList({"LEGRAND", "HAGER"}));
}

// A character the table cannot store, here 张, which cp1250 lacks, is named together with its
// field. OK leaves the editor open, and the row is written once the character is removed.
TEST_F(StockTest, TextTheTableCannotHoldKeepsTheEditorOpen)
{
    ScriptedUi ui;
    ui.expectModal("MaterialEditor", [&ui](QDialog* d) {
        materialEditor->nameEdit->setText("NAZWA");
        materialEditor->descriptionEdit->setText("ZNAK 张");
        ui.expectMessage("Pole „Opis” zawiera znak „张”, którego nie można zapisać. Usuń go lub zamień.");
        pressOk(d);
        // Result 0: the dialog did not close.
        EXPECT_EQ(d->result(), 0);
        materialEditor->descriptionEdit->setText("ZNAK");
        return pressOk(d);
    });
    stockWindow->addRow();
    EXPECT_EQ(stockRows(table())[0].toObject()["_opis"].toString(), "ZNAK");
}

// A stock table of the older 14-field layout (no picture), with a memo file beside it, is
// rebuilt at start-up with all 15 fields and every row kept.
TEST(StockUpgrade, FourteenFieldTableWithItsMemoFileComesBackWithFifteenEveryRowKept)
{
    // Two old layouts: a table without memo fields beside a stray memo file, and one whose _opis
    // is a memo in that file.
    struct Case {
        const char* name;
        bool opisAsMemo;  // the description kept in the memo file
    };
    for (const Case& c : {Case{"memo file beside a table without memo fields", false},
                          Case{"description in the memo file", true}}) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        QDir().mkpath(folder.path("datafile"));
        TableLayout old = layouts::stock();
        // Dropping the last field, _graphic, gives the 14-field layout.
        old.pop_back();
        // Index 6 is _opis in layout order.
        if (c.opisAsMemo)
            old[6] = {"_opis", FieldType::Memo, 0};
        createTableFile(folder.path("datafile"), "materiały.dbf", old);
        const QString table = folder.path("datafile/materiały.dbf");
        const QString memo = folder.path("datafile/materiały.dbt");
        // If creating the table left no memo file, one is made by a throwaway one-memo table and
        // renamed into place, so a memo file sits beside the table in both cases.
        if (!QFile::exists(memo)) {
            // A memo file left from an older layout.
            DbfTable::create(folder.path("datafile/stary.dbf"), {{"_m", FieldType::Memo, 0}});
            QFile::rename(folder.path("datafile/stary.dbt"), memo);
        }
        ASSERT_TRUE(QFile::exists(memo));
        // Forty rows, each value carrying its number, so a lost, doubled or shifted row shows.
        const int rows = 40;
        {
            Dataset ds;
            ds.setFilePath(table);
            ds.open();
            for (int i = 1; i <= rows; ++i) {
                ds.append();
                ds.setValue("_klucz", QString("MAG-%1-MAG").arg(i));
                ds.setValue("_naz_tow", QString("PRZEWÓD ŻYŁOWY nr %1").arg(i));
                ds.setValue("_opis", QString("Opis ąęś %1").arg(i));
                ds.setValue("_ilosc", QString("%1,5").arg(i));
                ds.setValue("_cenazdnia", "02.03.2021");
                ds.post();
            }
        }
        startProgram();
        const QJsonObject t = stockTable(table);
        const QJsonArray fields = t["fields"].toArray();
        ASSERT_EQ(fields.size(), 15);
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(fields[i].toArray()[0].toString(), layouts::stock()[static_cast<size_t>(i)].name);
        const QJsonArray got = t["rows"].toArray();
        ASSERT_EQ(got.size(), rows);
        for (int i = 1; i <= rows; ++i) {
            const QJsonObject r = got[i - 1].toObject();
            EXPECT_EQ(r["_klucz"].toString(), QString("MAG-%1-MAG").arg(i));
            EXPECT_EQ(r["_naz_tow"].toString(), QString("PRZEWÓD ŻYŁOWY nr %1").arg(i));
            EXPECT_EQ(r["_opis"].toString(), QString("Opis ąęś %1").arg(i));
            EXPECT_EQ(r["_ilosc"].toString(), QString("%1,5").arg(i));
            EXPECT_EQ(r["_cenazdnia"].toString(), "02.03.2021");
            EXPECT_EQ(r["_graphic"].toString(), "");
        }
        // No convert_tmp files may be left in the folder.
        EXPECT_EQ(QDir(folder.path("datafile")).entryList({"convert_tmp*"}, QDir::Files).size(), 0);
        // The window works on the new table: the last row is current and takes a picture.
        EXPECT_EQ(stockWindow->listTable->fieldCount(), 15);
        EXPECT_EQ(stockWindow->listTable->value("_klucz"), QString("MAG-%1-MAG").arg(rows));
        const QByteArray png = imageFile("png");
        // A picture written to the last row shows the new _graphic field works; only that row has
        // one.
        stockWindow->writeRow(false, [&] { stockWindow->listTable->setBlob("_graphic", blobOf("png", png)); });
        destroyAllForms();
        auto blobs = pictureBlobs(table);
        EXPECT_EQ(blobs[QString("MAG-%1-MAG").arg(rows)], blobOf("png", png));
        EXPECT_TRUE(blobs["MAG-1-MAG"].isEmpty());
    }
}

// In the editor, Insert and Delete on the quantity button add and take through the quantity
// dialog, while Delete in a text box only deletes a character.
TEST_F(StockTest, InsertAndDeleteChangeTheQuantityButTextBoxesKeepTheirDelete)
{
    // The editor is shown directly, with the edit caption and its values set by hand.
    materialEditor->setWindowTitle(kEditMaterialCaption);
    materialEditor->quantityEdit->setText("10");
    materialEditor->nameEdit->setText("AB");
    materialEditor->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(materialEditor));
    ScriptedUi ui;
    materialEditor->nameEdit->setFocus();
    materialEditor->nameEdit->setCursorPosition(0);
    QTest::keyClick(materialEditor->nameEdit, Qt::Key_Delete);  // edits the text, asks nothing
    EXPECT_EQ(materialEditor->nameEdit->text(), "B");
    ui.expectModal("QuantityDialog", [](QDialog* d) {
        quantityDialog->quantityEdit->setText("2");
        return pressOk(d);
    });
    materialEditor->quantityButton->setFocus();
    QTest::keyClick(materialEditor->quantityButton, Qt::Key_Insert);
    // 10 + 2 = 12, then 12 − 5 = 7.
    EXPECT_EQ(materialEditor->quantityEdit->text(), "12");
    ui.expectModal("QuantityDialog", [](QDialog* d) {
        quantityDialog->quantityEdit->setText("5");
        return pressOk(d);
    });
    QTest::keyClick(materialEditor->quantityButton, Qt::Key_Delete);
    EXPECT_EQ(materialEditor->quantityEdit->text(), "7");
    materialEditor->hide();
}

// Tab walks the controls of both windows in the order of their layout (the grid does not keep
// it), and Enter presses the focused button: on "&Anuluj" it cancels, in a text box it is OK.
TEST_F(StockTest, TabFollowsTheLayoutAndEnterPressesTheFocusedButton)
{
    addMaterials();
    stockWindow->writeRow(false, [] { stockWindow->listTable->setBlob("_graphic", blobOf("png", imageFile("png"))); });
    // The names of the controls Tab visits from `start` until it comes back to it.
    auto tabWalk = [](QWidget* window, QWidget* start) {
        // Keys reach widgets only in an active window, so the walk waits for activation.
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        start->setFocus(Qt::TabFocusReason);
        QStringList seen;
        // At most 40 steps, so a chain that never returns to the start still ends.
        for (int i = 0; i < 40; ++i) {
            QWidget* f = QApplication::focusWidget();
            if (!f)
                break;
            // The inner line edit of an editable combo takes the focus, so its combo's name is
            // recorded.
            if (qobject_cast<QComboBox*>(f->parentWidget()))
                f = f->parentWidget();  // an editable list's own edit box
            if (i > 0 && f == start)
                break;
            seen << f->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return seen.join(QLatin1Char(' '));
    };
    EXPECT_EQ(tabWalk(stockWindow, stockWindow->addRowButton),
              "addRowButton deleteRowButton editRowButton printButton infoButton savePictureButton listGrid searchEdit searchColumnCombo "
              "okButton cancelButton");
    // Enter on the chooser's Anuluj is no choice.
    {
        ScriptedUi ui;
        ui.expectModal("StockWindow", [](QDialog* d) {
            d->show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            stockWindow->cancelButton->setFocus(Qt::TabFocusReason);
            // Enter presses the focused Anuluj, so the chooser closes with no choice.
            QTest::keyClick(stockWindow->cancelButton, Qt::Key_Return);
            EXPECT_FALSE(d->isVisible());
            return -1;
        });
        EXPECT_FALSE(stockWindow->chooseMaterial());
    }
    stockWindow->hide();

    {
        ScriptedUi ui;
        ui.expectModal("MaterialEditor", [&](QDialog* d) {
            materialEditor->catalogueNumberEdit->setText("YDY");
            materialEditor->barcodeEdit->setText("590");
            materialEditor->nameEdit->setText("KABEL");
            EXPECT_EQ(tabWalk(d, materialEditor->symbolEdit),
                      "symbolEdit catalogueNumberEdit searchCatalogueNumberButton barcodeEdit searchBarcodeButton producerCombo "
                      "nameEdit searchNameButton descriptionEdit unitCombo "
                      "quantityButton purchasePriceEdit netPriceEdit vatRateEdit priceDateEdit pictureScrollArea imageSearchButton "
                      "loadPictureButton okButton cancelButton");
            EXPECT_TRUE(materialEditor->okButton->isEnabled());
            materialEditor->cancelButton->setFocus(Qt::TabFocusReason);
            // Enter on Anuluj closes without writing: 3 rows stay and no counter file appears,
            // since no key was taken.
            QTest::keyClick(materialEditor->cancelButton, Qt::Key_Return);
            EXPECT_FALSE(d->isVisible());
            return -1;
        });
        stockWindow->addRow();
    }
    EXPECT_EQ(stockRows(table()).size(), 3);
    EXPECT_FALSE(QFile::exists(counter()));
    {
        ScriptedUi ui;
        ui.expectModal("MaterialEditor", [&](QDialog* d) {
            d->show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            materialEditor->nameEdit->setText("KABEL");
            materialEditor->nameEdit->setFocus(Qt::TabFocusReason);
            // Enter in a text box works as OK, so the row is added.
            QTest::keyClick(materialEditor->nameEdit, Qt::Key_Return);
            EXPECT_FALSE(d->isVisible());
            return -1;
        });
        stockWindow->addRow();
    }
    EXPECT_EQ(stockRows(table()).size(), 4);
}

// A picture in the middle of the memo file whose length runs past the end of the file (the file
// damaged): the start does not read it and says nothing; shown, that material has no picture
// (never a part of one), and the stock then takes no change nor filters its list again, the
// message naming the memo file. Neither file is written.
TEST_F(StockTest, APictureRunningPastTheEndOfTheMemoFileShowsAsNoneAndTheStockTakesNoChange)
{
    addMaterials();
    // Three rows get pictures of different widths, so the memo file holds three blocks with
    // MAG-2-MAG's in the middle.
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(stockWindow->listTable->locate("_klucz", QString("MAG-%1-MAG").arg(i)));
        stockWindow->writeRow(false, [&] {
            stockWindow->listTable->setBlob("_graphic", blobOf("png", imageFile("png", 40 + 10 * i, 32)));
        });
    }
    // The forms are closed so the files can be altered with no table open.
    destroyAllForms();
    const QString memo = path("datafile/materiały.dbt");
    int middleBlock = 0;
    {
        DbfTable t;
        t.open(table());
        const DbfField& f = t.field(t.fieldIndex("_graphic"));
        // +1 skips the record's deletion-flag byte; the field holds the memo block number as text.
        for (int rec = 0; rec < t.recordCount(); ++rec)
            if (t.text(rec, t.fieldIndex("_klucz")) == "MAG-2-MAG")
                middleBlock = QByteArray(t.recordPtr(rec) + 1 + f.offset, f.length).trimmed().toInt();
    }
    ASSERT_GT(middleBlock, 0);
    QByteArray dbt = fileBytes(memo);
    // The block number times 512 gives the block's offset. The four bytes after its first four are
    // set to a length far past the end of the file.
    qToLittleEndian<quint32>(0x7FFFFF00, dbt.data() + middleBlock * 512 + 4);
    writeBytes(memo, dbt);
    // The table's bytes after the damage, compared again at the end.
    const QByteArray dbf = fileBytes(table());

    {
        ScriptedUi ui;  // no message
        // The start must read the damaged memo without any message.
        startProgram();
    }
    EXPECT_EQ(stockWindow->listTable->value("_klucz"), "MAG-3-MAG");
    // The last row, MAG-3-MAG, is current at start and still shows its picture.
    EXPECT_FALSE(stockWindow->pictureLabel->pixmap().isNull());
    ASSERT_TRUE(stockWindow->listTable->locate("_klucz", "MAG-2-MAG"));
    EXPECT_TRUE(stockWindow->currentPicture().isNull());
    EXPECT_TRUE(stockWindow->pictureLabel->pixmap().isNull());
    EXPECT_FALSE(stockWindow->savePictureButton->isEnabled());
    {
        // The change is refused and the editor opens again with it; cancelled, the list is not
        // filtered again either (as for a memo file cut while the table is open).
        const QString problem = "Plik notatek " + QDir::toNativeSeparators(memo) + " jest obcięty";
        ScriptedUi ui;
        ui.expectModal("MaterialEditor", [](QDialog* d) {
            EXPECT_TRUE(materialEditor->picture().isNull());
            materialEditor->descriptionEdit->setText("opis");
            return pressOk(d);
        });
        // The error comes after OK, then the editor opens again with the typed description.
        ui.expectError(problem);
        ui.expectModal("MaterialEditor", [](QDialog* d) {
            EXPECT_EQ(materialEditor->descriptionEdit->text(), "opis");
            return cancelDialog(d);
        });
        // After the cancel, refreshing the list meets the same memo and reports it again.
        ui.expectError(problem);
        stockWindow->editRowButton->click();
    }
    destroyAllForms();
    // Neither the table nor the memo file was written.
    EXPECT_EQ(fileBytes(table()), dbf);
    EXPECT_EQ(fileBytes(memo), dbt);
}
