/*
 * Drives the shared dialogs through ScriptedUi. Each expectModal hands the dialog to a handler
 * when ui().showModal opens it; the handler works the widgets and returns -1 so the dialog's own
 * result counts, and the test then checks that result and what the dialog kept. The dialogs are
 * single objects reused across calls, so captions, texts, dates and folders carry over from one
 * use to the next, and the later steps of each test depend on the earlier ones. The copy progress
 * and send status windows are driven by direct calls instead.
 */
#include "platform/widgets/NameDialog.h"
#include "platform/widgets/CopyProgressWindow.h"
#include "platform/widgets/DateDialog.h"
#include "platform/widgets/FolderChooser.h"
#include "platform/widgets/MemoDialog.h"
#include "platform/widgets/SendStatusDialog.h"
#include "platform/widgets/QuantityDialog.h"
#include "platform/widgets/UiServices.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {
// Turns a QString into std::string so the comparisons are against plain string literals.
std::string s(const QString& q) { return q.toStdString(); }

// The static_cast checks nothing, so the class named in expectModal must match T.
template <class T>
int drive(QDialog* d, const std::function<void(T*)>& steps)
{
    steps(static_cast<T*>(d));
    return -1;  // the dialog's own result
}
}  // namespace

class SharedDialogs : public AppTest {};

TEST_F(SharedDialogs, NameDialogOkFollowsTheTextAndCaptionStays)
{
    ScriptedUi script;
    script.expectModal("NameDialog", [](QDialog* d) {
        return drive<NameDialog>(d, [](NameDialog* f) {
            // With an empty name OK is disabled; clicking it leaves the result at 0.
            EXPECT_FALSE(f->okButton->isEnabled());
            f->okButton->click();  // disabled: nothing happens
            EXPECT_EQ(f->result(), 0);
            QTest::keyClicks(f->nameEdit, "ab");
            // Typed letters come out in upper case, so "tablica 1" is stored as "TABLICA 1".
            EXPECT_EQ(s(f->nameEdit->text()), "AB");
            EXPECT_TRUE(f->okButton->isEnabled());
            QTest::keyClick(f->nameEdit, Qt::Key_Backspace);
            QTest::keyClick(f->nameEdit, Qt::Key_Backspace);
            // Deleting back to an empty field disables OK again.
            EXPECT_FALSE(f->okButton->isEnabled());
            QTest::keyClicks(f->nameEdit, "tablica 1");
            f->okButton->click();
        });
    });
    nameDialog->setWindowTitle("Nazwa dokumentu PDF");
    nameDialog->nameEdit->clear();
    ASSERT_EQ(ui().showModal(nameDialog), mrOK);
    EXPECT_EQ(s(nameDialog->nameEdit->text()), "TABLICA 1");

    // The next caller that sets nothing finds the caption and the text left; Anuluj gives 2.
    script.expectModal("NameDialog", [](QDialog* d) {
        return drive<NameDialog>(d, [](NameDialog* f) {
            EXPECT_EQ(s(f->windowTitle()), "Nazwa dokumentu PDF");
            EXPECT_EQ(s(f->nameEdit->text()), "TABLICA 1");
            EXPECT_TRUE(f->okButton->isEnabled());
            f->cancelButton->click();
        });
    });
    EXPECT_EQ(ui().showModal(nameDialog), mrCancel);

    // Esc is Cancel too; Enter is OK while the dialog is on screen.
    script.expectModal("NameDialog", [](QDialog* d) {
        // Escape closes the dialog as Cancel.
        QTest::keyClick(d, Qt::Key_Escape);
        return -1;
    });
    EXPECT_EQ(ui().showModal(nameDialog), mrCancel);
    script.expectModal("NameDialog", [](QDialog* d) {
        return drive<NameDialog>(d, [](NameDialog* f) {
            // show() is needed for focus to settle on the name field, where Return acts as OK.
            f->show();
            EXPECT_EQ(f->focusWidget(), f->nameEdit);  // focusFirstField
            QTest::keyClick(f->nameEdit, Qt::Key_Return);
        });
    });
    EXPECT_EQ(ui().showModal(nameDialog), mrOK);
}

