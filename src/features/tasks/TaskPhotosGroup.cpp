/*
 * Shows a task's photos as a hand-placed grid of thumbnails, with an empty state, a count badge,
 * an add button and an error line. `setPhotos` rebuilds the thumbnails, hands those with a picture
 * to the grid and then reapplies the stored editable and busy flags, which the setters also do
 * through `applyControlState`. Clicks leave as signals carrying a position in the list last given
 * to `setPhotos`; a change shows only once the owner calls it again.
 */
#include "features/tasks/TaskPhotosGroup.h"

#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SectionHeader.h"
#include "features/tasks/PhotoCountBadge.h"
#include "features/tasks/PhotoThumbnailView.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Thumbnails in as many equal columns as fit (each 120 to 140 wide, 8 apart), the grid centred,
// rows 8 apart. Positions its children by hand so the height follows the width.
class ThumbnailGrid final : public QWidget {
public:
    static constexpr int minColumn = 120; // the picture's own width, so neighbours never overlap
    static constexpr int maxColumn = 140;
    static constexpr int spacing = 8;

    explicit ThumbnailGrid(QWidget *parent) : QWidget(parent)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // Takes the items in display order. They must be children of the grid, since they are moved in
    // its coordinates, and already shown or hidden, since hidden ones get no cell. Placing happens
    // here because new items need not cause a resize; `updateGeometry` then has the parent layout
    // ask for the height again.
    void setItems(QList<QWidget *> items)
    {
        m_items = std::move(items);
        placeItems();
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int rows = rowCount(width);
        if (rows == 0)
            return 0;
        // Gaps lie only between rows, so two rows have one gap; the shadow margin is added once
        // above and once below.
        return rows * PhotoThumbnailView::pictureHeight + (rows - 1) * spacing + 2 * PhotoThumbnailView::shadowMargin;
    }
    QSize sizeHint() const override
    {
        return {3 * maxColumn + 2 * spacing, heightForWidth(3 * maxColumn + 2 * spacing)};
    }
    QSize minimumSizeHint() const override { return {minColumn + 2 * PhotoThumbnailView::shadowMargin, 0}; }

protected:
    void resizeEvent(QResizeEvent *) override { placeItems(); }

private:
    // n columns need n * 120 + (n - 1) * 8 pixels, so n is (width + 8) / 128 rounded down: 436
    // gives 3, 375 gives 2. A width too small for one column still gives 1, which keeps the
    // divisions by the count valid.
    static int columnCount(int width) { return std::max(1, (width + spacing) / (minColumn + spacing)); }
    int visibleCount() const
    {
        // Tests `isHidden` and not `isVisible`, which would be false for every item while the
        // window itself is not yet shown.
        return int(std::count_if(m_items.begin(), m_items.end(), [](QWidget *w) { return !w->isHidden(); }));
    }
    int rowCount(int width) const
    {
        const int count = visibleCount();
        const int columns = columnCount(width);
        // Rounds up: 7 pictures in 3 columns give (7 + 2) / 3 = 3 rows, and no pictures give 0.
        return (count + columns - 1) / columns;
    }

    void placeItems()
    {
        const int width = std::max(this->width(), minColumn);
        const int columns = columnCount(width);
        // At 500 wide there are 3 columns; (500 - 16) / 3 = 161 is capped at 140, so 436 pixels
        // are used and the grid starts at 32.
        const int column = std::min(maxColumn, (width - (columns - 1) * spacing) / columns);
        const int used = columns * column + (columns - 1) * spacing;
        const int left = (width - used) / 2;
        int position = 0;
        for (QWidget *item : std::as_const(m_items)) {
            if (item->isHidden())
                continue; // a photo that does not decode takes no cell
            const int row = position / columns;
            const int col = position % columns;
            const int cellX = left + col * (column + spacing);
            const int cellY = PhotoThumbnailView::shadowMargin + row * (PhotoThumbnailView::pictureHeight + spacing);
            // Centres the picture in its column, then steps back by the shadow margin, as the
            // widget starts that far left of its picture.
            item->move(cellX + (column - PhotoThumbnailView::pictureWidth) / 2 - PhotoThumbnailView::shadowMargin,
                cellY - (PhotoThumbnailView::shadowMargin - 1));
            ++position;
        }
    }

    QList<QWidget *> m_items;
};

} // namespace

