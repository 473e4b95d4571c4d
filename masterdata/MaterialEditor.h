// The material editor: one stock material's identifiers, name, producer, description, unit,
// quantity, prices with the VAT rate, price date and picture. Only the stock register shows it.
//
// Contract:
// - The caller sets the caption (kAddMaterialCaption or kEditMaterialCaption), presets
//   (PresetForAdd) or loads (SetPicture, LoadFrom) the controls, shows it modally and on
//   modal result 1 writes the row with SaveTo. The editor writes nothing to the stock table.
// - Fields(): the 13 stock fields the editor holds, in the order they are loaded and saved.
// - OK is enabled while the net price, the purchase price and the VAT rate are numbers, the
//   net price has a gross price (not too large), and at least one of symbol, catalogue
//   number, barcode and name holds text or the net price is not 0. OK (button, Enter, Alt+O)
//   stores normalised texts (NormaliseTexts) and a new producer. A text the table cannot
//   store keeps the dialog open with a message naming the field's caption.
// - While adding, typing a name filters the stock list behind the dialog to the names that
//   contain it (the register has chosen its name column); an empty name, Anuluj, Esc and the
//   close box switch the stock filter off.
// - The producer list lives in datafile/producent.txt (UTF-8, one name per line, in the order
//   added), loaded at creation and rewritten whole (atomically) after each change.
// - The quantity changes only through the quantity menu (Insert / Delete on its button); the
//   VAT rate keeps its last text between showings.
#pragma once
#include "masterdata/StockRules.h"

#include <QDialog>
#include <QStringList>

class Dataset;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;

inline const QString kAddMaterialCaption = QStringLiteral("Dodawanie nowego materiału");
inline const QString kEditMaterialCaption = QStringLiteral("Edycja istniejącego materiału");

class MaterialEditor : public QDialog {
    Q_OBJECT
public:
    explicit MaterialEditor(QWidget* parent = nullptr);
    ~MaterialEditor() override;

    // Controls (designer names).
    QLineEdit* Edit5 = nullptr;       // "Symbol/Indeks" _symbol
    QLineEdit* Edit1 = nullptr;       // "Nr.katalogowy" _nr_kat
    QLineEdit* Edit9 = nullptr;       // "Kod kreskowy" _kod
    QComboBox* ComboBox2 = nullptr;   // "Producent" _producent
    QLineEdit* Edit2 = nullptr;       // "Nazwa materiału" _naz_tow
    QLineEdit* Edit10 = nullptr;      // "Opis" _opis
    QComboBox* ComboBox1 = nullptr;   // "J.m." _jm
    QLineEdit* Edit3 = nullptr;       // "Stan" _ilosc (disabled)
    QLineEdit* Edit8 = nullptr;       // "Cena zakupu netto" _ce_zak_ne
    QLineEdit* Edit4 = nullptr;       // "Cena netto za j.m." _cena_nett
    QLineEdit* Edit6 = nullptr;       // "VAT" _st_vat
    QLineEdit* Edit7 = nullptr;       // "Cena brutto za j.m." _cena_brut (disabled, computed)
    QLineEdit* DateEdit1 = nullptr;   // "Cena z dnia" _cenazdnia (with a calendar)
    QScrollArea* ScrollBox1 = nullptr;
    QLabel* Image1 = nullptr;         // the picture
    QPushButton* Button1 = nullptr;   // "&OK"
    QPushButton* Button2 = nullptr;   // "&Anuluj"
    QToolButton* SpeedButton1 = nullptr;  // web search by catalogue number
    QToolButton* SpeedButton2 = nullptr;  // web search by name
    QToolButton* SpeedButton3 = nullptr;  // image search menu
    QToolButton* SpeedButton4 = nullptr;  // load a picture
    QToolButton* SpeedButton5 = nullptr;  // quantity menu
    QToolButton* SpeedButton6 = nullptr;  // web search by barcode
    QMenu* PopupMenu1 = nullptr;  // image search
    QAction* MenuItem1 = nullptr;
    QAction* MenuItem2 = nullptr;
    QAction* MenuItem6 = nullptr;
    QMenu* PopupMenu2 = nullptr;  // quantity
    QAction* MenuItem3 = nullptr;
    QAction* MenuItem4 = nullptr;
    QAction* MenuItem5 = nullptr;
    QMenu* PopupMenu3 = nullptr;  // producer
    QAction* MenuItem8 = nullptr;

    static const QStringList& Fields();
    // The control that stands for a stock field (combo boxes: their edit); nullptr for others.
    QLineEdit* editFor(const QString& field) const;
    QString FieldText(const QString& field) const;
    void SetFieldText(const QString& field, const QString& text);

    bool IsAdding() const { return windowTitle() == kAddMaterialCaption; }
    // An add's starting values; the VAT rate keeps its text.
    void PresetForAdd();
    // The 13 fields of the current row of `ds` (the stored gross price shown as stored).
    void LoadFrom(const Dataset& ds);
    // Writes the 13 fields in order, then the picture, into the row being changed in `ds`.
    void SaveTo(Dataset& ds) const;

    const StockPicture& Picture() const { return picture_; }
    void SetPicture(const StockPicture& picture);
    QStringList Producers() const;
    QString ProducerFile() const;

    // Handlers.
    void FormCreate();
    void FormShow();
    void Edit1Change();
    void Edit2Change();
    void Edit9Change();
    void Edit4Change();
    void Edit6Change();
    void ComboBox2Change();
    void ComboBox2Exit();
    void MenuItem8Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton6Click();
    void SpeedButton3Click();
    void MenuItem1Click();
    void MenuItem2Click();
    void MenuItem6Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void MenuItem3Click();
    void MenuItem4Click();
    void MenuItem5Click();
    void UpdateMaterialGross();
    void UpdateOkButton();
    // The texts OK stores: prices as money ("2,5" -> "2,50"), the rate as a whole number
    // ("05" -> "5"), the gross computed from them.
    void NormaliseTexts();

    void done(int r) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void openCalendar();
    void writeProducers();
    std::vector<std::pair<QString, QLineEdit*>> fieldEdits_;
    StockPicture picture_;
    bool grossValid_ = true;  // the net price has a gross price (not too large)
};

extern MaterialEditor* materialEditor;
