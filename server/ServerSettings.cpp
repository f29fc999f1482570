/*
 * Fills the settings from the environment first and the command line second, so an option wins
 * over its variable, and what neither sets keeps the default from the struct. Parsing stops at the
 * first error and returns its message, by which time earlier options are already stored, so the
 * settings are not to be used after a failure. The administrator key file is read last, once it is
 * settled which path applies.
 */
#include "ServerSettings.h"

#include <QFile>
#include <QProcessEnvironment>

using namespace Qt::Literals::StringLiterals;

namespace {

// The whole text must be a number that fits 64 bits: "12x", an empty text or an overflow fails, as
// does a value below the minimum. On failure the target keeps its old value, so a default is not
// overwritten.
bool readNumber(const QString &text, qint64 &out, qint64 minimum)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < minimum)
        return false;
    out = value;
    return true;
}

} // namespace

// This text is separate from the chain of names in parse(), so a new option has to be added in
// both. The administrator key has no option of its own, just a file or a variable, since command
// lines can show up in process listings.
QString ServerSettings::usage()
{
    return u"usage: corvanta-cloud --data DIR [--port PORT] [--host ADDRESS]\n"
           "       corvanta-cloud --data DIR --add-user EMAIL   (password on standard input)\n"
           "options: --admin-email EMAIL --admin-user-id UUID --admin-key-file FILE\n"
           "         --access-token-lifetime SECONDS --refresh-reuse-window SECONDS\n"
           "         --max-json-bytes N --max-object-bytes N --disable-signup\n"
           "         --idle-timeout SECONDS --body-grace SECONDS --body-min-rate BYTES-PER-SECOND\n"
           "         --body-rate-window SECONDS --body-max-seconds SECONDS\n"
           "         --max-pending-upload-bytes N --max-pending-upload-bytes-per-user N --disk-reserve-bytes N\n"
           "         --max-connections N --max-connections-per-address N\n"
           "         --busy-timeout MILLISECONDS --reply-memory-bytes N --wal-limit-bytes N\n"
           "         --sign-in-limit-per-email N --sign-in-limit-per-address N --public-limit N\n"
           "         --password-queue-per-address N\n"
           "environment: CORVANTA_CLOUD_ADMIN_EMAIL, CORVANTA_CLOUD_ADMIN_USER_ID,\n"
           "             CORVANTA_CLOUD_ADMIN_KEY, CORVANTA_CLOUD_ADMIN_KEY_FILE\n"_s;
}

