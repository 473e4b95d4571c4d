// "Ustaw zakres Zs L-N [Ω]": the bounds of the random loop impedance of TForm23, kept for the
// whole run (0,65 .. 0,92 at start).
#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

class TForm24 : public QDialog {
    Q_OBJECT
public:
    explicit TForm24(QWidget* parent = nullptr);
    ~TForm24() override;
    QLineEdit* Edit1 = nullptr;  // "Początek"
    QLineEdit* Edit2 = nullptr;  // "Koniec"
    QPushButton* Button1 = nullptr;
    void reject() override;
};

extern TForm24* Form24;
