// One point of the shock-protection test by automatic disconnection: breaker, type, rated
// current In, disconnection current Ia = k x In, measured loop impedance Zs and its limit
// Za = 230 V / Ia (while type and In are chosen Za is computed and what is typed into it is put
// back silently). Warns when Zs exceeds Za (never refuses). For a new point "Losowo" fills an
// unmeasured Zs with a random value from the range of ZsRangeDialog. Serves the shock-protection lists
// of both protocol editors.
#pragma once
#include "platform/widgets/PointDialog.h"

#include <random>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

inline const QString kLoopWarning = QStringLiteral(
    "Wartość impedancji pętli zwarcia [Zs L-N] nie może być większa od dopuszczalnej wartości impedancji pętli "
    "zwarcia [Za]");
inline const QString kBadRangeMessage =
    QStringLiteral("Zakres losowania Zs L-N jest nieprawidłowy. Popraw go przyciskiem obok pola „Losowo”.");

class LoopImpedancePointDialog : public PointDialog {
    Q_OBJECT
public:
    explicit LoopImpedancePointDialog(QWidget* parent = nullptr);
    ~LoopImpedancePointDialog() override;

    QLineEdit* pointNameEdit = nullptr;      // "Badany punkt"
    QComboBox* breakerCombo = nullptr;  // "Wyłącznik" (editable)
    QComboBox* typeCombo = nullptr;  // "Typ"
    QComboBox* ratedCurrentCombo = nullptr;  // "In"
    QLineEdit* tripCurrentEdit = nullptr;      // Ia
    QLineEdit* loopImpedanceEdit = nullptr;      // Zs
    QLineEdit* limitEdit = nullptr;      // Za
    QComboBox* verdictCombo = nullptr;  // "Ocena"
    QCheckBox* randomCheck = nullptr;  // "Losowo"
    QToolButton* randomRangeButton = nullptr;
    QToolButton* lastPointButton = nullptr;  // the last point's name

    int tripFactor = 0;
    int ratedCurrent = 0;
    bool editing = false;
    QString lastPoint;

    // The caller's preparation of a new point (after the fields were cleared) and of an
    // existing one (after they were loaded).
    void prepareNew();
    void prepareEdit();

    void updateOkButton() override;  // updateLimit
    void updateLimit();
    void typeOrCurrentChosen();
    void editRandomRange();
    void repeatLastPoint();
    // Seeds the random source (tests).
    void seedRandom(unsigned seed) { random_.seed(seed); }

protected:
    void fieldEntered(QWidget* w) override;
    void okAccepted() override;

private:
    void warnWhenAboveLimit();
    std::mt19937 random_{std::random_device{}()};
};

extern LoopImpedancePointDialog* loopImpedancePointDialog;
