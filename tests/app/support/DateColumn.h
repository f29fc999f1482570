#pragma once

#include "app/ui/Typography.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QString>
#include <QTableView>
#include <QTest>

// A register's date column against the longest medium date of a locale: German writes the longest
// ("30. Sept. 2026"), English a short one. A row makes its locale the default while it lives, so a
// screen built in the row lays out for it, and puts back the default it found.
class DateColumnCase {
public:
    static void addRows()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("longest");
        QTest::newRow("German") << QStringLiteral("de_DE") << QStringLiteral("30. Sept. 2026");
        QTest::newRow("English") << QStringLiteral("en_US") << QStringLiteral("Sep 30, 2026");
    }

    DateColumnCase()
    {
        QFETCH(QString, locale);
        QFETCH(QString, longest);
        m_longest = longest;
        QLocale::setDefault(QLocale(locale));
    }
    ~DateColumnCase() { QLocale::setDefault(m_previous); }
    DateColumnCase(const DateColumnCase &) = delete;
    DateColumnCase &operator=(const DateColumnCase &) = delete;

    // `column` of `table`, less the insets its cells paint their text within (`margins`, both sides
    // together), holds the longest date in body text.
    void verifyFits(const QTableView &table, int column, int margins) const
    {
        const double needed = QFontMetricsF(ui::font(ui::Text::body)).horizontalAdvance(m_longest);
        const int room = table.columnWidth(column) - margins;
        QVERIFY2(needed <= room,
            qPrintable(QStringLiteral("column %1 leaves %2 px for \"%3\", which needs %4 px")
                           .arg(column)
                           .arg(room)
                           .arg(m_longest)
                           .arg(needed)));
    }

private:
    QLocale m_previous;
    QString m_longest;
};
