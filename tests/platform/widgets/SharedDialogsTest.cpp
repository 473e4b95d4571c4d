#include "platform/widgets/Unit2.h"
#include "platform/widgets/Unit30.h"
#include "platform/widgets/Unit31.h"
#include "platform/widgets/Unit35.h"
#include "platform/widgets/Unit37.h"
#include "platform/widgets/Unit38.h"
#include "platform/widgets/Unit5.h"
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
std::string s(const QString& q) { return q.toStdString(); }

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
    script.expectModal("TForm2", [](QDialog* d) {
        return drive<TForm2>(d, [](TForm2* f) {
            EXPECT_FALSE(f->Button1->isEnabled());
            f->Button1->click();  // disabled: nothing happens
            EXPECT_EQ(f->result(), 0);
            QTest::keyClicks(f->Edit1, "ab");
            EXPECT_EQ(s(f->Edit1->text()), "AB");
            EXPECT_TRUE(f->Button1->isEnabled());
            QTest::keyClick(f->Edit1, Qt::Key_Backspace);
            QTest::keyClick(f->Edit1, Qt::Key_Backspace);
            EXPECT_FALSE(f->Button1->isEnabled());
            QTest::keyClicks(f->Edit1, "tablica 1");
            f->Button1->click();
        });
    });
    Form2->setWindowTitle("Nazwa dokumentu PDF");
    Form2->Edit1->clear();
    ASSERT_EQ(ui().showModal(Form2), mrOK);
    EXPECT_EQ(s(Form2->Edit1->text()), "TABLICA 1");

    // The next caller that sets nothing finds the caption and the text left; Anuluj gives 2.
    script.expectModal("TForm2", [](QDialog* d) {
        return drive<TForm2>(d, [](TForm2* f) {
            EXPECT_EQ(s(f->windowTitle()), "Nazwa dokumentu PDF");
            EXPECT_EQ(s(f->Edit1->text()), "TABLICA 1");
            EXPECT_TRUE(f->Button1->isEnabled());
            f->Button2->click();
        });
    });
    EXPECT_EQ(ui().showModal(Form2), mrCancel);

    // Esc is Cancel too; Enter is OK while the dialog is on screen.
    script.expectModal("TForm2", [](QDialog* d) {
        QTest::keyClick(d, Qt::Key_Escape);
        return -1;
    });
    EXPECT_EQ(ui().showModal(Form2), mrCancel);
    script.expectModal("TForm2", [](QDialog* d) {
        return drive<TForm2>(d, [](TForm2* f) {
            f->show();
            EXPECT_EQ(f->focusWidget(), f->Edit1);  // FormShow
            QTest::keyClick(f->Edit1, Qt::Key_Return);
        });
    });
    EXPECT_EQ(ui().showModal(Form2), mrOK);
}

TEST_F(SharedDialogs, QuantityDialogTakesOnlyNumbersAndKeepsTheLastCaption)
{
    ScriptedUi script;
    script.expectModal("TForm5", [](QDialog* d) {
        return drive<TForm5>(d, [](TForm5* f) {
            EXPECT_EQ(s(f->windowTitle()), "Ilość usuwanego materiału z magazynu");
            EXPECT_TRUE(f->Button1->isEnabled());  // preset "0"
            f->Edit1->clear();
            EXPECT_FALSE(f->Button1->isEnabled());
            QTest::keyClicks(f->Edit1, ",");
            EXPECT_FALSE(f->Button1->isEnabled());  // not a number yet, and no message
            QTest::keyClicks(f->Edit1, "5a,x");
            EXPECT_EQ(s(f->Edit1->text()), ",5,");
            EXPECT_FALSE(f->Button1->isEnabled());
            QTest::keyClick(f->Edit1, Qt::Key_Backspace);
            QTest::keyClick(f->Edit1, Qt::Key_Home);
            QTest::keyClicks(f->Edit1, "2");
            EXPECT_TRUE(f->Button1->isEnabled());
            f->Button1->click();
        });
    });
    Form5->setWindowTitle("Ilość usuwanego materiału z magazynu");
    Form5->Edit1->setText("0");
    ASSERT_EQ(ui().showModal(Form5), mrOK);
    EXPECT_EQ(Form5->Quantity(), readDecimal("2,5"));

    // An order sets no caption: it shows the one the stock left.
    script.expectModal("TForm5", [](QDialog* d) {
        EXPECT_EQ(s(d->windowTitle()), "Ilość usuwanego materiału z magazynu");
        return cancelDialog(d);
    });
    EXPECT_EQ(ui().showModal(Form5), mrCancel);
    EXPECT_EQ(s(Form5->Edit1->text()), "2,5");
}

