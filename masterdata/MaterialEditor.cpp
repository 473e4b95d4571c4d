/*
 * Builds and runs the modal stock material dialog. buildWindow creates every box, menu and
 * connection, and fieldEdits_ maps each stock field name to its box, so loadFrom, saveTo,
 * presetForAdd and the checks in done all work by field name. The net price and VAT rate feed
 * updateMaterialGross, which keeps the read-only gross in step, and every edit ends in
 * updateOkButton. The producer list is read from a text file when the dialog is built and written
 * back whole whenever a producer is added or removed. While adding, the name box filters the stock
 * window's list behind the dialog, and any close other than OK clears that filter.
 */
#include "masterdata/MaterialEditor.h"

#include "platform/widgets/NumberField.h"
#include "platform/data/TableStore.h"
#include "platform/data/ProgramDir.h"
#include "masterdata/StockWindow.h"
#include "platform/data/Dataset.h"
#include "platform/data/FieldCaptions.h"
#include "platform/data/FileOps.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"
#include "platform/widgets/EntryDialogs.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCompleter>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

MaterialEditor* materialEditor = nullptr;

namespace {
// Format of _cenazdnia, used both to write today's date and to read the date the calendar opens
// at; a text in another form makes the calendar open at today.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// The hint serves as both tooltip and accessible name, so a screen reader hears the same words the
// tooltip shows.
QToolButton* speedButton(QWidget* parent, const QString& name, const QString& text, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    return b;
}

QAction* menuItem(QMenu* menu, const QString& name, const QString& text)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    return a;
}

// Opens the search address `url` makes of the box's text; nothing for an empty box.
void searchFor(const QLineEdit* box, QUrl (*url)(const QString&))
{
    if (!box->text().isEmpty())
        openAddress(url(box->text()));
}
}  // namespace

// Producers are loaded after the window is built because loadProducers fills producerCombo, which
// buildWindow creates.
MaterialEditor::MaterialEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MaterialEditor"));
    setWindowTitle(QStringLiteral("Nowy materiał"));
    setModal(true);
    buildWindow();
    loadProducers();
}

MaterialEditor::~MaterialEditor()
{
    // Cleared only while the global still points at this dialog, so destroying another
    // MaterialEditor leaves it in place.
    if (materialEditor == this)
        materialEditor = nullptr;
}

// Stock field names in the same order as the captions in done; loadFrom and saveTo copy exactly
// these, and the picture (_graphic) is handled apart as a blob.
const QStringList& MaterialEditor::fields()
{
    static const QStringList fields = {
        QStringLiteral("_symbol"), QStringLiteral("_nr_kat"), QStringLiteral("_kod"), QStringLiteral("_producent"),
        QStringLiteral("_naz_tow"), QStringLiteral("_opis"), QStringLiteral("_jm"), QStringLiteral("_ilosc"),
        QStringLiteral("_ce_zak_ne"), QStringLiteral("_cena_nett"), QStringLiteral("_st_vat"),
        QStringLiteral("_cena_brut"), QStringLiteral("_cenazdnia")};
    return fields;
}

