// Helpers of the invoice tests: typing as the user does, clients and services to choose from.
#pragma once
#include "core/LineAmounts.h"
#include "masterdata/RegisterTestUtil.h"
#include "masterdata/ClientsWindow.h"
#include "masterdata/ServicesWindow.h"
#include "platform/data/Dataset.h"
#include "trade/InvoiceEditor.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace invoicetest {

// Moves the focus with Tab from the focused control until `target` has it.
inline void tabTo(QWidget* target)
{
    for (int i = 0; i < 30 && QApplication::focusWidget() != target; ++i) {
        QWidget* f = QApplication::focusWidget();
        if (!f)
            break;
        QTest::keyClick(f, Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), target) << target->objectName().toStdString();
}

// Tabs into `e`, selects its text and types `text` (ASCII) over it.
inline void typeInto(QLineEdit* e, const QString& text)
{
    tabTo(e);
    e->selectAll();
    QTest::keyClicks(e, text);
}

// Types text holding Polish letters (QTest::keyClicks cannot send them).
inline void typePolish(QWidget* w, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Fills the invoice editor's buyer: `name` at "UL. POLNA 1", 00-950 WARSZAWA.
inline void setBuyer(const QString& name = QStringLiteral("FIRMA A/S"))
{
    invoiceEditor->buyerNameEdit->setText(name);
    invoiceEditor->buyerAddressEdit->setText("UL. POLNA 1");
    invoiceEditor->buyerPostcodeEdit->setText("00-950");
    invoiceEditor->buyerTownEdit->setText("WARSZAWA");
}

inline void addClient(const char* nip, const char* name, const char* adres, const char* kod, const char* poczta,
                      const char* email)
{
    clientsWindow->writeRow(true, [&] {
        clientsWindow->listTable->setValue("_nip", QString::fromUtf8(nip));
        clientsWindow->listTable->setValue("_naz_klien", QString::fromUtf8(name));
        clientsWindow->listTable->setValue("_adres", QString::fromUtf8(adres));
        clientsWindow->listTable->setValue("_kod", QString::fromUtf8(kod));
        clientsWindow->listTable->setValue("_poczta", QString::fromUtf8(poczta));
        clientsWindow->listTable->setValue("_email", QString::fromUtf8(email));
    });
}

inline void addService(const char* name, const char* net, const char* vat, const char* gross)
{
    servicesWindow->writeRow(true, [&] {
        servicesWindow->listTable->setValue("_service", QString::fromUtf8(name));
        servicesWindow->listTable->setValue("_cena_nett", QString::fromUtf8(net));
        servicesWindow->listTable->setValue("_vat", QString::fromUtf8(vat));
        servicesWindow->listTable->setValue("_cena_brut", QString::fromUtf8(gross));
    });
}

// The reason the totals give for a stored line whose VAT rate text is `rate` (as the messages
// that name such a line carry it).
inline QString unreadableRateReason(const QString& rate)
{
    try {
        RateTotals().addLineTexts(rate, "1", "1", "1");
    } catch (const MoneyError& e) {
        return e.message();
    }
    return QString();
}

// Shows a dialog for real (so focus moves and key presses reach it).
inline void showActive(QWidget* d)
{
    d->show();
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
}

}  // namespace invoicetest
