// The material list on paper and as PDF.
#include "app/Unit1.h"

void TForm1::PrintMaterialList() {}
void TForm1::SaveMaterialListPdf() {}
