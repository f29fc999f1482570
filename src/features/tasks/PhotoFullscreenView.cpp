/*
 * Shows one photo at a time from the dialog's own list. Buttons and arrow keys both go through
 * showPrevious() or showNext(), which clamp the index, then setCurrentIndex() and refresh().
 * refresh() decodes the photo, updates the controls and asks for a repaint, and paintEvent() draws
 * the image already decoded. The controls are placed by hand, without a layout, so placeControls()
 * has to run after a change of size or of counter text.
 */
#include "features/tasks/PhotoFullscreenView.h"

#include "app/ui/Label.h"
#include "platform/gui/PhotoImport.h"
#include "platform/gui/Symbols.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int photoInset = 24;
constexpr int barInset = 16;

// A borderless button that is only a symbol in translucent white; drawn at 30 % while disabled.
class GlyphButton final : public QAbstractButton {
public:
    // `circled`: the icon font has the plain glyph only; the disc behind it is drawn here.
    GlyphButton(QString symbol, int size, QWidget *parent, bool circled = false)
        : QAbstractButton(parent), m_symbol(std::move(symbol)), m_size(size), m_circled(circled)
    {
        setFixedSize(size, size);
        // A click does not give the button the keyboard focus, so the arrow keys go on reaching
        // the dialog's keyPressEvent().
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isEnabled() ? 1.0 : 0.3);
        const QRectF box(0, 0, m_size, m_size);
        if (!m_circled) {
            Symbols::paint(painter, box, m_symbol, ui::withAlpha(Qt::white, 0.8));
            return;
        }
        // A filled disc with the chevron cut out of it: the glyph is drawn in the sheet's black.
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::withAlpha(Qt::white, 0.8));
        painter.drawEllipse(box.adjusted(1, 1, -1, -1));
        // The glyph keeps 20 % clear on each side: a 36-point button draws its chevron in a
        // 21.6-point box.
        const qreal inset = m_size * 0.2;
        Symbols::paint(painter, box.adjusted(inset, inset, -inset, -inset), m_symbol, Qt::black);
    }

private:
    QString m_symbol;
    int m_size;
    bool m_circled;
};

} // namespace

PhotoFullscreenView::PhotoFullscreenView(QList<QByteArray> photos, int startIndex, QWidget *parent)
    : QDialog(parent), m_photos(std::move(photos)), m_currentIndex(startIndex)
{
    setWindowTitle(u"Photos"_s);
    setWindowModality(Qt::WindowModal);
    setMinimumSize(600, 500);
    setAutoFillBackground(false);
    // The photos sit on black in either appearance; the controls are white over it.
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    m_previousButton = new GlyphButton(u"chevron.left.circle.fill"_s, 36, this, true);
    m_previousButton->setObjectName(u"previousPhotoButton"_s);
    m_previousButton->setAccessibleName(u"Previous photo"_s);
    m_nextButton = new GlyphButton(u"chevron.right.circle.fill"_s, 36, this, true);
    m_nextButton->setObjectName(u"nextPhotoButton"_s);
    m_nextButton->setAccessibleName(u"Next photo"_s);
    m_closeButton = new GlyphButton(u"xmark.circle.fill"_s, 24, this);
    m_closeButton->setObjectName(u"closePhotoButton"_s);
    m_closeButton->setAccessibleName(u"Close"_s);
    m_counter = new ui::Label(QString(), ui::Text::body.medium(), ui::Ink::fixed(ui::withAlpha(Qt::white, 0.7)), this);
    m_counter->setObjectName(u"photoCounter"_s);

    connect(m_previousButton, &QAbstractButton::clicked, this, &PhotoFullscreenView::showPrevious);
    connect(m_nextButton, &QAbstractButton::clicked, this, &PhotoFullscreenView::showNext);
    // The button ends the dialog as accepted, while Escape goes through QDialog and ends it as
    // rejected.
    connect(m_closeButton, &QAbstractButton::clicked, this, &QDialog::accept);

    const bool several = m_photos.size() >= 2;
    m_previousButton->setVisible(several);
    m_nextButton->setVisible(several);
    m_counter->setVisible(several);
    resize(820, 620);
    // Comes last because it writes to the buttons and the counter, which must exist by then.
    refresh();
}

void PhotoFullscreenView::showPrevious()
{
    setCurrentIndex(std::max(m_currentIndex - 1, 0));
}

void PhotoFullscreenView::showNext()
{
    // At index 2 of 3 photos this gives min(3, 2) = 2, which setCurrentIndex() ignores as
    // unchanged. With no photos it gives -1, which the empty check there stops.
    setCurrentIndex(std::min(m_currentIndex + 1, int(m_photos.size()) - 1));
}

void PhotoFullscreenView::setCurrentIndex(int index)
{
    if (m_photos.isEmpty() || index == m_currentIndex)
        return;
    m_currentIndex = index;
    refresh();
    // Sent after refresh(), so a listener finds the controls already up to date. The constructor
    // calls refresh() directly and sends nothing.
    emit currentIndexChanged(m_currentIndex);
}

void PhotoFullscreenView::refresh()
{
    // Cleared first so that a photo that does not decode leaves plain black and not the previous
    // picture.
    m_currentImage = {};
    if (m_currentIndex >= 0 && m_currentIndex < m_photos.size()) {
        if (const std::optional<QImage> image = PhotoImport::readImage(m_photos[m_currentIndex]))
            m_currentImage = *image;
    }
    const int count = int(m_photos.size());
    m_previousButton->setEnabled(m_currentIndex != 0);
    m_nextButton->setEnabled(m_currentIndex != count - 1);
    m_counter->setText(u"%1 / %2"_s.arg(m_currentIndex + 1).arg(count));
    // The text can change width, as from "9 / 10" to "10 / 10", and placeControls() positions the
    // counter by its width, so it is resized first.
    m_counter->adjustSize();
    placeControls();
    update();
}

void PhotoFullscreenView::placeControls()
{
    // In an 820 by 620 dialog the previous button lands at (16, 292), the next at (768, 292) and
    // the close button at (780, 16), so the counter ends at x = 772.
    const int middle = height() / 2;
    m_previousButton->move(barInset, middle - m_previousButton->height() / 2);
    m_nextButton->move(width() - barInset - m_nextButton->width(), middle - m_nextButton->height() / 2);
    m_closeButton->move(width() - barInset - m_closeButton->width(), barInset);
    // The counter sits 8 points before the close button, centred on it.
    m_counter->move(m_closeButton->x() - 8 - m_counter->width(),
        m_closeButton->y() + (m_closeButton->height() - m_counter->height()) / 2);
}

void PhotoFullscreenView::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeControls();
}

void PhotoFullscreenView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_currentImage.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = QRectF(rect()).adjusted(photoInset, photoInset, -photoInset, -photoInset);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    // Small pictures are enlarged just as large ones are reduced. In an 820 by 620 dialog the area
    // is 772 by 572, so a 4000 by 3000 photo is drawn about 763 by 572.
    const QSizeF fitted = QSizeF(m_currentImage.size()).scaled(area.size(), Qt::KeepAspectRatio);
    const QRectF target(area.center().x() - fitted.width() / 2, area.center().y() - fitted.height() / 2, fitted.width(),
        fitted.height());
    painter.drawImage(target, m_currentImage);
}

void PhotoFullscreenView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left: showPrevious(); return;
    case Qt::Key_Right: showNext(); return;
    default: QDialog::keyPressEvent(event);
    }
}
