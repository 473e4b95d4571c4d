/*
 * A configurable list window over one table: a Dataset listTable shown in a DbGrid, a tool bar for
 * add, delete and edit, an optional search panel and OK/Cancel, all driven by a RegisterSetup.
 * Search works through two callbacks that the dataset calls, rowPassesFilter and
 * searchColumnFilter. Both read searchMode and searchText, which applySearchFilter refreshes
 * before switching the filter on or off. updateControls runs on construction, after openTable and
 * on every data change or close, and sets what is enabled from whether the table is active and has
 * rows. Add and edit take an editor from the setup and show it again until a write succeeds or the
 * user cancels. done refuses OK on an empty list.
 */
#include "platform/widgets/RegisterForm.h"

#include "platform/widgets/TableProblem.h"
#include "platform/widgets/ToolButtons.h"

#include "platform/data/Dataset.h"
#include "core/Errors.h"
#include "platform/widgets/FieldEditor.h"
#include "platform/widgets/Guard.h"
#include "platform/data/TableStore.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

RegisterForm::RegisterForm(RegisterSetup setup, QWidget* parent) : QDialog(parent), setup_(std::move(setup))
{
    setObjectName(setup_.objectName);
    setWindowTitle(setup_.caption);
    setModal(true);
    searchMode = setup_.searchMode;
    listTable = new Dataset(this);
    listTable->setObjectName(QStringLiteral("listTable"));
    // The filter callbacks capture this and read the search state on each call, so changing
    // searchText or searchMode takes effect only at the next applyFilter.
    listTable->setOnFilterRecord([this](const RecordView& r) { return rowPassesFilter(r); });
    listTable->setColumnSearch([this] { return searchColumnFilter(); });
    // updateControls dereferences the tool bar, all three buttons and okButton, so the window has
    // to be built before the signals are connected and the first update runs.
    buildWindow();
    connect(listTable, &Dataset::dataChange, this, handler([this] { updateControls(); }));
    connect(listTable, &Dataset::afterClose, this, handler([this] { updateControls(); }));
    // No table is open yet, so this leaves the tool bar, OK and the search controls disabled until
    // openTable.
    guarded([this] { updateControls(); });
}

void RegisterForm::buildWindow()
{
    auto* layout = new QVBoxLayout(this);

    // Shown only while the window's table could not be opened: what is wrong with it.
    problemLabel = tableProblemLabel(this);
    layout->addWidget(problemLabel);

    toolBar = textToolBar(this);
    layout->addWidget(toolBar);
    addRowButton = addToolButton(QStringLiteral("addRowButton"), QStringLiteral("Dodaj"), setup_.addHint);
    auto addDelete = [this] { deleteRowButton = addToolButton(QStringLiteral("deleteRowButton"), QStringLiteral("Usuń"), setup_.deleteHint); };
    auto addEdit = [this] { editRowButton = addToolButton(QStringLiteral("editRowButton"), QStringLiteral("Edytuj"), setup_.editHint); };
    // addToolButton appends, so the call order here is the order on the tool bar. Both lambdas
    // always run, so all three buttons exist for the connections below.
    if (setup_.editBeforeDelete) {
        addEdit();
        addDelete();
    } else {
        addDelete();
        addEdit();
    }
    connect(addRowButton, &QToolButton::clicked, this, handler([this] { addRow(); }));
    connect(deleteRowButton, &QToolButton::clicked, this, handler([this] { deleteCurrentRow(); }));
    connect(editRowButton, &QToolButton::clicked, this, handler([this] { editCurrentRow(); }));

    bodyLayout = new QHBoxLayout;
    listGrid = new DbGrid(this);
    listGrid->setObjectName(QStringLiteral("listGrid"));
    listGrid->bind(listTable, setup_.columns);
    listGrid->setAccessibleName(setup_.caption);
    bodyLayout->addWidget(listGrid, 1);
    layout->addLayout(bodyLayout, 1);
    connect(listGrid, &DbGrid::rowDoubleClicked, this, handler([this] { editOnDoubleClick(); }));
    connect(listGrid, &DbGrid::enterPressed, this, handler([this] { chooseOnEnter(); }));

    bottomLayout = new QHBoxLayout;
    // Without search columns, searchPanel, searchEdit and searchColumnCombo stay null.
    // updateControls, applySearchFilter, afterEdit and addRecord all check for that.
    if (!setup_.search.empty()) {
        SearchPanelSetup search;
        search.columns = setup_.search;
        search.mode = searchMode;
        search.escEmptiesBox = false;  // Esc closes the list (and cancels a choice)
        auto* panel = new SearchPanel(nullptr, search, this);
        searchPanel = panel;
        searchHeading = panel->heading;
        searchEdit = panel->searchEdit;
        searchColumnCombo = panel->searchColumnCombo;
        // textChanged also fires for setText from code, so a text set by the program filters too.
        connect(searchEdit, &QLineEdit::textChanged, this, handler([this] { searchTextChanged(); }));
        // Only the user's choice filters again; a choice made from code does not.
        if (searchColumnCombo)
            connect(searchColumnCombo, &QComboBox::activated, this, handler([this] { searchColumnChanged(); }));
        bottomLayout->addWidget(searchPanel);
    }
    bottomLayout->addStretch(1);
    addOkCancel(this, bottomLayout, okButton, cancelButton);
    layout->addLayout(bottomLayout);

    // Every column of the grid shows at the window's first size.
    resizeWithinScreen(this, QSize(std::max(960, sizeHint().width()), 540));
}

