#include "widgets/composer/attachment_drop_region.h"

#include "services/attachments/attachment_intake.h"
#include "services/attachments/attachment_staging_controller.h"
#include "services/uploads/file_upload_service.h"
#include "state/drop_claims.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/toast.h"
#include "toolkit/error_hooks.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"
#include "widgets/composer/duplicate_upload_prompt.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace {

constexpr char16_t kDropUploadGlyph = 0xE19E;    // upload
constexpr char16_t kDropPaperclipGlyph = 0xE12D; // paperclip
constexpr int kDropHighlightMs = 150;
constexpr qreal kDropCardOpacity = 0.88;
constexpr qreal kDropZoneFillOpacity = 0.72;

QStringList dropRegionLocalPaths(const QMimeData* mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

QColor dropRegionBlend(const QColor& from, const QColor& to, qreal t)
{
    return ColorMath::lerp(from, to, t);
}

} // namespace

// What the region draws over its content; takes no pointer input.
class AttachmentDropOverlay : public QWidget {
public:
    explicit AttachmentDropOverlay(AttachmentDropRegion* region)
        : QWidget(region)
        , region_(region)
        , claimT_(new AnimatedValue(0, kDropHighlightMs, QEasingCurve::OutCubic, this))
        , composerT_(new AnimatedValue(0, kDropHighlightMs, QEasingCurve::OutCubic, this))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        connect(claimT_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
        connect(composerT_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    }

    void sync()
    {
        claimT_->animateTo(region_->destination_ == DropDestination::claim ? 1 : 0);
        composerT_->animateTo(region_->destination_ == DropDestination::composer ? 1 : 0);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!region_->isActive() || !region_->hovering_)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const std::shared_ptr<DropClaim> claim = DropClaims::instance().current();
        if (claim && region_->claimZone_) {
            const QString label = !region_->label_.isEmpty() ? region_->label_ : (claim->label ? claim->label() : QString());
            paintZone(painter, *region_->claimZone_, claimT_->value(), true, label,
                      region_->destination_ == DropDestination::claim ? QStringLiteral("Release to add it here") : QString());
            if (region_->composerZone_)
                paintZone(painter, *region_->composerZone_, composerT_->value(), false,
                          QStringLiteral("Attach to your message"),
                          region_->destination_ == DropDestination::composer ? QStringLiteral("Up to 10 files, 25 MB each")
                                                                             : QString());
            return;
        }
        if (region_->destination_ == DropDestination::composer)
            paintCard(painter, QStringLiteral("Drop to attach to your message"), QStringLiteral("Up to 10 files, 25 MB each"));
        else if (region_->destination_ == DropDestination::claim && claim)
            paintCard(painter, claim->label ? claim->label() : QString(), QString());
    }

private:
    void paintCard(QPainter& painter, const QString& title, const QString& line)
    {
        const QRectF card = QRectF(rect()).adjusted(OrloSpacing::kLg, OrloSpacing::kLg, -OrloSpacing::kLg, -OrloSpacing::kLg);
        QColor fill = AppTheme::bg(this);
        fill.setAlphaF(kDropCardOpacity);
        painter.setPen(QPen(AppTheme::accent(), 2));
        painter.setBrush(fill);
        painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), OrloRadius::kXl, OrloRadius::kXl);
        const qreal glyph = 40;
        const TextStyle titleStyle = AppTheme::headingSmall();
        const TextStyle lineStyle = AppTheme::bodyMedium();
        const qreal total = glyph + OrloSpacing::kMd + titleStyle.lineHeight() + (line.isEmpty() ? 0 : OrloSpacing::kXs + lineStyle.lineHeight());
        qreal y = card.center().y() - total / 2;
        AppIcons::paintGlyph(painter, QRectF(card.left(), y, card.width(), glyph), QChar(kDropUploadGlyph), glyph, AppTheme::accent());
        y += glyph + OrloSpacing::kMd;
        painter.setFont(titleStyle.font());
        painter.setPen(AppTheme::txtPrimary(this));
        painter.drawText(QRectF(card.left() + OrloSpacing::kLg, y, card.width() - 2 * OrloSpacing::kLg, titleStyle.lineHeight()),
                         Qt::AlignCenter, painter.fontMetrics().elidedText(title, Qt::ElideRight, int(card.width()) - 2 * OrloSpacing::kLg));
        if (!line.isEmpty()) {
            y += titleStyle.lineHeight() + OrloSpacing::kXs;
            painter.setFont(lineStyle.font());
            painter.setPen(AppTheme::txtSecondary(this));
            painter.drawText(QRectF(card.left(), y, card.width(), lineStyle.lineHeight()), Qt::AlignCenter, line);
        }
    }

    void paintZone(QPainter& painter, const QRectF& zone, qreal t, bool claimZone, const QString& title, const QString& line)
    {
        const qreal stroke = 1.25 + 0.5 * t;
        const QRectF outline = zone.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
        QPainterPath path;
        path.addRoundedRect(outline, OrloRadius::kXl, OrloRadius::kXl);
        if (claimZone) {
            QColor ground = AppTheme::bg(this);
            ground.setAlphaF(kDropZoneFillOpacity * t);
            painter.fillPath(path, ground);
        }
        QColor tint = AppTheme::accent();
        tint.setAlphaF((claimZone ? 0.07 : 0.08) * t);
        painter.fillPath(path, tint);
        QPen pen(dropRegionBlend(AppTheme::txtTertiary(this), AppTheme::accent(), t), stroke);
        pen.setCapStyle(Qt::RoundCap);
        pen.setDashPattern({6 / stroke, 5 / stroke});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);

        // The chip in the middle: an icon disc, the title, the optional line.
        const qreal disc = claimZone ? 36 : 28;
        const TextStyle titleStyle = AppTheme::labelLarge();
        const TextStyle lineStyle = AppTheme::bodySmall();
        const QFontMetricsF titleMetrics(titleStyle.font());
        const QFontMetricsF lineMetrics(lineStyle.font());
        const qreal textWidth = std::min(std::max(titleMetrics.horizontalAdvance(title), line.isEmpty() ? 0 : lineMetrics.horizontalAdvance(line)),
                                         zone.width() - disc - 4 * OrloSpacing::kMd);
        const qreal chipHeight = disc + 2 * OrloSpacing::kSm;
        const qreal chipWidth = disc + OrloSpacing::kMd + std::max<qreal>(0, textWidth) + 3 * OrloSpacing::kSm;
        const QRectF chip(zone.center().x() - chipWidth / 2, zone.center().y() - chipHeight / 2, chipWidth, chipHeight);
        QColor shadow = AppTheme::color(this, OrloColor::shadowInk);
        shadow.setAlphaF(0.06 + 0.08 * t);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow);
        painter.drawRoundedRect(chip.translated(0, 2), chipHeight / 2, chipHeight / 2);
        painter.setPen(QPen(dropRegionBlend(AppTheme::bdrLight(this), AppTheme::accent(), t), 1));
        painter.setBrush(AppTheme::bgCard(this));
        painter.drawRoundedRect(chip, chipHeight / 2, chipHeight / 2);
        const QRectF discBox(chip.left() + OrloSpacing::kSm, chip.top() + OrloSpacing::kSm, disc, disc);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::accentTint());
        painter.drawEllipse(discBox);
        AppIcons::paintGlyph(painter, discBox, QChar(claimZone ? kDropUploadGlyph : kDropPaperclipGlyph), disc * 0.5, AppTheme::accent());
        const qreal textLeft = discBox.right() + OrloSpacing::kMd;
        const qreal textHeight = titleMetrics.height() + (line.isEmpty() ? 0 : lineMetrics.height());
        qreal y = chip.center().y() - textHeight / 2;
        painter.setFont(titleStyle.font());
        painter.setPen(AppTheme::txtPrimary(this));
        painter.drawText(QRectF(textLeft, y, textWidth + 1, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         titleMetrics.elidedText(title, Qt::ElideRight, textWidth + 1));
        if (!line.isEmpty()) {
            y += titleMetrics.height();
            painter.setFont(lineStyle.font());
            painter.setPen(AppTheme::txtSecondary(this));
            painter.drawText(QRectF(textLeft, y, textWidth + 1, lineMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                             lineMetrics.elidedText(line, Qt::ElideRight, textWidth + 1));
        }
    }

    AttachmentDropRegion* region_;
    AnimatedValue* claimT_;
    AnimatedValue* composerT_;
};

