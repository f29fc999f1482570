// Every test program runs in a home of its own. Before main() starts, HOME and the XDG data,
// config, cache and state folders are pointed into a fresh temporary folder, which is removed
// when the program ends: a test never reads or writes the home of whoever runs it, no two tests
// (nor a test and its second run in another locale) share a file, and a run leaves nothing for
// the next. Processes a test starts (the server, the application) inherit the same home.
//
// Linked into every test program as an object file, so that nothing needs to call it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

class TestHome {
public:
    TestHome() : m_folder(QDir::tempPath() + QStringLiteral("/corvanta-test-home-XXXXXX"))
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
    }

private:
    static void point(const char *variable, const QString &folder)
    {
        QDir().mkpath(folder);
        qputenv(variable, QFile::encodeName(folder));
    }

    QTemporaryDir m_folder;
};

const TestHome home;

} // namespace
