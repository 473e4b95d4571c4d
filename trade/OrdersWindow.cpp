/*
 * Builds the order window on the shared wholesaler document form. ordersSetup and ordersTexts
 * supply its table, numbering, columns, line layout and captions, and the constructor adds the
 * print and add-to-stock commands before it opens the register. The report reads the open order's
 * lines as frDBDataSet1 and asks reportValue for the heading fields. Booking into the stock goes
 * through mayBook, which requires the order's _status to equal kSent, and then through
 * bookCurrentLine, which finds the line's material in the stock window and moves the quantity
 * there while it removes the line.
 */
#include "trade/OrdersWindow.h"

#include "core/Catalogue.h"
#include "core/Money.h"
#include "masterdata/StockLedger.h"
#include "masterdata/StockWindow.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/OpenDocument.h"
#include "platform/widgets/ReportOutput.h"
#include "platform/widgets/UiServices.h"
#include "trade/SellerData.h"
#include "trade/TradeLayouts.h"
#include "platform/widgets/Widgets.h"

#include <QToolBar>
#include <QMenu>
#include <QToolButton>

// The destructor clears this pointer only while it still points at the window being destroyed, so
// a newer window is never cut off.
OrdersWindow* ordersWindow = nullptr;

namespace {
// The setup is handed to the base form's constructor, so it must be complete before the window
// exists; the lines of every order use layouts::orderLineTable.
DocumentRegisterSetup ordersSetup()
{
    DocumentRegisterSetup s;
    s.objectName = QStringLiteral("OrdersWindow");
    s.caption = QStringLiteral("Zamówienia do hurtowni");
    const catalogue::TableEntry& table = catalogue::table(catalogue::Table::Orders);
    s.kind = {table.folder, table.file, QStringLiteral("_zam_numer"),
              QStringLiteral("Z"),          catalogue::ordersCounterFile(),         QStringLiteral("ZN")};
    s.registerHeading = QStringLiteral("&Lista zamówień");
    s.linesHeading = QStringLiteral("&Zawartość zamówienia");
    setWholesalerColumns(s, QStringLiteral("Nr. zamówienia"));
    s.lineLayout = layouts::orderLineTable();
    return s;
}

WholesalerDocumentTexts ordersTexts()
{
    WholesalerDocumentTexts t;
    t.newCaption = QStringLiteral("Nowe zamówienie");
    t.newHint = QStringLiteral("Nowe zamówienie towarów do hurtowni");
    t.deleteCaption = QStringLiteral("Usuń zamówienie");
    t.deleteHint = QStringLiteral("Usuń zamówienie z listy zamówień");
    t.editCaption = QStringLiteral("Edytuj zamówienie");
    t.editHint = QStringLiteral("Edytuj zamówienie na liście zamówień");
    t.sendCaption = QStringLiteral("Wyślij zamówienie");
    t.sendHint = QStringLiteral("Wyślij zamówienie do hurtowni");
    t.addCaption = QStringLiteral("Dodaj do zamówienia");
    t.addHint = QStringLiteral("Dodaj towar do zamówienia");
    t.removeCaption = QStringLiteral("Usuń z zamówienia");
    t.removeHint = QStringLiteral("Usuń towar z zamówienia");
    t.editLineCaption = QStringLiteral("Edytuj towar");
    t.editLineHint = QStringLiteral("Edytuj towar w zamówieniu");
    t.deleteQuestion = QStringLiteral("Czy chcesz usunąć zamówienie numer %1 z listy zamówień?");
    t.removeLineQuestion = QStringLiteral("Czy chcesz usunąć z zamówienia %1");
    t.resendQuestion = QStringLiteral("Zamówienie materiałów %1 zostało już wysłane. Czy chcesz wysłać je ponownie?");
    t.sendQuestion = QStringLiteral("Czy chcesz wysłać zamówienie nr: %1?");
    t.mailHeading = QStringLiteral("Zamówienie z dnia ");
    t.mailSubject = QStringLiteral("Zamówienie materiałów");
    t.sendingStatus = QStringLiteral("Wysyłanie zamówienia...");
    t.editLineResetsSearch = true;
    return t;
}

// mayBook shows this, and books nothing, while the open order's _status is not kSent.
const QString kNotSentYet = QStringLiteral("Aby dodać materiał do magazynu, najpierw trzeba wysłać zamówienie.");
}  // namespace

OrdersWindow::OrdersWindow(QWidget* parent) : WholesalerDocumentForm(ordersSetup(), ordersTexts(), parent)
{
    // The tool bar must exist before the resize below reads its size hint.
    buildToolBar();
    // Wide enough that no command of the tool bar hides behind its overflow arrow.
    resizeWithinScreen(this, QSize(qMax(width(), toolBar->sizeHint().width() + 40), height()));
    // Print sits with the line commands, which matches printOrder: it does nothing for an order
    // without lines.
    setLineCommands({removeLineButton, editLineButton, addToStockButton, printButton});
    // The report is bound to linesTable itself, so it prints whichever order is open at the time
    // of printing.
    report.bindDataset(QStringLiteral("frDBDataSet1"), linesTable);
    report.onGetValue = [this](const QString& name) { return reportValue(name); };
    // The register is opened last, once the commands and the report are in place.
    openRegister();
}

OrdersWindow::~OrdersWindow()
{
    if (ordersWindow == this)
        ordersWindow = nullptr;
}

void OrdersWindow::addDocumentButtons()
{
    printButton = addToolButton(QStringLiteral("printButton"), QStringLiteral("Drukuj"), QStringLiteral("Drukuj zamówienie"));
    connect(printButton, &QToolButton::clicked, this, handler([this] { printOrder(); }));
}

