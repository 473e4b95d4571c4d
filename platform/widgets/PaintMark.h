// Start-up timing: with ZELVORA_PAINTED_MARK set, the program writes "painted" on its standard
// output once its main window has been painted for the first time, and with the value "exit"
// it then ends. bench/startup_time.py starts the program and waits for that line.
#pragma once

class QWidget;

void markFirstPaint(QWidget* window);
