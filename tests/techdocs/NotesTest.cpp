/*
 * Drives the notes window through keys, clicks and scripted dialogs, and checks what reaches the
 * notes table and its memo file. Each test opens the window from the main window's action through
 * inNotes, whose callback runs while the modal dialog is shown. A ScriptedUi answers the questions
 * and messages the window raises, and each test announces them before the step that raises them.
 * Files are read back after the window closes, often compared byte for byte with snapshots taken
 * earlier, and some tests restart the program to see what was kept.
 */
#include "app/Program.h"
#include "support/TestEnv.h"
#include "app/MainWindow.h"
#include "masterdata/RegisterTestUtil.h"
#include "platform/widgets/DbMemo.h"
#include "platform/widgets/DbNavigator.h"
#include "support/ScriptedUi.h"
#include "techdocs/NotesWindow.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace {
// Types text holding Polish letters or emoji into `w` (QTest::keyClicks cannot send them).
void typeText(QWidget* w, const QString& text)
{
    // Walks the text one character at a time. A newline becomes a Return key, so "a\nb" sends a,
    // Return, b.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n')) {
            QTest::keyClick(w, Qt::Key_Return);
            continue;
        }
        // A high surrogate starts a pair, such as an emoji, so both halves go out as one key
        // event. Sending each half alone would deliver broken characters.
        const qsizetype n = text[i].isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        // After a pair, this skips the low surrogate that was already sent, so the loop's ++i
        // lands on the next character.
        i += n - 1;
    }
}

// The open title editor of the list (editors being closed are hidden first).
QLineEdit* titleEditor()
{
    // More than one "InplaceEditor" can exist at once, so only a visible one counts.
    for (auto* e : notesWindow->titlesGrid->findChildren<QLineEdit*>("InplaceEditor"))
        if (e->isVisible())
            return e;
    // Returns nullptr when no title is being edited; the tests assert on that to tell an open
    // editor from a closed one.
    return nullptr;
}

// Enter in the title editor; the editor hands its text over once the event loop runs.
void enterTitle()
{
    QTest::keyClick(titleEditor(), Qt::Key_Return);
    // Without this, checks made right after Enter would still see the row's old title.
    QApplication::processEvents();
}
}  // namespace

// Fixture for the notes window. It gives the paths of the notes table and its memo file, and two
// helpers: one opens the window around a test step, the other types a complete note.
class NotesTest : public AppTest {
protected:
    QString table() const { return path("notatki/notatki.dbf"); }
    QString memoFile() const { return path("notatki/notatki.dbt"); }

    // Opens "Dodatki" › "Notatki" and runs `walk` in the shown window with the list focused;
    // the window's own result goes back.
    int inNotes(const std::function<void(QDialog*)>& walk, ScriptedUi& ui)
    {
        // Stays -2 if the window never opened as a modal; becomes -1 if the step left it showing;
        // otherwise it holds the dialog's own result.
        int result = -2;
        // Registered before the action is triggered, so the scripted UI is ready when the window
        // opens as a modal.
        ui.expectModal("NotesWindow", [&](QDialog* d) {
            d->show();
            QApplication::setActiveWindow(d);
            // The list takes focus first so that key presses in `walk` reach it, as they would
            // when the window opens.
            notesWindow->titlesGrid->setFocus(Qt::TabFocusReason);
            walk(d);
            result = d->isVisible() ? -1 : d->result();
            // Hidden after its result is read, so a window the step left open does not stay on
            // screen.
            d->hide();
            return -1;
        });
        mainWindow->notesAction->trigger();
        return result;
    }

    // A new note through the list's Insert key, the title typed in place, the text in the memo.
    void writeNote(const QString& title, const QString& text)
    {
        // Insert adds a row and opens its title editor at once; the assertion stops the test if it
        // did not.
        QTest::keyClick(notesWindow->titlesGrid, Qt::Key_Insert);
        ASSERT_TRUE(titleEditor());
        typeText(titleEditor(), title);
        enterTitle();
        // Tab from the list moves to the text, which the next assertion checks before typing.
        QTest::keyClick(notesWindow->titlesGrid, Qt::Key_Tab);
        ASSERT_TRUE(notesWindow->textMemo->hasFocus());
        typeText(notesWindow->textMemo, text);
        // Moving focus off the memo is when the text is handed to the row; no file changes until
        // OK.
        notesWindow->titlesGrid->setFocus(Qt::MouseFocusReason);
    }
};

