#pragma once

#include <QByteArray>
#include <QtGlobal>

// Benchmarks run on build machines without a display: draw offscreen unless the caller asked for a
// platform (QT_QPA_PLATFORM=xcb to watch one). Call before constructing the application object.
inline void useOffscreenUnlessAsked()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
