/*
 * The stock register "Magazyn" on top of RegisterForm. It adds a print button, an information menu
 * (web search, quantity changes, purchase price) and a side panel with the current material's
 * picture and description. updateControls enables the actions and redraws the panel from the
 * current row. rowPassesFilter searches by comparing encoded bytes, keeping the search text's
 * encoding in searchFor_, searchable_ and searchBytes_. Adding and editing go through the shared
 * materialEditor in loops that reopen it after a failed write, and new keys are numbered from both
 * the counter file and the table. Other windows find and change a material through resetSearch,
 * chooseMaterial, findMaterial, quantity and setQuantity.
 */
#include "masterdata/StockWindow.h"

#include "platform/widgets/ReportOutput.h"
#include "platform/data/TableStore.h"
#include "platform/data/ProgramDir.h"
#include "masterdata/MaterialEditor.h"
#include "platform/data/Cp1250.h"
#include "core/Errors.h"
#include "platform/widgets/Guard.h"
#include "platform/data/Counters.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"
#include "platform/widgets/EntryDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>

StockWindow* stockWindow = nullptr;

namespace {
const QString kTemplate = QStringLiteral("lrfs\\magazyn.lrf");
const QString kReportTitle = QStringLiteral("Wykaz materiałów w magazynie");
// This order matches the search entries and searchMode 0 to 3. tableOpened turns these names into
// field indexes.
const QString kSearchFields[4] = {QStringLiteral("_nr_kat"), QStringLiteral("_naz_tow"), QStringLiteral("_symbol"),
                                  QStringLiteral("_kod")};

RegisterSetup stockSetup()
{
    constexpr Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    constexpr Qt::Alignment centre = Qt::AlignCenter;
    constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    RegisterSetup s;
    s.objectName = QStringLiteral("StockWindow");
    s.caption = QStringLiteral("Magazyn");
    s.columns = {{QStringLiteral("_symbol"), QStringLiteral("Symbol"), left, 90},
                 {QStringLiteral("_nr_kat"), QStringLiteral("Nr.katalogowy"), left, 110},
                 {QStringLiteral("_kod"), QStringLiteral("Kod kreskowy"), left, 110},
                 {QStringLiteral("_producent"), QStringLiteral("Producent"), left, 110},
                 {QStringLiteral("_naz_tow"), QStringLiteral("Nazwa towaru"), left, 280, QColor(0xD3, 0xD3, 0xD3)},
                 {QStringLiteral("_jm"), QStringLiteral("J.m."), centre, 50},
                 {QStringLiteral("_ilosc"), QStringLiteral("Ilość"), right, 70},
                 {QStringLiteral("_cena_nett"), QStringLiteral("Cena netto za j.m."), right, 120},
                 {QStringLiteral("_st_vat"), QStringLiteral("VAT %"), centre, 55},
                 {QStringLiteral("_cena_brut"), QStringLiteral("Cena brutto za j.m."), right, 125},
                 {QStringLiteral("_cenazdnia"), QStringLiteral("Cena z dnia"), left, 90}};
    s.addHint = QStringLiteral("Dodaj do magazynu");
    s.deleteHint = QStringLiteral("Usuń z magazynu");
    s.editHint = QStringLiteral("Edycja");
    s.search = {{QStringLiteral("Nr. katalogowy"), kSearchFields[0]},
                {QStringLiteral("Nazwa towaru"), kSearchFields[1]},
                {QStringLiteral("Symbol/Indeks"), kSearchFields[2]},
                {QStringLiteral("Kod kreskowy"), kSearchFields[3]}};
    // The search starts on the catalogue number.
    s.searchMode = 0;
    s.deleteField = QStringLiteral("_naz_tow");
    s.deleteQuestion = QStringLiteral("Czy chcesz usunąć %1 z magazynu?");
    return s;
}

QAction* menuItem(QMenu* menu, const QString& name, const QString& text)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    return a;
}
}  // namespace

StockWindow::StockWindow(QWidget* parent) : RegisterForm(stockSetup(), parent)
{
    buildStockWindow();
    // tableOpened runs on every open, so the cached field indexes follow the layout of the table
    // just opened.
    connect(listTable, &Dataset::afterOpen, this, handler([this] { tableOpened(); }));
    report.bindDataset(QStringLiteral("frDBDataSet1"), listTable);
    guarded([this] { updateControls(); });
    // openRegisterTable also runs the layout upgrade after opening.
    openRegisterTable();
}

