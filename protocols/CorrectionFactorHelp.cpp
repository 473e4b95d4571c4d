/*
 * Builds the help dialog that shows the correction factor table. It holds a read-only 7 by 6 grid
 * filled from a fixed array of captions, with a heading label above the grid and a wrapped note on
 * the moisture periods below it. The earthing point dialog shows this dialog through the global
 * pointer correctionFactorHelp.
 */
#include "protocols/CorrectionFactorHelp.h"

#include "platform/widgets/Widgets.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

// Null until it is assigned; the destructor resets it when it points at the dialog being
// destroyed.
CorrectionFactorHelp* correctionFactorHelp = nullptr;

CorrectionFactorHelp::CorrectionFactorHelp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CorrectionFactorHelp"));
    setWindowTitle(QStringLiteral("Pomoc [Współczynnik korekcyjny]"));
    // These flags replace the defaults, so only the system menu and the close button are
    // requested, and the help stays above other windows.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* box = new QVBoxLayout(this);
    const QStringList head = {QStringLiteral("Uziom"), QStringLiteral("Wymiary"),
                              QStringLiteral("Rezystywność gruntu [Ω·m]"), QStringLiteral("sucho"),
                              QStringLiteral("wilgotno"), QStringLiteral("mokro")};
    // The rows are in display order and the columns follow `head`, so the last three hold the
    // factor for dry, damp and wet soil. The sizes 7 and 6 must match the grid size and the loop
    // bounds below.
    const char* rows[7][6] = {
        {"poziomy pojedynczy (0,6–1 m)", "długość poniżej 30 m", "dowolna", "1,4", "2,2", "3,0"},
        {"kratowy (0,6–1 m)", "powierzchnia poniżej 900 m²", "do 200", "1,3", "1,8", "2,4"},
        {"kratowy", "powierzchnia poniżej 900 m²", "powyżej 200", "1,4", "2,2", "3,0"},
        {"kratowy", "powierzchnia 900 m² i więcej", "do 200", "1,1", "1,3", "1,5"},
        {"kratowy", "powierzchnia 900 m² i więcej", "powyżej 200", "1,2", "1,6", "2,0"},
        {"pionowy", "długość 2,5–5 m", "dowolna", "1,2", "1,6", "2,0"},
        {"pionowy", "długość powyżej 5 m", "dowolna", "1,1", "1,2", "1,3"},
    };
    factorsGrid = new QTableWidget(7, 6, this);
    factorsGrid->setObjectName(QStringLiteral("factorsGrid"));
    factorsGrid->setHorizontalHeaderLabels(head);
    factorsGrid->verticalHeader()->hide();
    // The values can be selected and read but not changed.
    factorsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(QString::fromUtf8(rows[r][c]));
            // Only the factor columns (indexes 3 to 5) are centred; the descriptive columns keep
            // the default alignment.
            if (c >= 3)
                item->setTextAlignment(Qt::AlignCenter);
            factorsGrid->setItem(r, c, item);
        }
    // This runs after all cells are filled, so each column fits its widest cell or header.
    factorsGrid->resizeColumnsToContents();
    box->addWidget(new QLabel(QStringLiteral("Współczynnik korekcyjny kg pomiaru rezystancji uziemienia"), this));
    box->addWidget(factorsGrid);
    auto* notes = new QLabel(
        QStringLiteral("sucho – od czerwca do września włącznie, z wyjątkiem trzech dni po długotrwałych opadach;\n"
                       "wilgotno – pozostała część roku z tym samym wyjątkiem, a także po roztopach;\n"
                       "mokro – trzy dni po długotrwałych opadach lub roztopach."),
        this);
    notes->setWordWrap(true);
    box->addWidget(notes);
    resizeWithinScreen(this, QSize(760, 380));
}

CorrectionFactorHelp::~CorrectionFactorHelp()
{
    // The global is cleared only when it refers to this dialog, so destroying another instance
    // leaves that pointer as it was.
    if (correctionFactorHelp == this)
        correctionFactorHelp = nullptr;
}
