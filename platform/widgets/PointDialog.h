// The base of the measurement-point dialogs: a table of {field, control, caption}, the moves
// between a table row and the controls, the OK rule, the check of every text at OK, and the
// "on entering a field" hook.
//
// Contract:
// - Controls are QLineEdit or QComboBox. clearFields() empties every control (a drop-down list
//   loses its selection). loadFrom() sets every control from its field of the current row: an
//   edit by its text (its change handlers run), a list by selecting the item of that text with
//   its signals blocked. A stored text that is no item of a drop-down list is kept: the list
//   shows it greyed and without a selection, and saveTo() writes it back unchanged unless the
//   user chose an item.
// - updateOkButton(): okButton is enabled while at least one control holds text.
// - OK (done(1)) first checks every text against its field: not wider than the field, and
//   every character storable in Windows-1250; a number field (NumberField) that is not empty
//   must read as a number ("1,2,3" does not). A refused text gives a message naming the
//   control's caption; the dialog stays open with everything typed, the control focused.
//   Then the store set with setStore() runs: a failed store is shown and the dialog stays open.
// - fieldEntered() runs when the user moves into a control (Tab, Shift+Tab, mouse, short-cut),
//   never when the focus comes back from a closed message box or another window, nor when the
//   program sets the focus.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class Dataset;
class QComboBox;
class QLineEdit;
class QPushButton;
class QGridLayout;
class QVBoxLayout;

struct PointControl {
    QString field;
    QWidget* control = nullptr;  // QLineEdit or QComboBox
    QString caption;             // as the label reads, for messages
};

class PointDialog : public QDialog {
    Q_OBJECT
public:
    explicit PointDialog(const QString& objectName, QWidget* parent = nullptr);

    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    const std::vector<PointControl>& controls() const { return controls_; }
    QWidget* controlFor(const QString& field) const;

    // The table whose row the dialog shows: its widths limit the edits and are checked at OK.
    void setTable(const Dataset* ds);

    virtual void clearFields();
    virtual void loadFrom(const Dataset& ds);
    virtual void saveTo(Dataset& ds) const;
    virtual void updateOkButton();

    // The text a control stands for (an edit's text; a list's chosen item, or the stored text
    // it keeps).
    QString textOf(const QWidget* control) const;
    // Sets a control as loadFrom() does.
    void setControlText(QWidget* control, const QString& text);

    // What OK stores, run after the checks (the list that shows the dialog sets it; null: none).
    // When it fails, the error is shown and the dialog stays open with everything typed.
    void setStore(std::function<void()> store) { store_ = std::move(store); }

    void done(int r) override;
    void reject() override;

protected:
    // Call once the controls exist: remembers them, wires their change to updateOkButton and
    // watches their focus.
    void bindControls(std::vector<PointControl> controls);
    // Also watches `w` for the user's moves into it (a control outside the field table).
    void watchEntering(QWidget* w);
    // The user moved into `w`.
    virtual void fieldEntered(QWidget* w) { Q_UNUSED(w); }
    // OK passed its checks; the dialog closes with OK right after.
    virtual void okAccepted() {}
    // The dialog's layout: a column that starts with the grid of rows returned here; what
    // goes under the rows is added to dialogBox().
    QGridLayout* beginRows();
    QVBoxLayout* dialogBox() const { return box_; }
    // Ends the column with "&OK" and "&Anuluj" at the right; the dialog keeps the size of
    // what it shows.
    void endRows();
    // The constructor's tail: endRows(), then bindControls(`controls`). PlainButtons: the
    // buttons read "OK" and "Anuluj" (no short-cut letters, as the photovoltaic dialogs).
    enum ButtonCaptions { MnemonicButtons, PlainButtons };
    void endRows(std::vector<PointControl> controls) { endRows(MnemonicButtons, std::move(controls)); }
    void endRows(ButtonCaptions captions, std::vector<PointControl> controls);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checkTexts();
    std::vector<PointControl> controls_;
    const Dataset* table_ = nullptr;
    std::function<void()> store_;
    QVBoxLayout* box_ = nullptr;
};