StockWindow::~StockWindow()
{
    if (stockWindow == this)
        stockWindow = nullptr;
}

void StockWindow::buildStockWindow()
{
    printButton = addToolButton(QStringLiteral("printButton"), QStringLiteral("Drukuj"), QStringLiteral("Drukuj zawartość magazynu"));
    infoButton = addToolButton(QStringLiteral("infoButton"), QStringLiteral("Informacje"),
                                QStringLiteral("Znajdź więcej informacji w internecie na temat materiału"));
    savePictureButton = addToolButton(QStringLiteral("savePictureButton"), QStringLiteral("Zapisz zdjęcie"), QStringLiteral("Zapisz zdjęcie towaru"));

    infoMenu = new QMenu(this);
    infoMenu->setObjectName(QStringLiteral("infoMenu"));
    webSearchMenu = infoMenu->addMenu(QStringLiteral("Znajdź w internecie"));
    searchByCatalogueNumberAction = menuItem(webSearchMenu, QStringLiteral("searchByCatalogueNumberAction"), QStringLiteral("Po numerze katalogowym"));
    searchByNameAction = menuItem(webSearchMenu, QStringLiteral("searchByNameAction"), QStringLiteral("Po nazwie materiału"));
    infoMenu->addSeparator();
    addQuantityAction = menuItem(infoMenu, QStringLiteral("addQuantityAction"), QStringLiteral("Dodaj do aktualnego stanu w magazynie"));
    subtractQuantityAction = menuItem(infoMenu, QStringLiteral("subtractQuantityAction"), QStringLiteral("Odejmij od aktualnego stanu w magazynie"));
    infoMenu->addSeparator();
    purchasePriceAction = menuItem(infoMenu, QStringLiteral("purchasePriceAction"), QStringLiteral("Cena zakupu netto"));
    infoButton->setMenu(infoMenu);
    infoButton->setPopupMode(QToolButton::InstantPopup);
    listGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid's right-click opens the same information menu. The position arrives in viewport
    // coordinates, so it is mapped from the viewport.
    connect(listGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { infoMenu->popup(listGrid->viewport()->mapToGlobal(p)); });

    detailsPanel = new QWidget(this);
    detailsPanel->setObjectName(QStringLiteral("detailsPanel"));
    detailsPanel->setFixedWidth(240);
    auto* side = new QVBoxLayout(detailsPanel);
    side->setContentsMargins(0, 0, 0, 0);
    pictureLabel = new QLabel(detailsPanel);
    pictureLabel->setObjectName(QStringLiteral("pictureLabel"));
    pictureLabel->setFixedSize(236, 236);
    pictureLabel->setAlignment(Qt::AlignCenter);
    pictureLabel->setFrameShape(QFrame::StyledPanel);
    pictureLabel->setAccessibleName(QStringLiteral("Zdjęcie materiału"));
    side->addWidget(pictureLabel);
    descriptionHeading = headingLabel(QStringLiteral("Opis"), QStringLiteral("descriptionHeading"), detailsPanel);
    side->addWidget(descriptionHeading);
    descriptionLabel = new QLabel(detailsPanel);
    descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    descriptionLabel->setWordWrap(true);
    descriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The stored description is shown as typed, never as rich text.
    descriptionLabel->setTextFormat(Qt::PlainText);
    descriptionLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    side->addWidget(descriptionLabel, 1);
    bodyLayout->addWidget(detailsPanel);

    savePictureDialog.title = QStringLiteral("Zapisz zdjęcie towaru");
    savePictureDialog.filter =
        QStringLiteral("Grafika JPEG|*.jpg;*.jpeg|Grafika PNG|*.png|Mapa bitowa|*.bmp");

    connect(printButton, &QToolButton::clicked, this, handler([this] { printStock(); }));
    connect(savePictureButton, &QToolButton::clicked, this, handler([this] { savePicture(); }));
    connect(searchByCatalogueNumberAction, &QAction::triggered, this, handler([this] { searchWebByCatalogueNumber(); }));
    connect(searchByNameAction, &QAction::triggered, this, handler([this] { searchWebByName(); }));
    connect(addQuantityAction, &QAction::triggered, this, handler([this] { addQuantity(); }));
    connect(subtractQuantityAction, &QAction::triggered, this, handler([this] { subtractQuantity(); }));
    connect(purchasePriceAction, &QAction::triggered, this, handler([this] { showPurchasePrice(); }));
    // The window is at least 1280 wide, or wider if the layout's own hint asks for more.
    resizeWithinScreen(this, QSize(std::max(1280, sizeHint().width()), 640));
}

