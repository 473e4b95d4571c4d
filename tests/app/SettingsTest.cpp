/*
 * Tests for the settings window and its data.ini, driven through the program's forms. Most tests
 * either set controls directly or use editAndConfirm, which opens the window modally from the main
 * window's menu under a ScriptedUi script and presses OK there. They then compare the file's bytes
 * or IniFile reads with what the controls show after restart(), which rebuilds every form so that
 * it reads data.ini again. The tests cover key order, scrambled passwords, Cancel, values the
 * reader does not expect, typing rules, captions, the logo file, live settings and values that
 * look like file syntax.
 */
#include "app/Program.h"
#include "platform/data/Settings.h"
#include "app/MainWindow.h"
#include "app/SettingsWindow.h"
#include "platform/data/IniFile.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

class SettingsTest : public AppTest {
protected:
    // A file that cannot be opened gives an empty array, so a missing file and an empty file
    // compare equal here.
    QByteArray fileBytes(const QString& rel) const
    {
        QFile f(path(rel));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QString& rel, const QByteArray& bytes) const
    {
        QFile f(path(rel));
        // ASSERT_TRUE in a void helper only leaves the helper; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Opens the settings from the menu, lets `edit` change the controls and confirms with OK.
    void editAndConfirm(const std::function<void(SettingsWindow*)>& edit)
    {
        ScriptedUi script;
        script.expectModal("SettingsWindow", [&](QDialog* d) {
            // The cast relies on the script matching the modal by the name "SettingsWindow".
            edit(static_cast<SettingsWindow*>(d));
            static_cast<SettingsWindow*>(d)->okButton->click();
            return -1;
        });
        mainWindow->settingsAction->trigger();
        // done() confirms that the expected modal really appeared and its callback ran.
        EXPECT_TRUE(script.done());
    }
    void restart()
    {
        // The forms are destroyed before the new start, so the new start builds fresh forms that
        // read data.ini.
        destroyAllForms();
        startProgram();
    }
};

TEST_F(SettingsTest, FirstStartUsesTheBuiltInAccountAndWritesNothing)
{
    // On a first start the built-in account is ticked, and the five mail controls stay disabled
    // until it is unticked.
    EXPECT_TRUE(settingsWindow->builtInAccountCheck->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{settingsWindow->mailAddressEdit, settingsWindow->smtpHostEdit, settingsWindow->mailPasswordEdit, settingsWindow->smtpPortEdit,
                                                      settingsWindow->securityCombo})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(settingsWindow->securityCombo->currentText(), "SSL");
    EXPECT_EQ(settingsWindow->pageHeading->text(), "Dane firmy");
    EXPECT_TRUE(settingsWindow->firmPageButton->isChecked());
    EXPECT_FALSE(QFile::exists(path("data.ini")));

    // One click unticks the box and enables the mail controls, so the disabled state follows the
    // box.
    settingsWindow->builtInAccountCheck->click();
    EXPECT_TRUE(settingsWindow->mailPasswordEdit->isEnabled());
    EXPECT_TRUE(settingsWindow->securityCombo->isEnabled());
}

TEST_F(SettingsTest, OkWritesEveryKeyInOrderAndARestartReadsThemBack)
{
    // Leading and trailing blanks, ';', '=', '%41' and '<<<' all look like file syntax, yet the
    // password must come back exactly, blanks included.
    const QString password = QStringLiteral(" Zażółć;=gęślą%41 <<<X ");
    editAndConfirm([&](SettingsWindow* f) {
        QLineEdit* edits[] = {f->firmNameEdit, f->firmAddressEdit, f->firmNumberEdit, f->firmPostCodeEdit, f->firmPostEdit, f->nipEdit, f->regonEdit, f->bankNameEdit,
                              f->bankAccountEdit, f->mailAddressEdit, f->smtpHostEdit, f->smtpPortEdit, f->signatureCompanyEdit, f->signaturePersonEdit, f->signaturePhoneEdit,
                              f->signatureMailEdit, f->instrument1Edit, f->instrument2Edit, f->instrument3Edit, f->instrument4Edit, f->instrument5Edit, f->pdfViewerEdit};
        // The pre-increment numbers the fields W1 to W22 in array order, so firmNumberEdit gets W3
        // and pdfViewerEdit gets W22.
        int i = 0;
        for (QLineEdit* e : edits)
            e->setText(QStringLiteral("W%1 ĄĘ").arg(++i));
        f->mailPasswordEdit->setText(password);
        f->builtInAccountCheck->setChecked(false);
        f->securityCombo->setCurrentIndex(SettingsWindow::SecurityAuto);
    });
    const QString text = QString::fromUtf8(fileBytes("data.ini"));
    QStringList names;
    // section() keeps the text before the first '='. Headers have no '=', so they pass through
    // whole, and the list records section and key order, including the repeated Name and Mail.
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        names << line.section(QLatin1Char('='), 0, 0);
    EXPECT_EQ(names, QStringList({"[DC]", "Name", "Addres", "Numer", "Code", "Post", "NIP", "REGON", "Bank", "NK",
                                  "Mail", "SMTP", "PASSWORD", "Port", "Szyfrowanie", "SetSystem", "[DS]", "Name",
                                  "Nazwisko", "Phone", "Mail", "[ME]", "Miernik1", "Miernik2", "Miernik3", "Miernik4",
                                  "Miernik5", "[REST]", "AdobeReader"}));
    EXPECT_TRUE(text.contains("\nName=W1 ĄĘ\n"));
    EXPECT_TRUE(text.contains("\nNumer=W3 ĄĘ\n"));  // firmNumberEdit sits between the address and the postcode
    // The test expects SecurityAuto to be written as 0 and the unticked built-in account as
    // SetSystem=0.
    EXPECT_TRUE(text.contains("\nSzyfrowanie=0\n"));
    EXPECT_TRUE(text.contains("\nSetSystem=0\n"));
    // Neither the trimmed password nor its first word appears anywhere in the file.
    EXPECT_FALSE(text.contains(password.trimmed()));
    EXPECT_FALSE(text.contains(QStringLiteral("Zażółć")));

    restart();
    EXPECT_EQ(settingsWindow->mailPasswordEdit->text(), password);
    EXPECT_EQ(settingsWindow->firmNameEdit->text(), "W1 ĄĘ");
    EXPECT_EQ(settingsWindow->firmNumberEdit->text(), "W3 ĄĘ");
    EXPECT_EQ(settingsWindow->pdfViewerEdit->text(), "W22 ĄĘ");
    EXPECT_FALSE(settingsWindow->builtInAccountCheck->isChecked());
    EXPECT_TRUE(settingsWindow->mailAddressEdit->isEnabled());
    EXPECT_EQ(settingsWindow->securityCombo->currentText(), "Auto");
}

TEST_F(SettingsTest, PasswordsRoundTripAndAreNeverStoredInClear)
{
    // The cases are: empty, plain, Polish letters, ini special characters, blanks, percent signs,
    // '<<<', and quotes with a backslash.
    const QString cases[] = {QString(),
                             QStringLiteral("abcdefghijkl"),
                             QStringLiteral("Zażółć gęślą jaźń"),
                             QStringLiteral("a;b=c#d[e]f"),
                             QStringLiteral("  blanks  "),
                             QStringLiteral("%41%"),
                             QStringLiteral("<<<END"),
                             QStringLiteral("q\\\"'`")};
    for (const QString& pw : cases) {
        SCOPED_TRACE(pw.toStdString());
        editAndConfirm([&](SettingsWindow* f) { f->mailPasswordEdit->setText(pw); });
        const IniFile ini(path("data.ini"));
        const QString stored = ini.readString("DC", "PASSWORD");
        // An empty password is stored empty. Any other password must differ from its stored form
        // and must not appear anywhere in the file.
        if (pw.isEmpty()) {
            EXPECT_TRUE(stored.isEmpty());
        } else {
            EXPECT_NE(stored, pw);
            EXPECT_FALSE(QString::fromUtf8(fileBytes("data.ini")).contains(pw));
        }
        restart();
        EXPECT_EQ(settingsWindow->mailPasswordEdit->text(), pw);
    }
    // Twelve letters are stored as twelve scrambled bytes.
    EXPECT_EQ(scramblePassword("abcdefghijkl"), "nopqrstuvwxy");
    EXPECT_EQ(unscramblePassword("nopqrstuvwxy"), "abcdefghijkl");
}

TEST_F(SettingsTest, CancelKeepsTheTypedValuesButNotTheFile)
{
    // This saves the settings with ALFA first, so the Escape below has a saved file to leave
    // untouched.
    editAndConfirm([](SettingsWindow* f) { f->firmNameEdit->setText("ALFA"); });
    const QByteArray saved = fileBytes("data.ini");
    ScriptedUi script;
    script.expectModal("SettingsWindow", [](QDialog* d) {
        auto* f = static_cast<SettingsWindow*>(d);
        f->firmNameEdit->setText("BETA");
        QTest::keyClick(f, Qt::Key_Escape);
        return -1;
    });
    // The test expects showModal to return 2 when the dialog is closed with Escape.
    EXPECT_EQ(ui().showModal(settingsWindow), 2);
    // Escape keeps the typed BETA in the control, while the file and the next start still hold
    // ALFA.
    EXPECT_EQ(settingsWindow->firmNameEdit->text(), "BETA");
    EXPECT_EQ(fileBytes("data.ini"), saved);
    restart();
    EXPECT_EQ(settingsWindow->firmNameEdit->text(), "ALFA");
}

TEST_F(SettingsTest, ReadingToleratesOtherValuesAndOkKeepsKeysItDoesNotKnow)
{
    struct Case {
        QByteArray setSystem, security;
        bool builtIn;
        int index;
    };
    // Traced expectations: SetSystem "1" or "10" ticks the box, "0" and "true" leave it unticked,
    // and an empty value ticks it. Szyfrowanie "x" selects index 1, and "7" selects no item (-1).
    const Case cases[] = {
        {"1", "0", true, 0}, {"10", "2", true, 2}, {"0", "1", false, 1},
        {"true", "7", false, -1}, {"", "x", true, 1},
    };
    for (const Case& c : cases) {
        // The file puts REST and the unknown section Extra before DC, and DC holds the unknown key
        // Stary. This shows how OK reorders known sections and keeps everything else.
        writeFile("data.ini", "[REST]\nAdobeReader=/usr/bin/okular\n[Extra]\nA=1\n[DC]\nSMTP=smtp.x.pl\nSetSystem=" +
                                  c.setSystem + "\nSzyfrowanie=" + c.security + "\nStary=zostaje\n");
        restart();
        EXPECT_EQ(settingsWindow->builtInAccountCheck->isChecked(), c.builtIn) << c.setSystem.toStdString();
        EXPECT_EQ(settingsWindow->securityCombo->currentIndex(), c.index) << c.security.toStdString();
    }
    editAndConfirm([](SettingsWindow*) {});
    const IniFile ini(path("data.ini"));
    // After OK, the known sections come first in a fixed order, and the unknown Extra follows
    // them.
    EXPECT_EQ(ini.sections(), QStringList({"DC", "DS", "ME", "REST", "Extra"}));
    EXPECT_EQ(ini.keys("DC").last(), "Stary");
    EXPECT_EQ(ini.readString("DC", "Stary"), "zostaje");
    EXPECT_EQ(ini.readString("DC", "SMTP"), "smtp.x.pl");
    // The last case read "x" as index 1, and OK writes that index back as "1".
    EXPECT_EQ(ini.readString("DC", "Szyfrowanie"), "1");
    EXPECT_EQ(ini.readString("REST", "AdobeReader"), "/usr/bin/okular");
    EXPECT_EQ(ini.readString("Extra", "A"), "1");
}

TEST_F(SettingsTest, TypingFollowsEachFieldsRule)
{
    ScriptedUi script;
    // keyClicks goes through each field's input rule. The firm name turns to upper case, the mail
    // address to lower case, and the port and phone keep only digits.
    QTest::keyClicks(settingsWindow->firmNameEdit, "firma abc");
    EXPECT_EQ(settingsWindow->firmNameEdit->text(), "FIRMA ABC");
    // The built-in account is unticked first because the mail controls stay disabled while it is
    // ticked.
    settingsWindow->builtInAccountCheck->setChecked(false);
    QTest::keyClicks(settingsWindow->mailAddressEdit, "Biuro@Firma.PL");
    EXPECT_EQ(settingsWindow->mailAddressEdit->text(), "biuro@firma.pl");
    QTest::keyClicks(settingsWindow->smtpPortEdit, "5a8-7");
    EXPECT_EQ(settingsWindow->smtpPortEdit->text(), "587");
    QTest::keyClicks(settingsWindow->signaturePhoneEdit, "+48 600");
    EXPECT_EQ(settingsWindow->signaturePhoneEdit->text(), "48600");
    EXPECT_EQ(settingsWindow->mailPasswordEdit->echoMode(), QLineEdit::Password);

    settingsWindow->mailPageButton->click();
    EXPECT_EQ(settingsWindow->pageStack->currentWidget(), settingsWindow->mailPage);
    EXPECT_EQ(settingsWindow->pageHeading->text(), "Ustawienia serwera e-mail, sygnaturka");
    EXPECT_FALSE(settingsWindow->firmPageButton->isChecked());
    settingsWindow->otherPageButton->click();
    EXPECT_EQ(settingsWindow->pageHeading->text(), "Pozostałe");
    // The scripted file dialog answers with a path containing a blank, and the field must keep
    // that path whole.
    script.expectOpenFile("/opt/viewer/pdf viewer");
    settingsWindow->choosePdfViewerButton->click();
    EXPECT_EQ(settingsWindow->pdfViewerEdit->text(), "/opt/viewer/pdf viewer");
}

TEST_F(SettingsTest, EveryInputHasItsCaptionAndThePasswordShowsStars)
{
    struct Case {
        QWidget* input;
        QString caption;
    };
    const Case cases[] = {
        {settingsWindow->firmNameEdit, "Nazwa firmy"}, {settingsWindow->firmAddressEdit, "Adres"}, {settingsWindow->firmNumberEdit, "Numer"},
        {settingsWindow->firmPostCodeEdit, "Kod pocztowy"}, {settingsWindow->firmPostEdit, "Poczta"}, {settingsWindow->nipEdit, "NIP"},
        {settingsWindow->regonEdit, "REGON"}, {settingsWindow->bankNameEdit, "Nazwa banku"}, {settingsWindow->bankAccountEdit, "Numer konta bankowego"},
        {settingsWindow->mailAddressEdit, "Adres e-mail"}, {settingsWindow->smtpHostEdit, "Serwer SMTP"}, {settingsWindow->mailPasswordEdit, "Hasło"},
        {settingsWindow->smtpPortEdit, "Port"}, {settingsWindow->securityCombo, "Szyfrowanie"}, {settingsWindow->signatureCompanyEdit, "Nazwa firmy"},
        {settingsWindow->signaturePersonEdit, "Imię i nazwisko / stanowisko"}, {settingsWindow->signaturePhoneEdit, "Telefon"}, {settingsWindow->signatureMailEdit, "E-mail"},
        {settingsWindow->instrument1Edit, "1: Nazwa, typ, numer seryjny"}, {settingsWindow->instrument5Edit, "5: Nazwa, typ, numer seryjny"},
        {settingsWindow->pdfViewerEdit, "Ścieżka do przeglądarki PDF"},
    };
    for (const Case& c : cases) {
        // Captions are found through label buddies. Each input must have exactly one label,
        // carrying the expected text.
        QStringList captions;
        for (QLabel* l : settingsWindow->findChildren<QLabel*>())
            if (l->buddy() == c.input)
                captions << l->text();
        EXPECT_EQ(captions, QStringList{c.caption}) << c.input->objectName().toStdString();
    }
    settingsWindow->mailPasswordEdit->setText("tajne");
    // The five characters of "tajne" show as five stars.
    EXPECT_EQ(settingsWindow->mailPasswordEdit->displayText(), "*****");
}

TEST_F(SettingsTest, LogoIsLoadedAsJpegAndClearedAtOnce)
{
    // A 704 × 260 PNG is chosen. It must end up as logo.jpg in JPEG format at the same size.
    QImage img(704, 260, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(path("wybrane.png"), "PNG"));
    writeFile("zepsute.jpg", "not a picture");

    ScriptedUi script;
    script.expectModal("SettingsWindow", [&](QDialog* d) {
        auto* f = static_cast<SettingsWindow*>(d);
        script.expectOpenPicture(path("wybrane.png"));
        f->loadLogoButton->click();
        return cancelDialog(d);
    });
    mainWindow->settingsAction->trigger();
    QImageReader reader(path("logo.jpg"));
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), QSize(704, 260));
    EXPECT_FALSE(settingsWindow->logoLabel->pixmap().isNull());
    const QByteArray logo = fileBytes("logo.jpg");

    // A file that is no picture leaves the logo as it was.
    script.expectOpenPicture(path("zepsute.jpg"));
    script.expectError("Nie można wczytać obrazu");
    settingsWindow->loadLogoButton->click();
    EXPECT_EQ(fileBytes("logo.jpg"), logo);

    restart();
    EXPECT_FALSE(settingsWindow->logoLabel->pixmap().isNull());
    // Clearing takes effect at once, without OK. It empties the label and deletes logo.jpg.
    settingsWindow->clearLogoButton->click();
    EXPECT_TRUE(settingsWindow->logoLabel->pixmap().isNull());
    EXPECT_FALSE(QFile::exists(path("logo.jpg")));
    EXPECT_TRUE(script.done());
}

