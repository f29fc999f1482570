/*
 * Turns failures of the cloud code into sentences for the user. An exception is first reduced to a
 * Failure: by its type, then, for a server's refusal, by the code in the body, by a check for
 * missing rights and last by the HTTP status. That Failure picks a sentence from a constant list.
 * Sentences about records start from a table name, whose noun and area come from a second constant
 * list, and fill the placeholders with them. Nothing here changes after start-up, and the calls
 * need no particular order.
 */
#include "cloud/UserSentences.h"

#include "cloud/CloudDecodingError.h"
#include "cloud/SBError.h"
#include "cloud/StorageError.h"
#include "cloud/TransportError.h"
#include "model/AppTabPermissionKey.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace UserSentences {

namespace {

// Every sentence, once. %1, %2, %3 are filled in by the functions below.
enum class S {
    offline,
    hostNotFound,
    notAnswering,
    timedOut,
    connectionLost,
    secureConnection,
    proxy,
    signedOut,
    sessionEnded,
    notAllowed,
    notFound,
    alreadyExists,
    missingReference,
    notAccepted,
    tooLarge,
    busy,
    unavailable,
    serverProblem,
    versionMismatch,
    refused,
    unreadable,
    accountExists,
    weakPassword,
    invalidEmail,
    linkExpired,
    samePassword,
    unknown,
    signInRefused,
    keptForNextSync,
    // A record named, or not.
    theNamed, // the task “Oil change”
    theUnnamed, // a service record
    theNewNamed, // the new task “Oil change”
    theNewUnnamed, // a new service record
    // Takes the record phrase as %1 and the area name as %2, like the two below it; see undone().
    undoneEdit,
    undoneAdd,
    undoneRemove,
    moreUndone,
    notSent,
    notSaved,
    notDeleted,
    deletedElsewhere,
    areaNotSynced,
    uploadsNotSent,
    lastSynced,
    membershipEnded,
    unknownRole,
};

// `key` is not used to find a sentence, since say() goes by position; it is there so that
// inOrder() can compare it with that position.
struct Row {
    S key;
    const char *text;
};

constexpr std::array sentences {
    Row {S::offline, "This computer is not connected to the internet."},
    Row {S::hostNotFound, "The cloud server’s address could not be found. Check the internet connection."},
    Row {S::notAnswering, "The cloud server is not answering."},
    Row {S::timedOut, "The cloud server took too long to answer."},
    Row {S::connectionLost, "The connection to the cloud server was lost."},
    Row {S::secureConnection, "A secure connection to the cloud server could not be made, so nothing was sent. Check "
                              "this computer’s date and time, or try another network."},
    Row {S::proxy, "The network’s proxy server did not let Corvanta reach the cloud server."},
    Row {S::signedOut, "You are not signed in. Sign in to keep your data in the cloud."},
    Row {S::sessionEnded, "Your session has ended. Sign in again to keep your data in the cloud."},
    Row {S::notAllowed, "Your role in this account does not allow this."},
    Row {S::notFound, "The cloud server does not hold what was asked for; it may have been deleted."},
    Row {S::alreadyExists, "The cloud server already holds a record with the same identity."},
    Row {S::missingReference, "This refers to a record that is no longer in the cloud."},
    Row {S::notAccepted, "The cloud server did not accept the data that was sent."},
    Row {S::tooLarge, "This is too large for the cloud server to accept."},
    Row {S::busy, "The cloud server is busy. Try again in a few minutes."},
    Row {S::unavailable, "The cloud server is not available right now."},
    Row {S::serverProblem, "The cloud server ran into a problem."},
    Row {S::versionMismatch, "The cloud server does not match this version of Corvanta."},
    Row {S::refused, "The cloud server refused the request."},
    Row {S::unreadable, "The cloud server’s answer could not be read."},
    Row {S::accountExists, "An account with this e-mail address already exists."},
    Row {S::weakPassword, "This password is too easy to guess. Choose a longer one."},
    Row {S::invalidEmail, "This e-mail address is not valid."},
    Row {S::linkExpired, "This link is no longer valid. Ask for a new one."},
    Row {S::samePassword, "The new password must be different from the current one."},
    Row {S::unknown, "Something went wrong while talking to the cloud server."},
    Row {S::signInRefused, "The cloud server did not let you in. Ask the administrator of your account."},
    Row {S::keptForNextSync, "Your changes are kept on this computer and sent at the next sync."},
    Row {S::theNamed, "the %1 “%2”"},
    Row {S::theUnnamed, "a %1"},
    Row {S::theNewNamed, "the new %1 “%2”"},
    Row {S::theNewUnnamed, "a new %1"},
    Row {S::undoneEdit, "Your change to %1 was not saved: you can no longer edit %2 in this account."},
    Row {S::undoneAdd, "%1 was not saved: you can no longer add to %2 in this account."},
    Row {S::undoneRemove, "%1 was not deleted: you can no longer delete from %2 in this account."},
    Row {S::moreUndone, "%1 more changes were not saved for the same reason."},
    Row {S::notSent, "%1 could not be sent to the cloud: one of its values cannot be stored there. It is kept on "
                     "this computer."},
    Row {S::notSaved, "%1 was not saved in the cloud. %2"},
    Row {S::notDeleted, "A deleted %1 could not be removed from the cloud. %2"},
    Row {S::deletedElsewhere, "%1 was deleted in the cloud, so the changes made to it here were dropped."},
    Row {S::areaNotSynced, "%1 could not be synced. %2"},
    Row {S::uploadsNotSent, "Some files could not be uploaded. %1"},
    Row {S::lastSynced, "Last synced at %1."},
    Row {S::membershipEnded, "You are no longer a member of this account, so Corvanta only shows what is on this "
                             "computer and sends no changes. An administrator of the account can invite you again."},
    Row {S::unknownRole, "Your role in this account is not one this version of Corvanta knows, so you can only view "
                         "records. An administrator of the account can set your role again."},
};

// Runs at compile time and compares each key's value with its index: offline must be row 0,
// hostNotFound row 1. Two rows swapped, or one inserted in the wrong place, stop the build instead
// of showing users the wrong sentence.
constexpr bool inOrder()
{
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        if (static_cast<std::size_t>(sentences[i].key) != i)
            return false;
    }
    return true;
}
static_assert(inOrder(), "one row per sentence, in the order of S");

