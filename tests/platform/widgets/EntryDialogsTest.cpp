// The one-call entry dialogs over the shared name, quantity and date dialogs.
#include "platform/widgets/EntryDialogs.h"

#include "platform/widgets/NameDialog.h"
#include "platform/widgets/DateDialog.h"
#include "platform/widgets/QuantityDialog.h"
#include "support/ScriptedUi.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Points the global nameDialog, quantityDialog and dateDialog at instances that live as long as
// this object; the scripts reach the dialogs through these globals, so each test builds one first.
struct Dialogs {
    Dialogs()
    {
        nameDialog = &name;
        quantityDialog = &quantity;
        dateDialog = &date;
    }
    NameDialog name;
    QuantityDialog quantity;
    DateDialog date;
};
}  // namespace

TEST(EntryDialogs, NameWithALengthLimitTakesNoMoreThanItAndTheLimitEndsWithTheCall)
{
    Dialogs d;
    // The length limit before any call, used to check that a call's limit is undone afterwards.
    const int unlimited = nameDialog->nameEdit->maxLength();
    ScriptedUi s;
    s.expectModal(QStringLiteral("NameDialog"), [](QDialog* w) {
        EXPECT_EQ(w->windowTitle(), "Nazwa wyceny");
        EXPECT_EQ(nameDialog->nameEdit->text(), "OFER");
        nameDialog->nameEdit->clear();
        // Eight characters typed under a limit of 5 leave "abcde", which askName returns as
        // "ABCDE".
        QTest::keyClicks(nameDialog->nameEdit, "abcdefgh");
        nameDialog->okButton->click();
        return -1;
    });
    EXPECT_EQ(askName(QStringLiteral("Nazwa wyceny"), QStringLiteral("OFER"), 5), QStringLiteral("ABCDE"));
    // The limit of 5 is undone once askName returns.
    EXPECT_EQ(nameDialog->nameEdit->maxLength(), unlimited);

    // Without a limit, 300 extra characters and markup-like symbols come back exactly as typed.
    s.answerName(QStringLiteral("<<<;= ŻÓŁW ") + QString(300, QLatin1Char('X')), QStringLiteral("Nowa robota"));
    EXPECT_EQ(askName(QStringLiteral("Nowa robota")), QStringLiteral("<<<;= ŻÓŁW ") + QString(300, QLatin1Char('X')));

    s.expectModal(QStringLiteral("NameDialog"), cancelDialog);
    // Cancel gives no name, and the limit of 3 is undone all the same.
    EXPECT_EQ(askName(QStringLiteral("Nowa robota"), QStringLiteral("X"), 3), std::nullopt);
    EXPECT_EQ(nameDialog->nameEdit->maxLength(), unlimited);
}

TEST(EntryDialogs, QuantityAsANumberOrAsTyped)
{
    Dialogs d;
    ScriptedUi s;
    s.answerQuantity(QStringLiteral("2,50"), QStringLiteral("Podaj ilość"));
    // "2,50" is read as the decimal 2,5.
    EXPECT_EQ(askQuantity(QStringLiteral("Podaj ilość"), QStringLiteral("1")), readDecimal("2,5"));
    s.answerQuantity(QStringLiteral("2,50"));
    // askQuantityText returns the typed text unchanged, trailing zero included.
    EXPECT_EQ(askQuantityText(QStringLiteral("Ilość")), QStringLiteral("2,50"));
    // OK stays disabled without a number: the dialog is left by Anuluj only.
    s.expectModal(QStringLiteral("QuantityDialog"), [](QDialog* w) {
        // A lone comma is no number, so OK stays disabled.
        quantityDialog->quantityEdit->setText(QStringLiteral(","));
        EXPECT_FALSE(quantityDialog->okButton->isEnabled());
        return cancelDialog(w);
    });
    EXPECT_EQ(askQuantity(QStringLiteral("Podaj ilość")), std::nullopt);
}

TEST(EntryDialogs, DateAsShortDateText)
{
    Dialogs d;
    ScriptedUi s;
    s.answerDate(QDate(2026, 12, 10), QStringLiteral("Data zakończenia roboty"));
    // The chosen date comes back as dd.MM.yyyy text.
    EXPECT_EQ(askDate(QStringLiteral("Data zakończenia roboty")), QStringLiteral("10.12.2026"));
    s.expectModal(QStringLiteral("DateDialog"), cancelDialog);
    EXPECT_EQ(askDate(QStringLiteral("Data rozpoczęcia roboty")), std::nullopt);
}
