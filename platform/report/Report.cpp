// The report component of a window: dataset bindings, the loaded template, and the prepared
// pages shown, printed or written as PDF. The preparation is in ReportEngine.cpp, text fitting
// in ReportTextFit.cpp, the output of prepared pages in PreparedReport.cpp.
#include "platform/report/Report.h"

#include "platform/report/ImageFile.h"
#include "platform/report/ReportPrompts.h"
#include "platform/report/ReportTemplate.h"

#include <QDir>

using namespace report;

// The file is read whole, so a file that is cut short or cannot be decoded gives a null image, and
// the picture stays as it was.
bool ReportView::loadPicture(const QString& path)
{
    const QImage img = readWholeImageFile(path);
    if (img.isNull())
        return false;
    picture_ = img;
    return true;
}

// The component

Report::Report() = default;
Report::~Report() = default;

// The map holds only the pointer and the component never deletes it; binding a name again replaces
// the earlier dataset.
void Report::bindDataset(const QString& name, Dataset* dataset)
{
    if (dataset)
        datasets_[name] = dataset;
    else
        datasets_.erase(name);
}

// An unknown name gives nullptr, which preparation reports as a template error.
Dataset* Report::dataset(const QString& name) const
{
    auto it = datasets_.find(name);
    return it == datasets_.end() ? nullptr : it->second;
}

void Report::loadFromFile(const QString& path)
{
    // The old template and pages are dropped before parsing, so if parseTemplate throws, loaded()
    // is false and no stale pages remain, while file_ already names the new path.
    tpl_.reset();
    prepared_ = PreparedReport();
    file_ = path;
    tpl_ = parseTemplate(path);
}

int Report::pageCount() const { return tpl_ ? static_cast<int>(tpl_->pages.size()) : 0; }

void Report::clearPage(int index)
{
    if (!tpl_)
        throw ReportError(QStringLiteral("Nie wczytano szablonu wydruku."));
    if (index < 0 || index >= pageCount())
        throw ReportError(QStringLiteral("Szablon wydruku %1 nie ma strony %2.")
                              .arg(QDir::toNativeSeparators(file_))
                              .arg(index));
    Page& p = tpl_->pages[static_cast<size_t>(index)];
    // The page's layout stays and only its bands and flow are emptied, so preparation still
    // produces an empty sheet for it.
    p.pageHeader = Band();
    p.pageFooter = Band();
    p.flow.clear();
}

bool Report::showReport(const BeforePrint& beforePrint)
{
    // A preparation error throws here, before any preview opens.
    prepareReport();
    return showPreparedReport(beforePrint);
}

bool Report::showPreparedReport(const BeforePrint& beforePrint)
{
    // No pages means nothing has been prepared since the last load, so this throws instead of
    // showing an empty preview.
    if (prepared_.pageCount() == 0)
        throw ReportError(QStringLiteral("Raport nie został przygotowany."));
    return reportPrompts().showPreview(prepared_, beforePrint);
}

void Report::exportToPdf(const QString& path) const
{
    if (prepared_.pageCount() == 0)
        throw ReportError(QStringLiteral("Raport nie został przygotowany."));
    prepared_.writePdf(path);
}
