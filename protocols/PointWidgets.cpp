#include "protocols/PointWidgets.h"

#include "platform/Widgets.h"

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
    c->setCurrentIndex(-1);
    if (!hint.isEmpty())
        c->setToolTip(hint);
    c->setMinimumContentsLength(8);
    return c;
}

void placeRow(QGridLayout* grid, int row, int col, QWidget* input, const QString& caption, const QString& unit)
{
    grid->addWidget(captionFor(input, caption, input->parentWidget()), row, col);
    grid->addWidget(input, row, col + 1);
    if (!unit.isEmpty())
        grid->addWidget(new QLabel(unit, input->parentWidget()), row, col + 2);
}

void sideButton(QToolButton* button, const QKeySequence& key)
{
    button->setFocusPolicy(Qt::NoFocus);
    // A short-cut of its own: the button's own one would click it later, animated.
    auto* shortcut = new QShortcut(key, button);
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isEnabled())
            button->click();
    });
    button->setAccessibleDescription(QStringLiteral("Skrót: ") + key.toString(QKeySequence::NativeText));
}