TEST_F(NotesTest, EmptyListInsertMakesTheFirstNoteAndOkStoresIt)
{
    ScriptedUi ui;
    const int r = inNotes([&](QDialog*) {
        EXPECT_FALSE(notesWindow->deleteNoteAction->isEnabled());
        EXPECT_TRUE(notesWindow->newNoteAction->isEnabled());
        // The text holds Polish letters and a dash, so it goes through typeText, and its newline
        // becomes Return.
        writeNote("ZAKUPY", "Kabel YDY 3x2,5 – żółty\nPuszki fi 60");
        EXPECT_TRUE(notesWindow->deleteNoteAction->isEnabled());
        EXPECT_EQ(notesWindow->titlesGrid->model()->rowCount(), 1);
        // Typing in the text wrote nothing yet; OK stores the note.
        EXPECT_EQ(tableRows(table()).size(), 0);
        notesWindow->okButton->click();
    }, ui);
    EXPECT_EQ(r, mrOK);
    const QJsonArray rows = tableRows(table());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()["_nazwa"].toString(), "ZAKUPY");
    // The typed newline is stored as a CR LF pair.
    EXPECT_EQ(rows[0].toObject()["_notatka"].toString(), "Kabel YDY 3x2,5 – żółty\r\nPuszki fi 60");
}

TEST_F(NotesTest, TitleTakesHundredCharactersAndALongTextReadsBackWhole)
{
    // Twenty characters longer than the field, which keeps only 100, as the check below shows.
    const QString longTitle = QString(120, QLatin1Char('T'));
    QString text;
    // Repeats a numbered line with markup-like characters until the text reaches 1000 characters,
    // then trims it to exactly 1000.
    for (int i = 0; text.size() < 1000; ++i)
        text += QStringLiteral("linia %1 <<<;=& ").arg(i);
    text = text.left(1000);
    ScriptedUi ui;
    inNotes([&](QDialog*) {
        writeNote(longTitle, text);
        notesWindow->okButton->click();
    }, ui);
    const QJsonArray rows = tableRows(table());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()["_nazwa"].toString(), QString(100, QLatin1Char('T')));
    EXPECT_EQ(rows[0].toObject()["_notatka"].toString(), text);
    // A separate dump tool reads the memo field as a second reader, besides the test's own table
    // reader.
    const QString dumped = runTool("dbf_dump", {"--fields", "_notatka", "--rs", "\n", table()});
    EXPECT_EQ(dumped.trimmed(), text.trimmed());

    // Shown again after a restart: the same title and text.
    destroyAllForms();
    startProgram();
    EXPECT_EQ(notesWindow->notesTable->value("_nazwa"), QString(100, QLatin1Char('T')));
    EXPECT_EQ(notesWindow->textMemo->toPlainText(), text);
}

