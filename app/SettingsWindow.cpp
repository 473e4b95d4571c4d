/*
 * Shows and edits the program's settings on five pages chosen by buttons on the left, and writes
 * them to the settings file on OK. The constructor builds every page, connects the buttons, links
 * each control to the live settings and then fills the controls from the file. kFields pairs each
 * line edit with its Settings member, so values() reads and showValues() writes all of them in one
 * loop. The loading_ flag keeps showValues from pushing half-filled values to the live settings.
 * While documentsBusy_ is set, neither OK nor Cancel closes the window.
 */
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

// Set by createAllForms; null before it and after destroyAllForms.
SettingsWindow* settingsWindow = nullptr;

namespace {
// Typed letters become lower case (addresses and host names).
class LowerCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Lowers the whole text on every change and always returns Acceptable, so pasted text is
    // lowered too and nothing is refused.
    State validate(QString& input, int&) const override
    {
        input = input.toLower();
        return Acceptable;
    }
};

// The validator is parented to the edit, so it is deleted together with it.
void forceLowerCase(QLineEdit* e) { e->setValidator(new LowerCaseValidator(e)); }

void digitsOnly(QLineEdit* e)
{
    // Accepts an empty field or any run of the digits 0 to 9; a letter, blank or sign is refused
    // as it is typed.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
}

// One page's button object name, button caption, button tool tip and the heading shown above the
// page.
struct PageInfo {
    const char* button;
    QString caption;
    QString hint;
    QString heading;
};

// The entries' positions are the page indexes 0 to 4 used by pageButton and showPage, and they
// must match the order in which the pages are added to pageStack.
const PageInfo kPages[] = {
    {"firmPageButton", QStringLiteral("Firma"),
     QStringLiteral("Dane firmy pozwalające na dałączanie ich do innych dokumetów"), QStringLiteral("Dane firmy")},
    {"mailPageButton", QStringLiteral("Serwer"),
     QStringLiteral("Ustawienia serwera do łączenia aplikacji podczas wysyłania zamówień i próśb o wycenę do "
                    "hurtowni w postaci e-mail"),
     QStringLiteral("Ustawienia serwera e-mail, sygnaturka")},
    {"documentsPageButton", QStringLiteral("Uprawnienia i certyfikaty"), QStringLiteral("Dokumenty (uprawnienia, certyfikaty itp)"),
     QStringLiteral("Uprawnienia elektryczne, certyfikaty, zaświadczenia, dokumenty itp.")},
    {"instrumentsPageButton", QStringLiteral("Przyrządy pomiarowe"), QStringLiteral("Przyrządy pomiarowe"),
     QStringLiteral("Przyrządy pomiarowe")},
    {"otherPageButton", QStringLiteral("Pozostałe"), QStringLiteral("Pozostałe ustawienia"), QStringLiteral("Pozostałe")},
};

// The controls of the settings, each with the setting it shows.
struct Field {
    // Pointers to members: the same entry serves reading the edit into Settings and writing
    // Settings into the edit.
    QLineEdit* SettingsWindow::*edit;
    QString Settings::*value;
};
// Each edit listed here is filled by showValues, read by values() and connected to the live sync.
// An edit left out gets none of these. The instrument edits, securityCombo and builtInAccountCheck
// are handled by hand in each of those places.
const Field kFields[] = {
    {&SettingsWindow::firmNameEdit, &Settings::firmName},
    {&SettingsWindow::firmAddressEdit, &Settings::firmAddress},
    {&SettingsWindow::firmNumberEdit, &Settings::firmNumber},
    {&SettingsWindow::firmPostCodeEdit, &Settings::firmPostCode},
    {&SettingsWindow::firmPostEdit, &Settings::firmPost},
    {&SettingsWindow::nipEdit, &Settings::nip},
    {&SettingsWindow::regonEdit, &Settings::regon},
    {&SettingsWindow::bankNameEdit, &Settings::bankName},
    {&SettingsWindow::bankAccountEdit, &Settings::bankAccount},
    {&SettingsWindow::mailAddressEdit, &Settings::mailAddress},
    {&SettingsWindow::smtpHostEdit, &Settings::smtpHost},
    {&SettingsWindow::mailPasswordEdit, &Settings::mailPassword},
    {&SettingsWindow::smtpPortEdit, &Settings::smtpPort},
    {&SettingsWindow::signatureCompanyEdit, &Settings::signatureCompany},
    {&SettingsWindow::signaturePersonEdit, &Settings::signaturePerson},
    {&SettingsWindow::signaturePhoneEdit, &Settings::signaturePhone},
    {&SettingsWindow::signatureMailEdit, &Settings::signatureMail},
    {&SettingsWindow::pdfViewerEdit, &Settings::pdfViewer},
};

