#pragma once

#include <QProcess>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A private PostgreSQL server for one test run: a cluster initialised in a temporary folder,
// reachable only through a Unix socket in that folder, stopped and removed when this object goes
// (and stopped by the kernel should the test process die first).
//
// PostgreSQL refuses to run as root, so under root (as CI runs the tests) the cluster belongs to
// the "postgres" system user that Debian's package creates, else to "nobody". The binaries are
// CORVANTA_POSTGRES_BINDIR's, else the newest /usr/lib/postgresql/<version>/bin, else the PATH's.
class PostgresCluster {
public:
    PostgresCluster() = default;
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster &) = delete;
    PostgresCluster &operator=(const PostgresCluster &) = delete;

    // False when no server could be started; problem() then says why.
    bool start();
    QString problem() const { return m_problem; }

    // A new connection as the cluster's superuser, already open (check isOpen()).
    QSqlDatabase connect(const QString &connectionName, const QString &database = QStringLiteral("postgres")) const;

private:
    bool runTool(const QString &tool, const QStringList &arguments);
    void stop();
    // The command line that runs `program` as the cluster's user, bound to this process's life.
    QPair<QString, QStringList> asClusterUser(const QString &program, const QStringList &arguments) const;

    QString m_binDir;
    QString m_folder; // holds data/ and the socket
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_server;
    unsigned m_uid = 0;
    unsigned m_gid = 0;
    bool m_switchUser = false;
    QString m_problem;
};
