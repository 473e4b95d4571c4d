#include "app/SettingsWindow.h"

#include "platform/data/Settings.h"
#include "core/Errors.h"
#include "platform/data/FileOps.h"
#include "platform/report/ImageFile.h"
#include "platform/widgets/Guard.h"
#include "platform/data/ProgramDir.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

SettingsWindow* settingsWindow = nullptr;

namespace {
// Typed letters become lower case (addresses and host names).
class LowerCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toLower();
        return Acceptable;
    }
};

void forceLowerCase(QLineEdit* e) { e->setValidator(new LowerCaseValidator(e)); }

void digitsOnly(QLineEdit* e)
{
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
}

struct PageInfo {
    const char* button;
    QString caption;
    QString hint;
    QString heading;
};

const PageInfo kPages[] = {
    {"SpeedButton1", QStringLiteral("Firma"),
     QStringLiteral("Dane firmy pozwalające na dałączanie ich do innych dokumetów"), QStringLiteral("Dane firmy")},
    {"SpeedButton2", QStringLiteral("Serwer"),
     QStringLiteral("Ustawienia serwera do łączenia aplikacji podczas wysyłania zamówień i próśb o wycenę do "
                    "hurtowni w postaci e-mail"),
     QStringLiteral("Ustawienia serwera e-mail, sygnaturka")},
    {"SpeedButton6", QStringLiteral("Uprawnienia i certyfikaty"), QStringLiteral("Dokumenty (uprawnienia, certyfikaty itp)"),
     QStringLiteral("Uprawnienia elektryczne, certyfikaty, zaświadczenia, dokumenty itp.")},
    {"SpeedButton5", QStringLiteral("Przyrządy pomiarowe"), QStringLiteral("Przyrządy pomiarowe"),
     QStringLiteral("Przyrządy pomiarowe")},
    {"SpeedButton16", QStringLiteral("Pozostałe"), QStringLiteral("Pozostałe ustawienia"), QStringLiteral("Pozostałe")},
};

// The controls of the settings, each with the setting it shows.
struct Field {
    QLineEdit* SettingsWindow::*edit;
    QString Settings::*value;
};
const Field kFields[] = {
    {&SettingsWindow::Edit1, &Settings::firmName},
    {&SettingsWindow::Edit2, &Settings::firmAddress},
    {&SettingsWindow::Edit9, &Settings::firmNumber},
    {&SettingsWindow::Edit3, &Settings::firmPostCode},
    {&SettingsWindow::Edit4, &Settings::firmPost},
    {&SettingsWindow::Edit5, &Settings::nip},
    {&SettingsWindow::Edit6, &Settings::regon},
    {&SettingsWindow::Edit7, &Settings::bankName},
    {&SettingsWindow::Edit8, &Settings::bankAccount},
    {&SettingsWindow::Edit10, &Settings::mailAddress},
    {&SettingsWindow::Edit11, &Settings::smtpHost},
    {&SettingsWindow::Edit12, &Settings::mailPassword},
    {&SettingsWindow::Edit13, &Settings::smtpPort},
    {&SettingsWindow::Edit14, &Settings::signatureCompany},
    {&SettingsWindow::Edit15, &Settings::signaturePerson},
    {&SettingsWindow::Edit16, &Settings::signaturePhone},
    {&SettingsWindow::Edit17, &Settings::signatureMail},
    {&SettingsWindow::Edit29, &Settings::pdfViewer},
};

const QString kExampleHint = QStringLiteral(
    "Przykładowe ustawienia:\n"
    "Gmail: serwer smtp.gmail.com, port 465, szyfrowanie SSL\n"
    "Onet: serwer smtp.poczta.onet.pl, port 465, szyfrowanie SSL");

QLineEdit* makeEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}
}  // namespace

