#include "trade/InvoicesWindow.h"

#include "core/DocumentNumbers.h"
#include "core/Errors.h"
#include "platform/data/ChangeJournal.h"
#include "platform/data/Counters.h"
#include "platform/data/FileOps.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/DocumentMail.h"
#include "platform/widgets/DocumentRegister.h"
#include "platform/widgets/Guard.h"
#include "platform/data/ProgramDir.h"
#include "platform/widgets/TableProblem.h"
#include "platform/data/TableStore.h"
#include "platform/widgets/UiServices.h"
#include "trade/InvoiceKinds.h"
#include "trade/SellerData.h"
#include "trade/InvoiceEditor.h"
#include "trade/TradeTexts.h"
#include "platform/widgets/Widgets.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <algorithm>

InvoicesWindow* invoicesWindow = nullptr;

namespace {
const QString kCounterSection = QStringLiteral("FN");

RegisterSetup invoicesSetup()
{
    RegisterSetup s;
    s.objectName = QStringLiteral("InvoicesWindow");
    s.caption = QStringLiteral("Faktury");
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    s.columns = {{QStringLiteral("_type"), QStringLiteral("Typ faktury"), left, 80},
                 {QStringLiteral("_no_fakt"), QStringLiteral("Numer faktury"), left, 105},
                 {QStringLiteral("_data_wyst"), QStringLiteral("Data wystawienia"), left, 110},
                 {QStringLiteral("_nip"), QStringLiteral("NIP"), left, 110},
                 {QStringLiteral("_naz_klien"), QStringLiteral("Imię i nazwisko lub nazwa"), left, 155},
                 {QStringLiteral("_netto"), QStringLiteral("Wartość netto"), right, 105},
                 {QStringLiteral("_vat"), QStringLiteral("VAT"), right, 80},
                 {QStringLiteral("_brutto"), QStringLiteral("Wartość brutto"), right, 110},
                 {QStringLiteral("_sp_zap"), QStringLiteral("Sposób zapłaty"), left, 105},
                 {QStringLiteral("_status"), QStringLiteral("Status płatności"), left, 125},
                 {QStringLiteral("_stat_send"), QStringLiteral("Status wysyłki"), left, 110}};
    s.addHint = QStringLiteral("Utwórz nową fakturę");
    s.deleteHint = QStringLiteral("Szczegóły faktury");
    s.editHint = QStringLiteral("Usuń fakturę");
    s.search = {{QStringLiteral("NIP"), QStringLiteral("_nip")},
                {QStringLiteral("Nr. faktury"), QStringLiteral("_no_fakt")},
                {QStringLiteral("Data wystawienia"), QStringLiteral("_data_wyst")},
                {QStringLiteral("Nazwa klienta/firmy"), QStringLiteral("_naz_klien")}};
    s.searchMode = 0;
    return s;
}
}  // namespace

InvoicesWindow::InvoicesWindow(QWidget* parent) : RegisterForm(invoicesSetup(), parent)
{
    addRowButton->setText(QStringLiteral("Nowa faktura"));
    addRowButton->setAccessibleName(addRowButton->text());
    detailsButton->setObjectName(QStringLiteral("detailsButton"));
    detailsButton->setText(QStringLiteral("Szczegóły"));
    detailsButton->setAccessibleName(detailsButton->text());
    deleteInvoiceButton->setObjectName(QStringLiteral("deleteInvoiceButton"));
    deleteInvoiceButton->setText(QStringLiteral("Usuń"));
    deleteInvoiceButton->setAccessibleName(deleteInvoiceButton->text());
    statusButton = addToolButton(QStringLiteral("statusButton"), QStringLiteral("Status"), QStringLiteral("Zmień status płatności"));
    statusMenu = new QMenu(this);
    unpaidAction = statusMenu->addAction(QStringLiteral("Nie zapłacona"));
    paidAction = statusMenu->addAction(QStringLiteral("Zapłacona"));
    statusButton->setMenu(statusMenu);
    statusButton->setPopupMode(QToolButton::InstantPopup);
    connect(unpaidAction, &QAction::triggered, this, handler([this] { SetPaymentStatus(QStringLiteral("Nie zapłacona")); }));
    connect(paidAction, &QAction::triggered, this, handler([this] { SetPaymentStatus(QStringLiteral("Zapłacona")); }));
    resizeWithinScreen(this, QSize(1300, 600));
    FormCreate();
}

InvoicesWindow::~InvoicesWindow()
{
    if (invoicesWindow == this)
        invoicesWindow = nullptr;
}

