/*
 * Implements the header binding as a list of HeaderField entries that every method walks in
 * insertion order. load() and store() convert between each control and its register field
 * according to the control's type. checkTexts() and limitTo() apply the field definitions of the
 * dataset's table to text controls, and variable() and state() read the controls for the printout
 * and for change detection. Entries with an empty field name are skipped by every method that
 * touches the dataset, but they still count in variable() and state().
 */
#include "protocols/HeaderBinding.h"

#include "platform/data/Dataset.h"
#include "platform/widgets/DateEdit.h"
#include "platform/data/FieldCaptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>

void HeaderBinding::add(QWidget* control, const QString& field, const QString& variable, const QString& caption)
{
    // Nothing is checked for duplicates: an entry added twice is loaded, stored and listed twice,
    // and variable() returns the first match.
    fields_.push_back({control, field, variable, caption});
}

QString HeaderBinding::textOf(const QWidget* control)
{
    // Check boxes and combo boxes fall through to the empty string.
    if (auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    if (auto* d = qobject_cast<const DateEdit*>(control))
        return d->dateText();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(control))
        return m->toPlainText();
    return {};
}

QStringList HeaderBinding::load(const Dataset& ds) const
{
    QStringList notDates;
    for (const HeaderField& f : fields_) {
        if (f.field.isEmpty())
            continue;
        const QString v = ds.value(f.field);
        if (auto* e = qobject_cast<QLineEdit*>(f.control))
            e->setText(v);
        else if (auto* d = qobject_cast<DateEdit*>(f.control)) {
            // showStoredDate returns a non-empty message only for a stored text that is not a
            // date; each such message is collected.
            if (const QString notADate = showStoredDate(*d, v, f.caption, kProtocolGenitive, QDate::currentDate());
                !notADate.isEmpty())
                notDates << notADate;
        }
        else if (auto* m = qobject_cast<QPlainTextEdit*>(f.control))
            m->setPlainText(v);
        else if (auto* c = qobject_cast<QCheckBox*>(f.control))
            c->setChecked(v == QLatin1String("T"));
        else if (auto* cb = qobject_cast<QComboBox*>(f.control)) {
            bool ok = false;
            // Surrounding spaces are ignored, so a stored " 2 " with three items selects item 2,
            // while "5", "-1" or text that is not a number selects nothing (-1).
            const int idx = v.trimmed().toInt(&ok);
            cb->setCurrentIndex(ok && idx >= 0 && idx < cb->count() ? idx : -1);
        }
    }
    return notDates;
}

void HeaderBinding::store(Dataset& ds) const
{
    for (const HeaderField& f : fields_) {
        if (f.field.isEmpty())
            continue;
        // The type order matches load(): a check box is stored as a logical value, a combo box as
        // its index (-1 when nothing is selected), and any other control as textOf(), which is
        // empty for unknown types.
        if (auto* c = qobject_cast<QCheckBox*>(f.control))
            ds.setBool(f.field, c->isChecked());
        else if (auto* cb = qobject_cast<QComboBox*>(f.control))
            ds.setValue(f.field, QString::number(cb->currentIndex()));
        else
            ds.setValue(f.field, textOf(f.control));
    }
}

QString HeaderBinding::checkTexts(const Dataset& ds, QWidget** offending) const
{
    for (const HeaderField& f : fields_) {
        if (f.field.isEmpty())
            continue;
        // Only controls that hold text are checked; check boxes and combo boxes are skipped.
        if (!qobject_cast<QLineEdit*>(f.control) && !qobject_cast<QPlainTextEdit*>(f.control) &&
            !qobject_cast<DateEdit*>(f.control))
            continue;
        const int idx = ds.fieldIndex(f.field);
        int width = 0;
        // width stays 0 when the field is missing from the table or is not of type 'C'.
        if (idx >= 0 && ds.table().field(idx).type == 'C')
            width = ds.table().field(idx).length;
        const QString error = unstorableTextMessage(ds.table().codePage(), f.caption, textOf(f.control), width);
        // The loop stops at the first refusal in binding order, so at most one control is
        // reported.
        if (!error.isEmpty()) {
            if (offending)
                *offending = f.control;
            return error;
        }
    }
    return {};
}

void HeaderBinding::limitTo(const Dataset& ds) const
{
    for (const HeaderField& f : fields_) {
        auto* e = qobject_cast<QLineEdit*>(f.control);
        const int idx = f.field.isEmpty() ? -1 : ds.fieldIndex(f.field);
        // The limit never drops below the current text length, so a text already shown, such as
        // one put in whole by setWholeText(), is not cut.
        if (e && idx >= 0 && ds.table().field(idx).type == 'C')
            e->setMaxLength(std::max<int>(ds.table().field(idx).length, static_cast<int>(e->text().size())));
    }
}

void HeaderBinding::setWholeText(QLineEdit* box, const QString& text)
{
    // The limit is raised only when needed, because QLineEdit::setText would otherwise cut the
    // text to maxLength.
    if (text.size() > box->maxLength())
        box->setMaxLength(static_cast<int>(text.size()));
    box->setText(text);
}

std::optional<QString> HeaderBinding::variable(const QString& name) const
{
    for (const HeaderField& f : fields_) {
        if (f.variable != name)
            continue;
        // The first entry with this variable name wins; an empty name matches the first entry that
        // has no variable.
        if (auto* c = qobject_cast<const QCheckBox*>(f.control))
            return c->isChecked() ? QStringLiteral("TAK") : QStringLiteral("NIE");
        return textOf(f.control);
    }
    // nullopt separates an unbound name from a bound control whose text is empty.
    return std::nullopt;
}

QStringList HeaderBinding::state() const
{
    QStringList out;
    for (const HeaderField& f : fields_) {
        // Entries without a field are included too, so two snapshots have the same length and
        // order and can be compared position by position.
        if (auto* c = qobject_cast<const QCheckBox*>(f.control))
            out << (c->isChecked() ? QStringLiteral("T") : QStringLiteral("F"));
        else if (auto* cb = qobject_cast<const QComboBox*>(f.control))
            out << QString::number(cb->currentIndex());
        else
            out << textOf(f.control);
    }
    return out;
}
