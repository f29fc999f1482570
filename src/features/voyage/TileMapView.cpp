/*
 * Draws a pannable, zoomable tile map and fetches its pictures on demand. TileMath converts
 * between degrees and world pixels, and placement, dragging and clicks go through it with the
 * view's centre and zoom. Setters change state and schedule a paint; the paint draws the tiles
 * held in memory and requests the missing ones, and a good reply stores its tile and schedules
 * another paint. A region asked for while the widget is hidden waits in the pending members until
 * a show or resize event applies it. The route is painted into an image of its own, reused while
 * the view stays the same.
 */
#include "features/voyage/TileMapView.h"

#include "app/ui/Theme.h"
#include "app/ui/Typography.h"
#include "cloud/ServiceEndpoints.h"
#include "model/LocaleFormat.h"

#include <QDebug>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace TileMath {

// The world is a square of 256 × 2^zoom pixels with y growing southward; 0°, 0° at zoom 0 gives
// (128, 128). Latitude is clamped because the projection runs to infinity at the poles. Longitude
// is not wrapped, so x can lie outside the square.
QPointF worldPixel(double latitude, double longitude, int zoom)
{
    const double world = tileSize * std::ldexp(1.0, zoom);
    const double lat = std::clamp(latitude, -maxLatitude, maxLatitude) * M_PI / 180;
    const double x = (longitude + 180) / 360 * world;
    const double y = (1 - std::log(std::tan(lat) + 1 / std::cos(lat)) / M_PI) / 2 * world;
    return {x, y};
}

std::pair<double, double> coordinate(QPointF pixel, int zoom)
{
    const double world = tileSize * std::ldexp(1.0, zoom);
    double longitude = pixel.x() / world * 360 - 180;
    // fmod keeps the sign of its dividend, so a negative remainder is lifted by 360: -190 becomes
    // -10, then 350, and ends as 170. Exactly 180 comes out as -180.
    longitude = std::fmod(longitude + 180, 360);
    if (longitude < 0)
        longitude += 360;
    longitude -= 180;
    const double latitude = std::atan(std::sinh(M_PI * (1 - 2 * pixel.y() / world))) * 180 / M_PI;
    return {latitude, longitude};
}

int zoomForSpan(double spanDegrees, double widthPixels)
{
    if (!(spanDegrees > 0) || !(widthPixels > 0))
        return minZoom;
    // Rounding down makes the view show at least the span asked for, before the clamp: 4° over
    // 1024 pixels gives log2(360) ≈ 8.49, hence zoom 8.
    const int zoom = int(std::floor(std::log2(widthPixels * 360 / (spanDegrees * tileSize))));
    return std::clamp(zoom, minZoom, maxZoom);
}

std::optional<QString> tilePath(int zoom, int x, int y)
{
    const int count = 1 << zoom;
    if (y < 0 || y >= count)
        return std::nullopt;
    // The result of % takes the sign of its left operand, so count is added before the second %:
    // at zoom 3 column -1 becomes 7 and column 8 becomes 0.
    const int column = ((x % count) + count) % count;
    return u"%1/%2/%3.png"_s.arg(zoom).arg(column).arg(y);
}

} // namespace TileMath

// Each tile is inserted with QCache's default cost of 1, so the limit is 1024 tiles, not bytes;
// beyond it the least recently used are dropped and requested again when next painted.
TileMapView::TileMapView(QWidget *parent) : QWidget(parent), m_tiles(1024)
{
    setMinimumSize(320, 240);
    setMouseTracking(false);
    setCursor(Qt::OpenHandCursor);
    const ServiceEndpoints endpoints = ServiceEndpoints::current();
    m_tileBase = endpoints.tileBase;
    m_imageryBase = endpoints.imageryTileBase;
    m_network = new QNetworkAccessManager(this);
    m_diskCache = new QNetworkDiskCache(this);
    m_diskCache->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/chart-tiles"_s);
    m_diskCache->setMaximumCacheSize(200 * 1024 * 1024);
    m_network->setCache(m_diskCache);
}

