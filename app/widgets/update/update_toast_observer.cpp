#include "widgets/update/update_toast_observer.h"

#include "platform/windows_package.h"
#include "services/update/update_service.h"
#include "toolkit/error_hooks.h"
#include "theme/app_theme.h"
#include "theme/primary_button.h"
#include "theme/toast.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "toolkit/frame_scheduler.h"
#include "widgets/update/update_view_parts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kUpdateToastCardWidth = 340;
constexpr int kUpdateToastBadge = 28;
constexpr int kUpdateToastGap = OrloSpacing::kMd;
constexpr int kUpdateToastTightGap = OrloSpacing::kSm;
constexpr int kUpdateToastButtonHeight = 34;

} // namespace

UpdateToastObserver::UpdateToastObserver(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("UpdateToastObserver"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(0, 0);
}

void UpdateToastObserver::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (listening_)
        return;
    listening_ = true;
    UpdateService& service = UpdateService::instance();
    // Connections made with `this` as context end when the observer is removed.
    connect(&service.available(), &ChangeNotifier::changed, this, &UpdateToastObserver::onAvailableChanged);
    connect(&service.notice(), &ChangeNotifier::changed, this, &UpdateToastObserver::onNoticeChanged);
    FrameScheduler::afterFrame(this, [this] {
        onAvailableChanged();
        onNoticeChanged();
    });
}

// In the tree of a shown window (a shell torn down by a restart is hidden and parentless).
bool UpdateToastObserver::isMounted() const
{
    return window() != this && window()->isVisible();
}

void UpdateToastObserver::onAvailableChanged()
{
    if (!isMounted())
        return;
    const std::shared_ptr<const UpdateInfo> update = UpdateService::instance().available().value();
    if (!tracker_.shouldAnnounce(update.get(), WindowsPackage::isPackaged()))
        return;
    showUpdateToast(*update);
}

void UpdateToastObserver::showUpdateToast(const UpdateInfo& update)
{
    const std::optional<QString> notes = shortUpdateNotes(update.notes);
    const QString title = updateToastTitle(update.version);
    ToastOptions options;
    options.message = notes;
    options.variant = ToastVariant::info;
    options.durationMs = kUpdateToastMs;
    options.builder = [title, notes](std::function<void()> dismiss) -> QWidget* {
        auto install = [dismiss] {
            ErrorHooks::guardDetached(UpdateService::instance().startDownloadAndPrepare());
            dismiss();
        };
        return new UpdateToastCard(title, notes, install, dismiss);
    };
    showToast(this, title, options);
}

void UpdateToastObserver::onNoticeChanged()
{
    if (!isMounted())
        return;
    UpdateService& service = UpdateService::instance();
    const std::shared_ptr<const UpdateNotice> notice = service.notice().value();
    if (!notice)
        return;
    service.notice().setValue(nullptr);
    ToastOptions options;
    options.message = QStringLiteral("If you had it pinned to the taskbar, pin it again from the Start menu.");
    options.variant = ToastVariant::info;
    options.durationMs = kMovedToastMs;
    showToast(this, QStringLiteral("Quenby Orlo moved"), options);
    if (notice->onShown)
        notice->onShown();
}

UpdateToastCard::UpdateToastCard(const QString& title, const std::optional<QString>& notes, std::function<void()> onInstall,
                                 std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("UpdateToastCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ElegantCardParams cardParams;
    cardParams.bordered = true;
    cardParams.elevation = ElegantElevation::flat;
    auto* card = new ElegantCard(cardParams, this);
    outer->addWidget(card);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kUpdateToastTightGap);

    auto* header = new QHBoxLayout;
    header->setSpacing(kUpdateToastGap);
    header->addWidget(new UpdateMonogramBadge(kUpdateToastBadge), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(OrloSpacing::kXxs);
    auto* titleLabel = new UpdateLabel(AppTheme::labelMedium().withWeight(600), &AppTheme::txtPrimary);
    titleLabel->setObjectName(QStringLiteral("UpdateToastTitle"));
    titleLabel->setText(title);
    texts->addWidget(titleLabel);
    if (notes) {
        auto* notesLabel = new UpdateLabel(AppTheme::labelSmall(), &AppTheme::txtSecondary);
        notesLabel->setObjectName(QStringLiteral("UpdateToastNotes"));
        notesLabel->setText(*notes);
        texts->addWidget(notesLabel);
    }
    header->addLayout(texts, 1);
    auto* close = new UpdateCloseButton(onDismiss);
    close->setObjectName(QStringLiteral("UpdateToastClose"));
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(kUpdateToastTightGap);
    buttons->addSpacing(kUpdateToastBadge + kUpdateToastGap);
    PrimaryButtonParams installParams = PrimaryButton::topBar(QStringLiteral("Install"), std::move(onInstall));
    installParams.height = kUpdateToastButtonHeight;
    auto* install = new PrimaryButton(installParams);
    install->setObjectName(QStringLiteral("UpdateToastInstall"));
    buttons->addWidget(install);
    TextActionButtonParams laterParams;
    laterParams.onPressed = onDismiss;
    auto* later = new TextActionButton(laterParams);
    later->setObjectName(QStringLiteral("UpdateToastLater"));
    auto* laterLabel = new UpdateLabel(AppTheme::labelMedium().withWeight(500), &AppTheme::txtSecondary, Qt::AlignCenter);
    laterLabel->setText(QStringLiteral("Later"));
    later->setChild(laterLabel);
    buttons->addWidget(later);
    buttons->addStretch(1);
    column->addLayout(buttons);

    card->setChild(body);
}

QSize UpdateToastCard::sizeHint() const
{
    return {kUpdateToastCardWidth, heightForWidth(kUpdateToastCardWidth)};
}