// Every widget is created before the fields are mapped and signals wired, so the handlers run at
// the end find every box and button in place.
void MaterialEditor::buildWindow()
{
    auto makeEdit = [this](const QString& name, bool upper) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        if (upper)
            forceUpperCase(e);
        return e;
    };
    // NoInsert keeps Enter from adding typed text to the list; producers are added only by
    // addProducerOnLeave.
    auto makeCombo = [this](const QString& name) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        forceUpperCase(c->lineEdit());
        return c;
    };

    // Identifiers and name.
    symbolEdit = makeEdit(QStringLiteral("symbolEdit"), true);
    catalogueNumberEdit = makeEdit(QStringLiteral("catalogueNumberEdit"), true);
    searchCatalogueNumberButton = speedButton(this, QStringLiteral("searchCatalogueNumberButton"), QStringLiteral("WWW"),
                               QStringLiteral("Wyszukaj numer katalogowy w internecie"));
    barcodeEdit = makeEdit(QStringLiteral("barcodeEdit"), false);
    searchBarcodeButton = speedButton(this, QStringLiteral("searchBarcodeButton"), QStringLiteral("WWW"),
                               QStringLiteral("Wyszukaj kad kreskowy w internecie"));
    producerCombo = makeCombo(QStringLiteral("producerCombo"));
    // Inline completion fills in the rest of a listed producer as the user types, ignoring case.
    producerCombo->completer()->setCompletionMode(QCompleter::InlineCompletion);
    producerCombo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    nameEdit = makeEdit(QStringLiteral("nameEdit"), true);
    searchNameButton = speedButton(this, QStringLiteral("searchNameButton"), QStringLiteral("WWW"),
                               QStringLiteral("Wyszukaj nazwę materiału  w internecie"));
    descriptionEdit = makeEdit(QStringLiteral("descriptionEdit"), false);
    unitCombo = makeCombo(QStringLiteral("unitCombo"));
    unitCombo->addItems({QStringLiteral("SZT."), QStringLiteral("MB."), QStringLiteral("KM."), QStringLiteral("KG."),
                         QStringLiteral("OPK."), QStringLiteral("L.")});
    quantityEdit = makeEdit(QStringLiteral("quantityEdit"), false);
    // The stock quantity is never typed: it changes only through the +/− menu (add, subtract,
    // zero), presetForAdd or loadFrom.
    quantityEdit->setEnabled(false);
    quantityEdit->setAlignment(Qt::AlignRight);
    quantityEdit->setToolTip(QStringLiteral("Ilość, stan materiału w magazynie"));
    quantityButton = speedButton(this, QStringLiteral("quantityButton"), QStringLiteral("+/−"),
                               QStringLiteral("Dodaj/usuń ilość materiału"));

    auto* form = new QGridLayout;
    int row = 0;
    // Each call fills one grid row, caption in column 0, box in column 1 and an optional button in
    // column 2, then moves to the next row.
    auto addRow = [&](const QString& caption, QWidget* input, QWidget* extra = nullptr) {
        form->addWidget(captionFor(input, caption, this), row, 0);
        form->addWidget(input, row, 1);
        if (extra)
            form->addWidget(extra, row, 2);
        ++row;
    };
    addRow(QStringLiteral("Symbol/Indeks"), symbolEdit);
    addRow(QStringLiteral("Nr.katalogowy"), catalogueNumberEdit, searchCatalogueNumberButton);
    addRow(QStringLiteral("Kod kreskowy"), barcodeEdit, searchBarcodeButton);
    addRow(QStringLiteral("Producent"), producerCombo);
    addRow(QStringLiteral("Nazwa materiału"), nameEdit, searchNameButton);
    addRow(QStringLiteral("Opis"), descriptionEdit);
    addRow(QStringLiteral("J.m."), unitCombo);
    addRow(QStringLiteral("Stan"), quantityEdit, quantityButton);

    // Prices.
    auto* buy = new QGroupBox(QStringLiteral("Kupno"), this);
    auto* buyGrid = new QGridLayout(buy);
    purchasePriceEdit = makeEdit(QStringLiteral("purchasePriceEdit"), false);
    purchasePriceEdit->setAlignment(Qt::AlignRight);
    buyGrid->addWidget(captionFor(purchasePriceEdit, QStringLiteral("Cena zakupu netto"), buy), 0, 0);
    buyGrid->addWidget(purchasePriceEdit, 0, 1);
    buyGrid->addWidget(new QLabel(QStringLiteral("zł."), buy), 0, 2);

    auto* sell = new QGroupBox(QStringLiteral("Sprzedaż"), this);
    auto* sellGrid = new QGridLayout(sell);
    netPriceEdit = makeEdit(QStringLiteral("netPriceEdit"), false);
    netPriceEdit->setAlignment(Qt::AlignRight);
    vatRateEdit = makeEdit(QStringLiteral("vatRateEdit"), false);
    vatRateEdit->setAlignment(Qt::AlignRight);
    vatRateEdit->setMaximumWidth(60);
    // A new dialog starts with a 23 % rate; presetForAdd does not touch the rate, so later
    // additions keep the last rate entered.
    vatRateEdit->setText(QStringLiteral("23"));
    grossPriceEdit = makeEdit(QStringLiteral("grossPriceEdit"), false);
    grossPriceEdit->setAlignment(Qt::AlignRight);
    // The gross is never typed; updateMaterialGross works it out from the net price and rate.
    grossPriceEdit->setEnabled(false);
    sellGrid->addWidget(captionFor(netPriceEdit, QStringLiteral("Cena netto za j.m."), sell), 0, 0);
    sellGrid->addWidget(netPriceEdit, 0, 1);
    sellGrid->addWidget(new QLabel(QStringLiteral("zł."), sell), 0, 2);
    sellGrid->addWidget(captionFor(vatRateEdit, QStringLiteral("VAT"), sell), 1, 0);
    auto* vatRow = new QHBoxLayout;
    vatRow->addWidget(vatRateEdit);
    vatRow->addWidget(new QLabel(QStringLiteral("%"), sell));
    vatRow->addStretch(1);
    sellGrid->addLayout(vatRow, 1, 1);
    sellGrid->addWidget(captionFor(grossPriceEdit, QStringLiteral("Cena brutto za j.m."), sell), 2, 0);
    sellGrid->addWidget(grossPriceEdit, 2, 1);
    sellGrid->addWidget(new QLabel(QStringLiteral("zł."), sell), 2, 2);

    priceDateEdit = makeEdit(QStringLiteral("priceDateEdit"), false);
    // Calendar icon at the right end inside the date box; triggering it opens openCalendar.
    QAction* calendar = priceDateEdit->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                             QLineEdit::TrailingPosition);
    calendar->setToolTip(QStringLiteral("Kalendarz"));
    connect(calendar, &QAction::triggered, this, handler([this] { openCalendar(); }));

    // Picture.
    pictureScrollArea = new QScrollArea(this);
    pictureScrollArea->setObjectName(QStringLiteral("pictureScrollArea"));
    pictureScrollArea->setAlignment(Qt::AlignCenter);
    pictureScrollArea->setMinimumSize(220, 220);
    // Created without a parent; setWidget hands it to the scroll area, which then owns it.
    pictureLabel = new QLabel;
    pictureLabel->setObjectName(QStringLiteral("pictureLabel"));
    pictureLabel->setAlignment(Qt::AlignCenter);
    pictureLabel->setAccessibleName(QStringLiteral("Zdjęcie materiału"));
    pictureScrollArea->setWidget(pictureLabel);
    pictureScrollArea->setWidgetResizable(true);
    imageSearchButton = speedButton(this, QStringLiteral("imageSearchButton"), QStringLiteral("Szukaj zdjęcia"),
                               QStringLiteral("Wyszukaj zdjęcie w internecie"));
    loadPictureButton = speedButton(this, QStringLiteral("loadPictureButton"), QStringLiteral("Załaduj obrazek"),
                               QStringLiteral("Załaduj obrazek"));


    // Menus.
    imageSearchMenu = new QMenu(this);
    imageSearchMenu->setObjectName(QStringLiteral("imageSearchMenu"));
    imagesByCatalogueNumberAction = menuItem(imageSearchMenu, QStringLiteral("imagesByCatalogueNumberAction"), QStringLiteral("Po numerze katalogowym"));
    imagesByNameAction = menuItem(imageSearchMenu, QStringLiteral("imagesByNameAction"), QStringLiteral("Po nazwie materiału"));
    imagesByBarcodeAction = menuItem(imageSearchMenu, QStringLiteral("imagesByBarcodeAction"), QStringLiteral("Po kodzie kreskowym"));
    quantityMenu = new QMenu(this);
    quantityMenu->setObjectName(QStringLiteral("quantityMenu"));
    addQuantityAction = menuItem(quantityMenu, QStringLiteral("addQuantityAction"), QStringLiteral("Dodaj do aktualnego stanu w magazynie"));
    subtractQuantityAction = menuItem(quantityMenu, QStringLiteral("subtractQuantityAction"), QStringLiteral("Odejmij od aktualnego stanu w magazynie"));
    zeroQuantityAction = menuItem(quantityMenu, QStringLiteral("zeroQuantityAction"), QStringLiteral("Wyzerój stan materiału"));
    // Insert and Delete work anywhere in the dialog; a text box keeps its own Delete (it takes
    // the key before the short-cut).
    addQuantityAction->setShortcut(QKeySequence(Qt::Key_Insert));
    subtractQuantityAction->setShortcut(QKeySequence(Qt::Key_Delete));
    // Shortcuts of an action that sits only in a closed menu do not fire; adding the actions to
    // the dialog makes Insert and Delete live.
    addAction(addQuantityAction);
    addAction(subtractQuantityAction);
    producerMenu = new QMenu(this);
    producerMenu->setObjectName(QStringLiteral("producerMenu"));
    removeProducerAction = menuItem(producerMenu, QStringLiteral("removeProducerAction"), QStringLiteral("Usuń"));
    // The producer box shows producerMenu instead of the standard edit menu, popped up at the
    // clicked point mapped to screen coordinates.
    producerCombo->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(producerCombo->lineEdit(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { producerMenu->popup(producerCombo->lineEdit()->mapToGlobal(p)); });

    // Layout: fields on the left, picture on the right, buttons below.
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(buy);
    left->addWidget(sell);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(captionFor(priceDateEdit, QStringLiteral("Cena z dnia"), this));
    dateRow->addWidget(priceDateEdit);
    dateRow->addStretch(1);
    left->addLayout(dateRow);
    auto* right = new QVBoxLayout;
    right->addWidget(pictureScrollArea, 1);
    auto* pictureButtons = new QHBoxLayout;
    pictureButtons->addWidget(imageSearchButton);
    pictureButtons->addWidget(loadPictureButton);
    right->addLayout(pictureButtons);
    auto* body = new QHBoxLayout;
    // The field column takes three parts of the width and the picture two.
    body->addLayout(left, 3);
    body->addLayout(right, 2);
    QHBoxLayout* buttons = okCancelRow(this, okButton, cancelButton, false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    // The symbol box's minimum width sets the width of the whole field column.
    symbolEdit->setMinimumWidth(320);

    // Tab runs down the left column, skipping the disabled quantity and gross boxes, then the
    // picture area and its two buttons, then OK and Cancel.
    setTabOrder(symbolEdit, catalogueNumberEdit);
    setTabOrder(catalogueNumberEdit, searchCatalogueNumberButton);
    setTabOrder(searchCatalogueNumberButton, barcodeEdit);
    setTabOrder(barcodeEdit, searchBarcodeButton);
    setTabOrder(searchBarcodeButton, producerCombo);
    setTabOrder(producerCombo, nameEdit);
    setTabOrder(nameEdit, searchNameButton);
    setTabOrder(searchNameButton, descriptionEdit);
    setTabOrder(descriptionEdit, unitCombo);
    setTabOrder(unitCombo, quantityButton);
    setTabOrder(quantityButton, purchasePriceEdit);
    setTabOrder(purchasePriceEdit, netPriceEdit);
    setTabOrder(netPriceEdit, vatRateEdit);
    setTabOrder(vatRateEdit, priceDateEdit);
    setTabOrder(priceDateEdit, pictureScrollArea);
    setTabOrder(pictureScrollArea, imageSearchButton);
    setTabOrder(imageSearchButton, loadPictureButton);
    setTabOrder(loadPictureButton, okButton);
    setTabOrder(okButton, cancelButton);

    // The combos are mapped through their edit boxes, so every field reads and writes as plain
    // text; the names match fields() one for one.
    fieldEdits_ = {{QStringLiteral("_symbol"), symbolEdit},
                   {QStringLiteral("_nr_kat"), catalogueNumberEdit},
                   {QStringLiteral("_kod"), barcodeEdit},
                   {QStringLiteral("_producent"), producerCombo->lineEdit()},
                   {QStringLiteral("_naz_tow"), nameEdit},
                   {QStringLiteral("_opis"), descriptionEdit},
                   {QStringLiteral("_jm"), unitCombo->lineEdit()},
                   {QStringLiteral("_ilosc"), quantityEdit},
                   {QStringLiteral("_ce_zak_ne"), purchasePriceEdit},
                   {QStringLiteral("_cena_nett"), netPriceEdit},
                   {QStringLiteral("_st_vat"), vatRateEdit},
                   {QStringLiteral("_cena_brut"), grossPriceEdit},
                   {QStringLiteral("_cenazdnia"), priceDateEdit}};
    // Every text fits its field whole.
    for (const FieldSpec& spec : layouts::stock())
        if (QLineEdit* e = editFor(spec.name); e && spec.type == FieldType::Char)
            e->setMaxLength(std::min(spec.width, 255));

    // Key and edit rules of the number fields. The prices start as 0,00 so that an empty price
    // loaded from a row is shown (and saved) as 0,00, as an emptied price box is.
    purchasePriceEdit->setText(QStringLiteral("0,00"));
    netPriceEdit->setText(QStringLiteral("0,00"));
    NumberField* purchase = amountField(purchasePriceEdit);
    NumberField* net = amountField(netPriceEdit);
    NumberField* vat = vatField(vatRateEdit, QStringLiteral("23"));
    quantityField(quantityEdit);
    quantityField(grossPriceEdit);
    // A changed purchase price only rechecks OK; a changed net price or rate also recomputes the
    // gross.
    connect(purchase, &NumberField::changed, this, handler([this] { updateOkButton(); }));
    connect(net, &NumberField::changed, this, handler([this] { netPriceChanged(); }));
    connect(vat, &NumberField::changed, this, handler([this] { vatRateChanged(); }));

    connect(catalogueNumberEdit, &QLineEdit::textChanged, this, handler([this] { catalogueNumberChanged(); }));
    connect(nameEdit, &QLineEdit::textChanged, this, handler([this] { nameChanged(); }));
    connect(barcodeEdit, &QLineEdit::textChanged, this, handler([this] { barcodeChanged(); }));
    for (QLineEdit* e : {quantityEdit, symbolEdit, unitCombo->lineEdit()})
        connect(e, &QLineEdit::textChanged, this, handler([this] { updateOkButton(); }));
    connect(producerCombo->lineEdit(), &QLineEdit::textChanged, this, handler([this] { producerChanged(); }));
    // An editable list keeps the focus itself (not its edit box): leaving is seen on the list.
    producerCombo->installEventFilter(this);

    connect(searchCatalogueNumberButton, &QToolButton::clicked, this, handler([this] { searchWebByCatalogueNumber(); }));
    connect(searchNameButton, &QToolButton::clicked, this, handler([this] { searchWebByName(); }));
    connect(searchBarcodeButton, &QToolButton::clicked, this, handler([this] { searchWebByBarcode(); }));
    connect(imageSearchButton, &QToolButton::clicked, this, handler([this] { showImageSearchMenu(); }));
    connect(loadPictureButton, &QToolButton::clicked, this, handler([this] { loadPicture(); }));
    connect(quantityButton, &QToolButton::clicked, this, handler([this] { showQuantityMenu(); }));
    connect(imagesByCatalogueNumberAction, &QAction::triggered, this, handler([this] { searchImagesByCatalogueNumber(); }));
    connect(imagesByNameAction, &QAction::triggered, this, handler([this] { searchImagesByName(); }));
    connect(imagesByBarcodeAction, &QAction::triggered, this, handler([this] { searchImagesByBarcode(); }));
    connect(addQuantityAction, &QAction::triggered, this, handler([this] { addQuantity(); }));
    connect(subtractQuantityAction, &QAction::triggered, this, handler([this] { subtractQuantity(); }));
    connect(zeroQuantityAction, &QAction::triggered, this, handler([this] { zeroQuantity(); }));
    connect(removeProducerAction, &QAction::triggered, this, handler([this] { removeProducer(); }));

    // Each handler runs once so the search buttons, menu items and OK start in line with the
    // boxes' current texts.
    catalogueNumberChanged();
    nameChanged();
    barcodeChanged();
    producerChanged();
    updateOkButton();
}

// Field names match ignoring case, so "_SYMBOL" and "_symbol" find the same box; an unknown name
// gives null.
QLineEdit* MaterialEditor::editFor(const QString& field) const
{
    for (const auto& [name, e] : fieldEdits_)
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

// An unknown field reads as an empty text.
QString MaterialEditor::fieldText(const QString& field) const
{
    const QLineEdit* e = editFor(field);
    return e ? e->text() : QString();
}

// An unknown field is ignored.
void MaterialEditor::setFieldText(const QString& field, const QString& text)
{
    if (QLineEdit* e = editFor(field))
        e->setText(text);
}

// Clears the identifying texts and sets the starting values of a new material; the VAT rate keeps
// its last value. The 0,00 gross set here is then recomputed from the net price and that rate, and
// the picture is emptied.
void MaterialEditor::presetForAdd()
{
    for (const QString& f : {QStringLiteral("_symbol"), QStringLiteral("_nr_kat"), QStringLiteral("_kod"),
                             QStringLiteral("_producent"), QStringLiteral("_naz_tow"), QStringLiteral("_opis")})
        setFieldText(f, QString());
    setFieldText(QStringLiteral("_jm"), QStringLiteral("SZT."));
    setFieldText(QStringLiteral("_ilosc"), QStringLiteral("0"));
    setFieldText(QStringLiteral("_ce_zak_ne"), QStringLiteral("0,00"));
    setFieldText(QStringLiteral("_cena_nett"), QStringLiteral("0,00"));
    setFieldText(QStringLiteral("_cena_brut"), QStringLiteral("0,00"));
    setFieldText(QStringLiteral("_cenazdnia"), QDate::currentDate().toString(kDateFormat));
    updateMaterialGross();
    setPicture({});
}

// Copies only the fields of fields(); the picture is left as it is here.
void MaterialEditor::loadFrom(const Dataset& ds)
{
    for (const QString& f : fields())
        setFieldText(f, ds.value(f));
}

void MaterialEditor::saveTo(Dataset& ds) const
{
    for (const QString& f : fields())
        ds.setValue(f, fieldText(f));
    // The blob is set only when it differs, so an unchanged picture leaves the row's _graphic
    // value as it was.
    const QByteArray blob = pictureToBlob(picture_);
    if (ds.blob(QStringLiteral("_graphic")) != blob)
        ds.setBlob(QStringLiteral("_graphic"), blob);
}

// A picture without an image empties the label rather than showing a blank pixmap.
void MaterialEditor::setPicture(const StockPicture& picture)
{
    picture_ = picture;
    const QImage image = picture_.image();
    if (image.isNull())
        pictureLabel->clear();
    else
        pictureLabel->setPixmap(QPixmap::fromImage(image));
}

// Item texts in list order, in the form writeProducers puts them in the file.
QStringList MaterialEditor::producers() const
{
    QStringList out;
    for (int i = 0; i < producerCombo->count(); ++i)
        out << producerCombo->itemText(i);
    return out;
}

// The same path serves reading at start and every write-back.
QString MaterialEditor::producerFile() const
{
    return programPath(catalogue::producersFile());
}

// Reads the producer file as UTF-8, one producer per line: a leading byte order mark is dropped, a
// trailing CR is cut from each line and empty lines are skipped. An absent or unreadable file
// leaves the list as it is. The edit text is saved and put back because adding items can change
// the combo's current text.
void MaterialEditor::loadProducers()
{
    QFile f(producerFile());
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return;
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QString current = producerCombo->currentText();
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty())
            producerCombo->addItem(line);
    }
    producerCombo->setEditText(current);
}

