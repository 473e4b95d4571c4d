// "Protokół z pomiarów ochronnych instalacji fotowoltaicznej": one photovoltaic protocol: the
// header, the scope with six visual checks (each with its result) and six measurements, the
// inverter list, the conclusion and seven lists of points, each written to its table as soon as
// its point dialog closes with OK. Filled, shown and stored by the register (ProtocolsWindow).
#pragma once
#include "protocols/ProtocolEditor.h"

class Dataset;
class PointList;
class QCheckBox;
class QComboBox;

class PvProtocolEditor : public ProtocolEditor {
    Q_OBJECT
public:
    explicit PvProtocolEditor(QWidget* parent = nullptr);
    ~PvProtocolEditor() override;

    QCheckBox* scopeChecks[14] = {};  // 1 .. 6 visual checks, 7 .. 12 measurements, 13 inverters (0 unused)
    QComboBox* visualResultCombos[7] = {};  // 1 .. 6: results of the visual checks
    QWidget* listTabs[10] = {};    // 3 .. 9: the list pages, in page order
    Dataset *invertersTable = nullptr, *dcInsulationTable = nullptr, *dcFireSwitchesTable = nullptr, *acInsulationTable = nullptr,
            *acShockProtectionTable = nullptr, *acRcdTable = nullptr, *acEarthingTable = nullptr;
    PointList* pointLists[8] = {};  // by page order: 1 inverters .. 7 earthing

    Dataset* table(const QString& file) const override;
    void resetScope() override;
    void printProtocol() override;
    std::optional<QString> reportValue(const QString& name) const override;
};

extern PvProtocolEditor* pvProtocolEditor;
