/*
 * Declares the valuation-request register window as a wholesaler document form. The fixed table,
 * column and text settings are passed to the base constructor, and the toolbar is built before the
 * register opens. Unlike orders, editing a line keeps the stock window's current search. A global
 * pointer gives other code this window and is cleared when the window it names is destroyed.
 */
#include "trade/ValuationRequestsWindow.h"

#include "core/Catalogue.h"
#include "trade/TradeLayouts.h"

#include <QToolButton>

// Null until a window is stored here; the destructor resets it only if it still names the window
// being destroyed.
ValuationRequestsWindow* valuationRequestsWindow = nullptr;

namespace {
DocumentRegisterSetup requestsSetup()
{
    DocumentRegisterSetup s;
    s.objectName = QStringLiteral("ValuationRequestsWindow");
    s.caption = QStringLiteral("Wyceny towarów do hurtowni");
    const catalogue::TableEntry& table = catalogue::table(catalogue::Table::Requests);
    // The kind must be set before setWholesalerColumns runs, because that call takes the number
    // column's field from setup.kind.numberField.
    s.kind = {table.folder, table.file, QStringLiteral("_wyc_numer"),
              QStringLiteral("W"),      catalogue::requestsCounterFile(),     QStringLiteral("WN")};
    s.registerHeading = QStringLiteral("&Lista wycen");
    s.linesHeading = QStringLiteral("&Zawartość wyceny");
    setWholesalerColumns(s, QStringLiteral("Nr. wyceny"));
    s.lineLayout = layouts::valuationRequestLineTable();
    return s;
}

WholesalerDocumentTexts requestsTexts()
{
    WholesalerDocumentTexts t;
    t.newCaption = QStringLiteral("Nowa wycena");
    t.newHint = QStringLiteral("Nowa prośba o wycenę towarów do hurtowni");
    t.deleteCaption = QStringLiteral("Usuń wycenę");
    t.deleteHint = QStringLiteral("Usuń prośbę o wycenę z listy zapytań");
    t.editCaption = QStringLiteral("Edytuj wycenę");
    t.editHint = QStringLiteral("Edytuj wycenę na liście wycen");
    t.sendCaption = QStringLiteral("Wyślij prośbę o wycenę");
    t.sendHint = QStringLiteral("Wyślij prośbę o wycenę towarów do hurtowni");
    t.addCaption = QStringLiteral("Dodaj do wyceny");
    t.addHint = QStringLiteral("Dodaj towar do wyceny");
    t.removeCaption = QStringLiteral("Usuń z wyceny");
    t.removeHint = QStringLiteral("Usuń towar z wyceny");
    t.editLineCaption = QStringLiteral("Edytuj towar");
    t.editLineHint = QStringLiteral("Edytuj towar w wycenie");
    t.deleteQuestion = QStringLiteral("Czy chcesz usunąć prośbę o wycenę numer %1 z listy wycen?");
    t.removeLineQuestion = QStringLiteral("Czy chcesz usunąć z prośby o wycenę %1");
    t.resendQuestion = QStringLiteral("Prośba o wycenę nr: %1 została już wysłana. Czy chcesz wysłać ją ponownie?");
    t.sendQuestion = QStringLiteral("Czy chcesz wysłać prośbę o wycenę nr: %1?");
    t.mailHeading = QStringLiteral("Prośba o wycenę z dnia ");
    t.mailSubject = QStringLiteral("Wycena materiałów");
    t.sendingStatus = QStringLiteral("Wysyłanie prośby...");
    // With false, editLine locates the line's `_klucz` among the rows the stock window's current
    // search shows, instead of calling chooseMaterial with the key.
    t.editLineResetsSearch = false;
    return t;
}
}  // namespace

ValuationRequestsWindow::ValuationRequestsWindow(QWidget* parent) : WholesalerDocumentForm(requestsSetup(), requestsTexts(), parent)
{
    // Called here rather than in the base constructor, where the virtual addDocumentButtons and
    // addLineButtons calls would reach only the base's empty versions.
    buildToolBar();
    openRegister();
}

ValuationRequestsWindow::~ValuationRequestsWindow()
{
    // The check stops the destruction of a second instance from nulling a pointer to a window that
    // is still alive.
    if (valuationRequestsWindow == this)
        valuationRequestsWindow = nullptr;
}

