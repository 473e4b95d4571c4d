// The material list by e-mail, and the public address for the built-in account's footer.
#include "platform/mail/MailSender.h"
#include "app/MaterialListMail.h"
#include "app/Unit1.h"
#include "app/Unit6.h"

void TForm1::ToolButton28Click()
{
    SendMaterialListMail(*Form6->Dbf1, *Dbf1, panelText(3), panelText(5));
}

QString TForm1::GetPublicIP() { return publicIpAddress(); }
