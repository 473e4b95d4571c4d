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
    SearchMode = setup_.searchMode;
    Dbf1 = new Dataset(this);
    Dbf1->setObjectName(QStringLiteral("Dbf1"));
    Dbf1->setOnFilterRecord([this](const RecordView& r) { return Dbf1FilterRecord(r); });
    Dbf1->setColumnSearch([this] { return SearchColumnFilter(); });
    buildWindow();
    connect(Dbf1, &Dataset::dataChange, this, handler([this] { DataSource1DataChange(); }));
    connect(Dbf1, &Dataset::afterClose, this, handler([this] { DataSource1DataChange(); }));
    guarded([this] { DataSource1DataChange(); });
}

void RegisterForm::buildWindow()
{
    auto* layout = new QVBoxLayout(this);

    // Shown only while the window's table could not be opened: what is wrong with it.
    ProblemLabel = tableProblemLabel(this);
    layout->addWidget(ProblemLabel);

    ToolBar1 = textToolBar(this);
    layout->addWidget(ToolBar1);
    ToolButton1 = addToolButton(1, QStringLiteral("Dodaj"), setup_.addHint);
    ToolButton2 = addToolButton(2, QStringLiteral("Usuń"), setup_.deleteHint);
    ToolButton3 = addToolButton(3, QStringLiteral("Edytuj"), setup_.editHint);
    connect(ToolButton1, &QToolButton::clicked, this, handler([this] { ToolButton1Click(); }));
    connect(ToolButton2, &QToolButton::clicked, this, handler([this] { ToolButton2Click(); }));
    connect(ToolButton3, &QToolButton::clicked, this, handler([this] { ToolButton3Click(); }));

    BodyLayout = new QHBoxLayout;
    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->bind(Dbf1, setup_.columns);
    DBGrid1->setAccessibleName(setup_.caption);
    BodyLayout->addWidget(DBGrid1, 1);
    layout->addLayout(BodyLayout, 1);
    connect(DBGrid1, &DbGrid::rowDoubleClicked, this, handler([this] { DBGrid1DblClick(); }));
    connect(DBGrid1, &DbGrid::enterPressed, this, handler([this] { DBGrid1EnterPressed(); }));

    BottomLayout = new QHBoxLayout;
    if (!setup_.search.empty()) {
        SearchPanelSetup search;
        search.columns = setup_.search;
        search.mode = SearchMode;
        search.escEmptiesBox = false;  // Esc closes the list (and cancels a choice)
        auto* panel = new SearchPanel(nullptr, search, this);
        Panel1 = panel;
        Label1 = panel->Heading;
        Edit1 = panel->Edit1;
        ComboBox1 = panel->ComboBox1;
        connect(Edit1, &QLineEdit::textChanged, this, handler([this] { Edit1Change(); }));
        // Only the user's choice filters again; a choice made from code does not.
        if (ComboBox1)
            connect(ComboBox1, &QComboBox::activated, this, handler([this] { ComboBox1Change(); }));
        BottomLayout->addWidget(Panel1);
    }
    BottomLayout->addStretch(1);
    addOkCancel(this, BottomLayout, Button1, Button2);
    layout->addLayout(BottomLayout);

    // Every column of the grid shows at the window's first size.
    resizeWithinScreen(this, QSize(std::max(960, sizeHint().width()), 540));
}

QToolButton* RegisterForm::addToolButton(int n, const QString& caption, const QString& hint)
{
    return buttons_.add(ToolBar1, n, caption, hint);
}

QToolButton* RegisterForm::toolButton(int n) const
{
    return buttons_.find(n);
}

bool RegisterForm::listEmpty() const
{
    return !Dbf1->active() || Dbf1->isEmpty();
}

void RegisterForm::openTable(const QString& path)
{
    // The program goes on without this table: the user hears of it now, the window says so
    // whenever it opens and offers nothing that would write to the table.
    openWindowTable(*Dbf1, path, onlyThisWindowAffected(setup_.caption), ProblemLabel);
    guarded([this] { DataSource1DataChange(); });
}

QString RegisterForm::TableProblem() const
{
    return tableProblem(*Dbf1);
}

bool RegisterForm::Choose()
{
    return ui().showModal(this) == mrOK && !listEmpty();
}

void RegisterForm::DataSource1DataChange()
{
    const bool open = Dbf1->active();
    if (Edit1)
        Edit1->setEnabled(open);
    if (ComboBox1)
        ComboBox1->setEnabled(open);
    const bool rows = !listEmpty();
    // Without its table the window offers nothing but the message of what is wrong.
    ToolBar1->setEnabled(open);
    ToolButton1->setEnabled(open);
    ToolButton2->setEnabled(rows);
    ToolButton3->setEnabled(rows);
    Button1->setEnabled(rows);
}

