/*
 * Implements the number field behaviour: a NumberField child object installed as an event filter
 * on its QLineEdit. It checks each key press, input-method commit, paste and context-menu paste
 * before the edit sees it, and reacts to text changes and focus loss afterwards. Input passes
 * three checks in turn. separatorRefusal messages any comma or point the kind does not take,
 * allowed filters single characters, and refusal judges the resulting text. WorkedOutValue counts
 * failures so that a message about a value that cannot be held appears once, until a value is
 * worked out again.
 */
#include "platform/widgets/NumberField.h"

#include "core/ValueMessages.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/UiServices.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>

namespace {
// These are characters below space, plus DEL. Keys whose text consists only of them, such as
// Backspace or Ctrl short-cuts, are left to the edit.
bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

bool allDigits(const QString& t)
{
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

NumberField* attach(QLineEdit* edit, NumberField::Kind kind, const QString& refill, bool price = false)
{
    // The old behaviour is deleted first, which keeps one behaviour per edit; `of` relies on this
    // when it returns the direct child it finds.
    delete NumberField::of(edit);
    return new NumberField(edit, kind, refill, price);
}
}  // namespace

NumberField::NumberField(QLineEdit* edit, Kind kind, const QString& refill, bool price)
    : QObject(edit), edit_(edit), kind_(kind), refill_(refill), price_(price)
{
    // Drops are turned off because eventFilter does not check dropped text. As a child of the
    // edit, the behaviour is deleted along with it.
    edit_->setAcceptDrops(false);
    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::textChanged, this, handler([this] { textChanged(); }));
}