TEST_F(NotesTest, AnulujEscAndTheCloseBoxDropPendingEdits)
{
    ScriptedUi setup;
    inNotes([&](QDialog*) {
        writeNote("ZAKUPY", "stary tekst");
        notesWindow->okButton->click();
    }, setup);
    // Snapshots of both files after the first OK; every way of closing must leave them exactly
    // like this.
    const QByteArray dbf = fileBytes(table());
    const QByteArray dbt = fileBytes(memoFile());

    // Three ways to leave the window without OK: the Anuluj button, Esc in the text, and closing
    // the dialog itself.
    const std::vector<std::pair<const char*, std::function<void(QDialog*)>>> closers = {
        {"Anuluj", [](QDialog*) { notesWindow->cancelButton->click(); }},
        {"Esc", [](QDialog*) { QTest::keyClick(notesWindow->textMemo, Qt::Key_Escape); }},
        {"close box", [](QDialog* d) { d->close(); }},
    };
    for (const auto& [name, close] : closers) {
        ScriptedUi ui;
        const int r = inNotes([&, close = close](QDialog* d) {
            // F2 opens the current title for editing. The whole title is selected and replaced
            // with INNY, then text is added to the note, so both fields have pending changes when
            // the window closes.
            QTest::keyClick(notesWindow->titlesGrid, Qt::Key_F2);
            ASSERT_TRUE(titleEditor());
            titleEditor()->selectAll();
            QTest::keyClicks(titleEditor(), "INNY");
            enterTitle();
            notesWindow->textMemo->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(notesWindow->textMemo, " dopisek");
            close(d);
        }, ui);
        EXPECT_EQ(r, mrCancel) << name;
        // Compared byte for byte, so even a header rewrite with the same rows would fail.
        EXPECT_EQ(fileBytes(table()), dbf) << name;
        EXPECT_EQ(fileBytes(memoFile()), dbt) << name;
        EXPECT_EQ(notesWindow->notesTable->value("_nazwa"), "ZAKUPY") << name;
        EXPECT_EQ(notesWindow->textMemo->toPlainText(), "stary tekst") << name;
    }
}

TEST_F(NotesTest, DeleteAsksByTitleAndOnlyYesMarksTheRowDeleted)
{
    ScriptedUi setup;
    inNotes([&](QDialog*) {
        writeNote("ZAKUPY", "a");
        // A note with an empty title; its question later shows an empty name between the two
        // spaces.
        writeNote("", "bez tytułu");
        notesWindow->okButton->click();
    }, setup);
    ScriptedUi ui;
    inNotes([&](QDialog*) {
        notesWindow->notesTable->first();
        // Both No and a closed question box must keep the row, so the loop tries each one against
        // the same question.
        for (auto answer : {UiServices::Answer::No, UiServices::Answer::Closed}) {
            ui.expectQuestion("Czy chcesz usunąć notatkę ZAKUPY z bazy danych?", answer);
            QTest::keyClick(notesWindow->titlesGrid, Qt::Key_Delete);
        }
        EXPECT_EQ(notesWindow->notesTable->recordCount(), 2);
        // Delete and Insert while typing the text or the title are plain keys.
        notesWindow->textMemo->setFocus(Qt::TabFocusReason);
        // Delete and Insert inside the memo and the title editor must edit text only. The record
        // count and the current title checked afterwards prove neither key deleted or added a
        // note.
        QTest::keyClick(notesWindow->textMemo, Qt::Key_Delete);
        QTest::keyClick(notesWindow->textMemo, Qt::Key_Insert);
        notesWindow->titlesGrid->setFocus(Qt::TabFocusReason);
        QTest::keyClick(notesWindow->titlesGrid, Qt::Key_F2);
        ASSERT_TRUE(titleEditor());
        QTest::keyClick(titleEditor(), Qt::Key_Home);
        QTest::keyClick(titleEditor(), Qt::Key_Delete);
        QTest::keyClick(titleEditor(), Qt::Key_Insert);
        QTest::keyClick(titleEditor(), Qt::Key_Escape);
        EXPECT_EQ(notesWindow->notesTable->recordCount(), 2);
        EXPECT_EQ(notesWindow->notesTable->value("_nazwa"), "ZAKUPY");
        // The navigator's delete asks the same question.
        ui.expectQuestion("Czy chcesz usunąć notatkę ZAKUPY z bazy danych?", UiServices::Answer::Yes);
        // The navigator's Delete asks the same question as the Delete key. After Yes, the current
        // row moves to the remaining note, which is checked through its text.
        notesWindow->navigator->click(DbNavigator::Delete);
        EXPECT_EQ(notesWindow->notesTable->value("_notatka"), "bez tytułu");
        // The empty title leaves two spaces in the question. Answering No keeps the note.
        ui.expectQuestion("Czy chcesz usunąć notatkę  z bazy danych?", UiServices::Answer::No);
        notesWindow->titlesGrid->setFocus(Qt::TabFocusReason);
        QTest::keyClick(notesWindow->titlesGrid, Qt::Key_Delete);
        notesWindow->okButton->click();
    }, ui);
    const QJsonArray rows = tableRows(table());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()["_notatka"].toString(), "bez tytułu");
    // Marked deleted, not packed away.
    const QJsonArray deleted = QJsonDocument::fromJson(dbfreadJson(table(), true).toUtf8()).object()["rows"].toArray();
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted[0].toObject()["_nazwa"].toString(), "ZAKUPY");
}

