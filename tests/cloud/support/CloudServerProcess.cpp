/*
 * Runs the server binary as a child process for tests. Starting first runs the binary once to add
 * a user, then launches it again on the same data folder and scans its standard output for the
 * address it listens on. The anon key is read from that folder once the address appears. Failures
 * leave their reason in m_why and return false.
 */
#include "CloudServerProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

CloudServerProcess::~CloudServerProcess()
{
    // This runs before the members are destroyed, so the server is asked to stop, and killed after
    // three seconds if needed, while its temporary folder still exists.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QString CloudServerProcess::binary()
{
    const QString fromEnvironment = qEnvironmentVariable("CORVANTA_CLOUD_SERVER");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QCoreApplication::applicationDirPath() + u"/../server/corvanta-cloud"_s;
}

bool CloudServerProcess::addUser(const QString &email, const QString &password)
{
    const QString program = binary();
    if (!QFileInfo(program).isExecutable()) {
        m_why = u"no corvanta-cloud at "_s + program;
        return false;
    }
    QProcess add;
    add.start(program, {u"--data"_s, m_dir.path(), u"--add-user"_s, email});
    // The password goes in as one line on standard input, and closing the channel signals the end
    // of input.
    add.write(password.toUtf8() + '\n');
    add.closeWriteChannel();
    if (!add.waitForFinished(15000) || add.exitCode() != 0) {
        m_why = u"--add-user failed: "_s + QString::fromUtf8(add.readAllStandardError());
        return false;
    }
    return true;
}

bool CloudServerProcess::start(const QString &email, const QString &password, const QStringList &options)
{
    const QString program = binary();
    if (!addUser(email, password))
        return false;
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // Port 0 lets the system choose a free port, so the real one has to be read from the output.
    m_process.start(program, QStringList {u"--data"_s, m_dir.path(), u"--port"_s, u"0"_s} + options);
    static const QRegularExpression listening(uR"(listening on (http://\S+))"_s);
    QByteArray output;
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        // Short waits let the loop recheck the 15-second limit and notice a server that exits
        // early.
        m_process.waitForReadyRead(200);
        output += m_process.readAllStandardOutput();
        const auto match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            m_url = match.captured(1);
            QFile key(m_dir.filePath(u"anon.key"_s));
            if (!key.open(QIODevice::ReadOnly)) {
                m_why = u"no anon.key"_s;
                return false;
            }
            m_anonKey = QString::fromUtf8(key.readAll()).trimmed();
            return true;
        }
    }
    m_why = u"the server did not start: "_s + QString::fromUtf8(output + m_process.readAllStandardError());
    return false;
}
