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

    // Security choices of ComboBox1 (item indexes as stored in [DC] Szyfrowanie).
    enum { SecurityAuto = kSecurityAuto, SecuritySsl = kSecuritySsl, SecurityNone = kSecurityNone };

    // Page buttons and the heading strip.
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton6, *SpeedButton5, *SpeedButton16;
    QLabel* Label21;
    QStackedWidget* PageControl1;
    // Pages in the order of the page buttons: firm, mail, firm documents, instruments, other.
    QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4, *TabSheet5;

    // Firm data.
    QLineEdit *Edit1, *Edit2, *Edit9, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8;
    QLabel* Image1;
    QToolButton *SpeedButton17, *SpeedButton18;
    // Mail account and signature.
    QLineEdit *Edit10, *Edit11, *Edit12, *Edit13;
    QComboBox* ComboBox1;
    QCheckBox* CheckBox1;
    QLineEdit *Edit14, *Edit15, *Edit16, *Edit17;
    // Measuring instruments.
    QLineEdit *Edit18, *Edit19, *Edit20, *Edit21, *Edit22;
    // Other settings.
    QLineEdit* Edit29;
    QToolButton* SpeedButton15;

    QPushButton *Button1, *Button2;

    // Firm documents (page "Uprawnienia i certyfikaty"): dokumenty.dbf, open from start-up to
    // exit, listed in DBGrid2; each row's PDF copy lies in the folder dokumenty.
    Dataset* Dbf1 = nullptr;
    DbGrid* DBGrid2 = nullptr;
    QLabel* ProblemLabel = nullptr;  // on the documents page, while their table cannot be opened
    QToolBar* ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr, *ToolButton2 = nullptr, *ToolButton3 = nullptr, *ToolButton5 = nullptr;
    void ToolButton1Click();  // add: copy the chosen PDF, then write its row
    void ToolButton2Click();  // delete the row; the copy stays on disk
    void ToolButton3Click();  // rename the copy, then the row
    void ToolButton5Click();  // show the document in the viewer of Edit29
    void DataSource1DataChange();
    // True while a document command runs (a copy lets window messages run meanwhile).
    bool DocumentsBusy() const { return documentsBusy_; }

    void FormCreate();
    void Button1Click();
    void CheckBox1Change();
    void SpeedButton17Click();
    void SpeedButton18Click();
    void SpeedButton15Click();
    // Shows page `index` (0..4, as TabSheet1..5) and its heading.
    void ShowPage(int index);

    // The settings as the controls hold them, and the controls set from `s` (which then are
    // the live settings).
    Settings Values() const;
    void ShowValues(const Settings& s);

    void reject() override;  // Esc and Anuluj: modal result 2, nothing written

private:
    QToolButton* pageButton(const char* name, const QString& caption, const QString& hint, int page);
    void LoadSettings();
    QString logoPath() const;
    void BuildDocumentsPage();
    void OpenDocuments();
    bool documentsBusy_ = false;
    bool loading_ = false;
};

extern SettingsWindow* settingsWindow;
