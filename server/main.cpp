// corvanta-cloud: the local cloud server. See ServerSettings::usage() for the command line.

#include "CloudDatabase.h"
#include "CloudServer.h"
#include "Crypto.h"
#include "Jwt.h"
#include "ServerContext.h"
#include "Values.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonObject>
#include <QSaveFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Writes a file that only its owner may read; the permissions are set before any byte is written.
bool writePrivateFile(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(ownerOnly);
    file.write(content);
    return file.commit() && QFile::setPermissions(path, ownerOnly);
}

QByteArray loadOrCreateSecret(const QString &dir, bool *created)
{
    const QString path = dir + u"/jwt-secret"_s;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray secret = QByteArray::fromBase64(file.readAll().trimmed());
        if (secret.size() >= 32) {
            *created = false;
            return secret;
        }
        return {};
    }
    const QByteArray secret = Crypto::randomBytes(64);
    if (!writePrivateFile(path, secret.toBase64() + '\n'))
        return {};
    *created = true;
    return secret;
}

void fail(const QString &message)
{
    std::fprintf(stderr, "corvanta-cloud: %s\n", qPrintable(message));
}

int addUser(ServerContext &context, const QString &email)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        fail(u"cannot read standard input"_s);
        return 1;
    }
    QString password = QString::fromUtf8(input.readAll());
    while (password.endsWith(u'\n') || password.endsWith(u'\r'))
        password.chop(1);
    QString passwordFile;
    if (password.isEmpty()) {
        password = Crypto::randomToken(18);
        QString safe = email.trimmed().toLower();
        for (QChar &c : safe)
            if (!c.isLetterOrNumber() && c != u'.' && c != u'-' && c != u'_' && c != u'@')
                c = u'_';
        passwordFile = QDir(context.settings().dataDir).absoluteFilePath(u"password-"_s + safe + u".txt"_s);
        if (!writePrivateFile(passwordFile, password.toUtf8() + '\n')) {
            fail(u"cannot write the password file"_s);
            return 1;
        }
    } else if (password.size() < 6) {
        fail(u"the password must have at least 6 characters"_s);
        return 1;
    }
    if (!email.contains(u'@')) {
        fail(u"not an e-mail address"_s);
        return 1;
    }
    bool failed = false;
    const auto user = context.users().createUser(
        email, Crypto::hashPassword(password), UserStore::Confirmation::Confirmed, QJsonObject {}, &failed);
    if (!user) {
        if (!passwordFile.isEmpty())
            QFile::remove(passwordFile);
        fail(failed ? u"the user could not be stored"_s : u"a user with this e-mail already exists"_s);
        return 1;
    }
    std::printf("created user %s (%s)\n", qPrintable(user->email), qPrintable(user->id));
    if (!passwordFile.isEmpty())
        std::printf("password written to %s\n", qPrintable(passwordFile));
    std::fflush(stdout);
    return 0;
}

// Takes the data folder for this process alone, for as long as it runs (the lock goes with the
// process, however it ends): a second server on the same folder would take uploads into the
// folder the first sweeps, and each would sweep the other's. Returns the lock's descriptor, or -1
// with the reason.
int lockDataFolder(const QString &dir, QString *error)
{
    const QByteArray path = QFile::encodeName(dir + u"/server.lock"_s);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = u"cannot open the data folder's lock file: "_s + QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(fd);
        *error = reason == EWOULDBLOCK
            ? u"another corvanta-cloud is serving the data folder "_s + dir
                + u"; stop it first, or give this one another folder"_s
            : u"cannot lock the data folder: "_s + QString::fromLocal8Bit(std::strerror(reason));
        return -1;
    }
    return fd;
}

// Every connection and every worker's database connection holds descriptors: take what the system
// allows. Returns the limit in force.
qint64 raiseOpenFileLimit()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur == RLIM_INFINITY ? 1 << 20 : qint64(limit.rlim_cur);
}

} // namespace

