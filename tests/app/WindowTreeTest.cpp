// Every window as the user meets it, written out as text: captions, hints, accessible names,
// shortcuts, states, grid columns, tab texts, list items and the Tab order, for each control of
// each window created at start-up. Object and class names of our own are left out, so code
// can be renamed and moved freely; the text may change only when what the user sees changes.
// tests/app/window-tree.txt holds the expected text; ZELVORA_WRITE_WINDOW_TREE=1 writes it anew
// (look at the diff before committing it).
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>
#include <QWidget>

#include <algorithm>

namespace {

// The fixture adds nothing of its own; the test below walks every top-level widget that exists
// while it runs.
class WindowTreeTest : public AppTest {};

// The first class of Qt's own the widget is made of: a renamed class of ours keeps it.
QString qtClass(const QObject* o)
{
    // Walks from the most derived class up the superclass chain and takes the first name that
    // starts with 'Q' and has no "::". A class of ours derived from QTableView is therefore
    // written as QTableView, and a class in a namespace is passed over.
    for (const QMetaObject* m = o->metaObject(); m; m = m->superClass()) {
        const QString name = QString::fromLatin1(m->className());
        if (name.startsWith(QLatin1Char('Q')) && !name.contains(QLatin1String("::")))
            return name;
    }
    return QStringLiteral("?");
}

QString quoted(const QString& s)
{
    QString out = s;
    // Backslashes are doubled before line breaks become \n, so a real break and a typed backslash
    // followed by n stay apart: the break gives \n, the typed pair gives \\n.
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// The place of a control in its window: the indices of its widget ancestors among their
// widget siblings.
QString placeOf(const QWidget* w, const QWidget* window)
{
    // Each step counts the widget children that come before this one in its parent's children(),
    // so layouts and other non-widget objects do not shift the numbers. Steps are prepended so the
    // path reads from the window down: the second widget child of the window's first widget child
    // is "/0/1", and the window itself is "/".
    QStringList steps;
    for (const QWidget* x = w; x && x != window; x = x->parentWidget()) {
        const QWidget* parent = x->parentWidget();
        int index = 0;
        if (parent)
            for (const QObject* sibling : parent->children()) {
                if (sibling == x)
                    break;
                if (sibling->isWidgetType())
                    ++index;
            }
        steps.prepend(QString::number(index));
    }
    return QLatin1Char('/') + steps.join(QLatin1Char('/'));
}

void addIf(QStringList& parts, const char* key, const QString& value)
{
    // Empty values are left out, so a property shows up only when it is set.
    if (!value.isEmpty())
        parts << QString::fromLatin1(key) + QLatin1Char('=') + quoted(value);
}

QString actionLine(const QAction* a)
{
    QStringList parts{QStringLiteral("action")};
    addIf(parts, "text", a->text());
    // A tip equal to the action's text without its '&' marks is left out; only a tip that says
    // more than the text is written.
    addIf(parts, "tip", a->toolTip() == QString(a->text()).remove(QLatin1Char('&')) ? QString() : a->toolTip());
    QStringList keys;
    for (const QKeySequence& k : a->shortcuts())
        keys << k.toString(QKeySequence::PortableText);
    addIf(parts, "keys", keys.join(QLatin1Char(' ')));
    if (!a->isEnabled())
        parts << QStringLiteral("disabled");
    if (!a->isVisible())
        parts << QStringLiteral("hidden");
    if (a->isCheckable())
        parts << (a->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked"));
    if (a->isSeparator())
        parts << QStringLiteral("separator");
    return parts.join(QLatin1Char(' '));
}

// For Qt::Vertical the list is always empty. For Qt::Horizontal it holds one quoted title per
// model column, with hidden sections marked, and it is empty when the view has no model.
QStringList headerTexts(const QAbstractItemView* view, Qt::Orientation o)
{
    QStringList out;
    const QAbstractItemModel* m = view->model();
    if (!m)
        return out;
    const QHeaderView* h = nullptr;
    // Only table and tree views get their header looked up; for any other view h stays null and no
    // column is marked hidden.
    if (auto* t = qobject_cast<const QTableView*>(view))
        h = o == Qt::Horizontal ? t->horizontalHeader() : t->verticalHeader();
    else if (auto* t = qobject_cast<const QTreeView*>(view))
        h = o == Qt::Horizontal ? t->header() : nullptr;
    if (o == Qt::Vertical)
        return out;
    for (int c = 0; c < m->columnCount(); ++c) {
        QString text = m->headerData(c, o).toString();
        // A hidden column is still in the model, so without this mark, hiding or showing a column
        // would leave the text unchanged.
        if (h && h->isSectionHidden(c))
            text += QStringLiteral(" (ukryta)");
        out << quoted(text);
    }
    return out;
}

QString widgetLine(const QWidget* w, const QWidget* window)
{
    // The kinds below are tried in order and only the first that matches adds its fields.
    // QDateTimeEdit is a QAbstractSpinBox, so it lands in the spin box branch. The common fields
    // after the chain are added for every widget.
    QStringList parts{placeOf(w, window), qtClass(w)};
    // Only a window's title is written, since a child widget's windowTitle is not shown to the
    // user.
    if (w->isWindow())
        addIf(parts, "title", w->windowTitle());
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        addIf(parts, "text", b->text());
        addIf(parts, "keys", b->shortcut().toString(QKeySequence::PortableText));
        if (b->isCheckable())
            parts << (b->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked"));
        if (auto* p = qobject_cast<const QPushButton*>(w)) {
            if (p->isDefault())
                parts << QStringLiteral("default");
            if (p->autoDefault())
                parts << QStringLiteral("autodefault");
        }
    } else if (auto* l = qobject_cast<const QLabel*>(w)) {
        addIf(parts, "text", l->text());
        if (l->buddy())
            parts << QStringLiteral("buddy=") + placeOf(l->buddy(), window);
    } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        addIf(parts, "title", g->title());
        if (g->isCheckable())
            parts << (g->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked"));
    } else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        addIf(parts, "text", e->text());
        addIf(parts, "placeholder", e->placeholderText());
        if (e->isReadOnly())
            parts << QStringLiteral("readonly");
        // 32767 is QLineEdit's default maximum length, so only a limit that was set is written.
        if (e->maxLength() != 32767)
            parts << QStringLiteral("max=%1").arg(e->maxLength());
        if (e->echoMode() != QLineEdit::Normal)
            parts << QStringLiteral("echo=%1").arg(int(e->echoMode()));
    } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
        QStringList items;
        for (int i = 0; i < c->count(); ++i)
            items << quoted(c->itemText(i));
        parts << QStringLiteral("items=[") + items.join(QLatin1Char(',')) + QLatin1Char(']');
        // For an empty combo box Qt reports -1 as the current index.
        parts << QStringLiteral("current=%1").arg(c->currentIndex());
        if (c->isEditable())
            parts << QStringLiteral("editable");
    } else if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) {
        if (s->isReadOnly())
            parts << QStringLiteral("readonly");
        if (auto* i = qobject_cast<const QSpinBox*>(w))
            parts << QStringLiteral("range=%1..%2").arg(i->minimum()).arg(i->maximum());
        if (auto* d = qobject_cast<const QDoubleSpinBox*>(w))
            parts << QStringLiteral("range=%1..%2 decimals=%3").arg(d->minimum()).arg(d->maximum()).arg(d->decimals());
        if (auto* d = qobject_cast<const QDateTimeEdit*>(w))
            addIf(parts, "format", d->displayFormat());  // the value is today's date: left out
    } else if (auto* t = qobject_cast<const QTabWidget*>(w)) {
        QStringList tabs;
        for (int i = 0; i < t->count(); ++i) {
            QString tab = quoted(t->tabText(i));
            if (!t->isTabVisible(i))
                tab += QStringLiteral("(ukryta)");
            if (!t->isTabEnabled(i))
                tab += QStringLiteral("(wyłączona)");
            // A tab's tip goes into the list as an entry of its own, before that tab's text.
            addIf(tabs, "tip", t->tabToolTip(i));
            tabs << tab;
        }
        parts << QStringLiteral("tabs=[") + tabs.join(QLatin1Char(',')) + QLatin1Char(']');
        parts << QStringLiteral("current=%1").arg(t->currentIndex());
    } else if (auto* v = qobject_cast<const QAbstractItemView*>(w)) {
        const QStringList columns = headerTexts(v, Qt::Horizontal);
        if (!columns.isEmpty())
            parts << QStringLiteral("columns=[") + columns.join(QLatin1Char(',')) + QLatin1Char(']');
        // Written only when every edit trigger is off.
        if (v->editTriggers() == QAbstractItemView::NoEditTriggers)
            parts << QStringLiteral("noedit");
    } else if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) {
        addIf(parts, "text", p->toPlainText());
        if (p->isReadOnly())
            parts << QStringLiteral("readonly");
    } else if (auto* te = qobject_cast<const QTextEdit*>(w)) {
        addIf(parts, "text", te->toPlainText());
        if (te->isReadOnly())
            parts << QStringLiteral("readonly");
    }
    addIf(parts, "tip", w->toolTip());
    addIf(parts, "status", w->statusTip());
    addIf(parts, "accessible", w->accessibleName());
    addIf(parts, "description", w->accessibleDescription());
    if (!w->isEnabled())
        parts << QStringLiteral("disabled");
    if (w->isHidden())
        parts << QStringLiteral("hidden");
    // The focus policy is written as its Qt::FocusPolicy number; NoFocus is left out.
    if (w->focusPolicy() != Qt::NoFocus)
        parts << QStringLiteral("focus=%1").arg(int(w->focusPolicy()));
    QString out = parts.join(QLatin1Char(' '));
    // Each action the widget holds follows on its own line, indented by two spaces, so the actions
    // stay under their widget.
    for (const QAction* a : w->actions())
        out += QStringLiteral("\n  ") + actionLine(a);
    return out;
}