AttachmentDropRegion::AttachmentDropRegion(QWidget* content, AttachmentStagingController* staging, QWidget* parent)
    : QWidget(parent)
    , content_(content)
    , overlay_(nullptr)
    , staging_(staging)
{
    if (content_)
        content_->setParent(this);
    overlay_ = new AttachmentDropOverlay(this);
    overlay_->raise();
    connect(&DropClaims::instance(), &ChangeNotifier::changed, this, [this] { refreshActivity(); });
    qApp->installEventFilter(this);
    refreshActivity();
}

AttachmentDropRegion::~AttachmentDropRegion()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void AttachmentDropRegion::setEnabledForDrops(bool enabled)
{
    enabled_ = enabled;
    refreshActivity();
}

void AttachmentDropRegion::setComposerShown(bool shown)
{
    composer_ = shown;
    refreshActivity();
}

bool AttachmentDropRegion::isActive() const
{
    return enabled_ && (composer_ || DropClaims::instance().current());
}

void AttachmentDropRegion::refreshActivity()
{
    setAcceptDrops(isActive());
    if (!isActive() && (hovering_ || destination_)) {
        hovering_ = false;
        destination_.reset();
        ++hoverChanges_;
        overlay_->sync();
    }
    overlay_->update();
}

void AttachmentDropRegion::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (content_)
        content_->setGeometry(rect());
    overlay_->setGeometry(rect());
    overlay_->raise();
}

