// "Protokół z pomiarów ochronnych instalacji elektrycznej": one protocol of protective
// measurements of a house installation: the header, the conclusion, the scope and four lists
// of measured points (insulation, shock protection, RCD, earthing), each written to its table
// as soon as its point dialog closes with OK. The register (ProtocolsWindow) fills it, opens its
// tables, shows it modally and writes the register row inside its OK.
#pragma once
#include "protocols/ProtocolEditor.h"

class Dataset;
class PointList;
class QCheckBox;
class QToolButton;

inline const QString kSwitchboardEmpty = QStringLiteral("Rozdzielnica jest pusta");
inline const QString kSwitchboardNotOpen = QStringLiteral(
    "Rozdzielnica elektryczna nie została otwarta. Jeżeli rozdzielnica już istnieje to ją otwórz. Rozdzielnica nie "
    "może być pusta, musi być w niej przynajmniej jeden opis. Jeżeli nie ma żadnej rozdzielnicy to:\n\n"
    "1: Utwórz rozdzielnicę\n2: Dodaj przynajmniej jeden opis modułu");

class HouseProtocolEditor : public ProtocolEditor {
    Q_OBJECT
public:
    explicit HouseProtocolEditor(QWidget* parent = nullptr);
    ~HouseProtocolEditor() override;

    QCheckBox *CheckBox3 = nullptr, *CheckBox4 = nullptr, *CheckBox5 = nullptr, *CheckBox7 = nullptr;
    QWidget *TabSheet3 = nullptr, *TabSheet4 = nullptr, *TabSheet5 = nullptr, *TabSheet7 = nullptr;
    Dataset *Dbf1Rio = nullptr, *Dbf2Sp = nullptr, *Dbf3Dwr = nullptr, *Dbf4No = nullptr, *Dbf5Ru = nullptr;
    PointList *List1 = nullptr, *List2 = nullptr, *List3 = nullptr, *List4 = nullptr;
    QToolButton* ToolButton27 = nullptr;  // "Importuj"

    // The table component of a point table file ("rio.dbf"); nullptr for others.
    Dataset* table(const QString& file) const override;
    // Hides the four list pages and unticks their boxes.
    void ResetScope() override;
    void Print() override { SpeedButton1Click(); }

    void ToolButton27Click();   // circuit names from a switchboard
    void SpeedButton1Click();   // print
    std::optional<QString> frReport1GetValue(const QString& name) const override;
};

extern HouseProtocolEditor* houseProtocolEditor;
