#pragma once

#include "model/ShipDocument.h"

#include <QDialog>
#include <QImage>
#include <QPointer>

#include <optional>

class AppViewModel;
class QLabel;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

// The detail sheet of one ship document: its fields, the expiry state with the day count, the
// facts of the attached file and a preview of the file — Qt PDF's view for a PDF, a zoomable
// picture otherwise — and a copy of the file saved where the user picks. It changes no record.
//
// The sheet shows the document as stored now: an edit made over it or a sync redraws it, and a
// document deleted meanwhile closes it. The file's bytes are read afresh from the record or the
// user's "ship_documents" folder each time the sheet redraws, so a file that arrives with a sync
// shows from then on.
class DocumentDetailView : public QDialog {
    Q_OBJECT
public:
    static constexpr double minimumZoom = 0.25;
    static constexpr double maximumZoom = 4.0;

    DocumentDetailView(AppViewModel &vm, ShipDocument document, QWidget *parent = nullptr);

    const ShipDocument &document() const { return m_document; }
    // The bytes of the file: the record's own, else the stored file; none when neither is here.
    std::optional<QByteArray> fileBytes() const;
    // "60 days", "1 days ago": the Days Until Expiry value.
    static QString daysText(int days);

    double zoom() const { return m_zoom; }
    void zoomIn();
    void zoomOut();
    void resetZoom();
    // Asks where to save a copy of the file and writes it; a failed write is shown.
    void exportFile();
    // The document form over this sheet; nothing without the member's right to edit documents.
    void requestEdit();
    // The picture on a dark sheet of its own.
    void openFullScreen();
    QDialog *editSheet() const { return m_edit; }
    QDialog *fullScreenSheet() const { return m_fullScreen; }

    // What the preview pane shows now: "none", "pdf" or "image".
    QString previewKind() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildDetails();
    QWidget *buildPreview();
    // Redraws from the document as stored now; closes when it is gone.
    void followStored();
    void refreshPreview();
    void applyZoom();

    AppViewModel &m_vm;
    ShipDocument m_document;
    double m_zoom = 1.0;
    QImage m_image;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_header = nullptr;
    QSplitter *m_split = nullptr;
    QStackedWidget *m_preview = nullptr;
    QWidget *m_noFile = nullptr;
    QWidget *m_pdfPane = nullptr;
    QWidget *m_imagePane = nullptr;
    QScrollArea *m_imageScroll = nullptr;
    QLabel *m_imageLabel = nullptr;
    QWidget *m_exportButton = nullptr;
    QLabel *m_sizeValue = nullptr;
    QPointer<QDialog> m_edit;
    QPointer<QDialog> m_fullScreen;
};
