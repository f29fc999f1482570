/*
 * Checks how an exception from the cloud client is turned into the sentence a user reads, and how
 * a local change that the server turned down is described. Two small helpers wrap errors in
 * std::exception_ptr, the form in which the functions under test take them. One table pairs errors
 * with the expected Failure and drives both the classification and the wording. A direct test
 * separates refusals over rights from other failures, and a second table fixes the exact text for
 * a change that was put back. No network is used and the tests share no state, so a row can be
 * added or moved on its own.
 */
#include "cloud/CloudDecodingError.h"
#include "cloud/SBError.h"
#include "cloud/StorageError.h"
#include "cloud/TransportError.h"
#include "cloud/UserSentences.h"

#include <QNetworkReply>
#include <QRegularExpression>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using UserSentences::Failure;

// Test tables store their cells by metatype, so the column types are declared before addColumn and
// QFETCH use them. The macro specialises a Qt template and has to stand at global scope, outside
// the namespace below.
Q_DECLARE_METATYPE(std::exception_ptr)
Q_DECLARE_METATYPE(UserSentences::Failure)

namespace {
// Wraps a network error as the client's transport would throw it. With the default kind, other,
// the network code is what tells one row from the next, since the message is the same for each
// call.
std::exception_ptr transport(QNetworkReply::NetworkError code, TransportError::Kind kind = TransportError::Kind::other)
{
    return std::make_exception_ptr(TransportError(kind, u"Qt's own words for it"_s, int(code)));
}
// Wraps an HTTP status and the raw response body, which may be JSON, HTML, plain words or empty.
std::exception_ptr refusal(int status, const QString &body)
{
    return std::make_exception_ptr(SBError::serverError(status, body));
}
} // namespace

