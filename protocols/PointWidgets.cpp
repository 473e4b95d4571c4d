/*
 * Builds the inputs and grid rows that the point dialogs share. The input builders give each
 * control an object name and an optional hint, and placeRow sets out caption, input and unit
 * across three grid columns. PointRows::add places a row the same way and also records it as a
 * PointControl in call order. sideButton gives small side buttons a shortcut that clicks them only
 * while enabled. addInsulationDefaults builds the insulation default group, whose entered() copies
 * its current defaults into an empty field the user enters while its box is ticked.
 */
#include "protocols/PointWidgets.h"

#include "platform/widgets/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

QLineEdit* pointEdit(QWidget* parent, const char* name, bool rightAligned, const QString& hint)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (rightAligned)
        e->setAlignment(Qt::AlignRight);
    if (!hint.isEmpty())
        e->setToolTip(hint);
    return e;
}

QComboBox* pointList(QWidget* parent, const char* name, const QStringList& items, bool editable, const QString& hint)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    c->setEditable(editable);
    // Adding items to an empty combo selects the first one; resetting to -1 leaves the list
    // showing no choice until the user picks or the caller sets one.
    c->setCurrentIndex(-1);
    if (!hint.isEmpty())
        c->setToolTip(hint);
    // Keeps the combo at least eight characters wide, even when its items are shorter or it starts
    // empty.
    c->setMinimumContentsLength(8);
    return c;
}

void placeRow(QGridLayout* grid, int row, int col, QWidget* input, const QString& caption, const QString& unit)
{
    // The caption and unit labels are parented to the input's parent, so the input must be created
    // with its owner before it is placed.
    grid->addWidget(captionFor(input, caption, input->parentWidget()), row, col);
    grid->addWidget(input, row, col + 1);
    if (!unit.isEmpty())
        grid->addWidget(new QLabel(unit, input->parentWidget()), row, col + 2);
}

void PointRows::add(int row, int col, const QString& field, QWidget* input, const QString& caption,
                    const QString& unit)
{
    placeRow(grid, row, col, input, caption, unit);
    // Recorded only after the row is placed. A field added twice is recorded twice.
    controls.push_back({field, input, caption});
}

void sideButton(QToolButton* button, const QKeySequence& key)
{
    button->setFocusPolicy(Qt::NoFocus);
    // A short-cut of its own: the button's own one would click it later, animated.
    auto* shortcut = new QShortcut(key, button);
    // Checking isEnabled means the key does nothing while the button is disabled. click() emits
    // clicked at once, and the shortcut, owned by the button, is destroyed with it.
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isEnabled())
            button->click();
    });
    // The key is shown in the platform's own notation, for example "Ctrl+L", because the button
    // cannot be reached with Tab.
    button->setAccessibleDescription(QStringLiteral("Skrót: ") + key.toString(QKeySequence::NativeText));
}

InsulationDefaults addInsulationDefaults(QGridLayout* grid, QWidget* owner, const char* resistanceName,
                                         const QString& uiso, const QStringList& hints)
{
    InsulationDefaults d;
    d.box = new QCheckBox(QStringLiteral("Automatycznie wstaw wartość domyślną"), owner);
    d.box->setObjectName(QStringLiteral("defaultsCheck"));
    d.box->setChecked(true);
    grid->addWidget(d.box, 0, 0, 1, 3);
    // hints.value(i) yields an empty string when the list is shorter, and pointEdit then sets no
    // tooltip.
    d.resistance = pointEdit(owner, resistanceName, true, hints.value(0));
    d.resistance->setText(QStringLiteral(">100"));
    placeRow(grid, 1, 0, d.resistance, QStringLiteral("Rezystancja między żyłami"), QStringLiteral("[MΩ]"));
    d.ra = pointList(owner, "raDefaultCombo", {QStringLiteral("0,5"), QStringLiteral("1,0")}, true, hints.value(1));
    // Selects "1,0", the second item, as the Ra default.
    d.ra->setCurrentIndex(1);
    placeRow(grid, 2, 0, d.ra, QStringLiteral("Ra"), QStringLiteral("[MΩ]"));
    d.uiso = pointList(owner, "uisoDefaultCombo", {QStringLiteral("250"), QStringLiteral("500"), QStringLiteral("1000")}, true,
                       hints.value(2));
    // findText returns -1 when `uiso` is not one of the three items, so Uiso then starts with
    // nothing selected and empty text.
    d.uiso->setCurrentIndex(d.uiso->findText(uiso));
    placeRow(grid, 3, 0, d.uiso, QStringLiteral("Uiso"), QStringLiteral("[V]"));
    return d;
}

void InsulationDefaults::entered(const QWidget* w, std::initializer_list<QLineEdit*> resistances, QLineEdit* raField,
                                 QLineEdit* uisoField) const
{
    // With the box unticked, no field is touched, whether empty or not.
    if (!box->isChecked())
        return;
    const auto fill = [](QLineEdit* e, const QString& text) {
        if (e->text().isEmpty())
            e->setText(text);
    };
    // `w` is matched by pointer against every resistance field, so any of them can receive the one
    // resistance default.
    for (QLineEdit* e : resistances)
        if (w == e)
            fill(e, resistance->text());
    // The default comes from the combo's current text, so a value typed into the editable combo is
    // used as it stands.
    if (w == raField)
        fill(raField, ra->currentText());
    if (w == uisoField)
        fill(uisoField, uiso->currentText());
}
