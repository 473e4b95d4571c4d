/*
 * Helpers for a window that must go on when its table fails to open. openWindowTable closes and
 * reopens the dataset, reports a TableError once through ui().error, and fills the problem label.
 * tableProblem and showTableProblem derive the text from the dataset's state alone, so calling
 * them again keeps the label in step with the table.
 */
#include "platform/widgets/TableProblem.h"

#include "core/Errors.h"
#include "platform/data/Dataset.h"
#include "platform/data/TableStore.h"
#include "platform/widgets/UiServices.h"

#include <QLabel>

QLabel* tableProblemLabel(QWidget* parent, const QString& objectName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("background-color: #fde2e1; color: #8b0000; padding: 6px;"));
    label->hide();
    return label;
}

QString onlyThisWindowAffected(const QString& caption)
{
    return QStringLiteral("Okno „%1” pokaże tylko ten komunikat; pozostałe okna działają.").arg(caption);
}

bool openWindowTable(Dataset& ds, const QString& path, const QString& consequence, QLabel* label,
                     const TableLayout* layout)
{
    // Closed first so the previous table does not stay open under the new path.
    ds.close();
    ds.setFilePath(path);
    try {
        openTableChecked(ds, layout);
    } catch (const TableError&) {
        ui().error(tableProblem(ds) + QLatin1Char('\n') + consequence);
    }
    if (label)
        showTableProblem(label, ds);
    // The result comes from the dataset's state, not from whether an exception was caught.
    return ds.active();
}

QString tableProblem(const Dataset& ds)
{
    return ds.active() ? QString() : ds.openError();
}

void showTableProblem(QLabel* label, const Dataset& ds)
{
    label->setText(tableProblem(ds));
    // Visible exactly while there is text; an open table gives empty text and hides the label.
    label->setVisible(!label->text().isEmpty());
}