// Uses the enum value as the index, which holds only while the rows stand in the order of S. The
// texts contain typographic quotes and apostrophes, so they have to be read as UTF-8.
QString say(S key)
{
    return QString::fromUtf8(sentences[static_cast<std::size_t>(key)].text);
}

// The first letter up: a phrase that begins a sentence.
QString capitalised(QString text)
{
    // An empty text has no first character to write to, so it is returned unchanged.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// A record's name as a sentence quotes it: one line, not too long.
QString quotedName(const QString &name)
{
    // Line breaks and runs of spaces become single spaces and the ends are trimmed. A name made of
    // blanks alone thus ends up empty, and recordPhrase() treats the record as unnamed.
    QString line = name.simplified();
    constexpr qsizetype longest = 60;
    // A name of exactly 60 characters stays whole. One of 80 is cut to 59 and gets the ellipsis,
    // so the result is never longer than 60; the trim removes a space left just before the
    // ellipsis.
    if (line.size() > longest)
        line = line.left(longest - 1).trimmed() + u'…';
    return line;
}

// Goes by the first letter alone, not by the sound: "ISM record" and "equipment item" give "an",
// "task" gives "a". An empty noun is compared as a null character, which is not in the list, and
// gives "a".
QString article(const QString &noun)
{
    return QStringView(u"aeiouAEIOU").contains(noun.isEmpty() ? QChar() : noun.front()) ? u"an"_s : u"a"_s;
}

// Builds the part of a sentence that names a record, in lower case so that it can stand in the
// middle; callers that begin a sentence with it pass it through capitalised(). A table without a
// row appears under its own name, as recordNoun() returns it.
QString recordPhrase(const QString &table, const QString &name, bool isNew)
{
    const QString noun = recordNoun(table);
    const QString shown = quotedName(name);
    // Both values go into one arg() call, which fills the two places at once. With chained calls a
    // record named "%2" or the like would be taken for a placeholder itself.
    if (!shown.isEmpty())
        return say(isNew ? S::theNewNamed : S::theNamed).arg(noun, shown);
    QString phrase = say(isNew ? S::theNewUnnamed : S::theUnnamed).arg(noun);
    // "a ISM record" reads "an ISM record".
    if (!isNew && article(noun) == u"an"_s)
        phrase.insert(1, u'n');
    return phrase;
}

// What a table's records are called, the area of the account they belong to, and the sync step
// that carries them.
struct TableRow {
    const char *table;
    // Null for a table that has no step label of its own, such as "work_orders"; tableOfStep()
    // passes over these rows.
    const char *step;
    const char *noun;
    std::optional<AppTabPermissionKey> module; // none: the fleet, changed under the role alone
    const char *area; // where no module names it
};

using K = AppTabPermissionKey;
// A row needs either a module or an area text: areaName() reads `area` only when `module` is
// empty, so a row with neither would leave a gap in the sentence. Table and step names must each
// occur once, because the searches stop at the first match.
const std::array tables {
    TableRow {"vessels", "vessels", "vessel", std::nullopt, "Vessels"},
    TableRow {"vessel_profiles", "vesselprofiles", "vessel profile", std::nullopt, "Vessels"},
    TableRow {"maintenance_tasks", "tasks", "task", K::tasks, nullptr},
    TableRow {"service_logs", "logs", "service record", K::tasks, nullptr},
    TableRow {"ships_log", "shipslog", "log entry", K::shipslog, nullptr},
    TableRow {"bunkering_records", "bunkering", "bunkering record", K::bunkering, nullptr},
    TableRow {"ship_documents", "documents", "document", K::documents, nullptr},
    TableRow {"ship_contacts", "contacts", "contact", K::contacts, nullptr},
    TableRow {"equipment", "equipment", "equipment item", K::equipment, nullptr},
    TableRow {"voyage_plans", "voyageplans", "voyage plan", K::voyage, nullptr},
    TableRow {"saved_waypoints", "waypoints", "waypoint", K::voyage, nullptr},
    TableRow {"crew_members", "crew", "crew member", K::crew, nullptr},
    TableRow {"guest_profiles", "guests", "guest", K::guests, nullptr},
    TableRow {"calendar_events", "calevents", "event", K::calendar, nullptr},
    TableRow {"ism_records", "ism", "ISM record", K::ism, nullptr},
    TableRow {"marpol_records", "marpol", "MARPOL record", K::marpol, nullptr},
    TableRow {"gmdss_test_logs", "gmdss", "GMDSS test", K::gmdss, nullptr},
    TableRow {"ism_check_definitions", "ismdefs", "ISM check", K::ism, nullptr},
    TableRow {"yard_periods", "yard", "yard period", K::yardRefit, nullptr},
    TableRow {"work_orders", nullptr, "work order", K::yardRefit, nullptr},
    TableRow {"punch_list_items", nullptr, "punch-list item", K::yardRefit, nullptr},
    TableRow {"yard_log_entries", nullptr, "yard log entry", K::yardRefit, nullptr},
    TableRow {"user_settings", "settings", "setting", std::nullopt, "Your settings"},
    TableRow {"subscription_accounts", "subscriptions", "subscription", K::subscriptions, nullptr},
};

// The pointer leads into the constant list and stays valid while the program runs. Null means that
// the table is not listed; callers then fall back to the name they were given.
const TableRow *rowOf(const QString &table)
{
    for (const TableRow &row : tables) {
        if (table == QLatin1StringView(row.table))
            return &row;
    }
    return nullptr;
}

// The code a refusal's body names: PostgREST's "code" (an SQL state or "PGRST…"), GoTrue's
// "error_code", or the OAuth "error".
QString bodyCode(const QString &body)
{
    // A body that is not a JSON object gives an empty object, so the loop finds nothing and the
    // result is an empty text.
    const QJsonObject object = QJsonDocument::fromJson(body.toUtf8()).object();
    // The first key holding a non-empty string wins. A number under "code" is passed over:
    // {"code":422,"error_code":"weak_password"} gives "weak_password".
    for (const char *key : {"code", "error_code", "error"}) {
        const QJsonValue value = object.value(QLatin1StringView(key));
        if (value.isString() && !value.toString().isEmpty())
            return value.toString();
    }
    return {};
}

// Maps a server's code to a Failure, or gives nothing when the code is not listed, which leaves
// the decision to the rights check and the status. `body` is needed for the one code whose meaning
// depends on the text around it.
std::optional<Failure> failureOfCode(const QString &code, const QString &body)
{
    if (code.isEmpty())
        return std::nullopt;
    if (code == "42501"_L1)
        return Failure::notAllowed;
    if (code == "23505"_L1)
        return Failure::alreadyExists;
    if (code == "23503"_L1)
        return Failure::missingReference;
    // The prefix takes in the whole SQL class of data exceptions, for example 22P02. Class 23 is
    // listed code by code instead, because its members lead to different sentences.
    if (code.startsWith("22"_L1) || code == "23502"_L1 || code == "23514"_L1 || code == "PGRST102"_L1)
        return Failure::notAccepted;
    if (code == "PGRST116"_L1)
        return Failure::notFound;
    if (code == "PGRST301"_L1 || code == "PGRST302"_L1 || code == "PGRST303"_L1 || code == "bad_jwt"_L1
        || code == "session_not_found"_L1 || code == "session_expired"_L1 || code == "refresh_token_not_found"_L1
        || code == "refresh_token_already_used"_L1 || code == "no_authorization"_L1 || code == "invalid_grant"_L1)
        return Failure::sessionEnded;
    // The server does not know a table, column or function that the request names, so repeating
    // the request would not help.
    if (code == "PGRST202"_L1 || code == "PGRST204"_L1 || code == "PGRST205"_L1 || code == "42P01"_L1
        || code == "42703"_L1 || code == "42883"_L1)
        return Failure::versionMismatch;
    if (code == "user_already_exists"_L1 || code == "email_exists"_L1)
        return Failure::accountExists;
    if (code == "weak_password"_L1)
        return Failure::weakPassword;
    // "validation_failed" covers more than addresses, so it counts as an invalid e-mail only if
    // the body mentions "email" in lower case; otherwise the status decides.
    if (code == "email_address_invalid"_L1 || (code == "validation_failed"_L1 && body.contains("email"_L1)))
        return Failure::invalidEmail;
    if (code == "otp_expired"_L1 || code == "flow_state_expired"_L1 || code == "flow_state_not_found"_L1)
        return Failure::linkExpired;
    if (code == "same_password"_L1)
        return Failure::samePassword;
    // Matches by both ends, so every limit of this form is covered: "over_email_send_rate_limit"
    // gives busy.
    if (code.startsWith("over_"_L1) && code.endsWith("_rate_limit"_L1))
        return Failure::busy;
    return std::nullopt;
}

// The last resort of classifyReply(), for answers whose body told nothing more exact. Statuses
// with a sentence of their own are listed; the ranges below catch the rest.
Failure failureOfStatus(int status)
{
    switch (status) {
    case 400:
    case 415:
    case 422: return Failure::notAccepted;
    case 401: return Failure::sessionEnded;
    case 403: return Failure::notAllowed;
    case 404:
    case 410: return Failure::notFound;
    case 405:
    case 501: return Failure::versionMismatch;
    case 408: return Failure::timedOut;
    // PostgREST also answers 409 when a foreign key is violated, but then the body carries 23503
    // and failureOfCode() has already chosen missingReference.
    case 409: return Failure::alreadyExists;
    case 413: return Failure::tooLarge;
    case 429: return Failure::busy;
    case 502:
    case 503:
    case 504: return Failure::unavailable;
    default: break;
    }
    // Must follow the switch, or it would hide the exact cases. Here 418 becomes refused and 500
    // serverProblem, while a status outside both ranges, such as 302, ends as unreadable.
    if (status >= 400 && status < 500)
        return Failure::refused;
    if (status >= 500 && status < 600)
        return Failure::serverProblem;
    return Failure::unreadable;
}

// Asks the network code first because it is finer than the three kinds, and turns to the kind only
// when that code is NoError, the value a TransportError has when none was given.
Failure failureOfTransport(const TransportError &error)
{
    switch (QNetworkReply::NetworkError(error.networkError())) {
    case QNetworkReply::ConnectionRefusedError: return Failure::notAnswering;
    case QNetworkReply::RemoteHostClosedError: return Failure::connectionLost;
    case QNetworkReply::HostNotFoundError: return Failure::hostNotFound;
    case QNetworkReply::TimeoutError:
    // Qt reports a transfer aborted by its own time-out as cancelled, so both codes get the same
    // sentence.
    case QNetworkReply::OperationCanceledError: return Failure::timedOut;
    case QNetworkReply::SslHandshakeFailedError: return Failure::secureConnection;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError: return Failure::offline;
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError: return Failure::proxy;
    case QNetworkReply::NoError: break;
    // A code that is set but not listed ends here, and the kind is not consulted for it.
    default: return Failure::unknown;
    }
    switch (error.kind()) {
    case TransportError::Kind::timedOut: return Failure::timedOut;
    case TransportError::Kind::connectionLost: return Failure::connectionLost;
    case TransportError::Kind::other: break;
    }
    // Reached with kind `other` and no network code: no reply came and nothing says why, so it
    // reads as having no connection.
    return Failure::offline;
}

} // namespace

