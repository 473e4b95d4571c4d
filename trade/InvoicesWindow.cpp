/*
 * Builds the invoice register from a setup of columns, hints and search fields, adds a
 * payment-status menu, and at construction opens the heads table, widening an older layout, and
 * makes the InvoiceBook over it and the editor's lines. New, edit and delete go through that book
 * around a modal run of the shared invoiceEditor, which reaches the same book through the global
 * invoiceBook set here. Lines left without a header are removed at start, with a message per
 * invoice, and again each time the window is shown.
 */
#include "trade/InvoicesWindow.h"

#include "core/Errors.h"
#include "platform/data/Dataset.h"
#include "platform/data/ProgramDir.h"
#include "platform/data/TableStore.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/TableProblem.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"
#include "trade/InvoiceBook.h"
#include "trade/InvoiceEditor.h"
#include "trade/SellerData.h"
#include "trade/TradeTexts.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

// The destructor clears this only while it still points at that window.
InvoicesWindow* invoicesWindow = nullptr;

namespace {
RegisterSetup invoicesSetup()
{
    RegisterSetup s;
    s.objectName = QStringLiteral("InvoicesWindow");
    s.caption = QStringLiteral("Faktury");
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // Each column gives a field, a caption, an alignment and a width; the amount columns are
    // right-aligned.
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
    s.editBeforeDelete = true;
    s.editHint = QStringLiteral("Szczegóły faktury");
    s.deleteHint = QStringLiteral("Usuń fakturę");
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
    // The status button opens its menu at once on click; each action writes its own text into the
    // current header's _status.
    statusButton = addToolButton(QStringLiteral("statusButton"), QStringLiteral("Status"), QStringLiteral("Zmień status płatności"));
    statusMenu = new QMenu(this);
    unpaidAction = statusMenu->addAction(QStringLiteral("Nie zapłacona"));
    paidAction = statusMenu->addAction(QStringLiteral("Zapłacona"));
    statusButton->setMenu(statusMenu);
    statusButton->setPopupMode(QToolButton::InstantPopup);
    connect(unpaidAction, &QAction::triggered, this, handler([this] { setPaymentStatus(QStringLiteral("Nie zapłacona")); }));
    connect(paidAction, &QAction::triggered, this, handler([this] { setPaymentStatus(QStringLiteral("Zapłacona")); }));
    resizeWithinScreen(this, QSize(1300, 600));
    // openInvoices runs last, once every widget exists, since the book's signal handler reads
    // searchEdit.
    openInvoices();
}

InvoicesWindow::~InvoicesWindow()
{
    if (invoicesWindow == this)
        invoicesWindow = nullptr;
}

void InvoicesWindow::openInvoices()
{
    // The table is opened and widened before the book is made over it; the global invoiceBook then
    // points at the book this window owns.
    openTable(tablePath(catalogue::Table::InvoiceHeads));
    // Tables of the older layout (numbers of 12 characters) are widened, every row kept.
    upgradeTableLayout(*listTable, layouts::invoiceHeads(), catalogue::table(catalogue::Table::InvoiceHeads).upgradeTmp, false);
    book_ = std::make_unique<InvoiceBook>(*listTable, *invoiceEditor->linesTable);
    invoiceBook = book_.get();
    // A new invoice stored as it leaves the program is listed: every row shown.
    connect(book_.get(), &InvoiceBook::storingLeavingInvoice, this, [this] {
        if (!searchEdit->text().isEmpty())
            listEveryRow();
    });
    searchMode = 0;
    // Lines with an empty number are removed without a message; the loop's results name each
    // invoice and its line count.
    guarded([this] {
        // Lines without a header at start: an invoice a crash cut short before it was stored.
        for (const auto& [number, count] : removeHeaderlessLines())
            if (!number.isEmpty())
                ui().message(invoiceNotStoredMessage(number, count));
    });
    // After opening, the last row is current.
    listTable->last();
}

void InvoicesWindow::showEvent(QShowEvent* e)
{
    RegisterForm::showEvent(e);
    // On every show the headerless lines are removed again, and the user is not told.
    guarded([this] { removeHeaderlessLines(); });
}

std::vector<std::pair<QString, int>> InvoicesWindow::removeHeaderlessLines()
{
    // The editor is open while it is shown or while the book has its invoice open.
    const bool editorOpen = invoiceEditor->isVisible() || book_->isOpen();
    // An empty number means no editor is open, so no invoice's lines are kept.
    return book_->removeHeaderlessLines(editorOpen ? invoiceEditor->numberEdit->text() : QString());
}

void InvoicesWindow::updateControls()
{
    RegisterForm::updateControls();
    // statusButton is null until the constructor makes it; payment status cannot be set on an
    // empty list.
    if (statusButton)
        statusButton->setEnabled(!listEmpty());
}

void InvoicesWindow::listEveryRow()
{
    searchEdit->clear();
    applySearchFilter();
}

void InvoicesWindow::addRow()
{
    // Without its lines table no invoice can be stored: said now, before anything is typed.
    if (!invoiceEditor->linesTable->active())
        throw TableError(tableProblem(*invoiceEditor->linesTable));
    // The day is read once, so the new numbers and the editor's dates agree.
    const QDate day = today();
    book_->openNew(book_->nextNumbers(day));
    invoiceEditor->prepareNewInvoice(sellerData(), day);
    const int result = ui().showModal(invoiceEditor);
    // Both are read after the editor closes and before the book closes: whether the invoice was
    // stored as it left the program, and its row.
    const bool stored = book_->storedWhenLeft();
    const Dataset::Bookmark row = book_->row();
    if (result == mrOK) {
        listEveryRow();
        // If the invoice was never stored or its row is not found, the last row is made current
        // instead.
        if (!stored || !listTable->gotoBookmark(row))
            listTable->last();
    } else {
        // When the editor is closed without OK, the book discards the invoice by the number the
        // editor shows.
        book_->discardNew(invoiceEditor->numberEdit->text());
    }
    // Both paths close the book and clear the editor's totals before the next invoice.
    book_->close();
    invoiceEditor->clearTotals();
}

void InvoicesWindow::editCurrentRow()
{
    if (listEmpty())
        return;
    const Invoice stored = book_->openStored(listTable->bookmark());
    // loadInvoice returns texts to show; when there are any, they are shown together, one per
    // line, before the editor opens.
    const QStringList notDates = invoiceEditor->loadInvoice(stored, today());
    if (!notDates.isEmpty())
        ui().message(notDates.join(QLatin1Char('\n')));
    const int result = ui().showModal(invoiceEditor);
    if (result != mrOK)
        book_->keepTotals(invoiceEditor->invoice());  // the lines were posted at once
    book_->close();
    // The filter is reapplied only while search text is set, so an edited row is filtered anew;
    // the cursor then goes to the end of that text.
    if (!searchEdit->text().isEmpty())
        applySearchFilter();
    searchEdit->setCursorPosition(searchEdit->text().size());
    invoiceEditor->clearTotals();
}

void InvoicesWindow::deleteCurrentRow()
{
    if (listEmpty())
        return;
    // The number is read only for the question; the book removes the header and that number's
    // lines.
    const QString number = listTable->value(QStringLiteral("_no_fakt"));
    if (ui().question(QStringLiteral("Czy chcesz usunąć fakturę numer ") + number +
                      QStringLiteral(" z listy faktur?")) != UiServices::Answer::Yes)
        return;
    book_->deleteCurrentInvoice();
}

void InvoicesWindow::setPaymentStatus(const QString& status)
{
    if (listEmpty())
        return;
    listTable->writeRow(false, [&] { listTable->setValue(QStringLiteral("_status"), status); });
}