qreal AttachmentDropRegion::solidHeight() const
{
    return drop_layout::solidComposerHeight(composerHeight_ ? composerHeight_() : 0);
}

std::optional<QRectF> AttachmentDropRegion::claimZoneFor(const std::shared_ptr<DropClaim>& claim) const
{
    if (!claim || !claim->area)
        return std::nullopt;
    const std::optional<QRect> area = claim->area();
    if (!area)
        return std::nullopt;
    const QPoint origin = window() ? mapFrom(window(), area->topLeft()) : area->topLeft();
    return drop_layout::claimZone(QRectF(QRectF(origin, QSizeF(area->size()))), QSizeF(size()), solidHeight(), composer_);
}

std::optional<DropDestination> AttachmentDropRegion::destinationAt(const QPointF& position, const std::optional<QRectF>& zone,
                                                                   const std::shared_ptr<DropClaim>& claim) const
{
    bool accepts = false;
    if (claim && !zone && claim->accepts) {
        const QPoint global = window() ? mapTo(window(), position.toPoint()) : position.toPoint();
        accepts = claim->accepts(global);
    }
    return drop_layout::destination(position, QSizeF(size()), solidHeight(), composer_, bool(claim), zone, accepts);
}

void AttachmentDropRegion::hoverAt(const QPointF& position)
{
    if (!isActive())
        return;
    leavePending_ = false;
    const std::shared_ptr<DropClaim> claim = DropClaims::instance().current();
    const QString label = claim && claim->label ? claim->label() : QString();
    const std::optional<QRectF> zone = claimZoneFor(claim);
    const std::optional<QRectF> composerZone = zone && composer_ ? drop_layout::composerZone(QSizeF(size()), solidHeight())
                                                                 : std::nullopt;
    const std::optional<DropDestination> destination = destinationAt(position, zone, claim);
    if (hovering_ && destination == destination_ && label == label_ && zone == claimZone_ && composerZone == composerZone_)
        return;
    hovering_ = true;
    destination_ = destination;
    label_ = label;
    claimZone_ = zone;
    composerZone_ = composerZone;
    ++hoverChanges_;
    overlay_->sync();
}

