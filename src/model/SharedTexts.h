#pragma once

#include <QSet>
#include <QString>

// Texts that many records repeat (a task's title in each of its service records, the same names and
// notes), kept once. While a SharedTexts::Scope is open on a thread, every text the JSON readers
// (JsonReader.h) read on that thread comes back as the equal text read before, where there is one,
// so that the records read share it. Long texts are rarely repeated, and the set stops growing past
// a bound: records of distinct texts cost a bounded look-up per text and nothing more.
//
// For reads of many records at once (a page of a pull): a record read so holds no more memory than
// one read from the local copy, whose reader shares its texts the same way (JsonRowTexts).
class SharedTexts {
public:
    // The text read before that equals `text`, or `text`.
    QString share(QString text);

    // Shares the texts read on this thread through `texts` while it lives (scopes nest).
    class Scope {
    public:
        explicit Scope(SharedTexts &texts);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        SharedTexts *m_outer;
    };
    // The texts of the innermost scope open on this thread; null when none is.
    static SharedTexts *current();

private:
    static constexpr qsizetype longest = 128; // characters
    static constexpr qsizetype most = 8192; // distinct texts kept
    QSet<QString> m_texts;
};
