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

QToolButton* ToolButtons::add(QToolBar* bar, int n, const QString& caption, const QString& hint)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(QStringLiteral("ToolButton%1").arg(n));
    b->setText(caption);
    b->setToolTip(hint);
    b->setAccessibleName(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    if (!buttons_.empty())
        QWidget::setTabOrder(buttons_.back().second, b);
    buttons_.emplace_back(n, b);
    return b;
}

QToolButton* ToolButtons::find(int n) const
{
    for (const auto& [num, b] : buttons_)
        if (num == n)
            return b;
    return nullptr;
}
