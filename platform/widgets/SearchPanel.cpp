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

bool searchAccepts(const RecordView& row, const QString& field, const QString& text)
{
    return row.value(field).contains(text);
}

std::optional<Dataset::ColumnSearch> searchColumnOf(const Dataset& ds, const QString& field, const QString& text)
{
    if (!ds.active())
        return std::nullopt;
    const int f = ds.fieldIndex(field);
    if (f < 0 || ds.table().field(f).type != 'C')
        return std::nullopt;
    return Dataset::ColumnSearch{f, text};
}

SearchPanel::SearchPanel(Dataset* table, SearchPanelSetup setup, QWidget* parent)
    : QWidget(parent), table_(table), setup_(std::move(setup))
{
    setObjectName(setup_.objectName);
    SearchMode = setup_.mode;
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    Heading = headingLabel(QStringLiteral("Wyszukiwanie"), setup_.headingName, this);
    box->addWidget(Heading);
    auto* row = new QHBoxLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(240);
    forceUpperCase(Edit1);
    if (setup_.escEmptiesBox)
        Edit1->installEventFilter(this);
    if (table_)
        connect(Edit1, &QLineEdit::textChanged, this, handler([this] { apply(); }));
    QWidget* boxCaption = captionFor(Edit1, setup_.boxCaption, this);
    if (setup_.columns.size() > 1) {
        ComboBox1 = new QComboBox(this);
        ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
        for (const SearchColumn& c : setup_.columns)
            ComboBox1->addItem(c.title);
        ComboBox1->setCurrentIndex(SearchMode);
        // Only the user's choice filters again; a choice made from code does not.
        if (table_)
            connect(ComboBox1, &QComboBox::activated, this, handler([this] {
                        SearchMode = ComboBox1->currentIndex();
                        apply();
                    }));
        QWidget* columnCaption = captionFor(ComboBox1, setup_.columnCaption, this);
        if (setup_.columnFirst) {
            row->addWidget(columnCaption);
            row->addWidget(ComboBox1);
        }
        row->addWidget(boxCaption);
        row->addWidget(Edit1, 1);
        if (!setup_.columnFirst) {
            row->addWidget(columnCaption);
            row->addWidget(ComboBox1);
        }
        setTabOrder(setup_.columnFirst ? static_cast<QWidget*>(ComboBox1) : Edit1,
                    setup_.columnFirst ? static_cast<QWidget*>(Edit1) : ComboBox1);
    } else {
        row->addWidget(boxCaption);
        row->addWidget(Edit1, 1);
    }
    box->addLayout(row);
    if (setup_.findKey && parent) {
        auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), parent, nullptr, nullptr, Qt::WindowShortcut);
        connect(find, &QShortcut::activated, this, handler([this] { reveal(); }));
    }
    if (!table_)
        return;
    table_->setOnFilterRecord([this](const RecordView& r) { return accepts(r); });
    table_->setColumnSearch([this] { return columnSearch(); });
}

QString SearchPanel::field() const
{
    if (setup_.columns.empty())
        return {};
    const int mode = std::clamp(SearchMode, 0, static_cast<int>(setup_.columns.size()) - 1);
    return setup_.columns[static_cast<size_t>(mode)].field;
}

bool SearchPanel::accepts(const RecordView& row) const
{
    return searchAccepts(row, field(), SearchText);
}

std::optional<Dataset::ColumnSearch> SearchPanel::columnSearch() const
{
    return searchColumnOf(*table_, field(), SearchText);
}

void SearchPanel::apply()
{
    // One pass over the table per keystroke: on with the text, off when the box is empty.
    SearchText = Edit1->text();
    if (table_ && table_->active())
        table_->applyFilter(!SearchText.isEmpty());
}

void SearchPanel::setTableOpen(bool open)
{
    Edit1->setEnabled(open);
    if (ComboBox1)
        ComboBox1->setEnabled(open);
}

void SearchPanel::reveal()
{
    if (!isVisibleTo(window()))
        emit showRequested();
    show();
    if (!Edit1->isEnabled())
        return;
    Edit1->setFocus(Qt::ShortcutFocusReason);
    Edit1->selectAll();
}

bool SearchPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !Edit1->text().isEmpty()) {
        Edit1->clear();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
