/*
 * Builds the dialog the two protocol editors share: a wrapping tab widget holding a scrolled
 * header page and a conclusion page. The header controls are bound through headerBinding to
 * register fields, report variables and captions, and the fourteen OK-rule controls are wired to
 * updateOkButton. Subclasses add their scope controls and list pages; each list tab is shown while
 * its check box is ticked. The report pulls its variables from reportValue and passes each view
 * through adjustReportView. Closing always goes through done(), which asks before dropping a new
 * or already printed protocol, and on OK checks the texts and then runs onAccept.
 */
#include "protocols/ProtocolEditor.h"

#include "core/Measurements.h"

#include "platform/data/Dataset.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/NumberField.h"
#include "platform/widgets/PointList.h"
#include "platform/widgets/ReportOutput.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"
#include "platform/widgets/WrappingTabBar.h"
#include "platform/data/Settings.h"
#include "protocols/InstrumentPicker.h"
#include "protocols/ProtocolTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {
const QString kImportHint = QStringLiteral("Import danych z ustawień programu");
}  // namespace

namespace {
// A tab's caption on as few lines as keep each line within kTabLine characters (or its longest
// word), the words spread evenly over them: narrow tabs, every one of a protocol in one row on a
// 1280-pixel screen.
constexpr int kTabLine = 20;
// Worked example: "Strona główna protokołu" has words of 6, 6 and 9 characters. On one line it is
// 23 characters, over the limit of 20. Two lines split either as 6|16 or as 13|9; the second has
// the shorter widest line, so the result is "Strona główna\nprotokołu".
QString tabCaption(const QString& caption)
{
    const QStringList words = caption.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int limit = kTabLine;
    // Raising the limit to the longest word means a single word longer than kTabLine still fits on
    // a line of its own.
    for (const QString& w : words)
        limit = std::max(limit, static_cast<int>(w.size()));
    // The fewest lines that keep within the limit; among the splits into that many lines, the
    // one with the shortest longest line.
    QStringList best;
    int bestWidth = 0;
    const int n = static_cast<int>(words.size());
    // One word per line always fits the limit, so the loop finds a split by lines == n at the
    // latest. best stays empty only when the caption has no words, and the caption is then
    // returned unchanged.
    for (int lines = 1; lines <= n && best.isEmpty(); ++lines) {
        // Every way to put lines-1 breaks between the n words (captions are a few words long).
        std::vector<int> cut(static_cast<size_t>(lines + 1), 0);
        // cut[k] is where line k starts. place() fixes each following break after the previous
        // one, so no line is ever empty. A finished split is kept only if its last break reaches
        // n, meaning every word was used.
        const std::function<void(int, int)> place = [&](int k, int from) {
            if (k == lines) {
                if (from != n)
                    return;
                QStringList out;
                int widest = 0;
                for (int i = 0; i < lines; ++i) {
                    const QString line = words.mid(cut[static_cast<size_t>(i)], cut[static_cast<size_t>(i) + 1] - cut[static_cast<size_t>(i)]).join(QLatin1Char(' '));
                    widest = std::max(widest, static_cast<int>(line.size()));
                    out << line;
                }
                // A strict comparison keeps the first split found among those of equal width.
                if (widest <= limit && (best.isEmpty() || widest < bestWidth)) {
                    best = out;
                    bestWidth = widest;
                }
                return;
            }
            for (int to = from + 1; to <= n; ++to) {
                cut[static_cast<size_t>(k) + 1] = to;
                place(k + 1, to);
            }
        };
        place(0, 0);
    }
    return best.isEmpty() ? caption : best.join(QLatin1Char('\n'));
}

}  // namespace