void AttachmentDropRegion::leave()
{
    leavePending_ = false;
    if (!hovering_ && !destination_)
        return;
    hovering_ = false;
    destination_.reset();
    ++hoverChanges_;
    overlay_->sync();
}

void AttachmentDropRegion::dropAt(const QPointF& position, const QStringList& paths)
{
    if (!isActive())
        return;
    const std::shared_ptr<DropClaim> claim = DropClaims::instance().current();
    const std::optional<QRectF> zone = hovering_ ? claimZoneFor(claim) : std::nullopt;
    const std::optional<DropDestination> destination = destinationAt(position, zone, claim);
    leave();
    if (!destination)
        return;
    handleDrop(destination, claim, paths);
}

void AttachmentDropRegion::handleDrop(std::optional<DropDestination> destination, std::shared_ptr<DropClaim> claim,
                                      QStringList paths)
{
    QStringList files;
    int folders = 0;
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir())
            ++folders;
        else
            files << path;
    }
    if (folders > 0 && isVisible())
        showWarning(this, folders == 1 ? QStringLiteral("Skipped a folder") : QStringLiteral("Skipped %1 folders").arg(folders),
                    QStringLiteral("Drop individual files instead."));
    if (files.isEmpty())
        return;

    auto run = [](QPointer<AttachmentDropRegion> region, QPointer<AttachmentStagingController> staging,
                  std::optional<DropDestination> destination, std::shared_ptr<DropClaim> claim,
                  QStringList files) -> QCoro::Task<> {
        const bool toClaim = destination == DropDestination::claim && claim && claim->onDrop;
        QString failure;
        try {
            if (toClaim) {
                co_await claim->onDrop(files);
            } else {
                QList<AttachmentIntakeFile> intake;
                for (const QString& path : files)
                    intake << AttachmentIntakeFile::fromPath(path);
                AttachmentIntake::Callbacks callbacks;
                callbacks.onError = [region](const QString& message) {
                    if (region && region->isVisible())
                        showError(region, message);
                };
                callbacks.onWarning = [region](const QString& title, const std::optional<QString>& message) {
                    if (region && region->isVisible())
                        showWarning(region, title, message);
                };
                callbacks.onDuplicate = [region, staging](const Attachment& attachment) {
                    if (region && region->isVisible())
                        ErrorHooks::guardDetached(showDuplicateUploadPrompt(region, attachment, staging));
                };
                co_await AttachmentIntake::addFiles(intake, QStringLiteral("AttachmentDropRegion"), staging,
                                                    FileUploadService::uploader(), callbacks);
            }
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        if (failure.isNull())
            co_return;
        qCWarning(lcComposer).noquote() << "[AttachmentDropRegion] Handling the drop failed:" << failure;
        if (region && region->isVisible())
            showError(region, QStringLiteral("Couldn't add those files"), failure);
    };
    ErrorHooks::guardDetached(run(QPointer<AttachmentDropRegion>(this), staging_, destination, std::move(claim), files));
}

bool AttachmentDropRegion::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::DragLeave && type != QEvent::Drop)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return false;
    if (type == QEvent::DragLeave) {
        if (!hovering_)
            return false;
        // Moving between widgets inside the region sends a leave and then an enter: leave only when no
        // enter follows in this turn.
        leavePending_ = true;
        FrameScheduler::afterFrame(this, [this] {
            if (leavePending_)
                leave();
        });
        return true;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    const QStringList paths = dropRegionLocalPaths(drop->mimeData());
    if (!isActive() || paths.isEmpty())
        return false;
    const QPointF position = QPointF(widget->mapTo(this, drop->position().toPoint()));
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop)
        dropAt(position, paths);
    else
        hoverAt(position);
    return true;
}
