/*
 * Shows the house and photovoltaic protocol registers as two tabs, each a Dataset bound to a grid
 * with new, delete and edit buttons. A Kind bundles what differs between the registers, and each
 * command builds one through house() or pv() and passes it to newProtocol, openProtocol or
 * deleteProtocol. The member protocolDir holds the folder of the protocol in hand and must be set
 * before openTables. newProtocol creates the numbered folder and its tables and runs the editor
 * modally with callbacks that write the row and the counter; on cancel it removes the files and
 * either leaves a deleted row or takes the row and counter back.
 */
#include "protocols/ProtocolsWindow.h"

#include "core/Catalogue.h"
#include "core/Errors.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/DbGrid.h"
#include "platform/data/FileOps.h"
#include "platform/widgets/Guard.h"
#include "platform/data/ProgramDir.h"
#include "platform/widgets/TableProblem.h"
#include "platform/widgets/ToolButtons.h"
#include "platform/data/TableStore.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"
#include "protocols/ProtocolFiles.h"
#include "protocols/HouseProtocolEditor.h"
#include "protocols/PvProtocolEditor.h"

#include <QDate>
#include <optional>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Global instance pointer; the destructor clears it only when it still points at this window.
ProtocolsWindow* protocolsWindow = nullptr;

ProtocolsWindow::ProtocolsWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProtocolsWindow"));
    setWindowTitle(QStringLiteral("Protokoły elektryczne"));
    // The datasets are created before buildTab, which binds each grid to its dataset.
    houseTable = new Dataset(this);
    houseTable->setObjectName(QStringLiteral("houseTable"));
    pvTable = new Dataset(this);
    pvTable->setObjectName(QStringLiteral("pvTable"));

    auto* box = new QVBoxLayout(this);
    kindTabs = new QTabWidget(this);
    kindTabs->setObjectName(QStringLiteral("kindTabs"));
    box->addWidget(kindTabs, 1);
    // buildTab fills the label, toolbar, button and grid members through its reference parameters,
    // so they exist only after these calls.
    houseTab = buildTab(QStringLiteral("Instalacje elektryczne domu"), houseProblemLabel, houseToolBar,
                        {newHouseButton, deleteHouseButton, openHouseButton}, houseGrid, houseTable, QStringLiteral("_object"),
                        QStringLiteral("House"), QStringLiteral("Utwórz nowy protokół z pomiarów instalacji elektrycznej "));
    houseTab->setObjectName(QStringLiteral("houseTab"));
    pvTab = buildTab(QStringLiteral("Instalacje z odnawialnych źródeł energii"), pvProblemLabel, pvToolBar,
                     {newPvButton, deletePvButton, openPvButton}, pvGrid, pvTable, QStringLiteral("_obiect"), QStringLiteral("Pv"),
                     QStringLiteral("Nowy protokół z instalacji fotowoltaicznej"));
    pvTab->setObjectName(QStringLiteral("pvTab"));
    kindTabs->setTabToolTip(kindTabs->indexOf(pvTab), QStringLiteral("Fotowoltaika/elektrownie wiatrowe"));
    houseGrid->setObjectName(QStringLiteral("houseGrid"));
    pvGrid->setObjectName(QStringLiteral("pvGrid"));

    connect(newHouseButton, &QToolButton::clicked, this, handler([this] { newHouseProtocol(); }));
    connect(deleteHouseButton, &QToolButton::clicked, this, handler([this] { deleteHouseProtocol(); }));
    connect(openHouseButton, &QToolButton::clicked, this, handler([this] { openHouseProtocol(); }));
    connect(newPvButton, &QToolButton::clicked, this, handler([this] { newPvProtocol(); }));
    connect(deletePvButton, &QToolButton::clicked, this, handler([this] { deletePvProtocol(); }));
    connect(openPvButton, &QToolButton::clicked, this, handler([this] { openPvProtocol(); }));
    connect(houseGrid, &DbGrid::rowDoubleClicked, this, handler([this] { openHouseProtocol(); }));
    connect(houseGrid, &DbGrid::enterPressed, this, handler([this] { openHouseProtocol(); }));
    connect(pvGrid, &DbGrid::rowDoubleClicked, this, handler([this] { openPvProtocol(); }));
    connect(pvGrid, &DbGrid::enterPressed, this, handler([this] { openPvProtocol(); }));
    // Insert and Delete act only while the grid itself has focus; Delete clicks only an enabled
    // button, so it does nothing on an empty register.
    for (auto [grid, add, del] : {std::tuple{houseGrid, newHouseButton, deleteHouseButton}, std::tuple{pvGrid, newPvButton, deletePvButton}}) {
        auto* ins = new QShortcut(QKeySequence(Qt::Key_Insert), grid, nullptr, nullptr, Qt::WidgetShortcut);
        connect(ins, &QShortcut::activated, add, &QToolButton::click);
        auto* rm = new QShortcut(QKeySequence(Qt::Key_Delete), grid, nullptr, nullptr, Qt::WidgetShortcut);
        connect(rm, &QShortcut::activated, del, [b = del] {
            if (b->isEnabled())
                b->click();
        });
    }
    // Button states follow every data change and the closing of a register.
    connect(houseTable, &Dataset::dataChange, this, [this] { updateHouseButtons(); });
    connect(houseTable, &Dataset::afterClose, this, [this] { updateHouseButtons(); });
    connect(pvTable, &Dataset::dataChange, this, [this] { updatePvButtons(); });
    connect(pvTable, &Dataset::afterClose, this, [this] { updatePvButtons(); });

    QHBoxLayout* buttons = okCancelRow(this, okButton, cancelButton);
    box->addLayout(buttons);
    setFixedSize(1008, 490);
    guarded([this] { openRegisters(); });
    // Run after openRegisters, so a register that failed to open has its toolbar disabled.
    updateHouseButtons();
    updatePvButtons();
}

