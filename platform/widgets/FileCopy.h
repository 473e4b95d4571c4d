// The file copy with progress shared by the firm documents and the works documentation.
#pragma once
#include <QString>

// Bytes per block of the copy; pending window messages run before every block.
constexpr int kCopyBlockSize = 256;
// Bytes per step of the progress bar.
constexpr int kCopyProgressUnit = 1000;

// Copies `source` to `target` byte for byte and shows the progress in the window "Kopiowanie
// pliku" (copyProgressWindow): text "Plik " + source, bar maximum size / 1000, position copied / 1000.
// Pending window messages run before every block of 256 bytes, so the caller must keep its own
// commands from starting meanwhile. The bytes go into a new file beside the target, which
// takes the target's place (an existing target is replaced) only when every byte was written
// and synced. On success the progress window stays shown: the caller closes it. On failure
// nothing is left behind (no new or partial file, the old target untouched, the progress
// window closed) and FileError is thrown. A copy started while another runs is refused with
// AppError.
void copyFileWithProgress(const QString& source, const QString& target);