void InvoicesWindow::FormCreate()
{
    openTable(tablePath(catalogue::Table::InvoiceHeads));
    // Tables of the older layout (numbers of 12 characters) are widened, every row kept.
    upgradeTableLayout(*listTable, layouts::invoiceHeads(), catalogue::table(catalogue::Table::InvoiceHeads).upgradeTmp, false);
    NewInvoiceMode = false;
    SearchMode = 0;
    guarded([this] {
        // Lines without a header at start: an invoice a crash cut short before it was stored.
        for (const auto& [number, count] : RemoveHeaderlessLines())
            if (!number.isEmpty())
                ui().message(invoiceNotStoredMessage(number, count));
    });
    listTable->last();
}

void InvoicesWindow::showEvent(QShowEvent* e)
{
    RegisterForm::showEvent(e);
    guarded([this] { RemoveHeaderlessLines(); });
}

std::vector<std::pair<QString, int>> InvoicesWindow::RemoveHeaderlessLines()
{
    std::vector<std::pair<QString, int>> removedOf;
    if (!invoiceEditor || !invoiceEditor->linesTable->active() || !listTable->active())
        return removedOf;
    const DbfTable& heads = listTable->table();
    const int headNumber = heads.fieldIndex(QStringLiteral("_no_fakt"));
    QSet<QString> numbers;
    for (int rec = 0; rec < heads.recordCount(); ++rec)
        if (!heads.isDeleted(rec))
            numbers.insert(heads.text(rec, headNumber));
    // The editor is open while it is shown or while its modal session runs (its OK is wired).
    const bool editorOpen = invoiceEditor->isVisible() || invoiceEditor->AcceptHeader;
    const QString open = editorOpen ? invoiceEditor->numberEdit->text() : QString();
    DbfTable& lines = invoiceEditor->linesTable->table();
    const int lineNumber = lines.fieldIndex(QStringLiteral("_no_fakt"));
    bool removed = false;
    for (int rec = 0; rec < lines.recordCount(); ++rec) {
        if (lines.isDeleted(rec))
            continue;
        const QString n = lines.text(rec, lineNumber);
        if (numbers.contains(n) || (!open.isEmpty() && n == open))
            continue;
        lines.setDeleted(rec, true);
        removed = true;
        auto of = std::find_if(removedOf.begin(), removedOf.end(), [&n](const auto& r) { return r.first == n; });
        if (of == removedOf.end())
            removedOf.emplace_back(n, 1);
        else
            ++of->second;
    }
    if (removed)
        invoiceEditor->linesTable->refresh();
    return removedOf;
}

void InvoicesWindow::updateControls()
{
    RegisterForm::updateControls();
    if (statusButton)
        statusButton->setEnabled(!listEmpty());
}

QString InvoicesWindow::CounterPath(int kind) const { return programDir() + invoiceCounterFile(kind); }

void InvoicesWindow::ComputeNextNumbers(const QDate& day)
{
    const int m = day.month(), y = day.year();
    auto next = [&](int kindA, int kindB) {
        std::vector<qint64> taken;
        for (int k : {kindA, kindB}) {
            const QString prefix = invoiceKindCode(k);
            for (qint64 n : takenInvoiceNumbers(listTable->table(), QStringLiteral("_no_fakt"), prefix, m, y, false))
                taken.push_back(n);
            for (qint64 n : takenInvoiceNumbers(invoiceEditor->linesTable->table(), QStringLiteral("_no_fakt"), prefix, m, y, true))
                taken.push_back(n);
        }
        return nextDocumentNumber(readCounter(CounterPath(kindA), kCounterSection), NumberRestart::Monthly, y, m, taken);
    };
    NextInvoiceNo = next(KindInvoice, KindVatInvoice);
    NextProformaNo = next(KindProforma, KindVatProforma);
}

void InvoicesWindow::writeCounterOf(int kind)
{
    const qint64 n = isProformaKind(kind) ? invoiceEditor->NextProformaNo : invoiceEditor->NextInvoiceNo;
    writeCounter(CounterPath(kind), kCounterSection, usedCounter(n, invoiceEditor->NumberYear, invoiceEditor->NumberMonth),
                 NumberRestart::Monthly);
}

void InvoicesWindow::writeCounterOfStored()
{
    try {
        writeCounterOf(invoiceEditor->kind());
    } catch (const std::exception& e) {
        // The invoice is in the table: only the counter is missing, and the number is safe.
        ui().error(docmsg::kInvoiceCounterNotWritten.arg(invoiceEditor->numberEdit->text(), errorText(e)));
    }
}

bool InvoicesWindow::writeNewHeader()
{
    try {
        listTable->writeRow(true, [this] { invoiceEditor->SaveHeader(*listTable, true); });
    } catch (const std::exception& e) {
        reportHandlerError(e);
        return false;  // the editor stays open with everything typed
    }
    // The invoice exists; its counter follows.
    writeCounterOfStored();
    return true;
}

