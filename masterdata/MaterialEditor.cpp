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
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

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

MaterialEditor::MaterialEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MaterialEditor"));
    setWindowTitle(QStringLiteral("Nowy materiał"));
    setModal(true);
    buildWindow();
    FormCreate();
}

MaterialEditor::~MaterialEditor()
{
    if (materialEditor == this)
        materialEditor = nullptr;
}

const QStringList& MaterialEditor::Fields()
{
    static const QStringList fields = {
        QStringLiteral("_symbol"), QStringLiteral("_nr_kat"), QStringLiteral("_kod"), QStringLiteral("_producent"),
        QStringLiteral("_naz_tow"), QStringLiteral("_opis"), QStringLiteral("_jm"), QStringLiteral("_ilosc"),
        QStringLiteral("_ce_zak_ne"), QStringLiteral("_cena_nett"), QStringLiteral("_st_vat"),
        QStringLiteral("_cena_brut"), QStringLiteral("_cenazdnia")};
    return fields;
}

void MaterialEditor::buildWindow()
{
    auto makeEdit = [this](const QString& name, bool upper) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        if (upper)
            forceUpperCase(e);
        return e;
    };
    auto makeCombo = [this](const QString& name) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        forceUpperCase(c->lineEdit());
        return c;
    };

    // Identifiers and name.
    Edit5 = makeEdit(QStringLiteral("Edit5"), true);
    Edit1 = makeEdit(QStringLiteral("Edit1"), true);
    SpeedButton1 = speedButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("WWW"),
                               QStringLiteral("Wyszukaj numer katalogowy w internecie"));
    Edit9 = makeEdit(QStringLiteral("Edit9"), false);
    SpeedButton6 = speedButton(this, QStringLiteral("SpeedButton6"), QStringLiteral("WWW"),
                               QStringLiteral("Wyszukaj kad kreskowy w internecie"));
    ComboBox2 = makeCombo(QStringLiteral("ComboBox2"));
    ComboBox2->completer()->setCompletionMode(QCompleter::InlineCompletion);
    ComboBox2->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    Edit2 = makeEdit(QStringLiteral("Edit2"), true);
    SpeedButton2 = speedButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("WWW"),
                               QStringLiteral("Wyszukaj nazwę materiału  w internecie"));
    Edit10 = makeEdit(QStringLiteral("Edit10"), false);
    ComboBox1 = makeCombo(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("SZT."), QStringLiteral("MB."), QStringLiteral("KM."), QStringLiteral("KG."),
                         QStringLiteral("OPK."), QStringLiteral("L.")});
    Edit3 = makeEdit(QStringLiteral("Edit3"), false);
    Edit3->setEnabled(false);
    Edit3->setAlignment(Qt::AlignRight);
    Edit3->setToolTip(QStringLiteral("Ilość, stan materiału w magazynie"));
    SpeedButton5 = speedButton(this, QStringLiteral("SpeedButton5"), QStringLiteral("+/−"),
                               QStringLiteral("Dodaj/usuń ilość materiału"));

    auto* form = new QGridLayout;
    int row = 0;
    auto addRow = [&](const QString& caption, QWidget* input, QWidget* extra = nullptr) {
        form->addWidget(captionFor(input, caption, this), row, 0);
        form->addWidget(input, row, 1);
        if (extra)
            form->addWidget(extra, row, 2);
        ++row;
    };
    addRow(QStringLiteral("Symbol/Indeks"), Edit5);
    addRow(QStringLiteral("Nr.katalogowy"), Edit1, SpeedButton1);
    addRow(QStringLiteral("Kod kreskowy"), Edit9, SpeedButton6);
    addRow(QStringLiteral("Producent"), ComboBox2);
    addRow(QStringLiteral("Nazwa materiału"), Edit2, SpeedButton2);
    addRow(QStringLiteral("Opis"), Edit10);
    addRow(QStringLiteral("J.m."), ComboBox1);
    addRow(QStringLiteral("Stan"), Edit3, SpeedButton5);

    // Prices.
    auto* buy = new QGroupBox(QStringLiteral("Kupno"), this);
    auto* buyGrid = new QGridLayout(buy);
    Edit8 = makeEdit(QStringLiteral("Edit8"), false);
    Edit8->setAlignment(Qt::AlignRight);
    buyGrid->addWidget(captionFor(Edit8, QStringLiteral("Cena zakupu netto"), buy), 0, 0);
    buyGrid->addWidget(Edit8, 0, 1);
    buyGrid->addWidget(new QLabel(QStringLiteral("zł."), buy), 0, 2);

    auto* sell = new QGroupBox(QStringLiteral("Sprzedaż"), this);
    auto* sellGrid = new QGridLayout(sell);
    Edit4 = makeEdit(QStringLiteral("Edit4"), false);
    Edit4->setAlignment(Qt::AlignRight);
    Edit6 = makeEdit(QStringLiteral("Edit6"), false);
    Edit6->setAlignment(Qt::AlignRight);
    Edit6->setMaximumWidth(60);
    Edit6->setText(QStringLiteral("23"));
    Edit7 = makeEdit(QStringLiteral("Edit7"), false);
    Edit7->setAlignment(Qt::AlignRight);
    Edit7->setEnabled(false);
    sellGrid->addWidget(captionFor(Edit4, QStringLiteral("Cena netto za j.m."), sell), 0, 0);
    sellGrid->addWidget(Edit4, 0, 1);
    sellGrid->addWidget(new QLabel(QStringLiteral("zł."), sell), 0, 2);
    sellGrid->addWidget(captionFor(Edit6, QStringLiteral("VAT"), sell), 1, 0);
    auto* vatRow = new QHBoxLayout;
    vatRow->addWidget(Edit6);
    vatRow->addWidget(new QLabel(QStringLiteral("%"), sell));
    vatRow->addStretch(1);
    sellGrid->addLayout(vatRow, 1, 1);
    sellGrid->addWidget(captionFor(Edit7, QStringLiteral("Cena brutto za j.m."), sell), 2, 0);
    sellGrid->addWidget(Edit7, 2, 1);
    sellGrid->addWidget(new QLabel(QStringLiteral("zł."), sell), 2, 2);

    DateEdit1 = makeEdit(QStringLiteral("DateEdit1"), false);
    QAction* calendar = DateEdit1->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                             QLineEdit::TrailingPosition);
    calendar->setToolTip(QStringLiteral("Kalendarz"));
    connect(calendar, &QAction::triggered, this, handler([this] { openCalendar(); }));

    // Picture.
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setAlignment(Qt::AlignCenter);
    ScrollBox1->setMinimumSize(220, 220);
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setAccessibleName(QStringLiteral("Zdjęcie materiału"));
    ScrollBox1->setWidget(Image1);
    ScrollBox1->setWidgetResizable(true);
    SpeedButton3 = speedButton(this, QStringLiteral("SpeedButton3"), QStringLiteral("Szukaj zdjęcia"),
                               QStringLiteral("Wyszukaj zdjęcie w internecie"));
    SpeedButton4 = speedButton(this, QStringLiteral("SpeedButton4"), QStringLiteral("Załaduj obrazek"),
                               QStringLiteral("Załaduj obrazek"));


    // Menus.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MenuItem1 = menuItem(PopupMenu1, QStringLiteral("MenuItem1"), QStringLiteral("Po numerze katalogowym"));
    MenuItem2 = menuItem(PopupMenu1, QStringLiteral("MenuItem2"), QStringLiteral("Po nazwie materiału"));
    MenuItem6 = menuItem(PopupMenu1, QStringLiteral("MenuItem6"), QStringLiteral("Po kodzie kreskowym"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    MenuItem3 = menuItem(PopupMenu2, QStringLiteral("MenuItem3"), QStringLiteral("Dodaj do aktualnego stanu w magazynie"));
    MenuItem4 = menuItem(PopupMenu2, QStringLiteral("MenuItem4"), QStringLiteral("Odejmij od aktualnego stanu w magazynie"));
    MenuItem5 = menuItem(PopupMenu2, QStringLiteral("MenuItem5"), QStringLiteral("Wyzerój stan materiału"));
    // Insert and Delete work anywhere in the dialog; a text box keeps its own Delete (it takes
    // the key before the short-cut).
    MenuItem3->setShortcut(QKeySequence(Qt::Key_Insert));
    MenuItem4->setShortcut(QKeySequence(Qt::Key_Delete));
    addAction(MenuItem3);
    addAction(MenuItem4);
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    MenuItem8 = menuItem(PopupMenu3, QStringLiteral("MenuItem8"), QStringLiteral("Usuń"));
    ComboBox2->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ComboBox2->lineEdit(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu3->popup(ComboBox2->lineEdit()->mapToGlobal(p)); });

    // Layout: fields on the left, picture on the right, buttons below.
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(buy);
    left->addWidget(sell);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(captionFor(DateEdit1, QStringLiteral("Cena z dnia"), this));
    dateRow->addWidget(DateEdit1);
    dateRow->addStretch(1);
    left->addLayout(dateRow);
    auto* right = new QVBoxLayout;
    right->addWidget(ScrollBox1, 1);
    auto* pictureButtons = new QHBoxLayout;
    pictureButtons->addWidget(SpeedButton3);
    pictureButtons->addWidget(SpeedButton4);
    right->addLayout(pictureButtons);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addLayout(right, 2);
    QHBoxLayout* buttons = okCancelRow(this, Button1, Button2, false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    Edit5->setMinimumWidth(320);

    setTabOrder(Edit5, Edit1);
    setTabOrder(Edit1, SpeedButton1);
    setTabOrder(SpeedButton1, Edit9);
    setTabOrder(Edit9, SpeedButton6);
    setTabOrder(SpeedButton6, ComboBox2);
    setTabOrder(ComboBox2, Edit2);
    setTabOrder(Edit2, SpeedButton2);
    setTabOrder(SpeedButton2, Edit10);
    setTabOrder(Edit10, ComboBox1);
    setTabOrder(ComboBox1, SpeedButton5);
    setTabOrder(SpeedButton5, Edit8);
    setTabOrder(Edit8, Edit4);
    setTabOrder(Edit4, Edit6);
    setTabOrder(Edit6, DateEdit1);
    setTabOrder(DateEdit1, ScrollBox1);
    setTabOrder(ScrollBox1, SpeedButton3);
    setTabOrder(SpeedButton3, SpeedButton4);
    setTabOrder(SpeedButton4, Button1);
    setTabOrder(Button1, Button2);

    fieldEdits_ = {{QStringLiteral("_symbol"), Edit5},
                   {QStringLiteral("_nr_kat"), Edit1},
                   {QStringLiteral("_kod"), Edit9},
                   {QStringLiteral("_producent"), ComboBox2->lineEdit()},
                   {QStringLiteral("_naz_tow"), Edit2},
                   {QStringLiteral("_opis"), Edit10},
                   {QStringLiteral("_jm"), ComboBox1->lineEdit()},
                   {QStringLiteral("_ilosc"), Edit3},
                   {QStringLiteral("_ce_zak_ne"), Edit8},
                   {QStringLiteral("_cena_nett"), Edit4},
                   {QStringLiteral("_st_vat"), Edit6},
                   {QStringLiteral("_cena_brut"), Edit7},
                   {QStringLiteral("_cenazdnia"), DateEdit1}};
    // Every text fits its field whole.
    for (const FieldSpec& spec : layouts::stock())
        if (QLineEdit* e = editFor(spec.name); e && spec.type == FieldType::Char)
            e->setMaxLength(std::min(spec.width, 255));

    // Key and edit rules of the number fields. The prices start as 0,00 so that an empty price
    // loaded from a row is shown (and saved) as 0,00, as an emptied price box is.
    Edit8->setText(QStringLiteral("0,00"));
    Edit4->setText(QStringLiteral("0,00"));
    NumberField* purchase = amountField(Edit8);
    NumberField* net = amountField(Edit4);
    NumberField* vat = vatField(Edit6, QStringLiteral("23"));
    quantityField(Edit3);
    quantityField(Edit7);
    connect(purchase, &NumberField::changed, this, handler([this] { UpdateOkButton(); }));
    connect(net, &NumberField::changed, this, handler([this] { Edit4Change(); }));
    connect(vat, &NumberField::changed, this, handler([this] { Edit6Change(); }));

    connect(Edit1, &QLineEdit::textChanged, this, handler([this] { Edit1Change(); }));
    connect(Edit2, &QLineEdit::textChanged, this, handler([this] { Edit2Change(); }));
    connect(Edit9, &QLineEdit::textChanged, this, handler([this] { Edit9Change(); }));
    for (QLineEdit* e : {Edit3, Edit5, ComboBox1->lineEdit()})
        connect(e, &QLineEdit::textChanged, this, handler([this] { UpdateOkButton(); }));
    connect(ComboBox2->lineEdit(), &QLineEdit::textChanged, this, handler([this] { ComboBox2Change(); }));
    // An editable list keeps the focus itself (not its edit box): leaving is seen on the list.
    ComboBox2->installEventFilter(this);

    connect(SpeedButton1, &QToolButton::clicked, this, handler([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, handler([this] { SpeedButton2Click(); }));
    connect(SpeedButton6, &QToolButton::clicked, this, handler([this] { SpeedButton6Click(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, handler([this] { SpeedButton3Click(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, handler([this] { SpeedButton4Click(); }));
    connect(SpeedButton5, &QToolButton::clicked, this, handler([this] { SpeedButton5Click(); }));
    connect(MenuItem1, &QAction::triggered, this, handler([this] { MenuItem1Click(); }));
    connect(MenuItem2, &QAction::triggered, this, handler([this] { MenuItem2Click(); }));
    connect(MenuItem6, &QAction::triggered, this, handler([this] { MenuItem6Click(); }));
    connect(MenuItem3, &QAction::triggered, this, handler([this] { MenuItem3Click(); }));
    connect(MenuItem4, &QAction::triggered, this, handler([this] { MenuItem4Click(); }));
    connect(MenuItem5, &QAction::triggered, this, handler([this] { MenuItem5Click(); }));
    connect(MenuItem8, &QAction::triggered, this, handler([this] { MenuItem8Click(); }));

    Edit1Change();
    Edit2Change();
    Edit9Change();
    ComboBox2Change();
    UpdateOkButton();
}

QLineEdit* MaterialEditor::editFor(const QString& field) const
{
    for (const auto& [name, e] : fieldEdits_)
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

QString MaterialEditor::FieldText(const QString& field) const
{
    const QLineEdit* e = editFor(field);
    return e ? e->text() : QString();
}

void MaterialEditor::SetFieldText(const QString& field, const QString& text)
{
    if (QLineEdit* e = editFor(field))
        e->setText(text);
}

void MaterialEditor::PresetForAdd()
{
    for (const QString& f : {QStringLiteral("_symbol"), QStringLiteral("_nr_kat"), QStringLiteral("_kod"),
                             QStringLiteral("_producent"), QStringLiteral("_naz_tow"), QStringLiteral("_opis")})
        SetFieldText(f, QString());
    SetFieldText(QStringLiteral("_jm"), QStringLiteral("SZT."));
    SetFieldText(QStringLiteral("_ilosc"), QStringLiteral("0"));
    SetFieldText(QStringLiteral("_ce_zak_ne"), QStringLiteral("0,00"));
    SetFieldText(QStringLiteral("_cena_nett"), QStringLiteral("0,00"));
    SetFieldText(QStringLiteral("_cena_brut"), QStringLiteral("0,00"));
    SetFieldText(QStringLiteral("_cenazdnia"), QDate::currentDate().toString(kDateFormat));
    UpdateMaterialGross();
    SetPicture({});
}

void MaterialEditor::LoadFrom(const Dataset& ds)
{
    for (const QString& f : Fields())
        SetFieldText(f, ds.value(f));
}

void MaterialEditor::SaveTo(Dataset& ds) const
{
    for (const QString& f : Fields())
        ds.setValue(f, FieldText(f));
    const QByteArray blob = pictureToBlob(picture_);
    if (ds.blob(QStringLiteral("_graphic")) != blob)
        ds.setBlob(QStringLiteral("_graphic"), blob);
}

void MaterialEditor::SetPicture(const StockPicture& picture)
{
    picture_ = picture;
    const QImage image = picture_.image();
    if (image.isNull())
        Image1->clear();
    else
        Image1->setPixmap(QPixmap::fromImage(image));
}

QStringList MaterialEditor::Producers() const
{
    QStringList out;
    for (int i = 0; i < ComboBox2->count(); ++i)
        out << ComboBox2->itemText(i);
    return out;
}

QString MaterialEditor::ProducerFile() const
{
    return programPath(catalogue::producersFile());
}

void MaterialEditor::FormCreate()
{
    QFile f(ProducerFile());
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return;
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QString current = ComboBox2->currentText();
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty())
            ComboBox2->addItem(line);
    }
    ComboBox2->setEditText(current);
}

void MaterialEditor::FormShow()
{
    Edit5->setFocus();
}

void MaterialEditor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    guarded([this] { FormShow(); });
}

void MaterialEditor::Edit1Change()
{
    UpdateOkButton();
    const bool on = !Edit1->text().isEmpty();
    MenuItem1->setEnabled(on);
    SpeedButton1->setEnabled(on);
}

void MaterialEditor::Edit2Change()
{
    const QString name = Edit2->text();
    if (stockWindow && stockWindow->Dbf1->active()) {
        if (name.isEmpty()) {
            stockWindow->Dbf1->setFiltered(false);
        } else if (IsAdding()) {
            // The stock list behind the dialog shows the materials whose name holds the text.
            stockWindow->Dbf1->setFiltered(false);
            stockWindow->SearchText = name;
            stockWindow->Dbf1->setFiltered(true);
        }
    }
    UpdateOkButton();
    MenuItem2->setEnabled(!name.isEmpty());
    SpeedButton2->setEnabled(!name.isEmpty());
}

void MaterialEditor::Edit9Change()
{
    UpdateOkButton();
    const bool on = !Edit9->text().isEmpty();
    MenuItem6->setEnabled(on);
    SpeedButton6->setEnabled(on);
}

void MaterialEditor::Edit4Change()
{
    UpdateMaterialGross();
    UpdateOkButton();
}

void MaterialEditor::Edit6Change()
{
    UpdateMaterialGross();
    UpdateOkButton();
}

void MaterialEditor::UpdateMaterialGross()
{
    // A price or rate that is not a number yet leaves the gross as it is (OK is off then).
    if (!fieldValid(Edit4) || !fieldValid(Edit6))
        return;
    try {
        Edit7->setText(GrossFromNet(Edit4->text(), Edit6->text()));
        grossValid_ = true;
    } catch (const MoneyError& e) {
        // No gross for this net price: none is shown and OK stays off until the price is less.
        const bool wasValid = grossValid_;
        grossValid_ = false;
        Edit7->clear();
        UpdateOkButton();
        if (wasValid)
            ui().message(e.message());
    }
}

void MaterialEditor::UpdateOkButton()
{
    if (!Button1)
        return;
    const bool prices = fieldValid(Edit4) && fieldValid(Edit8) && fieldValid(Edit6) && grossValid_;
    const bool named = !Edit5->text().isEmpty() || !Edit1->text().isEmpty() || !Edit9->text().isEmpty() ||
                       !Edit2->text().isEmpty();
    const bool priced = prices && !readDecimal(Edit4->text()).isZero();
    Button1->setEnabled(prices && (named || priced));
}

void MaterialEditor::ComboBox2Change()
{
    MenuItem8->setEnabled(!ComboBox2->currentText().isEmpty());
}

void MaterialEditor::ComboBox2Exit()
{
    const QString name = ComboBox2->currentText();
    if (name.isEmpty() || ComboBox2->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0)
        return;
    ComboBox2->addItem(name);
    ComboBox2->setEditText(name);
    writeProducers();
}

void MaterialEditor::MenuItem8Click()
{
    const QString name = ComboBox2->currentText();
    const int i = ComboBox2->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i < 0)
        return;
    ComboBox2->removeItem(i);
    ComboBox2->setEditText(name);
    writeProducers();
    MenuItem8->setEnabled(false);
}

void MaterialEditor::writeProducers()
{
    QByteArray bytes;
    for (const QString& p : Producers())
        bytes += p.toUtf8() + "\r\n";
    fileops::writeFileAtomic(ProducerFile(), bytes);
}

bool MaterialEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ComboBox2 && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
        if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason)
            guarded([this] { ComboBox2Exit(); });
    }
    return QDialog::eventFilter(watched, event);
}

void MaterialEditor::SpeedButton1Click()
{
    searchFor(Edit1, webSearchUrl);
}

void MaterialEditor::SpeedButton2Click()
{
    searchFor(Edit2, webSearchUrl);
}

void MaterialEditor::SpeedButton6Click()
{
    searchFor(Edit9, webSearchUrl);
}

void MaterialEditor::SpeedButton3Click()
{
    PopupMenu1->popup(SpeedButton3->mapToGlobal(QPoint(0, SpeedButton3->height())));
}

void MaterialEditor::MenuItem1Click()
{
    searchFor(Edit1, imageSearchUrl);
}

void MaterialEditor::MenuItem2Click()
{
    searchFor(Edit2, imageSearchUrl);
}

void MaterialEditor::MenuItem6Click()
{
    searchFor(Edit9, imageSearchUrl);
}

void MaterialEditor::SpeedButton4Click()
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
        SetPicture(picture);
        return;
    }
}

void MaterialEditor::SpeedButton5Click()
{
    const auto q = parseDecimal(Edit3->text());
    MenuItem5->setEnabled(!q || !q->isZero());
    PopupMenu2->popup(SpeedButton5->mapToGlobal(QPoint(0, SpeedButton5->height())));
}

void MaterialEditor::MenuItem3Click()
{
    const auto added = AskQuantity(QStringLiteral("Ilość przyjmowanego materiału"), QStringLiteral("0"));
    if (!added)
        return;
    Edit3->setText(raisedQuantity(Edit3->text(), *added));
}

void MaterialEditor::MenuItem4Click()
{
    const auto removed = AskQuantity(QStringLiteral("Ilość usuwanego materiału"), QStringLiteral("0"));
    if (!removed)
        return;
    if (auto left = loweredQuantity(Edit3->text(), *removed))
        Edit3->setText(*left);
    else
        ui().message(tooMuchRemovedMessage(Edit3->text()));
}

void MaterialEditor::MenuItem5Click()
{
    Edit3->setText(QStringLiteral("0"));
}

void MaterialEditor::openCalendar()
{
    QMenu menu(this);
    auto* calendar = new QCalendarWidget(&menu);
    const QDate shown = QDate::fromString(DateEdit1->text(), kDateFormat);
    calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    auto* action = new QWidgetAction(&menu);
    action->setDefaultWidget(calendar);
    menu.addAction(action);
    const auto take = [this, &menu](QDate d) {
        DateEdit1->setText(d.toString(kDateFormat));
        menu.close();
    };
    connect(calendar, &QCalendarWidget::clicked, &menu, take);
    connect(calendar, &QCalendarWidget::activated, &menu, take);
    menu.exec(DateEdit1->mapToGlobal(QPoint(0, DateEdit1->height())));
}

void MaterialEditor::done(int r)
{
    if (r == mrOK) {
        if (!Button1->isEnabled())
            return;
        // Enter and Alt+O close without leaving the field: every way to OK stores the same texts.
        ComboBox2Exit();
        NormaliseTexts();
        if (!Button1->isEnabled())
            return;
        static const QStringList captions = {
            QStringLiteral("Symbol/Indeks"), QStringLiteral("Nr.katalogowy"), QStringLiteral("Kod kreskowy"),
            QStringLiteral("Producent"), QStringLiteral("Nazwa materiału"), QStringLiteral("Opis"),
            QStringLiteral("J.m."), QStringLiteral("Stan"), QStringLiteral("Cena zakupu netto"),
            QStringLiteral("Cena netto za j.m."), QStringLiteral("VAT"), QStringLiteral("Cena brutto za j.m."),
            QStringLiteral("Cena z dnia")};
        // The stock table's own code page (Windows-1250 for the tables this program makes).
        const CodePage codePage = stockWindow && stockWindow->Dbf1->active() ? stockWindow->Dbf1->table().codePage() : CodePage();
        for (qsizetype i = 0; i < Fields().size(); ++i) {
            QLineEdit* e = editFor(Fields()[i]);
            const QString error = unstorableTextMessage(codePage, captions[i], e->text());
            if (!error.isEmpty()) {
                ui().message(error);
                e->setFocus();
                return;
            }
        }
    } else if (stockWindow && stockWindow->Dbf1->active()) {
        stockWindow->Dbf1->setFiltered(false);
    }
    QDialog::done(r);
}

void MaterialEditor::NormaliseTexts()
{
    for (QLineEdit* amount : {Edit8, Edit4})
        if (const auto v = parseDecimal(amount->text()); v && formatMoney(*v) != amount->text())
            amount->setText(formatMoney(*v));
    if (const auto vat = parseVatPercent(Edit6->text()); vat && QString::number(*vat) != Edit6->text())
        Edit6->setText(QString::number(*vat));
    // The gross stored is the one of the net price and rate stored beside it.
    UpdateMaterialGross();
}

void MaterialEditor::reject()
{
    done(mrCancel);
}
