// The splash window: created at start-up like every window, never shown.
#pragma once
#include <QDialog>

class QLabel;

class TForm33 : public QDialog {
    Q_OBJECT
public:
    explicit TForm33(QWidget* parent = nullptr);
    QLabel *Image1, *Label3, *Label5, *Label7, *Label8;
    void FormCreate();
};

extern TForm33* Form33;
