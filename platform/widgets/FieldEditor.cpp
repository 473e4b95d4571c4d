/*
 * Builds a modal dialog with one labelled QLineEdit per EditorField, in field order, grouping
 * consecutive fields under shared headings. edits_ runs parallel to fields_, so index i links an
 * edit to its field in loadFrom, saveTo, limitTo and done. limitTo should run before OK's check,
 * since it supplies the code page that done() checks each text against. Every text change re-runs
 * updateOkButton.
 */
#include "platform/widgets/FieldEditor.h"

#include "platform/data/Dataset.h"
#include "platform/data/FieldCaptions.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FieldEditor::FieldEditor(const QString& objectName, const QString& caption, std::vector<EditorField> fields,
                         QWidget* parent)
    : QDialog(parent), fields_(std::move(fields))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    QString currentGroup;
    QFormLayout* form = nullptr;
    for (size_t i = 0; i < fields_.size(); ++i) {
        const EditorField& f = fields_[i];
        // A new form starts whenever the group differs from the previous field's. For groups "",
        // "A", "A", "" the result is a plain form, box "A" with two rows, then another plain form.
        if (!form || f.group != currentGroup) {
            currentGroup = f.group;
            form = new QFormLayout;
            if (f.group.isEmpty()) {
                layout->addLayout(form);
            } else {
                auto* box = new QGroupBox(f.group, this);
                box->setLayout(form);
                layout->addWidget(box);
            }
        }
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edit") + fields_[i].field);
        edit->setMinimumWidth(320);
        if (f.upperCase)
            forceUpperCase(edit);
        // textChanged fires for setText from code too, so loadFrom and clearFields also refresh
        // OK.
        connect(edit, &QLineEdit::textChanged, this, handler([this] { updateOkButton(); }));
        edits_.push_back(edit);
        QLabel* label = captionFor(edit, f.caption, this);
        if (f.suffix.isEmpty()) {
            form->addRow(label, edit);
        } else {
            auto* row = new QHBoxLayout;
            row->addWidget(edit);
            row->addWidget(new QLabel(f.suffix, this));
            form->addRow(label, row);
        }
    }

    QHBoxLayout* buttons = okCancelRow(this, okButton, cancelButton, false);
    layout->addLayout(buttons);
}

QLineEdit* FieldEditor::edit(int n) const
{
    // The index is 1-based: for 3 edits, 1..3 are valid, and 0 or 4 gives nullptr.
    return n >= 1 && n <= editCount() ? edits_[static_cast<size_t>(n - 1)] : nullptr;
}

QLineEdit* FieldEditor::editFor(const QString& field) const
{
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return edits_[i];
    return nullptr;
}

void FieldEditor::clearFields()
{
    for (QLineEdit* e : edits_)
        e->clear();
}

void FieldEditor::loadFrom(const Dataset& ds)
{
    for (size_t i = 0; i < fields_.size(); ++i)
        edits_[i]->setText(ds.value(fields_[i].field));
}

void FieldEditor::saveTo(Dataset& ds) const
{
    for (size_t i = 0; i < fields_.size(); ++i)
        ds.setValue(fields_[i].field, edits_[i]->text());
}

void FieldEditor::limitTo(const Dataset& ds)
{
    codePage_ = ds.table().codePage();
    for (size_t i = 0; i < fields_.size(); ++i) {
        const int f = ds.fieldIndex(fields_[i].field);
        // Fields missing from the table or not of type 'C' get 32767, QLineEdit's own default
        // limit. Example: a 'C' field of length 40 gives 40.
        const bool isChar = f >= 0 && ds.table().field(f).type == 'C';
        edits_[i]->setMaxLength(isChar ? ds.table().field(f).length : 32767);
    }
}

void FieldEditor::updateOkButton()
{
    bool any = false;
    for (QLineEdit* e : edits_)
        any = any || !e->text().isEmpty();
    okButton->setEnabled(any);
}

void FieldEditor::focusFirstField()
{
    if (!edits_.empty())
        edits_.front()->setFocus();
}

void FieldEditor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // focusFirstField is virtual, so it runs through guarded.
    guarded([this] { focusFirstField(); });
}

void FieldEditor::done(int r)
{
    // Only OK is checked, and fields are checked in order: the first text that cannot be stored
    // gets the message and the focus, and the dialog stays open. Cancel closes without checking.
    if (r == mrOK) {
        for (size_t i = 0; i < fields_.size(); ++i) {
            const QString error = unstorableTextMessage(codePage_, fields_[i].caption, edits_[i]->text());
            if (!error.isEmpty()) {
                ui().message(error);
                edits_[i]->setFocus();
                return;
            }
        }
    }
    QDialog::done(r);
}

void FieldEditor::reject()
{
    // Esc and the close box go through done() with mrCancel, so they skip the storability check.
    done(mrCancel);
}
