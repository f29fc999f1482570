/*
 * Shows one document's picture in a dialog and lets the pointer, wheel, pinch and buttons zoom and
 * move it. The view holds the zoom and the two offsets, while the canvas inside it paints and
 * turns input into calls such as zoomIn() and drag(). Those calls change the state and end in
 * changed(), which rewrites the percentage and schedules a repaint. The repaint asks imageRect()
 * for the position, so the drawn rectangle is worked out afresh and never stored.
 */
#include "features/equipment_documents/FullScreenImageView.h"

#include "app/ui/Label.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Theme.h"
#include "platform/AttachmentStore.h"
#include "platform/gui/PhotoImport.h"
#include "store/AppViewModel.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

// The dark ground and the picture; it turns presses into drags and wheel turns into zoom.
class ImageCanvas : public QWidget {
public:
    explicit ImageCanvas(FullScreenImageView *viewer) : QWidget(viewer), m_viewer(viewer)
    {
        setObjectName(u"fullScreenCanvas"_s);
        setAttribute(Qt::WA_AcceptTouchEvents);
    }

    // The view's imageRect() measures the view's own image while this one is drawn, so both must
    // be the same picture. No repaint is requested here; the constructor calls this before the
    // canvas is shown.
    void setImage(const QImage &image) { m_image = image; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ui::Theme::of(this).color(ColorRole::brandDeep));
        if (m_image.isNull())
            return;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(m_viewer->imageRect(), m_image);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_pressed = event->position();
        m_dragging = false;
    }
    // The translation is measured from the press, not from the previous move, so each call
    // replaces the last one. From a press at (100, 100), a move to (105, 105) is about 7.1 away
    // and ignored, while (106, 108) is exactly 10 away and starts the drag. Once started, the drag
    // goes on even if the pointer comes back near the press.
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!m_pressed)
            return;
        const QPointF moved = event->position() - *m_pressed;
        if (!m_dragging && std::hypot(moved.x(), moved.y()) < FullScreenImageView::dragThreshold)
            return;
        m_dragging = true;
        m_viewer->drag(moved, false);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A press that never reached the threshold leaves the offset alone.
        if (m_pressed && m_dragging)
            m_viewer->drag(event->position() - *m_pressed, true);
        m_pressed.reset();
        m_dragging = false;
    }
    void wheelEvent(QWheelEvent *event) override
    {
        if (!(event->modifiers() & Qt::ControlModifier))
            return;
        // One zoom step per wheel event, however large its angle.
        event->angleDelta().y() > 0 ? m_viewer->zoomIn() : m_viewer->zoomOut();
    }
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::NativeGesture) {
            auto *gesture = static_cast<QNativeGestureEvent *>(event);
            // The running factor starts again with each gesture; otherwise a second pinch would
            // carry on from where the first ended.
            if (gesture->gestureType() == Qt::BeginNativeGesture)
                m_pinch = 1.0;
            else if (gesture->gestureType() == Qt::ZoomNativeGesture) {
                // Each event carries a relative change, so the changes multiply: 0.1 twice gives
                // 1.1 and then 1.21, which the view takes as a zoom of 121%.
                m_pinch *= 1.0 + gesture->value();
                m_viewer->pinch(m_pinch);
            }
            return true;
        }
        return QWidget::event(event);
    }

private:
    FullScreenImageView *m_viewer;
    QImage m_image;
    // Where the left button went down, in canvas coordinates; empty while no press is being
    // followed.
    std::optional<QPointF> m_pressed;
    bool m_dragging = false;
    double m_pinch = 1.0;
};

ui::SymbolButton *viewerButton(const QString &symbol, int size, const QString &tip, QWidget *parent)
{
    auto *button = new ui::SymbolButton(symbol, size, ui::Ink(ColorRole::onBrand).withAlpha(0.8), parent);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

} // namespace

