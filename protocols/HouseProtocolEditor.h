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

    QCheckBox *insulationCheck = nullptr, *shockProtectionCheck = nullptr, *rcdCheck = nullptr, *earthingCheck = nullptr;
    QWidget *insulationTab = nullptr, *shockProtectionTab = nullptr, *rcdTab = nullptr, *earthingTab = nullptr;
    Dataset *insulationTable = nullptr, *shockProtectionTable = nullptr, *rcdTable = nullptr, *noTable = nullptr, *earthingTable = nullptr;
    PointList *insulationList = nullptr, *shockProtectionList = nullptr, *rcdList = nullptr, *earthingList = nullptr;
    QToolButton* importCircuitsButton = nullptr;  // "Importuj"

    // The table component of a point table file ("rio.dbf"); nullptr for others.
    Dataset* table(const QString& file) const override;
    // Hides the four list pages and unticks their boxes.
    void resetScope() override;

    void importCircuitNames();   // circuit names from a switchboard
    void printProtocol() override;
    std::optional<QString> reportValue(const QString& name) const override;
};

extern HouseProtocolEditor* houseProtocolEditor;
