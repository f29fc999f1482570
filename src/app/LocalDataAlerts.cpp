#include "app/LocalDataAlerts.h"

#include "store/AppViewModel.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {
QString quoted(const QString &path)
{
    return u"“"_s + QDir::toNativeSeparators(path) + u"”"_s;
}

QMessageBox *warning(const QString &objectName, const QString &title, const QString &text, const QString &informative,
    const QString &details, QWidget *parent)
{
    auto *box = new QMessageBox(parent);
    box->setObjectName(objectName);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(title);
    box->setText(text);
    box->setInformativeText(informative);
    box->setTextFormat(Qt::PlainText);
    if (!details.isEmpty())
        box->setDetailedText(details);
    box->setStandardButtons(QMessageBox::Ok);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}
} // namespace

namespace LocalDataAlerts {

QMessageBox *defaultsProblemDialog(const UserDefaults::OpenProblem &problem, QWidget *parent)
{
    using Kind = UserDefaults::OpenProblem::Kind;
    const bool damaged = problem.kind == Kind::damaged;
    const QString text = damaged ? u"Corvanta’s settings file is damaged and could not be read."_s
                                 : u"Corvanta’s settings file could not be opened for writing."_s;
    QStringList lines;
    lines << u"The file is %1."_s.arg(quoted(problem.path));
    if (!problem.keptAs.isEmpty())
        lines << u"Nothing in it was overwritten: it was kept as %1."_s.arg(quoted(problem.keptAs));
    else if (QFileInfo::exists(problem.path))
        lines << u"It was left as it is."_s;
    if (problem.inMemory) {
        lines << u"Corvanta starts with fresh settings, which are kept only until it quits because no new settings "
                 u"file can be written in %1. Please sign in again."_s.arg(
                     quoted(QFileInfo(problem.path).absolutePath()));
    } else {
        lines << u"Corvanta starts with fresh settings. Please sign in again."_s;
    }
    return warning(u"defaultsProblem"_s, damaged ? u"Settings Damaged"_s : u"Settings Not Writable"_s, text,
        lines.join(u' '), problem.reason, parent);
}

QMessageBox *damagedCopyDialog(const LocalCacheStatus::Damage &damage, QWidget *parent)
{
    QStringList lines;
    if (!damage.keptAs.isEmpty()) {
        lines
            << u"Nothing was overwritten: the damaged file was kept as %1."_s.arg(quoted(damage.keptAs))
            << u"A fresh local copy has been started, and your data will be pulled from the cloud at the next sync."_s;
    } else {
        lines << u"Nothing was overwritten: the damaged file %1 was left as it is and is no longer written to."_s.arg(
            quoted(damage.file))
              << u"Your data will be pulled from the cloud at the next sync; until Corvanta is restarted, changes are "
                 u"kept only in memory."_s;
    }
    return warning(u"localCopyDamaged"_s, u"Local Data Damaged"_s,
        u"The copy of your data kept on this computer is damaged and could not be read."_s, lines.join(u' '),
        damage.reason, parent);
}

} // namespace LocalDataAlerts

LocalCopyWatch::LocalCopyWatch(LocalCacheStatus &status, AppViewModel &store, QWidget &window)
    : QObject(&window), m_status(status), m_store(store), m_window(window)
{
    // Queued: the incident is handled once the read or write that found it has returned.
    connect(&status, &LocalCacheStatus::damageFound, this, &LocalCopyWatch::handleDamage, Qt::QueuedConnection);
    if (status.damageCount() > 0)
        QTimer::singleShot(0, this, &LocalCopyWatch::handleDamage);
}

void LocalCopyWatch::handleDamage()
{
    // Several incidents before this ran (each queued) make one alert, about the last.
    if (m_status.damageCount() == m_handled || !m_status.damage())
        return;
    m_handled = m_status.damageCount();
    const LocalCacheStatus::Damage damage = *m_status.damage();
    if (damage.afterOpen)
        m_store.reloadForUser();
    if (m_alert)
        m_alert->close();
    m_alert = LocalDataAlerts::damagedCopyDialog(damage, &m_window);
    m_alert->open();
}