namespace {
// A refusal for rights: status 403, PostgREST's 42501, or the storage service's answer that carries
// its own status 403 in the body (it answers 400 to a write its row-level security refuses).
bool refusesRights(int status, const QString &body)
{
    if (status == 403)
        return true;
    if (bodyCode(body) == "42501"_L1)
        return true;
    // The inner status may be a string or a number. toString() gives an empty text for a number
    // and toInt() gives 0 for a string, so each comparison answers for one form, and a missing
    // value fails both.
    const QJsonValue inner = QJsonDocument::fromJson(body.toUtf8()).object().value("statusCode"_L1);
    return inner.toString() == "403"_L1 || inner.toInt() == 403;
}
} // namespace

// Goes from the most exact evidence to the least. Status 409 with code 23503 gives
// missingReference, while 409 with an empty body gets as far as the status and gives
// alreadyExists.
Failure classifyReply(int status, const QString &body)
{
    if (status <= 0)
        return Failure::unreadable;
    // The rights come first: row-level security answers 401 to a caller without a token.
    if (const std::optional<Failure> byCode = failureOfCode(bodyCode(body), body))
        return *byCode;
    // Has to come before the status: a storage answer of 400 with "statusCode":"403" inside would
    // otherwise read as notAccepted.
    if (refusesRights(status, body))
        return Failure::notAllowed;
    return failureOfStatus(status);
}

