// One earthing-resistance point: Rs, the correction factor kg, Rs' = Rs x kg, Ra, continuity
// and the verdict. "?" (F1, out of the Tab chain) shows the table of correction factors
// (CorrectionFactorHelp). Serves the earthing lists of both protocol editors.
//
// Rs' always stands for the Rs and kg shown:
// - entering Rs' (Tab from kg, mouse) computes it while it is empty, still holds the computed
//   value, or was typed for other Rs and kg; Rs or kg not numbers: the message, Rs' unchanged;
// - a Rs' typed by hand (or loaded with the point) is kept only while Rs and kg stay as they
//   were: a change of either recomputes it at once;
// - OK while Rs' holds a value for other Rs and kg that cannot be recomputed (kg emptied) gives
//   the message and keeps the dialog open.
#pragma once
#include "platform/widgets/PointDialog.h"

#include <QStringList>

class QComboBox;
class QLineEdit;
class QToolButton;

inline const QString kRsKgMessage = QStringLiteral("Brak poprawnie wpisanych wartości w polach Rs i kg.");

class EarthingPointDialog : public PointDialog {
    Q_OBJECT
public:
    explicit EarthingPointDialog(QWidget* parent = nullptr);
    ~EarthingPointDialog() override;
    QLineEdit* pointNameEdit = nullptr;    // "Badany punkt"
    QLineEdit* rsEdit = nullptr;           // Rs
    QLineEdit* kgEdit = nullptr;           // kg
    QLineEdit* rsCorrectedEdit = nullptr;  // Rs'
    QLineEdit* raEdit = nullptr;           // Ra
    QComboBox* continuityCombo = nullptr;  // "Ciągłość"
    QComboBox* verdictCombo = nullptr;  // "Ocena"
    QToolButton* helpButton = nullptr;  // "?"

    void loadFrom(const Dataset& ds) override;
    void clearFields() override;
    void done(int r) override;
    // Rs' from Rs and kg; the message when they are not numbers (Rs' unchanged).
    void computeRsCorrected();

protected:
    void fieldEntered(QWidget* w) override;

private:
    QStringList basis() const;  // Rs and kg as shown
    void basisChanged();
    void setComputed(const QString& text);
    QString computed_;   // the Rs' text the rule gave last (or the loaded row's rule result)
    QStringList basis_;  // the Rs and kg the Rs' shown stands for
    bool loading_ = false;
};

extern EarthingPointDialog* earthingPointDialog;