void MaterialEditor::focusFirstField()
{
    symbolEdit->setFocus();
}

// Each time the dialog is shown, the symbol box takes the focus once the base class has shown the
// window.
void MaterialEditor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    guarded([this] { focusFirstField(); });
}

// The catalogue number web and image searches are offered only while the box holds text.
void MaterialEditor::catalogueNumberChanged()
{
    updateOkButton();
    const bool on = !catalogueNumberEdit->text().isEmpty();
    imagesByCatalogueNumberAction->setEnabled(on);
    searchCatalogueNumberButton->setEnabled(on);
}

// An emptied name clears the stock filter in any mode; a typed name filters the list only while
// adding, and in edit mode leaves it alone. Filtering is switched off before searchText changes
// and on again after, so the list is filtered anew with the new text. Without a stock window or
// with its table closed, only the buttons and OK are updated.
void MaterialEditor::nameChanged()
{
    const QString name = nameEdit->text();
    if (stockWindow && stockWindow->listTable->active()) {
        if (name.isEmpty()) {
            stockWindow->listTable->setFiltered(false);
        } else if (isAdding()) {
            // The stock list behind the dialog shows the materials whose name holds the text.
            stockWindow->listTable->setFiltered(false);
            stockWindow->searchText = name;
            stockWindow->listTable->setFiltered(true);
        }
    }
    updateOkButton();
    imagesByNameAction->setEnabled(!name.isEmpty());
    searchNameButton->setEnabled(!name.isEmpty());
}