void InvoicesWindow::rewriteHeaderAt(Dataset::Bookmark row)
{
    if (!listTable->gotoBookmark(row) && !listTable->locateAny(QStringLiteral("_no_fakt"), invoiceEditor->numberEdit->text()))
        throw TableError(QStringLiteral("Nie znaleziono faktury %1 w rejestrze.").arg(invoiceEditor->numberEdit->text()));
    listTable->writeRow(false, [this] { invoiceEditor->SaveHeader(*listTable, false); });
}

bool InvoicesWindow::writeHeaderAt(Dataset::Bookmark row)
{
    try {
        rewriteHeaderAt(row);
    } catch (const std::exception& e) {
        reportHandlerError(e);
        return false;  // the editor stays open with everything typed
    }
    return true;
}

namespace {
// The bytes of the file at `path`; none when there is no such file.
std::optional<QByteArray> fileBytes(const QString& path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}
}  // namespace

void InvoicesWindow::storeLeavingInvoice()
{
    // Every row shown, so that the stored invoice's row is there for each change that follows.
    if (!searchEdit->text().isEmpty()) {
        searchEdit->clear();
        applySearchFilter();
    }
    // The lines are in their table already; the header, written whole in one row, makes the
    // invoice. An error here goes on to the caller: nothing leaves the program then.
    listTable->writeRow(true, [this] { invoiceEditor->SaveHeader(*listTable, true); });
    storedRow_ = listTable->bookmark();
    NewInvoiceMode = false;
    invoiceEditor->AcceptHeader = [this] { return writeHeaderAt(storedRow_); };
    invoiceEditor->SendStatusToRow = sendStatusTo(storedRow_);
    invoiceEditor->LineChangeWithTotals = totalsTo(storedRow_);
    invoiceEditor->RestoreOnLeaving = [this] { rewriteHeaderAt(storedRow_); };
    storedCounter_ = CounterPath(invoiceEditor->kind());
    counterBefore_ = fileBytes(storedCounter_);
    writeCounterOfStored();
    counterAfter_ = fileBytes(storedCounter_);
}

void InvoicesWindow::removeStoredInvoice()
{
    // The header first, kept as a deleted row (its number stays used), then the lines.
    if (listTable->gotoBookmark(storedRow_) || listTable->locateAny(QStringLiteral("_no_fakt"), invoiceEditor->numberEdit->text()))
        listTable->remove();
    deleteShownLines();
}

void InvoicesWindow::takeBackStoredInvoice()
{
    // Nothing left the program: the number is free again. The counter first, back as it was
    // when it still holds what this invoice wrote (no later number was issued); then the
    // header, written over by an empty deleted row in one write (a deleted row that kept the
    // number would keep it used); then the lines. A crash between leaves the invoice whole, or
    // its lines without a header, which the next start removes.
    if (counterAfter_ != counterBefore_ && fileBytes(storedCounter_) == counterAfter_) {
        if (counterBefore_)
            fileops::writeFileAtomic(storedCounter_, *counterBefore_);
        else
            fileops::removeFile(storedCounter_);
    }
    if (listTable->gotoBookmark(storedRow_) || listTable->locateAny(QStringLiteral("_no_fakt"), invoiceEditor->numberEdit->text())) {
        listTable->erase(listTable->bookmark());
    }
    deleteShownLines();
}

std::function<void(TwoStepChange&, const RateSum&)> InvoicesWindow::totalsTo(Dataset::Bookmark row)
{
    return [this, row](TwoStepChange& change, const RateSum& totals) {
        change.editRow(*listTable, row,
                       {{QStringLiteral("_netto"), formatMoney(totals.net)},
                        {QStringLiteral("_vat"), formatMoney(totals.vat)},
                        {QStringLiteral("_brutto"), formatMoney(totals.gross)}});
    };
}

std::function<void(const QString&)> InvoicesWindow::sendStatusTo(Dataset::Bookmark row)
{
    return statusInRow(*listTable, row, QStringLiteral("_stat_send"), QStringLiteral("Wysyłanie faktury...")).write;
}

void InvoicesWindow::deleteShownLines()
{
    if (invoiceEditor->numberEdit->text().isEmpty())
        return;
    Dataset& lines = *invoiceEditor->linesTable;
    lines.disableControls();
    try {
        while (!lines.isEmpty()) {
            lines.first();
            lines.remove();
        }
    } catch (...) {
        lines.enableControls();
        throw;
    }
    lines.enableControls();
}

