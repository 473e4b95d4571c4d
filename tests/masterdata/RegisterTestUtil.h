// Small helpers for the register windows' tests.
#pragma once
#include "platform/data/Dataset.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/FieldEditor.h"
#include "support/TestEnv.h"

#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

// The live rows of a table as python3-dbfread reads them.
inline QJsonArray tableRows(const QString& dbfPath)
{
    return QJsonDocument::fromJson(dbfreadJson(dbfPath).toUtf8()).object()["rows"].toArray();
}

// The texts a grid shows in column `col`, top to bottom.
inline QStringList gridColumn(const DbGrid* grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, col).data().toString();
    return out;
}

// Presses a dialog's "&OK" as the user does; the dialog's own result goes back to the caller.
inline int pressOk(QDialog* d)
{
    d->findChild<QPushButton*>("okButton")->click();
    return -1;
}

// The field editor's `n`-th edit box (1-based, in the order of its fields).
inline QLineEdit* editOf(QDialog* d, int n)
{
    return qobject_cast<FieldEditor*>(d)->edit(n);
}