ProtocolEditor::ProtocolEditor(const QString& objectName, const QString& caption, const HeaderVariant& variant,
                               QWidget* parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto* box = new QVBoxLayout(this);
    // The tabs wrap into rows: every list's tab stays in the window, however narrow.
    pageTabs = new WrappingTabWidget(this);
    pageTabs->setObjectName(QStringLiteral("pageTabs"));
    box->addWidget(pageTabs, 1);

    // Header page.
    headerTab = new QWidget;
    headerTab->setObjectName(QStringLiteral("headerTab"));
    pageTabs->addTab(headerTab, tabCaption(QStringLiteral("Strona główna protokołu")));
    // The header scrolls on a screen too small for it; "Drukuj" stays under it in sight.
    auto* sheet = new QVBoxLayout(headerTab);
    sheet->setContentsMargins(0, 0, 0, 0);
    headerScroll = new QScrollArea(headerTab);
    headerScroll->setObjectName(QStringLiteral("HeaderScroll"));
    headerScroll->setFrameShape(QFrame::NoFrame);
    headerScroll->setWidgetResizable(true);
    auto* content = new QWidget(headerScroll);
    headerScroll->setWidget(content);
    // With both fills turned off, the tab page's background shows through the scroll area instead
    // of a filled viewport.
    headerScroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    sheet->addWidget(headerScroll, 1);
    auto* page = new QVBoxLayout(content);
    auto* top = new QHBoxLayout;
    page->addLayout(top);

    // Makes a header line edit owned by `owner`, with its caption in column 0, the edit in column
    // 1 and the unit, if any, in column 2.
    auto row = [](QGridLayout* grid, int r, const QString& name, const QString& label, QWidget* owner,
                  const QString& unit = {}) {
        auto* e = new QLineEdit(owner);
        e->setObjectName(name);
        grid->addWidget(captionFor(e, label, owner), r, 0);
        grid->addWidget(e, r, 1);
        if (!unit.isEmpty())
            grid->addWidget(new QLabel(unit, owner), r, 2);
        return e;
    };
    // The button shows only "…", so its hint also serves as its tooltip and accessible name.
    auto importButton = [](const QString& name, const QString& hint, QWidget* owner) {
        auto* b = new QToolButton(owner);
        b->setObjectName(name);
        b->setText(QStringLiteral("…"));
        b->setToolTip(hint);
        b->setAccessibleName(hint);
        return b;
    };

    // Left column: the contractor, the town, the date and the number.
    auto* left = new QVBoxLayout;
    top->addLayout(left, 1);
    auto* firm = new QGroupBox(QStringLiteral("Wykonawca"), headerTab);
    auto* fg = new QGridLayout(firm);
    firmNameEdit = row(fg, 0, QStringLiteral("firmNameEdit"), QStringLiteral("Nazwa firmy"), firm);
    importFirmButton = importButton(QStringLiteral("importFirmButton"), kImportHint, firm);
    fg->addWidget(importFirmButton, 0, 2);
    addressEdit = row(fg, 1, QStringLiteral("addressEdit"), QStringLiteral("Adres"), firm);
    postCodeEdit = row(fg, 2, QStringLiteral("postCodeEdit"), QStringLiteral("Kod pocztowy"), firm);
    postOfficeEdit = row(fg, 3, QStringLiteral("postOfficeEdit"), QStringLiteral("Poczta"), firm);
    nipEdit = row(fg, 4, QStringLiteral("nipEdit"), QStringLiteral("NIP"), firm);
    left->addWidget(firm);
    auto* place = new QGridLayout;
    townEdit = row(place, 0, QStringLiteral("townEdit"), QStringLiteral("Miejscowość"), headerTab);
    importTownButton = importButton(QStringLiteral("importTownButton"), kImportHint, headerTab);
    place->addWidget(importTownButton, 0, 2);
    // The dates are date boxes (stored as the register keeps them, "dd.MM.yyyy"), empty until
    // the user gives them a date.
    auto dateRow = [](QGridLayout* grid, int r, const QString& name, const QString& label, QWidget* owner) {
        auto* d = new DateEdit(owner, DateEdit::Empty::Allowed);
        d->setObjectName(name);
        grid->addWidget(captionFor(d, label, owner), r, 0);
        grid->addWidget(d, r, 1, Qt::AlignLeft);
        return d;
    };
    protocolDateEdit = dateRow(place, 1, QStringLiteral("protocolDateEdit"), QStringLiteral("Data"), headerTab);
    left->addLayout(place);
    numberLabel = new QLabel(headerTab);
    numberLabel->setObjectName(QStringLiteral("numberLabel"));
    QFont bold = numberLabel->font();
    bold.setBold(true);
    // The protocol number is shown bold at 1.3 times the label's font size.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    numberLabel->setFont(bold);
    left->addWidget(numberLabel);
    left->addStretch();

    // Right column: the measurements.
    auto* info = new QGroupBox(QStringLiteral("Informacje o badaniach"), headerTab);
    auto* ig = new QGridLayout(info);
    measurementDateEdit = dateRow(ig, 0, QStringLiteral("measurementDateEdit"), QStringLiteral("Data przeprowadzonych badań"), info);
    measurementPlaceEdit = row(ig, 1, QStringLiteral("measurementPlaceEdit"), QStringLiteral("Miejsce przeprowadzonych badań"), info);
    reasonEdit = row(ig, 2, QStringLiteral("reasonEdit"), QStringLiteral("Przyczyna pomiarów"), info);
    ownersEdit = row(ig, 3, QStringLiteral("ownersEdit"), QStringLiteral("Właściciele obiektu"), info);
    objectEdit = row(ig, 4, QStringLiteral("objectEdit"), QStringLiteral("Obiekt"), info);
    weatherEdit = row(ig, 5, QStringLiteral("weatherEdit"), QStringLiteral("Pogoda"), info);
    instrumentsEdit = row(ig, 6, QStringLiteral("instrumentsEdit"), QStringLiteral("Przyrządy pomiarowe"), info);
    pickInstrumentsButton = importButton(QStringLiteral("pickInstrumentsButton"),
                                         QStringLiteral("Użyte przyrządy pomiarowe - import danych z ustawień programu"), info);
    ig->addWidget(pickInstrumentsButton, 6, 2);
    top->addWidget(info, 1);

    // Network data and the scope.
    auto* bottom = new QHBoxLayout;
    page->addLayout(bottom);
    auto* net = new QGroupBox(QString::fromUtf8(variant.networkCaption), headerTab);
    auto* ng = new QGridLayout(net);
    networkSystemEdit = row(ng, 0, QStringLiteral("networkSystemEdit"), QStringLiteral("Układ sieci"), net);
    ratedVoltageEdit = row(ng, 1, QStringLiteral("ratedVoltageEdit"), QStringLiteral("Napięcie znamionowe sieci"), net,
                           QStringLiteral("V"));
    frequencyEdit = row(ng, 2, QStringLiteral("frequencyEdit"), QStringLiteral("Częstotliwość"), net, QStringLiteral("Hz"));
    touchVoltageEdit = row(ng, 3, QStringLiteral("touchVoltageEdit"), QStringLiteral("Napięcie długotrwałe dopuszczalne"),
                           net, QStringLiteral("V"));
    touchVoltageEdit->setToolTip(QStringLiteral("Napięcie warunków środowiskowych"));
    disconnectionTimeEdit = row(ng, 4, QStringLiteral("disconnectionTimeEdit"), QStringLiteral("Maksymalny czas wyłączenia"),
                                net, QStringLiteral("s"));
    for (QLineEdit* e : {ratedVoltageEdit, frequencyEdit, touchVoltageEdit, disconnectionTimeEdit})
        e->setAlignment(Qt::AlignRight);
    for (QLineEdit* e : {networkSystemEdit, ratedVoltageEdit, frequencyEdit, touchVoltageEdit, disconnectionTimeEdit})
        e->setMinimumWidth(110);
    // The input filters are installed only for the variant that asks for them; otherwise the
    // network fields take any text.
    if (variant.networkKeyFilters) {
        forceUpperCase(networkSystemEdit);
        wholeNumberField(ratedVoltageEdit);
        wholeNumberField(frequencyEdit);
        wholeNumberField(touchVoltageEdit);
        measurementField(disconnectionTimeEdit);
    }
    auto* netColumn = new QVBoxLayout;
    netColumn->addWidget(net);
    underNetwork = new QVBoxLayout;
    netColumn->addLayout(underNetwork);
    netColumn->addStretch();
    bottom->addLayout(netColumn);
    // Left empty here; each editor fills it with its scope. The stretch factor of 1 gives it the
    // width left over beside the network column.
    scopeGroup = new QGroupBox(headerTab);
    bottom->addWidget(scopeGroup, 1);
    auto* printRow = new QHBoxLayout;
    printButton = new QPushButton(QStringLiteral("&Drukuj"), headerTab);
    printButton->setObjectName(QStringLiteral("printButton"));
    printButton->setToolTip(QStringLiteral("Drukuj protokół"));
    printRow->addStretch();
    printRow->addWidget(printButton);
    printRow->setContentsMargins(9, 0, 9, 9);
    // The stretch keeps the groups at the top of the scrolled content, while printRow sits in the
    // sheet outside the scroll area.
    page->addStretch();
    sheet->addLayout(printRow);

    // Conclusion page.
    conclusionTab = new QWidget;
    conclusionTab->setObjectName(QStringLiteral("conclusionTab"));
    pageTabs->addTab(conclusionTab, QStringLiteral("Orzeczenie"));
    auto* cp = new QVBoxLayout(conclusionTab);
    conclusionMemo = new QPlainTextEdit(conclusionTab);
    conclusionMemo->setObjectName(QStringLiteral("conclusionMemo"));
    conclusionMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus out of the memo instead of inserting a tab character.
    conclusionMemo->setTabChangesFocus(true);
    cp->addWidget(captionFor(conclusionMemo, QStringLiteral("Orzeczenie"), conclusionTab));
    cp->addWidget(conclusionMemo);

    // okButton and cancelButton are used on the next lines, so okCancelRow must set them.
    QHBoxLayout* buttons = okCancelRow(this, okButton, cancelButton, false);
    okButton->setText(QStringLiteral("OK"));
    cancelButton->setText(QStringLiteral("Anuluj"));
    box->addLayout(buttons);

    // The binding: control, register field, report variable, caption.
    struct B {
        QWidget* control;
        const char* field;
        const char* variable;
        const char* caption;
    };
    // Each row links a control to its register field, its report variable and the caption shown in
    // messages. Only "Obiekt" takes its field from the variant.
    const B binds[] = {
        {firmNameEdit, "_n_firmy", "NAZWA_FIRMY", "Nazwa firmy"},
        {addressEdit, "_adres", "ADRES", "Adres"},
        {postCodeEdit, "_kod", "KOD", "Kod pocztowy"},
        {postOfficeEdit, "_poczta", "POCZTA", "Poczta"},
        {nipEdit, "_nip", "NIP", "NIP"},
        {townEdit, "_miejsc", "MIEJSCOWOSC", "Miejscowość"},
        {protocolDateEdit, "_date", "DATA", "Data"},
        {measurementDateEdit, "_dat_bad", "DATA_BADAN", "Data przeprowadzonych badań"},
        {measurementPlaceEdit, "_miejsce", "MIEJSCE_BADAN", "Miejsce przeprowadzonych badań"},
        {reasonEdit, "_przycz", "PRZYCZYNA_POMIAROW", "Przyczyna pomiarów"},
        {ownersEdit, "_name", "WLASCICIELE", "Właściciele obiektu"},
        {objectEdit, variant.objectField, "OBJEKT", "Obiekt"},
        {weatherEdit, "_pogoda", "POGODA", "Pogoda"},
        {instrumentsEdit, "_miernik", "PRZYRZADY", "Przyrządy pomiarowe"},
        {networkSystemEdit, "_uklad", "UKLAD_SIECI", "Układ sieci"},
        {ratedVoltageEdit, "_nap", "NAPIECIE", "Napięcie znamionowe sieci"},
        {frequencyEdit, "_freq", "FREQ", "Częstotliwość"},
        {touchVoltageEdit, "_nap_dop", "NAP_DOP", "Napięcie długotrwałe dopuszczalne"},
        {disconnectionTimeEdit, "_czas", "TIME_OFF", "Maksymalny czas wyłączenia"},
    };
    // Bindings are added in table order. workEntered pairs headerBinding.state() with
    // headerBinding.fields() by position.
    for (const B& b : binds)
        headerBinding.add(b.control, QString::fromLatin1(b.field), QString::fromLatin1(b.variable), QString::fromUtf8(b.caption));
    // The OK rule looks at the contractor, the town, the dates and the measurements, not at the network.
    okControls_ = {firmNameEdit,         addressEdit, postCodeEdit, postOfficeEdit, nipEdit,    townEdit,    protocolDateEdit,
                   measurementDateEdit, measurementPlaceEdit, reasonEdit, ownersEdit, objectEdit, weatherEdit, instrumentsEdit};
    // Line edits are watched through textChanged and date edits through dateChanged. A control of
    // any other type would not update OK.
    for (QWidget* w : okControls_) {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            connect(e, &QLineEdit::textChanged, this, [this] { updateOkButton(); });
        else if (auto* d = qobject_cast<DateEdit*>(w))
            connect(d, &QDateEdit::dateChanged, this, [this] { updateOkButton(); });
    }

    connect(importFirmButton, &QToolButton::clicked, this, handler([this] { importFirm(); }));
    connect(importTownButton, &QToolButton::clicked, this, handler([this] { importTown(); }));
    connect(pickInstrumentsButton, &QToolButton::clicked, this, handler([this] { pickInstruments(); }));

    // The report asks the editor for variable values and hands each view over to be adjusted
    // before it is shown.
    report.onGetValue = [this](const QString& name) { return reportValue(name); };
    report.onEnterRect = [this](ReportView& v) { adjustReportView(v); };
    // Shows "Protokół numer: " with an empty number until the caller sets one.
    setNumber(QString());
    resizeWithinScreen(this, QSize(1000, 720));
}

