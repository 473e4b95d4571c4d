// The program body: every window is created once, in a fixed order (createAllForms() lists it),
// before the message loop; each reaches the others through its global instance.
#pragma once

void createAllForms();
void destroyAllForms();  // in reverse order; used at exit and between tests
