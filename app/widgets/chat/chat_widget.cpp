#include "widgets/chat/chat_widget.h"
#include "state/floating_composer_metrics.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "widgets/interrupts/payload_kind_registry.h"

#include "config/brand_config.h"
#include "services/auth/auth_service.h"
#include "services/chat/chat_service.h"
#include "services/chat/conversation_data_source.h"
#include "state/floating_composer_session.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/clean_button.h"
#include "theme/orlo_tokens.h"
#include "theme/pressable_widget.h"
#include "theme/shadow_caster.h"
#include "theme/shimmer_loader.h"
#include "theme/toast.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "shell/page_route.h"
#include "toolkit/app_scope.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/friendly_error.h"
#include "shell/artifact_panel_calls.h"
#include "widgets/chat/chat_message_bubble_builder.h"
#include "widgets/chat/conversation_view.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// Placeholder exchanges of the loading view: the user's bar, then the answer's lines (fractions of the row).
struct ChatSkeletonExchange {
    qreal userFraction;
    QList<qreal> lines;
};

// The row's width: the available width capped at the maximum content width.
class ChatSkeletonRow : public QWidget {
public:
    ChatSkeletonRow(ChatSkeletonExchange exchange, std::optional<int> maxWidth)
        : exchange_(std::move(exchange))
        , maxWidth_(maxWidth)
    {
        user_ = new ShimmerLoader({ .height = 44, .radius = 22 }, this);
        caption_ = new ShimmerLoader({ .width = 96, .height = 10, .radius = 5 }, this);
        for (qsizetype i = 0; i < exchange_.lines.size(); ++i)
            lines_.append(new ShimmerLoader({ .height = 13, .radius = 6 }, this));
        setFixedHeight(44 + 28 + 10 + 14 + int(exchange_.lines.size()) * 13 + int(exchange_.lines.size() - 1) * 10);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const int width = maxWidth_ ? std::min(this->width(), *maxWidth_) : this->width();
        const int left = (this->width() - width) / 2;
        const int userWidth = int(width * exchange_.userFraction);
        user_->setGeometry(left + width - userWidth, 0, userWidth, 44);
        int y = 44 + 28;
        caption_->setGeometry(left, y, 96, 10);
        y += 10 + 14;
        for (qsizetype i = 0; i < lines_.size(); ++i) {
            lines_.at(i)->setGeometry(left, y, int(width * exchange_.lines.at(i)), 13);
            y += 13 + 10;
        }
    }

private:
    ChatSkeletonExchange exchange_;
    std::optional<int> maxWidth_;
    ShimmerLoader* user_;
    ShimmerLoader* caption_;
    QList<ShimmerLoader*> lines_;
};

QWidget* chatWidgetSkeleton(std::optional<int> maxWidth)
{
    auto* skeleton = new QWidget;
    skeleton->setObjectName(QStringLiteral("chatSkeleton"));
    auto* layout = new QVBoxLayout(skeleton);
    layout->setContentsMargins(16, 24, 16, 24);
    layout->setSpacing(32);
    layout->addWidget(new ChatSkeletonRow({ 0.42, { 0.86, 0.7, 0.44 } }, maxWidth));
    layout->addWidget(new ChatSkeletonRow({ 0.28, { 0.78, 0.52 } }, maxWidth));
    layout->addStretch(1);
    return skeleton;
}

// The brand's monogram at 120 px, tinted with the primary text colour (0.15 dark, 0.12 light).
class ChatEmptyMonogram : public QWidget {
public:
    ChatEmptyMonogram()
    {
        setObjectName(QStringLiteral("chatEmptyView"));
        setFixedSize(120 + 48, 120 + 48);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QColor ink = AppTheme::txtPrimary(this);
        ink.setAlphaF(AppTheme::isDark(this) ? 0.15f : 0.12f);
        const QString asset = BrandConfig::isInitialized() ? BrandConfig::asset(QStringLiteral("monogram.svg"))
                                                           : QStringLiteral("assets/%1/monogram.svg").arg(QLatin1String(BrandConfig::kMainBrandKey));
        const qreal ratio = devicePixelRatioF();
        QImage image(QSize(120, 120) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        {
            QPainter layer(&image);
            QSvgRenderer renderer(assetResourcePath(asset));
            renderer.render(&layer, QRectF(0, 0, 120, 120));
            layer.setCompositionMode(QPainter::CompositionMode_SourceIn);
            layer.fillRect(QRectF(0, 0, 120, 120), ink);
        }
        QPainter painter(this);
        painter.drawImage(QPointF(24, 24), image);
    }
};

// An image the assistant made as it is (not an edit of a recipe), with an address to show it from.
bool chatWidgetIsPlainImage(const BoundArtifact& artifact)
{
    return artifact.kind == QLatin1String("image") && !artifact.recipeFileId && artifact.downloadUrl && !artifact.downloadUrl->isEmpty();
}

} // namespace

