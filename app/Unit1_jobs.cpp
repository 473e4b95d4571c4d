// Jobs in the main window: new, open, close.
#include "app/Unit1.h"

#include <QLineEdit>

void TForm1::EndSearch()
{
    if (!Edit1->text().isEmpty()) {
        Edit1->clear();
        Dbf1->setFiltered(false);
    }
}

void TForm1::NewJob() {}

void TForm1::OpenJob() {}

void TForm1::CloseJob()
{
    EndSearch();
    Dbf1->close();
    setPanelText(5, QStringLiteral("0,00zł"));
    setPanelText(3, QStringLiteral("0,00zł"));
}