ProtocolsWindow::~ProtocolsWindow()
{
    if (protocolsWindow == this)
        protocolsWindow = nullptr;
}

QWidget* ProtocolsWindow::buildTab(const QString& caption, QLabel*& problem, QToolBar*& bar, const Commands& commands,
                                   DbGrid*& grid, Dataset* ds, const QString& objectField, const QString& kind,
                                   const QString& newHint)
{
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    // The label's object name is the lowercased kind plus ProblemLabel, for example
    // houseProblemLabel.
    problem = tableProblemLabel(page, kind.toLower() + QStringLiteral("ProblemLabel"));
    l->addWidget(problem);
    bar = new QToolBar(page);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The buttons' object names: "new" + kind + "Button" ("newHouseButton"), "delete..", "open..".
    const auto button = [&](const QString& name, const QString& caption, const QString& hint) {
        return addTextButton(bar, name + kind + QStringLiteral("Button"), caption, hint, caption);
    };
    commands.newButton = button(QStringLiteral("new"), QStringLiteral("Nowy protokół"), newHint);
    commands.deleteButton = button(QStringLiteral("delete"), QStringLiteral("Usuń"), QStringLiteral("Usuń protokół"));
    commands.openButton = button(QStringLiteral("open"), QStringLiteral("Edycja"), QStringLiteral("Szczegóły protokołu"));
    // Delete and edit start disabled until the update functions find an active register with rows.
    commands.deleteButton->setEnabled(false);
    commands.openButton->setEnabled(false);
    grid = new DbGrid(page);
    grid->bind(ds, {{QStringLiteral("_numer"), QStringLiteral("Numer protokołu"), Qt::AlignLeft | Qt::AlignVCenter, 138},
                    {QStringLiteral("_date"), QStringLiteral("Data"), Qt::AlignLeft | Qt::AlignVCenter, 120},
                    {QStringLiteral("_name"), QStringLiteral("Imię i nazwisko / nazwa"), Qt::AlignLeft | Qt::AlignVCenter, 300},
                    {objectField, QStringLiteral("Obiekt"), Qt::AlignLeft | Qt::AlignVCenter, 400}});
    l->addWidget(bar);
    l->addWidget(grid, 1);
    // Adds the page to kindTabs, so kindTabs must exist before the first call.
    kindTabs->addTab(page, caption);
    return page;
}

void ProtocolsWindow::openRegisters()
{
    // A register that cannot be opened leaves its tab showing only what is wrong.
    const auto consequence = [this](QWidget* tab) {
        return QStringLiteral("Zakładka „%1” okna „%2” pokaże tylko ten komunikat; pozostałe okna działają.")
            .arg(kindTabs->tabText(kindTabs->indexOf(tab)), windowTitle());
    };
    openWindowTable(*houseTable, tablePath(catalogue::Table::Protocols), consequence(houseTab), houseProblemLabel);
    openWindowTable(*pvTable, tablePath(catalogue::Table::ProtocolsPv), consequence(pvTab), pvProblemLabel);
    // A new protocol whose store before leaving the program a crash cut short: it is whole in
    // the register or not there at all, and the user is told which.
    const auto settle = [](Dataset& reg, catalogue::Table table, const QStringList& files) {
        // Settlement runs only on a register that opened, since hasLiveProtocol reads its rows;
        // the house register is settled first, then the photovoltaic one.
        if (!reg.active())
            return;
        const QString told = settleStoreRecord(programDir() + catalogue::table(table).folder, reg.table(), files);
        if (!told.isEmpty())
            ui().message(told);
    };
    settle(*houseTable, catalogue::Table::Protocols, houseProtocolFiles());
    settle(*pvTable, catalogue::Table::ProtocolsPv, pvProtocolFiles());
}