const QString& RegisterForm::searchField() const
{
    const int mode = std::clamp(SearchMode, 0, static_cast<int>(setup_.search.size()) - 1);
    return setup_.search[static_cast<size_t>(mode)].field;
}

bool RegisterForm::Dbf1FilterRecord(const RecordView& row) const
{
    if (setup_.search.empty())
        return true;
    return searchAccepts(row, searchField(), SearchText);
}

std::optional<Dataset::ColumnSearch> RegisterForm::SearchColumnFilter() const
{
    if (setup_.search.empty())
        return std::nullopt;
    return searchColumnOf(*Dbf1, searchField(), SearchText);
}

void RegisterForm::ApplySearchFilter()
{
    // One pass over the table per keystroke: on with the text, off when the box is empty.
    SearchText = Edit1 ? Edit1->text() : QString();
    Dbf1->applyFilter(!SearchText.isEmpty());
}

void RegisterForm::Edit1Change()
{
    ApplySearchFilter();
}

void RegisterForm::ComboBox1Change()
{
    if (ComboBox1)
        SearchMode = ComboBox1->currentIndex();
    ApplySearchFilter();
}

void RegisterForm::ToolButton1Click()
{
    AddRecord();
}

void RegisterForm::ToolButton2Click()
{
    if (AskDelete())
        Dbf1->remove();
}

void RegisterForm::ToolButton3Click()
{
    EditRecord();
}

void RegisterForm::DBGrid1DblClick()
{
    if (!listEmpty())
        ToolButton3Click();
}

void RegisterForm::DBGrid1EnterPressed()
{
    if (Button1->isEnabled())
        Button1->click();
}

bool RegisterForm::AddRecord()
{
    FieldEditor* e = setup_.editor ? setup_.editor() : nullptr;
    if (!e)
        return false;
    e->setWindowTitle(setup_.addCaption);
    e->limitTo(*Dbf1);
    e->clearFields();
    if (!setup_.addPresetField.isEmpty() && Edit1) {
        if (QLineEdit* preset = e->editFor(setup_.addPresetField))
            preset->setText(Edit1->text());
    }
    // A failed write shows its error and opens the editor again with what was typed.
    while (ui().showModal(e) == mrOK)
        if (writeFromEditor(true, [&] { e->saveTo(*Dbf1); }))
            return true;
    return false;
}

bool RegisterForm::EditRecord()
{
    FieldEditor* e = setup_.editor ? setup_.editor() : nullptr;
    if (!e || listEmpty())
        return false;
    e->setWindowTitle(setup_.editCaption);
    e->limitTo(*Dbf1);
    e->loadFrom(*Dbf1);
    int r = mrCancel;
    while ((r = ui().showModal(e)) == mrOK && !writeFromEditor(false, [&] { e->saveTo(*Dbf1); })) {
    }
    AfterEdit(r);
    return r == mrOK;
}

void RegisterForm::AfterEdit(int modalResult)
{
    if (modalResult != mrOK || !setup_.refilterAfterEdit || !Edit1 || Edit1->text().isEmpty())
        return;
    ApplySearchFilter();
    Edit1->setCursorPosition(static_cast<int>(Edit1->text().size()));
}

bool RegisterForm::AskDelete()
{
    if (listEmpty())
        return false;
    const QString name = setup_.deleteField.isEmpty() ? QString() : Dbf1->value(setup_.deleteField);
    return ui().question(setup_.deleteQuestion.arg(name)) == UiServices::Answer::Yes;
}

void RegisterForm::writeRow(bool append, const std::function<void()>& fill)
{
    Dbf1->writeRow(append, fill);
}

bool RegisterForm::writeFromEditor(bool append, const std::function<void()>& fill)
{
    try {
        writeRow(append, fill);
        return true;
    } catch (const std::exception& e) {
        reportHandlerError(e);
        return false;
    }
}

void RegisterForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!TableProblem().isEmpty())
        QMetaObject::invokeMethod(this, [this] { ui().error(TableProblem()); }, Qt::QueuedConnection);
    DBGrid1->setFocus();  // the list takes the keys first: arrows, Enter to choose, Tab onwards
    guarded([this] { FormShow(); });
}

void RegisterForm::done(int r)
{
    // An empty list offers nothing to choose: OK (however it was reached) does nothing then.
    if (r == mrOK && listEmpty())
        return;
    QDialog::done(r);
}

void RegisterForm::reject()
{
    done(mrCancel);
}