void TileMapView::setTileBase(const QString &base)
{
    m_tileBase = base;
    while (m_tileBase.endsWith(u'/'))
        m_tileBase.chop(1);
    // Keys hold layer and position but not the server, so tiles and failures of the former base
    // would otherwise count for the new one.
    m_tiles.clear();
    m_failed.clear();
    update();
}

void TileMapView::setMapType(MapType type)
{
    m_mapType = type;
    update();
}

void TileMapView::setImageryBase(const QString &base)
{
    m_imageryBase = base;
    while (m_imageryBase.endsWith(u'/'))
        m_imageryBase.chop(1);
    update();
}

void TileMapView::setCenter(double latitude, double longitude)
{
    m_latitude = std::clamp(latitude, -TileMath::maxLatitude, TileMath::maxLatitude);
    m_longitude = longitude;
    update();
}

// An explicit zoom cancels a region still waiting, which would otherwise replace it when the view
// appears.
void TileMapView::setZoom(int zoom)
{
    m_zoom = std::clamp(zoom, TileMath::minZoom, TileMath::maxZoom);
    m_pendingSpan.reset();
    m_pendingPoints.clear();
    update();
}

// While the view is hidden only the centre takes effect and the span waits for applyPendingRegion.
// Dropping the pending points makes this call win over an earlier showPoints, whose points
// applyPendingRegion looks at first.
void TileMapView::showRegion(double latitude, double longitude, double spanDegrees)
{
    setCenter(latitude, longitude);
    m_pendingPoints.clear();
    if (width() > 0 && isVisible())
        setZoom(TileMath::zoomForSpan(spanDegrees, width()));
    else
        m_pendingSpan = spanDegrees;
}

namespace {
// Room kept between a fitted point and the edge of the view, for its pin.
constexpr double fitMargin = 28;
} // namespace

bool TileMapView::showsPoint(double latitude, double longitude) const
{
    const QRectF inside = QRectF(rect()).adjusted(fitMargin, fitMargin, -fitMargin, -fitMargin);
    return inside.contains(widgetPointOf(latitude, longitude));
}

void TileMapView::showPoints(const QList<std::pair<double, double>> &points, double spanDegrees)
{
    if (points.isEmpty())
        return;
    if (!isVisible() || width() <= 0 || height() <= 0) {
        m_pendingPoints = points;
        m_pendingSpan = spanDegrees;
        setCenter(points.first().first, points.first().second);
        return;
    }
    m_pendingPoints.clear();
    setCenter(points.first().first, points.first().second);
    // The zoom has to be in place before the check below, since showsPoint projects with the
    // current centre and zoom.
    setZoom(TileMath::zoomForSpan(spanDegrees, width()));
    const bool allShown = std::all_of(
        points.cbegin(), points.cend(), [this](const auto &point) { return showsPoint(point.first, point.second); });
    if (allShown)
        return;
    // The box around the points at the smallest zoom, then the closest zoom at which it fits.
    const QPointF first = TileMath::worldPixel(points.first().first, points.first().second, 0);
    double left = first.x(), right = first.x(), top = first.y(), bottom = first.y();
    for (const auto &[latitude, longitude] : points) {
        const QPointF at = TileMath::worldPixel(latitude, longitude, 0);
        left = std::min(left, at.x());
        right = std::max(right, at.x());
        top = std::min(top, at.y());
        bottom = std::max(bottom, at.y());
    }
    // Pixels double with each zoom level, so the box measured once at zoom 0 is scaled by 2^zoom.
    // With a 640-pixel width the room is 640 - 56 = 584: a box 2 pixels wide fits at zoom 8 (512)
    // but not at 9 (1024).
    const QRectF box(QPointF(left, top), QPointF(right, bottom));
    const double roomX = std::max(1.0, width() - 2 * fitMargin);
    const double roomY = std::max(1.0, height() - 2 * fitMargin);
    int zoom = TileMath::maxZoom;
    while (zoom > TileMath::minZoom
        && (box.width() * std::ldexp(1.0, zoom) > roomX || box.height() * std::ldexp(1.0, zoom) > roomY))
        --zoom;
    const auto [latitude, longitude] = TileMath::coordinate(box.center(), 0);
    // m_zoom still holds the zoom for the span asked for; the minimum keeps the fit from coming
    // closer than that.
    setZoom(std::min(zoom, m_zoom));
    setCenter(latitude, longitude);
}