TEST_F(NotesTest, TheTextIsWrittenOnceWhenLeftNotPerKeyAndUnchangedTextKeepsItsBlocks)
{
    ScriptedUi ui;
    inNotes([&](QDialog*) {
        // 600 separate key events, yet the memo file must hold a single stored copy of the text.
        writeNote("A", QString(600, QLatin1Char('x')));  // 600 key presses
        notesWindow->okButton->click();
    }, ui);
    // Header block plus the blocks of one 608-byte memo.
    EXPECT_EQ(QFileInfo(memoFile()).size(), 512 + 1024);
    const QByteArray dbt = fileBytes(memoFile());

    ScriptedUi again;
    inNotes([&](QDialog*) {
        // Only the title changes; the text is visited and left as it was.
        QTest::keyClick(notesWindow->titlesGrid, Qt::Key_F2);
        ASSERT_TRUE(titleEditor());
        QTest::keyClick(titleEditor(), Qt::Key_End);
        QTest::keyClicks(titleEditor(), "B");
        enterTitle();
        notesWindow->textMemo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(notesWindow->textMemo, Qt::Key_End);
        // Y followed by Backspace leaves the text as it was. An unchanged memo must not be written
        // again, so the file bytes must match the earlier snapshot.
        QTest::keyClick(notesWindow->textMemo, Qt::Key_Y);
        QTest::keyClick(notesWindow->textMemo, Qt::Key_Backspace);
        notesWindow->titlesGrid->setFocus(Qt::MouseFocusReason);
        notesWindow->okButton->click();
    }, again);
    EXPECT_EQ(fileBytes(memoFile()), dbt);
    EXPECT_EQ(tableRows(table())[0].toObject()["_nazwa"].toString(), "AB");
}

TEST_F(NotesTest, AnUnstorableCharacterIsRefusedAndTheTypedTextStays)
{
    ScriptedUi ui;
    const int r = inNotes([&](QDialog* d) {
        QTest::keyClick(notesWindow->titlesGrid, Qt::Key_Insert);
        // The emoji is a surrogate pair, which typeText sends as one event.
        typeText(titleEditor(), "SKLEP 😀");
        // Announced before Enter, since Enter on the title is what raises the message.
        ui.expectMessage("Pole „Tytuł notatki” zawiera znak „😀”, którego nie można zapisać. Usuń go lub zamień.");
        enterTitle();
        QTRY_VERIFY(titleEditor() != nullptr);  // the editor opens again with the typed text
        EXPECT_EQ(titleEditor()->text(), "SKLEP 😀");
        // End clears the selection, so one Backspace removes only the emoji instead of the whole
        // title.
        QTest::keyClick(titleEditor(), Qt::Key_End);  // the text opens selected
        QTest::keyClick(titleEditor(), Qt::Key_Backspace);
        enterTitle();
        EXPECT_EQ(notesWindow->notesTable->value("_nazwa"), "SKLEP");

        notesWindow->textMemo->setFocus(Qt::TabFocusReason);
        typeText(notesWindow->textMemo, "lista Ω ok");
        // A problem in the text is reported as an error when OK is pressed, not when the text is
        // typed.
        ui.expectError("Pole „Treść notatki” zawiera znak „Ω”, którego nie można zapisać. Usuń go lub zamień.");
        notesWindow->okButton->click();
        // The refused OK leaves the window open, keeps the typed text, and writes no row.
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(notesWindow->textMemo->toPlainText(), "lista Ω ok");
        EXPECT_EQ(tableRows(table()).size(), 0);
        // Replacing the text with storable characters lets the second OK succeed.
        notesWindow->textMemo->setPlainText("lista ok");
        notesWindow->okButton->click();
    }, ui);
    EXPECT_EQ(r, mrOK);
    const QJsonArray rows = tableRows(table());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()["_nazwa"].toString(), "SKLEP");
    EXPECT_EQ(rows[0].toObject()["_notatka"].toString(), "lista ok");
}