// The tool tip set in fillControls on the SMTP host, port and encryption controls.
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
    // Exclusive, so checking one page button unchecks the others.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    pageStack = new QStackedWidget(this);
    pageStack->setObjectName(QStringLiteral("pageStack"));
    // The last argument is the page index the button shows: 0 firm, 1 mail, 2 documents, 3
    // instruments, 4 other.
    firmPageButton = pageButton(kPages[0].button, kPages[0].caption, kPages[0].hint, 0);
    mailPageButton = pageButton(kPages[1].button, kPages[1].caption, kPages[1].hint, 1);
    documentsPageButton = pageButton(kPages[2].button, kPages[2].caption, kPages[2].hint, 2);
    instrumentsPageButton = pageButton(kPages[3].button, kPages[3].caption, kPages[3].hint, 3);
    otherPageButton = pageButton(kPages[4].button, kPages[4].caption, kPages[4].hint, 4);
    for (QToolButton* b : {firmPageButton, mailPageButton, documentsPageButton, instrumentsPageButton, otherPageButton}) {
        group->addButton(b);
        left->addWidget(b);
    }
    left->addStretch();
    outer->addLayout(left);

    auto* right = new QVBoxLayout();
    pageHeading = new QLabel(this);
    pageHeading->setObjectName(QStringLiteral("pageHeading"));
    pageHeading->setStyleSheet(QStringLiteral("background: #003399; color: white; font-weight: bold; padding: 6px;"));
    right->addWidget(pageHeading);
    right->addWidget(pageStack, 1);

    // Firm data and logo.
    firmPage = new QWidget(pageStack);
    firmPage->setObjectName(QStringLiteral("firmPage"));
    {
        auto* page = new QVBoxLayout(firmPage);
        auto* firm = new QGroupBox(QStringLiteral("Dane"), firmPage);
        auto* form = new QFormLayout(firm);
        // Adds a captioned edit row to the firm form; upper makes the edit upper-case only.
        auto row = [&](const char* name, const QString& caption, bool upper) {
            QLineEdit* e = makeEdit(firm, name);
            if (upper)
                forceUpperCase(e);
            form->addRow(captionFor(e, caption, firm), e);
            return e;
        };
        firmNameEdit = row("firmNameEdit", QStringLiteral("Nazwa firmy"), true);
        // The number sits beside the address.
        firmAddressEdit = makeEdit(firm, "firmAddressEdit");
        forceUpperCase(firmAddressEdit);
        firmNumberEdit = makeEdit(firm, "firmNumberEdit");
        firmNumberEdit->setMaximumWidth(90);
        auto* address = new QHBoxLayout();
        address->addWidget(firmAddressEdit, 1);
        address->addWidget(captionFor(firmNumberEdit, QStringLiteral("Numer"), firm));
        address->addWidget(firmNumberEdit);
        form->addRow(captionFor(firmAddressEdit, QStringLiteral("Adres"), firm), address);
        firmPostCodeEdit = row("firmPostCodeEdit", QStringLiteral("Kod pocztowy"), true);
        firmPostEdit = row("firmPostEdit", QStringLiteral("Poczta"), true);
        nipEdit = row("nipEdit", QStringLiteral("NIP"), true);
        regonEdit = row("regonEdit", QStringLiteral("REGON"), true);
        bankNameEdit = row("bankNameEdit", QStringLiteral("Nazwa banku"), true);
        bankAccountEdit = row("bankAccountEdit", QStringLiteral("Numer konta bankowego"), true);
        page->addWidget(firm);

        auto* logo = new QGroupBox(QStringLiteral("Logo"), firmPage);
        auto* logoLayout = new QVBoxLayout(logo);
        logoLabel = new QLabel(logo);
        logoLabel->setObjectName(QStringLiteral("logoLabel"));
        // 352 × 130 is half of the 704 × 260 the load button asks for; setScaledContents stretches
        // any picture to this box, so other sizes are distorted.
        logoLabel->setFixedSize(352, 130);
        logoLabel->setScaledContents(true);
        logoLabel->setFrameShape(QFrame::StyledPanel);
        logoLabel->setAccessibleName(QStringLiteral("Logo firmy"));
        logoLayout->addWidget(logoLabel);
        auto* buttons = new QHBoxLayout();
        loadLogoButton = new QToolButton(logo);
        loadLogoButton->setObjectName(QStringLiteral("loadLogoButton"));
        loadLogoButton->setText(QStringLiteral("Załaduj logo firmy (704px x 260px)"));
        clearLogoButton = new QToolButton(logo);
        clearLogoButton->setObjectName(QStringLiteral("clearLogoButton"));
        clearLogoButton->setText(QStringLiteral("Wyczyść"));
        buttons->addWidget(loadLogoButton);
        buttons->addWidget(clearLogoButton);
        buttons->addStretch();
        logoLayout->addLayout(buttons);
        page->addWidget(logo);
        page->addStretch();
    }

    // Mail account and signature.
    mailPage = new QWidget(pageStack);
    mailPage->setObjectName(QStringLiteral("mailPage"));
    {
        auto* page = new QVBoxLayout(mailPage);
        auto* account = new QGroupBox(QStringLiteral("Ustawienia serwera konta e-mail"), mailPage);
        auto* form = new QFormLayout(account);
        mailAddressEdit = makeEdit(account, "mailAddressEdit");
        // Lower case for both the account address and the signature address, which are typed as
        // addresses.
        emailField(mailAddressEdit, AddressCase::Lower);
        form->addRow(captionFor(mailAddressEdit, QStringLiteral("Adres e-mail"), account), mailAddressEdit);
        smtpHostEdit = makeEdit(account, "smtpHostEdit");
        forceLowerCase(smtpHostEdit);
        form->addRow(captionFor(smtpHostEdit, QStringLiteral("Serwer SMTP"), account), smtpHostEdit);
        mailPasswordEdit = makeEdit(account, "mailPasswordEdit");
        mailPasswordEdit->setEchoMode(QLineEdit::Password);
        mailPasswordEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // shown as "*"
        form->addRow(captionFor(mailPasswordEdit, QStringLiteral("Hasło"), account), mailPasswordEdit);
        smtpPortEdit = makeEdit(account, "smtpPortEdit");
        digitsOnly(smtpPortEdit);
        form->addRow(captionFor(smtpPortEdit, QStringLiteral("Port"), account), smtpPortEdit);
        securityCombo = new QComboBox(account);
        securityCombo->setObjectName(QStringLiteral("securityCombo"));
        // The stored security setting is this index: 0 Auto, 1 SSL, 2 no encryption. values() and
        // showValues use the index, so reordering these items changes what saved files mean.
        securityCombo->addItems({QStringLiteral("Auto"), QStringLiteral("SSL"), QStringLiteral("Brak szyfrowania")});
        form->addRow(captionFor(securityCombo, QStringLiteral("Szyfrowanie"), account), securityCombo);
        builtInAccountCheck = new QCheckBox(QStringLiteral("Użyj ustawień programu"), account);
        builtInAccountCheck->setObjectName(QStringLiteral("builtInAccountCheck"));
        form->addRow(builtInAccountCheck);
        page->addWidget(account);

        auto* signature = new QGroupBox(QStringLiteral("Sygnaturka w wiadomości e-mail"), mailPage);
        auto* sform = new QFormLayout(signature);
        signatureCompanyEdit = makeEdit(signature, "signatureCompanyEdit");
        sform->addRow(captionFor(signatureCompanyEdit, QStringLiteral("Nazwa firmy"), signature), signatureCompanyEdit);
        signaturePersonEdit = makeEdit(signature, "signaturePersonEdit");
        sform->addRow(captionFor(signaturePersonEdit, QStringLiteral("Imię i nazwisko / stanowisko"), signature), signaturePersonEdit);
        signaturePhoneEdit = makeEdit(signature, "signaturePhoneEdit");
        digitsOnly(signaturePhoneEdit);
        sform->addRow(captionFor(signaturePhoneEdit, QStringLiteral("Telefon"), signature), signaturePhoneEdit);
        signatureMailEdit = makeEdit(signature, "signatureMailEdit");
        emailField(signatureMailEdit, AddressCase::Lower);
        sform->addRow(captionFor(signatureMailEdit, QStringLiteral("E-mail"), signature), signatureMailEdit);
        page->addWidget(signature);

        auto* note = new QLabel(QStringLiteral("Aplikacja nie współpracuje z kontami e-mail, które wymagają weryfikacji "
                                               "dwuetapowej (np. konto Gmail z włączoną weryfikacją dwuetapową)."),
                                mailPage);
        note->setWordWrap(true);
        page->addWidget(note);
        auto* note2 = new QLabel(QStringLiteral("Sygnaturka będzie się pojawiała zawsze na końcu wysyłanych zamówień, "
                                                "ofert, wycen do hurtowni w postaci maila."),
                                 mailPage);
        note2->setWordWrap(true);
        page->addWidget(note2);
        page->addStretch();
    }

    // The firm's own documents (SettingsWindow_documents.cpp).
    documentsPage = new QWidget(pageStack);
    documentsPage->setObjectName(QStringLiteral("documentsPage"));
    buildDocumentsPage();

    // Measuring instruments.
    instrumentsPage = new QWidget(pageStack);
    instrumentsPage->setObjectName(QStringLiteral("instrumentsPage"));
    {
        auto* page = new QVBoxLayout(instrumentsPage);
        auto* box = new QGroupBox(QStringLiteral("Przyrządy pomiarowe"), instrumentsPage);
        auto* form = new QFormLayout(box);
        // Pointers to the five members, so one loop can create and assign instrument1Edit to
        // instrument5Edit with captions numbered 1 to 5.
        QLineEdit** edits[] = {&instrument1Edit, &instrument2Edit, &instrument3Edit, &instrument4Edit, &instrument5Edit};
        for (int i = 0; i < 5; ++i) {
            *edits[i] = makeEdit(box, QStringLiteral("instrument%1Edit").arg(i + 1).toLatin1().constData());
            form->addRow(captionFor(*edits[i], QStringLiteral("%1: Nazwa, typ, numer seryjny").arg(i + 1), box), *edits[i]);
        }
        page->addWidget(box);
        page->addStretch();
    }

    // Other settings.
    otherPage = new QWidget(pageStack);
    otherPage->setObjectName(QStringLiteral("otherPage"));
    {
        auto* page = new QVBoxLayout(otherPage);
        pdfViewerEdit = makeEdit(otherPage, "pdfViewerEdit");
        page->addWidget(captionFor(pdfViewerEdit, QStringLiteral("Ścieżka do przeglądarki PDF"), otherPage));
        auto* row = new QHBoxLayout();
        row->addWidget(pdfViewerEdit, 1);
        choosePdfViewerButton = new QToolButton(otherPage);
        choosePdfViewerButton->setObjectName(QStringLiteral("choosePdfViewerButton"));
        choosePdfViewerButton->setText(QStringLiteral("..."));
        choosePdfViewerButton->setToolTip(QStringLiteral("Wybierz przeglądarkę PDF"));
        choosePdfViewerButton->setAccessibleName(QStringLiteral("Wybierz przeglądarkę PDF"));
        row->addWidget(choosePdfViewerButton);
        page->addLayout(row);
        page->addStretch();
    }

    // This order sets the stack indexes 0 to 4 that kPages and the page buttons rely on.
    for (QWidget* p : {firmPage, mailPage, documentsPage, instrumentsPage, otherPage})
        pageStack->addWidget(p);

    auto* bottom = new QHBoxLayout();
    bottom->addStretch();
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    // Enter in any edit presses OK and so saves.
    okButton->setDefault(true);
    okButton->setAutoDefault(true);
    cancelButton = new QPushButton(QStringLiteral("Anuluj"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setAutoDefault(true);
    bottom->addWidget(okButton);
    bottom->addWidget(cancelButton);
    right->addLayout(bottom);
    outer->addLayout(right, 1);

    connect(okButton, &QPushButton::clicked, this, handler([this] { saveAndClose(); }));
    connect(cancelButton, &QPushButton::clicked, this, handler([this] { reject(); }));
    // toggled also feeds the sync below; this earlier connection runs first, so the fields are
    // enabled or disabled before the values are pushed.
    connect(builtInAccountCheck, &QCheckBox::toggled, this, handler([this] { updateAccountFields(); }));
    connect(loadLogoButton, &QToolButton::clicked, this, handler([this] { loadLogo(); }));
    connect(clearLogoButton, &QToolButton::clicked, this, handler([this] { clearLogo(); }));
    connect(choosePdfViewerButton, &QToolButton::clicked, this, handler([this] { choosePdfViewer(); }));

    // Every edit is at once the program's live setting, saved or not.
    auto sync = [this] {
        // Each setText in showValues emits textChanged. Without the flag, every one of those would
        // push a mix of old and new values; showValues pushes once instead, at its end.
        if (!loading_)
            setLiveSettings(values());
    };
    for (const Field& f : kFields)
        connect(this->*f.edit, &QLineEdit::textChanged, this, sync);
    for (QLineEdit* e : {instrument1Edit, instrument2Edit, instrument3Edit, instrument4Edit, instrument5Edit})
        connect(e, &QLineEdit::textChanged, this, sync);
    connect(builtInAccountCheck, &QCheckBox::toggled, this, sync);
    connect(securityCombo, &QComboBox::currentIndexChanged, this, sync);

    // The connections above are made before fillControls, so the flag is what keeps the initial
    // fill from pushing partial values.
    firmPageButton->setChecked(true);
    showPage(0);
    fillControls();
}

// Makes a checkable, flat, text-only button that fills the left column's width and shows page
// `page` when clicked. The caption doubles as its accessible name.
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
    connect(b, &QToolButton::clicked, this, handler([this, page] { showPage(page); }));
    return b;
}

