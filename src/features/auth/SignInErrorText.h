#pragma once

#include <QString>

#include <exception>

// The text the sign-in screen shows for a failed sign-in or sign-up call. Server refusals are
// matched on their message, case-sensitively, in a fixed order (wrong credentials, unconfirmed
// e-mail, sign-up disabled), anything else shows its status and message; an error that is not the
// cloud client's shows its own description.
QString signInErrorText(const std::exception_ptr &error);

// Password length as the user sees it: user-perceived characters (grapheme clusters).
qsizetype perceivedLength(const QString &text);