void TileMapView::setSeamarksShown(bool shown)
{
    m_seamarks = shown;
    update();
}

void TileMapView::setRoute(const QList<Waypoint> &route)
{
    m_route = route;
    // The revision stands for the whole list in the key of drawRoute's cached image, which saves
    // comparing waypoints; setting an equal list still counts as a change.
    ++m_routeRevision;
    update();
}

void TileMapView::setPickedPoint(const std::optional<std::pair<double, double>> &point)
{
    m_picked = point;
    update();
}

std::pair<double, double> TileMapView::coordinateAt(QPointF widgetPoint) const
{
    const QPointF centre = TileMath::worldPixel(m_latitude, m_longitude, m_zoom);
    return TileMath::coordinate(centre + widgetPoint - QPointF(width() / 2.0, height() / 2.0), m_zoom);
}

QPointF TileMapView::widgetPointOf(double latitude, double longitude) const
{
    const QPointF centre = TileMath::worldPixel(m_latitude, m_longitude, m_zoom);
    return TileMath::worldPixel(latitude, longitude, m_zoom) - centre + QPointF(width() / 2.0, height() / 2.0);
}

QString TileMapView::key(const QString &layer, int zoom, int x, int y)
{
    return layer + u'/' + TileMath::tilePath(zoom, x, y).value_or(QString());
}

bool TileMapView::hasTile(const QString &layer, int zoom, int x, int y) const
{
    return m_tiles.contains(key(layer, zoom, x, y));
}

void TileMapView::setTile(const QString &layer, int zoom, int x, int y, const QImage &tile)
{
    m_tiles.insert(key(layer, zoom, x, y), new QImage(tile));
    update();
}

// Painting calls this for each missing tile, so it must be cheap and must not ask twice: a tile at
// hand, under way or already failed returns at once, with no signal. A failed one stays refused
// until setTileBase clears the list.
void TileMapView::requestTile(const QString &layer, int zoom, int x, int y)
{
    const std::optional<QString> path = TileMath::tilePath(zoom, x, y);
    const QString base = layer == u"imagery"_s ? m_imageryBase : m_tileBase;
    if (!path || base.isEmpty())
        return;
    const QString k = layer + u'/' + *path;
    if (m_tiles.contains(k) || m_inFlight.contains(k) || m_failed.contains(k))
        return;
    m_inFlight.insert(k);
    // Imagery has a server of its own, with the tiles at its root.
    QNetworkRequest request(QUrl(layer == u"imagery"_s ? m_imageryBase + u'/' + *path : m_tileBase + u'/' + k));
    request.setRawHeader("User-Agent", "Corvanta/1.0 (Linux; tile-fetch)");
    request.setTransferTimeout(12000);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    QNetworkReply *reply = m_network->get(request);
    // With the view as context object, the lambda is not run once the view is gone.
    connect(reply, &QNetworkReply::finished, this,
        [this, reply, layer, zoom, x, y] { tileArrived(reply, layer, zoom, x, y); });
}

void TileMapView::tileArrived(QNetworkReply *reply, const QString &layer, int zoom, int x, int y)
{
    // Deferred because the reply is the sender of the signal being handled and is still read
    // below.
    reply->deleteLater();
    const QString k = key(layer, zoom, x, y);
    m_inFlight.remove(k);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QImage image;
    if (reply->error() == QNetworkReply::NoError && status == 200)
        image.loadFromData(reply->readAll(), "PNG");
    if (image.isNull()) {
        // Neither drawn nor kept: the next session asks again.
        m_diskCache->remove(reply->url());
        // Without this mark every following paint that covers the tile would request it again.
        m_failed.insert(k);
        if (reply->error() != QNetworkReply::NoError && status == 0)
            qWarning().noquote() << u"❌ Tile load error z=%1 x=%2 y=%3: %4"_s.arg(zoom).arg(x).arg(y).arg(
                reply->errorString());
        else
            qWarning().noquote()
                << u"⚠️ Tile HTTP %1 z=%2 x=%3 y=%4 (%5)"_s.arg(status).arg(zoom).arg(x).arg(y).arg(layer);
        emit tileFailed(layer, zoom, x, y, status);
        return;
    }
    m_tiles.insert(k, new QImage(std::move(image)));
    emit tileReady(layer, zoom, x, y);
    update();
}