void ProtocolEditor::chainScope(const QList<QWidget*>& controls)
{
    // The chain starts at the last network field and always ends at printButton. With an empty
    // list, Tab goes from the disconnection time straight to "Drukuj".
    QWidget* prev = disconnectionTimeEdit;
    for (QWidget* w : controls) {
        setTabOrder(prev, w);
        prev = w;
    }
    setTabOrder(prev, printButton);
}

void ProtocolEditor::setNumber(const QString& number)
{
    number_ = number;
    numberLabel->setText(QStringLiteral("Protokół numer: ") + number);
}

int ProtocolEditor::addListPage(QWidget* page, const QString& objectName, const QString& caption, QCheckBox* box)
{
    page->setObjectName(objectName);
    const int index = pageTabs->addTab(page, tabCaption(caption));
    pageTabs->setTabToolTip(index, caption);
    // Wide enough for the tabs of every list shown at once, as far as the screen allows.
    std::vector<int> hidden;
    for (int i = 0; i < index; ++i)
        if (!pageTabs->isTabVisible(i)) {
            hidden.push_back(i);
            pageTabs->setTabVisible(i, true);
        }
    // 40 pixels are added beyond the tab bar's width. The window only grows here and never
    // shrinks.
    const int needed = pageTabs->tabBar()->sizeHint().width() + 40;
    for (int i : hidden)
        pageTabs->setTabVisible(i, false);
    pageTabs->setTabVisible(index, false);
    if (needed > width())
        resizeWithinScreen(this, QSize(needed, height()));
    // The index is captured when the page is added, and the lambda uses it from then on to show or
    // hide this page's tab.
    connect(box, &QCheckBox::toggled, this, [this, index](bool on) {
        pageTabs->setTabVisible(index, on);
        updateOkButton();
    });
    return index;
}


