// One earthing-resistance point: Rs, the correction factor kg, Rs' = Rs x kg computed when the
// user enters its field (while Rs' is empty or still holds the computed value), Ra, continuity
// and the verdict. "?" shows the table of correction factors (TForm34). Serves the earthing
// lists of both protocol editors.
#pragma once
#include "platform/PointDialog.h"

class QComboBox;
class QLineEdit;
class QToolButton;

inline const QString kRsKgMessage = QStringLiteral("Brak poprawnie wpisanych wartości w polach Rs i kg.");

class TForm26 : public PointDialog {
    Q_OBJECT
public:
    explicit TForm26(QWidget* parent = nullptr);
    ~TForm26() override;
    QLineEdit* Edit[6] = {};  // Edit1 .. Edit5 by number
    QComboBox* ComboBox1 = nullptr;  // "Ciągłość"
    QComboBox* ComboBox2 = nullptr;  // "Ocena"
    QToolButton* SpeedButton1 = nullptr;  // "?"

    void loadFrom(const Dataset& ds) override;
    void clearFields() override;
    // Rs' from Rs and kg; the message when they are not numbers (Rs' unchanged).
    void ComputeRsCorrected();

protected:
    void fieldEntered(QWidget* w) override;

private:
    QString computed_;  // the Rs' text the rule gave last (or the loaded row's rule result)
};

extern TForm26* Form26;
