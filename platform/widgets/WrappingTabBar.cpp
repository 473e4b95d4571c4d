/*
 * Lays tabs out in several rows instead of scrolling or eliding them. layoutRows gives each shown
 * tab a rectangle from its size hint and a width, with one row height for all rows. Painting, hit
 * testing, tool tips, hover, size hints and the accessibility interfaces all recompute these
 * rectangles rather than store them. Qt's one-row layout still runs but squeezed, so mouse and key
 * handling is replaced to work from the rows. WrappingTabWidget installs the bar, undoes a switch
 * to a hidden tab and wraps Ctrl+Tab round.
 */
#include "platform/widgets/WrappingTabBar.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

// A caption as a screen reader reads it: "&&" is "&", any other "&" only marks the Alt key.
QString withoutMnemonic(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "&Plik" gives "Plik" and "A && B" gives "A & B"; a lone "&" at the end is kept.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

class TabAccessible;

// The bar for screen readers: its tabs are where they are drawn, in rows.
class WrappingTabBarAccessible : public QAccessibleWidget {
public:
    explicit WrappingTabBarAccessible(WrappingTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    ~WrappingTabBarAccessible() override;
    WrappingTabBar* bar() const { return static_cast<WrappingTabBar*>(object()); }
    int childCount() const override { return bar()->count(); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // x and y are global screen coordinates, and the hit test works in the bar's own
        // coordinates.
        const int i = bar()->tabAtRow(bar()->mapFromGlobal(QPoint(x, y)));
        return i >= 0 ? child(i) : nullptr;
    }

private:
    // Tab interfaces by index, created on first request and registered with Qt, so a screen reader
    // gets the same interface each time; the destructor deletes them.
    mutable std::map<int, QAccessible::Id> tabs_;
};

// One tab: its caption, its place in the rows, and "press" to show its page (a hidden tab
// shows nothing and takes no press).
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TabAccessible(WrappingTabBar* bar, int index) : bar_(bar), index_(index) {}
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    // A tab is not a QObject, so there is none to give.
    QObject* object() const override { return nullptr; }
    // The QPointer turns null when the bar is deleted, and a removed tab leaves its index out of
    // range, so every query below checks this first.
    bool isValid() const override { return bar_ && index_ < bar_->count(); }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.invisible = !bar_->isTabVisible(index_);
        s.disabled = !bar_->isTabEnabled(index_);
        s.selectable = true;
        s.selected = bar_->currentIndex() == index_;
        s.focusable = true;
        // Only the current tab reports focus, and only while the bar has it.
        s.focused = s.selected && bar_->hasFocus();
        return s;
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect r = bar_->rowRect(index_);
        // A hidden tab has a null rectangle in the rows and so reports none; any other tab's
        // rectangle is mapped to screen coordinates.
        return r.isNull() ? QRect() : QRect(bar_->mapToGlobal(r.topLeft()), r.size());
    }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name: return withoutMnemonic(bar_->tabText(index_));
        case QAccessible::Description: return bar_->tabToolTip(index_);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // As with the mouse, a hidden or disabled tab is not made current.
        if (name == pressAction() && isValid() && bar_->isTabVisible(index_) && bar_->isTabEnabled(index_))
            bar_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int index() const { return index_; }

private:
    QPointer<WrappingTabBar> bar_;
    int index_;
};

WrappingTabBarAccessible::~WrappingTabBarAccessible()
{
    for (const auto& [index, id] : tabs_)
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* WrappingTabBarAccessible::child(int index) const
{
    if (index < 0 || index >= bar()->count())
        return nullptr;
    if (const auto it = tabs_.find(index); it != tabs_.end())
        return QAccessible::accessibleInterface(it->second);
    auto* tab = new TabAccessible(bar(), index);
    // The map keeps only the id; the interface is found again through Qt's registry.
    tabs_[index] = QAccessible::registerAccessibleInterface(tab);
    return tab;
}

int WrappingTabBarAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Only a tab whose parent is this bar's interface counts as one made by child, which is what
    // makes the cast to TabAccessible hold.
    if (child && child->role() == QAccessible::PageTab && child->parent() == this)
        return static_cast<const TabAccessible*>(child)->index();
    return -1;
}

QAccessibleInterface* accessibleWrappingTabBar(const QString&, QObject* object)
{
    // Any other object gives nullptr, so Qt goes on to its other factories.
    if (auto* bar = qobject_cast<WrappingTabBar*>(object))
        return new WrappingTabBarAccessible(bar);
    return nullptr;
}

}  // namespace

