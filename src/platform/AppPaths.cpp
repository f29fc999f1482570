#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppPaths {

namespace {
QString &chosenDir()
{
    static QString dir;
    return dir;
}

QString optionValue(const QStringList &arguments, const QString &name)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (arg == name && i + 1 < arguments.size())
            return arguments[i + 1];
        if (arg.startsWith(name + u'='))
            return arg.mid(name.size() + 1);
    }
    return {};
}
} // namespace

QString configureDataDir(const QStringList &arguments)
{
    QString dir = optionValue(arguments, QStringLiteral("--data-dir"));
    if (dir.isEmpty())
        dir = qEnvironmentVariable(dataDirEnvironmentVariable);
    const QString defaultDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty())
        dir = defaultDir;
    dir = QDir(dir).absolutePath();
    // The folder holds the user's records, settings and session: only the user may enter it. A
    // folder chosen on the command line that already exists keeps its mode; it may be shared on
    // purpose.
    const bool ours = !QFileInfo::exists(dir) || dir == QDir(defaultDir).absolutePath();
    QDir().mkpath(dir);
    if (ours)
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    chosenDir() = dir;
    return dir;
}

QString dataDir()
{
    if (chosenDir().isEmpty())
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return chosenDir();
}

QString userDefaultsPath()
{
    return QDir(dataDir()).filePath(QStringLiteral("defaults.sqlite"));
}

} // namespace AppPaths
