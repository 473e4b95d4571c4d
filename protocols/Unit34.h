// "Pomoc [Współczynnik korekcyjny]": the table of the correction factor kg of earthing
// measurements, by electrode, soil resistivity and soil moisture.
#pragma once
#include <QDialog>

class QTableWidget;

class TForm34 : public QDialog {
    Q_OBJECT
public:
    explicit TForm34(QWidget* parent = nullptr);
    ~TForm34() override;
    QTableWidget* Image1 = nullptr;
};

extern TForm34* Form34;
