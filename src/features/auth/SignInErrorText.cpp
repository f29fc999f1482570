#include "features/auth/SignInErrorText.h"

#include "cloud/SBError.h"

#include <QTextBoundaryFinder>

using namespace Qt::Literals::StringLiterals;

QString signInErrorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SBError &e) {
        if (!e.isServerError())
            return e.errorDescription();
        const QString &message = e.message();
        if (message.contains(u"Invalid login"_s) || message.contains(u"invalid_credentials"_s))
            return u"Incorrect email or password. Please try again."_s;
        if (message.contains(u"Email not confirmed"_s))
            return u"Email not confirmed. Ask your administrator to confirm your account."_s;
        if (message.contains(u"signup"_s) || message.contains(u"Signups not allowed"_s))
            return u"Sign up is disabled. Contact your administrator."_s;
        return u"Error %1: %2"_s.arg(e.code()).arg(message);
    } catch (const CloudError &e) {
        return e.errorDescription();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return u"The operation couldn't be completed."_s;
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
