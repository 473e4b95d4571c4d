#include "trade/InvoiceBook.h"

#include "core/DocumentNumbers.h"
#include "core/Errors.h"
#include "platform/data/ChangeJournal.h"
#include "platform/data/Counters.h"
#include "platform/data/FileOps.h"
#include "platform/data/JournalMessages.h"
#include "platform/data/ProgramDir.h"
#include "platform/mail/MailSender.h"
#include "platform/widgets/DocumentRegister.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

InvoiceBook* invoiceBook = nullptr;

namespace {
const QString kCounterSection = QStringLiteral("FN");
const QString kNumber = QStringLiteral("_no_fakt");

// The bytes of the file at `path`; none when there is no such file.
std::optional<QByteArray> fileBytes(const QString& path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

Decimal amountOf(const QString& text) { return parseDecimal(text).value_or(Decimal()); }

// The header's three totals as stored.
FieldValues totalsFields(const Decimal& net, const Decimal& vat, const Decimal& gross)
{
    return {{QStringLiteral("_netto"), formatMoney(net)},
            {QStringLiteral("_vat"), formatMoney(vat)},
            {QStringLiteral("_brutto"), formatMoney(gross)}};
}
}  // namespace

Invoice readInvoice(const Dataset& heads)
{
    auto v = [&heads](const char* field) { return heads.value(QString::fromLatin1(field)); };
    Invoice i;
    i.kind = invoiceKindFromCode(v("_type"));
    i.number = v("_no_fakt");
    i.saleDate = v("_data_sprz");
    i.issueDate = v("_data_wyst");
    i.issuePlace = v("_m_wyst");
    i.buyerName = v("_naz_klien");
    i.buyerAddress = v("_adres");
    i.buyerPostcode = v("_kod");
    i.buyerTown = v("_poczta");
    i.buyerNip = v("_nip");
    i.paymentMethod = v("_sp_zap");
    i.termDays = v("_termin");
    i.dueDate = v("_data_term");
    i.bankName = v("_naz_banku");
    i.bankAccount = v("_nr_konta");
    i.net = amountOf(v("_netto"));
    i.vat = amountOf(v("_vat"));
    i.gross = amountOf(v("_brutto"));
    i.paymentStatus = v("_status");
    i.buyerEmail = v("_email");
    i.sendStatus = v("_stat_send");
    return i;
}

void writeInvoice(Dataset& heads, const Invoice& i, bool withNumber)
{
    auto set = [&heads](const char* field, const QString& text) { heads.setValue(QString::fromLatin1(field), text); };
    set("_type", invoiceKindCode(i.kind));
    if (withNumber)
        set("_no_fakt", i.number);
    set("_data_sprz", i.saleDate);
    set("_data_wyst", i.issueDate);
    set("_m_wyst", i.issuePlace);
    set("_naz_klien", i.buyerName);
    set("_adres", i.buyerAddress);
    set("_kod", i.buyerPostcode);
    set("_poczta", i.buyerTown);
    set("_nip", i.buyerNip);
    set("_sp_zap", i.paymentMethod);
    set("_termin", i.termDays);
    set("_data_term", i.dueDate);
    set("_naz_banku", i.bankName);
    set("_nr_konta", i.bankAccount);
    for (const auto& [field, text] : totalsFields(i.net, i.vat, i.gross))
        heads.setValue(field, text);
    set("_status", i.paymentStatus);
    set("_email", i.buyerEmail);
    set("_stat_send", i.sendStatus);
}

InvoiceBook::InvoiceBook(Dataset& heads, Dataset& lines) : heads_(heads), lines_(lines) {}

InvoiceBook::~InvoiceBook()
{
    if (invoiceBook == this)
        invoiceBook = nullptr;
}

QString InvoiceBook::counterPath(int kind) const { return programDir() + invoiceCounterFile(kind); }

InvoiceNumbers InvoiceBook::nextNumbers(const QDate& day) const
{
    const int m = day.month(), y = day.year();
    auto next = [&](int kindA, int kindB) {
        std::vector<qint64> taken;
        for (int k : {kindA, kindB}) {
            const QString prefix = invoiceKindCode(k);
            for (qint64 n : takenInvoiceNumbers(heads_.table(), kNumber, prefix, m, y, false))
                taken.push_back(n);
            for (qint64 n : takenInvoiceNumbers(lines_.table(), kNumber, prefix, m, y, true))
                taken.push_back(n);
        }
        return nextDocumentNumber(readCounter(counterPath(kindA), kCounterSection), NumberRestart::Monthly, y, m, taken);
    };
    InvoiceNumbers n;
    n.invoice = next(KindInvoice, KindVatInvoice);
    n.proforma = next(KindProforma, KindVatProforma);
    n.month = m;
    n.year = y;
    return n;
}

void InvoiceBook::openNew(const InvoiceNumbers& numbers)
{
    close();
    open_ = Open::New;
    numbers_ = numbers;
}

Invoice InvoiceBook::openStored(Dataset::Bookmark row)
{
    close();
    open_ = Open::Stored;
    row_ = row;
    return readInvoice(heads_);
}

void InvoiceBook::close()
{
    open_ = Open::None;
    row_ = -1;
    storedWhenLeft_ = false;
    linesChanged_ = false;
    left_ = false;
    storedCounter_.clear();
    counterBefore_.reset();
    counterAfter_.reset();
}

QString InvoiceBook::writeCounterOf(const Invoice& shown)
{
    try {
        writeCounter(counterPath(shown.kind), kCounterSection, usedCounter(numbers_.next(shown.kind), numbers_.year, numbers_.month),
                     NumberRestart::Monthly);
    } catch (const std::exception& e) {
        // The invoice is in the table: only the counter is missing, and the number is safe.
        return docmsg::kInvoiceCounterNotWritten.arg(shown.number, errorText(e));
    }
    return {};
}

void InvoiceBook::appendHeader(const Invoice& shown)
{
    heads_.writeRow(true, [&] { writeInvoice(heads_, shown, true); });
    row_ = heads_.bookmark();
    open_ = Open::Stored;
}

bool InvoiceBook::findHeader(const QString& number)
{
    return heads_.gotoBookmark(row_) || heads_.locateAny(kNumber, number);
}

void InvoiceBook::rewriteHeader(const Invoice& shown)
{
    if (!findHeader(shown.number))
        throw TableError(QStringLiteral("Nie znaleziono faktury %1 w rejestrze.").arg(shown.number));
    heads_.writeRow(false, [&] { writeInvoice(heads_, shown, false); });
}

QString InvoiceBook::accept(const Invoice& shown)
{
    if (open_ == Open::Stored) {
        rewriteHeader(shown);
        return {};
    }
    if (open_ != Open::New)
        return {};
    appendHeader(shown);
    // The invoice exists; its counter follows.
    return writeCounterOf(shown);
}

QString InvoiceBook::storeBeforeLeaving(const Invoice& shown)
{
    // The lines first: a power cut after them and before the header leaves lines without a
    // header, which the next start removes; never a header without its lines.
    if (lines_.active())
        lines_.table().sync();
    QString counterProblem;
    if (open_ == Open::New) {
        emit storingLeavingInvoice();
        // The lines are in their table already; the header, written whole in one row, makes
        // the invoice. An error here goes on to the caller: nothing leaves the program then.
        appendHeader(shown);
        storedWhenLeft_ = true;
        storedCounter_ = counterPath(shown.kind);
        counterBefore_ = fileBytes(storedCounter_);
        counterProblem = writeCounterOf(shown);
        counterAfter_ = fileBytes(storedCounter_);
    } else if (storedWhenLeft_) {
        rewriteHeader(shown);  // what goes out again is what is stored: its header as shown now
    }
    if (open_ != Open::None)
        heads_.table().sync();
    return counterProblem;
}

void InvoiceBook::discardNew(const QString& number)
{
    if (storedWhenLeft_ && left_) {
        // Left the program, and the user said not to keep it. The header first, kept as a
        // deleted row (its number stays used), then the lines.
        if (findHeader(number))
            heads_.remove();
    } else if (storedWhenLeft_) {
        // Stored for a way out that failed: nothing left the program, the number is free again.
        // The counter first, back as it was when it still holds what this invoice wrote (no
        // later number was issued); then the header, written over by an empty deleted row in
        // one write (a deleted row that kept the number would keep it used); then the lines. A
        // crash between leaves the invoice whole, or its lines without a header, which the
        // next start removes.
        if (counterAfter_ != counterBefore_ && fileBytes(storedCounter_) == counterAfter_)
            fileops::putBack(storedCounter_, counterBefore_);
        if (findHeader(number))
            heads_.erase(heads_.bookmark());
    }
    deleteLines(number);
}

void InvoiceBook::keepTotals(const Invoice& shown)
{
    if (open_ != Open::Stored || !linesChanged_ || !heads_.gotoBookmark(row_))
        return;
    heads_.writeRow(false, [&] {
        for (const auto& [field, text] : totalsFields(shown.net, shown.vat, shown.gross))
            heads_.setValue(field, text);
    });
}

void InvoiceBook::changeLines(const QString& operation, const std::function<void(TwoStepChange&)>& lineStep,
                              const RateSum& totals)
{
    TwoStepChange change(operation, journalmsg::invoiceLineUndone());
    lineStep(change);
    if (open_ == Open::Stored)  // the stored header's totals in the same change
        change.editRow(heads_, row_, totalsFields(totals.net, totals.vat, totals.gross));
    change.run();
    linesChanged_ = true;
}

void InvoiceBook::writeSendStatus(const QString& status)
{
    if (open_ == Open::Stored)
        statusInRow(heads_, row_, QStringLiteral("_stat_send"), QStringLiteral("Wysyłanie faktury...")).write(status);
}

void InvoiceBook::deleteCurrentInvoice()
{
    const QString number = heads_.value(kNumber);
    heads_.remove();
    deleteLines(number);
}

void InvoiceBook::deleteLines(const QString& number)
{
    if (number.isEmpty() || !lines_.active())
        return;
    lines_.removeWhere(kNumber, [&number](const QString& n) { return n == number; });
}

std::vector<std::pair<QString, int>> InvoiceBook::removeHeaderlessLines(const QString& openNumber)
{
    std::vector<std::pair<QString, int>> removedOf;
    if (!lines_.active() || !heads_.active())
        return removedOf;
    const DbfTable& heads = heads_.table();
    const int headNumber = heads.fieldIndex(kNumber);
    QSet<QString> numbers;
    for (int rec = 0; rec < heads.recordCount(); ++rec)
        if (!heads.isDeleted(rec))
            numbers.insert(heads.text(rec, headNumber));
    lines_.removeWhere(kNumber, [&](const QString& n) {
        if (numbers.contains(n) || (!openNumber.isEmpty() && n == openNumber))
            return false;
        auto of = std::find_if(removedOf.begin(), removedOf.end(), [&n](const auto& r) { return r.first == n; });
        if (of == removedOf.end())
            removedOf.emplace_back(n, 1);
        else
            ++of->second;
        return true;
    });
    return removedOf;
}
