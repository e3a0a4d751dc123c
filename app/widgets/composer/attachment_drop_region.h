// The one target for files dragged from the operating system onto the shell's main pane. It covers the
// page and the floating composer and sends a drop either to the composer (the files are staged and
// uploaded through the attachment intake) or to the page's drop claim (DropClaims) when the drop lands
// inside the claim's area. While a drag is over it, it shows where the files will go: one full-pane card
// with one destination, two dashed zones (the page's area and the composer band) with both.
//
// Rules (geometry in attachment_drop_layout.h):
// - Active while `enabled` (no modal open) and either the composer is shown or a claim exists; an inactive
//   region takes no drops and draws nothing.
// - Folders in a drop are skipped with "Skipped a folder" / "Skipped <n> folders" and "Drop individual
//   files instead."; the drop's files are still handled.
// - A claim's onDrop or the intake failing is caught here, logged and told as an error toast.
// - Drags over any widget inside the region are taken by the region (the text fields beneath do not get
//   the files as text).
// Tests: tests/composer/attachment_drop_region_test.cpp.
#pragma once

#include "services/attachments/attachment_staging_controller.h"
#include "widgets/composer/attachment_drop_layout.h"

#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AttachmentDropOverlay;
struct DropClaim;
class QDropEvent;

class AttachmentDropRegion : public QWidget {
    Q_OBJECT
public:
    // `content` is shown under the region (the region takes it).
    AttachmentDropRegion(QWidget* content, AttachmentStagingController* staging, QWidget* parent = nullptr);
    ~AttachmentDropRegion() override;

    void setEnabledForDrops(bool enabled);
    // Where dropped files are staged (the floating composer hands its controller over once it has it).
    void setStaging(AttachmentStagingController* staging) { staging_ = staging; }
    void setComposerShown(bool shown);
    // The floating composer's measured height (0 until measured).
    void setComposerHeightSource(std::function<qreal()> source) { composerHeight_ = std::move(source); }

    bool isActive() const;
    bool isHovering() const { return hovering_; }
    std::optional<DropDestination> destination() const { return destination_; }
    std::optional<QRectF> claimZone() const { return claimZone_; }
    std::optional<QRectF> composerZone() const { return composerZone_; }
    // How often the hover state changed (a move inside one destination changes nothing).
    int hoverChanges() const { return hoverChanges_; }

    // The drag and drop steps, in region coordinates (the event filter calls them; tests may too).
    void hoverAt(const QPointF& position);
    void leave();
    void dropAt(const QPointF& position, const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal solidHeight() const;
    std::optional<QRectF> claimZoneFor(const std::shared_ptr<DropClaim>& claim) const;
    std::optional<DropDestination> destinationAt(const QPointF& position, const std::optional<QRectF>& zone,
                                                 const std::shared_ptr<DropClaim>& claim) const;
    void refreshActivity();
    void handleDrop(std::optional<DropDestination> destination, std::shared_ptr<DropClaim> claim, QStringList paths);

    QWidget* content_;
    AttachmentDropOverlay* overlay_;
    QPointer<AttachmentStagingController> staging_;
    std::function<qreal()> composerHeight_;
    bool enabled_ = true;
    bool composer_ = true;
    bool hovering_ = false;
    bool leavePending_ = false;
    int hoverChanges_ = 0;
    std::optional<DropDestination> destination_;
    QString label_;
    std::optional<QRectF> claimZone_;
    std::optional<QRectF> composerZone_;

    friend class AttachmentDropOverlay;
};