TEST_F(SharedDialogs, QuantityDialogTakesOnlyNumbersAndKeepsTheLastCaption)
{
    ScriptedUi script;
    script.expectModal("QuantityDialog", [](QDialog* d) {
        return drive<QuantityDialog>(d, [](QuantityDialog* f) {
            EXPECT_EQ(s(f->windowTitle()), "Ilość usuwanego materiału z magazynu");
            EXPECT_TRUE(f->okButton->isEnabled());  // preset "0"
            f->quantityEdit->clear();
            EXPECT_FALSE(f->okButton->isEnabled());
            QTest::keyClicks(f->quantityEdit, ",");
            EXPECT_FALSE(f->okButton->isEnabled());  // not a number yet, and no message
            QTest::keyClicks(f->quantityEdit, "5a,x");
            // Only digits and commas get in: from ",5a,x" the letters are dropped, leaving ",5,".
            // That is not a number, and no message is shown.
            EXPECT_EQ(s(f->quantityEdit->text()), ",5,");
            EXPECT_FALSE(f->okButton->isEnabled());
            QTest::keyClick(f->quantityEdit, Qt::Key_Backspace);
            QTest::keyClick(f->quantityEdit, Qt::Key_Home);
            // Removing the last comma and typing "2" at the start gives "2,5", which enables OK.
            QTest::keyClicks(f->quantityEdit, "2");
            EXPECT_TRUE(f->okButton->isEnabled());
            f->okButton->click();
        });
    });
    quantityDialog->setWindowTitle("Ilość usuwanego materiału z magazynu");
    quantityDialog->quantityEdit->setText("0");
    ASSERT_EQ(ui().showModal(quantityDialog), mrOK);
    // quantity() parses the comma-decimal text, so it equals readDecimal("2,5").
    EXPECT_EQ(quantityDialog->quantity(), readDecimal("2,5"));

    // An order sets no caption: it shows the one the stock left.
    script.expectModal("QuantityDialog", [](QDialog* d) {
        // The caption left by the first caller is still shown.
        EXPECT_EQ(s(d->windowTitle()), "Ilość usuwanego materiału z magazynu");
        return cancelDialog(d);
    });
    EXPECT_EQ(ui().showModal(quantityDialog), mrCancel);
    // Cancel leaves the last text in the field.
    EXPECT_EQ(s(quantityDialog->quantityEdit->text()), "2,5");
}

TEST_F(SharedDialogs, DateDialogStartsTodayAndRemembersTheLastDate)
{
    const QDate start = dateDialog->date();
    // Yesterday is also accepted, for a dialog created before midnight passes.
    EXPECT_TRUE(start == QDate::currentDate() || start == QDate::currentDate().addDays(-1));
    EXPECT_EQ(s(dateDialog->windowTitle()), "Data rozpoczęcia roboty");

    ScriptedUi script;
    // Used twice without a change: the same date.
    script.expectModal("DateDialog", acceptDialog);
    ASSERT_EQ(ui().showModal(dateDialog), mrOK);
    // dateText uses the dd.MM.yyyy form.
    EXPECT_EQ(dateDialog->dateText(), start.toString("dd.MM.yyyy"));

    script.expectModal("DateDialog", [](QDialog* d) {
        return drive<DateDialog>(d, [](DateDialog* f) {
            f->calendar->setSelectedDate(QDate(2024, 3, 5));
            f->okButton->click();
        });
    });
    dateDialog->setWindowTitle("Data zakończenia roboty");
    ASSERT_EQ(ui().showModal(dateDialog), mrOK);
    EXPECT_EQ(s(dateDialog->dateText()), "05.03.2024");

    // The next use starts from that date; Enter in the calendar is OK.
    script.expectModal("DateDialog", [](QDialog* d) {
        return drive<DateDialog>(d, [](DateDialog* f) {
            EXPECT_EQ(f->date(), QDate(2024, 3, 5));
            EXPECT_EQ(s(f->windowTitle()), "Data zakończenia roboty");
            // Keys go to the calendar's inner table view: Right moves to 6 March, and Return
            // accepts that day.
            auto* view = f->calendar->findChild<QTableView*>();
            ASSERT_NE(view, nullptr);
            QTest::keyClick(view, Qt::Key_Right);
            QTest::keyClick(view, Qt::Key_Return);
        });
    });
    ASSERT_EQ(ui().showModal(dateDialog), mrOK);
    EXPECT_EQ(s(dateDialog->dateText()), "06.03.2024");

    script.expectModal("DateDialog", [](QDialog* d) {
        QTest::keyClick(d, Qt::Key_Escape);
        return -1;
    });
    EXPECT_EQ(ui().showModal(dateDialog), mrCancel);
}

