// The material editor: one stock material's identifiers, name, producer, description, unit,
// quantity, prices with the VAT rate, price date and picture. Only the stock register shows it.
//
// Contract:
// - The caller sets the caption (kAddMaterialCaption or kEditMaterialCaption), presets
//   (presetForAdd) or loads (setPicture, loadFrom) the controls, shows it modally and on
//   modal result 1 writes the row with saveTo. The editor writes nothing to the stock table.
// - fields(): the 13 stock fields the editor holds, in the order they are loaded and saved.
// - OK is enabled while the net price, the purchase price and the VAT rate are numbers, the
//   net price has a gross price (a net price too large to hold, or whose gross does not fit,
//   shows no gross and says "Kwota lub ilość jest zbyt duża." once: the shared
//   WorkedOutValue of platform/widgets/NumberField.h), and at least one of symbol, catalogue
//   number, barcode and name holds text or the net price is not 0. OK (button, Enter, Alt+O)
//   stores normalised texts (normaliseTexts) and a new producer. A text the table cannot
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
#include "platform/widgets/NumberField.h"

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

    // Controls; an edit's comment names the stock field it holds.
    QLineEdit* symbolEdit = nullptr;           // _symbol
    QLineEdit* catalogueNumberEdit = nullptr;  // _nr_kat
    QLineEdit* barcodeEdit = nullptr;          // _kod
    QComboBox* producerCombo = nullptr;        // _producent
    QLineEdit* nameEdit = nullptr;             // _naz_tow
    QLineEdit* descriptionEdit = nullptr;      // _opis
    QComboBox* unitCombo = nullptr;            // _jm
    QLineEdit* quantityEdit = nullptr;         // _ilosc (disabled)
    QLineEdit* purchasePriceEdit = nullptr;    // _ce_zak_ne
    QLineEdit* netPriceEdit = nullptr;         // _cena_nett
    QLineEdit* vatRateEdit = nullptr;          // _st_vat
    QLineEdit* grossPriceEdit = nullptr;       // _cena_brut (disabled, computed)
    QLineEdit* priceDateEdit = nullptr;        // _cenazdnia (with a calendar)
    QScrollArea* pictureScrollArea = nullptr;
    QLabel* pictureLabel = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QToolButton* searchCatalogueNumberButton = nullptr;  // web searches
    QToolButton* searchNameButton = nullptr;
    QToolButton* imageSearchButton = nullptr;  // shows imageSearchMenu
    QToolButton* loadPictureButton = nullptr;
    QToolButton* quantityButton = nullptr;     // shows quantityMenu
    QToolButton* searchBarcodeButton = nullptr;
    QMenu* imageSearchMenu = nullptr;
    QAction* imagesByCatalogueNumberAction = nullptr;
    QAction* imagesByNameAction = nullptr;
    QAction* imagesByBarcodeAction = nullptr;
    QMenu* quantityMenu = nullptr;
    QAction* addQuantityAction = nullptr;
    QAction* subtractQuantityAction = nullptr;
    QAction* zeroQuantityAction = nullptr;
    QMenu* producerMenu = nullptr;             // the producer list's context menu
    QAction* removeProducerAction = nullptr;

    static const QStringList& fields();
    // The control that stands for a stock field (combo boxes: their edit); nullptr for others.
    QLineEdit* editFor(const QString& field) const;
    QString fieldText(const QString& field) const;
    void setFieldText(const QString& field, const QString& text);

    bool isAdding() const { return windowTitle() == kAddMaterialCaption; }
    // An add's starting values; the VAT rate keeps its text.
    void presetForAdd();
    // The 13 fields of the current row of `ds` (the stored gross price shown as stored).
    void loadFrom(const Dataset& ds);
    // Writes the 13 fields in order, then the picture, into the row being changed in `ds`.
    void saveTo(Dataset& ds) const;

    const StockPicture& picture() const { return picture_; }
    void setPicture(const StockPicture& picture);
    QStringList producers() const;
    QString producerFile() const;

    // Handlers.
    void loadProducers();
    void focusFirstField();
    void catalogueNumberChanged();
    void nameChanged();
    void barcodeChanged();
    void netPriceChanged();
    void vatRateChanged();
    void producerChanged();
    void addProducerOnLeave();
    void removeProducer();
    void searchWebByCatalogueNumber();
    void searchWebByName();
    void searchWebByBarcode();
    void showImageSearchMenu();
    void searchImagesByCatalogueNumber();
    void searchImagesByName();
    void searchImagesByBarcode();
    void loadPicture();
    void showQuantityMenu();
    void addQuantity();
    void subtractQuantity();
    void zeroQuantity();
    void updateMaterialGross();
    void updateOkButton();
    // The texts OK stores: prices as money ("2,5" -> "2,50"), the rate as a whole number
    // ("05" -> "5"), the gross computed from them.
    void normaliseTexts();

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
    WorkedOutValue gross_;  // the gross price of the net price (none while too large)
};

extern MaterialEditor* materialEditor;