// The barcode web and image searches are offered only while the box holds text.
void MaterialEditor::barcodeChanged()
{
    updateOkButton();
    const bool on = !barcodeEdit->text().isEmpty();
    imagesByBarcodeAction->setEnabled(on);
    searchBarcodeButton->setEnabled(on);
}

void MaterialEditor::netPriceChanged()
{
    updateMaterialGross();
    updateOkButton();
}

void MaterialEditor::vatRateChanged()
{
    updateMaterialGross();
    updateOkButton();
}

void MaterialEditor::updateMaterialGross()
{
    // A price or rate that is not a number yet leaves the gross as it is (OK is off then); one
    // too large to hold, or whose gross does not fit, shows no gross and says so once.
    gross_.update({netPriceEdit, vatRateEdit},
                  [this] { grossPriceEdit->setText(grossFromNet(netPriceEdit->text(), vatRateEdit->text())); },
                  [this] {
                      grossPriceEdit->clear();
                      updateOkButton();
                  });
}

// OK needs every price box valid and a gross that fits, and then either an identifier or name, or
// a net price other than zero. For example, with all four name boxes empty and net 0,00, OK stays
// off; typing a net of 12,50 turns it on.
void MaterialEditor::updateOkButton()
{
    // Nothing to update while the OK button does not exist.
    if (!okButton)
        return;
    const bool prices = fieldValid(netPriceEdit) && fieldValid(purchasePriceEdit) && fieldValid(vatRateEdit) && gross_.fits();
    const bool named = !symbolEdit->text().isEmpty() || !catalogueNumberEdit->text().isEmpty() || !barcodeEdit->text().isEmpty() ||
                       !nameEdit->text().isEmpty();
    // readDecimal runs only once prices holds, so the net text has already been checked as a
    // number.
    const bool priced = prices && !readDecimal(netPriceEdit->text()).isZero();
    okButton->setEnabled(prices && (named || priced));
}