// A 36 px circle with a downward chevron over the transcript's bottom-right corner; fades in and out in
// 150 ms and takes no pointer input while hidden.
class ChatScrollToBottomButton : public PressableWidget {
public:
    explicit ChatScrollToBottomButton(std::function<void()> onPressed, QWidget* parent)
        : PressableWidget(parent)
        , onPressed_(std::move(onPressed))
    {
        setObjectName(QStringLiteral("chatScrollToBottom"));
        setAccessibleName(QStringLiteral("Scroll to the newest message"));
        setFixedSize(36 + 2 * kShadowMargin, 36 + 2 * kShadowMargin);
        fade_ = new QVariantAnimation(this);
        fade_->setDuration(150);
        connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            opacity_ = value.toReal();
            update();
        });
        setShown(false, false);
    }

    void setShown(bool shown, bool animate = true)
    {
        shown_ = shown;
        setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
        setFocusPolicy(shown ? Qt::StrongFocus : Qt::NoFocus);
        fade_->stop();
        if (!animate) {
            opacity_ = shown ? 1 : 0;
            update();
            return;
        }
        fade_->setStartValue(opacity_);
        fade_->setEndValue(shown ? 1.0 : 0.0);
        fade_->start();
    }
    bool isShownButton() const { return shown_; }
    qreal opacity() const { return opacity_; }

protected:
    static constexpr int kShadowMargin = 6;
    void trigger() override
    {
        if (shown_ && onPressed_)
            onPressed_();
    }
    bool acceptsPress() const override { return shown_; }
    QRectF focusRingRect() const override { return circle(); }
    qreal focusRingRadius() const override { return 18; }
    void paintEvent(QPaintEvent*) override
    {
        if (opacity_ <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(opacity_);
        const QRectF box = circle();
        for (const BoxShadow& shadow : AppTheme::shadowThemedMd(this)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(shadow.color);
            const qreal grow = shadow.spreadRadius + shadow.blurRadius / 4;
            painter.drawEllipse(box.translated(shadow.offset).adjusted(-grow, -grow, grow, grow));
        }
        QColor border = AppTheme::bdrNeutral(this);
        border.setAlphaF(border.alphaF() * 0.4f);
        painter.setPen(QPen(border, 0.5));
        painter.setBrush(AppTheme::bgCard(this));
        painter.drawEllipse(box);
        AppIcons::paintGlyph(painter, box.translated(0, 2), QChar(AppIcons::kChevronDown), 18, AppTheme::txtSecondary(this));
    }

private:
    QRectF circle() const { return QRectF(kShadowMargin, kShadowMargin, 36, 36); }

    std::function<void()> onPressed_;
    QVariantAnimation* fade_ = nullptr;
    qreal opacity_ = 0;
    bool shown_ = false;
};