QString StockWindow::counterFile() const
{
    return programPath(catalogue::stockCounterFile());
}

void StockWindow::openRegisterTable()
{
    openTable(tablePath(catalogue::Table::Stock));
    upgradeStockTable();
}

void StockWindow::tableOpened()
{
    // A field missing from the table gives -1, and rowPassesFilter then matches nothing.
    for (int i = 0; i < 4; ++i)
        searchField_[i] = listTable->fieldIndex(kSearchFields[i]);
    // The list starts on the last row.
    listTable->last();
}

void StockWindow::upgradeStockTable()
{
    upgradeTableLayout(*listTable, layouts::stock(), catalogue::table(catalogue::Table::Stock).upgradeTmp, true);
}

bool StockWindow::rowPassesFilter(const RecordView& row) const
{
    // Called for every row at each keystroke: the stored bytes are compared with the search
    // text in the table's code page, which gives the same case-sensitive substring match as the
    // decoded texts without decoding them.
    const int f = searchField_[std::clamp(searchMode, 0, 3)];
    if (f < 0)
        return false;
    // Fields that are not character fields compare their decoded values.
    if (listTable->table().field(f).type != 'C')
        return row.value(f).contains(searchText);
    // The search text is re-encoded only when it changes, so this happens once per keystroke and
    // not once per row.
    if (searchText != searchFor_) {
        searchFor_ = searchText;
        const auto bytes = listTable->table().codePage().encode(searchText);
        searchable_ = bytes.has_value();  // a character no row can hold matches nothing
        searchBytes_ = bytes.value_or(QByteArray());
    }
    if (!searchable_)
        return false;
    // The leftmost match counts only when it ends before the field's trailing padding (a later
    // match would end even further right).
    const QByteArrayView field = row.bytes(f);
    const std::string_view text(field.data(), static_cast<size_t>(field.size()));
    const size_t at = text.find(std::string_view(searchBytes_.constData(), static_cast<size_t>(searchBytes_.size())));
    if (at == std::string_view::npos)
        return false;
    size_t len = text.size();
    // Trailing blanks and NULs are the padding. For example, in "ABC  " a search for "C" ends at 3
    // and matches. A search for " " is first found at 3, ends at 4 and fails, because 4 is past 3.
    while (len > 0 && (text[len - 1] == ' ' || text[len - 1] == '\0'))
        --len;
    return at + static_cast<size_t>(searchBytes_.size()) <= len;
}

void StockWindow::updateControls()
{
    RegisterForm::updateControls();
    if (!printButton)
        return;  // the register's own controls only, during construction
    const bool rows = !listEmpty();
    // On an empty list every field reads as empty, so every action that needs a row is disabled.
    auto field = [&](const char* name) { return rows ? listTable->value(QString::fromLatin1(name)) : QString(); };
    printButton->setEnabled(rows);
    infoButton->setEnabled(rows);
    searchByCatalogueNumberAction->setEnabled(!field("_nr_kat").isEmpty());
    searchByNameAction->setEnabled(!field("_naz_tow").isEmpty());
    // The purchase price item is enabled only when a price is stored.
    purchasePriceAction->setEnabled(!field("_ce_zak_ne").isEmpty());
    // Quantities can be changed only on a row.
    addQuantityAction->setEnabled(rows);
    subtractQuantityAction->setEnabled(rows);
    descriptionLabel->setText(field("_opis"));
    // showPicture also enables or disables the save button.
    showPicture();
}

StockPicture StockWindow::currentPicture() const
{
    // A table without a `_graphic` field gives no picture.
    if (listEmpty() || !listTable->hasField(QStringLiteral("_graphic")))
        return {};
    return pictureFromBlob(listTable->blob(QStringLiteral("_graphic")));
}

void StockWindow::showPicture()
{
    const StockPicture picture = currentPicture();
    savePictureButton->setEnabled(!picture.isNull());
    const QImage image = picture.image();
    if (image.isNull()) {
        pictureLabel->clear();
        return;
    }
    // Pictures are only ever shrunk, keeping their proportions. For example, 400x100 in a 200x200
    // room becomes 200x50, while a smaller picture is shown at its own size.
    const QSize room = pictureLabel->contentsRect().size();
    QPixmap pixmap = QPixmap::fromImage(image);
    if (pixmap.width() > room.width() || pixmap.height() > room.height())
        pixmap = pixmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    pictureLabel->setPixmap(pixmap);
}

