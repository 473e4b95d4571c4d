// The quantity dialog "Podaj ilość" shared by the job materials, the stock, the material
// editor, orders, valuation requests and offers. Use: optionally set the caption
// (setWindowTitle; callers that set none get the last caller's caption) and quantityEdit's text, show
// it through ui().showModal(quantityDialog), and on mrOK read quantity(). quantityEdit takes digits and the
// comma only; OK is enabled exactly while quantityEdit holds a number ("", "," or "1,2,3" keep it
// disabled, without a message).
#pragma once
#include "core/Money.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class QuantityDialog : public QDialog {
    Q_OBJECT
public:
    explicit QuantityDialog(QWidget* parent = nullptr);
    ~QuantityDialog() override;

    QLabel* quantityLabel = nullptr;
    QLineEdit* quantityEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    // quantityEdit as a number; MoneyError when it holds none (never after OK).
    Decimal quantity() const;

    void focusFirstField();
    void updateOkButton();

    void reject() override;  // Esc and the close box: modal result 2

protected:
    void showEvent(QShowEvent* e) override;
};

extern QuantityDialog* quantityDialog;
