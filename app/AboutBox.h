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
    static QString MakerAddress() { return makerAddress(); }

    QLabel* Image1;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label6, *Label7, *Label8;
    QPushButton* Button1;

    void FormCreate();
    void Button1Click();
    void Label3Click();
    void Label3MouseEnter();
    void Label3MouseLeave();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

extern AboutBox* aboutBox;
