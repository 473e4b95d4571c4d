// A switchboard's number, counter and files: the number "TE" + n + "-" + yyyy names its folder
// under tablice/ and its layout table; the folder holds the layout and the four width lists.
//
// Contract:
// - nextSwitchboardNumber: the first n above the counter tablice/tn.ini [TN] No (restarted in a
//   new year), every number of that year in the register (deleted rows included) and every
//   folder of that year; so a lost counter or a folder left behind never gives a used number.
// - createSwitchboardFolder: the folder, then the five tables; on failure only what this call
//   made is removed (the folder only when empty) and the error goes on.
// - removeSwitchboardFiles: the five known tables, then the folder when it is empty.
// - writeSwitchboardCounter: No := n, NoY := the number's own year.
#pragma once
#include <QDate>
#include <QString>

class Dataset;

struct SwitchboardNumber {
    int n = 0;
    int year = 0;
    QString text;  // "TE3-2025"
};

// True when `text` is a switchboard number (and so may become a path).
bool isSwitchboardNumber(const QString& text);

SwitchboardNumber nextSwitchboardNumber(const Dataset& registerTable, const QString& root, const QDate& today);
void createSwitchboardFolder(const QString& dir, const QString& number);
void removeSwitchboardFiles(const QString& dir, const QString& number);
void writeSwitchboardCounter(const QString& root, const SwitchboardNumber& number);