TEST_F(SettingsTest, TheLiveSettingsAreWhatTheControlsHold)
{
    editAndConfirm([](SettingsWindow* f) {
        f->firmNameEdit->setText("ZAPISANA");
        f->instrument1Edit->setText("MIC-10");
    });
    // After OK, the live settings match what was saved.
    EXPECT_EQ(liveSettings().firmName, "ZAPISANA");
    EXPECT_EQ(liveSettings().instruments[0], "MIC-10");
    ScriptedUi script;
    script.expectModal("SettingsWindow", [](QDialog* d) {
        auto* f = static_cast<SettingsWindow*>(d);
        f->firmNameEdit->setText("WPISANA");
        f->signatureMailEdit->setText("biuro@firma.test");
        f->builtInAccountCheck->setChecked(false);
        f->securityCombo->setCurrentIndex(SettingsWindow::SecurityNone);
        // Anuluj closes the window without writing the file. After the restart the file's values
        // come back, including the ticked built-in account.
        f->cancelButton->click();
        return -1;
    });
    mainWindow->settingsAction->trigger();
    EXPECT_TRUE(script.done());
    // Anuluj: the typed values are the live ones, the file keeps the saved ones.
    EXPECT_EQ(liveSettings().firmName, "WPISANA");
    EXPECT_EQ(liveSettings().signatureMail, "biuro@firma.test");
    EXPECT_FALSE(liveSettings().builtInAccount);
    EXPECT_EQ(liveSettings().security, kSecurityNone);
    EXPECT_EQ(readSettings(path("data.ini")).firmName, "ZAPISANA");
    // The live settings must equal the window's values() as a whole, not only in the fields
    // checked above.
    EXPECT_EQ(liveSettings(), settingsWindow->values());
    restart();
    EXPECT_EQ(liveSettings().firmName, "ZAPISANA");
    EXPECT_TRUE(liveSettings().builtInAccount);
}

