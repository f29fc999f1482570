#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The open panel of every attachment, photo and import. It is window-modal over the window of
// `parent`, as a sheet is: while it is open nothing else there takes input, so a Return meant
// for the panel can never press the sheet's default button and save the record without the file.
// The chosen files are read when the panel is accepted, whichever way that happens (Open, a double
// click, Return in the list or in the name field); Cancel, Escape or closing the panel chooses
// nothing. The panel starts in the user's documents folder.
namespace OpenPanel {

// `done` runs with the chosen file (never an empty one).
void askForFile(QWidget *parent, const QString &title, const QString &nameFilter,
    std::function<void(const QString &path)> done);
// `done` runs with the chosen files (never none).
void askForFiles(QWidget *parent, const QString &title, const QString &nameFilter,
    std::function<void(const QStringList &paths)> done);

} // namespace OpenPanel
