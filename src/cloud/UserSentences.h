#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// What a user reads about the cloud: the sentence for every kind of failure a request to the cloud
// can meet (no connection, a refused or broken answer, the server's status and codes), for a change
// the server refused for the member's rights and that was put back, and for the member's place in
// the account. Each sentence is written once, in the table of UserSentences.cpp. None holds a
// status, a server's message, JSON or an SQL state: those go to the log, never to a label, an
// alert or the header.
namespace UserSentences {

// The kinds of failure a user is told apart.
enum class Failure {
    offline, // no network at all
    hostNotFound, // the server's name does not resolve
    notAnswering, // the connection is refused
    timedOut, // no answer in time (the transport's limit, a step's silence, 408)
    connectionLost, // the connection broke during the request
    secureConnection, // TLS: handshake or certificate
    proxy, // the proxy refused, failed or wants a login
    signedOut, // the call needs a signed-in user and there is none
    sessionEnded, // 401, an expired or refused token
    notAllowed, // 403, row-level security (42501): the member's rights
    notFound, // 404, 410, no such row (PGRST116)
    alreadyExists, // 409, a unique key (23505)
    missingReference, // a foreign key (23503)
    notAccepted, // 400, 415, 422, a check, a type or a value the server will not store
    tooLarge, // 413
    busy, // 429, rate limits
    unavailable, // 502, 503, 504
    serverProblem, // 500 and other 5xx
    versionMismatch, // a column, table or function the server does not have; 405, 501
    refused, // any other 4xx
    unreadable, // an answer that does not read as what was asked for
    accountExists, // sign-up: the e-mail address has an account
    weakPassword,
    invalidEmail,
    linkExpired, // a sign-in, confirmation or recovery link that is no longer valid
    samePassword, // a new password equal to the old one
    unknown,
};

// The kind of a failure a cloud call threw (CloudError and its kinds; anything else is unknown).
Failure classify(const std::exception &error);
Failure classify(const std::exception_ptr &error);
// The kind of an HTTP answer that no error carries (status 0: no HTTP answer read).
Failure classifyReply(int status, const QString &body);

// The sentence of a kind of failure.
QString text(Failure failure);
// The sentence of a failure a cloud call threw.
QString of(const std::exception &error);
QString of(const std::exception_ptr &error);

// A sign-in or sign-up the server refused for a reason the sign-in screen has no words of its own for.
QString signInRefused();
// Said once after a run's failures of the connection: nothing done here is lost.
QString keptForNextSync();

// Whether the failure concerns the connection or the session rather than what was sent or asked:
// the same for every table of a run, said once.
bool isAboutTheConnection(Failure failure);
// Whether the server refused for the member's rights: a 403, or PostgREST's 42501 whatever the status.
bool isRightsRefusal(const std::exception_ptr &error);

// --- Records of a cloud table ---------------------------------------------------------------
// What a record of `table` is called ("task") and the part of the account it belongs to, as the
// member's rights name it ("Maintenance Tasks"); the table's own name for a table not listed.
QString recordNoun(const QString &table);
QString areaName(const QString &table);
// The cloud table of a sync step's label ("tasks": "maintenance_tasks"); the label itself when unknown.
QString tableOfStep(const QString &label);

// A change the server refused for the member's rights, put back on this computer: the record as the
// server holds it, gone where it was new, back where it was deleted. `name` may be empty.
enum class Undone { edit, add, remove };
QString undone(Undone kind, const QString &table, const QString &name);
// Said after the first few of a long list of changes put back.
QString moreUndone(qsizetype count);

// A record whose push failed for another reason (it stays marked and goes again with the next run).
QString notSent(const QString &table, const QString &name); // it cannot be written for the cloud
QString notSaved(const QString &table, const QString &name, Failure why);
QString notDeleted(const QString &table, Failure why);
// A record edited here that another member or device deleted: the deletion wins.
QString deletedElsewhere(const QString &table, const QString &name);
// A step of a run that failed for a reason of its own table.
QString areaNotSynced(const QString &table, Failure why);
// Files that wait for their upload and failed again.
QString uploadsNotSent(Failure why);
// When the last good run ended, beside a failure that came after it (`time` as the header shows it).
QString lastSynced(const QString &time);

// --- The member's place in the account ---------------------------------------------------------
// The account's member list no longer holds the signed-in user.
QString membershipEnded();
// The member's row names a role this version does not know: read as view only.
QString unknownRole();

} // namespace UserSentences