void SettingsWindow::showPage(int index)
{
    // pageStack holds five pages, the same as the button array, so this check also keeps
    // buttons[index] in range.
    if (index < 0 || index >= pageStack->count())
        return;
    QToolButton* buttons[] = {firmPageButton, mailPageButton, documentsPageButton, instrumentsPageButton, otherPageButton};
    // Checking the button here keeps it in step when a page is shown by code and not by a click.
    buttons[index]->setChecked(true);
    pageStack->setCurrentIndex(index);
    pageHeading->setText(kPages[index].heading);
}

QString SettingsWindow::logoPath() const { return programPath(catalogue::logoFile()); }

void SettingsWindow::fillControls()
{
    openDocuments();
    loadSettings();
    smtpHostEdit->setToolTip(kExampleHint);
    smtpPortEdit->setToolTip(kExampleHint);
    securityCombo->setToolTip(kExampleHint);
    // The logo is shown only when its file exists; otherwise the label keeps whatever it showed.
    if (QFileInfo::exists(logoPath()))
        logoLabel->setPixmap(QPixmap(logoPath()));
}

// Builds a complete Settings from the controls: the texts through kFields, the instrument names,
// the combo's index and the check box.
Settings SettingsWindow::values() const
{
    Settings s;
    for (const Field& f : kFields)
        s.*f.value = (this->*f.edit)->text();
    const QLineEdit* instruments[] = {instrument1Edit, instrument2Edit, instrument3Edit, instrument4Edit, instrument5Edit};
    for (size_t i = 0; i < s.instruments.size(); ++i)
        s.instruments[i] = instruments[i]->text();
    s.security = securityCombo->currentIndex();
    s.builtInAccount = builtInAccountCheck->isChecked();
    return s;
}

