/*
 * Creates text-only tool bars and buttons. ToolButtons remembers the last button it added and
 * chains the Tab order from it, so a button added at any later time still follows in Tab order.
 * addTextButton is the plain step without that chaining.
 */
#include "platform/widgets/ToolButtons.h"

#include <QToolBar>
#include <QToolButton>

QToolBar* textToolBar(QWidget* parent, const QString& objectName)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(objectName);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return bar;
}

QToolButton* addTextButton(QToolBar* bar, const QString& objectName, const QString& caption, const QString& hint,
                           const QString& accessibleName)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(objectName);
    b->setText(caption);
    b->setToolTip(hint);
    // An empty but non-null string is still set, as an empty accessible name.
    if (!accessibleName.isNull())
        b->setAccessibleName(accessibleName);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    return b;
}

QToolButton* ToolButtons::add(QToolBar* bar, const QString& objectName, const QString& caption, const QString& hint)
{
    QToolButton* b = addTextButton(bar, objectName, caption, hint, caption);
    // The first button has nothing to follow.
    if (last_)
        QWidget::setTabOrder(last_, b);
    last_ = b;
    return b;
}
