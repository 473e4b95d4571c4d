/*
 * Builds a row of tool buttons, one per Button value, and keeps their enabled states in step with
 * a bound Dataset. bind connects the dataset's data, state, open, close, row-count and current-row
 * signals to updateButtons, which derives every button's state from the dataset's activity, edit
 * state, record number and record count. A click calls run with the button's index. run maps the
 * index to a dataset call or to a handler the window set, then refreshes the states. click lets
 * code run a command the same way, only while its button is enabled.
 */
#include "platform/widgets/DbNavigator.h"

#include "platform/data/Dataset.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/UiServices.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace {
struct ButtonText {
    const char* name;
    const char* symbol;
    const char* hint;
};
// Object names, symbols and hints of the buttons, in order.
const ButtonText kButtons[DbNavigator::Count] = {
    {"NavFirst", "|◀", "Pierwszy rekord"},
    {"NavPrior", "◀", "Poprzedni rekord"},
    {"NavNext", "▶", "Następny rekord"},
    {"NavLast", "▶|", "Ostatni rekord"},
    {"NavInsert", "+", "Wstaw rekord"},
    {"NavDelete", "−", "Usuń rekord"},
    {"NavEdit", "▲", "Edytuj rekord"},
    {"NavPost", "✔", "Zapisz zmiany"},
    {"NavCancel", "✖", "Anuluj zmiany"},
    {"NavRefresh", "↻", "Odśwież dane"},
};
}  // namespace

DbNavigator::DbNavigator(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    // Index i is taken as the Button value, so kButtons must list the buttons in the enum's order.
    for (int i = 0; i < Count; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(kButtons[i].name));
        b->setText(QString::fromUtf8(kButtons[i].symbol));
        b->setToolTip(QString::fromUtf8(kButtons[i].hint));
        b->setAccessibleName(QString::fromUtf8(kButtons[i].hint));
        // Clicking a button leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Every button starts disabled; bind's updateButtons enables them.
        b->setEnabled(false);
        connect(b, &QToolButton::clicked, this, [this, i] { guarded([&] { run(static_cast<Button>(i)); }); });
        row->addWidget(b);
        buttons_[i] = b;
    }
}

void DbNavigator::bind(Dataset* ds)
{
    ds_ = ds;
    for (auto sig : {&Dataset::dataChange, &Dataset::stateChanged, &Dataset::afterOpen, &Dataset::afterClose,
                     &Dataset::rowsChanged})
        connect(ds_, sig, this, [this] { updateButtons(); });
    connect(ds_, &Dataset::currentRowChanged, this, [this](int) { updateButtons(); });
    updateButtons();
}

void DbNavigator::click(Button b)
{
    // QAbstractButton::click emits clicked, so the command takes the same path as a mouse click.
    if (buttons_[b]->isEnabled())
        buttons_[b]->click();
}

void DbNavigator::updateButtons()
{
    const bool active = ds_ && ds_->active();
    const bool browse = active && ds_->state() == Dataset::State::Browse;
    const bool editing = active && !browse;
    const bool hasRow = active && !ds_->isEmpty();
    // An inactive dataset gives row -1 and 0 rows, which keeps every move disabled.
    const int row = active ? ds_->recNo() : -1;
    const int rows = active ? ds_->recordCount() : 0;
    // Browsing row 0 of 3 disables First and Prior. On row 2 of 3, the test 2 < 2 fails, so Next
    // and Last are off. While editing, every move is on whenever there is a row.
    buttons_[First]->setEnabled(hasRow && (editing || row > 0));
    buttons_[Prior]->setEnabled(hasRow && (editing || row > 0));
    buttons_[Next]->setEnabled(hasRow && (editing || row < rows - 1));
    buttons_[Last]->setEnabled(hasRow && (editing || row < rows - 1));
    buttons_[Insert]->setEnabled(active);
    // Delete stays enabled for a record being inserted into an empty table, where hasRow is false.
    buttons_[Delete]->setEnabled(hasRow || (active && ds_->state() == Dataset::State::Insert));
    buttons_[Edit]->setEnabled(browse && hasRow);
    buttons_[Post]->setEnabled(editing);
    buttons_[Cancel]->setEnabled(editing);
    buttons_[Refresh]->setEnabled(browse);
}

void DbNavigator::run(Button b)
{
    if (!ds_ || !ds_->active())
        return;
    switch (b) {
    case First: ds_->first(); break;
    case Prior: ds_->prior(); break;
    case Next: ds_->next(); break;
    case Last: ds_->last(); break;
    case Insert:
        // A window handler, when set, replaces the plain append.
        if (insert_)
            insert_();
        else
            ds_->append();
        break;
    case Delete:
        // The question is asked only without a handler, and only Yes removes the record.
        if (delete_)
            delete_();
        else if (ui().question(QStringLiteral("Usunąć rekord?")) == UiServices::Answer::Yes)
            ds_->remove();
        break;
    case Edit: ds_->edit(); break;
    case Post: ds_->checkBrowseMode(); break;
    case Cancel: ds_->cancel(); break;
    case Refresh: ds_->refresh(); break;
    // Count is not a button; it is listed so the switch covers every enum value.
    case Count: break;
    }
    // States are refreshed here as well as through the dataset's signals.
    updateButtons();
}
