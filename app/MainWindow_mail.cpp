// The material list by e-mail.
#include "platform/mail/MailSender.h"
#include "app/MaterialListMail.h"
#include "app/MainWindow.h"
#include "app/JobsWindow.h"

void MainWindow::mailMaterialList()
{
    // The totals are read from the status bar as shown, so they are sent empty while a search
    // filter has blanked those panels.
    sendMaterialListMail(*jobsWindow->listTable, *materialsTable, panelText(StatusPanel::NetTotal), panelText(StatusPanel::GrossTotal));
}
