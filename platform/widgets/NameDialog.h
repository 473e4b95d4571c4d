// The one-line name dialog shared by many callers (new job, document names, switchboards,
// offers). Use: set the caption (setWindowTitle) and nameEdit's text, show it through
// ui().showModal(nameDialog), and read nameEdit->text() only when the result is mrOK. Caption and text
// stay as the last caller left them. OK is enabled exactly while the text is not empty; letters
// are turned into upper case as typed.
#pragma once
#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class NameDialog : public QDialog {
    Q_OBJECT
public:
    explicit NameDialog(QWidget* parent = nullptr);
    ~NameDialog() override;

    QLabel* nameLabel = nullptr;
    QLineEdit* nameEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void focusFirstField();
    void updateOkButton();

    void reject() override;  // Esc and the close box: modal result 2

protected:
    void showEvent(QShowEvent* e) override;
};

extern NameDialog* nameDialog;
