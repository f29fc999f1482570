#include "features/auth/SignInErrorText.h"

#include "cloud/SBError.h"
#include "cloud/UserSentences.h"

#include <QTextBoundaryFinder>

using namespace Qt::Literals::StringLiterals;

QString signInErrorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SBError &e) {
        if (e.isServerError()) {
            const QString &message = e.message();
            if (message.contains(u"Invalid login"_s) || message.contains(u"invalid_credentials"_s))
                return u"Incorrect email or password. Please try again."_s;
            if (message.contains(u"Email not confirmed"_s))
                return u"Email not confirmed. Ask your administrator to confirm your account."_s;
            if (message.contains(u"signup"_s) || message.contains(u"Signups not allowed"_s))
                return u"Sign up is disabled. Contact your administrator."_s;
        }
    } catch (...) {
    }
    // Anything else in plain words, never the server's status or its message.
    using UserSentences::Failure;
    const Failure failure = UserSentences::classify(error);
    switch (failure) {
    case Failure::sessionEnded:
    case Failure::notAllowed:
    case Failure::notAccepted:
    case Failure::refused:
    case Failure::notFound: return UserSentences::signInRefused();
    default: break;
    }
    return UserSentences::text(failure);
}

qsizetype perceivedLength(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QString newPasswordProblem(
    const QString &password, const QString &confirmation, const QString &mismatch, const QString &tooShort)
{
    if (password != confirmation)
        return mismatch;
    if (perceivedLength(password) < 8)
        return tooShort;
    return {};
}
