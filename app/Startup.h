// The start-up steps the program takes before its windows are created.
#pragma once

// Makes the program folder ready for the windows: the jobs folder and the folders of the main
// tables, each main table's layout upgrade that a crash cut short finished or rolled back, the
// missing main tables created empty, then every change of two files or two rows a crash cut
// short (a stock move, a rename, two rows exchanged) put right, each told to the user as a
// message. Throws AppError when a folder or table cannot be made.
void prepareProgramFolder();
