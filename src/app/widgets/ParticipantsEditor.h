#pragma once

#include <QStringList>
#include <QWidget>

class QVBoxLayout;

// The editable list of participant names of the ISM check forms, with a picker of crew names per
// row. The list is the caller's: every change is announced with participantsChanged, and a write
// through a row whose index has left the list (it shrank meanwhile) changes nothing.
class ParticipantsEditor : public QWidget {
    Q_OBJECT
public:
    ParticipantsEditor(QStringList participants, QStringList crewOptions, QWidget *parent = nullptr);

    QStringList participants() const { return m_participants; }
    void setParticipants(const QStringList &participants);

    // The operations of the rows, guarded by index.
    QString textAt(qsizetype index) const;
    void writeAt(qsizetype index, const QString &text);
    void removeAt(qsizetype index);
    void addParticipant();

signals:
    void participantsChanged(const QStringList &participants);

private:
    void rebuild();
    void changed();

    QStringList m_participants;
    QStringList m_crewOptions;
    QVBoxLayout *m_rows = nullptr;
};
