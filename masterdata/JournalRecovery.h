// The repair, at start, of every change a crash cut short.
#pragma once
#include <QString>
#include <functional>

// At start, before any window opens a table: settles every change a crash cut short (see
// platform/data/ChangeJournal.h): an undo that a second crash cut short, then the journal in
// its older form (stock moves only, recoverStockMove), then the journal. Each text for the user
// goes to `tell`; a record of what was undone stays on the disk until `tell` returned.
void recoverInterruptedChanges(const std::function<void(const QString&)>& tell);