SettingsWindow::SettingsWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SettingsWindow"));
    setWindowTitle(QStringLiteral("Ustawienia"));
    auto* outer = new QHBoxLayout(this);

    // Page buttons on the left, one pressed at a time.
    auto* left = new QVBoxLayout();
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    SpeedButton1 = pageButton(kPages[0].button, kPages[0].caption, kPages[0].hint, 0);
    SpeedButton2 = pageButton(kPages[1].button, kPages[1].caption, kPages[1].hint, 1);
    SpeedButton6 = pageButton(kPages[2].button, kPages[2].caption, kPages[2].hint, 2);
    SpeedButton5 = pageButton(kPages[3].button, kPages[3].caption, kPages[3].hint, 3);
    SpeedButton16 = pageButton(kPages[4].button, kPages[4].caption, kPages[4].hint, 4);
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton6, SpeedButton5, SpeedButton16}) {
        group->addButton(b);
        left->addWidget(b);
    }
    left->addStretch();
    outer->addLayout(left);

    auto* right = new QVBoxLayout();
    Label21 = new QLabel(this);
    Label21->setObjectName(QStringLiteral("Label21"));
    Label21->setStyleSheet(QStringLiteral("background: #003399; color: white; font-weight: bold; padding: 6px;"));
    right->addWidget(Label21);
    right->addWidget(PageControl1, 1);

    // Firm data and logo.
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    {
        auto* page = new QVBoxLayout(TabSheet1);
        auto* firm = new QGroupBox(QStringLiteral("Dane"), TabSheet1);
        auto* form = new QFormLayout(firm);
        auto row = [&](const char* name, const QString& caption, bool upper) {
            QLineEdit* e = makeEdit(firm, name);
            if (upper)
                forceUpperCase(e);
            form->addRow(captionFor(e, caption, firm), e);
            return e;
        };
        Edit1 = row("Edit1", QStringLiteral("Nazwa firmy"), true);
        // The number sits beside the address.
        Edit2 = makeEdit(firm, "Edit2");
        forceUpperCase(Edit2);
        Edit9 = makeEdit(firm, "Edit9");
        Edit9->setMaximumWidth(90);
        auto* address = new QHBoxLayout();
        address->addWidget(Edit2, 1);
        address->addWidget(captionFor(Edit9, QStringLiteral("Numer"), firm));
        address->addWidget(Edit9);
        form->addRow(captionFor(Edit2, QStringLiteral("Adres"), firm), address);
        Edit3 = row("Edit3", QStringLiteral("Kod pocztowy"), true);
        Edit4 = row("Edit4", QStringLiteral("Poczta"), true);
        Edit5 = row("Edit5", QStringLiteral("NIP"), true);
        Edit6 = row("Edit6", QStringLiteral("REGON"), true);
        Edit7 = row("Edit7", QStringLiteral("Nazwa banku"), true);
        Edit8 = row("Edit8", QStringLiteral("Numer konta bankowego"), true);
        page->addWidget(firm);

        auto* logo = new QGroupBox(QStringLiteral("Logo"), TabSheet1);
        auto* logoLayout = new QVBoxLayout(logo);
        Image1 = new QLabel(logo);
        Image1->setObjectName(QStringLiteral("Image1"));
        Image1->setFixedSize(352, 130);
        Image1->setScaledContents(true);
        Image1->setFrameShape(QFrame::StyledPanel);
        Image1->setAccessibleName(QStringLiteral("Logo firmy"));
        logoLayout->addWidget(Image1);
        auto* buttons = new QHBoxLayout();
        SpeedButton17 = new QToolButton(logo);
        SpeedButton17->setObjectName(QStringLiteral("SpeedButton17"));
        SpeedButton17->setText(QStringLiteral("Załaduj logo firmy (704px x 260px)"));
        SpeedButton18 = new QToolButton(logo);
        SpeedButton18->setObjectName(QStringLiteral("SpeedButton18"));
        SpeedButton18->setText(QStringLiteral("Wyczyść"));
        buttons->addWidget(SpeedButton17);
        buttons->addWidget(SpeedButton18);
        buttons->addStretch();
        logoLayout->addLayout(buttons);
        page->addWidget(logo);
        page->addStretch();
    }

    // Mail account and signature.
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    {
        auto* page = new QVBoxLayout(TabSheet2);
        auto* account = new QGroupBox(QStringLiteral("Ustawienia serwera konta e-mail"), TabSheet2);
        auto* form = new QFormLayout(account);
        Edit10 = makeEdit(account, "Edit10");
        emailField(Edit10, AddressCase::Lower);
        form->addRow(captionFor(Edit10, QStringLiteral("Adres e-mail"), account), Edit10);
        Edit11 = makeEdit(account, "Edit11");
        forceLowerCase(Edit11);
        form->addRow(captionFor(Edit11, QStringLiteral("Serwer SMTP"), account), Edit11);
        Edit12 = makeEdit(account, "Edit12");
        Edit12->setEchoMode(QLineEdit::Password);
        Edit12->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // shown as "*"
        form->addRow(captionFor(Edit12, QStringLiteral("Hasło"), account), Edit12);
        Edit13 = makeEdit(account, "Edit13");
        digitsOnly(Edit13);
        form->addRow(captionFor(Edit13, QStringLiteral("Port"), account), Edit13);
        ComboBox1 = new QComboBox(account);
        ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
        ComboBox1->addItems({QStringLiteral("Auto"), QStringLiteral("SSL"), QStringLiteral("Brak szyfrowania")});
        form->addRow(captionFor(ComboBox1, QStringLiteral("Szyfrowanie"), account), ComboBox1);
        CheckBox1 = new QCheckBox(QStringLiteral("Użyj ustawień programu"), account);
        CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
        form->addRow(CheckBox1);
        page->addWidget(account);

        auto* signature = new QGroupBox(QStringLiteral("Sygnaturka w wiadomości e-mail"), TabSheet2);
        auto* sform = new QFormLayout(signature);
        Edit14 = makeEdit(signature, "Edit14");
        sform->addRow(captionFor(Edit14, QStringLiteral("Nazwa firmy"), signature), Edit14);
        Edit15 = makeEdit(signature, "Edit15");
        sform->addRow(captionFor(Edit15, QStringLiteral("Imię i nazwisko / stanowisko"), signature), Edit15);
        Edit16 = makeEdit(signature, "Edit16");
        digitsOnly(Edit16);
        sform->addRow(captionFor(Edit16, QStringLiteral("Telefon"), signature), Edit16);
        Edit17 = makeEdit(signature, "Edit17");
        emailField(Edit17, AddressCase::Lower);
        sform->addRow(captionFor(Edit17, QStringLiteral("E-mail"), signature), Edit17);
        page->addWidget(signature);

        auto* note = new QLabel(QStringLiteral("Aplikacja nie współpracuje z kontami e-mail, które wymagają weryfikacji "
                                               "dwuetapowej (np. konto Gmail z włączoną weryfikacją dwuetapową)."),
                                TabSheet2);
        note->setWordWrap(true);
        page->addWidget(note);
        auto* note2 = new QLabel(QStringLiteral("Sygnaturka będzie się pojawiała zawsze na końcu wysyłanych zamówień, "
                                                "ofert, wycen do hurtowni w postaci maila."),
                                 TabSheet2);
        note2->setWordWrap(true);
        page->addWidget(note2);
        page->addStretch();
    }

    // The firm's own documents (SettingsWindow_documents.cpp).
    TabSheet3 = new QWidget(PageControl1);
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    BuildDocumentsPage();

    // Measuring instruments.
    TabSheet4 = new QWidget(PageControl1);
    TabSheet4->setObjectName(QStringLiteral("TabSheet4"));
    {
        auto* page = new QVBoxLayout(TabSheet4);
        auto* box = new QGroupBox(QStringLiteral("Przyrządy pomiarowe"), TabSheet4);
        auto* form = new QFormLayout(box);
        QLineEdit** edits[] = {&Edit18, &Edit19, &Edit20, &Edit21, &Edit22};
        for (int i = 0; i < 5; ++i) {
            *edits[i] = makeEdit(box, QStringLiteral("Edit%1").arg(18 + i).toLatin1().constData());
            form->addRow(captionFor(*edits[i], QStringLiteral("%1: Nazwa, typ, numer seryjny").arg(i + 1), box), *edits[i]);
        }
        page->addWidget(box);
        page->addStretch();
    }

    // Other settings.
    TabSheet5 = new QWidget(PageControl1);
    TabSheet5->setObjectName(QStringLiteral("TabSheet5"));
    {
        auto* page = new QVBoxLayout(TabSheet5);
        Edit29 = makeEdit(TabSheet5, "Edit29");
        page->addWidget(captionFor(Edit29, QStringLiteral("Ścieżka do przeglądarki PDF"), TabSheet5));
        auto* row = new QHBoxLayout();
        row->addWidget(Edit29, 1);
        SpeedButton15 = new QToolButton(TabSheet5);
        SpeedButton15->setObjectName(QStringLiteral("SpeedButton15"));
        SpeedButton15->setText(QStringLiteral("..."));
        SpeedButton15->setToolTip(QStringLiteral("Wybierz przeglądarkę PDF"));
        SpeedButton15->setAccessibleName(QStringLiteral("Wybierz przeglądarkę PDF"));
        row->addWidget(SpeedButton15);
        page->addLayout(row);
        page->addStretch();
    }

    for (QWidget* p : {TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet5})
        PageControl1->addWidget(p);

    auto* bottom = new QHBoxLayout();
    bottom->addStretch();
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button1->setAutoDefault(true);
    Button2 = new QPushButton(QStringLiteral("Anuluj"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(true);
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);
    right->addLayout(bottom);
    outer->addLayout(right, 1);

    connect(Button1, &QPushButton::clicked, this, handler([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, handler([this] { reject(); }));
    connect(CheckBox1, &QCheckBox::toggled, this, handler([this] { CheckBox1Change(); }));
    connect(SpeedButton17, &QToolButton::clicked, this, handler([this] { SpeedButton17Click(); }));
    connect(SpeedButton18, &QToolButton::clicked, this, handler([this] { SpeedButton18Click(); }));
    connect(SpeedButton15, &QToolButton::clicked, this, handler([this] { SpeedButton15Click(); }));

    // Every edit is at once the program's live setting, saved or not.
    auto sync = [this] {
        if (!loading_)
            setLiveSettings(Values());
    };
    for (const Field& f : kFields)
        connect(this->*f.edit, &QLineEdit::textChanged, this, sync);
    for (QLineEdit* e : {Edit18, Edit19, Edit20, Edit21, Edit22})
        connect(e, &QLineEdit::textChanged, this, sync);
    connect(CheckBox1, &QCheckBox::toggled, this, sync);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, sync);

    SpeedButton1->setChecked(true);
    ShowPage(0);
    FormCreate();
}

QToolButton* SettingsWindow::pageButton(const char* name, const QString& caption, const QString& hint, int page)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setAccessibleName(caption);
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(b, &QToolButton::clicked, this, handler([this, page] { ShowPage(page); }));
    return b;
}