// A notes table in code page 852 (copied from another installation): "€" has a byte in
// Windows-1250 but none in 852, so a title or a text holding it is refused and kept for
// correcting, and nothing reaches the files.
TEST_F(NotesTest, ATitleTheTablesOwnCodePageCannotHoldIsRefusedInTheList)
{
    ScriptedUi setup;
    inNotes([&](QDialog*) {
        writeNote("ZAKUPY", "a");
        notesWindow->okButton->click();
    }, setup);
    // With every form closed, one header byte of the table is rewritten; after the restart the
    // program reopens the table with the changed header.
    destroyAllForms();
    QByteArray bytes = fileBytes(table());
    bytes[29] = char(0x64);
    writeBytes(table(), bytes);
    startProgram();
    // Snapshots taken after the restart, because opening the table may itself rewrite the files.
    const QByteArray dbf = fileBytes(table());
    const QByteArray memo = fileBytes(memoFile());

    ScriptedUi ui;
    inNotes([&](QDialog*) {
        QTest::keyClick(notesWindow->titlesGrid, Qt::Key_Insert);
        typeText(titleEditor(), "CENA 5€");
        ui.expectMessage("Pole „Tytuł notatki” zawiera znak „€”, którego nie można zapisać. Usuń go lub zamień.");
        enterTitle();
        QTRY_VERIFY(titleEditor() != nullptr);
        EXPECT_EQ(titleEditor()->text(), "CENA 5€");
        // Esc drops the new row's editor, and Up goes back to the stored note, so the refused
        // title never becomes a row.
        QTest::keyClick(titleEditor(), Qt::Key_Escape);
        QTest::keyClick(notesWindow->titlesGrid, Qt::Key_Up);

        // The same in the note's text: OK refuses it and keeps it.
        notesWindow->textMemo->setFocus(Qt::TabFocusReason);
        typeText(notesWindow->textMemo, " 5€");
        ui.expectError("Pole „Treść notatki” zawiera znak „€”, którego nie można zapisać. Usuń go lub zamień.");
        notesWindow->okButton->click();
        EXPECT_TRUE(notesWindow->isVisible());
        EXPECT_TRUE(notesWindow->textMemo->toPlainText().contains(" 5€"));
        // After the refused OK, Anuluj closes the window. The files then match the snapshots and
        // still hold one row.
        notesWindow->cancelButton->click();
    }, ui);
    EXPECT_EQ(fileBytes(table()), dbf);
    EXPECT_EQ(fileBytes(memoFile()), memo);
    ASSERT_EQ(tableRows(table()).size(), 1);
}

// By keys alone: Tab goes list, text, OK, Anuluj and round; the captions' short-cuts reach the
// list and the text; F2 opens the current title and Esc there leaves only the editor.
TEST_F(NotesTest, KeysWalkTheListTheTextAndTheButtons)
{
    ScriptedUi setup;
    inNotes([&](QDialog*) {
        writeNote("ZAKUPY", "kabel");
        notesWindow->okButton->click();
    }, setup);
    ScriptedUi ui;
    const int r = inNotes([&](QDialog* d) {
        const QString title = notesWindow->titlesGrid->model()->headerData(0, Qt::Horizontal).toString();
        // The column must be at least as wide as its caption's text in the header font, so the
        // caption is not cut off.
        EXPECT_GE(notesWindow->titlesGrid->horizontalHeader()->sectionSize(0),
                  notesWindow->titlesGrid->horizontalHeader()->fontMetrics().horizontalAdvance(title));
        // Expected focus order for each Tab starting from the list: text, OK, Anuluj, then back to
        // the list.
        const QList<QWidget*> ring = {notesWindow->textMemo, notesWindow->okButton, notesWindow->cancelButton, notesWindow->titlesGrid};
        for (QWidget* next : ring) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
        }
        // Alt+T and Alt+L are the captions' shortcuts for the text and the list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), notesWindow->textMemo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), notesWindow->titlesGrid);

        QTest::keyClick(notesWindow->titlesGrid, Qt::Key_F2);
        ASSERT_TRUE(titleEditor());
        EXPECT_EQ(titleEditor()->text(), "ZAKUPY");
        QTest::keyClick(titleEditor(), Qt::Key_End);
        QTest::keyClicks(titleEditor(), " X");
        // Esc in the editor drops " X" and closes only the editor: the window stays open, focus
        // returns to the list, and the title is unchanged.
        QTest::keyClick(titleEditor(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), notesWindow->titlesGrid);
        EXPECT_EQ(notesWindow->notesTable->value("_nazwa"), "ZAKUPY");
        // Enter in the list neither closes the window nor changes the note.
        QTest::keyClick(notesWindow->titlesGrid, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        // Esc in the list, unlike Esc in the editor, closes the window, and the result is Cancel.
        QTest::keyClick(notesWindow->titlesGrid, Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
    }, ui);
    EXPECT_EQ(r, mrCancel);
    const QJsonArray rows = tableRows(table());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()["_nazwa"].toString(), "ZAKUPY");
}