std::optional<QString> ServerSettings::parse(const QStringList &arguments, ServerSettings &out)
{
    const auto env = QProcessEnvironment::systemEnvironment();
    // A variable that is not set gives an empty string, which for these fields means not
    // configured.
    out.adminEmail = env.value(u"CORVANTA_CLOUD_ADMIN_EMAIL"_s);
    out.adminUserId = env.value(u"CORVANTA_CLOUD_ADMIN_USER_ID"_s);
    out.adminKey = env.value(u"CORVANTA_CLOUD_ADMIN_KEY"_s);
    QString adminKeyFile = env.value(u"CORVANTA_CLOUD_ADMIN_KEY_FILE"_s);

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &name = arguments[i];
        // The one option without a value, so it is handled before the next argument is required
        // and taken.
        if (name == "--disable-signup"_L1) {
            out.signupEnabled = false;
            continue;
        }
        // Checked before the name is looked at, so an unknown option in last place is reported as
        // missing its value.
        if (i + 1 >= arguments.size())
            return u"missing value for "_s + name;
        // The next argument is the value whatever it looks like: in "--port -1" the -1 reaches the
        // range check instead of being read as an option. Advancing i here makes the loop go on
        // after the value.
        const QString value = arguments[++i];
        qint64 number = 0;
        // Returns nothing on success. Branches that use it leave their result in failure, which is
        // checked once after the chain.
        auto numberOption = [&](qint64 &target, qint64 minimum) -> std::optional<QString> {
            if (!readNumber(value, target, minimum))
                return u"bad value for "_s + name;
            return std::nullopt;
        };
        std::optional<QString> failure;
        if (name == "--data"_L1)
            out.dataDir = value;
        else if (name == "--host"_L1)
            out.host = value;
        else if (name == "--port"_L1) {
            // The upper bound is checked before the cast to 16 bits, where 65536 would wrap to 0.
            // Port 0 itself is accepted.
            if (!readNumber(value, number, 0) || number > 65535)
                return u"bad value for --port"_s;
            out.port = static_cast<quint16>(number);
        } else if (name == "--add-user"_L1)
            out.addUserEmail = value;
        else if (name == "--admin-email"_L1)
            out.adminEmail = value;
        else if (name == "--admin-user-id"_L1)
            out.adminUserId = value;
        else if (name == "--admin-key-file"_L1)
            adminKeyFile = value;
        else if (name == "--access-token-lifetime"_L1)
            failure = numberOption(out.accessTokenLifetimeSeconds, 1);
        else if (name == "--refresh-reuse-window"_L1)
            failure = numberOption(out.refreshReuseWindowSeconds, 0);
        else if (name == "--max-json-bytes"_L1)
            failure = numberOption(out.maxJsonBytes, 1);
        else if (name == "--max-object-bytes"_L1)
            failure = numberOption(out.maxObjectBytes, 1);
        else if (name == "--idle-timeout"_L1)
            failure = numberOption(out.idleTimeoutSeconds, 1);
        else if (name == "--body-grace"_L1)
            failure = numberOption(out.bodyGraceSeconds, 0);
        else if (name == "--body-min-rate"_L1)
            failure = numberOption(out.bodyMinRate, 1);
        else if (name == "--body-rate-window"_L1)
            failure = numberOption(out.bodyRateWindowSeconds, 1);
        else if (name == "--body-max-seconds"_L1)
            failure = numberOption(out.bodyMaxSeconds, 0);
        else if (name == "--max-pending-upload-bytes"_L1) {
            // The field is optional, so the number is read into a plain variable first. An
            // explicit 0 is then stored as a value and stays distinct from not set, which selects
            // the default.
            failure = numberOption(number, 0);
            out.maxPendingUploadBytes = number;
        } else if (name == "--max-pending-upload-bytes-per-user"_L1) {
            failure = numberOption(number, 0);
            out.maxPendingUploadBytesPerUser = number;
        } else if (name == "--disk-reserve-bytes"_L1)
            failure = numberOption(out.diskReserveBytes, 0);
        else if (name == "--max-connections"_L1) {
            failure = numberOption(number, 1);
            // Larger numbers are lowered to a million without an error: 5000000 is stored as
            // 1000000.
            out.maxConnections = qMin<qint64>(number, 1000000);
        } else if (name == "--max-connections-per-address"_L1) {
            failure = numberOption(out.maxConnectionsPerAddress, 1);
        } else if (name == "--busy-timeout"_L1)
            failure = numberOption(out.busyTimeoutMs, 0);
        else if (name == "--reply-memory-bytes"_L1)
            failure = numberOption(out.replyMemoryBytes, 0);
        else if (name == "--wal-limit-bytes"_L1)
            failure = numberOption(out.walLimitBytes, 0);
        else if (name == "--sign-in-limit-per-email"_L1) {
            failure = numberOption(number, 1);
            // The cap comes before the cast to int, so 4294967297 becomes 1000000 instead of
            // wrapping to 1.
            out.signInLimitPerEmail = static_cast<int>(qMin<qint64>(number, 1000000));
        } else if (name == "--sign-in-limit-per-address"_L1) {
            failure = numberOption(number, 1);
            out.signInLimitPerAddress = static_cast<int>(qMin<qint64>(number, 1000000));
        } else if (name == "--password-queue-per-address"_L1) {
            failure = numberOption(out.passwordQueuePerAddress, 1);
        } else if (name == "--public-limit"_L1) {
            failure = numberOption(number, 1);
            out.publicLimitPerAddress = static_cast<int>(qMin<qint64>(number, 1000000));
        } else
            return u"unknown option "_s + name;
        // Also catches the branches that stored number after a failed read: the 0 they stored goes
        // no further than this error.
        if (failure)
            return failure;
    }
    // Applies to --add-user as well, which needs the same directory.
    if (out.dataDir.isEmpty())
        return u"--data DIR is required"_s;
    // A key file replaces a key given directly in the environment, and one that cannot be opened
    // is an error, not a fall back to that key. Trimming drops the newline that editors leave at
    // the end, which would otherwise be part of the key.
    if (!adminKeyFile.isEmpty()) {
        QFile file(adminKeyFile);
        if (!file.open(QIODevice::ReadOnly))
            return u"cannot read the administrator key file"_s;
        out.adminKey = QString::fromUtf8(file.readAll()).trimmed();
    }
    return std::nullopt;
}