void OrdersWindow::addLineButtons()
{
    addToStockButton = addToolButton(QStringLiteral("addToStockButton"), QStringLiteral("Dodaj do magazynu"),
                                     QStringLiteral("Dodaj do magazynu jeżeli zamówienie zostało zrealizowane"));
    addToStockMenu = new QMenu(this);
    addToStockMenu->setObjectName(QStringLiteral("addToStockMenu"));
    bookSelectedAction = addToStockMenu->addAction(QStringLiteral("Pojedynczo (zaznaczone)"));
    bookSelectedAction->setObjectName(QStringLiteral("bookSelectedAction"));
    bookAllAction = addToStockMenu->addAction(QStringLiteral("Wszystko (całe zamówienie)"));
    bookAllAction->setObjectName(QStringLiteral("bookAllAction"));
    addToStockButton->setMenu(addToStockMenu);
    // With InstantPopup, clicking the button opens the menu at once; the button has no action of
    // its own, and each menu entry runs its own booking.
    addToStockButton->setPopupMode(QToolButton::InstantPopup);
    connect(bookSelectedAction, &QAction::triggered, this, handler([this] { bookSelectedLine(); }));
    connect(bookAllAction, &QAction::triggered, this, handler([this] { bookAllLines(); }));
}

// Print, like the mail, takes the number and date from the open order's own row.
std::optional<QString> OrdersWindow::reportValue(const QString& name) const
{
    if (name == QLatin1String("ORDER"))
        return documentValue(QStringLiteral("_zam_numer"));
    if (name == QLatin1String("DATE"))
        return documentValue(QStringLiteral("_date"));
    if (name == QLatin1String("HURTOWNIA"))
        return documentValue(QStringLiteral("_naz_hurt"));
    if (name == QLatin1String("HANDLOWIEC"))
        return documentValue(QStringLiteral("_naz_hand"));
    // The ordering firm, from the settings.
    const SellerData firm = sellerData();
    if (name == QLatin1String("FIRMA"))
        return firm.name;
    // The trim drops a stray space when one part is empty: street "Polna" with an empty houseNo
    // gives "Polna".
    if (name == QLatin1String("FIRMA_ADRES"))
        return (firm.street + QLatin1Char(' ') + firm.houseNo).trimmed();
    if (name == QLatin1String("FIRMA_POCZTA"))
        return (firm.code + QLatin1Char(' ') + firm.post).trimmed();
    if (name == QLatin1String("FIRMA_NIP"))
        return firm.nip;
    // Any other name gets no value from this window.
    return std::nullopt;
}

void OrdersWindow::printOrder()
{
    // An order that documentHasLines rejects is not previewed.
    if (!documentHasLines())
        return;
    showReportPreview(report, QStringLiteral("lrfs/zamówienie.lrf"), QStringLiteral("Zamówienie do hurtowni elektrycznej"));
}

bool OrdersWindow::mayBook() const
{
    if (documentValue(QStringLiteral("_status")) == kSent)
        return true;
    ui().message(kNotSentYet);
    return false;
}

bool OrdersWindow::bookCurrentLine()
{
    // The whole stock is searched, whatever the stock window's search shows.
    if (!stockWindow->findMaterial(linesTable->value(QStringLiteral("_klucz"))))
        return false;
    const Decimal added = readDecimal(linesTable->value(QStringLiteral("_ilosc")));
    // The stock row is written before the line goes, as one journalled move: when the line
    // cannot be removed, or a crash comes between the two, the stock is put back (at once, or
    // at the next start), so that booking the line again adds it once.
    StockLedger stock(*stockWindow->listTable);
    const StockMove m = stockMoveOn(
        *linesTable, StockMove::Row::Remove,
        QStringLiteral("przyjęcie %1 %2 materiału „%3” do magazynu z zamówienia %4")
            .arg(formatQuantity(added), linesTable->value(QStringLiteral("_jm")), linesTable->value(QStringLiteral("_naz_tow")),
                 documentValue(QStringLiteral("_zam_numer"))));
    // The new stock quantity is the current one plus the line's: 12 in stock and 5 on the line
    // gives 17.
    stock.move(m, stock.quantity() + added);
    return true;
}

void OrdersWindow::bookSelectedLine()
{
    // Both checks run before the question, which names the current line.
    if (!documentHasLines() || !mayBook())
        return;
    const QString question = QStringLiteral("Czy chcesz dodać do magazynu ") + linesTable->value(QStringLiteral("_naz_tow")) +
                             QStringLiteral(" z listy zamówienia?");
    if (ui().question(question) != UiServices::Answer::Yes)
        return;
    bookCurrentLine();
}

void OrdersWindow::bookAllLines()
{
    if (!documentHasLines() || !mayBook())
        return;
    if (ui().question(QStringLiteral("Czy chcesz dodać do magazynu wszystkie pozycje z zamówienia?")) != UiServices::Answer::Yes)
        return;
    // Bookmarks are taken first because each booked line is removed from linesTable and the later
    // rows move up; walking by row number would skip the line that follows each removal.
    std::vector<Dataset::Bookmark> lines;
    for (int row = 0; row < linesTable->recordCount(); ++row) {
        linesTable->moveTo(row);
        lines.push_back(linesTable->bookmark());
    }
    for (Dataset::Bookmark b : lines) {
        // A bookmark that no longer leads to a row is skipped.
        if (linesTable->gotoBookmark(b))
            bookCurrentLine();
    }
    // Rows have gone, so the cursor is put back on the first remaining line.
    linesTable->first();
}
