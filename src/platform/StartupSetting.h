#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

// Reads one start-up setting: the command-line option ("--name value" or "--name=value"; the last
// one given wins), else the environment variable; nothing when neither is set or both are empty.
std::optional<QString> startupSetting(const QStringList &arguments, const QString &option,
    const QProcessEnvironment &environment, const QString &variable);