int main(int argc, char *argv[])
{
    // Everything the server creates (database, objects, key files) is for its owner only.
    ::umask(077);
    // Request bodies of a megabyte or more are mapped on their own and given back to the system
    // when they are freed, instead of staying in the heap after a large request.
    ::mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    // A client that goes away mid-reply is a failed send, not the end of the process.
    std::signal(SIGPIPE, SIG_IGN);
    // SQLite's count of the memory it holds takes one lock, shared by every thread, on each of its
    // allocations; nothing here reads the count, and with many threads reading rows at once the
    // lock is where they wait. Set before anything opens a database.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"corvanta-cloud"_s);

    const QStringList arguments = app.arguments().mid(1);
    if (arguments.contains(u"--help"_s) || arguments.contains(u"-h"_s)) {
        std::fputs(qPrintable(ServerSettings::usage()), stdout);
        return 0;
    }
    ServerSettings settings;
    if (const auto error = ServerSettings::parse(arguments, settings)) {
        fail(*error);
        std::fputs(qPrintable(ServerSettings::usage()), stderr);
        return 2;
    }
    if (!Crypto::initialise()) {
        fail(u"libsodium could not start"_s);
        return 1;
    }
    QDir dir;
    if (!dir.mkpath(settings.dataDir)) {
        fail(u"cannot create the data folder"_s);
        return 1;
    }
    settings.dataDir = QFileInfo(settings.dataDir).absoluteFilePath();
    // Rows hold personal data: the folder is for its owner only.
    QFile::setPermissions(settings.dataDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Adding a user beside a running server only writes to the database, which has locks of its own.
    // The lock's descriptor stays open until the process ends.
    QString error;
    if (!settings.addUserEmail && lockDataFolder(settings.dataDir, &error) < 0) {
        fail(error);
        return 1;
    }

    bool createdSecret = false;
    const QByteArray secret = loadOrCreateSecret(settings.dataDir, &createdSecret);
    if (secret.isEmpty()) {
        fail(u"cannot read or create the signing secret"_s);
        return 1;
    }
    const QString anonPath = settings.dataDir + u"/anon.key"_s;
    if (createdSecret || !QFile::exists(anonPath)) {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const QByteArray anonKey = Jwt(secret).sign(QJsonObject {{"iss"_L1, "corvanta-cloud"_L1},
            {"role"_L1, "anon"_L1}, {"iat"_L1, now}, {"exp"_L1, now + 10LL * 365 * 24 * 3600}});
        if (!writePrivateFile(anonPath, anonKey + '\n')) {
            fail(u"cannot write anon.key"_s);
            return 1;
        }
    }
    QFile anonFile(anonPath);
    anonFile.open(QIODevice::ReadOnly);
    const QString anonKey = QString::fromLatin1(anonFile.readAll().trimmed());

    CloudDatabase database;
    database.setBusyTimeout(int(qMin<qint64>(settings.busyTimeoutMs, 600000)));
    if (!database.open(settings.dataDir + u"/cloud.sqlite3"_s, &error)) {
        fail(u"cannot open the database: "_s + error);
        return 1;
    }

    if (settings.addUserEmail) {
        ServerContext context(settings, database, secret, anonKey, QString());
        return addUser(context, *settings.addUserEmail);
    }

    QHostAddress address;
    if (!address.setAddress(settings.host)) {
        fail(u"--host must be an IP address"_s);
        return 2;
    }
    const qint64 openFiles = raiseOpenFileLimit();
    HttpLimits limits;
    limits.maxJsonBytes = settings.maxJsonBytes;
    limits.maxObjectBytes = settings.maxObjectBytes;
    limits.idleTimeoutMs = int(qMin<qint64>(settings.idleTimeoutSeconds, 24 * 3600) * 1000);
    limits.bodyGraceMs = int(qMin<qint64>(settings.bodyGraceSeconds, 24 * 3600) * 1000);
    limits.bodyMinBytesPerSecond = settings.bodyMinRate;
    limits.bodyRateWindowMs = qMin<qint64>(settings.bodyRateWindowSeconds, 24 * 3600) * 1000;
    limits.bodyMaxMs = qMin<qint64>(settings.bodyMaxSeconds, 7 * 24 * 3600) * 1000;
    limits.uploadFolder = settings.dataDir + u"/objects"_s;
    // Half the descriptors for connections leaves room for the database, the objects and the rest.
    ConnectionLimits connections;
    connections.total = int(settings.maxConnections.value_or(std::clamp<qint64>(openFiles / 2, 8, 512)));
    connections.perAddress = int(std::min<qint64>(settings.maxConnectionsPerAddress, connections.total));

    // The base URL names the port, which is known once listening: the context comes first and
    // learns it right after.
    ServerContext context(settings, database, secret, anonKey, QString());
    CloudServer server(context, limits, connections);
    if (!server.listen(address, settings.port, &error)) {
        fail(u"cannot listen: "_s + error);
        return 1;
    }
    const QString host
        = address.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + settings.host + u']' : settings.host;
    const QString base = u"http://"_s + host + u':' + QString::number(server.port());
    context.setBaseUrl(base);
    context.users().purgeExpired();

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        fail(u"cannot set up signal handling"_s);
        return 1;
    }
    QSocketNotifier notifier(signalPipe[1], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    std::printf("listening on %s\n", qPrintable(base));
    std::fflush(stdout);
    const int status = app.exec();
    // Every request commits before it is answered; the ones being handled finish first. The
    // database closes last and checkpoints the write-ahead log.
    server.stop();
    return status;
}