WrappingTabBar::WrappingTabBar(QWidget* parent) : QTabBar(parent)
{
    // The factory is installed once per process, by the first bar built.
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleWrappingTabBar);
        return true;
    }();
    Q_UNUSED(accessible);
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    setDrawBase(false);
}

QSize WrappingTabBar::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index);
    // Each line break adds one line of height, so "A\nB" is one line taller than Qt's hint.
    const int lines = static_cast<int>(tabText(index).count(QLatin1Char('\n')));
    size.rheight() += lines * fontMetrics().lineSpacing();
    return size;
}

// Qt's own one-row layout is only bookkeeping here: let it squeeze into the bar.
QSize WrappingTabBar::minimumTabSizeHint(int index) const { return QSize(1, tabSizeHint(index).height()); }

std::vector<QRect> WrappingTabBar::layoutRows(int width, int* height) const
{
    std::vector<QRect> rects(static_cast<size_t>(count()));
    // Every row gets the height of the tallest shown tab, so the rows line up.
    int rowHeight = 0;
    for (int i = 0; i < count(); ++i)
        if (isTabVisible(i))
            rowHeight = std::max(rowHeight, tabSizeHint(i).height());
    int x = 0, y = 0;
    bool any = false;
    for (int i = 0; i < count(); ++i) {
        // A hidden tab keeps the default null rectangle, which every caller treats as not shown.
        if (!isTabVisible(i))
            continue;
        // A new row starts only when the row already holds a tab and this one would overflow: at
        // width 300, three tabs of 120 sit at x 0 and 120, and the third starts row two at x 0.
        const int w = std::min(tabSizeHint(i).width(), std::max(width, 1));  // never wider than the bar
        if (x > 0 && x + w > width) {
            x = 0;
            y += rowHeight;
        }
        rects[static_cast<size_t>(i)] = QRect(x, y, w, rowHeight);
        x += w;
        any = true;
    }
    if (height)
        *height = any ? y + rowHeight : 0;
    return rects;
}

int WrappingTabBar::availableWidth() const
{
    if (auto* tabs = qobject_cast<QTabWidget*>(parentWidget()))
        return tabs->width();
    return width();
}

int WrappingTabBar::oneRowWidth() const
{
    int w = 0;
    for (int i = 0; i < count(); ++i)
        if (isTabVisible(i))
            w += tabSizeHint(i).width();
    return w;
}

QRect WrappingTabBar::rowRect(int index) const
{
    if (index < 0 || index >= count())
        return {};
    return layoutRows(width())[static_cast<size_t>(index)];
}

int WrappingTabBar::rowCount() const
{
    std::vector<int> tops;
    // Rows are counted by their distinct tops, leaving out hidden tabs' null rectangles.
    for (const QRect& r : layoutRows(width()))
        if (!r.isNull() && std::find(tops.begin(), tops.end(), r.top()) == tops.end())
            tops.push_back(r.top());
    return static_cast<int>(tops.size());
}

QSize WrappingTabBar::sizeHint() const
{
    const int one = oneRowWidth();
    int height = 0;
    // Wrapped at the available room but never wider than one row: a one-row width of 500 in a
    // widget 300 wide is laid out at 300, and the hint asks for 500 by that wrapped height.
    layoutRows(std::min(one, std::max(availableWidth(), 1)), &height);
    return {one, height};
}

QSize WrappingTabBar::minimumSizeHint() const
{
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        if (isTabVisible(i))
            widest = std::max(widest, tabSizeHint(i).width());
    int height = 0;
    // The narrowest bar is as wide as its widest tab, with the height the rows take at the full
    // available width.
    layoutRows(std::max(availableWidth(), widest), &height);
    return {widest, height};
}

int WrappingTabBar::tabAtRow(const QPoint& pos) const
{
    const std::vector<QRect> rects = layoutRows(width());
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].contains(pos))
            return static_cast<int>(i);
    return -1;
}

void WrappingTabBar::followRows()
{
    int height = 0;
    layoutRows(width(), &height);
    // Only a change in the rows' height needs the layout redone; any other change needs just a
    // repaint.
    if (height != this->height())
        updateGeometry();  // the tab widget lays out the bar and its pages again
    update();
}

void WrappingTabBar::tabLayoutChange()
{
    QTabBar::tabLayoutChange();
    // Both this and a resize keep the bar's height and drawing in step with the rows.
    followRows();
}