NumberField* NumberField::of(const QLineEdit* edit)
{
    // Only direct children are searched, so a behaviour attached to a nested edit is not found
    // through its parent.
    return edit ? edit->findChild<NumberField*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool NumberField::isValid() const
{
    const QString t = edit_->text();
    switch (kind_) {
    case Kind::Amount:
    case Kind::Quantity:
    case Kind::Measurement: return parseDecimal(t).has_value();
    case Kind::Vat: return parseVatPercent(t).has_value();
    case Kind::WholeNumber: return !t.isEmpty() && allDigits(t);
    // A tax number is never checked, so any text, even an empty one, counts as valid.
    case Kind::TaxNumber: return true;
    }
    return false;
}

bool NumberField::tooLarge() const
{
    return (kind_ == Kind::Amount || kind_ == Kind::Quantity || kind_ == Kind::Measurement) && tooLargeNumber(edit_->text());
}

Decimal NumberField::value() const { return readDecimal(edit_->text()); }

int NumberField::percent() const { return readVatPercent(edit_->text()); }

void NumberField::showEmpty()
{
    // noRefill_ stops textChanged from putting the refill back into the emptied text. changed() is
    // still emitted.
    noRefill_ = true;
    edit_->clear();
    noRefill_ = false;
}

bool NumberField::allowed(QChar c) const
{
    if (c >= u'0' && c <= u'9')
        return true;
    switch (kind_) {
    case Kind::Amount:
    case Kind::Quantity:
    case Kind::Measurement: return c == u',';
    case Kind::TaxNumber: return c == u'-';
    case Kind::Vat:
    case Kind::WholeNumber: return false;
    }
    return false;
}

QString NumberField::textWith(const QString& inserted) const
{
    QString t = edit_->text();
    int pos = edit_->cursorPosition();
    if (edit_->hasSelectedText()) {
        pos = edit_->selectionStart();
        // The selection is replaced by the insertion, as typing over it would. Example: "12,50"
        // with "50" selected and "7" inserted gives "12,7".
        t.remove(pos, edit_->selectedText().size());
    }
    t.insert(pos, inserted);
    return t;
}

QString NumberField::refusal(const QString& inserted) const
{
    const QString t = textWith(inserted);
    // Only a non-empty, all-digit text is checked, so partial text is never refused here. Example:
    // "15" with "0" typed after it gives "150", which is refused when parseVatPercent yields no
    // rate for it.
    if (kind_ == Kind::Vat && !t.isEmpty() && allDigits(t) && !parseVatPercent(t))
        return badVatRateMessage(t);
    if (kind_ == Kind::Measurement && t.count(QLatin1Char(',')) > 1)
        return kOneCommaMessage;
    if (kind_ == Kind::Amount || kind_ == Kind::Quantity || kind_ == Kind::Measurement) {
        const qsizetype comma = t.indexOf(QLatin1Char(','));
        // Digits after the first comma are counted only when there is no second comma, so a
        // two-comma text is left to the other rules. Example: "1,2345" plus "6" makes five
        // decimals, more than kMaxDecimals, and is refused.
        if (comma >= 0 && t.size() - comma - 1 > kMaxDecimals &&
            t.indexOf(QLatin1Char(','), comma + 1) < 0)
            return kTooManyDecimalsMessage;
    }
    return {};
}

QString NumberField::separatorRefusal(const QString& typed) const
{
    for (QChar c : typed) {
        // Only a comma or point that the kind does not allow produces a message; other disallowed
        // characters are dropped silently later. Example: "." in an amount field gives
        // kUseCommaMessage.
        if ((c != u',' && c != u'.') || allowed(c))
            continue;
        switch (kind_) {
        case Kind::Amount:
        case Kind::Quantity:
        case Kind::Measurement: return kUseCommaMessage;
        case Kind::Vat: return kBadVatMessage;
        case Kind::WholeNumber: return kWholeNumberMessage;
        case Kind::TaxNumber: return {};
        }
    }
    return {};
}

bool NumberField::insertFiltered(const QString& text)
{
    // A read-only edit refuses the paste without a message.
    if (edit_->isReadOnly())
        return false;
    if (const QString why = separatorRefusal(text); !why.isEmpty()) {
        ui().message(why);
        return false;
    }
    QString kept;
    // Disallowed characters are stripped before refusal runs. Example: a pasted "12 500" is
    // checked and inserted as "12500".
    for (QChar c : text)
        if (allowed(c))
            kept += c;
    if (kept.isEmpty())
        return false;
    if (const QString why = refusal(kept); !why.isEmpty()) {
        ui().message(why);
        return false;
    }
    // QLineEdit::insert replaces any selection, which is what textWith assumed when it built the
    // text for refusal.
    edit_->insert(kept);
    return true;
}

bool NumberField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (edit_->isReadOnly())
            return false;  // the edit takes no text: nothing to refuse
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->matches(QKeySequence::Paste)) {
            // A paste by key goes through insertFiltered, and the key is always consumed, even
            // when nothing was inserted.
            guarded([this] { insertFiltered(QGuiApplication::clipboard()->text()); });
            return true;
        }
        const QString t = ke->text();
        // A key whose text consists only of control characters passes to the edit unchecked.
        if (t.isEmpty() || std::all_of(t.begin(), t.end(), isControl))
            return false;  // Backspace, Delete, arrows, short-cuts
        if (const QString why = separatorRefusal(t); !why.isEmpty()) {
            guarded([&why] { ui().message(why); });
            return true;
        }
        // A disallowed character is swallowed without a message; the separator case was already
        // handled above.
        for (QChar c : t)
            if (!isControl(c) && !allowed(c))
                return true;
        if (const QString why = refusal(t); !why.isEmpty()) {
            guarded([&why] { ui().message(why); });
            return true;
        }
        return false;
    }
    case QEvent::InputMethod: {
        const QString t = static_cast<QInputMethodEvent*>(event)->commitString();
        // A commit string is refused as a whole, without a message, when any of its characters is
        // disallowed or refusal objects to the text it would make.
        return std::any_of(t.begin(), t.end(), [this](QChar c) { return !allowed(c); }) || !refusal(t).isEmpty();
    }
    case QEvent::ContextMenu: {
        // The edit's own menu, with a paste that keeps to the field's characters.
        QMenu menu;
        const bool writable = !edit_->isReadOnly();
        const bool selected = edit_->hasSelectedText();
        // Undo, redo, cut, paste and delete need a writable edit; copy needs only a selection.
        menu.addAction(QStringLiteral("&Cofnij"), edit_, &QLineEdit::undo)
            ->setEnabled(writable && edit_->isUndoAvailable());
        menu.addAction(QStringLiteral("&Ponów"), edit_, &QLineEdit::redo)
            ->setEnabled(writable && edit_->isRedoAvailable());
        menu.addSeparator();
        menu.addAction(QStringLiteral("&Wytnij"), edit_, &QLineEdit::cut)->setEnabled(writable && selected);
        menu.addAction(QStringLiteral("&Kopiuj"), edit_, &QLineEdit::copy)->setEnabled(selected);
        // The paste entry uses insertFiltered, so a context-menu paste follows the same rules as
        // Ctrl+V.
        menu.addAction(QStringLiteral("W&klej"), this, handler([this] {
                           insertFiltered(QGuiApplication::clipboard()->text());
                       }))->setEnabled(writable);
        menu.addAction(QStringLiteral("&Usuń"), edit_, [this] { edit_->del(); })->setEnabled(writable && selected);
        menu.addSeparator();
        menu.addAction(QStringLiteral("&Zaznacz wszystko"), edit_, &QLineEdit::selectAll)
            ->setEnabled(!edit_->text().isEmpty());
        // exec blocks until the menu closes. Returning true keeps the edit's own menu from showing
        // as well.
        menu.exec(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
        // busy_ skips the check while this field's own message box holds the focus. Switching
        // windows or opening a popup, such as this context menu, also leaves the text alone.
        if (!busy_ && r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && edit_->isVisible())
            guarded([this] { leave(); });
        return false;
    }
    default: return false;
    }
}

