// The material list on paper and as PDF (lrfs/zestawienie.lrf).
#include "platform/widgets/ReportOutput.h"
#include "app/Unit1.h"

namespace {
const QString kTemplate = QStringLiteral("lrfs/zestawienie.lrf");
}

std::optional<QString> TForm1::frReport1GetValue(const QString& name) const
{
    if (name == QLatin1String("dla"))
        return JobName;
    if (name == QLatin1String("brutto"))
        return panelText(5);
    if (name == QLatin1String("netto"))
        return panelText(3);
    return std::nullopt;
}

void TForm1::ToolButton11Click()
{
    showReportPreview(frReport1, kTemplate, JobName);
}

void TForm1::MenuItem5Click() { ToolButton11Click(); }

void TForm1::MenuItem34Click()
{
    ExportReportToPdf(frReport1, SaveDialog1, kTemplate);
}