ProtocolsWindow::Kind ProtocolsWindow::house() const
{
    // A fresh Kind on each call; the editor pointer is read at that moment.
    return {houseTable,
            catalogue::table(catalogue::Table::Protocols).folder,
            catalogue::houseConclusionFile(),
            houseProtocolEditor,
            &housePointTables(),
            houseProtocolFiles(),
            QStringLiteral("Nowy protokół z instalacji elektrycznej domu"),
            QStringLiteral("Szczegóły protokołu z instalacji elektrycznej domu")};
}

ProtocolsWindow::Kind ProtocolsWindow::pv() const
{
    return {pvTable,
            catalogue::table(catalogue::Table::ProtocolsPv).folder,
            catalogue::pvConclusionFile(),
            pvProtocolEditor,
            &pvPointTables(),
            pvProtocolFiles(),
            QStringLiteral("Nowy protokół z instalacji fotowoltaicznej"),
            QStringLiteral("Szczegóły protokołu z instalacji fotowoltaicznej")};
}

void ProtocolsWindow::closeTables(const Kind& k)
{
    // Names in k.files for which the editor has no table give null and are skipped.
    for (const QString& f : k.files)
        if (Dataset* ds = k.editor->table(f))
            ds->close();
}

QStringList ProtocolsWindow::openTables(const Kind& k)
{
    QStringList problems;
    // Each table is closed, pointed at its file in protocolDir, then opened against its layout;
    // failures are collected, not thrown, so the remaining tables still open.
    for (const PointTableSpec& t : *k.tables) {
        Dataset* ds = k.editor->table(t.file);
        ds->close();
        const QString path = protocolDir + QLatin1Char('/') + t.file;
        ds->setFilePath(path);
        if (!QFileInfo::exists(path)) {
            // Kept as the table's open error: a write attempted anyway names the file too.
            ds->setOpenError(QStringLiteral("Brak tabeli %1 tego protokołu.").arg(QDir::toNativeSeparators(path)));
            problems << ds->openError();
            continue;
        }
        try {
            openTableChecked(*ds, &t.layout);
        } catch (const TableError&) {
            // A table that fails the check keeps its open error, and that error is what the list
            // reports.
            problems << ds->openError();
        }
    }
    return problems;
}

QString ProtocolsWindow::tablesProblem(const QStringList& problems)
{
    // One problem gets the singular closing sentence, two or more get the plural one.
    return problems.join(QLatin1Char('\n')) +
           (problems.size() == 1 ? QStringLiteral("\nPunktów z tej tabeli nie widać i nie można ich dopisywać; "
                                                  "reszta protokołu działa.")
                                 : QStringLiteral("\nPunktów z tych tabel nie widać i nie można ich dopisywać; "
                                                  "reszta protokołu działa."));
}

