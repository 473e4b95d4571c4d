// Alt keys do what they say: in every window of the program each mnemonic letter (the letter
// after "&" in a caption) is used by one control only, so Alt+letter always reaches the control
// whose caption shows it underlined.
//
// What counts, per window, visible or hidden, enabled or not (a hidden list page or a disabled
// button shows again with its letter, and then must not meet a twin): the captions of buttons,
// check boxes and radio buttons, group box titles, tab texts, labels that name an input (a
// label without a buddy takes no Alt key and shows its "&" as it is), and the titles of the
// menus of the window's menu bar. The items inside one menu only answer while that menu is
// open: they are checked among themselves, menu by menu.
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <map>

namespace {

class MnemonicTest : public AppTest {};

// The captions that share a letter, one line per letter; empty when each letter is used once.
class Letters {
public:
    void add(const QString& caption, const QString& what)
    {
        const QKeySequence key = QKeySequence::mnemonic(caption);
        if (key.isEmpty())
            return;
        const int letter = key[0].key();
        users_[letter] << what + QStringLiteral(" \"") + caption + QLatin1Char('"');
    }
    QStringList clashes() const
    {
        QStringList out;
        for (const auto& [letter, users] : users_)
            if (users.size() > 1)
                out << QStringLiteral("Alt+") + QKeySequence(letter).toString() + QStringLiteral(": ") + users.join(QStringLiteral(", "));
        return out;
    }

private:
    std::map<int, QStringList> users_;
};

QStringList clashesOf(QWidget* window)
{
    QStringList out;
    Letters letters;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        letters.add(b->text(), QString::fromLatin1(b->metaObject()->className()) + QLatin1Char(' ') + b->objectName());
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
        letters.add(g->title(), QStringLiteral("QGroupBox ") + g->objectName());
    for (QTabBar* t : window->findChildren<QTabBar*>())
        for (int i = 0; i < t->count(); ++i)
            letters.add(t->tabText(i), QStringLiteral("tab"));
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy())
            letters.add(l->text(), QStringLiteral("QLabel for ") + l->buddy()->objectName());
    if (auto* main = qobject_cast<QMainWindow*>(window); main && main->menuWidget())
        if (auto* bar = qobject_cast<QMenuBar*>(main->menuWidget()))
            for (QAction* a : bar->actions()) {
                letters.add(a->text(), QStringLiteral("menu"));
                if (QMenu* menu = a->menu()) {
                    Letters items;
                    for (QAction* item : menu->actions())
                        items.add(item->text(), QStringLiteral("item"));
                    for (const QString& c : items.clashes())
                        out << QStringLiteral("menu \"") + a->text() + QStringLiteral("\": ") + c;
                }
            }
    return out + letters.clashes();
}

}  // namespace

TEST_F(MnemonicTest, NoWindowHasTwoMnemonicsOnOneLetter)
{
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->parentWidget() || w->objectName().isEmpty())
            continue;
        ++windows;
        const QStringList clashes = clashesOf(w);
        EXPECT_TRUE(clashes.isEmpty()) << w->objectName().toStdString() << " \"" << w->windowTitle().toStdString()
                                       << "\":\n  " << clashes.join(QStringLiteral("\n  ")).toStdString();
    }
    EXPECT_GE(windows, 44);
}