// Tells the errors apart by their dynamic type, so it needs the exception by reference; a copy
// made as std::exception would always end as unknown.
Failure classify(const std::exception &error)
{
    if (const auto *sb = dynamic_cast<const SBError *>(&error)) {
        // An SBError that did not come from the server is read as having no session to send with.
        if (!sb->isServerError())
            return Failure::signedOut;
        // Status 0: the client's own reading of an answer failed.
        return sb->code() == 0 ? Failure::unreadable : classifyReply(sb->code(), sb->message());
    }
    if (const auto *transport = dynamic_cast<const TransportError *>(&error))
        return failureOfTransport(*transport);
    if (const auto *storage = dynamic_cast<const StorageError *>(&error)) {
        switch (storage->kind()) {
        case StorageError::Kind::notAuthenticated: return Failure::signedOut;
        case StorageError::Kind::badURL: return Failure::unknown;
        case StorageError::Kind::uploadFailed:
        case StorageError::Kind::downloadFailed: break;
        }
        // Code 0 is what SupabaseStorage passes for an answer that was not HTTP. It is caught here
        // because classifyReply() would call it unreadable.
        return storage->code() == 0 ? Failure::connectionLost : classifyReply(storage->code(), storage->body());
    }
    if (dynamic_cast<const CloudDecodingError *>(&error))
        return Failure::unreadable;
    return Failure::unknown;
}

