#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

// A square photo tile: the picture at `path`, read and decoded off the GUI thread when the tile is
// first shown, filling the tile under rounded corners. Without a path, or until (unless) the
// picture decodes, a grey tile with the "photo" symbol stands in and ignores clicks. A click on a
// shown picture emits clicked(); the optional remove mark emits removeClicked().
class YardReportPhotoThumb : public QWidget {
    Q_OBJECT
public:
    // `side` 100 for the detail views, 72 in an editing section; `radius` its corner radius.
    explicit YardReportPhotoThumb(
        std::optional<QString> path, int side = 100, double radius = 8, QWidget *parent = nullptr);

    void setRemovable(bool removable);
    bool hasPicture() const { return !m_image.isNull(); }
    const std::optional<QString> &path() const { return m_path; }
    QSize sizeHint() const override;

signals:
    void clicked();
    void removeClicked();
    void pictureLoaded();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRectF tileRect() const;
    QRectF removeRect() const;

    std::optional<QString> m_path;
    int m_side;
    double m_radius;
    bool m_removable = false;
    bool m_loadStarted = false;
    QImage m_image;
};
