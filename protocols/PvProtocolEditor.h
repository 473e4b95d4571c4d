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

    QCheckBox* CheckBox[14] = {};  // CheckBox1 .. CheckBox13 by number
    QComboBox* ComboBox[7] = {};   // ComboBox1 .. ComboBox6: results of the visual checks
    QWidget* TabSheet[10] = {};    // TabSheet3 .. TabSheet9 by number (the list pages)
    Dataset *Dbf7Inw_pv = nullptr, *Dbf1Rio_pv_dc = nullptr, *Dbf2PPoz_pv_dc = nullptr, *Dbf3Rio_pv_ac = nullptr,
            *Dbf4Sp_pv_ac = nullptr, *Dbf5Dwr_pv_ac = nullptr, *Dbf6Ru_pv_ac = nullptr;
    PointList* List[8] = {};  // by page order: 1 inverters .. 7 earthing

    Dataset* table(const QString& file) const override;
    void ResetScope() override;
    void Print() override { SpeedButton3Click(); }
    void SpeedButton3Click();
    std::optional<QString> frReport1GetValue(const QString& name) const override;
};

extern PvProtocolEditor* pvProtocolEditor;