void ProtocolEditor::updateOkButton()
{
    // OK is enabled as soon as any one of the fourteen controls has text, and disabled when all of
    // them are empty.
    bool any = false;
    for (const QWidget* w : okControls_)
        any = any || !HeaderBinding::textOf(w).isEmpty();
    okButton->setEnabled(any);
}

void ProtocolEditor::resetHeader(const QString& conclusion)
{
    // Every bound control is cleared by its type: line edits lose their text and date edits their
    // date.
    for (const HeaderField& f : headerBinding.fields()) {
        if (auto* e = qobject_cast<QLineEdit*>(f.control))
            e->clear();
        else if (auto* d = qobject_cast<DateEdit*>(f.control))
            d->clearDate();
    }
    // The network data of a new protocol.
    networkSystemEdit->setText(QStringLiteral("TNC-S"));
    ratedVoltageEdit->setText(QStringLiteral("3x230/400"));
    frequencyEdit->setText(QStringLiteral("50"));
    touchVoltageEdit->setText(QStringLiteral("25"));
    disconnectionTimeEdit->setText(QStringLiteral("0,2"));
    // The conclusion memo is not bound, so it is set here on its own.
    conclusionMemo->setPlainText(conclusion);
}

void ProtocolEditor::importFirm()
{
    const Settings s = liveSettings();
    HeaderBinding::setWholeText(firmNameEdit, s.firmName);
    // The address and the firm number are joined with a space into the one address field.
    HeaderBinding::setWholeText(addressEdit, s.firmAddress + QLatin1Char(' ') + s.firmNumber);
    HeaderBinding::setWholeText(postCodeEdit, s.firmPostCode);
    HeaderBinding::setWholeText(postOfficeEdit, s.firmPost);
    HeaderBinding::setWholeText(nipEdit, s.nip);
}

