// The editor dialog of one table row: a column of labelled edit boxes, each bound to a field,
// with OK and Anuluj. Registers preset or load it, show it modally and on OK write it back.
//
// Contract:
// - The edits are named "edit" + their field ("edit_naz_klien"), edit(1)..edit(N) in the order
//   of the field list; okButton "&OK" (default, result 1, disabled until updateOkButton enables
//   it) and cancelButton "&Anuluj" (Esc, close box: result 2).
// - limitTo() limits every edit to the width of its character field in the given table, so a
//   text typed here always fits the field whole, and takes the table's code page for OK's check.
// - OK with a text holding a character the table cannot store shows a message and keeps the
//   dialog open; nothing is lost.
// - Changing any edit (also from code) runs updateOkButton().
// - Key rules of number fields (app/NumberField.h) are attached by the subclass to edit(n).
#pragma once
#include "platform/data/CodePage.h"

#include <QDialog>
#include <QString>
#include <vector>

class Dataset;
class QLineEdit;
class QPushButton;

struct EditorField {
    QString field;     // table field the edit stands for
    QString caption;   // label text
    QString group;     // heading of the group the edit sits in; empty: no group
    bool upperCase = true;
    QString suffix;    // unit label after the edit ("zł", "%"); empty: none
};

class FieldEditor : public QDialog {
    Q_OBJECT
public:
    FieldEditor(const QString& objectName, const QString& caption, std::vector<EditorField> fields,
                QWidget* parent = nullptr);

    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    int editCount() const { return static_cast<int>(edits_.size()); }
    QLineEdit* edit(int n) const;                 // 1-based, in field order; nullptr outside
    QLineEdit* editFor(const QString& field) const;  // nullptr when no edit stands for it
    const std::vector<EditorField>& fields() const { return fields_; }

    // Empties every edit (an add starts here); subclasses preset their defaults.
    virtual void clearFields();
    // Every edit := its field of the current row of `ds`.
    virtual void loadFrom(const Dataset& ds);
    // Every field of the row being changed in `ds` := its edit, in field order.
    virtual void saveTo(Dataset& ds) const;
    // Limits every edit to the width of its character field in `ds` (open).
    void limitTo(const Dataset& ds);

    // OK is enabled exactly while at least one edit holds text.
    virtual void updateOkButton();
    virtual void focusFirstField();

    void done(int r) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::vector<EditorField> fields_;
    std::vector<QLineEdit*> edits_;
    CodePage codePage_;  // the table's, from limitTo()
};
