/*
 * Works out the cloud's address and anonymous key from the command line, the environment and
 * defaults. fromSettings() does the lookup and collects problems as text; current() runs it on
 * first use, logs those problems and keeps the result in one process-wide slot. setCurrent() fills
 * the same slot, and when it is called first the lookup never happens.
 */
#include "cloud/CloudConfig.h"

#include "cloud/SyncLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

std::optional<QString> readKeyFile(const QString &path, QStringList *problems)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (problems)
            problems->append(u"cannot read the anonymous key file %1: %2"_s.arg(path, file.errorString()));
        return std::nullopt;
    }
    // Trimmed because key files usually end in a line break, which would otherwise become part of
    // the key.
    return QString::fromUtf8(file.readAll()).trimmed();
}

std::optional<CloudConfig> &currentSlot()
{
    static std::optional<CloudConfig> config;
    return config;
}

} // namespace

QString CloudConfig::defaultAnonKeyFile(const QProcessEnvironment &environment)
{
    QString dataDir = environment.value(u"CORVANTA_CLOUD_DATA"_s);
    // A variable that is set but empty counts as unset.
    if (dataDir.isEmpty()) {
        const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        dataDir = QDir(generic).filePath(u"corvanta-cloud"_s);
    }
    return QDir(dataDir).filePath(u"anon.key"_s);
}

CloudConfig CloudConfig::fromSettings(
    const QStringList &arguments, const QProcessEnvironment &environment, QStringList *problems)
{
    CloudConfig config;
    // An option given as "--cloud-url=" yields an empty text, not an absent one, so it skips the
    // environment variable and ends at the default.
    QString url = commandLineOption(arguments, u"--cloud-url"_s).value_or(environment.value(u"CORVANTA_CLOUD_URL"_s));
    if (url.isEmpty())
        url = defaultProjectURL;
    while (url.endsWith(u'/'))
        url.chop(1);
    config.projectURL = url;

    // The first source present decides, even if it yields nothing: an unreadable --anon-key-file
    // leaves the key empty instead of trying the variables. Likewise CORVANTA_ANON_KEY set to an
    // empty text still hides CORVANTA_ANON_KEY_FILE.
    if (auto file = commandLineOption(arguments, u"--anon-key-file"_s))
        config.anonKey = readKeyFile(*file, problems).value_or(QString());
    else if (environment.contains(u"CORVANTA_ANON_KEY"_s))
        config.anonKey = environment.value(u"CORVANTA_ANON_KEY"_s).trimmed();
    else if (environment.contains(u"CORVANTA_ANON_KEY_FILE"_s))
        config.anonKey = readKeyFile(environment.value(u"CORVANTA_ANON_KEY_FILE"_s), problems).value_or(QString());
    else
        config.anonKey = readKeyFile(defaultAnonKeyFile(environment), problems).value_or(QString());
    return config;
}

const CloudConfig &CloudConfig::current()
{
    auto &slot = currentSlot();
    if (!slot) {
        QStringList problems;
        // arguments() needs an application object. A first call made before one exists uses the
        // environment alone, and that result stays until setCurrent().
        const QStringList arguments = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
        slot = fromSettings(arguments, QProcessEnvironment::systemEnvironment(), &problems);
        for (const QString &problem : problems)
            qCWarning(syncLog).noquote() << u"⚠️ "_s + problem;
    }
    return *slot;
}

void CloudConfig::setCurrent(CloudConfig config)
{
    // Replaces the value inside the slot, so a reference obtained from current() shows the new
    // settings afterwards.
    currentSlot() = std::move(config);
}

std::optional<QString> commandLineOption(const QStringList &arguments, const QString &name)
{
    std::optional<QString> found;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // The value is skipped with ++i and so is never taken for an option itself. A name
        // standing last has no value and is ignored.
        if (arg == name && i + 1 < arguments.size())
            found = arguments.at(++i);
        else if (arg.startsWith(name + u'='))
            found = arg.mid(name.size() + 1);
    }
    return found;
}
