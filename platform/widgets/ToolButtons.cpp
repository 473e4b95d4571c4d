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
    if (!buttons_.empty())
        QWidget::setTabOrder(buttons_.back().second, b);
    buttons_.emplace_back(objectName, b);
    return b;
}

QToolButton* ToolButtons::find(const QString& objectName) const
{
    for (const auto& [name, b] : buttons_)
        if (name == objectName)
            return b;
    return nullptr;
}
