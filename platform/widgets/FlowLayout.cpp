/*
 * Implements FlowLayout, which owns its items in a list and places them in rows by their size
 * hints, and tileIcon, which paints a 32-pixel rounded tile with centred white letters.
 * setGeometry and heightForWidth share doLayout: the first places the items, the second only
 * measures the height that a given width needs.
 */
#include "platform/widgets/FlowLayout.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent)
{
    setSpacing(spacing);
    setContentsMargins(2, 2, 2, 2);
}

FlowLayout::~FlowLayout()
{
    // takeAt gives nullptr past the end, so the loop deletes every owned item and stops once the
    // list is empty.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* FlowLayout::takeAt(int index)
{
    return (index >= 0 && index < items_.size()) ? items_.takeAt(index) : nullptr;
}

QSize FlowLayout::minimumSize() const
{
    // The minimum is the largest single item plus the margins, since an item may sit alone on its
    // row.
    QSize size;
    for (const QLayoutItem* item : items_)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

int FlowLayout::doLayout(const QRect& rect, bool testOnly) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem* item : items_) {
        if (item->widget() && item->widget()->isHidden())
            continue;
        const QSize hint = item->sizeHint();
        // A row wraps only when it already holds an item (lineHeight > 0), so an item wider than
        // the area still gets a row to itself. Example: area x 2..101 and x at 90 with a hint
        // width of 20 gives 110 > 102, so a new row starts.
        if (x + hint.width() > area.right() + 1 && lineHeight > 0) {
            x = area.x();
            y += lineHeight + spacing();
            lineHeight = 0;
        }
        if (!testOnly)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + spacing();
        lineHeight = std::max(lineHeight, hint.height());
    }
    // This is the height from the rect's top to the bottom of the last row, plus the bottom
    // margin. heightForWidth passes y 0, so the result is the whole height.
    return y + lineHeight - rect.y() + m.bottom();
}

QIcon tileIcon(const QString& letters, const QColor& color)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    QFont f = p.font();
    f.setBold(true);
    // Two or more letters get the smaller font so that they fit inside the 30-pixel tile.
    f.setPixelSize(letters.size() > 1 ? 13 : 18);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, letters);
    return QIcon(pm);
}
