#pragma once

#include <QString>

#include <exception>

// The text the sign-in screen shows for a failed sign-in or sign-up call. Server refusals are
// matched on their message, case-sensitively, in a fixed order (wrong credentials, unconfirmed
// e-mail, sign-up disabled); anything else is said in the plain words of UserSentences, never
// with the server's status or message.
QString signInErrorText(const std::exception_ptr &error);

// Password length as the user sees it: user-perceived characters (grapheme clusters).
qsizetype perceivedLength(const QString &text);

// What keeps a new password typed twice from being set, in the words of the screen that asks
// for it: `mismatch` when the two differ, else `tooShort` when it has fewer than 8 perceived
// characters; empty when it may be sent.
QString newPasswordProblem(
    const QString &password, const QString &confirmation, const QString &mismatch, const QString &tooShort);
