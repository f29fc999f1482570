#include "platform/AppPaths.h"

#include <QDir>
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
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    dir = QDir(dir).absolutePath();
    QDir().mkpath(dir);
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
