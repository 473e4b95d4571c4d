// The material list by e-mail, and the public address for the built-in account's footer.
#include "app/Unit1.h"

void TForm1::SendMaterialList() {}
QString TForm1::GetPublicIP() { return {}; }
