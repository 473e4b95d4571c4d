// The developer test window "Form39" (reached only from an invisible button) and "Biblioteka".
#pragma once
#include <QDialog>
#include <QPointer>
#include <QToolButton>
#include <array>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

class DeveloperTestWindow : public QDialog {
    Q_OBJECT
public:
    explicit DeveloperTestWindow(QWidget* parent = nullptr);

    QPushButton *createButtonsButton, *removeButtonsButton, *createColumnButton, *removeFsb2Button, *createByNumberButton;
    QLineEdit* numberEdit;
    QScrollArea* columnsScrollArea;
    QGroupBox* buttonsGroupBox;
    QToolButton *libraryButton, *draggedButton;

    void createButtons();
    void removeButtons();
    void createColumn();
    void removeFsb2();
    void createButtonByNumber();
    void showLibrary();
    void dragButton(Qt::MouseButtons buttons, int x);

    // The five run-time buttons; a removed button's slot reads as empty.
    QToolButton* slot(int i) const { return slots_[static_cast<size_t>(i)]; }
    int columnPanels() const { return panels_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void createButton(int i);
    std::array<QPointer<QToolButton>, 5> slots_;
    int panels_ = 0;
};

extern DeveloperTestWindow* developerTestWindow;