void TileMapView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyPendingRegion();
}

void TileMapView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    applyPendingRegion();
}

// Reached from both resize and show, since either may be the one that completes the condition. The
// pending span starts at 4.0, so a view given neither zoom nor region takes its first zoom from
// its width.
void TileMapView::applyPendingRegion()
{
    // Only once the view is on screen: before that, layouts may hand it passing sizes.
    if (!isVisible() || width() <= 0 || height() <= 0)
        return;
    if (!m_pendingPoints.isEmpty()) {
        // Moved out first: showPoints clears m_pendingPoints, which would empty the very list it
        // was reading.
        const QList<std::pair<double, double>> points = std::exchange(m_pendingPoints, {});
        const double span = m_pendingSpan.value_or(4.0);
        m_pendingSpan.reset();
        showPoints(points, span);
    } else if (m_pendingSpan) {
        m_zoom = TileMath::zoomForSpan(*m_pendingSpan, width());
        m_pendingSpan.reset();
    }
}

void TileMapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    render(painter);
}

void TileMapView::render(QPainter &painter)
{
    const QPointF topLeft
        = TileMath::worldPixel(m_latitude, m_longitude, m_zoom) - QPointF(width() / 2.0, height() / 2.0);
    const ui::Theme theme = ui::Theme::of(this);
    painter.fillRect(rect(), theme.color(ui::ColorRole::surface));
    drawGrid(painter, topLeft);
    if (m_mapType == MapType::standard) {
        drawLayer(painter, u"base"_s, topLeft);
    } else {
        drawLayer(painter, u"imagery"_s, topLeft);
        if (m_mapType == MapType::hybrid) {
            painter.save();
            painter.setOpacity(0.35);
            drawLayer(painter, u"base"_s, topLeft);
            painter.restore();
        }
    }
    if (m_seamarks)
        drawLayer(painter, u"seamark"_s, topLeft);
    drawRoute(painter);
}

void TileMapView::drawGrid(QPainter &painter, QPointF topLeft)
{
    const ui::Theme theme = ui::Theme::of(this);
    const auto [northLat, westLon] = TileMath::coordinate(topLeft, m_zoom);
    const auto [southLat, eastLonRaw] = TileMath::coordinate(topLeft + QPointF(width(), height()), m_zoom);
    double eastLon = eastLonRaw;
    if (eastLon < westLon)
        eastLon += 360;
    // A step of whole degrees or minutes that gives a handful of lines.
    const double span = std::max(eastLon - westLon, 1e-6);
    static const double steps[] {30, 10, 5, 2, 1, 0.5, 1.0 / 6, 1.0 / 12, 1.0 / 30, 1.0 / 60};
    // The steps run from coarse to fine and the last one giving at most 8 intervals wins: a span
    // of 4° passes 0.5 (8) and fails 1/6 (24). Above 240° none passes and 30 stands.
    double step = steps[0];
    for (double s : steps)
        if (span / s <= 8)
            step = s;
    painter.save();
    painter.setPen(QPen(theme.color(ui::ColorRole::separator), 1));
    painter.setFont(ui::font(ui::Text::caption2));
    const QColor label = theme.color(ui::ColorRole::secondaryText);
    for (double lon = std::ceil(westLon / step) * step; lon <= eastLon; lon += step) {
        const double x = widgetPointOf(m_latitude, lon > 180 ? lon - 360 : lon).x();
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
        painter.save();
        painter.setPen(label);
        painter.drawText(QPointF(x + 3, height() - 4), LocaleFormat::number(lon > 180 ? lon - 360 : lon, 2) + u'°');
        painter.restore();
    }
    for (double lat = std::ceil(southLat / step) * step; lat <= northLat; lat += step) {
        const double y = widgetPointOf(lat, m_longitude).y();
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
        painter.save();
        painter.setPen(label);
        painter.drawText(QPointF(4, y - 3), LocaleFormat::number(lat, 2) + u'°');
        painter.restore();
    }
    painter.restore();
}

