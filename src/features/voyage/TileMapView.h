#pragma once

#include "model/Waypoint.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSet>
#include <QWidget>

#include <optional>

class QNetworkAccessManager;
class QNetworkDiskCache;
class QNetworkReply;

// Web-Mercator arithmetic of XYZ tiles: positions as world pixels at a zoom (256 × 2^zoom on a
// side), and back.
namespace TileMath {
inline constexpr int tileSize = 256;
inline constexpr int minZoom = 3;
inline constexpr int maxZoom = 18;
inline constexpr double maxLatitude = 85.05112878;
QPointF worldPixel(double latitude, double longitude, int zoom);
// Latitude and longitude of a world pixel (the longitude wrapped into -180...180).
std::pair<double, double> coordinate(QPointF pixel, int zoom);
// The zoom at which `spanDegrees` of longitude fill `widthPixels`, within the tile range.
int zoomForSpan(double spanDegrees, double widthPixels);
// The tile path "z/x/y.png"; x wraps around the world, none for a row off the map.
std::optional<QString> tilePath(int zoom, int x, int y);
} // namespace TileMath

// Our own chart: base map tiles with an optional seamark layer over them, both fetched from the
// tile server of the settings (ServiceEndpoints) and kept in a disk cache, a coordinate grid
// where no tile comes, the route as numbered pins and a line, and a click turned into a
// coordinate. A tile reply other than 200 with a readable picture is neither drawn nor cached.
class TileMapView : public QWidget {
    Q_OBJECT
public:
    // Standard draws the chart tiles; Satellite the imagery; Hybrid the imagery with the chart
    // faintly over it.
    enum class MapType { standard, satellite, hybrid };

    explicit TileMapView(QWidget *parent = nullptr);

    void setMapType(MapType type);
    MapType mapType() const { return m_mapType; }
    void setImageryBase(const QString &base);

    void setTileBase(const QString &base);
    void setCenter(double latitude, double longitude);
    std::pair<double, double> center() const { return {m_latitude, m_longitude}; }
    void setZoom(int zoom);
    int zoom() const { return m_zoom; }
    // Centres on a point with `spanDegrees` of longitude across the view.
    void showRegion(double latitude, double longitude, double spanDegrees);
    // Shows a route: centred on its first point with `spanDegrees` across, or, when some point
    // would lie outside that, zoomed out and centred until every point is in view. Before the view
    // has its size the region is kept and applied when it gets one.
    void showPoints(const QList<std::pair<double, double>> &points, double spanDegrees);
    // Whether a point lies inside the view, clear of its edges.
    bool showsPoint(double latitude, double longitude) const;
    void setSeamarksShown(bool shown);
    bool seamarksShown() const { return m_seamarks; }
    // Pins numbered from 1, a line through them in order when there are two or more.
    void setRoute(const QList<Waypoint> &route);
    // One pin titled "Selected", or none.
    void setPickedPoint(const std::optional<std::pair<double, double>> &point);

    // Where a point of the widget lies on the earth.
    std::pair<double, double> coordinateAt(QPointF widgetPoint) const;
    QPointF widgetPointOf(double latitude, double longitude) const;

    // Asks for one tile of a layer ("base" or "seamark"); `tileReady` or `tileFailed` follows.
    void requestTile(const QString &layer, int zoom, int x, int y);
    bool hasTile(const QString &layer, int zoom, int x, int y) const;
    // Puts a picture among the tiles at hand, as a reply would (benchmarks draw without a server).
    void setTile(const QString &layer, int zoom, int x, int y, const QImage &tile);
    QNetworkDiskCache *diskCache() const { return m_diskCache; }
    // For the benchmark: draws into `painter` as a paint event would.
    void render(QPainter &painter);

signals:
    void clicked(double latitude, double longitude);
    void tileReady(const QString &layer, int zoom, int x, int y);
    void tileFailed(const QString &layer, int zoom, int x, int y, int status);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    static QString key(const QString &layer, int zoom, int x, int y);
    // The region asked for before the view was on screen, now that it has its size.
    void applyPendingRegion();
    void drawGrid(QPainter &painter, QPointF topLeft);
    void drawLayer(QPainter &painter, const QString &layer, QPointF topLeft);
    void drawRoute(QPainter &painter);
    // The line and the pins, where drawRoute stamps them from.
    void paintRoute(QPainter &painter, qreal ratio);
    void tileArrived(QNetworkReply *reply, const QString &layer, int zoom, int x, int y);

    QString m_tileBase;
    QString m_imageryBase;
    MapType m_mapType = MapType::hybrid;
    double m_latitude = 25.7617;
    double m_longitude = -80.1918;
    int m_zoom = 7;
    std::optional<double> m_pendingSpan = 4.0;
    QList<std::pair<double, double>> m_pendingPoints;
    bool m_seamarks = true;
    QList<Waypoint> m_route;
    std::optional<std::pair<double, double>> m_picked;
    QNetworkAccessManager *m_network;
    QNetworkDiskCache *m_diskCache;
    QCache<QString, QImage> m_tiles;
    QSet<QString> m_inFlight;
    QSet<QString> m_failed;
    QHash<int, QImage> m_pins; // by number, 0 for the picked point
    QString m_pinLook;
    // The route drawn once for a view and stamped while the view stays: its line takes most of a
    // paint, and the chart paints again for every tile that arrives. What it was drawn for, and
    // where it goes.
    struct RouteLayer {
        double latitude = 0, longitude = 0;
        int zoom = 0;
        QSize size;
        qreal ratio = 0;
        quint64 route = 0;
        std::optional<std::pair<double, double>> picked;
        QRgb line = 0, pin = 0;
        friend bool operator==(const RouteLayer &, const RouteLayer &) = default;
    };
    RouteLayer m_routeLayerOf;
    QImage m_routeLayer;
    QPoint m_routeLayerAt;
    quint64 m_routeRevision = 1; // counts the routes set
    std::optional<QPointF> m_pressAt;
    QPointF m_lastDrag;
    bool m_dragged = false;
};
