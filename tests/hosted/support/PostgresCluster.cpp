#include "PostgresCluster.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QStandardPaths>
#include <QThread>
#include <QVersionNumber>

#include <memory>

#include <csignal>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int port = 5432; // only names the socket file inside the private folder

QString findBinDir()
{
    const QString configured = qEnvironmentVariable("CORVANTA_POSTGRES_BINDIR");
    if (!configured.isEmpty())
        return configured;
    QString best;
    QVersionNumber bestVersion;
    const QDir versions(u"/usr/lib/postgresql"_s);
    for (const QString &entry : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QVersionNumber version = QVersionNumber::fromString(entry);
        const QString bin = versions.filePath(entry + u"/bin"_s);
        if (!version.isNull() && version > bestVersion && QFileInfo(bin + u"/postgres"_s).isExecutable()) {
            best = bin;
            bestVersion = version;
        }
    }
    if (!best.isEmpty())
        return best;
    const QString onPath = QStandardPaths::findExecutable(u"postgres"_s);
    return onPath.isEmpty() ? QString() : QFileInfo(onPath).absolutePath();
}

QString readLog(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

} // namespace

PostgresCluster::~PostgresCluster()
{
    stop();
}

QPair<QString, QStringList> PostgresCluster::asClusterUser(const QString &program, const QStringList &arguments) const
{
    const QString setpriv = QStandardPaths::findExecutable(u"setpriv"_s);
    if (setpriv.isEmpty())
        return {program, arguments};
    // setpriv replaces itself with the program, which the kernel stops when this process ends.
    QStringList wrapped {u"--pdeathsig"_s, u"SIGQUIT"_s};
    if (m_switchUser)
        wrapped << u"--reuid=%1"_s.arg(m_uid) << u"--regid=%1"_s.arg(m_gid) << u"--clear-groups"_s;
    wrapped << u"--"_s << program << arguments;
    return {setpriv, wrapped};
}

bool PostgresCluster::runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(m_folder);
    const auto [program, programArguments] = asClusterUser(m_binDir + u'/' + tool, arguments);
    process.start(program, programArguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_problem = tool + u" failed: "_s + process.errorString() + u'\n' + QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

bool PostgresCluster::start()
{
    m_binDir = findBinDir();
    if (m_binDir.isEmpty() || !QFileInfo(m_binDir + u"/initdb"_s).isExecutable()) {
        m_problem = u"no PostgreSQL server found (install Debian's postgresql package, or set "
                    "CORVANTA_POSTGRES_BINDIR)"_s;
        return false;
    }
    m_switchUser = ::geteuid() == 0;
    if (m_switchUser) {
        const passwd *user = ::getpwnam("postgres");
        if (!user)
            user = ::getpwnam("nobody");
        if (!user) {
            m_problem = u"running as root, and neither a postgres nor a nobody user exists to run PostgreSQL as"_s;
            return false;
        }
        m_uid = user->pw_uid;
        m_gid = user->pw_gid;
    }
    // Under root the folder must be reachable by the cluster's user: the shared /tmp, not a
    // private TMPDIR. A short path also keeps the socket's name within its limit.
    const QString base = m_switchUser ? u"/tmp"_s : QDir::tempPath();
    m_dir = std::make_unique<QTemporaryDir>(base + u"/corvanta-pg-XXXXXX"_s);
    if (!m_dir->isValid()) {
        m_problem = u"cannot create a temporary folder: "_s + m_dir->errorString();
        return false;
    }
    m_folder = m_dir->path();
    if (m_switchUser && ::chown(QFile::encodeName(m_folder).constData(), m_uid, m_gid) != 0) {
        m_problem = u"cannot hand the temporary folder to the cluster's user"_s;
        return false;
    }
    if (!runTool(u"initdb"_s,
            {u"--pgdata=data"_s, u"--username=postgres"_s, u"--auth=trust"_s, u"--encoding=UTF8"_s, u"--locale=C"_s,
                u"--no-sync"_s}))
        return false;

    // The server's log goes to a file: a pipe nobody reads would stall it once full. The errors
    // the tests provoke on purpose are not logged.
    const QString log = m_folder + u"/server.log"_s;
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    m_server.setStandardOutputFile(log);
    m_server.setWorkingDirectory(m_folder);
    const auto [program, arguments] = asClusterUser(m_binDir + u"/postgres"_s,
        {u"-D"_s, m_folder + u"/data"_s, u"-k"_s, m_folder, u"-p"_s, QString::number(port), u"-c"_s,
            u"listen_addresses="_s, u"-c"_s, u"fsync=off"_s, u"-c"_s, u"synchronous_commit=off"_s, u"-c"_s,
            u"full_page_writes=off"_s, u"-c"_s, u"shared_buffers=16MB"_s, u"-c"_s, u"max_connections=20"_s, u"-c"_s,
            u"TimeZone=UTC"_s, u"-c"_s, u"statement_timeout=20s"_s, u"-c"_s, u"log_min_messages=fatal"_s, u"-c"_s,
            u"log_min_error_statement=panic"_s});
    m_server.start(program, arguments);
    if (!m_server.waitForStarted(10000)) {
        m_problem = u"postgres did not start: "_s + m_server.errorString();
        return false;
    }
    // Ready once a connection succeeds.
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (m_server.state() == QProcess::NotRunning) {
            m_problem = u"postgres stopped at once:\n"_s + readLog(log);
            return false;
        }
        {
            QSqlDatabase db = connect(u"corvanta-pg-probe"_s);
            const bool open = db.isOpen();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(u"corvanta-pg-probe"_s);
            if (open)
                return true;
        }
        m_server.waitForFinished(100);
    }
    m_problem = u"postgres did not accept connections:\n"_s + readLog(log);
    return false;
}

QSqlDatabase PostgresCluster::connect(const QString &connectionName, const QString &database) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, connectionName);
    db.setHostName(m_folder);
    db.setPort(port);
    db.setUserName(u"postgres"_s);
    db.setDatabaseName(database);
    db.open();
    return db;
}

void PostgresCluster::stop()
{
    if (m_server.state() != QProcess::NotRunning) {
        // An immediate shutdown: nothing of the cluster is kept.
        ::kill(static_cast<pid_t>(m_server.processId()), SIGQUIT);
        if (!m_server.waitForFinished(10000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
    m_dir.reset();
}
