// The data-aware navigator: a row of buttons over a Dataset, scaled to its width — first,
// prior, next, last, insert, delete, edit, post, cancel, refresh (the default set).
//
// Contract:
// - Buttons are enabled by the dataset's state: moves while browsing a record that has one
//   before/after it; insert while open; delete and edit while browsing a record; post and
//   cancel while a change is pending; refresh while browsing.
// - Moves end a pending change as the dataset does (a new untouched record is dropped).
// - Insert and delete run the handlers the window sets (setInsertHandler/setDeleteHandler);
//   without one, insert starts a new record and delete asks "Usunąć rekord?" (Yes only).
// - The buttons do not take the keyboard focus (an editor keeps it); each has a Polish hint.
#pragma once
#include <QWidget>
#include <functional>

class Dataset;
class QToolButton;

class DbNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh, Count };

    explicit DbNavigator(QWidget* parent = nullptr);
    void bind(Dataset* ds);
    void setInsertHandler(std::function<void()> f) { insert_ = std::move(f); }
    void setDeleteHandler(std::function<void()> f) { delete_ = std::move(f); }
    QToolButton* button(Button b) const { return buttons_[b]; }
    // Runs the button's command as a click does (only while it is enabled).
    void click(Button b);

private:
    void updateButtons();
    void run(Button b);
    Dataset* ds_ = nullptr;
    QToolButton* buttons_[Count] = {};
    std::function<void()> insert_, delete_;
};