void WrappingTabBar::resizeEvent(QResizeEvent* event)
{
    QTabBar::resizeEvent(event);
    followRows();
}

void WrappingTabBar::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    const std::vector<QRect> rects = layoutRows(width());
    const int current = currentIndex();
    // The shown tabs of the row of `i`, in order.
    const auto rowOf = [&](int i) {
        std::vector<int> row;
        for (int j = 0; j < count(); ++j)
            if (!rects[static_cast<size_t>(j)].isNull() && rects[static_cast<size_t>(j)].top() == rects[static_cast<size_t>(i)].top())
                row.push_back(j);
        return row;
    };
    const auto draw = [&](int i) {
        QStyleOptionTab opt;
        initStyleOption(&opt, i);
        opt.rect = rects[static_cast<size_t>(i)];
        opt.text = tabText(i);  // never cut to Qt's squeezed one-row bookkeeping
        const std::vector<int> row = rowOf(i);
        const auto at = std::find(row.begin(), row.end(), i) - row.begin();
        const auto last = static_cast<qsizetype>(row.size()) - 1;
        // The position follows the tab's place in its own row, not in the whole bar, so each row
        // has its own beginning and end.
        opt.position = last == 0 ? QStyleOptionTab::OnlyOneTab
                       : at == 0  ? QStyleOptionTab::Beginning
                       : at == last ? QStyleOptionTab::End
                                    : QStyleOptionTab::Middle;
        opt.selectedPosition = QStyleOptionTab::NotAdjacent;
        // Only neighbours in the same row count: with row [2, 3, 4] and tab 3 current, 2 gets
        // NextIsSelected and 4 gets PreviousIsSelected.
        if (at > 0 && row[static_cast<size_t>(at - 1)] == current)
            opt.selectedPosition = QStyleOptionTab::PreviousIsSelected;
        else if (at < last && row[static_cast<size_t>(at + 1)] == current)
            opt.selectedPosition = QStyleOptionTab::NextIsSelected;
        opt.state.setFlag(QStyle::State_MouseOver, i == hover_);
        p.drawControl(QStyle::CE_TabBarTab, opt);
    };
    // Row by row from the top, the current tab last in its row (on top of its neighbours): a
    // row covers what the current tab of the row above draws below its own.
    std::vector<int> tops;
    for (const QRect& r : rects)
        if (!r.isNull() && std::find(tops.begin(), tops.end(), r.top()) == tops.end())
            tops.push_back(r.top());
    std::sort(tops.begin(), tops.end());
    // With row [2, 3, 4] and tab 3 current, 2 and 4 are drawn first and 3 last.
    for (int top : tops) {
        int currentHere = -1;
        for (int i = 0; i < count(); ++i) {
            const QRect& r = rects[static_cast<size_t>(i)];
            if (r.isNull() || r.top() != top)
                continue;
            if (i == current)
                currentHere = i;
            else
                draw(i);
        }
        if (currentHere >= 0)
            draw(currentHere);
    }
}

void WrappingTabBar::mousePressEvent(QMouseEvent* event)
{
    // Other buttons are ignored, so they pass on to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The hit test uses the drawn rows, not Qt's squeezed tab positions.
    const int i = tabAtRow(event->position().toPoint());
    if (i >= 0 && isTabEnabled(i))
        setCurrentIndex(i);
    // Accepted even over empty space or a disabled tab, so the press goes no further.
    event->accept();
}

// Move and release are accepted without QTabBar's handling, which works from its one-row layout.
void WrappingTabBar::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

int WrappingTabBar::shownTabFrom(int from, int step, bool round) const
{
    const int n = count();
    // When wrapping, a start of -1 begins before the first or after the last tab, so the first tab
    // tried is 0 or n-1.
    if (round && from < 0)
        from = step > 0 ? -1 : n;
    for (int k = 1; k <= n; ++k) {
        int i = from + step * k;
        if (round)
            i = ((i % n) + n) % n;
        else if (i < 0 || i >= n)
            return -1;
        if (isTabVisible(i) && isTabEnabled(i))
            return i;
    }
    return -1;
}

void WrappingTabBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right) {
        QTabBar::keyPressEvent(event);
        return;
    }
    // Left goes back and Right forward, swapped in a right-to-left layout; the keys stop at the
    // first and last tab.
    const int step = event->key() == (isRightToLeft() ? Qt::Key_Right : Qt::Key_Left) ? -1 : 1;
    if (const int i = shownTabFrom(currentIndex(), step, false); i >= 0)
        setCurrentIndex(i);
    event->accept();
}

