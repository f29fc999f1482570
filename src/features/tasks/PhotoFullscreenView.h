#pragma once

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QList>

class QAbstractButton;
class QLabel;

// A sheet that shows a task's photos one at a time, large, on black: previous and next buttons
// (with two or more photos), a "n / total" counter and a close button. Left and right arrow keys
// move like the buttons; Escape closes.
//
// It shows a copy of the photos taken when it was opened and never changes them; moving stops at
// the first and the last photo, it does not wrap.
class PhotoFullscreenView : public QDialog {
    Q_OBJECT
public:
    PhotoFullscreenView(QList<QByteArray> photos, int startIndex, QWidget *parent = nullptr);

    int currentIndex() const { return m_currentIndex; }
    const QList<QByteArray> &photos() const { return m_photos; }

    void showPrevious();
    void showNext();

    QAbstractButton *previousButton() const { return m_previousButton; }
    QAbstractButton *nextButton() const { return m_nextButton; }
    QAbstractButton *closeButton() const { return m_closeButton; }
    QLabel *counterLabel() const { return m_counter; }

signals:
    void currentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setCurrentIndex(int index);
    void refresh();
    void placeControls();

    QList<QByteArray> m_photos;
    int m_currentIndex = 0;
    QImage m_currentImage; // the decoded current photo; null when its bytes are no picture
    QAbstractButton *m_previousButton = nullptr;
    QAbstractButton *m_nextButton = nullptr;
    QAbstractButton *m_closeButton = nullptr;
    QLabel *m_counter = nullptr;
};