ChatWidget::ChatWidget(ChatWidgetConfig config, QWidget* parent)
    : QWidget(parent)
    , config_(std::move(config))
    , clock_(config_.clock ? config_.clock : &Clock::system())
{
    setObjectName(QStringLiteral("chatWidget"));
    registerDefaultPayloadKinds();
    startedNew_ = !config_.conversationId;
    lastRefresh_ = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    lastActive_ = clock_->now();

    chat_ = new ChatService(this);
    chat_->setClock(clock_);
    source_ = new ChatServiceConversationDataSource(chat_, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto& banner = ChatRowHooks::instance().warningBanner ? ChatRowHooks::instance().warningBanner
                                                                : ChatRowHooks::defaults().warningBanner;
    if (banner) {
        if (QWidget* view = banner(startedNew_, 30)) {
            if (config_.maxContentWidth)
                view->setMaximumWidth(*config_.maxContentWidth);
            layout->addWidget(view, 0, Qt::AlignHCenter);
        }
    }

    errorView_ = new QWidget;
    errorView_->setObjectName(QStringLiteral("chatErrorView"));
    errorView_->setMinimumWidth(kErrorViewWidth);
    new QVBoxLayout(errorView_);

    ConversationViewParams params;
    params.dataSource = source_;
    params.messageBuilder = [this](const ConversationMessage& row, int index, int total, const std::optional<QString>& status) -> QWidget* {
        if (!row.source) {
            auto* label = new ThemedLabel(row.content, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                          [](const QWidget* c) { return AppTheme::txtPrimary(c); });
            label->setWordWrap(true);
            return label;
        }
        return buildRow(*row.source, index, total, status);
    };
    params.messageUpdater = [](QWidget* content, const ConversationMessage& row, int, int, const std::optional<QString>& status) {
        // An answer being streamed keeps its body: the new text goes into the shown one.
        return row.source && ChatMessageBubbleBuilder::updateMessageBubble(content, *row.source, status);
    };
    params.rowKey = [this](const ConversationMessage& row, int index, int) -> ConversationViewRowKey {
        if (!row.source)
            return { row.id, false };
        const Message& message = *row.source;
        if (message.isInterrupt()) {
            const QList<Message> all = chat_->messages();
            if (index >= 0 && index < all.size() && all.at(index).id == message.id) {
                int first = index;
                while (first > 0 && all.at(first - 1).isInterrupt())
                    --first;
                int last = index;
                while (last + 1 < all.size() && all.at(last + 1).isInterrupt())
                    ++last;
                bool pending = false;
                for (int i = first; i <= last; ++i)
                    pending = pending || all.at(i).isPendingInterrupt();
                if (last > first && pending) {
                    if (index != first)
                        return { QStringLiteral("group-member:") + message.id, true };
                    QString key = QStringLiteral("group:");
                    for (int i = first; i <= last; ++i)
                        key += all.at(i).id + QLatin1Char('=') + all.at(i).meta(QStringLiteral("interruptStatus")).toString() + QLatin1Char(';');
                    return { key, false };
                }
            }
        }
        const ChatRowKey key = ChatMessageBubbleBuilder::rowKey(message);
        return { key.key, key.keepsState };
    };
    const auto& hooks = ChatRowHooks::instance();
    params.snapshotRow = hooks.snapshotAccordion ? hooks.snapshotAccordion : ChatRowHooks::defaults().snapshotAccordion;
    params.setupRow = hooks.setupAccordion ? hooks.setupAccordion : ChatRowHooks::defaults().setupAccordion;
    params.maxContentWidth = config_.maxContentWidth;
    params.emptyState = new ChatEmptyMonogram;
    params.loadingState = chatWidgetSkeleton(config_.maxContentWidth);
    params.errorState = errorView_;
    view_ = new ConversationView(params);
    layout->addWidget(view_, 1);

    scrollButton_ = new ChatScrollToBottomButton([this] { scrollToBottom(); }, this);
    scrollButton_->raise();

    scrollAnimation_ = new QVariantAnimation(this);
    scrollAnimation_->setDuration(kScrollToBottomMs);
    scrollAnimation_->setEasingCurve(QEasingCurve::OutCubic);
    scrollAnimation_->setStartValue(0.0);
    scrollAnimation_->setEndValue(1.0);
    // Heads for the maximum as it is at each step, so rows that settle their height meanwhile are reached.
    connect(scrollAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        QScrollBar* bar = view_->scrollBar();
        const qreal progress = value.toReal();
        bar->setValue(progress >= 1 ? bar->maximum() : scrollFrom_ + qRound((bar->maximum() - scrollFrom_) * progress));
    });
    connect(scrollAnimation_, &QAbstractAnimation::finished, this, [this] { view_->scrollBar()->setValue(view_->scrollBar()->maximum()); });

    connect(chat_, &ChangeNotifier::changed, this, &ChatWidget::onServiceChanged);
    connect(&FloatingComposerMetrics::instance(), &ChangeNotifier::changed, this, &ChatWidget::applyBottomInset);
    connect(&chat_->artifactsArrived(), &ChangeNotifier::changed, this, &ChatWidget::onArtifactsArrived);
    connect(&chat_->artifactPreOpen(), &ChangeNotifier::changed, this, &ChatWidget::onArtifactPreOpen);
    connect(view_->scrollBar(), &QScrollBar::valueChanged, this, &ChatWidget::onScroll);
    connect(view_->scrollBar(), &QScrollBar::rangeChanged, this, &ChatWidget::updateScrollButton);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &ChatWidget::onApplicationStateChanged);

    runSetUp(++setUpGeneration_);

    QPointer<ChatWidget> self(this);
    FrameScheduler::afterFrame(this, [self] {
        if (!self)
            return;
        auto& panel = ArtifactPanelCalls::instance();
        if (self->config_.primary && panel.chatBodyKnown())
            panel.setActiveConversation(self->config_.conversationId);
        if (!self->composer_) {
            if (self->config_.composerSession)
                self->composer_ = self->config_.composerSession;
            else if (AppScope* scope = AppScope::of(self))
                self->composer_ = scope->model<FloatingComposerSession>();
        }
        self->attachComposer();
        if (self->composer_ && self->startedNew_ && !self->config_.initialDraft.isEmpty())
            self->composer_->setDraft(self->config_.initialDraft);
    });
}