void ProtocolEditor::importTown()
{
    HeaderBinding::setWholeText(townEdit, liveSettings().firmAddress);
}

void ProtocolEditor::pickInstruments()
{
    const auto& instruments = liveSettings().instruments;
    // The picker is prepared from the current instrument settings each time it opens, and the
    // field changes only when the user answers OK.
    instrumentPicker->prepare(QStringList(instruments.begin(), instruments.end()));
    if (ui().showModal(instrumentPicker) == mrOK)
        HeaderBinding::setWholeText(instrumentsEdit, instrumentPicker->chosenInstruments());
}

std::optional<QString> ProtocolEditor::reportValue(const QString& name) const
{
    // NUMER returns the label's whole text, prefix included, not number_ alone.
    if (name == QLatin1String("NUMER"))
        return numberLabel->text();
    if (name == QLatin1String("OPIS"))
        return conclusionMemo->toPlainText();
    // Other names go to the binding, which may return nullopt for a name it does not know.
    return headerBinding.variable(name);
}

void ProtocolEditor::adjustReportView(ReportView& view) const
{
    // Every view gets the company logo. Only a text view named "Zs" also has its text rewritten
    // for printing.
    applyCompanyLogo(view);
    if (view.kind() == ReportView::Kind::Text && view.name() == QLatin1String("Zs"))
        view.setText(printedLoopImpedance(view.text()));
}

