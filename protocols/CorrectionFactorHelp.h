// "Pomoc [Współczynnik korekcyjny]": the table of the correction factor kg of earthing
// measurements, by electrode, soil resistivity and soil moisture.
#pragma once
#include <QDialog>

class QTableWidget;

class CorrectionFactorHelp : public QDialog {
    Q_OBJECT
public:
    explicit CorrectionFactorHelp(QWidget* parent = nullptr);
    ~CorrectionFactorHelp() override;
    QTableWidget* factorsGrid = nullptr;
};

extern CorrectionFactorHelp* correctionFactorHelp;