ChatWidget::~ChatWidget()
{
    ++refreshGeneration_;
    refreshTimer_.stop();
    detachComposer();
    source_->dispose();
    chat_->dispose();
}

ChatService* ChatWidget::serviceOf(const QWidget* widget)
{
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        if (auto* body = qobject_cast<const ChatWidget*>(at))
            return body->chatService();
    }
    return nullptr;
}

QWidget* ChatWidget::buildRow(const Message& message, int index, int total, const std::optional<QString>& status)
{
    const ChatBubbleHostConfig host { currentConversationId(),
                                      AuthService::instance().cachedSessionContext()
                                          ? std::optional(AuthService::instance().cachedSessionContext()->userId)
                                          : std::nullopt };
    const ChatMessageBubbleBuilder builder(host, chat_);
    const QList<Message> all = chat_->messages();
    if (message.isInterrupt() && index >= 0 && index < all.size() && all.at(index).id == message.id) {
        int first = index;
        while (first > 0 && all.at(first - 1).isInterrupt())
            --first;
        int last = index;
        while (last + 1 < all.size() && all.at(last + 1).isInterrupt())
            ++last;
        bool pending = false;
        for (int i = first; i <= last; ++i)
            pending = pending || all.at(i).isPendingInterrupt();
        if (last > first && pending) {
            if (index != first) {
                auto* empty = new QWidget;
                empty->setFixedSize(0, 0);
                return empty;
            }
            const QList<Message> members = all.mid(first, last - first + 1);
            const auto& group = ChatRowHooks::instance().pendingApprovalGroup ? ChatRowHooks::instance().pendingApprovalGroup
                                                                              : ChatRowHooks::defaults().pendingApprovalGroup;
            return group(members, [builder, first, total](const Message& member) {
                return builder.buildMessageBubble(member, first, total);
            });
        }
    }
    return builder.buildMessageBubble(message, index, total, status);
}