TEST_F(SharedDialogs, DateDialogStartsTodayAndRemembersTheLastDate)
{
    const QDate start = Form31->Date();
    EXPECT_TRUE(start == QDate::currentDate() || start == QDate::currentDate().addDays(-1));
    EXPECT_EQ(s(Form31->windowTitle()), "Data rozpoczęcia roboty");

    ScriptedUi script;
    // Used twice without a change: the same date.
    script.expectModal("TForm31", acceptDialog);
    ASSERT_EQ(ui().showModal(Form31), mrOK);
    EXPECT_EQ(Form31->DateText(), start.toString("dd.MM.yyyy"));

    script.expectModal("TForm31", [](QDialog* d) {
        return drive<TForm31>(d, [](TForm31* f) {
            f->Calendar1->setSelectedDate(QDate(2024, 3, 5));
            f->Button1->click();
        });
    });
    Form31->setWindowTitle("Data zakończenia roboty");
    ASSERT_EQ(ui().showModal(Form31), mrOK);
    EXPECT_EQ(s(Form31->DateText()), "05.03.2024");

    // The next use starts from that date; Enter in the calendar is OK.
    script.expectModal("TForm31", [](QDialog* d) {
        return drive<TForm31>(d, [](TForm31* f) {
            EXPECT_EQ(f->Date(), QDate(2024, 3, 5));
            EXPECT_EQ(s(f->windowTitle()), "Data zakończenia roboty");
            auto* view = f->Calendar1->findChild<QTableView*>();
            ASSERT_NE(view, nullptr);
            QTest::keyClick(view, Qt::Key_Right);
            QTest::keyClick(view, Qt::Key_Return);
        });
    });
    ASSERT_EQ(ui().showModal(Form31), mrOK);
    EXPECT_EQ(s(Form31->DateText()), "06.03.2024");

    script.expectModal("TForm31", [](QDialog* d) {
        QTest::keyClick(d, Qt::Key_Escape);
        return -1;
    });
    EXPECT_EQ(ui().showModal(Form31), mrCancel);
}