void SettingsWindow::showValues(const Settings& s)
{
    loading_ = true;
    for (const Field& f : kFields)
        (this->*f.edit)->setText(s.*f.value);
    QLineEdit* instruments[] = {instrument1Edit, instrument2Edit, instrument3Edit, instrument4Edit, instrument5Edit};
    for (size_t i = 0; i < s.instruments.size(); ++i)
        instruments[i]->setText(s.instruments[i]);
    // An index outside the list leaves no choice (mail then goes unencrypted).
    securityCombo->setCurrentIndex(s.security);
    builtInAccountCheck->setChecked(s.builtInAccount);
    // setChecked emits toggled only when the state changes, so the account fields are set here
    // explicitly to match the loaded value.
    updateAccountFields();
    loading_ = false;
    // One push of the complete values, after loading_ is cleared.
    setLiveSettings(values());
}

// Reads the settings file and shows it; through showValues this also makes the file's values the
// live settings.
void SettingsWindow::loadSettings() { showValues(readSettings(settingsFilePath())); }

void SettingsWindow::saveAndClose()
{
    // While a document is being copied, OK does nothing.
    if (documentsBusy_)
        return;
    // The file is written only here, on OK. Edits have already reached the live settings through
    // the sync, and Cancel does not undo that.
    writeSettings(settingsFilePath(), values());
    done(mrOK);
}