TEST_F(SharedDialogs, CopyProgressWindowIsDrivenByTheCopyAndOnlyFinishHidesIt)
{
    EXPECT_FALSE(copyProgressWindow->isVisible());
    copyProgressWindow->setWindowTitle("Kopiowanie plików");
    copyProgressWindow->fileLabel->setText("Kopiowanie pliku...");
    // start() shows the window non-modal, always on top and without a close button. It sets its
    // own caption over the one set just before, clears the label and resets the bar to 0.
    copyProgressWindow->start();
    EXPECT_TRUE(copyProgressWindow->isVisible());
    EXPECT_FALSE(copyProgressWindow->isModal());
    EXPECT_EQ(s(copyProgressWindow->windowTitle()), "Kopiowanie pliku");
    EXPECT_EQ(s(copyProgressWindow->fileLabel->text()), "");
    EXPECT_EQ(copyProgressWindow->progressBar->value(), 0);
    EXPECT_TRUE(copyProgressWindow->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(copyProgressWindow->windowFlags() & Qt::WindowCloseButtonHint);

    copyProgressWindow->setText("Plik /tmp/a.pdf");
    copyProgressWindow->setMaximum(2);
    for (int pos : {0, 1, 2}) {
        copyProgressWindow->setPosition(pos);
        // Pending events are processed after each step, and the bar must follow 0, 1, 2.
        CopyProgressWindow::processPendingEvents();
        EXPECT_EQ(copyProgressWindow->progressBar->value(), pos);
    }
    QTest::keyClick(copyProgressWindow, Qt::Key_Escape);
    copyProgressWindow->close();
    // Neither Escape nor close() hides the window while a copy runs; only finish() does.
    EXPECT_TRUE(copyProgressWindow->isVisible());
    copyProgressWindow->finish();
    EXPECT_FALSE(copyProgressWindow->isVisible());
    // What the copy left stays for the next user.
    EXPECT_EQ(s(copyProgressWindow->fileLabel->text()), "Plik /tmp/a.pdf");
    EXPECT_EQ(copyProgressWindow->progressBar->maximum(), 2);
    // A maximum of 0 is accepted, as for a file under 1000 bytes.
    copyProgressWindow->setMaximum(0);  // a file under 1000 bytes
    EXPECT_EQ(copyProgressWindow->progressBar->maximum(), 0);
}

TEST_F(SharedDialogs, FolderChooserListsJpgFilesAndOkNeedsAnExistingFolder)
{
    const QString src = path("zdjęcia");
    // A folder named katalog.jpg checks that folders with a jpg name are not listed as files.
    ASSERT_TRUE(QDir().mkpath(src + "/katalog.jpg"));
    for (const char* name : {"b.jpg", "A.JPG", "c.png", "opis.txt", "ą.jpg"}) {
        QFile f(src + "/" + QString::fromUtf8(name));
        // Opening write-only creates an empty file, which is closed at the end of each round.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(folderChooser->files().isEmpty());
    EXPECT_FALSE(folderChooser->okButton->isEnabled());

    ScriptedUi script;
    script.expectModal("FolderChooser", [&](QDialog* d) {
        return drive<FolderChooser>(d, [&](FolderChooser* f) {
            f->folderEdit->setText(path("nie ma"));
            EXPECT_FALSE(f->okButton->isEnabled());
            EXPECT_TRUE(f->files().isEmpty());
            // A relative path, a missing folder and a file path all leave OK disabled.
            f->folderEdit->setText("zdjęcia");  // not a full path
            EXPECT_FALSE(f->okButton->isEnabled());
            f->folderEdit->setText(src + "/b.jpg");  // a file, not a folder
            EXPECT_FALSE(f->okButton->isEnabled());
            // The scripted browse returns src, which fills the field and enables OK.
            script.expectFolder(src);
            f->browseButton->click();
            EXPECT_EQ(QDir::fromNativeSeparators(f->folder()), src);
            EXPECT_TRUE(f->okButton->isEnabled());
            // The jpg match ignores case, png and txt files are left out, and the list is sorted
            // with A.JPG before b.jpg and ą.jpg last.
            EXPECT_EQ(f->files(), (QStringList{"A.JPG", "b.jpg", QString::fromUtf8("ą.jpg")}));
            f->okButton->click();
        });
    });
    ASSERT_EQ(ui().showModal(folderChooser), mrOK);
    EXPECT_EQ(QDir::fromNativeSeparators(folderChooser->folder()), src);

    // A cancelled browse changes nothing; the caller empties the field, and the list with it.
    script.expectModal("FolderChooser", [&](QDialog* d) {
        return drive<FolderChooser>(d, [&](FolderChooser* f) {
            EXPECT_EQ(f->files().size(), 3);
            // An empty browse result changes nothing and keeps the folder.
            script.expectFolder("");
            f->browseButton->click();
            EXPECT_EQ(QDir::fromNativeSeparators(f->folder()), src);
            f->cancelButton->click();
        });
    });
    EXPECT_EQ(ui().showModal(folderChooser), mrCancel);
    // Clearing the field empties the list and disables OK.
    folderChooser->folderEdit->clear();
    EXPECT_TRUE(folderChooser->files().isEmpty());
    EXPECT_FALSE(folderChooser->okButton->isEnabled());
}

TEST_F(SharedDialogs, SendStatusWindowShowsTheSendingAndClosesOnlyWhenDone)
{
    EXPECT_EQ(s(sendStatusDialog->statusLabel->text()), "Status wysyłania:");
    // start() shows the window modal, frameless and on top, with the status after the fixed
    // prefix. Close stays disabled and Escape does nothing while sending.
    sendStatusDialog->start("Wysyłanie faktury...");
    EXPECT_TRUE(sendStatusDialog->isVisible());
    EXPECT_TRUE(sendStatusDialog->isModal());  // modal to the window that sends
    EXPECT_TRUE(sendStatusDialog->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(sendStatusDialog->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(s(sendStatusDialog->statusLabel->text()), "Status wysyłania: Wysyłanie faktury...");
    EXPECT_FALSE(sendStatusDialog->closeButton->isEnabled());
    QTest::keyClick(sendStatusDialog, Qt::Key_Escape);
    EXPECT_TRUE(sendStatusDialog->isVisible());

    sendStatusDialog->setStatus("Wysłana");
    // finish() enables Close but does not hide the window; only the click does, and it gives mrOK.
    sendStatusDialog->finish();
    EXPECT_EQ(s(sendStatusDialog->statusLabel->text()), "Status wysyłania: Wysłana");
    EXPECT_TRUE(sendStatusDialog->closeButton->isEnabled());
    EXPECT_TRUE(sendStatusDialog->isVisible());  // stays until the user closes it
    sendStatusDialog->closeButton->click();
    EXPECT_FALSE(sendStatusDialog->isVisible());
    EXPECT_EQ(sendStatusDialog->result(), mrOK);
}

TEST_F(SharedDialogs, MemoDialogKeepsItsTextAndTakesAtMost500Characters)
{
    EXPECT_EQ(s(memoDialog->windowTitle()), "Uwagi do oferty");
    ScriptedUi script;
    script.expectModal("MemoDialog", [](QDialog* d) {
        return drive<MemoDialog>(d, [](MemoDialog* f) {
            EXPECT_EQ(s(f->text()), "W załączniku przesyłam fakturę. Pozdrawiam.");
            f->textEdit->moveCursor(QTextCursor::End);
            QTest::keyClicks(f->textEdit, " Jan");
            f->okButton->click();
        });
    });
    memoDialog->setWindowTitle("Treść wiadomości e-mail");
    memoDialog->setText("W załączniku przesyłam fakturę. Pozdrawiam.");
    ASSERT_EQ(ui().showModal(memoDialog), mrOK);
    EXPECT_EQ(s(memoDialog->text()), "W załączniku przesyłam fakturę. Pozdrawiam. Jan");

    // A text of 500 characters takes no more typing; a longer preset or paste is cut to 500.
    script.expectModal("MemoDialog", [](QDialog* d) {
        return drive<MemoDialog>(d, [](MemoDialog* f) {
            EXPECT_EQ(s(f->windowTitle()), "Treść wiadomości e-mail");
            // At the limit of 500, typing "bcd" after 499 characters keeps only "b", and typing at
            // the start adds nothing.
            f->setText(QString(499, 'a'));
            f->textEdit->moveCursor(QTextCursor::End);
            QTest::keyClicks(f->textEdit, "bcd");
            EXPECT_EQ(f->text(), QString(499, 'a') + "b");
            f->textEdit->moveCursor(QTextCursor::Start);
            QTest::keyClicks(f->textEdit, "x");
            EXPECT_EQ(f->text(), QString(499, 'a') + "b");
            // A preset of 600 characters is cut to its first 500: 300 x and 200 y.
            f->setText(QString(300, 'x') + QString(300, 'y'));
            EXPECT_EQ(f->text(), QString(300, 'x') + QString(200, 'y'));
            f->setText(QString(10, 'z'));
            f->textEdit->moveCursor(QTextCursor::Start);
            QGuiApplication::clipboard()->setText(QString(600, 'p'));
            f->textEdit->paste();
            // A paste of 600 characters at the start inserts only 490, enough to reach 500
            // together with the 10 characters already there.
            EXPECT_EQ(f->text(), QString(490, 'p') + QString(10, 'z'));
            f->cancelButton->click();
        });
    });
    EXPECT_EQ(ui().showModal(memoDialog), mrCancel);
}

// Keyboard: Enter on the focused "Anuluj" cancels; Enter in the edit is OK.
TEST_F(SharedDialogs, EnterActsOnTheFocusedButton)
{
    // The dialog is shown without a script and made active. Return on the focused Cancel button
    // gives mrCancel, and Return in the field gives mrOK. It is hidden before the next round.
    for (bool onCancel : {true, false}) {
        nameDialog->nameEdit->setText("NAZWA");
        nameDialog->show();
        QApplication::setActiveWindow(nameDialog);
        QWidget* target = onCancel ? static_cast<QWidget*>(nameDialog->cancelButton) : nameDialog->nameEdit;
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_EQ(nameDialog->result(), onCancel ? mrCancel : mrOK);
        nameDialog->hide();
    }
}