void WrappingTabBar::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    // The larger axis decides, and a positive delta, the wheel turned up, goes to the tab before.
    const int along = std::abs(delta.y()) > std::abs(delta.x()) ? delta.y() : delta.x();
    // A style that does not allow wheel switching, or a delta of 0, leaves the event to QTabBar.
    if (!style()->styleHint(QStyle::SH_TabBar_AllowWheelScrolling, nullptr, this) || along == 0) {
        QTabBar::wheelEvent(event);
        return;
    }
    if (const int i = shownTabFrom(currentIndex(), along > 0 ? -1 : 1, false); i >= 0)
        setCurrentIndex(i);
    event->accept();
}

void WrappingTabBar::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

bool WrappingTabBar::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        const int i = tabAtRow(help->pos());
        // The tip stays up only while the mouse is inside that tab's rectangle; over no tab, or a
        // tab without a tip, any shown tip is hidden.
        if (i >= 0 && !tabToolTip(i).isEmpty())
            QToolTip::showText(help->globalPos(), tabToolTip(i), this, rowRect(i));
        else
            QToolTip::hideText();
        return true;
    }
    case QEvent::HoverEnter:
    case QEvent::HoverMove: {
        const int i = tabAtRow(static_cast<QHoverEvent*>(event)->position().toPoint());
        if (i != hover_) {
            hover_ = i;
            update();
        }
        return true;
    }
    case QEvent::HoverLeave:
        hover_ = -1;
        update();
        return true;
    default: return QTabBar::event(event);
    }
}

WrappingTabWidget::WrappingTabWidget(QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new WrappingTabBar(this));
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    // Qt's tab bar makes any tab current that it is told to, hidden or not: a hidden one is
    // turned back to the tab that was current (Qt itself moves on from a tab being hidden).
    connect(tabBar(), &QTabBar::currentChanged, this, [this](int index) {
        // shown_ holds the last current tab that was visible, or -1.
        if (index < 0 || isTabVisible(index)) {
            shown_ = index;
            return;
        }
        // If that tab is gone or hidden, the first shown, enabled tab is used instead.
        const int back = shown_ >= 0 && shown_ < count() && isTabVisible(shown_) ? shown_ : rows()->shownTabFrom(-1, 1, false);
        // The change made here comes back with a visible index and so updates shown_.
        if (back >= 0 && back != index)
            setCurrentIndex(back);
    });
    // A tab dragged elsewhere moves the current one.
    connect(tabBar(), &QTabBar::tabMoved, this, [this] { shown_ = currentIndex(); });
}

// Tabs inserted or removed before the current one move it without a signal: keep following it.
void WrappingTabWidget::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    shown_ = currentIndex();
}

void WrappingTabWidget::tabRemoved(int index)
{
    QTabWidget::tabRemoved(index);
    shown_ = currentIndex();
}

void WrappingTabWidget::keyPressEvent(QKeyEvent* event)
{
    int step = 0;
    // Ctrl+Tab goes forward and Ctrl+Shift+Tab back (Qt reports it as Backtab); Ctrl+PageDown and
    // Ctrl+PageUp go forward and back, but with Shift they are left to QTabWidget.
    if (event->modifiers() & Qt::ControlModifier) {
        const bool back = event->modifiers() & Qt::ShiftModifier;
        switch (event->key()) {
        case Qt::Key_Tab: step = back ? -1 : 1; break;
        case Qt::Key_Backtab: step = -1; break;
        case Qt::Key_PageDown: step = back ? 0 : 1; break;
        case Qt::Key_PageUp: step = back ? 0 : -1; break;
        default: break;
        }
    }
    if (step == 0) {
        QTabWidget::keyPressEvent(event);
        return;
    }
    // Unlike the arrow keys on the bar, this wraps round past the last or first tab.
    if (const int i = rows()->shownTabFrom(currentIndex(), step, true); i >= 0)
        setCurrentIndex(i);
    if (!QApplication::focusWidget())
        tabBar()->setFocus();
    event->accept();
}

// The cast holds because the constructor installs a WrappingTabBar as the tab bar.
WrappingTabBar* WrappingTabWidget::rows() const { return static_cast<WrappingTabBar*>(tabBar()); }
