/*
 * Keeps a plain-text editor in step with one field of a Dataset. load copies the field into the
 * editor whenever the dataset's data, open state or edit state changes, unless a typed change is
 * pending. The first change typed after a load sets modified_ and starts the dataset's edit.
 * updateRecord runs on focus loss and through the dataset's update hook; it checks the text
 * against the table's code page, turns line breaks back into CR LF and writes the field. loading_
 * keeps load's own setPlainText from counting as typing.
 */
#include "platform/widgets/DbMemo.h"

#include "core/Errors.h"
#include "platform/data/Dataset.h"
#include "platform/data/FieldCaptions.h"
#include "platform/widgets/Guard.h"

#include <QFocusEvent>

DbMemo::DbMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus instead of going into the text.
    setTabChangesFocus(true);
    // Every text change reaches typed, including the one made by load's setPlainText.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { guarded([this] { typed(); }); });
}

void DbMemo::bind(Dataset* ds, const QString& field, const QString& caption)
{
    ds_ = ds;
    field_ = field;
    caption_ = caption;
    connect(ds_, &Dataset::dataChange, this, [this] { load(); });
    connect(ds_, &Dataset::afterOpen, this, [this] { load(); });
    connect(ds_, &Dataset::afterClose, this, [this] { load(); });
    // Returning to browse or closing drops a pending flag, so the stored text shows again after a
    // cancel; in edit or insert with typed text, nothing is reloaded.
    connect(ds_, &Dataset::stateChanged, this, [this] {
        if (ds_->state() == Dataset::State::Browse || ds_->state() == Dataset::State::Inactive || !modified_) {
            modified_ = false;
            load();
        }
    });
    ds_->addUpdateHook(this, [this] { updateRecord(); });
    load();
}

void DbMemo::load()
{
    // A pending typed text is never overwritten by a reload.
    if (modified_)
        return;
    QString text;
    // An empty dataset in browse shows an empty text, but an insert on an empty table reads the
    // new record.
    if (ds_ && ds_->active() && (!ds_->isEmpty() || ds_->state() != Dataset::State::Browse))
        text = ds_->value(field_);
    // Stored "a\r\nb" shows as "a\nb"; updateRecord converts it back.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Equal text skips setPlainText, so the cursor stays and textChanged does not fire.
    if (text == toPlainText())
        return;
    loading_ = true;
    setPlainText(text);
    loading_ = false;
}

void DbMemo::typed()
{
    // Only the first change after a load does anything; later keystrokes return here.
    if (loading_ || modified_ || !ds_ || !ds_->active())
        return;
    modified_ = true;
    ds_->edit();  // a new record when the table is empty
}

void DbMemo::updateRecord()
{
    if (!modified_ || !ds_ || ds_->state() == Dataset::State::Browse || ds_->state() == Dataset::State::Inactive)
        return;
    QString text = toPlainText();
    // The throw comes before anything is written and leaves modified_ set, so the typed text stays
    // and is checked again next time.
    const QString error = unstorableTextMessage(ds_->table().codePage(), caption_, text);
    if (!error.isEmpty())
        throw AppError(error);
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (text != ds_->value(field_))
        ds_->setValue(field_, text);
    modified_ = false;
}

void DbMemo::focusOutEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusOutEvent(e);
    // Focus taken by a message box or another window is not leaving the editor.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    guarded([this] { updateRecord(); });
}