// Escape and the window's close button also reach reject(), so they too are held off while a copy
// runs.
void SettingsWindow::reject()
{
    if (!documentsBusy_)  // not while a document is being copied
        done(mrCancel);
}

void SettingsWindow::updateAccountFields()
{
    // The own-account fields are editable only while the program's built-in account is not chosen.
    const bool own = !builtInAccountCheck->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{mailAddressEdit, smtpHostEdit, mailPasswordEdit, smtpPortEdit, securityCombo})
        w->setEnabled(own);
}

void SettingsWindow::loadLogo()
{
    // Only .jpg files are offered; an empty name means the dialog was cancelled.
    const QString file = ui().openPicture(QStringLiteral("Załaduj logo firmy"), QString(), QStringLiteral("Grafika (*.jpg)"));
    if (file.isEmpty())
        return;
    // The picture is decoded and encoded again as JPEG before it is stored, so the logo file holds
    // JPEG data. A failed read or encode throws AppError before anything is written.
    const QImage image = readWholeImageFile(file);
    if (image.isNull())
        throw AppError(QStringLiteral("Nie można wczytać obrazu: %1").arg(file));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG"))
        throw AppError(QStringLiteral("Nie można zapisać obrazu jako JPEG: %1").arg(file));
    fileops::writeFileAtomic(logoPath(), jpeg);
    // The label shows the new picture only after the file has been written.
    logoLabel->setPixmap(QPixmap::fromImage(image));
}

void SettingsWindow::clearLogo()
{
    // Clears the shown picture first, then deletes the logo file; fillControls shows nothing once
    // it is gone.
    logoLabel->clear();
    fileops::removeFile(logoPath());
}

void SettingsWindow::choosePdfViewer()
{
    const QString file = ui().openFile(QStringLiteral("Wybierz przeglądarkę PDF"), QString(), QString());
    // An empty result (cancelled) leaves the path unchanged; a chosen file goes into the edit and,
    // through textChanged, into the live settings.
    if (!file.isEmpty())
        pdfViewerEdit->setText(file);
}
