/*
 * Shows a file dialog without blocking and hands the chosen paths to a callback later. Both public
 * functions go through ask and differ in file mode and in how they pass the result on.
 */
#include "app/widgets/OpenPanel.h"

#include "app/export/ExportFile.h"

#include <QFileDialog>

namespace OpenPanel {

namespace {
// Returns as soon as the panel is open. `done` lives in the panel's connection, so it goes away
// with the panel, and it is not called on a cancel or an empty selection.
void ask(QWidget *parent, const QString &title, const QString &nameFilter, QFileDialog::FileMode mode,
    std::function<void(const QStringList &)> done)
{
    auto *panel = new QFileDialog(parent, title, ExportFile::startFolder());
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setFileMode(mode);
    if (!nameFilter.isEmpty())
        panel->setNameFilter(nameFilter);
    // Read on `finished`: every way of accepting the panel ends there, after the selection is final.
    QObject::connect(panel, &QDialog::finished, panel, [panel, done = std::move(done)](int result) {
        if (result != QDialog::Accepted)
            return;
        QStringList paths = panel->selectedFiles();
        paths.removeAll(QString());
        if (!paths.isEmpty())
            done(paths);
    });
    // Window-modal over the parent's window (application-modal without a parent).
    panel->open();
}
} // namespace

void askForFile(
    QWidget *parent, const QString &title, const QString &nameFilter, std::function<void(const QString &)> done)
{
    // first() needs a non-empty list, which ask ensures before it calls back.
    ask(parent, title, nameFilter, QFileDialog::ExistingFile,
        [done = std::move(done)](const QStringList &paths) { done(paths.first()); });
}

void askForFiles(
    QWidget *parent, const QString &title, const QString &nameFilter, std::function<void(const QStringList &)> done)
{
    ask(parent, title, nameFilter, QFileDialog::ExistingFiles, std::move(done));
}

} // namespace OpenPanel
