// "Biblioteka": opened only from the developer test window.
#pragma once
#include <QDialog>

class QPushButton;
class QToolButton;

class TForm46 : public QDialog {
    Q_OBJECT
public:
    explicit TForm46(QWidget* parent = nullptr);
    QPushButton* Button1;
    QToolButton* SpeedButton1;
};

extern TForm46* Form46;