void MaterialEditor::producerChanged()
{
    // Remove is offered for any non-empty text, listed or not; removeProducer does nothing for an
    // unlisted one.
    removeProducerAction->setEnabled(!producerCombo->currentText().isEmpty());
}

// Adds the typed producer once: an empty text or an exact, case-sensitive match already in the
// list does nothing. The typed text is put back after addItem, and the whole list is written to
// the file.
void MaterialEditor::addProducerOnLeave()
{
    const QString name = producerCombo->currentText();
    if (name.isEmpty() || producerCombo->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0)
        return;
    producerCombo->addItem(name);
    producerCombo->setEditText(name);
    writeProducers();
}

// Only an exact, case-sensitive match is removed; the typed text stays in the box, the file is
// rewritten, and Remove turns off until the text changes again.
void MaterialEditor::removeProducer()
{
    const QString name = producerCombo->currentText();
    const int i = producerCombo->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i < 0)
        return;
    producerCombo->removeItem(i);
    producerCombo->setEditText(name);
    writeProducers();
    removeProducerAction->setEnabled(false);
}

// Writes every producer in list order as UTF-8 followed by CR LF, without a byte order mark, and
// hands the whole file to fileops::writeFileAtomic; loadProducers reads that form back.
void MaterialEditor::writeProducers()
{
    QByteArray bytes;
    for (const QString& p : producers())
        bytes += p.toUtf8() + "\r\n";
    fileops::writeFileAtomic(producerFile(), bytes);
}

