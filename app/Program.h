// The program body: every window is created once, in the order of its number, before the
// message loop; each reaches the others through its global instance.
#pragma once

void createAllForms();
void destroyAllForms();  // in reverse order; used at exit and between tests