// Hostile values in every field survive OK and a restart, and a second OK writes them again
// (a firm name beginning with "<<<" once swallowed the rest of the file).
TEST_F(SettingsTest, HostileValuesRoundTripThroughOkAndRestart)
{
    const QStringList hostile = {QStringLiteral("<<<FIRMA"), QStringLiteral(";średnik"), QStringLiteral("a=b"),
                                 QStringLiteral("[x]"), QStringLiteral("  blanki  "), QStringLiteral("Łąka Żółw"),
                                 QStringLiteral("\"cudzysłów\""), QStringLiteral("<<<")};
    auto edits = [](SettingsWindow* f) {
        return std::vector<QLineEdit*>{f->firmNameEdit, f->firmAddressEdit, f->firmNumberEdit, f->firmPostCodeEdit, f->firmPostEdit, f->nipEdit, f->regonEdit,
                                       f->bankNameEdit, f->bankAccountEdit, f->mailAddressEdit, f->smtpHostEdit, f->mailPasswordEdit, f->smtpPortEdit, f->signatureCompanyEdit,
                                       f->signaturePersonEdit, f->signaturePhoneEdit, f->signatureMailEdit, f->instrument1Edit, f->instrument2Edit, f->instrument3Edit,
                                       f->instrument4Edit, f->instrument5Edit, f->pdfViewerEdit};
    };
    std::vector<QString> typed;
    editAndConfirm([&](SettingsWindow* f) {
        f->builtInAccountCheck->setChecked(false);
        int i = 0;
        for (QLineEdit* e : edits(f)) {
            // hostile[i % 8] plus the index gives each of the 23 fields a distinct value. For
            // example, i = 8 gives bankAccountEdit "<<<FIRMA8" and i = 7 gives bankNameEdit
            // "<<<7".
            e->setText(hostile[i % hostile.size()] + QString::number(i));
            // The text is read back after setText, so the expectation is whatever the field's rule
            // kept.
            typed.push_back(e->text());  // as the field's own rule keeps it (some force upper case)
            ++i;
        }
        // A line break pasted into the firm name becomes a blank.
        f->firmNameEdit->setText(QStringLiteral("<<<FIRMA\r\nSp. z o.o."));
        // If the field keeps the CRLF, the expected value has a single blank in its place.
        typed[0] = f->firmNameEdit->text().replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    });
    // Round 0 checks the file written by the first OK. Round 1 checks a file written by OK over
    // values that were themselves read back from the file.
    for (int round = 0; round < 2; ++round) {
        restart();
        int i = 0;
        for (QLineEdit* e : edits(settingsWindow))
            EXPECT_EQ(e->text(), typed[static_cast<size_t>(i++)]) << e->objectName().toStdString() << " round " << round;
        EXPECT_FALSE(settingsWindow->builtInAccountCheck->isChecked());
        editAndConfirm([](SettingsWindow*) {});
    }
}
