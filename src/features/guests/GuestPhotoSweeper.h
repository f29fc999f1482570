#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUuid>

class AppViewModel;

// Lets a guest photo removed on another device leave this one too: when a pulled guest no longer
// names the cloud photo it named before, its local photo file is deleted and its downloaded
// copy dropped, so the removed picture is neither shown nor kept in the local copy. Changes made
// on this device are left alone (the guest form removes its own files when it saves).
class GuestPhotoSweeper : public QObject {
    Q_OBJECT
public:
    explicit GuestPhotoSweeper(AppViewModel &vm, QObject *parent = nullptr);

private:
    void remember();
    void sweep(int first, int last);

    AppViewModel &m_vm;
    QHash<QUuid, QString> m_paths; // each guest's photo path when last seen
};
