// What the two protocol editors share: the header page ("Strona główna protokołu") with the
// contractor, the information about the measurements and the network, the conclusion page
// ("Orzeczenie"), the imports from the settings, the instrument picker, the OK rule, the check
// of every text at OK and the report variables of the header. The header controls are members
// made here; each editor adds its scope group and its list pages, and tells how its header
// differs (HeaderVariant).
//
// Contract:
// - OK is enabled while one of the fourteen controls from firmNameEdit to instrumentsEdit (dates
//   included) holds text; the network data, the check boxes and the conclusion take no part.
// - OK first checks every bound text against its register field (width, Windows-1250); a
//   refusal names the caption and keeps the editor open with the control focused. Then it runs
//   onAccept (the register's write of its row); when that throws, the error is shown and the
//   editor stays open with everything typed.
// - A new protocol (beginNewProtocol() .. endNewProtocol()): Esc, Anuluj or the close box ask
//   kDiscardNewProtocolQuestion first when points were entered or the header, its dates apart,
//   differs from what the protocol opened with; only Yes closes it (the register then removes
//   it). With nothing entered (or only the dates) it closes at once.
// - A new protocol is stored the moment it first leaves the program (printed from the preview,
//   the printer confirmed; a preview closed without printing is not leaving), before any page
//   goes out: the gate checks every text as OK does (a refusal prints nothing), then runs
//   storeOnLeaving (the register stores it whole, or throws and nothing goes out). When the
//   pages went out, hasLeft is set; a print that failed leaves it as it was.
// - A protocol that left, closed without OK (Anuluj, Esc, the close box), asks
//   keepLeftProtocolQuestion instead (Tak the default): Tak keeps it as OK does, Nie closes it
//   for the register to remove, a closed question leaves the editor open.
#pragma once
#include "platform/report/Report.h"
#include "protocols/HeaderBinding.h"

#include <QDialog>
#include <functional>
#include <optional>

class Dataset;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class DateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

inline const QString kDiscardNewProtocolQuestion =
    QStringLiteral("Porzucić nowy protokół? Wpisane punkty zostaną usunięte.");

// What sets one editor's header apart from the other's.
struct HeaderVariant {
    const char* networkCaption;  // caption of the network group
    const char* objectField;     // the register field of "Obiekt": "_object" or "_obiect"
    bool networkKeyFilters;      // the network fields take digits (and the comma) only
};

class ProtocolEditor : public QDialog {
    Q_OBJECT
public:
    ProtocolEditor(const QString& objectName, const QString& caption, const HeaderVariant& variant,
                   QWidget* parent = nullptr);

    QTabWidget* pageTabs = nullptr;
    QWidget* headerTab = nullptr;
    QScrollArea* headerScroll = nullptr;  // the header page's content, scrolled on a small screen
    // The contractor.
    QLineEdit* firmNameEdit = nullptr;
    QToolButton* importFirmButton = nullptr;
    QLineEdit *addressEdit = nullptr, *postCodeEdit = nullptr, *postOfficeEdit = nullptr, *nipEdit = nullptr;
    QLineEdit* townEdit = nullptr;
    QToolButton* importTownButton = nullptr;
    DateEdit* protocolDateEdit = nullptr;  // "Data"
    QLabel* numberLabel = nullptr;         // "Protokół numer: ..."
    // The information about the measurements.
    DateEdit* measurementDateEdit = nullptr;
    QLineEdit *measurementPlaceEdit = nullptr, *reasonEdit = nullptr, *ownersEdit = nullptr, *objectEdit = nullptr,
              *weatherEdit = nullptr, *instrumentsEdit = nullptr;
    QToolButton* pickInstrumentsButton = nullptr;
    // The network data.
    QLineEdit *networkSystemEdit = nullptr, *ratedVoltageEdit = nullptr, *frequencyEdit = nullptr,
              *touchVoltageEdit = nullptr, *disconnectionTimeEdit = nullptr;
    QPushButton* printButton = nullptr;  // "Drukuj", under the header
    QWidget* conclusionTab = nullptr;
    QPlainTextEdit* conclusionMemo = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    Report report;

    HeaderBinding headerBinding;
    // The register row's table, for the width checks at OK.
    const Dataset* registerTable = nullptr;
    // Run inside OK after the checks: the register writes its row. Cleared by the register.
    std::function<void()> onAccept;
    // Set by the register for a new protocol: stores it before it leaves the program (see the
    // contract). hasLeft: it went out since beginNewProtocol().
    std::function<void()> storeOnLeaving;
    bool hasLeft = false;

    void setNumber(const QString& number);  // "Protokół numer: " + number
    const QString& number() const { return number_; }

    void updateOkButton();
    void importFirm();         // firm data from the settings
    void importTown();         // town := the firm's address setting
    void pickInstruments();    // through InstrumentPicker

    // Report variables of the header; nullopt for other names.
    virtual std::optional<QString> reportValue(const QString& name) const;
    void adjustReportView(ReportView& view) const;

    // The table component of a point table file of this kind ("rio.dbf"); nullptr for others.
    virtual Dataset* table(const QString& file) const = 0;
    // Unticks the scope and hides the list pages (before a protocol is loaded or made).
    virtual void resetScope() = 0;
    // Prints the protocol (preview).
    virtual void printProtocol() = 0;

    // Resets the header for a new protocol: every text and both dates empty, the network
    // defaults, the conclusion := `conclusion`.
    void resetHeader(const QString& conclusion);

    // The editor shows a new protocol, never confirmed, from here to endNewProtocol(): what
    // it holds now is what "nothing entered" means. The header page shows from its top.
    void beginNewProtocol();
    void endNewProtocol();
    // Points in any list, or a header (texts, scope, conclusion) other than it opened with.
    bool workEntered() const;

    void done(int r) override;
    void reject() override;

protected:
    // The group beside the network data where each editor puts its scope.
    QGroupBox* scopeGroup = nullptr;
    QVBoxLayout* underNetwork = nullptr;  // under the network data, beside the scope: editors' extra rows
    // Adds a list page (hidden) whose tab shows while `box` is ticked; returns its index.
    int addListPage(QWidget* page, const QString& objectName, const QString& caption, QCheckBox* box);
    // Puts the editor's own scope controls in the Tab order after the network data and before
    // the print button, in the order given.
    void chainScope(const QList<QWidget*>& controls);
    // Shows the preview of the report as prepared by the editor; printing from it is the
    // protocol leaving the program (see the contract).
    void previewAndPrint();

private:
    // The gate run before any page goes out.
    bool storeBeforeLeaving();
    // True when every bound text can be stored in the register row; otherwise tells the user,
    // shows the control and returns false.
    bool textsStorable();

private:
    std::vector<QWidget*> okControls_;  // the fourteen controls of the OK rule
    QStringList openedWith_;  // the header as a new protocol began (headerBinding.state()); empty otherwise
    QString number_;
};
