// The material list by e-mail, and the public address for the built-in account's footer.
#include "platform/mail/MailSender.h"
#include "app/MaterialListMail.h"
#include "app/MainWindow.h"
#include "app/JobsWindow.h"

void MainWindow::mailMaterialList()
{
    SendMaterialListMail(*jobsWindow->listTable, *materialsTable, panelText(3), panelText(5));
}

QString MainWindow::GetPublicIP() { return publicIpAddress(); }