void TileMapView::drawLayer(QPainter &painter, const QString &layer, QPointF topLeft)
{
    const int size = TileMath::tileSize;
    // A plain cast would turn -0.04 into 0 and lose the column left of the world's edge, hence
    // floor. A left edge at 1000 and a width of 640 give columns 3 to 6, the first drawn at 768 -
    // 1000 = -232.
    const int firstX = int(std::floor(topLeft.x() / size));
    const int firstY = int(std::floor(topLeft.y() / size));
    const int lastX = int(std::floor((topLeft.x() + width()) / size));
    const int lastY = int(std::floor((topLeft.y() + height()) / size));
    for (int y = firstY; y <= lastY; ++y) {
        for (int x = firstX; x <= lastX; ++x) {
            const std::optional<QString> path = TileMath::tilePath(m_zoom, x, y);
            if (!path)
                continue;
            // A miss leaves a gap for now; when the tile comes, tileArrived schedules the paint
            // that fills it.
            if (const QImage *tile = m_tiles.object(layer + u'/' + *path))
                painter.drawImage(QPointF(x * size - topLeft.x(), y * size - topLeft.y()), *tile);
            else
                requestTile(layer, m_zoom, x, y);
        }
    }
}

void TileMapView::drawRoute(QPainter &painter)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // m_dragged stays set after the button is released, so m_pressAt is what tells a drag still
    // under way.
    if (m_dragged && m_pressAt) {
        // While the chart follows the pointer every paint shows another view.
        paintRoute(painter, ratio);
        return;
    }
    const ui::Theme theme = ui::Theme::of(this);
    // The key for the cached image includes the colours, so a change of theme redraws it just as a
    // pan does.
    const RouteLayer of {m_latitude, m_longitude, m_zoom, size(), ratio, m_routeRevision, m_picked,
        ui::withAlpha(theme.tint(ui::Tint::blue), 0.85).rgba(), theme.solidFill(theme.tint(ui::Tint::red)).rgba()};
    if (!(of == m_routeLayerOf)) {
        m_routeLayerOf = of;
        // Only the part of the view the route covers: the line's width and the pins' size around
        // its points.
        QRectF covered;
        // A rectangle of zero size is ignored in a union, so each point is widened before joining.
        // The 14 pixels cover a pin's 11 (radius 10 and half its 2-pixel outline) and the shift
        // from rounding.
        for (const Waypoint &w : std::as_const(m_route))
            covered |= QRectF(widgetPointOf(w.latitude, w.longitude), QSizeF(0, 0)).adjusted(-14, -14, 14, 14);
        if (m_picked)
            covered
                |= QRectF(widgetPointOf(m_picked->first, m_picked->second), QSizeF(0, 0)).adjusted(-14, -14, 14, 14);
        // Clipping to the view plus 20 pixels bounds the image however far the route runs: an 800
        // × 600 view needs at most 840 × 640, times the ratio in each direction.
        const QRect area = covered.toAlignedRect() & rect().adjusted(-20, -20, 20, 20);
        m_routeLayerAt = area.topLeft();
        m_routeLayer = QImage();
        if (!area.isEmpty()) {
            m_routeLayer = QImage(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            m_routeLayer.setDevicePixelRatio(ratio);
            m_routeLayer.fill(Qt::transparent);
            QPainter layer(&m_routeLayer);
            layer.translate(-m_routeLayerAt);
            paintRoute(layer, ratio);
        }
    }
    if (!m_routeLayer.isNull())
        painter.drawImage(m_routeLayerAt, m_routeLayer);
}