void SettingsWindow::ShowPage(int index)
{
    if (index < 0 || index >= PageControl1->count())
        return;
    QToolButton* buttons[] = {SpeedButton1, SpeedButton2, SpeedButton6, SpeedButton5, SpeedButton16};
    buttons[index]->setChecked(true);
    PageControl1->setCurrentIndex(index);
    Label21->setText(kPages[index].heading);
}

QString SettingsWindow::logoPath() const { return programPath(catalogue::logoFile()); }

void SettingsWindow::FormCreate()
{
    OpenDocuments();
    LoadSettings();
    Edit11->setToolTip(kExampleHint);
    Edit13->setToolTip(kExampleHint);
    ComboBox1->setToolTip(kExampleHint);
    if (QFileInfo::exists(logoPath()))
        Image1->setPixmap(QPixmap(logoPath()));
}

Settings SettingsWindow::Values() const
{
    Settings s;
    for (const Field& f : kFields)
        s.*f.value = (this->*f.edit)->text();
    const QLineEdit* instruments[] = {Edit18, Edit19, Edit20, Edit21, Edit22};
    for (size_t i = 0; i < s.instruments.size(); ++i)
        s.instruments[i] = instruments[i]->text();
    s.security = ComboBox1->currentIndex();
    s.builtInAccount = CheckBox1->isChecked();
    return s;
}

