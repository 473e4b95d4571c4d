// Small builders the point dialogs share.
#pragma once
#include <QString>
#include <QStringList>

class QComboBox;
class QKeySequence;
class QToolButton;
class QGridLayout;
class QLineEdit;
class QWidget;

QLineEdit* pointEdit(QWidget* parent, const char* name, bool rightAligned = false, const QString& hint = {});
QComboBox* pointList(QWidget* parent, const char* name, const QStringList& items, bool editable = false,
                     const QString& hint = {});
// Caption in column `col`, the input in col + 1, the unit (if any) in col + 2.
void placeRow(QGridLayout* grid, int row, int col, QWidget* input, const QString& caption, const QString& unit = {});

// A small button beside a field (help, last value, range): out of the Tab chain, so Tab goes
// from field to field; reached by mouse and by `key` while its dialog is active.
void sideButton(QToolButton* button, const QKeySequence& key);

inline const QStringList kVerdicts = {QStringLiteral("Pozytywna"), QStringLiteral("Negatywna")};