TEST_F(NotesTest, ANewNoteLeftUntouchedIsNotStored)
{
    ScriptedUi setup;
    inNotes([&](QDialog*) {
        writeNote("ZAKUPY", "a");
        notesWindow->okButton->click();
    }, setup);
    const QByteArray dbf = fileBytes(table());
    ScriptedUi ui;
    inNotes([&](QDialog*) {
        // A new note, its title editor left with Esc, then another row chosen.
        QTest::keyClick(notesWindow->titlesGrid, Qt::Key_Insert);
        // The new row appears in the list at once, making two rows.
        EXPECT_EQ(notesWindow->titlesGrid->model()->rowCount(), 2);
        QTest::keyClick(titleEditor(), Qt::Key_Escape);
        QTest::keyClick(notesWindow->titlesGrid, Qt::Key_Up);
        // Leaving the untouched row removes it again, back to one row, and the stored note becomes
        // current.
        EXPECT_EQ(notesWindow->titlesGrid->model()->rowCount(), 1);
        EXPECT_EQ(notesWindow->notesTable->value("_nazwa"), "ZAKUPY");
        // Another, left by OK.
        notesWindow->navigator->click(DbNavigator::Insert);
        QTest::keyClick(titleEditor(), Qt::Key_Escape);
        notesWindow->okButton->click();
    }, ui);
    EXPECT_EQ(fileBytes(table()), dbf);
}

TEST_F(NotesTest, ATitleTypedIntoANewRowStaysShownUntilItIsStored)
{
    ScriptedUi ui;
    inNotes([&](QDialog*) {
        QTest::keyClick(notesWindow->titlesGrid, Qt::Key_Insert);
        ASSERT_TRUE(titleEditor());
        typeText(titleEditor(), "ZAKUPY");
        enterTitle();
        // Enter closed the editor, yet the cell must still show the typed title before OK stores
        // it.
        ASSERT_FALSE(titleEditor());
        const QModelIndex cell = notesWindow->titlesGrid->currentIndex();
        EXPECT_EQ(cell.data().toString(), "ZAKUPY");
        // A double click (a press first, as a real one) opens the editor with the typed title, not an empty one.
        const QRect at = notesWindow->titlesGrid->visualRect(cell);
        // A press and release come before the double click so the view gets the same event
        // sequence as a real double click.
        QTest::mousePress(notesWindow->titlesGrid->viewport(), Qt::LeftButton, {}, at.center());
        QTest::mouseRelease(notesWindow->titlesGrid->viewport(), Qt::LeftButton, {}, at.center());
        QTest::mouseDClick(notesWindow->titlesGrid->viewport(), Qt::LeftButton, {}, at.center());
        ASSERT_TRUE(titleEditor());
        EXPECT_EQ(titleEditor()->text(), "ZAKUPY");
        enterTitle();
        notesWindow->okButton->click();
    }, ui);
    const QJsonArray rows = tableRows(table());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()["_nazwa"].toString(), "ZAKUPY");
}
