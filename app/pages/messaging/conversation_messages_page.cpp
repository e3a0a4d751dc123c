#include "pages/messaging/conversation_messages_page.h"

#include "services/chat/conversation_side_services.h"
#include "services/connections/vendor_accounts_service.h"
#include "services/messaging/messaging_thread_conversation_data_source.h"
#include "shell/page_top_bar.h"
#include "state/floating_composer_metrics.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/surfaces/signal_background.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "toolkit/app_scope.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"
#include "toolkit/route.h"
#include "toolkit/router.h"
#include "utils/exception_text.h"
#include "utils/operator_zone.h"
#include "widgets/chat/conversation_view.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kThreadHeaderAvatar = 36;
constexpr int kThreadBubbleAvatar = 24;
constexpr qreal kThreadBubbleRadius = 16;
constexpr qreal kThreadBubbleTail = 4;
constexpr char16_t kThreadUnsupportedGlyph = 0xE077; // circle-alert

// "3:07 PM": the hour and minutes of the instant in the operator zone.
QString threadTimeLabel(const QDateTime& instant)
{
    if (!instant.isValid())
        return {};
    const QTime time = OperatorZone::instance().local(instant).time();
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3").arg(hour12).arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

// A round avatar with one letter.
class ThreadLetterAvatar : public QWidget {
public:
    ThreadLetterAvatar(const QString& name, int size, QWidget* parent = nullptr)
        : QWidget(parent)
        , letter_(ConversationMessagesPage::avatarLetter(name))
        , size_(size)
    {
        setObjectName(QStringLiteral("threadAvatar"));
        setFixedSize(size, size);
        setAccessibleName(letter_);
    }
    const QString& letter() const { return letter_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::avatarBg(this));
        p.drawEllipse(QRectF(rect()));
        const TextStyle style = AppTheme::plainText(size_ * 0.42, 600);
        const qreal line = FigureText::lineHeight(style);
        FigureText::paint(p, QRectF(0, (height() - line) / 2, width(), line), style, AppTheme::avatarFg(this), { letter_ },
            Qt::AlignHCenter);
    }

private:
    QString letter_;
    int size_;
};