void dumpChildren(const QWidget* w, const QWidget* window, QStringList& out)
{
    // Depth first in children() order: a widget's line comes before the lines of its own children.
    for (const QObject* child : w->children())
        if (child->isWidgetType()) {
            const auto* cw = static_cast<const QWidget*>(child);
            // Menus are windows too, but they are kept here with the control that holds them.
            if (cw->isWindow() && !qobject_cast<const QMenu*>(cw))
                continue;  // another window (a dialog owned by this one) has its own entry
            out << widgetLine(cw, window);
            dumpChildren(cw, window, out);
        }
}

// The controls Tab reaches, in order, from the window itself.
QString tabOrder(QWidget* window)
{
    QStringList order;
    // Starts at the widget after the window in the focus chain and stops when the chain comes back
    // to the window; the guard ends the walk after 10000 steps if the chain never returns.
    QWidget* w = window->nextInFocusChain();
    // A control counts only when its policy includes Tab focus, it is enabled, it would be visible
    // once the window is shown, and it belongs to this window, since the chain can pass through
    // widgets of other windows.
    for (int guard = 0; w && w != window && guard < 10000; ++guard, w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window) && w->window() == window)
            order << placeOf(w, window);
    return QStringLiteral("Tab: ") + order.join(QLatin1Char(' '));
}

