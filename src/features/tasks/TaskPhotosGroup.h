#pragma once

#include "features/tasks/TaskGroupBox.h"

#include <QByteArray>
#include <QList>

class PhotoCountBadge;
class PhotoThumbnailView;
class QLabel;
class QPushButton;

// The "Photos" group of the task detail sheet: the empty state or a grid of thumbnails, the
// count badge, the "Add Photos" button and, when saving photos failed, a line saying so.
//
// It only shows a photo list and reports what the user asks for (add, open, remove by position);
// the owner changes the list and decides what the member may do.
class TaskPhotosGroup : public TaskGroupBox {
    Q_OBJECT
public:
    explicit TaskPhotosGroup(QWidget *parent = nullptr);

    void setPhotos(const QList<QByteArray> &photos);
    // Whether adding and removing are offered at all (the member's right to edit).
    void setEditable(bool editable);
    // While the stored photos are still being read, adding and removing wait.
    void setBusy(bool busy);
    void setErrorText(const QString &text);

    QList<PhotoThumbnailView *> thumbnails() const { return m_thumbnails; }
    QPushButton *addButton() const { return m_addButton; }
    PhotoCountBadge *countBadge() const { return m_badge; }
    QWidget *emptyState() const { return m_emptyState; }
    QLabel *errorLabel() const { return m_error; }

signals:
    void addRequested();
    void openRequested(int index);
    void removeRequested(int index);

private:
    void applyControlState();

    PhotoCountBadge *m_badge;
    QWidget *m_emptyState;
    QWidget *m_grid;
    QPushButton *m_addButton;
    QLabel *m_error;
    QList<PhotoThumbnailView *> m_thumbnails;
    bool m_editable = true;
    bool m_busy = false;
};