void ProtocolsWindow::newProtocol(const Kind& k)
{
    ProtocolEditor* e = k.editor;
    e->setWindowTitle(k.newCaption);
    e->pageTabs->setCurrentWidget(e->headerTab);
    // The conclusion first: a file that cannot be read stops before anything is made.
    const QString conclusion = readConclusionFile(programDir() + k.conclusionFile);
    const QString moduleDir = programDir() + k.folder;
    // The register folder is made before numbering, since the number search reads its counter and
    // folders.
    fileops::makeDir(moduleDir);
    const int year = QDate::currentDate().year();
    const int n = nextProtocolNumber(moduleDir, k.reg->table(), year);
    const QString number = protocolNumber(n, year);
    e->setNumber(number);
    protocolDir = moduleDir + QLatin1Char('/') + number;
    // Tables left open from a previous protocol are closed before their files are recreated in the
    // new folder.
    closeTables(k);
    // Outside the try, because createProtocolFolder itself removes what it made when it fails.
    createProtocolFolder(protocolDir, *k.tables);
    // Cleanup uses this copy, the folder this call created.
    const QString dir = protocolDir;
    try {
        e->resetHeader(conclusion);
        e->resetScope();
        if (const QStringList problems = openTables(k); !problems.isEmpty())
            throw TableError(problems.join(QLatin1Char('\n')));
    } catch (...) {
        // Nothing is in the register and no counter has been written yet, so removing the folder
        // undoes the whole attempt.
        closeTables(k);
        removeProtocolFiles(dir, k.files);
        throw;
    }
    e->registerTable = k.reg;
    e->headerBinding.limitTo(*k.reg);
    // The row once the protocol was stored before leaving the program, and the counter file as
    // it was before that store (the store is taken back when nothing went out).
    Dataset::Bookmark stored = -1;
    std::optional<QByteArray> counterBefore;
    // Moves the register to the stored row, by bookmark first and by number if that fails; throws
    // when neither finds it.
    const auto storedRowShown = [&k, &stored, number] {
        if (!k.reg->gotoBookmark(stored) && !k.reg->locate(QStringLiteral("_numer"), number))
            throw AppError(QStringLiteral("Protokół %1 został usunięty z rejestru.").arg(number));
    };
    const auto writeCounterOrTell = [moduleDir, n, year] {
        // The protocol exists from here; a counter that cannot be written does not undo it
        // (the next number still comes from the register and the folders).
        try {
            writeProtocolCounter(moduleDir, n, year);
        } catch (const std::exception& ex) {
            ui().error(errorText(ex));
        }
    };
    // On OK, a protocol already stored on leaving has its row updated in place. Otherwise a new
    // row with the number and header is appended, and only then is the counter written.
    e->onAccept = [&] {
        if (stored >= 0) {
            storedRowShown();
            k.reg->writeRow(false, [&] { e->headerBinding.store(*k.reg); });
            return;
        }
        k.reg->writeRow(true, [&] {
            k.reg->setValue(QStringLiteral("_numer"), number);
            e->headerBinding.store(*k.reg);
        });
        writeCounterOrTell();
    };
    // Flushes every open point table to disk; tables that failed to open are skipped.
    const auto syncPoints = [&k] {
        for (const PointTableSpec& t : *k.tables)
            if (Dataset* ds = k.editor->table(t.file); ds && ds->active())
                ds->table().syncToDisk();
    };
    e->storeOnLeaving = [&] {
        // What goes out is on the disk first, whole: the points, then the row, then the counter.
        if (stored >= 0) {  // stored when it went out before: the row takes what goes out now
            syncPoints();
            storedRowShown();
            k.reg->writeRow(false, [&] { e->headerBinding.store(*k.reg); });
            k.reg->table().syncToDisk();
            return;
        }
        // Saved before any write, so a later cancel can put the counter back.
        counterBefore = counterFileBytes(moduleDir);
        // The record is on disk before the first write; a crash from here on is resolved at the
        // next start by settleStoreRecord.
        writeStoreRecord(moduleDir, number);
        try {
            syncPoints();
            k.reg->writeRow(true, [&] {
                k.reg->setValue(QStringLiteral("_numer"), number);
                e->headerBinding.store(*k.reg);
            });
            // From here stored is non-negative, so a later leaving or OK updates this row instead
            // of appending another.
            stored = k.reg->bookmark();
            k.reg->table().syncToDisk();
        } catch (...) {
            // A failure that is caught needs no crash record; the exception goes on to the caller.
            removeStoreRecord(moduleDir);
            throw;
        }
        writeCounterOrTell();
        // Removed only after the counter, the last write of the store.
        removeStoreRecord(moduleDir);
    };
    e->beginNewProtocol();
    const int result = ui().showModal(e);
    // Read before endNewProtocol, which is called next.
    const bool left = e->hasLeft;
    e->endNewProtocol();
    // Both callbacks capture locals of this function by reference, so they are cleared before it
    // returns.
    e->onAccept = nullptr;
    e->storeOnLeaving = nullptr;
    // OK keeps the folder and tables; every other result removes them below.
    if (result == mrOK)
        return;
    if (stored >= 0 && left) {
        // It left the program and the user said not to keep it: its row stays as a deleted
        // row, so that its number is never issued again.
        if (k.reg->gotoBookmark(stored) || k.reg->locate(QStringLiteral("_numer"), number))
            k.reg->remove();
    } else if (stored >= 0) {
        // Stored, but nothing went out: taken back, so the next protocol gets this number.
        takeBackStoredRow(*k.reg, stored, number);
        // Rolled back only if no later number was issued in the meantime.
        restoreCounter(moduleDir, counterBefore, n, year);
    }
    // Reached on every result other than OK, including when nothing was stored.
    closeTables(k);
    removeProtocolFiles(dir, k.files);
}

