// "Wyłącznik P.Poż.": one DC fire switch of a photovoltaic protocol.
#pragma once
#include "platform/widgets/PointDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class TForm44 : public PointDialog {
    Q_OBJECT
public:
    explicit TForm44(QWidget* parent = nullptr);
    ~TForm44() override;
    QLineEdit* Edit1 = nullptr;
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr;
};

extern TForm44* Form44;