QToolButton* RegisterForm::addToolButton(const QString& objectName, const QString& caption, const QString& hint)
{
    return buttons_.add(toolBar, objectName, caption, hint);
}

bool RegisterForm::listEmpty() const
{
    // A closed table counts as empty, so every check of rows also covers a table that failed to
    // open.
    return !listTable->active() || listTable->isEmpty();
}

void RegisterForm::openTable(const QString& path)
{
    // The program goes on without this table: the user hears of it now, the window says so
    // whenever it opens and offers nothing that would write to the table.
    openWindowTable(*listTable, path, onlyThisWindowAffected(setup_.caption), problemLabel);
    guarded([this] { updateControls(); });
}

QString RegisterForm::listTableProblem() const
{
    return tableProblem(*listTable);
}

bool RegisterForm::choose()
{
    // The check on emptiness is repeated here, so a true result always means the list has a
    // current row.
    return ui().showModal(this) == mrOK && !listEmpty();
}

void RegisterForm::updateControls()
{
    const bool open = listTable->active();
    if (searchEdit)
        searchEdit->setEnabled(open);
    if (searchColumnCombo)
        searchColumnCombo->setEnabled(open);
    // rows is false whenever the table is closed, so Usuń, Edytuj and OK never end up enabled with
    // no table.
    const bool rows = !listEmpty();
    // Without its table the window offers nothing but the message of what is wrong.
    toolBar->setEnabled(open);
    addRowButton->setEnabled(open);
    deleteRowButton->setEnabled(rows);
    editRowButton->setEnabled(rows);
    okButton->setEnabled(rows);
}

const QString& RegisterForm::searchField() const
{
    // searchMode is clamped into the list of search columns. With three columns, 5 becomes 2 and
    // -1 becomes 0. Both callers return early when there are no search columns.
    const int mode = std::clamp(searchMode, 0, static_cast<int>(setup_.search.size()) - 1);
    return setup_.search[static_cast<size_t>(mode)].field;
}

bool RegisterForm::rowPassesFilter(const RecordView& row) const
{
    if (setup_.search.empty())
        return true;
    // With no search panel, every row passes. Otherwise searchAccepts decides from the chosen
    // field and the stored searchText.
    return searchAccepts(row, searchField(), searchText);
}

std::optional<Dataset::ColumnSearch> RegisterForm::searchColumnFilter() const
{
    if (setup_.search.empty())
        return std::nullopt;
    // Returns nothing without search columns, so the dataset then relies only on the record
    // filter.
    return searchColumnOf(*listTable, searchField(), searchText);
}

void RegisterForm::applySearchFilter()
{
    // One pass over the table per keystroke: on with the text, off when the box is empty.
    searchText = searchEdit ? searchEdit->text() : QString();
    // searchText is stored before applyFilter because the filter callbacks read it during the
    // pass. An empty box passes false and shows every row.
    listTable->applyFilter(!searchText.isEmpty());
}

void RegisterForm::searchTextChanged()
{
    applySearchFilter();
}

void RegisterForm::searchColumnChanged()
{
    // The combo's item index becomes searchMode, which searchField then clamps to a valid column.
    if (searchColumnCombo)
        searchMode = searchColumnCombo->currentIndex();
    applySearchFilter();
}

void RegisterForm::addRow()
{
    addRecord();
}

void RegisterForm::deleteCurrentRow()
{
    // askDelete answers false on an empty list, so remove is never called without a current row.
    if (askDelete())
        listTable->remove();
}

void RegisterForm::editCurrentRow()
{
    editRecord();
}

void RegisterForm::editOnDoubleClick()
{
    // A double click on an empty list, or on no table, does nothing.
    if (!listEmpty())
        editCurrentRow();
}

