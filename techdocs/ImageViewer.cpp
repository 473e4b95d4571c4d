/*
 * Shows one document image in a scroll area: the loaded picture is kept as sourcePicture, and
 * every zoom step is rebuilt from it into shownPicture, which is what gets displayed, measured for
 * the print fit and printed. The image sits in a label that keeps its own size, and an event
 * filter on the label turns a left-button drag into scrolling and a double click into
 * fullViewRequested(). A popup menu on the area offers the same request. Loading and zooming show
 * the wait cursor.
 */
#include "techdocs/ImageViewer.h"

#include "core/Errors.h"
#include "platform/report/ImageFile.h"
#include "platform/widgets/UiServices.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

namespace {
// The hourglass while a picture is loaded or built.
struct BusyCursor {
    // Scoped: the cursor is restored on every exit, including early returns and thrown exceptions.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

ImageViewer::ImageViewer(QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("imageViewer"));
    setAccessibleName(QStringLiteral("Obraz dokumentu"));
    // Created without a parent; setWidget() hands it to the scroll area.
    imageLabel = new QLabel;
    imageLabel->setObjectName(QStringLiteral("imageLabel"));
    imageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imageLabel->installEventFilter(this);
    setWidget(imageLabel);
    // The label keeps the picture's size, so the scroll bars span the whole image.
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);

    viewMenu = new QMenu(this);
    viewMenu->setObjectName(QStringLiteral("viewMenu"));
    fullViewAction = viewMenu->addAction(QStringLiteral("Pełny widok / Normalny widok"));
    fullViewAction->setObjectName(QStringLiteral("fullViewAction"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { viewMenu->popup(mapToGlobal(p)); });
    // The action is connected straight to the signal.
    connect(fullViewAction, &QAction::triggered, this, &ImageViewer::fullViewRequested);
}

void ImageViewer::setShown(const QImage& img)
{
    shownPicture = img;
    imageLabel->setPixmap(QPixmap::fromImage(img));
    // Needed because the scroll area does not resize its widget.
    imageLabel->resize(img.size());
}

bool ImageViewer::showFile(const QString& path)
{
    BusyCursor busy;
    const QImage img = readWholeImageFile(path, true);
    // Assignments come only after this check, so on failure the previous picture and scale stay
    // shown.
    if (img.isNull() || img.width() > kMaxZoomSide || img.height() > kMaxZoomSide)
        return false;
    sourcePicture = img;
    scale = 1.0f;
    setShown(img);
    // A new picture starts scrolled to its top left corner.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    return true;
}

ZoomStep ImageViewer::zoom(double factor)
{
    // Without a loaded picture the step is refused and nothing changes.
    if (sourcePicture.isNull()) {
        ZoomStep none;
        none.refused = true;
        return none;
    }
    // Each step is computed from the loaded picture's size, so scaling losses do not build up from
    // step to step.
    const ZoomStep step = zoomStep(sourcePicture.size(), scale, factor);
    if (step.refused)
        return step;
    BusyCursor busy;
    scale = step.scale;
    // A snapped step shows the loaded picture itself, unscaled.
    if (step.snapped) {
        setShown(sourcePicture);
    } else {
        setShown(sourcePicture.convertToFormat(QImage::Format_RGB888)
                     .scaled(step.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    return step;
}

int ImageViewer::fitFactor() const
{
    if (!hasPicture())
        return 0;
    // The printable area in printer pixels at the printer's resolution.
    QPrinter& p = ui().printer();
    return printFitFactor(shownPicture.size(), p.pageLayout().paintRectPixels(p.resolution()).size());
}

void ImageViewer::print()
{
    const int k = fitFactor();
    // k is 0 both with no picture and when the picture is larger than the page.
    if (k < 1)
        throw AppError(QStringLiteral("Obraz nie mieści się na stronie drukarki. Pomniejsz go przed wydrukiem."));
    QPrinter& printer = ui().printer();
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError(QStringLiteral("Nie można rozpocząć wydruku na drukarce."));
    // For example, an 800x600 picture with k = 3 is drawn as 2400x1800 from the page's top left.
    painter.drawImage(QRect(0, 0, shownPicture.width() * k, shownPicture.height() * k), shownPicture);
    painter.end();
}

void ImageViewer::clear()
{
    sourcePicture = QImage();
    shownPicture = QImage();
    scale = 1.0f;
    imageLabel->clear();
    imageLabel->resize(0, 0);
}

// A press records the anchor; each move with the left button scrolls by the anchor minus the
// current position, so moving the mouse 10 pixels right lowers the horizontal value by 10 and the
// picture follows the mouse.
bool ImageViewer::eventFilter(QObject* o, QEvent* e)
{
    if (o != imageLabel)
        return QScrollArea::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        dragAnchor = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        return true;
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        // An x below 0 means no press has been recorded since the last release.
        if (!(m->buttons() & Qt::LeftButton) || dragAnchor.x() < 0)
            return false;
        imageLabel->setCursor(Qt::SizeAllCursor);
        const QPoint p = m->globalPosition().toPoint();
        verticalScrollBar()->setValue(verticalScrollBar()->value() + dragAnchor.y() - p.y());
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dragAnchor.x() - p.x());
        dragAnchor = p;
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Resets the anchor so later moves without a press do not scroll.
        dragAnchor = QPoint(-1, -1);
        imageLabel->unsetCursor();
        return true;
    case QEvent::MouseButtonDblClick:
        emit fullViewRequested();
        return true;
    default:
        return false;
    }
}

// Covers double clicks on the area outside the label.
void ImageViewer::mouseDoubleClickEvent(QMouseEvent* e)
{
    e->accept();
    emit fullViewRequested();
}
