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

QToolButton* ToolButtons::add(QToolBar* bar, const QString& objectName, const QString& caption, const QString& hint)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(objectName);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAccessibleName(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    if (last_)
        QWidget::setTabOrder(last_, b);
    last_ = b;
    return b;
}