// The pointer must not be null, since std::rethrow_exception is undefined for null. Something
// thrown that is not a std::exception gives unknown.
Failure classify(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return classify(e);
    } catch (...) {
    }
    return Failure::unknown;
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a Failure is added. Until it gets a case, it would show the general sentence.
QString text(Failure failure)
{
    switch (failure) {
    case Failure::offline: return say(S::offline);
    case Failure::hostNotFound: return say(S::hostNotFound);
    case Failure::notAnswering: return say(S::notAnswering);
    case Failure::timedOut: return say(S::timedOut);
    case Failure::connectionLost: return say(S::connectionLost);
    case Failure::secureConnection: return say(S::secureConnection);
    case Failure::proxy: return say(S::proxy);
    case Failure::signedOut: return say(S::signedOut);
    case Failure::sessionEnded: return say(S::sessionEnded);
    case Failure::notAllowed: return say(S::notAllowed);
    case Failure::notFound: return say(S::notFound);
    case Failure::alreadyExists: return say(S::alreadyExists);
    case Failure::missingReference: return say(S::missingReference);
    case Failure::notAccepted: return say(S::notAccepted);
    case Failure::tooLarge: return say(S::tooLarge);
    case Failure::busy: return say(S::busy);
    case Failure::unavailable: return say(S::unavailable);
    case Failure::serverProblem: return say(S::serverProblem);
    case Failure::versionMismatch: return say(S::versionMismatch);
    case Failure::refused: return say(S::refused);
    case Failure::unreadable: return say(S::unreadable);
    case Failure::accountExists: return say(S::accountExists);
    case Failure::weakPassword: return say(S::weakPassword);
    case Failure::invalidEmail: return say(S::invalidEmail);
    case Failure::linkExpired: return say(S::linkExpired);
    case Failure::samePassword: return say(S::samePassword);
    case Failure::unknown: break;
    }
    return say(S::unknown);
}