FullScreenImageView::FullScreenImageView(AppViewModel &vm, ShipDocument document, QWidget *parent)
    : QDialog(parent), m_document(std::move(document))
{
    setObjectName(u"fullScreenImageView"_s);
    setWindowTitle(m_document.title.isEmpty() ? u"Untitled Document"_s : m_document.title);
    setMinimumSize(800, 600);
    resize(1000, 720);

    // Bytes held in the record come first; the attachment store is asked only when they are
    // missing or empty and the record has a path.
    std::optional<QByteArray> bytes = m_document.fileData;
    if ((!bytes || bytes->isEmpty()) && !m_document.filePath.isEmpty())
        bytes = vm.attachments().loadAttachmentFile(m_document.filePath, u"ship_documents"_s, vm.currentStorageUserKey());
    // Data that cannot be read as an image leaves m_image null, and the canvas then paints just
    // its dark ground.
    if (bytes && !bytes->isEmpty())
        m_image = PhotoImport::readImage(*bytes).value_or(QImage());

    auto *canvas = new ImageCanvas(this);
    canvas->setImage(m_image);
    m_canvas = canvas;
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(canvas);

    // The controls lie over the picture.
    auto *controls = new QVBoxLayout(canvas);
    controls->setContentsMargins(20, 20, 20, 24);
    auto *top = new QHBoxLayout;
    auto *close = viewerButton(u"xmark.circle.fill"_s, 28, u"Close"_s, canvas);
    close->setObjectName(u"fullScreenClose"_s);
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    top->addWidget(close);
    top->addStretch();
    auto *title = new ui::Label(m_document.title.isEmpty() ? u"Untitled Document"_s : m_document.title,
        Text::callout.medium(), ui::Ink(ColorRole::onBrand).withAlpha(0.8), canvas);
    title->setObjectName(u"fullScreenTitle"_s);
    // The title is the record's own text, so any markup in it is shown as typed rather than
    // interpreted.
    title->setTextFormat(Qt::PlainText);
    top->addWidget(title);
    controls->addLayout(top);
    controls->addStretch();

    auto *bar = new QHBoxLayout;
    bar->setSpacing(12);
    bar->addStretch();
    auto *out = viewerButton(u"minus.circle.fill"_s, 24, u"Zoom out"_s, canvas);
    out->setObjectName(u"fullScreenZoomOut"_s);
    connect(out, &QToolButton::clicked, this, [this] { zoomOut(); });
    bar->addWidget(out);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    mono.setWeight(QFont::DemiBold);
    m_percent = new ui::Label(QString(), Text::subheadline.semibold(), ui::Ink(ColorRole::onBrand).withAlpha(0.7), canvas);
    m_percent->setObjectName(u"fullScreenPercent"_s);
    m_percent->setCustomFont(mono);
    m_percent->setAlignment(Qt::AlignCenter);
    // A fixed width keeps the zoom buttons from shifting as the text changes between "25%" and
    // "800%".
    m_percent->setFixedWidth(50);
    bar->addWidget(m_percent);
    auto *in = viewerButton(u"plus.circle.fill"_s, 24, u"Zoom in"_s, canvas);
    in->setObjectName(u"fullScreenZoomIn"_s);
    connect(in, &QToolButton::clicked, this, [this] { zoomIn(); });
    bar->addWidget(in);
    auto *reset = viewerButton(u"arrow.counterclockwise.circle.fill"_s, 24, u"Reset"_s, canvas);
    reset->setObjectName(u"fullScreenReset"_s);
    connect(reset, &QToolButton::clicked, this, [this] { resetView(); });
    bar->addWidget(reset);
    bar->addStretch();
    controls->addLayout(bar);
    // This has to come after m_canvas and m_percent are set, since it uses both; it also gives the
    // empty label its first "100%".
    changed();
}

QString FullScreenImageView::percentText() const
{
    return QString::number(std::lround(m_zoom * 100)) + u'%';
}

void FullScreenImageView::zoomIn()
{
    // Steps go on from the current zoom, even one left by a pinch: 1.21 becomes 1.46, and 7.9
    // stops at 8.0.
    m_zoom = std::min(maximumZoom, m_zoom + 0.25);
    changed();
}

void FullScreenImageView::zoomOut()
{
    m_zoom = std::max(minimumZoom, m_zoom - 0.25);
    changed();
}

void FullScreenImageView::resetView()
{
    m_zoom = 1.0;
    m_offset = {};
    m_dragOffset = {};
    changed();
}

void FullScreenImageView::pinch(double magnification)
{
    // Only the zoom is limited, not the canvas's running factor: a pinch that reaches 10 must come
    // back below 8 before the picture shrinks.
    m_zoom = std::clamp(magnification, minimumZoom, maximumZoom);
    changed();
}

void FullScreenImageView::drag(QPointF translation, bool finished)
{
    if (finished) {
        // Moving the translation from one offset to the other keeps their sum, so the picture does
        // not jump on release.
        m_offset += translation;
        m_dragOffset = {};
    } else {
        m_dragOffset = translation;
    }
    changed();
}

// At zoom 1 the picture fits the canvas with its proportions kept, small ones being enlarged. A
// 2000 x 1000 image on a 1000 x 720 canvas becomes 1000 x 500 at (0, 110); at zoom 2 it is 2000 x
// 1000 at (-500, -140). The offsets are not scaled, so zooming grows the picture about its own
// centre.
QRectF FullScreenImageView::imageRect() const
{
    if (m_image.isNull())
        return {};
    const QSizeF area = m_canvas->size();
    const QSizeF fitted = QSizeF(m_image.size()).scaled(area, Qt::KeepAspectRatio) * m_zoom;
    const QPointF centre = QRectF(QPointF(), area).center() + m_offset + m_dragOffset;
    return QRectF(centre - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
}

void FullScreenImageView::changed()
{
    m_percent->setText(percentText());
    m_canvas->update();
}
