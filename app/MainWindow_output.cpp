// The material list on paper and as PDF (lrfs/zestawienie.lrf).
#include "platform/widgets/ReportOutput.h"
#include "app/MainWindow.h"

namespace {
const QString kTemplate = QStringLiteral("lrfs/zestawienie.lrf");
}

// Answers the report template's field names: "dla" gives the job name, "brutto" and "netto" the
// main window's total panels, and any other name gives std::nullopt.
std::optional<QString> MainWindow::reportValue(const QString& name) const
{
    if (name == QLatin1String("dla"))
        return jobName;
    if (name == QLatin1String("brutto"))
        return panelText(StatusPanel::GrossTotal);
    if (name == QLatin1String("netto"))
        return panelText(StatusPanel::NetTotal);
    return std::nullopt;
}

void MainWindow::printMaterialList()
{
    showReportPreview(report, kTemplate, jobName);
}

// The menu entry goes through printMaterialList, so both paths preview with the same template.
void MainWindow::printMaterialListFromMenu() { printMaterialList(); }

void MainWindow::saveMaterialListPdf()
{
    exportReportToPdf(report, pdfSaveDialog, kTemplate);
}