QString of(const std::exception &error)
{
    return text(classify(error));
}

QString of(const std::exception_ptr &error)
{
    return text(classify(error));
}

// Wider than the network alone: an ended session, a busy server or a version mismatch count too,
// as they concern the dealings with the server and not one record. A Failure without a case here,
// serverProblem among them, gives false.
bool isAboutTheConnection(Failure failure)
{
    switch (failure) {
    case Failure::offline:
    case Failure::hostNotFound:
    case Failure::notAnswering:
    case Failure::timedOut:
    case Failure::connectionLost:
    case Failure::secureConnection:
    case Failure::proxy:
    case Failure::signedOut:
    case Failure::sessionEnded:
    case Failure::busy:
    case Failure::unavailable:
    case Failure::versionMismatch: return true;
    default: return false;
    }
}


// Looks only for a refusal of rights and skips failureOfCode(), so it can differ from classify():
// status 403 with code "bad_jwt" is true here but sessionEnded there. Other exception types give
// false. As with classify(), the pointer must not be null.
bool isRightsRefusal(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SBError &e) {
        // The rights check applies only to what the server answered; an SBError raised on this
        // side is never a refusal of rights.
        return e.isServerError() && refusesRights(e.code(), e.message());
    } catch (const StorageError &e) {
        return refusesRights(e.code(), e.body());
    } catch (...) {
    }
    return false;
}