bool MaterialEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == producerCombo && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost to the combo's own popup or to another window does not count as leaving, so
        // opening the list or switching programs adds nothing; any other loss of focus adds the
        // typed producer. The event is passed on in every case.
        if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason)
            guarded([this] { addProducerOnLeave(); });
    }
    return QDialog::eventFilter(watched, event);
}

// The three web searches and the three image searches differ only in the box and the address
// builder; each does nothing for an empty box.
void MaterialEditor::searchWebByCatalogueNumber()
{
    searchFor(catalogueNumberEdit, webSearchUrl);
}

void MaterialEditor::searchWebByName()
{
    searchFor(nameEdit, webSearchUrl);
}

void MaterialEditor::searchWebByBarcode()
{
    searchFor(barcodeEdit, webSearchUrl);
}

void MaterialEditor::showImageSearchMenu()
{
    // The menu opens just below the button's bottom edge.
    imageSearchMenu->popup(imageSearchButton->mapToGlobal(QPoint(0, imageSearchButton->height())));
}

void MaterialEditor::searchImagesByCatalogueNumber()
{
    searchFor(catalogueNumberEdit, imageSearchUrl);
}

void MaterialEditor::searchImagesByName()
{
    searchFor(nameEdit, imageSearchUrl);
}

void MaterialEditor::searchImagesByBarcode()
{
    searchFor(barcodeEdit, imageSearchUrl);
}