void ProtocolsWindow::takeBackStoredRow(Dataset& reg, Dataset::Bookmark row, const QString& number)
{
    DbfTable& t = reg.table();
    const int f = t.fieldIndex(QStringLiteral("_numer"));
    // Nothing is erased unless the bookmark is in range and the row is live and still holds this
    // number, so no other row is taken out.
    if (row < 0 || row >= t.recordCount() || t.isDeleted(row) || t.text(row, f) != number)
        return;
    // No row may hold the number any more.
    reg.erase(row);
}

void ProtocolsWindow::openProtocol(const Kind& k)
{
    // No open register, or no rows, means nothing to open.
    if (!k.reg->active() || k.reg->isEmpty())
        return;
    ProtocolEditor* e = k.editor;
    const QString number = k.reg->value(QStringLiteral("_numer"));
    e->setWindowTitle(k.editCaption);
    e->setNumber(number);
    // Only a valid protocol number becomes a folder path; any other text leaves protocolDir empty,
    // and no point tables are opened.
    const bool isNumber = parseProtocolNumber(number).has_value();
    protocolDir = isNumber ? programDir() + k.folder + QLatin1Char('/') + number : QString();
    e->resetScope();
    // The texts it returns are shown to the user below, before the editor opens.
    const QStringList notDates = e->headerBinding.load(*k.reg);
    closeTables(k);
    if (isNumber) {
        // A point table missing or damaged is named now; its list stays empty and offers no "Dodaj".
        if (const QStringList problems = openTables(k); !problems.isEmpty())
            ui().error(tablesProblem(problems));
    }
    // The row is remembered now, so OK writes to this row even if the register's position moves
    // meanwhile.
    const Dataset::Bookmark row = k.reg->bookmark();
    e->registerTable = k.reg;
    e->headerBinding.limitTo(*k.reg);
    e->onAccept = [&k, e, row] {
        if (!k.reg->gotoBookmark(row))
            throw AppError(QStringLiteral("Protokół został usunięty z rejestru."));
        k.reg->writeRow(false, [&] { e->headerBinding.store(*k.reg); });
    };
    if (!notDates.isEmpty())
        ui().message(notDates.join(QLatin1Char('\n')));
    ui().showModal(e);
    // The callback refers to k, which lives only for this call.
    e->onAccept = nullptr;
}

void ProtocolsWindow::deleteProtocol(const Kind& k)
{
    if (!k.reg->active() || k.reg->isEmpty())
        return;
    const QString number = k.reg->value(QStringLiteral("_numer"));
    if (ui().question(QStringLiteral("Czy chcesz usunąć protokół numer: ") + number) != UiServices::Answer::Yes)
        return;
    // As in openProtocol, files are removed only for a valid number, so an odd value never becomes
    // a path.
    const bool isNumber = parseProtocolNumber(number).has_value();
    protocolDir = isNumber ? programDir() + k.folder + QLatin1Char('/') + number : QString();
    // The row is removed before the tables are closed and the folder removed.
    k.reg->remove();
    closeTables(k);
    if (isNumber)
        removeProtocolFiles(protocolDir, k.files);
}

void ProtocolsWindow::newHouseProtocol() { newProtocol(house()); }
void ProtocolsWindow::deleteHouseProtocol() { deleteProtocol(house()); }
// Edit goes through editProtocol, which opens the current house row.
void ProtocolsWindow::openHouseProtocol() { editProtocol(); }
void ProtocolsWindow::newPvProtocol() { newProtocol(pv()); }
void ProtocolsWindow::deletePvProtocol() { deleteProtocol(pv()); }
void ProtocolsWindow::openPvProtocol() { editPvProtocol(); }
void ProtocolsWindow::editProtocol() { openProtocol(house()); }
void ProtocolsWindow::editPvProtocol() { openProtocol(pv()); }

void ProtocolsWindow::updateHouseButtons()
{
    // The toolbar needs an open register; delete and edit also need a row.
    const bool any = houseTable->active() && !houseTable->isEmpty();
    houseToolBar->setEnabled(houseTable->active());
    deleteHouseButton->setEnabled(any);
    openHouseButton->setEnabled(any);
}

void ProtocolsWindow::updatePvButtons()
{
    const bool any = pvTable->active() && !pvTable->isEmpty();
    pvToolBar->setEnabled(pvTable->active());
    deletePvButton->setEnabled(any);
    openPvButton->setEnabled(any);
}

// Every rejection, such as Escape or closing the window, ends with mrCancel.
void ProtocolsWindow::reject() { done(mrCancel); }
