#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>

#include <functional>

class QAbstractButton;

// One task photo as a 120 x 90 thumbnail: the picture fills the frame (aspect kept, overflow cut
// off) inside a rounded, outlined and shadowed rectangle, with a delete cross over its top-right
// corner. A click on the picture runs onTap; the cross runs onDelete at once, without asking.
//
// Bytes that do not decode as a picture give an empty, hidden widget. The widget only reports the
// clicks; it never changes the photo list or the task itself.
class PhotoThumbnailView : public QWidget {
    Q_OBJECT
public:
    // The picture's frame, and the room around it that the shadow needs.
    static constexpr int pictureWidth = 120;
    static constexpr int pictureHeight = 90;
    static constexpr int shadowMargin = 3;

    PhotoThumbnailView(
        QByteArray data, std::function<void()> onTap, std::function<void()> onDelete, QWidget *parent = nullptr);

    const QByteArray &data() const { return m_data; }
    bool hasPicture() const { return !m_image.isNull(); }
    QAbstractButton *deleteButton() const { return m_deleteButton; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRect pictureRect() const;

    QByteArray m_data;
    QImage m_image;
    std::function<void()> m_onTap;
    std::function<void()> m_onDelete;
    QAbstractButton *m_deleteButton = nullptr;
    bool m_pressedOnPicture = false;
};
