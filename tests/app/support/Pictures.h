#pragma once

#include "app/ui/Style.h"
#include "app/ui/Theme.h"

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

// Draws the pictures of a test in the application's own look: the kit's style and fonts, and the
// appearance CORVANTA_APPEARANCE names ("dark", else light). Called by the tests that save
// pictures for a person to look at (scripts/screenshots), before they build their screens.
inline void preparePictures()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    ui::install(*qApp);
    const bool dark = qEnvironmentVariable("CORVANTA_APPEARANCE") == QStringLiteral("dark");
    QApplication::setPalette((dark ? ui::Theme::dark() : ui::Theme::light()).palette());
}

// Shows `widget`, lets it lay itself out, saves its picture as `path` and hides it again: the
// pictures of one window after another in one test.
inline void saveShownPicture(QWidget &widget, const QString &path)
{
    widget.show();
    QCoreApplication::processEvents();
    QVERIFY(widget.grab().save(path));
    widget.hide();
}