void RegisterForm::chooseOnEnter()
{
    // OK is enabled only while the list has rows, so Enter on an empty list is ignored.
    if (okButton->isEnabled())
        okButton->click();
}

bool RegisterForm::addRecord()
{
    // The editor is looked up at each use rather than in the constructor. Without one, the add
    // does nothing and reports false.
    FieldEditor* e = setup_.editor ? setup_.editor() : nullptr;
    if (!e)
        return false;
    e->setWindowTitle(setup_.addCaption);
    e->limitTo(*listTable);
    e->clearFields();
    // The preset needs both a configured field and a search box. If editFor has no edit for that
    // field, the preset is skipped. For example, with "KOW" in the box, the preset field starts as
    // "KOW".
    if (!setup_.addPresetField.isEmpty() && searchEdit) {
        if (QLineEdit* preset = e->editFor(setup_.addPresetField))
            preset->setText(searchEdit->text());
    }
    // A failed write shows its error and opens the editor again with what was typed.
    while (ui().showModal(e) == mrOK)
        if (writeFromEditor(true, [&] { e->saveTo(*listTable); }))
            return true;
    // Reached when the editor ends with any result other than OK, including after earlier failed
    // writes.
    return false;
}

bool RegisterForm::editRecord()
{
    FieldEditor* e = setup_.editor ? setup_.editor() : nullptr;
    if (!e || listEmpty())
        return false;
    e->setWindowTitle(setup_.editCaption);
    e->limitTo(*listTable);
    e->loadFrom(*listTable);
    // r holds the editor's last modal result. It starts as mrCancel in case the loop body never
    // assigns it.
    int r = mrCancel;
    // A failed write returns false and shows the editor again with its fields unchanged. The loop
    // ends with r equal to mrOK after a successful write, or with the result of a cancel.
    while ((r = ui().showModal(e)) == mrOK && !writeFromEditor(false, [&] { e->saveTo(*listTable); })) {
    }
    // afterEdit runs whatever the result, including a cancel, and decides for itself whether to
    // act.
    afterEdit(r);
    return r == mrOK;
}

void RegisterForm::afterEdit(int modalResult)
{
    // Nothing happens unless the edit ended with OK, refiltering is on, and the search box exists
    // and holds text.
    if (modalResult != mrOK || !setup_.refilterAfterEdit || !searchEdit || searchEdit->text().isEmpty())
        return;
    applySearchFilter();
    // Moves the caret to the end of the box, so typing continues after the existing search text.
    searchEdit->setCursorPosition(static_cast<int>(searchEdit->text().size()));
}

bool RegisterForm::askDelete()
{
    if (listEmpty())
        return false;
    // With no deleteField, %1 is replaced by an empty string. With deleteField "NAME" holding
    // "Kowalski", the question reads "Czy chcesz usunąć Kowalski z bazy danych?".
    const QString name = setup_.deleteField.isEmpty() ? QString() : listTable->value(setup_.deleteField);
    return ui().question(setup_.deleteQuestion.arg(name)) == UiServices::Answer::Yes;
}

void RegisterForm::writeRow(bool append, const std::function<void()>& fill)
{
    listTable->writeRow(append, fill);
}

bool RegisterForm::writeFromEditor(bool append, const std::function<void()>& fill)
{
    // Only std::exception is caught. Any other exception thrown by the write leaves this method.
    try {
        writeRow(append, fill);
        return true;
    } catch (const std::exception& e) {
        // After the error is reported, false makes the calling loop show the editor again.
        reportHandlerError(e);
        return false;
    }
}

void RegisterForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The error box is queued, so it appears after the window has finished showing rather than
    // inside showEvent. It appears again on every show while the problem lasts.
    if (!listTableProblem().isEmpty())
        QMetaObject::invokeMethod(this, [this] { ui().error(listTableProblem()); }, Qt::QueuedConnection);
    listGrid->setFocus();  // the list takes the keys first: arrows, Enter to choose, Tab onwards
    // refreshOnShow runs on every show, after the grid has taken focus.
    guarded([this] { refreshOnShow(); });
}

void RegisterForm::done(int r)
{
    // An empty list offers nothing to choose: OK (however it was reached) does nothing then.
    if (r == mrOK && listEmpty())
        return;
    // Any result other than OK closes the window, even on an empty list, so Cancel always works.
    QDialog::done(r);
}

void RegisterForm::reject()
{
    // Esc and the close box pass through done with mrCancel, so they close with the same result as
    // Anuluj.
    done(mrCancel);
}
