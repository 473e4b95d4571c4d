// The image area of the works documentation window: one document image at a time, zoomed in
// steps from the image as loaded, dragged with the left mouse button, printed enlarged by the
// largest whole factor that fits the page (rules in core/ImageZoom.h).
//
// Contract:
// - showFile() loads a file (read whole: platform/report/ImageFile.h); on failure, a file cut short
//   included, the picture and the scale shown before stay and false comes back. A shown picture starts at scale 1.
// - zoom() makes one step from the loaded image; a step that would leave 1..16384 pixels a side
//   is refused (nothing changes). fitFactor() is the print fit factor of the shown picture on
//   the current printer's printable page (ui().printer()); 0 with no picture.
// - print() draws the shown picture at the page's top left corner, enlarged by fitFactor(), as
//   one page on ui().printer(); it throws AppError when the printer cannot start or nothing fits.
// - A double click on the picture or the area, or the popup item, emits fullViewRequested().
#pragma once
#include "core/ImageZoom.h"

#include <QImage>
#include <QPoint>
#include <QScrollArea>

class QAction;
class QLabel;
class QMenu;

class ImageViewer : public QScrollArea {
    Q_OBJECT
public:
    explicit ImageViewer(QWidget* parent = nullptr);

    QLabel* imageLabel = nullptr;
    QMenu* viewMenu = nullptr;
    QAction* fullViewAction = nullptr;

    QPoint dragAnchor{-1, -1};
    float scale = 1.0f;
    QImage sourcePicture;  // as loaded
    QImage shownPicture;   // as shown (the loaded one or a zoom step's)

    bool hasPicture() const { return !shownPicture.isNull(); }
    bool showFile(const QString& path);
    ZoomStep zoom(double factor);
    int fitFactor() const;
    void print();
    void clear();

signals:
    void fullViewRequested();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void setShown(const QImage& img);
};