// An empty path means the choice was cancelled. Only a loaded picture replaces the current one; a
// file that is too large or not an image leaves it and tells the user why.
void MaterialEditor::loadPicture()
{
    const QString path = ui().openPicture(QStringLiteral("Załaduj obrazek"), programDir(),
                                          QStringLiteral("Grafika (*.jpeg *.jpg);;Grafika (*.png)"));
    if (path.isEmpty())
        return;
    StockPicture picture;
    switch (loadPictureFile(path, &picture)) {
    case PictureLoad::TooLarge:
        ui().message(kPictureTooLargeMessage);
        return;
    case PictureLoad::NotAnImage:
        ui().message(QStringLiteral("Nie można wczytać obrazka z pliku %1. Wybierz plik JPEG albo PNG.")
                         .arg(QFileInfo(path).fileName()));
        return;
    case PictureLoad::Ok:
        setPicture(picture);
        return;
    }
}

void MaterialEditor::showQuantityMenu()
{
    const auto q = parseDecimal(quantityEdit->text());
    // Zero is offered unless the quantity reads as exactly zero; a quantity that does not read as
    // a number keeps it offered.
    zeroQuantityAction->setEnabled(!q || !q->isZero());
    quantityMenu->popup(quantityButton->mapToGlobal(QPoint(0, quantityButton->height())));
}

// A cancelled question changes nothing; otherwise the box shows the quantity raisedQuantity
// returns.
void MaterialEditor::addQuantity()
{
    const auto added = askQuantity(QStringLiteral("Ilość przyjmowanego materiału"), QStringLiteral("0"));
    if (!added)
        return;
    quantityEdit->setText(raisedQuantity(quantityEdit->text(), *added));
}