// Every failure the client can meet from the cloud, told to the user in a sentence of the table:
// the transport's errors, the statuses, PostgREST's and GoTrue's codes.
class TestUserSentences : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this with the slot of the same name without _data: it runs first to fill the
    // table, then the slot runs once per row.
    void everyFailureHasItsSentence_data()
    {
        // Each row must stream its values in the order and with the exact types of these columns,
        // the exception first and then the Failure.
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<Failure>("failure");

        // No HTTP answer.
        QTest::newRow("offline") << transport(QNetworkReply::UnknownNetworkError) << Failure::offline;
        QTest::newRow("network gone") << transport(QNetworkReply::TemporaryNetworkFailureError) << Failure::offline;
        // No network code is passed here, and kind other says nothing of the cause, so this row
        // rests on the message "offline".
        QTest::newRow("a test's transport offline")
            << std::make_exception_ptr(TransportError(TransportError::Kind::other, u"offline"_s)) << Failure::offline;
        QTest::newRow("host not found") << transport(QNetworkReply::HostNotFoundError) << Failure::hostNotFound;
        QTest::newRow("connection refused") << transport(QNetworkReply::ConnectionRefusedError) << Failure::notAnswering;
        // Qt reports OperationCanceledError for any aborted reply, so the code alone can't show a
        // time-out. The kind has to decide over it.
        QTest::newRow("time-out") << transport(QNetworkReply::OperationCanceledError, TransportError::Kind::timedOut)
                                  << Failure::timedOut;
        QTest::newRow("closed midway") << transport(QNetworkReply::RemoteHostClosedError) << Failure::connectionLost;
        // The kind alone gives connectionLost here, while the row above reaches the same result
        // from the network code with kind other.
        QTest::newRow("abandoned")
            << std::make_exception_ptr(TransportError(TransportError::Kind::connectionLost, u"abandoned"_s))
            << Failure::connectionLost;
        QTest::newRow("TLS") << transport(QNetworkReply::SslHandshakeFailedError) << Failure::secureConnection;
        QTest::newRow("proxy login") << transport(QNetworkReply::ProxyAuthenticationRequiredError) << Failure::proxy;
        QTest::newRow("proxy gone") << transport(QNetworkReply::ProxyConnectionRefusedError) << Failure::proxy;
        // A network code with no sentence of its own falls back to unknown.
        QTest::newRow("a protocol failure") << transport(QNetworkReply::ProtocolFailure) << Failure::unknown;

        // Statuses, with bodies that name no code.
        QTest::newRow("400") << refusal(400, u"bad"_s) << Failure::notAccepted;
        QTest::newRow("401") << refusal(401, u"{}"_s) << Failure::sessionEnded;
        QTest::newRow("403") << refusal(403, u"forbidden"_s) << Failure::notAllowed;
        QTest::newRow("404") << refusal(404, QString()) << Failure::notFound;
        QTest::newRow("405") << refusal(405, QString()) << Failure::versionMismatch;
        QTest::newRow("408") << refusal(408, QString()) << Failure::timedOut;
        QTest::newRow("409") << refusal(409, u"Unknown error"_s) << Failure::alreadyExists;
        QTest::newRow("413") << refusal(413, u"<html>too large</html>"_s) << Failure::tooLarge;
        // A 4xx status without its own meaning in the table ends as refused, just as 507 further
        // down ends as the general serverProblem.
        QTest::newRow("418") << refusal(418, QString()) << Failure::refused;
        QTest::newRow("422") << refusal(422, u"{}"_s) << Failure::notAccepted;
        QTest::newRow("429") << refusal(429, QString()) << Failure::busy;
        QTest::newRow("500") << refusal(500, u"boom"_s) << Failure::serverProblem;
        QTest::newRow("502") << refusal(502, u"<html>"_s) << Failure::unavailable;
        QTest::newRow("503") << refusal(503, QString()) << Failure::unavailable;
        QTest::newRow("504") << refusal(504, QString()) << Failure::unavailable;
        QTest::newRow("507") << refusal(507, QString()) << Failure::serverProblem;
        // Status 0 stands for an answer that arrived but could not be parsed. A StorageError with
        // status 0 means something else, connectionLost, as a later row shows.
        QTest::newRow("an answer the client could not read")
            << refusal(0, u"Failed to parse created user"_s) << Failure::unreadable;
        QTest::newRow("not signed in") << std::make_exception_ptr(SBError::notAuthenticated()) << Failure::signedOut;

        // PostgREST's codes decide over the status.
        QTest::newRow("row-level security")
            << refusal(403, uR"({"code":"42501","message":"new row violates row-level security policy"})"_s)
            << Failure::notAllowed;
        // The status alone would give sessionEnded, as in the "401" row, and send the user to sign
        // in again. Code 42501 makes it a matter of rights.
        QTest::newRow("row-level security without a token")
            << refusal(401, uR"({"code":"42501","message":"permission denied"})"_s) << Failure::notAllowed;
        QTest::newRow("duplicate key") << refusal(409, uR"({"code":"23505"})"_s) << Failure::alreadyExists;
        // Shares status 409 with the duplicate key above, so only the code separates a missing
        // reference from a record that already exists.
        QTest::newRow("foreign key") << refusal(409, uR"({"code":"23503"})"_s) << Failure::missingReference;
        QTest::newRow("check") << refusal(400, uR"({"code":"23514"})"_s) << Failure::notAccepted;
        QTest::newRow("not null") << refusal(400, uR"({"code":"23502"})"_s) << Failure::notAccepted;
        QTest::newRow("bad value") << refusal(400, uR"({"code":"22P02"})"_s) << Failure::notAccepted;
        QTest::newRow("invalid JSON") << refusal(400, uR"({"code":"PGRST102"})"_s) << Failure::notAccepted;
        QTest::newRow("no single row") << refusal(406, uR"({"code":"PGRST116"})"_s) << Failure::notFound;
        QTest::newRow("expired JWT") << refusal(401, uR"({"code":"PGRST301"})"_s) << Failure::sessionEnded;
        // By status this would be notAccepted, and the next two rows would be notFound. The codes
        // show that client and server disagree about the schema, which changing the input can't
        // cure.
        QTest::newRow("unknown column") << refusal(400, uR"({"code":"PGRST204"})"_s) << Failure::versionMismatch;
        QTest::newRow("unknown function") << refusal(404, uR"({"code":"PGRST202"})"_s) << Failure::versionMismatch;
        QTest::newRow("unknown table") << refusal(404, uR"({"code":"42P01"})"_s) << Failure::versionMismatch;
        QTest::newRow("a bad filter") << refusal(400, uR"({"code":"PGRST100"})"_s) << Failure::notAccepted;

        // GoTrue's codes.
        QTest::newRow("registered") << refusal(422, uR"({"error_code":"user_already_exists"})"_s)
                                    << Failure::accountExists;
        QTest::newRow("e-mail taken") << refusal(422, uR"({"error_code":"email_exists"})"_s) << Failure::accountExists;
        QTest::newRow("weak") << refusal(422, uR"({"error_code":"weak_password"})"_s) << Failure::weakPassword;
        QTest::newRow("bad e-mail") << refusal(400, uR"({"error_code":"email_address_invalid"})"_s)
                                    << Failure::invalidEmail;
        QTest::newRow("link expired") << refusal(403, uR"({"error_code":"otp_expired"})"_s) << Failure::linkExpired;
        QTest::newRow("same password") << refusal(422, uR"({"error_code":"same_password"})"_s)
                                       << Failure::samePassword;
        QTest::newRow("mail limit") << refusal(429, uR"({"error_code":"over_email_send_rate_limit"})"_s)
                                    << Failure::busy;
        // Here "code" is a number repeating the status, unlike PostgREST's string codes, so the
        // reader of the body must cope with both types under that key.
        QTest::newRow("request limit") << refusal(
            429, uR"({"code":429,"error_code":"over_request_rate_limit","msg":"Request rate limit reached"})"_s)
                                       << Failure::busy;
        // This body names its reason under "error" rather than "error_code". Without reading that
        // key, status 400 would give notAccepted instead of sessionEnded.
        QTest::newRow("refresh refused") << refusal(400, uR"({"error":"invalid_grant"})"_s) << Failure::sessionEnded;
        QTest::newRow("session gone") << refusal(403, uR"({"error_code":"session_not_found"})"_s)
                                      << Failure::sessionEnded;

        // Storage and the client's own errors.
        QTest::newRow("storage refused") << std::make_exception_ptr(StorageError::uploadFailed(403, u"{}"_s))
                                         << Failure::notAllowed;
        // The HTTP status is 400, but the body carries its own statusCode, "403", as a string. The
        // inner one decides, otherwise the result would be notAccepted.
        QTest::newRow("storage's row-level security")
            << std::make_exception_ptr(StorageError::uploadFailed(
                   400, uR"({"statusCode":"403","error":"Unauthorized","message":"new row violates row-level security policy"})"_s))
            << Failure::notAllowed;
        QTest::newRow("storage missing") << std::make_exception_ptr(StorageError::downloadFailed(404))
                                         << Failure::notFound;
        QTest::newRow("storage unreached") << std::make_exception_ptr(StorageError::downloadFailed(0))
                                           << Failure::connectionLost;
        QTest::newRow("unreadable answer") << std::make_exception_ptr(CloudDecodingError(u"Expected an array"_s))
                                           << Failure::unreadable;
        // An exception outside the client's own types still gets a sentence, and its text, "disk
        // full", is not shown to the user.
        QTest::newRow("anything else") << std::make_exception_ptr(std::runtime_error("disk full")) << Failure::unknown;
    }
    void everyFailureHasItsSentence()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(Failure, failure);
        QCOMPARE(UserSentences::classify(error), failure);
        // Comparing with the fixed text of the Failure also proves that no words from the error
        // itself, such as the transport message or the response body, reach the user.
        const QString sentence = UserSentences::of(error);
        QCOMPARE(sentence, UserSentences::text(failure));
        // A sentence for a person: no status, code, JSON or markup, and it ends as a sentence does.
        static const QRegularExpression technical(u"[{}<>\\[\\]\"]|\\d{3}|PGRST|_"_s);
        // Three digits in a row count as technical, so "403" or "42501" would fail here while a
        // number such as 30 would pass. The underscore catches names such as error_code.
        QVERIFY2(!technical.match(sentence).hasMatch(), qPrintable(sentence));
        QVERIFY2(sentence.endsWith(u'.'), qPrintable(sentence));
        // front() needs a non-empty string. The check for the full stop comes first and leaves the
        // test if the sentence is empty, so keep this order.
        QVERIFY(sentence.front().isUpper());
    }

    // Only the server's refusal for the member's rights is put back.
    void rightsRefusalsAreToldApart()
    {
        QVERIFY(UserSentences::isRightsRefusal(refusal(403, u"forbidden"_s)));
        // Counts as a rights refusal because of its code, while the plain 401 further down does
        // not: that one is an ended session, and signing in again may let the change through.
        QVERIFY(UserSentences::isRightsRefusal(refusal(401, uR"({"code":"42501"})"_s)));
        QVERIFY(UserSentences::isRightsRefusal(std::make_exception_ptr(StorageError::uploadFailed(403, {}))));
        QVERIFY(UserSentences::isRightsRefusal(
            std::make_exception_ptr(StorageError::uploadFailed(400, uR"({"statusCode":"403","error":"Unauthorized"})"_s))));
        // Same HTTP status as the case above. Only the inner statusCode differs, 413 against 403,
        // so a test on 400 alone would get one of the two wrong.
        QVERIFY(!UserSentences::isRightsRefusal(
            std::make_exception_ptr(StorageError::uploadFailed(400, uR"({"statusCode":"413"})"_s))));
        QVERIFY(!UserSentences::isRightsRefusal(refusal(401, u"{}"_s)));
        QVERIFY(!UserSentences::isRightsRefusal(refusal(400, uR"({"code":"23514"})"_s)));
        QVERIFY(!UserSentences::isRightsRefusal(refusal(409, uR"({"code":"23505"})"_s)));
        // The server gave no verdict here, so nothing is known about the member's rights and the
        // change must not be put back on that ground.
        QVERIFY(!UserSentences::isRightsRefusal(transport(QNetworkReply::ConnectionRefusedError)));
        QVERIFY(!UserSentences::isRightsRefusal(std::make_exception_ptr(SBError::notAuthenticated())));
    }

    // A change put back names the record, its kind and the part of the account; a record with no
    // name is named by its kind.
    void aChangePutBackNamesTheRecord_data()
    {
        QTest::addColumn<UserSentences::Undone>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sentence");
        using U = UserSentences::Undone;
        // The table name supplies two wordings: "task" for the record and "Maintenance Tasks" for
        // the part of the account.
        QTest::newRow("an edit") << U::edit << u"maintenance_tasks"_s << u"Oil change"_s
                                 << u"Your change to the task “Oil change” was not saved: you can no longer edit "
                                    u"Maintenance Tasks in this account."_s;
        QTest::newRow("an addition") << U::add << u"crew_members"_s << u"Ana Reyes"_s
                                     << u"The new crew member “Ana Reyes” was not saved: you can no longer add to "
                                        u"Crew in this account."_s;
        QTest::newRow("a deletion") << U::remove << u"voyage_plans"_s << u"Passage"_s
                                    << u"The voyage plan “Passage” was not deleted: you can no longer delete from "
                                       u"Voyage Planner in this account."_s;
        // Without a name the sentence takes an indefinite article that has to fit the kind: "an
        // ISM record" here, "A new service record" in the next row.
        QTest::newRow("no name") << U::edit << u"ism_records"_s << QString()
                                 << u"Your change to an ISM record was not saved: you can no longer edit ISM in this "
                                    u"account."_s;
        // A name made only of spaces counts as no name. The table service_logs also shows that two
        // tables can share one part of the account, Maintenance Tasks.
        QTest::newRow("no name, new") << U::add << u"service_logs"_s << u"  "_s
                                      << u"A new service record was not saved: you can no longer add to Maintenance "
                                         u"Tasks in this account."_s;
        QTest::newRow("the fleet") << U::edit << u"vessels"_s << u"Sea Breeze"_s
                                   << u"Your change to the vessel “Sea Breeze” was not saved: you can no longer edit "
                                      u"Vessels in this account."_s;
        // The line break becomes a space and the name is shortened. Its 71 characters are cut to
        // the 59 that end at "bay", and the ellipsis makes 60; the comma after "bay" is dropped
        // too.
        QTest::newRow("a long name on lines")
            << U::edit << u"ship_contacts"_s << u"Harbour master\nof the marina at the far end of the long bay, night desk"_s
            << u"Your change to the contact “Harbour master of the marina at the far end of the long bay…” was not "
               u"saved: you can no longer edit Contacts in this account."_s;
    }
    void aChangePutBackNamesTheRecord()
    {
        QFETCH(UserSentences::Undone, kind);
        QFETCH(QString, table);
        QFETCH(QString, name);
        QFETCH(QString, sentence);
        // The name goes in exactly as the row gives it, so trimming, joining lines and shortening
        // are all left to undone(). The whole sentence is compared, so a change of wording has to
        // be made in the table as well.
        QCOMPARE(UserSentences::undone(kind, table, name), sentence);
    }
};

// Supplies main() with a core application only, so the tests run without a display. The moc
// include after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestUserSentences)
#include "tst_user_sentences.moc"