void TileMapView::paintRoute(QPainter &painter, qreal ratio)
{
    const ui::Theme theme = ui::Theme::of(this);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_route.size() >= 2) {
        // Points closer than a pixel to the last one kept change nothing on screen.
        QPolygonF line;
        line.reserve(m_route.size());
        // Distance is measured from the last point kept, not the previous one, so small steps add
        // up: at 0.4 pixels apiece the third is kept, at 1.2.
        for (const Waypoint &w : m_route) {
            const QPointF at = widgetPointOf(w.latitude, w.longitude);
            if (line.isEmpty() || (at - line.last()).manhattanLength() >= 1.0)
                line << at;
        }
        // The thinning may have dropped the last point; it is put back so that the line ends under
        // its pin.
        const QPointF end = widgetPointOf(m_route.last().latitude, m_route.last().longitude);
        if (line.last() != end)
            line << end;
        painter.setPen(
            QPen(ui::withAlpha(theme.tint(ui::Tint::blue), 0.85), 3, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        painter.drawPolyline(line);
    }
    const QRectF visible = QRectF(rect()).adjusted(-20, -20, 20, 20);
    const QColor red = theme.solidFill(theme.tint(ui::Tint::red));
    // Pins are drawn once per number and colour, then stamped: a long route has thousands.
    const QString look = red.name() + u'/' + QString::number(ratio);
    // Cached pins have their colour and pixel ratio baked in, so a change of either empties the
    // cache.
    if (look != m_pinLook) {
        m_pins.clear();
        m_pinLook = look;
    }
    // Returns a reference into the hash, which the next insertion may invalidate; pin uses it up
    // at once.
    const auto pinImage = [&](int number) -> const QImage & {
        auto found = m_pins.constFind(number);
        if (found != m_pins.constEnd())
            return *found;
        QImage image(QSize(24, 24) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(red);
        p.drawEllipse(QPointF(12, 12), 10, 10);
        if (number > 0) {
            p.setFont(ui::font(ui::Text::caption.bold()));
            p.setPen(Qt::white);
            p.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, QString::number(number));
        }
        return *m_pins.insert(number, image);
    };
    // Stamped on whole pixels without smoothing: the copy is then a plain blend, not a resampling.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const auto pin = [&](QPointF at, int number) {
        if (visible.contains(at))
            painter.drawImage(QPoint(qRound(at.x()) - 12, qRound(at.y()) - 12), pinImage(number));
    };
    for (qsizetype i = 0; i < m_route.size(); ++i)
        pin(widgetPointOf(m_route[i].latitude, m_route[i].longitude), int(i + 1));
    if (m_picked)
        pin(widgetPointOf(m_picked->first, m_picked->second), 0);
    painter.restore();
}

void TileMapView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressAt = event->position();
    m_lastDrag = event->position();
    m_dragged = false;
    setCursor(Qt::ClosedHandCursor);
}

void TileMapView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressAt)
        return;
    // More than 4 pixels of summed x and y movement makes a drag: 2 + 2 is still a click, 3 + 2 is
    // not. The flag then holds until the next press, even if the pointer comes back.
    if ((event->position() - *m_pressAt).manhattanLength() > 4)
        m_dragged = true;
    if (!m_dragged)
        return;
    const QPointF delta = event->position() - m_lastDrag;
    m_lastDrag = event->position();
    const QPointF centre = TileMath::worldPixel(m_latitude, m_longitude, m_zoom) - delta;
    const auto [lat, lon] = TileMath::coordinate(centre, m_zoom);
    setCenter(lat, lon);
}

void TileMapView::mouseReleaseEvent(QMouseEvent *event)
{
    setCursor(Qt::OpenHandCursor);
    if (!m_pressAt || event->button() != Qt::LeftButton)
        return;
    m_pressAt.reset();
    if (!m_dragged) {
        const auto [lat, lon] = coordinateAt(event->position());
        emit clicked(lat, lon);
    }
}

void TileMapView::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0)
        return;
    // Zoom about the pointer: the point under it stays there.
    const auto [lat, lon] = coordinateAt(event->position());
    const QPointF offset = event->position() - QPointF(width() / 2.0, height() / 2.0);
    // Order matters: the coordinate above is read at the old zoom, and the centre below is
    // computed with m_zoom because setZoom may have clamped it.
    setZoom(m_zoom + steps);
    const QPointF centre = TileMath::worldPixel(lat, lon, m_zoom) - offset;
    const auto [clat, clon] = TileMath::coordinate(centre, m_zoom);
    setCenter(clat, clon);
}