void SettingsWindow::ShowValues(const Settings& s)
{
    loading_ = true;
    for (const Field& f : kFields)
        (this->*f.edit)->setText(s.*f.value);
    QLineEdit* instruments[] = {Edit18, Edit19, Edit20, Edit21, Edit22};
    for (size_t i = 0; i < s.instruments.size(); ++i)
        instruments[i]->setText(s.instruments[i]);
    // An index outside the list leaves no choice (mail then goes unencrypted).
    ComboBox1->setCurrentIndex(s.security);
    CheckBox1->setChecked(s.builtInAccount);
    CheckBox1Change();
    loading_ = false;
    setLiveSettings(Values());
}

void SettingsWindow::LoadSettings() { ShowValues(readSettings(settingsFilePath())); }

void SettingsWindow::Button1Click()
{
    if (documentsBusy_)
        return;
    writeSettings(settingsFilePath(), Values());
    done(mrOK);
}

void SettingsWindow::reject()
{
    if (!documentsBusy_)  // not while a document is being copied
        done(mrCancel);
}

void SettingsWindow::CheckBox1Change()
{
    const bool own = !CheckBox1->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Edit10, Edit11, Edit12, Edit13, ComboBox1})
        w->setEnabled(own);
}

void SettingsWindow::SpeedButton17Click()
{
    const QString file = ui().openPicture(QStringLiteral("Załaduj logo firmy"), QString(), QStringLiteral("Grafika (*.jpg)"));
    if (file.isEmpty())
        return;
    const QImage image = readWholeImageFile(file);
    if (image.isNull())
        throw AppError(QStringLiteral("Nie można wczytać obrazu: %1").arg(file));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG"))
        throw AppError(QStringLiteral("Nie można zapisać obrazu jako JPEG: %1").arg(file));
    fileops::writeFileAtomic(logoPath(), jpeg);
    Image1->setPixmap(QPixmap::fromImage(image));
}

void SettingsWindow::SpeedButton18Click()
{
    Image1->clear();
    fileops::removeFile(logoPath());
}

void SettingsWindow::SpeedButton15Click()
{
    const QString file = ui().openFile(QStringLiteral("Wybierz przeglądarkę PDF"), QString(), QString());
    if (!file.isEmpty())
        Edit29->setText(file);
}