// For other windows.

void StockWindow::resetSearch()
{
    {
        // One pass over the table: the box's own change handler would filter twice first.
        const QSignalBlocker quiet(searchEdit);
        searchEdit->clear();
    }
    // The blocked box sent no change, so the search text is cleared here directly.
    searchText.clear();
    // With the filter off, locate and choose see every row.
    listTable->setFiltered(false);
}

bool StockWindow::chooseMaterial(const QString& key)
{
    resetSearch();
    // An empty key leaves the cursor where it is. Either way, the chooser opens.
    if (!key.isEmpty())
        listTable->locate(QStringLiteral("_klucz"), key);
    return choose();
}

bool StockWindow::findMaterial(const QString& key)
{
    resetSearch();
    // This is true only when the key was found, and the cursor then rests on that row.
    return listTable->locate(QStringLiteral("_klucz"), key);
}

Decimal StockWindow::quantity() const
{
    // readDecimal throws MoneyError for a stored text that is not a number, without the material
    // name that StockLedger::quantity adds.
    return readDecimal(listTable->value(QStringLiteral("_ilosc")));
}

void StockWindow::setQuantity(Decimal quantity)
{
    if (listEmpty())
        throw TableError(QStringLiteral("Brak materiału w magazynie."));
    // The row is written through the same writeRow(false, …) call as the menu's quantity changes.
    writeRow(false, [&] { listTable->setValue(QStringLiteral("_ilosc"), formatQuantity(quantity)); });
}

// Add and edit.

void StockWindow::restoreSearch(Dataset::Bookmark keep)
{
    // Reapplying the filter can move the cursor. A keep of -1 leaves the cursor wherever the
    // filtering put it.
    applySearchFilter();
    if (keep >= 0)
        listTable->gotoBookmark(keep);
    // The cursor goes to the end of the search text, so typing carries on from there.
    searchEdit->setCursorPosition(static_cast<int>(searchEdit->text().size()));
}

void StockWindow::addRow()
{
    materialEditor->setWindowTitle(kAddMaterialCaption);
    // Adding switches the search to the name (kSearchFields[1]).
    searchMode = 1;
    searchColumnCombo->setCurrentIndex(1);
    // The whole list is shown while the editor is open.
    listTable->setFiltered(false);
    materialEditor->presetForAdd();
    for (;;) {
        const int result = ui().showModal(materialEditor);
        // However the editor was closed, the list follows the search box again, and the box is
        // emptied (the editor's name preview may have left the filter on).
        searchEdit->clear();
        restoreSearch(-1);
        if (result != mrOK)
            return;

        // A missing or unreadable counter file reads as 0: the keys in the table keep the next one new.
        const qint64 n = nextStockNumber(readCounter(counterFile(), QStringLiteral("MN")).no, listTable->table());
        // A row that could not be written: the error is shown and the editor opens again with
        // what was typed.
        if (!writeFromEditor(true, [&] {
                // The key is set before saveTo. For example, counter 40 with MAG-45-MAG already in
                // the table gives MAG-46-MAG.
                listTable->setValue(QStringLiteral("_klucz"), stockKey(n));
                materialEditor->saveTo(*listTable);
            }))
            continue;
        // After a successful write the cursor goes to the last row, which is taken to be the new
        // one.
        listTable->last();
        // The counter is written only after the row is in the table. The next key is also
        // found from the table, so a counter that could not be saved costs no key.
        try {
            writeCounter(counterFile(), QStringLiteral("MN"), usedCounter(n, 0, 0), NumberRestart::Never);
        } catch (const std::exception& e) {
            throw AppError(QStringLiteral("Materiał „%1” został dodany do magazynu z kluczem %2; nie dodawaj go ponownie. "
                                          "Nie udało się tylko zapisać licznika kluczy (%3); następny materiał i tak "
                                          "dostanie nowy klucz.")
                               .arg(listTable->value(QStringLiteral("_naz_tow")), stockKey(n), errorText(e)));
        }
        // The row is written and the counter saved, so the loop ends.
        return;
    }
}

void StockWindow::editCurrentRow()
{
    editStockMaterial();
}

