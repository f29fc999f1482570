#pragma once

#include "model/ShipDocument.h"

#include <QDialog>
#include <QImage>
#include <QPointF>

#include <optional>

class AppViewModel;
namespace ui {
class Label;
} // namespace ui

// A document's picture on a dark sheet: zoom by the buttons, Ctrl+wheel or a pinch, move it by
// dragging, and Reset to bring it back. It changes no record; zoom and position end with it.
class FullScreenImageView : public QDialog {
    Q_OBJECT
public:
    static constexpr double minimumZoom = 0.25;
    static constexpr double maximumZoom = 8.0;
    // A press has to move this far before it drags the picture.
    static constexpr double dragThreshold = 10.0;

    FullScreenImageView(AppViewModel &vm, ShipDocument document, QWidget *parent = nullptr);

    double zoom() const { return m_zoom; }
    // Where finished drags have moved the picture, and the drag in progress.
    QPointF offset() const { return m_offset; }
    QPointF dragOffset() const { return m_dragOffset; }
    bool hasImage() const { return !m_image.isNull(); }
    // "100%"
    QString percentText() const;

    void zoomIn();
    void zoomOut();
    void resetView();
    // A pinch: its own magnification, which starts at 1 for every pinch, becomes the zoom.
    void pinch(double magnification);
    // A drag's translation so far; `finished` adds it to the offset.
    void drag(QPointF translation, bool finished);

    // The rectangle the picture is drawn in, within the canvas.
    QRectF imageRect() const;
    QWidget *canvas() const { return m_canvas; }

private:
    void changed();

    ShipDocument m_document;
    QImage m_image;
    double m_zoom = 1.0;
    QPointF m_offset;
    QPointF m_dragOffset;
    QWidget *m_canvas = nullptr;
    ui::Label *m_percent = nullptr;
};
