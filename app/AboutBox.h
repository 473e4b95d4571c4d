// The about box "O programie".
#pragma once
#include "core/ProgramInfo.h"

#include <QDialog>

class QLabel;
class QPushButton;

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    QLabel* sidePictureLabel;
    // The constructor creates every label; makerAddressLabel carries the dialog's event filter and
    // versionLabel gets its text from showVersion.
    QLabel *titleLabel, *editionLabel, *makerAddressLabel, *teamLabel, *versionLabel, *contactLabel, *rightsLabel;
    QPushButton* closeButton;

    void showVersion();
    void closeBox();
    void openMakerAddress();
    void underlineMakerAddress();
    void plainMakerAddress();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

// Initialised to null in AboutBox.cpp.
extern AboutBox* aboutBox;
