// "Ustaw zakres Zs L-N [Ω]": the bounds of the random loop impedance of LoopImpedancePointDialog, kept for the
// whole run (0,65 .. 0,92 at start).
#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

class ZsRangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit ZsRangeDialog(QWidget* parent = nullptr);
    ~ZsRangeDialog() override;
    QLineEdit* rangeStartEdit = nullptr;  // "Początek"
    QLineEdit* rangeEndEdit = nullptr;  // "Koniec"
    QPushButton* okButton = nullptr;
    void reject() override;
};

extern ZsRangeDialog* zsRangeDialog;
