// Where the words of a PDF land, as poppler's `pdftotext -bbox` reads them: for checks that a
// printout keeps its text on the sheet, above the footer and inside its cell.
#pragma once
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

struct PdfWord {
    int page = 0;     // from 0
    QRectF box;       // in mm from the page's top-left corner
    QString text;
};

struct PdfLayout {
    std::vector<QSizeF> pages;  // page sizes in mm
    std::vector<PdfWord> words; // in the order pdftotext reads them, page by page

    // The words of one page, top to bottom and left to right (a word belongs to the line of
    // the words whose middle it shares within 1 mm).
    std::vector<PdfWord> pageWords(int page) const;
    // The text of a page line by line in reading order, words joined by one space.
    QStringList pageLines(int page) const;
    // Every page's lines in order, joined by one space: a wrapped sentence reads whole here.
    QString flowText() const;
    // The first page that holds `phrase` in its lines (words joined by one space), -1 if none.
    int pageOf(const QString& phrase) const;
};

// Reads a PDF's word boxes with pdftotext -bbox (fails the test when the tool fails).
PdfLayout pdfLayout(const QString& pdfPath);