void ProtocolEditor::beginNewProtocol()
{
    // The header as it stands now is the baseline against which workEntered decides whether
    // anything was entered.
    openedWith_ = headerBinding.state();
    hasLeft = false;
    // A new protocol opens at the top of its header, wherever the last one was left.
    headerScroll->verticalScrollBar()->setValue(0);
}

void ProtocolEditor::endNewProtocol()
{
    // With the snapshot empty, done() no longer asks the discard question.
    openedWith_.clear();
    hasLeft = false;
}

bool ProtocolEditor::workEntered() const
{
    // An active list that holds any points counts as work, whatever the header holds.
    for (const PointList* list : findChildren<PointList*>())
        if (list->dataset()->active() && !list->dataset()->isEmpty())
            return true;
    // The dates alone are no work to lose.
    const QStringList now = headerBinding.state();
    // i walks fields() and both snapshots together. openedWith_ is non-empty here, since done()
    // calls this only while a new protocol is open.
    qsizetype i = 0;
    for (const HeaderField& f : headerBinding.fields()) {
        if (!qobject_cast<const DateEdit*>(f.control) && now[i] != openedWith_[i])
            return true;
        ++i;
    }
    return false;
}

bool ProtocolEditor::textsStorable()
{
    // Without a register table there is nothing to check against, so every text passes.
    if (!registerTable)
        return true;
    QWidget* bad = nullptr;
    const QString error = headerBinding.checkTexts(*registerTable, &bad);
    if (error.isEmpty())
        return true;
    ui().message(error);
    if (bad) {
        // A refused conclusion brings up the conclusion page; any other refused control brings up
        // the header page before it takes focus.
        pageTabs->setCurrentWidget(bad == conclusionMemo ? conclusionTab : headerTab);
        bad->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

bool ProtocolEditor::storeBeforeLeaving()
{
    // Without storeOnLeaving, which is set only for a new protocol, the print goes ahead without
    // storing.
    if (!storeOnLeaving)
        return true;
    if (!textsStorable())
        return false;
    // If storeOnLeaving throws, the exception leaves this function and the print does not go
    // ahead.
    storeOnLeaving();  // throws when it cannot be stored: nothing goes out
    return true;
}

void ProtocolEditor::previewAndPrint()
{
    // A preview closed without printing, or a print that failed (an error here), is no leaving.
    if (report.showReport([this] { return storeBeforeLeaving(); }) && storeOnLeaving)
        hasLeft = true;
}

void ProtocolEditor::done(int r)
{
    bool keeping = false;
    // The questions are asked only while the editor is visible. Any close of a protocol that has
    // left asks whether to keep it.
    if (r != mrOK && hasLeft && isVisible()) {
        // The protocol left the program: it is never dropped without the user's word.
        const UiServices::Answer a = ui().question(keepLeftProtocolQuestion(number_), UiServices::Answer::Yes);
        if (a == UiServices::Answer::Closed)
            return;  // no answer: the editor stays open
        keeping = a == UiServices::Answer::Yes;
        // Keeping turns the close into OK, and the keeping flag skips the OK-button check below.
        if (keeping)
            r = mrOK;  // stored as OK stores it, whatever the OK rule says of the header
    } else if (r != mrOK && !openedWith_.isEmpty() && isVisible() && workEntered() &&
               ui().question(kDiscardNewProtocolQuestion) != UiServices::Answer::Yes) {
        return;
    }
    if (r == mrOK) {
        // A disabled OK refuses the close, unless the protocol is being kept after leaving.
        if (!keeping && !okButton->isEnabled())
            return;
        if (!textsStorable())
            return;
        // The accept step runs last, after every text check. When guarded reports failure, the
        // dialog stays open with its contents.
        if (onAccept && !guarded(onAccept))
            return;
    }
    QDialog::done(r);
}

// Esc and the close box go through done(), so the discard and keep questions apply to them too.
void ProtocolEditor::reject() { done(mrCancel); }
