#pragma once

#include <QByteArray>
#include <QList>
#include <QWidget>

class QHBoxLayout;

// One row of square photo thumbnails followed by an "Add" tile, as the task sheets show the photos
// they collect. It only shows and asks: removing a photo or adding some is reported through the
// signals, and the owner decides (and may refuse) what happens to its photo list.
//
// Bytes that do not decode as a picture get no thumbnail, but keep their position: the index a
// remove reports is always the position in the list given to setPhotos().
class PhotoStrip : public QWidget {
    Q_OBJECT
public:
    PhotoStrip(int tileSize, int cornerRadius, QWidget *parent = nullptr);

    void setPhotos(const QList<QByteArray> &photos);
    // How many thumbnails are drawn (photos that decode).
    int thumbnailCount() const;

signals:
    void addRequested();
    void removeRequested(int index);

private:
    int m_tileSize;
    int m_radius;
    QHBoxLayout *m_row;
    QWidget *m_addTile;
    QList<QWidget *> m_thumbnails;
};