void NumberField::textChanged()
{
    const QString t = edit_->text();
    // In an amount, refusal lets a second comma through, so the message comes here. busy_ keeps
    // the focus loss caused by the message box from running leave, and the text stays as typed.
    if (kind_ == Kind::Amount && t.count(QLatin1Char(',')) >= 2) {
        busy_ = true;
        ui().message(kBadAmountMessage);
        busy_ = false;
        emit changed();
        return;
    }
    // An emptied text gets the refill unless showEmpty is clearing it. Example: deleting all of an
    // amount gives "0,00", all selected so that typing replaces it.
    if (t.isEmpty() && !refill_.isEmpty() && !noRefill_) {
        edit_->setText(refill_);  // runs this handler again, which reports the change
        edit_->selectAll();
        return;
    }
    emit changed();
}

void NumberField::leave()
{
    // Only amounts are rewritten on leaving; every other kind keeps its text.
    if (kind_ != Kind::Amount)
        return;
    const QString t = edit_->text();
    if (t.count(QLatin1Char(',')) >= 2) {
        busy_ = true;
        ui().message(kBadAmountMessage);
        busy_ = false;
        // The focus goes back to the field so that the two-comma amount is corrected before the
        // user moves on.
        edit_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A text that does not parse, such as "" or ",", is left as it is. setText runs only when the
    // formatted text differs, which avoids an extra changed().
    if (auto v = parseDecimal(t)) {
        const QString money = price_ ? formatPrice(*v) : formatMoney(*v);
        if (money != t)
            edit_->setText(money);
    }
}

NumberField* amountField(QLineEdit* edit) { return attach(edit, NumberField::Kind::Amount, QStringLiteral("0,00")); }
NumberField* priceField(QLineEdit* edit)
{
    return attach(edit, NumberField::Kind::Amount, QStringLiteral("0,00"), true);
}
NumberField* quantityField(QLineEdit* edit, const QString& refill)
{
    return attach(edit, NumberField::Kind::Quantity, refill);
}
NumberField* measurementField(QLineEdit* edit) { return attach(edit, NumberField::Kind::Measurement, {}); }
NumberField* vatField(QLineEdit* edit, const QString& refill) { return attach(edit, NumberField::Kind::Vat, refill); }
NumberField* wholeNumberField(QLineEdit* edit) { return attach(edit, NumberField::Kind::WholeNumber, {}); }
NumberField* taxNumberField(QLineEdit* edit) { return attach(edit, NumberField::Kind::TaxNumber, {}); }

QString notANumberMessage(const QString& caption)
{
    return QStringLiteral("Pole „%1” nie zawiera poprawnej liczby. Popraw je.").arg(caption);
}

bool fieldValid(const QLineEdit* edit)
{
    // A number behaviour decides when there is one; a plain edit is valid when it is not empty,
    // and a null edit is never valid.
    if (NumberField* f = NumberField::of(edit))
        return f->isValid();
    return edit && !edit->text().isEmpty();
}

bool WorkedOutValue::update(std::initializer_list<const QLineEdit*> inputs, const std::function<void()>& compute,
                            const std::function<void()>& showNone)
{
    // The too-large check runs over all inputs first. Such a text is also not valid, and the
    // validity loop would otherwise return false without a word.
    for (const QLineEdit* e : inputs) {
        if (const NumberField* f = NumberField::of(e); f && f->tooLarge()) {
            fail(kTooLargeMessage, showNone);
            return false;
        }
    }
    for (const QLineEdit* e : inputs)
        if (!fieldValid(e))
            return false;
    // failures_ is compared after compute because a fail() on this same object, reached from
    // within compute, reports the failure without throwing.
    const int failuresBefore = failures_;
    try {
        compute();
    } catch (const MoneyError& e) {
        fail(e.message(), showNone);
        return false;
    }
    if (failures_ != failuresBefore)
        return false;  // a computation `compute` ran in turn failed (and said so)
    // Success re-arms the message, so the next failure is reported again.
    fits_ = true;
    return true;
}

void WorkedOutValue::fail(const QString& why, const std::function<void()>& showNone)
{
    ++failures_;
    showNone();
    // The message is shown only on the first failure after a success, while showNone runs on every
    // failure.
    if (!fits_)
        return;
    fits_ = false;
    ui().message(why);
}