void InvoicesWindow::addRow()
{
    // Without its lines table no invoice can be stored: said now, before anything is typed.
    if (!invoiceEditor->linesTable->active())
        throw TableError(tableProblem(*invoiceEditor->linesTable));
    const QDate today = Today();
    invoiceEditor->EditorReady = false;
    NewInvoiceMode = true;
    ComputeNextNumbers(today);
    invoiceEditor->NextInvoiceNo = NextInvoiceNo;
    invoiceEditor->NextProformaNo = NextProformaNo;
    invoiceEditor->NumberMonth = today.month();
    invoiceEditor->NumberYear = today.year();
    invoiceEditor->PrepareNewInvoice(sellerData(), today);
    invoiceEditor->EditorReady = true;
    storedRow_ = -1;
    invoiceEditor->AcceptHeader = [this] { return writeNewHeader(); };
    invoiceEditor->StoreOnLeaving = [this] { storeLeavingInvoice(); };
    invoiceEditor->SyncHeader = [this] { listTable->table().sync(); };
    invoiceEditor->SendStatusToRow = nullptr;
    invoiceEditor->LineChangeWithTotals = nullptr;
    const int result = ui().showModal(invoiceEditor);
    invoiceEditor->AcceptHeader = nullptr;
    invoiceEditor->StoreOnLeaving = nullptr;
    invoiceEditor->RestoreOnLeaving = nullptr;
    invoiceEditor->SyncHeader = nullptr;
    invoiceEditor->SendStatusToRow = nullptr;
    invoiceEditor->LineChangeWithTotals = nullptr;
    const bool stored = invoiceEditor->StoredWhenLeft;
    if (result == mrOK) {
        searchEdit->clear();
        applySearchFilter();
        if (!stored || !listTable->gotoBookmark(storedRow_))
            listTable->last();
    } else if (stored && invoiceEditor->NumberUsed) {
        removeStoredInvoice();  // left the program, and the user said not to keep it
    } else if (stored) {
        takeBackStoredInvoice();  // stored for a way out that failed: nothing left
    } else {
        deleteShownLines();
    }
    for (QLabel* l : {invoiceEditor->totalNetLabel, invoiceEditor->totalVatLabel, invoiceEditor->totalGrossLabel})
        l->setText(QStringLiteral("0,00"));
}

void InvoicesWindow::showCurrentInvoice()
{
    if (!listEmpty())
        ShowInvoiceDetails();
}

void InvoicesWindow::editOnDoubleClick()
{
    if (!listEmpty())
        ShowInvoiceDetails();
}

void InvoicesWindow::ShowInvoiceDetails()
{
    invoiceEditor->EditorReady = false;
    NewInvoiceMode = false;
    const Dataset::Bookmark row = listTable->bookmark();
    const QStringList notDates = invoiceEditor->LoadInvoice(*listTable, Today());
    invoiceEditor->EditorReady = true;
    invoiceEditor->AcceptHeader = [this, row] { return writeHeaderAt(row); };
    invoiceEditor->SendStatusToRow = sendStatusTo(row);
    invoiceEditor->SyncHeader = [this] { listTable->table().sync(); };
    invoiceEditor->LineChangeWithTotals = totalsTo(row);
    if (!notDates.isEmpty())
        ui().message(notDates.join(QLatin1Char('\n')));
    const int result = ui().showModal(invoiceEditor);
    invoiceEditor->AcceptHeader = nullptr;
    invoiceEditor->SendStatusToRow = nullptr;
    invoiceEditor->SyncHeader = nullptr;
    invoiceEditor->LineChangeWithTotals = nullptr;
    if (result != mrOK && invoiceEditor->LinesChanged && listTable->gotoBookmark(row)) {
        // The lines were posted at once: the header's totals follow them whatever closed the editor.
        listTable->writeRow(false, [] {
            invoicesWindow->listTable->setValue(QStringLiteral("_netto"), invoiceEditor->totalNetLabel->text());
            invoicesWindow->listTable->setValue(QStringLiteral("_vat"), invoiceEditor->totalVatLabel->text());
            invoicesWindow->listTable->setValue(QStringLiteral("_brutto"), invoiceEditor->totalGrossLabel->text());
        });
    }
    if (!searchEdit->text().isEmpty())
        applySearchFilter();
    searchEdit->setCursorPosition(searchEdit->text().size());
    for (QLabel* l : {invoiceEditor->totalNetLabel, invoiceEditor->totalVatLabel, invoiceEditor->totalGrossLabel})
        l->setText(QStringLiteral("0,00"));
}

void InvoicesWindow::deleteCurrentInvoice()
{
    if (listEmpty())
        return;
    const QString number = listTable->value(QStringLiteral("_no_fakt"));
    invoiceEditor->numberEdit->setText(number);  // the editor shows this invoice's lines
    if (ui().question(QStringLiteral("Czy chcesz usunąć fakturę numer ") + number +
                      QStringLiteral(" z listy faktur?")) != UiServices::Answer::Yes)
        return;
    listTable->remove();
    deleteShownLines();
}

void InvoicesWindow::SetPaymentStatus(const QString& status)
{
    if (listEmpty())
        return;
    listTable->writeRow(false, [&] { listTable->setValue(QStringLiteral("_status"), status); });
}
