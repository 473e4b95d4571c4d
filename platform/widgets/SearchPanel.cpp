/*
 * Builds a search box, plus a column choice when there are two or more search columns, and ties
 * them to a Dataset's record filter. The constructor installs two callbacks on the table, accepts
 * for each row and columnSearch for a column search, and both read the panel's current searchMode
 * and searchText. apply copies the box's text into searchText before asking the table to filter
 * again, so the callbacks always see the new text. searchAccepts and searchColumnOf hold the rule
 * on their own, so an owner without a table can filter the same way.
 */
#include "platform/widgets/SearchPanel.h"

#include "platform/widgets/Guard.h"
#include "platform/widgets/Widgets.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

// Uses QString::contains with its default case sensitivity: "AB" matches "XABY", "ab" does not. An
// empty text is contained in every value, so every row passes.
bool searchAccepts(const RecordView& row, const QString& field, const QString& text)
{
    return row.value(field).contains(text);
}

std::optional<Dataset::ColumnSearch> searchColumnOf(const Dataset& ds, const QString& field, const QString& text)
{
    // A closed dataset gives no column search at all.
    if (!ds.active())
        return std::nullopt;
    const int f = ds.fieldIndex(field);
    // An unknown field (index -1) or a field whose type is not 'C' gives nothing, so a column
    // search is only offered for 'C' fields.
    if (f < 0 || ds.table().field(f).type != 'C')
        return std::nullopt;
    return Dataset::ColumnSearch{f, text};
}

SearchPanel::SearchPanel(Dataset* table, SearchPanelSetup setup, QWidget* parent)
    : QWidget(parent), table_(table), setup_(std::move(setup))
{
    setObjectName(setup_.objectName);
    // May lie outside the column list; field() clamps it whenever it is read.
    searchMode = setup_.mode;
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    heading = headingLabel(QStringLiteral("Wyszukiwanie"), setup_.headingName, this);
    box->addWidget(heading);
    auto* row = new QHBoxLayout;
    searchEdit = new QLineEdit(this);
    searchEdit->setObjectName(QStringLiteral("searchEdit"));
    searchEdit->setMinimumWidth(240);
    forceUpperCase(searchEdit);
    // Without the filter, eventFilter never sees the box's keys and Esc goes straight to the
    // window.
    if (setup_.escEmptiesBox)
        searchEdit->installEventFilter(this);
    // Without a table the box is not connected: searchText is never updated and the owner does the
    // filtering.
    if (table_)
        connect(searchEdit, &QLineEdit::textChanged, this, handler([this] { apply(); }));
    QWidget* boxCaption = captionFor(searchEdit, setup_.boxCaption, this);
    if (setup_.columns.size() > 1) {
        searchColumnCombo = new QComboBox(this);
        searchColumnCombo->setObjectName(QStringLiteral("searchColumnCombo"));
        for (const SearchColumn& c : setup_.columns)
            searchColumnCombo->addItem(c.title);
        searchColumnCombo->setCurrentIndex(searchMode);
        // Only the user's choice filters again; a choice made from code does not.
        if (table_)
            connect(searchColumnCombo, &QComboBox::activated, this, handler([this] {
                        // The chosen index becomes the mode before filtering, so the callbacks
                        // read the new column.
                        searchMode = searchColumnCombo->currentIndex();
                        apply();
                    }));
        QWidget* columnCaption = captionFor(searchColumnCombo, setup_.columnCaption, this);
        // The caption stays next to its control whichever side the column choice takes.
        if (setup_.columnFirst) {
            row->addWidget(columnCaption);
            row->addWidget(searchColumnCombo);
        }
        row->addWidget(boxCaption);
        row->addWidget(searchEdit, 1);
        if (!setup_.columnFirst) {
            row->addWidget(columnCaption);
            row->addWidget(searchColumnCombo);
        }
        // Tab order follows the visual order of the two controls.
        setTabOrder(setup_.columnFirst ? static_cast<QWidget*>(searchColumnCombo) : searchEdit,
                    setup_.columnFirst ? static_cast<QWidget*>(searchEdit) : searchColumnCombo);
    } else {
        row->addWidget(boxCaption);
        row->addWidget(searchEdit, 1);
    }
    box->addLayout(row);
    // The shortcut belongs to the parent with window context, so Ctrl+F works anywhere in that
    // window. A panel without a parent gets no shortcut.
    if (setup_.findKey && parent) {
        auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), parent, nullptr, nullptr, Qt::WindowShortcut);
        connect(find, &QShortcut::activated, this, handler([this] { reveal(); }));
    }
    if (!table_)
        return;
    // The table calls these back on each filtering, so they always use the panel's state at that
    // moment.
    table_->setOnFilterRecord([this](const RecordView& r) { return accepts(r); });
    table_->setColumnSearch([this] { return columnSearch(); });
}

QString SearchPanel::field() const
{
    if (setup_.columns.empty())
        return {};
    // Example: with 3 columns, mode 5 reads column 2 and mode -1 reads column 0.
    const int mode = std::clamp(searchMode, 0, static_cast<int>(setup_.columns.size()) - 1);
    return setup_.columns[static_cast<size_t>(mode)].field;
}

bool SearchPanel::accepts(const RecordView& row) const
{
    return searchAccepts(row, field(), searchText);
}

std::optional<Dataset::ColumnSearch> SearchPanel::columnSearch() const
{
    // Installed only when table_ is set, so the dereference always has a table.
    return searchColumnOf(*table_, field(), searchText);
}

void SearchPanel::apply()
{
    // One pass over the table per keystroke: on with the text, off when the box is empty.
    searchText = searchEdit->text();
    // An empty box calls applyFilter(false), which shows all rows again. A closed table only has
    // searchText updated.
    if (table_ && table_->active())
        table_->applyFilter(!searchText.isEmpty());
}

void SearchPanel::setTableOpen(bool open)
{
    searchEdit->setEnabled(open);
    if (searchColumnCombo)
        searchColumnCombo->setEnabled(open);
}

void SearchPanel::reveal()
{
    // False when the panel or any ancestor up to its window is hidden. The signal goes first so
    // the window can show that ancestor before show() runs.
    if (!isVisibleTo(window()))
        emit showRequested();
    show();
    // A disabled box (table closed) cannot take focus, but the panel is still shown.
    if (!searchEdit->isEnabled())
        return;
    searchEdit->setFocus(Qt::ShortcutFocusReason);
    searchEdit->selectAll();
}

bool SearchPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only Esc in a box holding text is consumed. Clearing emits textChanged, so apply runs and
    // the filter goes off. Returning true keeps the Esc from the window.
    if (watched == searchEdit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !searchEdit->text().isEmpty()) {
        searchEdit->clear();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