// For a table that is not listed the raw name is returned, so the sentence still says what it is
// about.
QString recordNoun(const QString &table)
{
    const TableRow *row = rowOf(table);
    return row ? QString::fromUtf8(row->noun) : table;
}

QString areaName(const QString &table)
{
    const TableRow *row = rowOf(table);
    if (!row)
        return table;
    // The module's display name is preferred, so tables under one module share an area:
    // "maintenance_tasks" and "service_logs" give the same name.
    return row->module ? displayName(*row->module) : QString::fromUtf8(row->area);
}

// The way back from a sync step to its table: "tasks" gives "maintenance_tasks". A label that no
// row carries is returned unchanged.
QString tableOfStep(const QString &label)
{
    for (const TableRow &row : tables) {
        // The null test comes first because a view of a null pointer is empty, and an empty label
        // would then match the first row without a step.
        if (row.step && label == QLatin1StringView(row.step))
            return QString::fromLatin1(row.table);
    }
    return label;
}

// An edit has the record in mid-sentence, so its phrase keeps the small letter; the other two
// begin with it. Adding the task “Oil change” starts with "The new task “Oil change” was not
// saved".
QString undone(Undone kind, const QString &table, const QString &name)
{
    switch (kind) {
    case Undone::edit: return say(S::undoneEdit).arg(recordPhrase(table, name, false), areaName(table));
    case Undone::add: return say(S::undoneAdd).arg(capitalised(recordPhrase(table, name, true)), areaName(table));
    case Undone::remove: break;
    }
    // Serves Undone::remove, which leaves the switch by its break.
    return say(S::undoneRemove).arg(capitalised(recordPhrase(table, name, false)), areaName(table));
}

QString moreUndone(qsizetype count)
{
    return say(S::moreUndone).arg(count);
}

QString notSent(const QString &table, const QString &name)
{
    return say(S::notSent).arg(capitalised(recordPhrase(table, name, false)));
}

QString notSaved(const QString &table, const QString &name, Failure why)
{
    // The reason is a full sentence of its own and follows the first one. As in recordPhrase(), a
    // single arg() call keeps a "%2" inside the record's name from being replaced by it.
    return say(S::notSaved).arg(capitalised(recordPhrase(table, name, false)), text(why));
}

QString notDeleted(const QString &table, Failure why)
{
    // Takes the bare noun, since the sentence has its own "A deleted" in front and no name is
    // passed in: "A deleted task could not be removed from the cloud."
    return say(S::notDeleted).arg(recordNoun(table), text(why));
}

QString deletedElsewhere(const QString &table, const QString &name)
{
    return say(S::deletedElsewhere).arg(capitalised(recordPhrase(table, name, false)));
}

// Expects a table name; a caller holding a sync step's label gets it from tableOfStep(). The area
// name opens the sentence as it is, without capitalised().
QString areaNotSynced(const QString &table, Failure why)
{
    return say(S::areaNotSynced).arg(areaName(table), text(why));
}

QString uploadsNotSent(Failure why)
{
    return say(S::uploadsNotSent).arg(text(why));
}

QString signInRefused()
{
    return say(S::signInRefused);
}

QString keptForNextSync()
{
    return say(S::keptForNextSync);
}

QString lastSynced(const QString &time)
{
    // The time is inserted as the caller formatted it.
    return say(S::lastSynced).arg(time);
}

QString membershipEnded()
{
    return say(S::membershipEnded);
}

QString unknownRole()
{
    return say(S::unknownRole);
}

} // namespace UserSentences
