#pragma once

#include <QDBusConnection>
#include <QObject>

#include <functional>

// The session bus as the window's thread reaches it.
//
// Connecting to the bus waits for the bus daemon to answer, for as long as it takes (for ever,
// when it is frozen), so the connection is made on a thread of its own, once per process; the
// window's thread asks for it with whenConnected() and goes on. Once connected it only sends
// calls without waiting for their answers (QDBusConnection::asyncCall, QDBusPendingCallWatcher),
// which come back through its event loop however late. Code on the window's thread never calls
// QDBusConnection::sessionBus() itself: that call connects, and waits, when nothing has yet.
namespace SessionBus {

// Calls `ready` on the application's thread, while `context` lives, with the session bus once
// connecting to it has been tried (not connected: there is none, or it refused the connection);
// on the next turn of the event loop when that is known already.
void whenConnected(QObject *context, std::function<void(QDBusConnection bus)> ready);

// Whether the connection has been asked for and the bus has not answered yet. The process then
// ends without waiting for the thread that waits for it (Qt's own bus thread waits too, and would
// hold the process's end until the bus answers).
bool isStillConnecting();

} // namespace SessionBus