void MaterialEditor::subtractQuantity()
{
    const auto removed = askQuantity(QStringLiteral("Ilość usuwanego materiału"), QStringLiteral("0"));
    if (!removed)
        return;
    // When loweredQuantity yields nothing, the quantity stays as it was and the user is told why.
    if (auto left = loweredQuantity(quantityEdit->text(), *removed))
        quantityEdit->setText(*left);
    else
        ui().message(tooMuchRemovedMessage(quantityEdit->text()));
}

void MaterialEditor::zeroQuantity()
{
    quantityEdit->setText(QStringLiteral("0"));
}

// The calendar lives in a local menu run by exec, so the call returns once a date is clicked or
// activated or the menu is closed; the calendar and its action are children of the menu and go
// with it. The connections target the menu, so the lambda, which holds a reference to it, never
// runs after it is gone.
void MaterialEditor::openCalendar()
{
    QMenu menu(this);
    auto* calendar = new QCalendarWidget(&menu);
    const QDate shown = QDate::fromString(priceDateEdit->text(), kDateFormat);
    calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    auto* action = new QWidgetAction(&menu);
    action->setDefaultWidget(calendar);
    menu.addAction(action);
    const auto take = [this, &menu](QDate d) {
        priceDateEdit->setText(d.toString(kDateFormat));
        menu.close();
    };
    connect(calendar, &QCalendarWidget::clicked, &menu, take);
    connect(calendar, &QCalendarWidget::activated, &menu, take);
    menu.exec(priceDateEdit->mapToGlobal(QPoint(0, priceDateEdit->height())));
}

// OK is refused while the button is off. The producer is added and the texts are put in normal
// form first, and OK is checked again because that step recomputes the gross, which can turn OK
// off. Each field's text is then checked against the stock table's code page in fields() order;
// the first that cannot be stored is reported and focused, and the dialog stays open.
void MaterialEditor::done(int r)
{
    if (r == mrOK) {
        if (!okButton->isEnabled())
            return;
        // Enter and Alt+O close without leaving the field: every way to OK stores the same texts.
        addProducerOnLeave();
        normaliseTexts();
        if (!okButton->isEnabled())
            return;
        // One caption per field, in the same order as fields(); the loop indexes both by i, so the
        // two lists must keep the same length and order.
        static const QStringList captions = {
            QStringLiteral("Symbol/Indeks"), QStringLiteral("Nr.katalogowy"), QStringLiteral("Kod kreskowy"),
            QStringLiteral("Producent"), QStringLiteral("Nazwa materiału"), QStringLiteral("Opis"),
            QStringLiteral("J.m."), QStringLiteral("Stan"), QStringLiteral("Cena zakupu netto"),
            QStringLiteral("Cena netto za j.m."), QStringLiteral("VAT"), QStringLiteral("Cena brutto za j.m."),
            QStringLiteral("Cena z dnia")};
        // The stock table's own code page (Windows-1250 for the tables this program makes).
        const CodePage codePage = stockWindow && stockWindow->listTable->active() ? stockWindow->listTable->table().codePage() : CodePage();
        // Without a stock window, or with its table closed, the texts are checked against a
        // default-constructed CodePage.
        for (qsizetype i = 0; i < fields().size(); ++i) {
            // Never null here, since every name in fields() has a box in fieldEdits_.
            QLineEdit* e = editFor(fields()[i]);
            const QString error = unstorableTextMessage(codePage, captions[i], e->text());
            if (!error.isEmpty()) {
                ui().message(error);
                e->setFocus();
                return;
            }
        }
    } else if (stockWindow && stockWindow->listTable->active()) {
        stockWindow->listTable->setFiltered(false);
    }
    QDialog::done(r);
}

void MaterialEditor::normaliseTexts()
{
    // Each price that reads as a number but is not written in formatMoney form is rewritten in
    // that form; a price that does not read is left for the OK check.
    for (QLineEdit* amount : {purchasePriceEdit, netPriceEdit})
        if (const auto v = parseDecimal(amount->text()); v && formatMoney(*v) != amount->text())
            amount->setText(formatMoney(*v));
    // A rate that reads as a number but is written otherwise is rewritten as the plain integer
    // parseVatPercent returns.
    if (const auto vat = parseVatPercent(vatRateEdit->text()); vat && QString::number(*vat) != vatRateEdit->text())
        vatRateEdit->setText(QString::number(*vat));
    // The gross stored is the one of the net price and rate stored beside it.
    updateMaterialGross();
}

// Escape and the close button go through done as a cancel, so they clear the stock filter too.
void MaterialEditor::reject()
{
    done(mrCancel);
}