void ChatWidget::refreshErrorView()
{
    if (chat_->error() == shownError_)
        return;
    shownError_ = chat_->error();
    auto* layout = static_cast<QVBoxLayout*>(errorView_->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    const auto error = chat_->error();
    if (!error)
        return;
    const FriendlyError description = ChatService::describeError(*error);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(6);
    layout->addStretch(1);
    auto* title = new ThemedLabel(description.title, [](const QWidget*) { return AppTheme::bodyLarge(); },
                                  [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    title->setObjectName(QStringLiteral("chatErrorTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    auto* body = new ThemedLabel(description.message, [](const QWidget*) { return AppTheme::bodyLarge(); },
                                 [](const QWidget* c) { return AppTheme::txtSecondary(c); });
    body->setObjectName(QStringLiteral("chatErrorMessage"));
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    layout->addWidget(title);
    layout->addWidget(body);
    QPointer<ChatWidget> self(this);
    CleanButton* action = nullptr;
    if (description.cta == FriendlyErrorCta::retry) {
        action = new CleanButton({ .onPressed = [self] {
                                      if (self)
                                          [](QPointer<ChatService> chat) -> QCoro::Task<> {
                                              if (chat)
                                                  co_await chat->retry();
                                          }(self->chat_);
                                  },
                                   .text = QStringLiteral("Try again"),
                                   .variant = CleanButtonVariant::secondary });
    } else if (*error == QLatin1String("session_not_found")) {
        action = new CleanButton({ .onPressed = [self] {
                                      if (!self)
                                          return;
                                      if (Router* router = Router::of(self))
                                          router->go(QStringLiteral("/unified-home"));
                                  },
                                   .text = QStringLiteral("Start a new chat"),
                                   .variant = CleanButtonVariant::ghost });
    }
    if (action) {
        action->setObjectName(QStringLiteral("chatErrorAction"));
        layout->addSpacing(16 - 6);
        layout->addWidget(action, 0, Qt::AlignHCenter);
        action->show();
    }
    layout->addStretch(1);
    title->show();
    body->show();
}

std::optional<QString> ChatWidget::currentConversationId() const
{
    if (const auto id = chat_->conversationId())
        return id;
    return config_.conversationId;
}

bool ChatWidget::hasInitialSend() const
{
    if (!config_.initialQuery.isEmpty())
        return true;
    for (const Attachment& attachment : config_.initialAttachments) {
        if (attachment.uploadStatus == UploadStatus::success && attachment.url && !attachment.url->isEmpty())
            return true;
    }
    return false;
}

void ChatWidget::setConversationId(const std::optional<QString>& conversationId)
{
    if (conversationId == config_.conversationId)
        return;
    config_.conversationId = conversationId;
    ++refreshGeneration_;
    refreshTimer_.stop();
    if (config_.primary && ArtifactPanelCalls::instance().chatBodyKnown())
        ArtifactPanelCalls::instance().setActiveConversation(conversationId);
    // The service follows: a body keyed by its conversation never shows one id while its service holds another.
    runSetUp(++setUpGeneration_);
    attachComposer();
}

QCoro::Task<> ChatWidget::runSetUp(quint64 setUpGeneration)
{
    QPointer<ChatWidget> self(this);
    if (!config_.conversationId) {
        chat_->initializeNewChat();
        if (config_.onReady)
            config_.onReady(chat_);
        if (config_.about)
            chat_->setAbout(config_.about);
        if (config_.screenSnapshot)
            chat_->seedScreenSnapshot(*config_.screenSnapshot);
        emit setUpFinished();
        if (hasInitialSend())
            co_await sendInitial(true, setUpGeneration);
        co_return;
    }
    const QString id = *config_.conversationId;
    co_await chat_->initializeConversation(id);
    if (!self || setUpGeneration != setUpGeneration_)
        co_return;
    if (config_.onReady)
        config_.onReady(chat_);
    lastRefresh_ = clock_->now();
    startRefreshChain();
    if (!chat_->messages().isEmpty())
        scrollToBottom();
    auto& panel = ArtifactPanelCalls::instance();
    if (config_.primary && panel.chatBodyKnown()) {
        const QList<BoundArtifact> open = chat_->openArtifacts();
        if (panel.hydrateBindings)
            panel.hydrateBindings(id, open);
        if (config_.openNewestArtifact && !open.isEmpty() && panel.openFromBoundArtifact) {
            const BoundArtifact* chosen = &open.first();
            for (const BoundArtifact& artifact : open) {
                if (artifact.role == BoundArtifactRole::created || artifact.role == BoundArtifactRole::derived) {
                    chosen = &artifact;
                    break;
                }
            }
            panel.openFromBoundArtifact(this, *chosen, config_.conversationId);
        }
    }
    emit setUpFinished();
    if (hasInitialSend()) {
        bool hasUser = false;
        for (const Message& message : chat_->messages())
            hasUser = hasUser || message.role() == QLatin1String("user");
        if (!hasUser)
            co_await sendInitial(false, setUpGeneration);
    }
}

QCoro::Task<> ChatWidget::sendInitial(bool withSnapshot, quint64 setUpGeneration)
{
    QPointer<ChatWidget> self(this);
    co_await sleepOn(*clock_, kAutoSendDelayMs);
    if (!self || setUpGeneration != setUpGeneration_)
        co_return;
    const std::optional<ScreenSnapshot> snapshot = withSnapshot ? config_.screenSnapshot : std::nullopt;
    if (withSnapshot)
        qCDebug(lcChat).noquote() << QStringLiteral("[SnapshotDebug] ChatWidget: auto-firing initialQuery with screenSnapshot=")
                + (snapshot ? QStringLiteral("%1/%2 modules").arg(snapshot->source).arg(snapshot->modules.size()) : QStringLiteral("NULL"));
    ChatSendOptions options;
    options.attachments = config_.initialAttachments;
    options.screenSnapshot = snapshot;
    auto& panel = ArtifactPanelCalls::instance();
    if (panel.chatBodyKnown() && panel.openArtifact) {
        if (const auto open = panel.openArtifact(); open && open->backendArtifactId) {
            options.activeArtifactId = open->backendArtifactId;
            options.activeArtifactFingerprint = open->contentFingerprint;
        }
    }
    const bool started = co_await chat_->sendMessage(config_.initialQuery, options);
    if (!self)
        co_return;
    if (started) {
        lastRefresh_ = clock_->now();
        scrollToBottom();
    }
}

void ChatWidget::startRefreshChain()
{
    if (!config_.conversationId)
        return;
    scheduleRefresh(++refreshGeneration_);
}

void ChatWidget::scheduleRefresh(quint64 generation)
{
    refreshTimer_ = clock_->singleShot(kRefreshIntervalMs, this, [this, generation] {
        if (generation != refreshGeneration_)
            return;
        if (!lifecycle_ || *lifecycle_ == Qt::ApplicationActive)
            refresh();
        scheduleRefresh(generation);
    });
}

bool ChatWidget::scrolledUp() const
{
    const QScrollBar* bar = view_->scrollBar();
    return bar->maximum() > 0 && bar->value() < bar->maximum() - kScrolledUpThreshold;
}

void ChatWidget::refreshNow() { refresh(); }

QCoro::Task<> ChatWidget::refresh()
{
    if (chat_->isStreaming() || chat_->isSending() || chat_->isLoading() || chat_->pollingStatus() || !chat_->conversationId())
        co_return;
    if (lastRefresh_.msecsTo(clock_->now()) < kRefreshMinGapMs)
        co_return;
    if (scrolledUp())
        co_return;
    lastRefresh_ = clock_->now();
    const qsizetype before = chat_->messages().size();
    QPointer<ChatWidget> self(this);
    co_await chat_->loadMessages();
    if (self && chat_->messages().size() > before)
        scrollToBottom();
}

void ChatWidget::onApplicationStateChanged(Qt::ApplicationState state)
{
    lifecycle_ = state;
    if (state == Qt::ApplicationActive) {
        if (lastActive_ && lastActive_->secsTo(clock_->now()) > 30)
            refresh();
        lastActive_ = clock_->now();
    } else if (state == Qt::ApplicationInactive || state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended) {
        lastActive_ = clock_->now();
    }
}

void ChatWidget::onServiceChanged()
{
    refreshErrorView();
    const auto polling = chat_->pollingStatus();
    if (polling && !lastPollingStatus_)
        scrollToBottom();
    lastPollingStatus_ = polling;
    if (chat_->isStreaming() || chat_->isSending())
        scrollToBottom();
}

void ChatWidget::onScroll()
{
    const QScrollBar* bar = view_->scrollBar();
    if (view_->showing() != ConversationView::Showing::rows)
        return;
    // Moves made by the transcript itself (a refresh clamping the offset, the way to the bottom) load nothing.
    const bool byTranscript = view_->isRefreshing() || scrollAnimation_->state() == QAbstractAnimation::Running;
    if (!byTranscript && bar->value() < kLoadOlderThreshold && chat_->hasMoreMessages() && !chat_->isLoadingOlder()
        && bar->maximum() > 0)
        loadOlder();
    updateScrollButton();
}

void ChatWidget::updateScrollButton()
{
    const QScrollBar* bar = view_->scrollBar();
    const bool show = bar->maximum() > 0 && bar->value() < bar->maximum() - kScrolledUpThreshold;
    if (show != showScrollButton_) {
        showScrollButton_ = show;
        scrollButton_->setShown(show);
    }
}

QCoro::Task<> ChatWidget::loadOlder()
{
    QPointer<ChatWidget> self(this);
    const int maximum = view_->scrollBar()->maximum();
    const int offset = view_->scrollBar()->value();
    // The row on screen is held by its bottom edge: its top spacing changes once it is no longer first.
    const std::optional<std::pair<QString, int>> anchor = view_->firstVisibleRow();
    const bool loaded = co_await chat_->loadOlderMessages();
    if (!self || !loaded)
        co_return;
    FrameScheduler::afterFrame(this, [self, maximum, offset, anchor] {
        if (!self)
            return;
        QScrollBar* bar = self->view_->scrollBar();
        self->scrollAnimation_->stop();
        const std::optional<int> bottom = anchor ? self->view_->rowBottom(anchor->first) : std::nullopt;
        if (bottom) {
            bar->setValue(*bottom - (anchor->second - offset));
            self->view_->holdRow(anchor->first);
        } else
            bar->setValue(offset + (bar->maximum() - maximum));
        emit self->olderPageHeld();
    });
}

void ChatWidget::scrollToBottom()
{
    QPointer<ChatWidget> self(this);
    FrameScheduler::afterFrame(this, [self] {
        if (!self)
            return;
        QScrollBar* bar = self->view_->scrollBar();
        if (bar->value() == bar->maximum() && self->scrollAnimation_->state() != QAbstractAnimation::Running)
            return;
        if (self->scrollAnimation_->state() == QAbstractAnimation::Running)
            return; // already heading for the bottom as it moves
        self->scrollFrom_ = bar->value();
        self->scrollAnimation_->start();
    });
}

void ChatWidget::onArtifactPreOpen()
{
    auto& panel = ArtifactPanelCalls::instance();
    if (!config_.primary || !panel.chatBodyKnown() || !panel.beginLoading)
        return;
    if (const auto& signal = chat_->artifactPreOpen().value())
        panel.beginLoading(signal->fileName);
}

void ChatWidget::onArtifactsArrived()
{
    auto& panel = ArtifactPanelCalls::instance();
    const QList<BoundArtifact> arrived = chat_->artifactsArrived().value();
    if (arrived.isEmpty() || !panel.chatBodyKnown())
        return;
    const std::optional<QString> id = currentConversationId();
    const auto noteImages = [&] {
        if (!id || !panel.noteIncomingImageArtifact)
            return;
        for (const BoundArtifact& artifact : arrived)
            panel.noteIncomingImageArtifact(artifact, *id);
    };
    if (!config_.primary) {
        noteImages();
        return;
    }
    if (id && panel.conversationId && !panel.conversationId())
        panel.setActiveConversation(id);
    noteImages();
    const std::optional<ChatPanelOpenArtifact> open = panel.openArtifact ? panel.openArtifact() : std::nullopt;
    const bool shown = panel.isShown && panel.isShown();
    const auto touchesOpen = [&](const BoundArtifact& artifact) {
        return shown && open && open->backendArtifactId
            && (artifact.artifactId == *open->backendArtifactId || artifact.parentArtifactId == open->backendArtifactId);
    };
    const BoundArtifact* chosen = nullptr;
    for (const BoundArtifact& artifact : arrived) {
        if (!chatWidgetIsPlainImage(artifact) || touchesOpen(artifact)) {
            chosen = &artifact;
            break;
        }
    }
    const auto bump = [&] {
        if (id && !id->isEmpty())
            ArtifactPanelCalls::bumpConversationArtifactsRefresh(*id);
    };
    if (chosen) {
        if (open && open->backendArtifactId
            && (chosen->artifactId == *open->backendArtifactId || chosen->parentArtifactId == open->backendArtifactId)) {
            if (open->hasUnsavedChanges) {
                showInfo(this, QStringLiteral("Orlo made a new version"),
                         QStringLiteral("You have unsaved changes here — check Previous versions when you're ready."));
                bump();
                return;
            }
            if (open->format != QLatin1String("markdown") && open->format != QLatin1String("csv"))
                showInfo(this, QStringLiteral("Updated by Orlo"));
        }
        if (panel.openFromBoundArtifact)
            panel.openFromBoundArtifact(this, *chosen, id);
    }
    bump();
}

QCoro::Task<> ChatWidget::pickFromLibrary()
{
    auto& panel = ArtifactPanelCalls::instance();
    if (!panel.pickDocument)
        co_return;
    QPointer<ChatWidget> self(this);
    const std::optional<BoundArtifact> picked = co_await panel.pickDocument(this);
    if (!self || !picked || !config_.conversationId)
        co_return;
    const QString conversationId = *config_.conversationId;
    if (panel.bindToConversation)
        panel.bindToConversation(conversationId, *picked);
    if (!picked->downloadUrl || picked->downloadUrl->isEmpty()) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatWidget] picker selection ") + picked->artifactId
                + QStringLiteral(" has no downloadUrl; user will need to tap the chip to open.");
        co_return;
    }
    if (panel.beginLoading)
        panel.beginLoading(picked->fileName);
    const int generation = panel.loadGeneration ? panel.loadGeneration() : 0;
    if (!panel.openFromUrl)
        co_return;
    std::optional<QString> failure;
    try {
        co_await panel.openFromUrl(*picked->downloadUrl, picked->fileName, std::nullopt, picked->artifactId, conversationId);
    } catch (const std::exception& error) {
        failure = friendlyErrorMessage(error);
    }
    if (failure && (!panel.loadGeneration || panel.loadGeneration() == generation) && panel.cancelLoading)
        panel.cancelLoading(*failure);
}

void ChatWidget::attachComposer()
{
    if (!composer_ || !config_.primary)
        return;
    FloatingComposerSession::LibraryPicker picker;
    if (config_.conversationId) {
        QPointer<ChatWidget> self(this);
        picker = std::make_shared<std::function<void()>>([self] {
            if (self)
                self->pickFromLibrary();
        });
    }
    std::optional<QString> route;
    if (Router* router = Router::of(this))
        route = ownPageRoute(this, *router);
    composer_->attach(chat_, config_.conversationId, picker, route);
    attachedOnce_ = true;
}

void ChatWidget::detachComposer()
{
    if (composer_ && config_.primary)
        composer_->detach(chat_);
}

void ChatWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!deactivated_)
        return;
    deactivated_ = false;
    QPointer<ChatWidget> self(this);
    FrameScheduler::afterFrame(this, [self] {
        if (!self || self->deactivated_)
            return;
        if (self->composer_ && self->composer_->chatService() && self->composer_->chatService() != self->chat_)
            return; // another chat took the composer meanwhile
        if (self->config_.primary && ArtifactPanelCalls::instance().chatBodyKnown())
            ArtifactPanelCalls::instance().setActiveConversation(self->config_.conversationId);
        self->attachComposer();
    });
}

void ChatWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    deactivated_ = true;
    auto& panel = ArtifactPanelCalls::instance();
    const auto id = currentConversationId();
    if (config_.primary && panel.chatBodyKnown() && id && panel.conversationId && panel.conversationId() == id)
        panel.setActiveConversation(std::nullopt);
    detachComposer();
}

void ChatWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeScrollButton();
    applyBottomInset();
}

// Below the expanded layout the floating composer covers the transcript's foot: the last row clears its
// measured height plus 40; otherwise the conversation view keeps its own inset.
void ChatWidget::applyBottomInset()
{
    const double composer = FloatingComposerMetrics::instance().height();
    const std::optional<int> inset = !ResponsiveUtils::isExpanded(this) && composer > 0
        ? std::optional<int>(qRound(composer + kComposerClearance))
        : std::nullopt;
    if (inset == bottomInset_)
        return;
    bottomInset_ = inset;
    view_->setBottomPadding(inset);
}

void ChatWidget::placeScrollButton()
{
    const QRect area = view_->geometry();
    scrollButton_->move(area.right() + 1 - 16 - 36 - 6, area.bottom() + 1 - 16 - 36 - 6);
    scrollButton_->raise();
}

void ChatWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::bg(this));
}
