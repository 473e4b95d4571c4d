// A long command that lets window events run (mail, a file copy, an import) must not be
// started again while it runs. The command holds a BusyGuard over its BusyFlag:
//
//   BusyGuard busy(flag, window);
//   if (!busy)
//       return;  // already running: the second start does nothing
//
// The flag is set for the guard's life and cleared on every path out, exceptions included.
// A widget given to the guard is disabled meanwhile and enabled again at the end.
#pragma once
#include <QPointer>
#include <QWidget>

class BusyFlag {
public:
    bool busy() const { return busy_; }

private:
    friend class BusyGuard;
    bool busy_ = false;
};

class BusyGuard {
public:
    explicit BusyGuard(BusyFlag& flag, QWidget* disable = nullptr) : flag_(flag), acquired_(!flag.busy_)
    {
        if (!acquired_)
            return;
        flag_.busy_ = true;
        if (disable && disable->isEnabled()) {
            widget_ = disable;
            disable->setEnabled(false);
        }
    }
    ~BusyGuard()
    {
        if (!acquired_)
            return;
        if (widget_)
            widget_->setEnabled(true);
        flag_.busy_ = false;
    }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

    // True when this guard runs the command; false when it was already running.
    explicit operator bool() const { return acquired_; }

private:
    BusyFlag& flag_;
    bool acquired_;
    QPointer<QWidget> widget_;
};
