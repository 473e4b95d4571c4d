/*
 * Forms the base of the field dialogs. A subclass calls beginRows() for the grid, then endRows()
 * with its PointControl table, which adds the OK/Cancel row and binds the controls: each control's
 * change reruns updateOkButton(), and its focus-in events pass through eventFilter() to
 * fieldEntered(). setTable() limits edits to the field widths, while clearFields(), loadFrom() and
 * saveTo() move text through setControlText() and textOf(). done(mrOK) runs the enable check, the
 * text checks, the store and okAccepted() in that order, and returns early on any failure so the
 * dialog stays open.
 */
#include "platform/widgets/PointDialog.h"

#include "platform/data/CodePage.h"
#include "platform/data/Dataset.h"
#include "platform/data/FieldCaptions.h"
#include "platform/widgets/NumberField.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"
#include "platform/widgets/Guard.h"  // OK's store: its failure is shown, the dialog stays open

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// Dynamic property on a drop-down list that holds a stored text matching none of its items.
const char* kStoredText = "zelvoraStoredText";

bool isDropDownList(const QComboBox* c) { return !c->isEditable(); }
}  // namespace

PointDialog::PointDialog(const QString& objectName, QWidget* parent) : QDialog(parent)
{
    setObjectName(objectName);
}

QGridLayout* PointDialog::beginRows()
{
    // endRows() uses box_, so beginRows() must run before it.
    box_ = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    box_->addLayout(grid);
    return grid;
}

void PointDialog::endRows()
{
    box_->addLayout(okCancelRow(this, okButton, cancelButton, false));
    box_->setSizeConstraint(QLayout::SetFixedSize);
}

void PointDialog::endRows(ButtonCaptions captions, std::vector<PointControl> controls)
{
    endRows();
    // The captions are replaced after endRows() has created the buttons.
    if (captions == PlainButtons) {
        okButton->setText(QStringLiteral("OK"));
        cancelButton->setText(QStringLiteral("Anuluj"));
    }
    bindControls(std::move(controls));
}

void PointDialog::bindControls(std::vector<PointControl> controls)
{
    controls_ = std::move(controls);
    for (const PointControl& c : controls_) {
        if (auto* e = qobject_cast<QLineEdit*>(c.control))
            connect(e, &QLineEdit::textChanged, this, [this] { updateOkButton(); });
        else if (auto* cb = qobject_cast<QComboBox*>(c.control)) {
            // Both signals are wired so that the OK state follows whichever change the combo box
            // reports.
            connect(cb, &QComboBox::currentTextChanged, this, [this] { updateOkButton(); });
            connect(cb, &QComboBox::currentIndexChanged, this, [this] { updateOkButton(); });
        }
        watchEntering(c.control);
    }
}

void PointDialog::watchEntering(QWidget* w)
{
    w->installEventFilter(this);
}

QWidget* PointDialog::controlFor(const QString& field) const
{
    // Fields match case-insensitively, and the first match wins.
    for (const PointControl& c : controls_)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return c.control;
    return nullptr;
}

void PointDialog::setTable(const Dataset* ds)
{
    table_ = ds;
    // A null or closed table leaves the current length limits unchanged.
    if (!ds || !ds->active())
        return;
    for (const PointControl& c : controls_) {
        const int idx = ds->fieldIndex(c.field);
        if (idx < 0)
            continue;
        const int width = ds->table().field(idx).length;
        // Only line edits and editable combo boxes get a limit; drop-down lists are not limited.
        if (auto* e = qobject_cast<QLineEdit*>(c.control))
            e->setMaxLength(width);
        else if (auto* cb = qobject_cast<QComboBox*>(c.control); cb && cb->isEditable() && cb->lineEdit())
            cb->lineEdit()->setMaxLength(width);
    }
}

