#include "SmallScreen.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

namespace SmallScreen {

void prepare()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        // Written into the test's own home (tests/TestHome.cpp), whose path holds no ':', at which
        // the platform's arguments are split.
        const QString file = QDir(qEnvironmentVariable("HOME")).filePath(QStringLiteral("small-screen.json"));
        QFile config(file);
        if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write the screen's configuration %s", qPrintable(file));
        config.write(R"({"windowFrameMargins": true, "screens": [{"name": "laptop", "x": 0, "y": 0,
            "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        config.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file));
    }
    qputenv("QT_SCALE_FACTOR", "1.25");
}

} // namespace SmallScreen