QString windowText(QWidget* window)
{
    // The window's own line is marked "== " and carries its place "/"; every control follows in
    // tree order, then the Tab line.
    QStringList lines{QStringLiteral("== ") + widgetLine(window, window)};
    dumpChildren(window, window, lines);
    lines << tabOrder(window);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

TEST_F(WindowTreeTest, EveryWindowShowsWhatItShowedBefore)
{
    // Class names that do not start with 'Q' pick out the program's own windows.
    QStringList windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!QString::fromLatin1(w->metaObject()->className()).startsWith(QLatin1Char('Q')))
            windows << windowText(w);  // the program's own windows, not Qt's pop-ups
    // topLevelWidgets has no fixed order, so the window texts are sorted. Each text starts with
    // "== / " and its Qt class, so windows fall in order of class, then title.
    std::sort(windows.begin(), windows.end());
    // Windows are parted by a blank line and the text ends with a line break, the same form the
    // file is written in.
    const QString text = windows.join(QStringLiteral("\n\n")) + QLatin1Char('\n');

    const QString expectedPath = sourcePath(QStringLiteral("tests/app/window-tree.txt"));
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so only the
    // exact value 1 writes the file, and the test then passes without comparing.
    if (qEnvironmentVariableIntValue("ZELVORA_WRITE_WINDOW_TREE") == 1) {
        QFile f(expectedPath);
        // Truncate so a shorter text leaves nothing of the old file behind.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        return;
    }
    QFile f(expectedPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString expected = QString::fromUtf8(f.readAll());
    // The whole texts are compared, final line break included.
    if (text == expected)
        return;
    // The first lines that differ, so the failure says where.
    const QStringList got = text.split(QLatin1Char('\n'));
    const QStringList want = expected.split(QLatin1Char('\n'));
    // i counts the equal leading lines and is reported from 1. When one side runs out first, that
    // side shows as an empty line: one extra window at the end of the actual text stops i at the
    // expected line count with "expected" empty.
    int i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i])
        ++i;
    FAIL() << "line " << i + 1 << "\nexpected: " << (i < want.size() ? want[i] : QString()).toStdString()
           << "\nactual:   " << (i < got.size() ? got[i] : QString()).toStdString();
}
