// "Rozdzielnica elektryczna": the entry dialog of a switchboard's layout. It holds values
// only: the caller fills it (clear() or load()), shows it through ui().showModal(switchboardEntryDialog) and on
// mrOK reads entry().
//
// Contract:
// - OK is enabled exactly while Oznaczenie, Numer obwodu, Opis and Parametrty modułu all hold
//   text and a type or a width is chosen; it is evaluated after every change.
// - "Moduł" enables the width list; "ZUG" disables it and clears its choice.
// - The four edits keep the case as typed and take at most 100 characters (the width of their
//   fields). OK refuses, with a message naming the field and the dialog left open with
//   everything typed, a text that the table cannot store (a character outside Windows-1250).
#pragma once
#include "core/SwitchboardLayout.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class SwitchboardEntryDialog : public QDialog {
    Q_OBJECT
public:
    explicit SwitchboardEntryDialog(QWidget* parent = nullptr);
    ~SwitchboardEntryDialog() override;

    QLineEdit* designationEdit = nullptr;      // "Oznaczenie"          _ozn
    QLineEdit* circuitNumberEdit = nullptr;      // "Numer obwodu"        _nr_obwodu
    QLineEdit* descriptionEdit = nullptr;      // "Opis"                _opis
    QLineEdit* parametersEdit = nullptr;      // "Parametrty modułu"   _parametry
    QComboBox* typeCombo = nullptr;  // "Typ pola": "Moduł", "ZUG"
    QComboBox* widthCombo = nullptr;  // "Ilość zajmowanych pól przez moduł": "1".."4"
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    // Empty edits, no type, no width, the width list disabled.
    void clear();
    // The entry's texts; each list selects the item equal to its text (none when no item is);
    // then the type rule runs (width list enabled for "Moduł", disabled and cleared for "ZUG").
    void load(const switchboard::Entry& e);
    // The six field texts: the edits, the chosen type's text and the chosen width's text
    // (empty when none is chosen).
    switchboard::Entry entry() const;

    // The OK rule.
    void updateOkButton();
    // Type chosen: the width list follows the type, then the OK rule.
    void typeChosen();

    void done(int r) override;
    void reject() override;  // Esc and the close box: modal result 2

private:
    QString captionOf(QWidget* w) const;
};

extern SwitchboardEntryDialog* switchboardEntryDialog;
