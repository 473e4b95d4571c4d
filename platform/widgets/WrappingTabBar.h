// A tab bar whose tabs wrap into rows: at any width every shown tab lies within the bar, with
// no scroll arrows; the rows follow the tabs' order, top to bottom. A caption with line breaks
// gets a tab as tall as its lines.
//
// QTabBar keeps the tabs (captions, tool tips, visibility, the current tab, the keys that move
// between tabs); this bar lays them out in rows, draws them there and takes the mouse and tool
// tips there. rowRect() is where a tab shows (QTabBar::tabRect() is Qt's own one-row
// bookkeeping, squeezed into the bar, and says nothing about where a tab is drawn). A screen
// reader is told the same places: each tab's accessible rectangle is its rowRect().
#pragma once
#include <QTabBar>
#include <QTabWidget>
#include <vector>

class WrappingTabBar : public QTabBar {
    Q_OBJECT  // its class name chooses its accessibility (the tabs where they are drawn)
public:
    explicit WrappingTabBar(QWidget* parent = nullptr);

    // Where tab `index` shows in the bar; a null rectangle for a hidden tab.
    QRect rowRect(int index) const;
    int rowCount() const;
    // The tab shown at `pos` (the bar's coordinates); -1 for none.
    int tabAtRow(const QPoint& pos) const;
    // The shown, enabled tab `step` places on from tab `from` (-1: before the first), round from
    // the last to the first when `round`; -1 when there is none.
    int shownTabFrom(int from, int step, bool round) const;
    // The width every shown tab takes in one row.
    int oneRowWidth() const;

    // One row's width, as tall as the rows are at the width the bar gets.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void tabLayoutChange() override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The arrow keys and the wheel step over hidden tabs.
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The tabs laid in rows within `width`: a rectangle per tab (null when hidden); `height`
    // receives the rows' height.
    std::vector<QRect> layoutRows(int width, int* height = nullptr) const;
    // The width the bar is given: its tab widget's, or its own.
    int availableWidth() const;
    // Asks for the height of the rows when it differs from the bar's.
    void followRows();
    int hover_ = -1;
};

// A tab widget with a WrappingTabBar. A hidden tab's page is never current: Ctrl+Tab and
// Ctrl+PgDn go to the next shown (and enabled) tab, Ctrl+Shift+Tab and Ctrl+PgUp to the one
// before, round from the last to the first; a click, a key of the bar or setCurrentIndex()
// that reaches a hidden tab leaves the current page as it was.
class WrappingTabWidget : public QTabWidget {
public:
    explicit WrappingTabWidget(QWidget* parent = nullptr);
    WrappingTabBar* rows() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    int shown_ = -1;  // the current tab while it is shown
};