void StockWindow::editStockMaterial()
{
    if (listEmpty())
        return;
    // The bookmark is taken before the editor opens, so the row written is the one shown even if
    // the editor's filtering moves the cursor.
    const Dataset::Bookmark row = listTable->bookmark();
    materialEditor->setWindowTitle(kEditMaterialCaption);
    materialEditor->setPicture(currentPicture());
    materialEditor->loadFrom(*listTable);
    while (ui().showModal(materialEditor) == mrOK) {
        // The editor may have switched the filter, which moves the cursor: write the row it showed.
        if (!listTable->gotoBookmark(row)) {
            listTable->setFiltered(false);
            // This is a second try with the filter off. If the row is not found even then, the
            // error leaves before restoreSearch.
            if (!listTable->gotoBookmark(row))
                throw TableError(QStringLiteral("Edytowany materiał nie jest już w magazynie."));
        }
        // A failed write shows its error and opens the editor again with what was typed.
        if (writeFromEditor(false, [&] { materialEditor->saveTo(*listTable); }))
            break;
    }
    // restoreSearch runs after OK with a successful write and after a cancel alike.
    restoreSearch(row);
}

// Print, picture, web search, quantities, purchase price.

void StockWindow::printStock()
{
    showReportPreview(report, kTemplate, kReportTitle);
}

void StockWindow::savePicture()
{
    const StockPicture picture = currentPicture();
    if (picture.isNull())
        return;
    // The default extension follows the stored format, so the bytes are saved unchanged unless the
    // user picks another extension, in which case savePictureFile converts the image.
    savePictureDialog.defaultExt = picture.format == "png" ? QStringLiteral(".png") : QStringLiteral(".jpg");
    // The previous file name is cleared before the dialog opens.
    savePictureDialog.fileName.clear();
    if (!savePictureDialog.execute())
        return;
    const QString path = savePictureDialog.fileName;
    // Overwriting goes ahead only on an explicit Yes. QChar(13) separates the two sentences of the
    // question with a carriage return.
    if (QFileInfo::exists(path) &&
        ui().question(QStringLiteral("Plik o nazwie ") + QDir::toNativeSeparators(path) + QStringLiteral(" już istnieje.") +
                      QChar(13) + QStringLiteral("Czy chcesz go zamienić?")) != UiServices::Answer::Yes)
        return;
    // savePictureFile throws FileError for an unknown extension or a failed write, which leaves
    // this method.
    savePictureFile(picture, path);
}

void StockWindow::searchWebByCatalogueNumber()
{
    if (listEmpty())
        return;
    const QString text = listTable->value(QStringLiteral("_nr_kat"));
    // An empty field opens nothing; updateControls has already disabled this item for it.
    if (!text.isEmpty())
        openAddress(webSearchUrl(text));
}

void StockWindow::searchWebByName()
{
    if (listEmpty())
        return;
    const QString text = listTable->value(QStringLiteral("_naz_tow"));
    // The name search uses the same web address as the catalogue number search.
    if (!text.isEmpty())
        openAddress(webSearchUrl(text));
}

void StockWindow::addQuantity()
{
    if (listEmpty())
        return;
    const auto added = askQuantity(QStringLiteral("Ilość przyjmowanego materiału do magazynu"), QStringLiteral("0"));
    // An empty answer ends the method without any change.
    if (!added)
        return;
    // The new text is computed before writing, so a stock text that is not a number throws
    // MoneyError before the row is touched. For example, "10" plus 2,5 gives "12,5".
    const QString now = raisedQuantity(listTable->value(QStringLiteral("_ilosc")), *added);
    writeRow(false, [&] { listTable->setValue(QStringLiteral("_ilosc"), now); });
}

void StockWindow::subtractQuantity()
{
    if (listEmpty())
        return;
    const auto removed = askQuantity(QStringLiteral("Ilość usuwanego materiału z magazynu"), QStringLiteral("0"));
    if (!removed)
        return;
    const QString stock = listTable->value(QStringLiteral("_ilosc"));
    const auto left = loweredQuantity(stock, *removed);
    // For example, removing 5 from stock "3" changes nothing and shows "Nie możesz usunąć więcej
    // niż 3. …".
    if (!left) {
        ui().message(tooMuchRemovedMessage(stock));
        return;
    }
    writeRow(false, [&] { listTable->setValue(QStringLiteral("_ilosc"), *left); });
}

void StockWindow::showPurchasePrice()
{
    if (listEmpty())
        return;
    // The stored price and unit are shown as they are, without reformatting.
    ui().message(QStringLiteral("Cena zakupu netto: ") + listTable->value(QStringLiteral("_ce_zak_ne")) +
                 QStringLiteral("zł za ") + listTable->value(QStringLiteral("_jm")));
}
