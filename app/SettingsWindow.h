// The settings window "Ustawienia". Its controls show the program's live settings
// (platform/data/Settings.h): loaded from data.ini once at start-up, every edit is at once the live
// setting that other windows and the mail read, and data.ini is written only by OK. Anuluj
// keeps what was typed but leaves the file as it was.
#pragma once
#include "platform/data/Settings.h"

#include <QDialog>

class Dataset;
class DbGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolBar;
class QToolButton;

class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit SettingsWindow(QWidget* parent = nullptr);

    // Security choices of securityCombo (item indexes as stored in [DC] Szyfrowanie).
    enum { SecurityAuto = kSecurityAuto, SecuritySsl = kSecuritySsl, SecurityNone = kSecurityNone };

    // Page buttons and the heading strip.
    QToolButton *firmPageButton, *mailPageButton, *documentsPageButton, *instrumentsPageButton, *otherPageButton;
    QLabel* pageHeading;
    QStackedWidget* pageStack;
    // Pages in the order of the page buttons: firm, mail, firm documents, instruments, other.
    QWidget *firmPage, *mailPage, *documentsPage, *instrumentsPage, *otherPage;

    // Firm data.
    QLineEdit *firmNameEdit, *firmAddressEdit, *firmNumberEdit, *firmPostCodeEdit, *firmPostEdit, *nipEdit, *regonEdit, *bankNameEdit, *bankAccountEdit;
    QLabel* logoLabel;
    QToolButton *loadLogoButton, *clearLogoButton;
    // Mail account and signature.
    QLineEdit *mailAddressEdit, *smtpHostEdit, *mailPasswordEdit, *smtpPortEdit;
    QComboBox* securityCombo;
    QCheckBox* builtInAccountCheck;
    QLineEdit *signatureCompanyEdit, *signaturePersonEdit, *signaturePhoneEdit, *signatureMailEdit;
    // Measuring instruments.
    QLineEdit *instrument1Edit, *instrument2Edit, *instrument3Edit, *instrument4Edit, *instrument5Edit;
    // Other settings.
    QLineEdit* pdfViewerEdit;
    QToolButton* choosePdfViewerButton;

    QPushButton *okButton, *cancelButton;

    // Firm documents (page "Uprawnienia i certyfikaty"): dokumenty.dbf, open from start-up to
    // exit, listed in documentsGrid; each row's PDF copy lies in the folder dokumenty.
    Dataset* documentsTable = nullptr;
    DbGrid* documentsGrid = nullptr;
    QLabel* problemLabel = nullptr;  // on the documents page, while their table cannot be opened
    QToolBar* documentsToolBar = nullptr;
    QToolButton *addDocumentButton = nullptr, *deleteDocumentButton = nullptr, *renameDocumentButton = nullptr, *viewDocumentButton = nullptr;
    void addDocument();  // add: copy the chosen PDF, then write its row
    void deleteDocument();  // delete the row; the copy stays on disk
    void renameDocument();  // rename the copy, then the row
    void viewDocument();  // show the document in the viewer of pdfViewerEdit
    void updateDocumentButtons();
    // True while a document command runs (a copy lets window messages run meanwhile).
    bool documentsBusy() const { return documentsBusy_; }

    void fillControls();
    void saveAndClose();
    void updateAccountFields();
    void loadLogo();
    void clearLogo();
    void choosePdfViewer();
    // Shows page `index` (0..4, as firmPage..otherPage) and its heading.
    void showPage(int index);

    // The settings as the controls hold them, and the controls set from `s` (which then are
    // the live settings).
    Settings values() const;
    void showValues(const Settings& s);

    void reject() override;  // Esc and Anuluj: modal result 2, nothing written

private:
    QToolButton* pageButton(const char* name, const QString& caption, const QString& hint, int page);
    void loadSettings();
    QString logoPath() const;
    void buildDocumentsPage();
    void openDocuments();
    bool documentsBusy_ = false;
    bool loading_ = false;
};

extern SettingsWindow* settingsWindow;
