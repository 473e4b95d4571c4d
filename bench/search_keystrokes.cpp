// One keystroke in the stock window's search box as the user waits for it: the key goes to the
// box as a key event, the filter runs, the grid is rebuilt and repainted. Over a stock of ROWS
// materials (default 100,000), 180 keystrokes of real words typed letter by letter, corrected
// with Backspace and emptied (select all, Delete), repeated ROUNDS times (default 5); prints the
// 50th and 95th percentile and the slowest of the keystrokes that changed the search text (select
// all does not). Every one of them must repaint the grid.
//
// Usage: search_keystrokes [ROWS] [ROUNDS]
#include "BenchTables.h"

#include "app/Program.h"
#include "app/Startup.h"
#include "masterdata/StockWindow.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/DbGrid.h"
#include "platform/data/ProgramDir.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Key {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// 180 keystrokes: words and prefixes a user types when looking for a material.
std::vector<Key> keystrokes()
{
    const QStringList words = {QStringLiteral("KABEL YDY 3X2,5"), QStringLiteral("WYŁĄCZNIK"), QStringLiteral("GNIAZDO"),
                               QStringLiteral("ŻARÓWKA LED"), QStringLiteral("ART.123"), QStringLiteral("RURA"),
                               QStringLiteral("PRZEWÓD LGY"), QStringLiteral("OPRAWA"), QStringLiteral("ZŁĄCZKA WAGO"),
                               QStringLiteral("STYCZNIK"), QStringLiteral("ROZDZIELNICA"), QStringLiteral("TAŚMA")};
    std::vector<Key> out;
    for (int w = 0; out.size() < 180; ++w) {
        const QString word = words[w % words.size()];
        for (QChar c : word)
            out.push_back({c.isLetter() ? Qt::Key_A : Qt::Key_unknown, Qt::NoModifier, QString(c)});
        // Two letters taken back, one typed again, then the box emptied.
        out.push_back({Qt::Key_Backspace, Qt::NoModifier, {}});
        out.push_back({Qt::Key_Backspace, Qt::NoModifier, {}});
        out.push_back({Qt::Key_unknown, Qt::NoModifier, QString(word[word.size() - 2])});
        out.push_back({Qt::Key_A, Qt::ControlModifier, {}});
        out.push_back({Qt::Key_Delete, Qt::NoModifier, {}});
    }
    out.resize(180);
    return out;
}

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(o, e);
    }
};

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;

    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/datafile"));
    copyTable(stockTablePath(rows), dir.path() + QStringLiteral("/datafile/materiały.dbf"));
    setProgramDir(dir.path());
    prepareProgramFolder();
    createAllForms();
    stockWindow->searchColumnCombo->setCurrentIndex(1);  // by name
    emit stockWindow->searchColumnCombo->activated(1);
    stockWindow->show();
    stockWindow->activateWindow();
    stockWindow->searchEdit->setFocus();
    QApplication::processEvents();

    PaintCounter counter;
    stockWindow->listGrid->viewport()->installEventFilter(&counter);
    const std::vector<Key> keys = keystrokes();
    std::vector<double> ms;
    int unpainted = 0;
    long shown = 0;
    for (int r = 0; r < rounds; ++r) {
        for (const Key& k : keys) {
            QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
            QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
            const int before = counter.paints;
            const QString text = stockWindow->searchEdit->text();
            QElapsedTimer t;
            t.start();
            QApplication::sendEvent(stockWindow->searchEdit, &press);
            QApplication::sendEvent(stockWindow->searchEdit, &release);
            QApplication::processEvents();
            const double took = static_cast<double>(t.nsecsElapsed()) / 1e6;
            if (stockWindow->searchEdit->text() == text)
                continue;  // a key that left the text as it was (select all) searches nothing
            ms.push_back(took);
            if (counter.paints == before)
                ++unpainted;
            shown += stockWindow->listTable->recordCount();
        }
    }
    std::printf("keystrokes %d rows  %zu keystrokes that changed the text  p50 %.2f ms  p95 %.2f ms  max %.2f ms  (grid not repainted: %d; rows shown %ld)\n",
                rows, ms.size(), percentile(ms, 0.5), percentile(ms, 0.95), *std::max_element(ms.begin(), ms.end()),
                unpainted, shown);
    stockWindow->hide();
    destroyAllForms();
    return 0;
}