TaskPhotosGroup::TaskPhotosGroup(QWidget *parent) : TaskGroupBox(u"Photos"_s, u"photo.stack"_s, parent)
{
    m_badge = new PhotoCountBadge(0, this);
    m_badge->setObjectName(u"photoCountBadge"_s);
    header()->addBesideTitle(m_badge);
    m_badge->hide();

    content()->setSpacing(12);

    m_emptyState = new QWidget(this);
    m_emptyState->setObjectName(u"photosEmptyState"_s);
    auto *emptyColumn = new QVBoxLayout(m_emptyState);
    emptyColumn->setContentsMargins(0, 20, 0, 20);
    emptyColumn->setSpacing(8);
    auto *emptySymbol = new ui::SymbolLabel(
        u"photo.on.rectangle.angled"_s, 32, ui::Ink(ui::ColorRole::secondaryText).withAlpha(0.5), this);
    emptyColumn->addWidget(emptySymbol, 0, Qt::AlignHCenter);
    emptyColumn->addWidget(
        new ui::Label(u"No photos yet"_s, ui::Text::body, ui::ColorRole::secondaryText, this), 0, Qt::AlignHCenter);
    content()->addWidget(m_emptyState);

    m_grid = new ThumbnailGrid(this);
    m_grid->setObjectName(u"photoGrid"_s);
    content()->addWidget(m_grid);

    auto *add = new ui::PillButton(u"Add Photos"_s, ui::ColorRole::text, ui::Fill::bordered, this);
    add->setSymbol(u"plus.circle.fill"_s, 14);
    add->setTextStyle(ui::Text::body.medium());
    add->setRadius(ui::Metrics::radiusControl);
    add->setPadding(12, 5);
    m_addButton = add;
    m_addButton->setObjectName(u"addPhotosButton"_s);
    connect(m_addButton, &QPushButton::clicked, this, &TaskPhotosGroup::addRequested);
    content()->addWidget(m_addButton, 0, Qt::AlignLeft);

    m_error = new ui::Label(QString(), ui::Text::subheadline, ui::Tint::red, this);
    m_error->setObjectName(u"photosError"_s);
    m_error->setWordWrap(true);
    m_error->hide();
    content()->addWidget(m_error);

    // Comes last because it uses the badge, empty state, grid and add button created above. It
    // leaves the group in its empty state with the default flags applied.
    setPhotos({});
}

void TaskPhotosGroup::setPhotos(const QList<QByteArray> &photos)
{
    // The old thumbnails may be the sender of the click that led here: let them go later.
    for (PhotoThumbnailView *old : std::as_const(m_thumbnails)) {
        old->hide();
        old->deleteLater();
    }
    m_thumbnails.clear();
    QList<QWidget *> items;
    for (qsizetype n = 0; n < photos.size(); ++n) {
        // The position in the list, not the grid cell: if photo 1 of 0, 1, 2 does not decode, the
        // second cell still reports 2.
        const int index = int(n);
        auto *thumbnail = new PhotoThumbnailView(
            photos[n], [this, index] { emit openRequested(index); }, [this, index] { emit removeRequested(index); },
            m_grid);
        m_thumbnails.append(thumbnail);
        if (thumbnail->hasPicture()) {
            // A new child widget starts hidden and the grid skips hidden items, so this must come
            // before `setItems`.
            thumbnail->show();
            items.append(thumbnail);
        }
    }
    // Replaces the grid's pointers to the old thumbnails before the event loop runs their deferred
    // deletion.
    static_cast<ThumbnailGrid *>(m_grid)->setItems(items);
    // Goes by the list, not by what decoded: a photo without a picture still counts in the badge
    // and keeps the empty state away.
    m_emptyState->setVisible(photos.isEmpty());
    m_grid->setVisible(!photos.isEmpty());
    m_badge->setCount(int(photos.size()));
    m_badge->setVisible(!photos.isEmpty());
    // The delete buttons are new too and know nothing of the flags set earlier.
    applyControlState();
}

void TaskPhotosGroup::setEditable(bool editable)
{
    m_editable = editable;
    applyControlState();
}

void TaskPhotosGroup::setBusy(bool busy)
{
    m_busy = busy;
    applyControlState();
}

void TaskPhotosGroup::setErrorText(const QString &text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

// Without the right to edit the buttons disappear; while busy they stay in place but disabled.
void TaskPhotosGroup::applyControlState()
{
    m_addButton->setVisible(m_editable);
    m_addButton->setEnabled(!m_busy);
    for (PhotoThumbnailView *thumbnail : std::as_const(m_thumbnails)) {
        thumbnail->deleteButton()->setVisible(m_editable);
        thumbnail->deleteButton()->setEnabled(!m_busy);
    }
}