// The line of an unsupported message: a glyph and the italic notice.
class ThreadUnsupportedLine : public QWidget {
public:
    explicit ThreadUnsupportedLine(bool outgoing, QWidget* parent = nullptr)
        : QWidget(parent)
        , outgoing_(outgoing)
    {
        setObjectName(QStringLiteral("threadUnsupported"));
        setAccessibleName(ConversationMessagesPage::kUnsupportedText);
    }
    QSize sizeHint() const override
    {
        QFontMetricsF metrics(font());
        return { int(std::ceil(kGlyph + OrloSpacing::kXs + metrics.horizontalAdvance(ConversationMessagesPage::kUnsupportedText))),
            int(std::ceil(std::max<qreal>(kGlyph, metrics.height()))) };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = outgoing_ ? AppTheme::color(this, OrloColor::inkOnAccent) : AppTheme::txtSecondary(this);
        const qreal middle = height() / 2.0;
        AppIcons::paintGlyph(p, QRectF(0, middle - kGlyph / 2.0, kGlyph, kGlyph), QChar(kThreadUnsupportedGlyph), kGlyph, ink);
        p.setFont(font());
        p.setPen(ink);
        p.drawText(QRectF(kGlyph + OrloSpacing::kXs, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft,
            ConversationMessagesPage::kUnsupportedText);
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            updateGeometry();
    }

public:
    void applyStyle(const TextStyle& style)
    {
        QFont italic = style.font();
        italic.setItalic(true);
        setFont(italic);
    }

private:
    static constexpr int kGlyph = 14;
    bool outgoing_;
};

// The bubble itself: its content over the time, on the accent (outgoing) or the card colour, with the
// corner on the sender's side less rounded.
class ThreadBubble : public QWidget {
public:
    ThreadBubble(const ConversationMessage& message, bool outgoing, bool unsupported, QWidget* parent = nullptr)
        : QWidget(parent)
        , outgoing_(outgoing)
        , createdAt_(message.createdAt)
    {
        setObjectName(outgoing ? QStringLiteral("threadBubbleOutgoing") : QStringLiteral("threadBubbleIncoming"));
        setMaximumWidth(ConversationMessagesPage::kBubbleMaxWidth);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kSm, OrloSpacing::kMd, OrloSpacing::kSm);
        column->setSpacing(OrloSpacing::kXxs);
        const bool out = outgoing_;
        const ThemedLabel::ColorToken ink = [out](const QWidget* context) {
            return out ? AppTheme::color(context, OrloColor::inkOnAccent) : AppTheme::txtPrimary(context);
        };
        if (unsupported) {
            auto* line = new ThreadUnsupportedLine(outgoing_);
            line->applyStyle(AppTheme::plainText(14, 400));
            column->addWidget(line);
        } else {
            text_ = new ThemedLabel(message.content, [](const QWidget*) { return AppTheme::plainText(14, 400); }, ink);
            text_->setObjectName(QStringLiteral("threadBubbleText"));
            text_->setWordWrap(true);
            text_->setTextFormat(Qt::PlainText);
            text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
            // A wrapping label asks for little width: let it take what its longest line needs, up to the
            // bubble's limit, so short messages stay on one line.
            const QFontMetricsF metrics(AppTheme::plainText(14, 400).font());
            qreal longest = 0;
            for (const QString& line : message.content.split(QLatin1Char('\n')))
                longest = std::max(longest, metrics.horizontalAdvance(line));
            const int room = ConversationMessagesPage::kBubbleMaxWidth - 2 * OrloSpacing::kMd;
            text_->setMinimumWidth(std::min(room, int(std::ceil(longest)) + 1));
            column->addWidget(text_);
        }
        time_ = new ThemedLabel(threadTimeLabel(createdAt_), [](const QWidget*) { return AppTheme::plainText(11, 400); },
            [out](const QWidget* context) {
                return out ? AppTheme::color(context, OrloColor::inkOnAccent, 200) : AppTheme::txtTertiary(context);
            });
        time_->setObjectName(QStringLiteral("threadBubbleTime"));
        column->addWidget(time_, 0, outgoing_ ? Qt::AlignRight : Qt::AlignLeft);
        // Times are told in the operator zone; they follow its changes.
        connect(&OperatorZone::instance(), &ChangeNotifier::changed, this, [this] { time_->setText(threadTimeLabel(createdAt_)); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(outgoing_ ? AppTheme::accent() : AppTheme::bgCard(this));
        const QRectF box(rect());
        const qreal r = kThreadBubbleRadius;
        const qreal bottomLeft = outgoing_ ? r : kThreadBubbleTail;
        const qreal bottomRight = outgoing_ ? kThreadBubbleTail : r;
        QPainterPath path;
        path.moveTo(box.left() + r, box.top());
        path.lineTo(box.right() - r, box.top());
        path.arcTo(QRectF(box.right() - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
        path.lineTo(box.right(), box.bottom() - bottomRight);
        path.arcTo(QRectF(box.right() - 2 * bottomRight, box.bottom() - 2 * bottomRight, 2 * bottomRight, 2 * bottomRight), 0, -90);
        path.lineTo(box.left() + bottomLeft, box.bottom());
        path.arcTo(QRectF(box.left(), box.bottom() - 2 * bottomLeft, 2 * bottomLeft, 2 * bottomLeft), 270, -90);
        path.lineTo(box.left(), box.top() + r);
        path.arcTo(QRectF(box.left(), box.top(), 2 * r, 2 * r), 180, -90);
        path.closeSubpath();
        p.drawPath(path);
    }

private:
    bool outgoing_;
    QDateTime createdAt_;
    ThemedLabel* text_ = nullptr;
    ThemedLabel* time_ = nullptr;
};

// The error view: the source's error and "Retry".
class ThreadErrorView : public QWidget {
public:
    explicit ThreadErrorView(std::function<void()> retry, QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("threadError"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(OrloSpacing::kXl, OrloSpacing::kXl, OrloSpacing::kXl, OrloSpacing::kXl);
        column->setSpacing(OrloSpacing::kMd);
        column->addStretch(1);
        message_ = new ThemedLabel(QString::fromLatin1(MessagingThreadConversationDataSource::kLoadFailedText),
            [](const QWidget*) { return AppTheme::bodyMedium(); }, [](const QWidget* context) { return AppTheme::txtSecondary(context); });
        message_->setObjectName(QStringLiteral("threadErrorMessage"));
        message_->setAlignment(Qt::AlignCenter);
        message_->setWordWrap(true);
        column->addWidget(message_);
        PrimaryButtonParams params;
        params.text = QStringLiteral("Retry");
        params.onPressed = std::move(retry);
        auto* button = new PrimaryButton(std::move(params));
        button->setObjectName(QStringLiteral("threadRetry"));
        column->addWidget(button, 0, Qt::AlignHCenter);
        column->addStretch(1);
    }
    void setMessage(const QString& text) { message_->setText(text); }

private:
    ThemedLabel* message_;
};

// The header: back, avatar, name over channel; a hairline below; content at most 920 wide, centred.
class ThreadHeader : public QWidget {
public:
    ThreadHeader(const QString& name, const QString& title, const QString& channel, std::function<void()> onBack, QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("threadHeader"));
        setFixedHeight(ConversationMessagesPage::kHeaderHeight);
        auto* outer = new QHBoxLayout(this);
        outer->setContentsMargins(OrloSpacing::kLg, 0, OrloSpacing::kLg, 0);
        auto* content = new QWidget;
        content->setMaximumWidth(ConversationMessagesPage::kMaxContentWidth);
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(OrloSpacing::kMd);
        row->addWidget(new PageTopBarBackButton(std::move(onBack), QStringLiteral("/messaging")));
        row->addWidget(new ThreadLetterAvatar(name, kThreadHeaderAvatar));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addStretch(1);
        title_ = new ThemedLabel(title, [](const QWidget*) { return AppTheme::plainText(15, 700); },
            [](const QWidget* context) { return AppTheme::txtPrimary(context); });
        title_->setObjectName(QStringLiteral("threadTitle"));
        title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        fullTitle_ = title;
        auto* channelLabel = new ThemedLabel(channel, [](const QWidget*) { return AppTheme::plainText(12, 400); },
            [](const QWidget* context) { return AppTheme::txtSecondary(context); });
        channelLabel->setObjectName(QStringLiteral("threadChannel"));
        texts->addWidget(title_);
        texts->addWidget(channelLabel);
        texts->addStretch(1);
        row->addLayout(texts, 1);
        outer->addStretch(0);
        outer->addWidget(content, 1);
        outer->addStretch(0);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(AppTheme::inkHairline(this), 1));
        p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The name is cut with an ellipsis to the room it has.
        const int room = std::max(0, title_->width());
        title_->setText(QFontMetrics(title_->font()).elidedText(fullTitle_, Qt::ElideRight, room));
    }

private:
    ThemedLabel* title_;
    QString fullTitle_;
};

} // namespace

// ---- route values

ConversationMessagesPageParams ConversationMessagesPageParams::fromRoute(const RouteState& state)
{
    ConversationMessagesPageParams params;
    params.conversationId = state.param(QStringLiteral("conversationId"));
    params.platform = state.query(QStringLiteral("platform")).value_or(QStringLiteral("facebook"));
    params.pageId = state.query(QStringLiteral("pageId")).value_or(QString());
    params.recipientId = state.query(QStringLiteral("recipientId"));
    params.igAccountId = state.query(QStringLiteral("igAccountId"));
    params.name = state.query(QStringLiteral("name"));
    params.location = state.location;
    return params;
}

// ---- plain rules

ConversationMessagesPage::DraftCardFactory& ConversationMessagesPage::draftCardFactory()
{
    static DraftCardFactory factory;
    return factory;
}

QString ConversationMessagesPage::canonicalPlatform(const QString& platform)
{
    const QString lower = platform.toLower();
    if (lower == QLatin1StringView("whatsapp"))
        return QStringLiteral("WHATSAPP");
    if (lower == QLatin1StringView("instagram"))
        return QStringLiteral("INSTAGRAM-DM");
    if (lower == QLatin1StringView("facebook") || lower == QLatin1StringView("messenger"))
        return QStringLiteral("FACEBOOK-MESSENGER");
    return platform.toUpper();
}

QString ConversationMessagesPage::channelLabelFor(const QString& platform)
{
    if (platform == QLatin1StringView("whatsapp"))
        return QStringLiteral("WhatsApp");
    if (platform == QLatin1StringView("instagram"))
        return QStringLiteral("Instagram DM");
    return QStringLiteral("Messenger");
}

QString ConversationMessagesPage::avatarLetter(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
}

std::optional<bool> ConversationMessagesPage::messagesOffIn(const VendorList& list, const QString& platform, const QString& accountId)
{
    const std::optional<VendorCatalog> meta = list.vendor(QStringLiteral("meta"));
    if (!meta)
        return std::nullopt;
    const QString cardKey = platform == QLatin1StringView("instagram") ? QStringLiteral("meta_instagram") : QStringLiteral("meta_facebook");
    const auto card = std::find_if(meta->productCards.cbegin(), meta->productCards.cend(),
        [&cardKey](const VendorProductCard& c) { return c.key == cardKey; });
    if (card == meta->productCards.cend())
        return std::nullopt;
    std::optional<QString> productKey;
    for (const VendorSurface& surface : card->surfaces) {
        if (surface.product) {
            productKey = surface.product;
            break;
        }
    }
    std::optional<QString> login;
    for (const VendorItem& item : card->items) {
        if (item.id.endsWith(QLatin1Char(':') + accountId)) {
            login = item.loginConnectionId;
            break;
        }
    }
    if (!productKey || !login)
        return std::nullopt;
    for (const VendorAccount& account : meta->accounts) {
        if (!account.connectionIds.contains(*login))
            continue;
        for (const VendorAccountProduct& product : account.products) {
            if (product.key == *productKey)
                return product.state == VendorProductState::off;
        }
        return false;
    }
    return false;
}

// ---- the page

ConversationMessagesPage::ConversationMessagesPage(ConversationMessagesPageParams params, FloatingComposerSession* session, Clock* clock,
                                                   QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , session_(session)
    , sessionGiven_(session != nullptr)
    , clock_(clock ? clock : &Clock::system())
{
    setObjectName(QStringLiteral("ConversationMessagesPage"));
    pendingActions_ = new PendingActionsForThreadService(canonicalPlatform(params_.platform), params_.conversationId, this);
    dataSource_ = new MessagingThreadConversationDataSource(params_.conversationId, params_.igAccountId, params_.pageId, pendingActions_,
                                                            params_.platform, clock_, this);

    auto* errorView = new ThreadErrorView([source = QPointer<MessagingThreadConversationDataSource>(dataSource_)] {
        if (source)
            QCoro::connect(source->refresh(), source.data(), [] {});
    });
    auto* empty = new ThemedLabel(kEmptyText, [](const QWidget*) { return AppTheme::bodyMedium(); },
        [](const QWidget* context) { return AppTheme::txtSecondary(context); });
    empty->setObjectName(QStringLiteral("threadEmpty"));
    empty->setAlignment(Qt::AlignCenter);

    ConversationViewParams viewParams;
    viewParams.dataSource = dataSource_;
    viewParams.messageBuilder = [](const ConversationMessage& message, int index, int total, const std::optional<QString>&) {
        return buildMessageBubble(message, index, total);
    };
    viewParams.cellBuilder = [source = QPointer<MessagingThreadConversationDataSource>(dataSource_)](const HitlInterruptCell& cell) -> QWidget* {
        const DraftCardFactory& factory = draftCardFactory();
        return factory && source ? factory(cell, source.data()) : nullptr;
    };
    viewParams.emptyState = empty;
    viewParams.errorState = errorView;
    viewParams.bottomPadding = kComposerInset;
    viewParams.maxContentWidth = kMaxContentWidth;
    view_ = new ConversationView(std::move(viewParams));

    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ThreadHeader(params_.name.value_or(QString()), title(), channelLabel(), [this] {
        if (Router* router = Router::of(this)) {
            if (router->canPop())
                router->pop();
            else
                router->go(QStringLiteral("/messaging"));
        }
    }));
    layout->addWidget(view_, 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new SignalBackground(column));

    connect(dataSource_, &ChangeNotifier::changed, this, [this, errorView] {
        errorView->setMessage(dataSource_->errorMessage().value_or(QString::fromLatin1(MessagingThreadConversationDataSource::kLoadFailedText)));
        sourceChanged();
    });
    connect(pendingActions_, &ChangeNotifier::changed, this, &ConversationMessagesPage::rebindActiveDraft);
    connect(&FloatingComposerMetrics::instance(), &ChangeNotifier::changed, this, &ConversationMessagesPage::updateBottomInset);
    FrameScheduler::afterFrame(this, [this] { bindComposer(); });
}

ConversationMessagesPage::~ConversationMessagesPage()
{
    closing_ = true;
    dimTimer_.stop();
    disconnect(sessionListening_);
    disconnect(routeListening_);
    if (session_ && capabilities_)
        session_->detach(capabilities_.get());
    disconnect(dataSource_, nullptr, this, nullptr);
    disconnect(pendingActions_, nullptr, this, nullptr);
    // The view goes before the source it reads.
    delete view_;
    view_ = nullptr;
    dataSource_->dispose();
    pendingActions_->dispose();
}

QString ConversationMessagesPage::title() const
{
    const QString name = params_.name.value_or(QString());
    return name.isEmpty() ? QStringLiteral("Conversation") : name;
}

void ConversationMessagesPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateBottomInset();
}

void ConversationMessagesPage::updateBottomInset()
{
    if (!view_)
        return;
    const bool expanded = ResponsiveUtils::isExpanded(this);
    const double measured = FloatingComposerMetrics::instance().height();
    const int inset = expanded || !(measured > 0) ? kComposerInset : int(std::ceil(measured)) + kComposerGap;
    view_->setBottomPadding(inset);
    view_->setMaxContentWidth(expanded ? std::optional<int>(kMaxContentWidth) : std::nullopt);
}

std::optional<LiteralSendBinding> ConversationMessagesPage::literalBinding()
{
    const QString name = params_.name.value_or(QString());
    const QString addressee = name.isEmpty() ? params_.conversationId : name;
    // The dispatcher runs this after a successful send: the words show at once, until the next fetch.
    const LiteralSendBinding::SentHandler sent = [page = QPointer<ConversationMessagesPage>(this)](const QString& text) {
        if (page)
            page->appendOptimisticOutgoing(text);
    };
    if (params_.platform == QLatin1StringView("whatsapp"))
        return LiteralSendBinding::whatsappDm(params_.conversationId, addressee, sent);
    if (params_.platform == QLatin1StringView("instagram")) {
        if (!params_.recipientId || !params_.igAccountId)
            return std::nullopt;
        return LiteralSendBinding::igDm(params_.conversationId, params_.pageId, params_.igAccountId, params_.recipientId, addressee, sent);
    }
    if (!params_.recipientId)
        return std::nullopt;
    return LiteralSendBinding::fbDm(params_.conversationId, params_.pageId, params_.recipientId, addressee, sent);
}

ComposerCapabilitiesPtr ConversationMessagesPage::plainCapabilities() const
{
    auto capabilities = std::make_shared<ComposerCapabilities>();
    capabilities->literalBinding = binding_;
    return capabilities;
}

void ConversationMessagesPage::bindComposer()
{
    if (bound_ || closing_)
        return;
    bound_ = true;
    if (!session_ && !sessionGiven_) {
        if (AppScope* scope = AppScope::of(this))
            session_ = scope->model<FloatingComposerSession>();
    }
    binding_ = literalBinding();
    if (!binding_ || !session_)
        return;
    capabilities_ = plainCapabilities();
    declareOnSession();
    if (binding_->kind != QLatin1StringView(LiteralSendBinding::kWhatsAppDm))
        QCoro::connect(checkMessagesOff(), this, [] {});
    sessionListening_ = connect(session_, &ChangeNotifier::changed, this, &ConversationMessagesPage::sessionChanged);
    if (Router* router = Router::of(this))
        routeListening_ = connect(&router->location(), &ChangeNotifier::changed, this, &ConversationMessagesPage::routeChanged);
}

void ConversationMessagesPage::declareOnSession()
{
    if (!session_ || !capabilities_)
        return;
    session_->declareCapabilities(capabilities_, params_.location);
    session_->bindPendingActionsService(pendingActions_);
    rebindActiveDraft();
}

void ConversationMessagesPage::rebindActiveDraft()
{
    if (session_ && capabilities_ && !closing_)
        session_->syncActivePaFrom(pendingActions_, capabilities_);
}

bool ConversationMessagesPage::routeIsCurrent() const
{
    if (!params_.location)
        return true;
    Router* router = Router::of(const_cast<ConversationMessagesPage*>(this));
    return !router || router->location().value() == *params_.location;
}

void ConversationMessagesPage::routeChanged()
{
    if (!capabilities_ || !session_ || redeclareQueued_ || !routeIsCurrent() || session_->capabilities() == capabilities_)
        return;
    // Another page declared in between: declare again once the frame is done, and fetch the drafts again.
    redeclareQueued_ = true;
    FrameScheduler::afterFrame(this, [this] {
        redeclareQueued_ = false;
        if (closing_ || !routeIsCurrent() || !session_ || session_->capabilities() == capabilities_)
            return;
        declareOnSession();
        QCoro::connect(pendingActions_->refresh(), this, [] {});
    });
}

void ConversationMessagesPage::sessionChanged()
{
    if (!session_ || closing_)
        return;
    const bool takeOver = session_->mode() == ComposerMode::you && session_->activePendingActionId().has_value()
        && !session_->draft().trimmed().isEmpty();
    dimTimer_ = clock_->singleShot(kDimDelayMs, this, [this, takeOver] {
        if (closing_ || takeOver == lastTakeOver_)
            return;
        lastTakeOver_ = takeOver;
        dataSource_->setActivePaDimmed(takeOver);
    });
}

void ConversationMessagesPage::sourceChanged()
{
    if (scrolledOnce_ || dataSource_->isLoading() || dataSource_->storedMessages().isEmpty())
        return;
    scrolledOnce_ = true;
    scrollToBottom();
}

void ConversationMessagesPage::appendOptimisticOutgoing(const QString& text)
{
    if (closing_)
        return;
    dataSource_->appendOptimisticOutgoing(text);
    scrollToBottom();
}

void ConversationMessagesPage::scrollToBottom()
{
    FrameScheduler::afterFrame(this, [this] {
        if (!view_ || closing_)
            return;
        QScrollBar* bar = view_->scrollBar();
        if (!bar)
            return;
        if (scrollAnimation_)
            scrollAnimation_->stop();
        auto* animation = new QVariantAnimation(this);
        animation->setDuration(kScrollMs);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        animation->setStartValue(bar->value());
        animation->setEndValue(bar->maximum());
        const QPointer<QScrollBar> target = bar;
        connect(animation, &QVariantAnimation::valueChanged, this, [target](const QVariant& value) {
            if (target)
                target->setValue(value.toInt());
        });
        // The column may grow while the animation runs: end at the bottom of what is there then.
        connect(animation, &QVariantAnimation::finished, this, [target] {
            if (target)
                target->setValue(target->maximum());
        });
        scrollAnimation_ = animation;
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

std::optional<QString> ConversationMessagesPage::messagesOffAccount() const
{
    if (params_.platform == QLatin1StringView("instagram"))
        return params_.igAccountId;
    if (params_.pageId.isEmpty())
        return std::nullopt;
    return params_.pageId;
}

QCoro::Task<> ConversationMessagesPage::checkMessagesOff()
{
    if (!messagesOffAccount())
        co_return;
    if (const std::optional<VendorList>& last = VendorAccountsService::lastFetched())
        applyMessagesOff(*last);
    QPointer<ConversationMessagesPage> self(this);
    std::optional<VendorList> fresh;
    try {
        fresh = co_await VendorAccountsService::fetchVendorList();
    } catch (...) {
        qCDebug(lcMessaging).noquote() << QStringLiteral("[ConversationMessagesPage] messages-off check skipped: ")
                + exceptionText(std::current_exception());
    }
    if (self && fresh && !closing_)
        applyMessagesOff(*fresh);
}

void ConversationMessagesPage::applyMessagesOff(const VendorList& list)
{
    if (!binding_ || !capabilities_ || closing_)
        return;
    const std::optional<QString> account = messagesOffAccount();
    if (!account)
        return;
    const std::optional<bool> off = messagesOffIn(list, params_.platform, *account);
    if (!off || *off == capabilities_->sendOffReason.has_value())
        return;
    if (*off) {
        auto capabilities = std::make_shared<ComposerCapabilities>();
        capabilities->literalBinding = binding_;
        capabilities->sendOffReason = kMessagesOffReason;
        capabilities->modesOverride = QList<ComposerModeOption> { { ComposerMode::you, label(ComposerMode::you) } };
        capabilities->defaultModeOverride = ComposerMode::you;
        capabilities->paPending = false;
        capabilities->showAddressee = true;
        capabilities_ = capabilities;
    } else {
        capabilities_ = plainCapabilities();
    }
    if (routeIsCurrent())
        declareOnSession();
}

QWidget* ConversationMessagesPage::buildMessageBubble(const ConversationMessage& message, int, int)
{
    const bool outgoing = message.metadata.value(QStringLiteral("outgoing")).toBool();
    const bool unsupported = message.metadata.value(QStringLiteral("unsupported")).toBool();
    auto* row = new QWidget;
    row->setObjectName(outgoing ? QStringLiteral("threadRowOutgoing") : QStringLiteral("threadRowIncoming"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, OrloSpacing::kXs, 0, OrloSpacing::kXs);
    layout->setSpacing(OrloSpacing::kSm);
    auto* bubble = new ThreadBubble(message, outgoing, unsupported);
    if (outgoing) {
        layout->addStretch(1);
        layout->addWidget(bubble);
    } else {
        layout->addWidget(new ThreadLetterAvatar(message.metadata.value(QStringLiteral("fromName")).toString(), kThreadBubbleAvatar), 0,
            Qt::AlignBottom);
        layout->addWidget(bubble);
        layout->addStretch(1);
    }
    return row;
}