TEST_F(SharedDialogs, CopyProgressWindowIsDrivenByTheCopyAndOnlyFinishHidesIt)
{
    EXPECT_FALSE(Form30->isVisible());
    Form30->setWindowTitle("Kopiowanie plików");
    Form30->Label1->setText("Kopiowanie pliku...");
    Form30->Start();
    EXPECT_TRUE(Form30->isVisible());
    EXPECT_FALSE(Form30->isModal());
    EXPECT_EQ(s(Form30->windowTitle()), "Kopiowanie pliku");
    EXPECT_EQ(s(Form30->Label1->text()), "");
    EXPECT_EQ(Form30->ProgressBar1->value(), 0);
    EXPECT_TRUE(Form30->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(Form30->windowFlags() & Qt::WindowCloseButtonHint);

    Form30->SetText("Plik /tmp/a.pdf");
    Form30->SetMaximum(2);
    for (int pos : {0, 1, 2}) {
        Form30->SetPosition(pos);
        TForm30::ProcessPendingEvents();
        EXPECT_EQ(Form30->ProgressBar1->value(), pos);
    }
    QTest::keyClick(Form30, Qt::Key_Escape);
    Form30->close();
    EXPECT_TRUE(Form30->isVisible());
    Form30->Finish();
    EXPECT_FALSE(Form30->isVisible());
    // What the copy left stays for the next user.
    EXPECT_EQ(s(Form30->Label1->text()), "Plik /tmp/a.pdf");
    EXPECT_EQ(Form30->ProgressBar1->maximum(), 2);
    Form30->SetMaximum(0);  // a file under 1000 bytes
    EXPECT_EQ(Form30->ProgressBar1->maximum(), 0);
}

TEST_F(SharedDialogs, FolderChooserListsJpgFilesAndOkNeedsAnExistingFolder)
{
    const QString src = path("zdjęcia");
    ASSERT_TRUE(QDir().mkpath(src + "/katalog.jpg"));
    for (const char* name : {"b.jpg", "A.JPG", "c.png", "opis.txt", "ą.jpg"}) {
        QFile f(src + "/" + QString::fromUtf8(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(Form35->Files().isEmpty());
    EXPECT_FALSE(Form35->Button1->isEnabled());

    ScriptedUi script;
    script.expectModal("TForm35", [&](QDialog* d) {
        return drive<TForm35>(d, [&](TForm35* f) {
            f->DirectoryEdit1->setText(path("nie ma"));
            EXPECT_FALSE(f->Button1->isEnabled());
            EXPECT_TRUE(f->Files().isEmpty());
            f->DirectoryEdit1->setText("zdjęcia");  // not a full path
            EXPECT_FALSE(f->Button1->isEnabled());
            f->DirectoryEdit1->setText(src + "/b.jpg");  // a file, not a folder
            EXPECT_FALSE(f->Button1->isEnabled());
            script.expectFolder(src);
            f->DirectoryEdit1Button->click();
            EXPECT_EQ(QDir::fromNativeSeparators(f->Folder()), src);
            EXPECT_TRUE(f->Button1->isEnabled());
            EXPECT_EQ(f->Files(), (QStringList{"A.JPG", "b.jpg", QString::fromUtf8("ą.jpg")}));
            f->Button1->click();
        });
    });
    ASSERT_EQ(ui().showModal(Form35), mrOK);
    EXPECT_EQ(QDir::fromNativeSeparators(Form35->Folder()), src);

    // A cancelled browse changes nothing; the caller empties the field, and the list with it.
    script.expectModal("TForm35", [&](QDialog* d) {
        return drive<TForm35>(d, [&](TForm35* f) {
            EXPECT_EQ(f->Files().size(), 3);
            script.expectFolder("");
            f->DirectoryEdit1Button->click();
            EXPECT_EQ(QDir::fromNativeSeparators(f->Folder()), src);
            f->Button2->click();
        });
    });
    EXPECT_EQ(ui().showModal(Form35), mrCancel);
    Form35->DirectoryEdit1->clear();
    EXPECT_TRUE(Form35->Files().isEmpty());
    EXPECT_FALSE(Form35->Button1->isEnabled());
}

TEST_F(SharedDialogs, SendStatusWindowShowsTheSendingAndClosesOnlyWhenDone)
{
    EXPECT_EQ(s(Form38->Label1->text()), "Status wysyłania:");
    Form38->Begin("Wysyłanie faktury...");
    EXPECT_TRUE(Form38->isVisible());
    EXPECT_TRUE(Form38->isModal());  // modal to the window that sends
    EXPECT_TRUE(Form38->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(Form38->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(s(Form38->Label1->text()), "Status wysyłania: Wysyłanie faktury...");
    EXPECT_FALSE(Form38->Button1->isEnabled());
    QTest::keyClick(Form38, Qt::Key_Escape);
    EXPECT_TRUE(Form38->isVisible());

    Form38->SetStatus("Wysłana");
    Form38->Finish();
    EXPECT_EQ(s(Form38->Label1->text()), "Status wysyłania: Wysłana");
    EXPECT_TRUE(Form38->Button1->isEnabled());
    EXPECT_TRUE(Form38->isVisible());  // stays until the user closes it
    Form38->Button1->click();
    EXPECT_FALSE(Form38->isVisible());
    EXPECT_EQ(Form38->result(), mrOK);
}

TEST_F(SharedDialogs, MemoDialogKeepsItsTextAndTakesAtMost500Characters)
{
    EXPECT_EQ(s(Form37->windowTitle()), "Uwagi do oferty");
    ScriptedUi script;
    script.expectModal("TForm37", [](QDialog* d) {
        return drive<TForm37>(d, [](TForm37* f) {
            EXPECT_EQ(s(f->Text()), "W załączniku przesyłam fakturę. Pozdrawiam.");
            f->Memo1->moveCursor(QTextCursor::End);
            QTest::keyClicks(f->Memo1, " Jan");
            f->Button1->click();
        });
    });
    Form37->setWindowTitle("Treść wiadomości e-mail");
    Form37->SetText("W załączniku przesyłam fakturę. Pozdrawiam.");
    ASSERT_EQ(ui().showModal(Form37), mrOK);
    EXPECT_EQ(s(Form37->Text()), "W załączniku przesyłam fakturę. Pozdrawiam. Jan");

    // A text of 500 characters takes no more typing; a longer preset or paste is cut to 500.
    script.expectModal("TForm37", [](QDialog* d) {
        return drive<TForm37>(d, [](TForm37* f) {
            EXPECT_EQ(s(f->windowTitle()), "Treść wiadomości e-mail");
            f->SetText(QString(499, 'a'));
            f->Memo1->moveCursor(QTextCursor::End);
            QTest::keyClicks(f->Memo1, "bcd");
            EXPECT_EQ(f->Text(), QString(499, 'a') + "b");
            f->Memo1->moveCursor(QTextCursor::Start);
            QTest::keyClicks(f->Memo1, "x");
            EXPECT_EQ(f->Text(), QString(499, 'a') + "b");
            f->SetText(QString(300, 'x') + QString(300, 'y'));
            EXPECT_EQ(f->Text(), QString(300, 'x') + QString(200, 'y'));
            f->SetText(QString(10, 'z'));
            f->Memo1->moveCursor(QTextCursor::Start);
            QGuiApplication::clipboard()->setText(QString(600, 'p'));
            f->Memo1->paste();
            EXPECT_EQ(f->Text(), QString(490, 'p') + QString(10, 'z'));
            f->Button2->click();
        });
    });
    EXPECT_EQ(ui().showModal(Form37), mrCancel);
}

// Keyboard: Enter on the focused "Anuluj" cancels; Enter in the edit is OK.
TEST_F(SharedDialogs, EnterActsOnTheFocusedButton)
{
    for (bool onCancel : {true, false}) {
        Form2->Edit1->setText("NAZWA");
        Form2->show();
        QApplication::setActiveWindow(Form2);
        QWidget* target = onCancel ? static_cast<QWidget*>(Form2->Button2) : Form2->Edit1;
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_EQ(Form2->result(), onCancel ? mrCancel : mrOK);
        Form2->hide();
    }
}
