// Every test program runs in a home of its own. Before main() starts, HOME and the XDG data,
// config, cache and state folders are pointed into a fresh temporary folder, which is removed
// when the program ends: a test never reads or writes the home of whoever runs it, no two tests
// (nor a test and its second run in another locale) share a file, and a run leaves nothing for
// the next. Processes a test starts (the server, the application) inherit the same home. The
// home of a test that crashed cannot be removed at its end; the next test program removes it.
//
// Linked into every test program as an object file, so that nothing needs to call it.

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <signal.h>
#include <unistd.h>

namespace {

const QString prefix = QStringLiteral("corvanta-test-home-");

class TestHome {
public:
    TestHome() : m_folder(QDir::tempPath() + u'/' + prefix + QString::number(::getpid()) + QStringLiteral("-XXXXXX"))
    {
        if (!m_folder.isValid()) {
            std::fprintf(stderr, "no home folder of its own for the test: %s\n", qPrintable(m_folder.errorString()));
            std::abort();
        }
        const QString home = m_folder.path();
        point("HOME", home);
        point("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
        point("XDG_STATE_HOME", home + QStringLiteral("/.local/state"));
        point("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
        point("XDG_CACHE_HOME", home + QStringLiteral("/.cache"));
        removeHomesOfCrashedTests();
    }

private:
    static void point(const char *variable, const QString &folder)
    {
        QDir().mkpath(folder);
        qputenv(variable, QFile::encodeName(folder));
    }

    // A home whose program is gone and that is older than any test may run.
    static void removeHomesOfCrashedTests()
    {
        const QDateTime longAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
        const QDir temp(QDir::tempPath());
        for (const QFileInfo &folder : temp.entryInfoList({prefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool known = false;
            const pid_t owner = pid_t(folder.fileName().mid(prefix.size()).section(u'-', 0, 0).toLongLong(&known));
            if (!known || owner <= 0 || folder.lastModified().toUTC() > longAgo)
                continue;
            if (::kill(owner, 0) == -1 && errno == ESRCH)
                QDir(folder.filePath()).removeRecursively();
        }
    }

    QTemporaryDir m_folder;
};

const TestHome home;

} // namespace
