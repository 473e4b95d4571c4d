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

    // The visual checks, each with its result (enabled while the check is ticked), in the order shown.
    QCheckBox *dcConnectionsCheck = nullptr, *dcSurgeProtectionCheck = nullptr, *acConnectionsCheck = nullptr,
              *acSurgeProtectionCheck = nullptr, *markingCheck = nullptr, *bondingContinuityCheck = nullptr;
    QComboBox *dcConnectionsResultCombo = nullptr, *dcSurgeProtectionResultCombo = nullptr,
              *acConnectionsResultCombo = nullptr, *acSurgeProtectionResultCombo = nullptr, *markingResultCombo = nullptr,
              *bondingContinuityResultCombo = nullptr;
    // The measurements, in the order shown, and the inverter list (under the network data); each
    // shows its list page while ticked.
    QCheckBox *dcInsulationCheck = nullptr, *dcFireSwitchCheck = nullptr, *acInsulationCheck = nullptr,
              *acShockProtectionCheck = nullptr, *acRcdCheck = nullptr, *acEarthingCheck = nullptr;
    QCheckBox* invertersCheck = nullptr;
    // The list pages, in page order, and their lists.
    QWidget *invertersTab = nullptr, *dcInsulationTab = nullptr, *dcFireSwitchesTab = nullptr, *acInsulationTab = nullptr,
            *acShockProtectionTab = nullptr, *acRcdTab = nullptr, *acEarthingTab = nullptr;
    PointList *invertersList = nullptr, *dcInsulationList = nullptr, *dcFireSwitchesList = nullptr, *acInsulationList = nullptr,
              *acShockProtectionList = nullptr, *acRcdList = nullptr, *acEarthingList = nullptr;
    Dataset *invertersTable = nullptr, *dcInsulationTable = nullptr, *dcFireSwitchesTable = nullptr, *acInsulationTable = nullptr,
            *acShockProtectionTable = nullptr, *acRcdTable = nullptr, *acEarthingTable = nullptr;

    Dataset* table(const QString& file) const override;
    void resetScope() override;
    void printProtocol() override;
    std::optional<QString> reportValue(const QString& name) const override;
};

extern PvProtocolEditor* pvProtocolEditor;
