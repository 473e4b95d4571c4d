// Small builders the point dialogs share.
#pragma once
#include "platform/widgets/PointDialog.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

class QCheckBox;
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

// The rows of a point dialog's grid with the field table they make, so that each caption is
// written once: add() places a row (as placeRow) and records {field, input, caption}; the
// dialog ends with endRows(rows.controls), the fields in the order they were added.
struct PointRows {
    QGridLayout* grid = nullptr;
    std::vector<PointControl> controls;
    void add(int row, int col, const QString& field, QWidget* input, const QString& caption, const QString& unit = {});
};

// A small button beside a field (help, last value, range): out of the Tab chain, so Tab goes
// from field to field; reached by mouse and by `key` while its dialog is active.
void sideButton(QToolButton* button, const QKeySequence& key);

// The default-value group of the insulation dialogs (AC and DC): "Automatycznie wstaw wartość
// domyślną" (ticked at start), the resistance between conductors (">100"), Ra (items "0,5",
// "1,0"; "1,0") and Uiso (items "250", "500", "1000"). Its controls belong to no field and keep
// what the user set for the whole run.
struct InsulationDefaults {
    QCheckBox* box = nullptr;
    QLineEdit* resistance = nullptr;
    QComboBox* ra = nullptr;
    QComboBox* uiso = nullptr;
    // The user entered `w`: while the box is ticked, an empty resistance field among
    // `resistances` gets the resistance default, an empty `raField` or `uisoField` its default;
    // a value that is there stays.
    void entered(const QWidget* w, std::initializer_list<QLineEdit*> resistances, QLineEdit* raField,
                 QLineEdit* uisoField) const;
};
// Adds the group to `grid` (the box on row 0, then the resistance, Ra and Uiso rows), its controls
// owned by `owner`; `resistanceName` is the resistance edit's object name, `uiso` the Uiso
// default at start, `hints` the hints of the resistance, Ra and Uiso rows (none when empty).
InsulationDefaults addInsulationDefaults(QGridLayout* grid, QWidget* owner, const char* resistanceName,
                                         const QString& uiso, const QStringList& hints = {});

inline const QStringList kVerdicts = {QStringLiteral("Pozytywna"), QStringLiteral("Negatywna")};
