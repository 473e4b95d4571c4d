// "Inwerter fotowoltaiczny": one inverter of a photovoltaic protocol (texts and choices only).
#pragma once
#include "platform/widgets/PointDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class TForm42 : public PointDialog {
    Q_OBJECT
public:
    explicit TForm42(QWidget* parent = nullptr);
    ~TForm42() override;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr;
};

extern TForm42* Form42;
