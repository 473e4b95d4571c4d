// The save dialog component: the name the user gives, with the default extension only where
// the window asks for one.
#include "platform/widgets/SaveDialog.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

// An empty extension keeps the typed name as it is. ".pdf" and "pdf" both append ".pdf". The dot
// in the folder "x.y" does not count as an extension, and "gotowy.pdf" gets no second ".pdf".
TEST(SaveDialogTest, DefaultExtensionIsAddedOnlyToANameWithoutOne)
{
    struct Case {
        const char* ext;
        const char* chosen;
        const char* result;
    };
    const Case cases[] = {
        {"", "/tmp/x/Faktura ABC", "/tmp/x/Faktura ABC"},
        {"", "/tmp/x/plik.txt", "/tmp/x/plik.txt"},
        {".pdf", "/tmp/x/Faktura VAT ŻUK", "/tmp/x/Faktura VAT ŻUK.pdf"},
        {"pdf", "/tmp/x.y/Proforma", "/tmp/x.y/Proforma.pdf"},
        {".pdf", "/tmp/x/gotowy.pdf", "/tmp/x/gotowy.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        SaveDialog d;
        d.defaultExt = QString::fromUtf8(c.ext);
        ScriptedUi ui;
        ui.expectSaveFile(QString::fromUtf8(c.chosen));
        ASSERT_TRUE(d.execute());
        EXPECT_EQ(d.fileName, QString::fromUtf8(c.result));
    }
    SaveDialog d;
    d.fileName = QStringLiteral("poprzedni.pdf");
    ScriptedUi ui;
    // An empty name is a cancel: execute returns false and fileName keeps its earlier value.
    ui.expectSaveFile(QString());
    EXPECT_FALSE(d.execute());
    EXPECT_EQ(d.fileName, QStringLiteral("poprzedni.pdf"));
}

TEST(SaveDialogTest, FilterPairsBecomeQtFilters)
{
    // Pipe-separated description and pattern pairs become "Description (patterns)" joined by ";;",
    // with the semicolons between patterns turned into spaces.
    EXPECT_EQ(SaveDialog::qtFilter(QStringLiteral("PDF|*.pdf")), QStringLiteral("PDF (*.pdf)"));
    EXPECT_EQ(SaveDialog::qtFilter(QStringLiteral("Obrazy|*.jpg;*.png|Wszystkie|*.*")),
              QStringLiteral("Obrazy (*.jpg *.png);;Wszystkie (*.*)"));
}