QString PointDialog::textOf(const QWidget* control) const
{
    if (auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    if (auto* cb = qobject_cast<const QComboBox*>(control)) {
        if (!isDropDownList(cb))
            return cb->currentText();
        if (cb->currentIndex() >= 0)
            return cb->currentText();
        // A drop-down list with no selection yields its kept text. For example, stored "X" that
        // matches no item gives index -1 and property "X", so textOf() returns "X" and saveTo()
        // writes it back.
        return cb->property(kStoredText).toString();
    }
    return {};
}

void PointDialog::setControlText(QWidget* control, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        e->setText(text);
        return;
    }
    auto* cb = qobject_cast<QComboBox*>(control);
    if (!cb)
        return;
    {
        // The combo box's signals are blocked, so its change handlers do not run. This is why
        // clearFields() and loadFrom() call updateOkButton() themselves.
        const QSignalBlocker block(cb);
        if (isDropDownList(cb)) {
            // Empty text clears the selection without searching the items.
            const int idx = text.isEmpty() ? -1 : cb->findText(text, Qt::MatchExactly);
            cb->setCurrentIndex(idx);
            // The text is kept only when no item matched. A match clears the property, so textOf()
            // then reports the selection, and the placeholder shows the kept text while nothing is
            // selected.
            const QString kept = idx < 0 ? text : QString();
            cb->setProperty(kStoredText, kept);
            cb->setPlaceholderText(kept);
        } else {
            // An editable box selects the matching item, or none (-1), then sets the edit text so
            // that text is shown even when it is not an item.
            cb->setCurrentIndex(cb->findText(text, Qt::MatchExactly));
            cb->setEditText(text);
        }
    }
    cb->update();
}

void PointDialog::clearFields()
{
    for (const PointControl& c : controls_)
        setControlText(c.control, QString());
    updateOkButton();
}

void PointDialog::loadFrom(const Dataset& ds)
{
    for (const PointControl& c : controls_)
        setControlText(c.control, ds.value(c.field));
    updateOkButton();
}

void PointDialog::saveTo(Dataset& ds) const
{
    for (const PointControl& c : controls_)
        ds.setValue(c.field, textOf(c.control));
}

void PointDialog::updateOkButton()
{
    // Before endRows() the button does not exist yet.
    if (!okButton)
        return;
    bool any = false;
    for (const PointControl& c : controls_)
        any = any || !textOf(c.control).isEmpty();
    okButton->setEnabled(any);
}

bool PointDialog::checkTexts()
{
    for (const PointControl& c : controls_) {
        // Without an open table, or for a field the table lacks, width stays 0 and the default
        // code page is passed.
        int width = 0;
        CodePage codePage;
        if (table_ && table_->active()) {
            const int idx = table_->fieldIndex(c.field);
            if (idx >= 0)
                width = table_->table().field(idx).length;
            codePage = table_->table().codePage();
        }
        QString error = unstorableTextMessage(codePage, c.caption, textOf(c.control), width);
        const auto* edit = qobject_cast<const QLineEdit*>(c.control);
        // The number check runs only for non-empty line edits whose text already passed the
        // storability check.
        if (error.isEmpty() && edit && !edit->text().isEmpty() && !fieldValid(edit))
            error = notANumberMessage(c.caption);
        // The first refused control stops the loop.
        if (!error.isEmpty()) {
            ui().message(error);
            c.control->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

void PointDialog::done(int r)
{
    if (r == mrOK) {
        // A disabled OK ignores done(mrOK).
        if (okButton && !okButton->isEnabled())
            return;
        if (!checkTexts())
            return;
        // The store runs only after every check has passed.
        if (store_ && !guarded(store_))
            return;
        okAccepted();
    }
    QDialog::done(r);
}

// Routing through done() sends Esc and window closing down the same path, with mrCancel.
void PointDialog::reject() { done(mrCancel); }

bool PointDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Only user moves count. For example, checkTexts() focuses a control with
        // OtherFocusReason, which does not call fieldEntered().
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
            reason == Qt::ShortcutFocusReason)
            if (auto* w = qobject_cast<QWidget*>(watched))
                fieldEntered(w);
    }
    return QDialog::eventFilter(watched, event);
}
