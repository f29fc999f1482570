#pragma once

#include "app/export/PDFTableExporter.h"
#include "model/CrewMember.h"

#include <QDateTime>
#include <QDialog>

class AppViewModel;
class QCheckBox;
namespace ui {
class Label;
class PillButton;
class SegmentedControl;
} // namespace ui

// The crew list export of the selected vessel: all or only active members, with or without
// certificates, contact details and notes, as a CSV file of member blocks or a landscape PDF
// table. The PDF has no notes column, so the notes option applies to the CSV only.
class CrewExportSheet : public QDialog {
    Q_OBJECT
public:
    enum class Format { pdf, csv };
    struct Options {
        bool activeOnly = true;
        bool includeCerts = true;
        bool includeContact = true;
        bool includeNotes = true;
    };

    explicit CrewExportSheet(AppViewModel &vm, QWidget *parent = nullptr);

    Options options() const;
    Format format() const;
    void setFormat(Format format);
    QList<CrewMember> exportedMembers() const;
    void runExport();

    QCheckBox *activeOnlySwitch() const { return m_activeOnly; }
    QCheckBox *certsSwitch() const { return m_certs; }
    QCheckBox *contactSwitch() const { return m_contact; }
    QCheckBox *notesSwitch() const { return m_notes; }
    ui::Label *countLine() const { return m_count; }
    ui::PillButton *exportButton() const { return m_export; }

    // The members of `vessel` in collection order, inactive ones left out when asked.
    static QList<CrewMember> membersOf(const QList<CrewMember> &all, const std::optional<QUuid> &vessel, bool activeOnly);
    static QString csv(const QList<CrewMember> &members, const Options &options);
    static QString csvFileName(const QString &vesselName, const Options &options);
    static QString pdfFileName(const QString &vesselName, const Options &options);
    static QList<PDFTableExporter::Column> pdfColumns(const Options &options);
    static QList<QStringList> pdfRows(const QList<CrewMember> &members, const Options &options);
    static QString pdfSubtitle(int count, const Options &options, const QDateTime &now);

private:
    void refresh();

    AppViewModel &m_vm;
    QCheckBox *m_activeOnly = nullptr;
    QCheckBox *m_certs = nullptr;
    QCheckBox *m_contact = nullptr;
    QCheckBox *m_notes = nullptr;
    ui::SegmentedControl *m_format = nullptr;
    ui::Label *m_count = nullptr;
    ui::PillButton *m_export = nullptr;
};
