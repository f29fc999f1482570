/*
 * Turns undone changes and a changed member standing into one alert over the window. Both paths
 * end in show(), which adds to a visible alert or opens a new one.
 */
#include "app/SyncNotices.h"

#include "app/SyncStatus.h"
#include "store/AppViewModel.h"

using namespace Qt::Literals::StringLiterals;

// The standing at construction is the baseline, so only later changes are announced. The store is
// held by reference and must outlive this object.
SyncNoticeWatch::SyncNoticeWatch(SyncStatus &sync, AppViewModel &store, QWidget &window)
    : QObject(&window), m_store(store), m_window(window), m_standing(store.standing())
{
    connect(&sync, &SyncStatus::changesUndone, this, &SyncNoticeWatch::changesUndone);
    connect(&store, &AppViewModel::accountMembersChanged, this, &SyncNoticeWatch::standingMayHaveChanged);
}

void SyncNoticeWatch::changesUndone(const QStringList &sentences)
{
    if (sentences.isEmpty())
        return;
    show(u"changesNotSaved"_s, u"Changes Not Saved"_s, sentences.join(u'\n'));
}

void SyncNoticeWatch::standingMayHaveChanged()
{
    const MemberStanding now = m_store.standing();
    if (now == m_standing)
        return;
    // Recorded even when no notice follows, so losing the rights again later is announced again.
    m_standing = now;
    if (const std::optional<QString> notice = m_store.standingNotice())
        show(u"viewOnlyNotice"_s, u"View Only"_s, *notice);
}

void SyncNoticeWatch::show(const QString &objectName, const QString &title, const QString &text)
{
    // A notice that arrives while another is up joins it, so that nothing said is lost.
    if (m_alert && m_alert->isVisible()) {
        // Text the alert already contains is not repeated; a joined notice keeps the first one's
        // title and object name.
        if (!m_alert->text().contains(text))
            m_alert->setText(m_alert->text() + u"\n\n"_s + text);
        return;
    }
    auto *box = new QMessageBox(&m_window);
    box->setObjectName(objectName);
    box->setIcon(QMessageBox::Information);
    box->setWindowTitle(title);
    box->setText(text);
    // Plain text keeps markup characters in a sentence literal.
    box->setTextFormat(Qt::PlainText);
    box->setStandardButtons(QMessageBox::Ok);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_alert = box;
    // open() returns at once, so the caller is not held up until the user answers.
    box->open();
}
