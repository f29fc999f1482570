/*
 * Scans the whole argument list, letting a later option replace an earlier one, and reads the
 * environment only when the option gave no value.
 */
#include "platform/StartupSetting.h"

std::optional<QString> startupSetting(const QStringList &arguments, const QString &option,
    const QProcessEnvironment &environment, const QString &variable)
{
    std::optional<QString> found;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // Taking the value also skips it, so a value is never itself read as an option.
        if (arg == option && i + 1 < arguments.size())
            found = arguments.at(++i);
        else if (arg.startsWith(option + u'='))
            found = arg.mid(option.size() + 1);
    }
    if (!found)
        found = environment.value(variable);
    *found = found->trimmed();
    if (found->isEmpty())
        return std::nullopt;
    return found;
}
