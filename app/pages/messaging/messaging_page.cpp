#include "pages/messaging/messaging_page.h"

#include "models/messaging/social_conversation.h"
#include "pages/messaging/messaging_conversation_tile.h"
#include "shell/app_scaffold.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/shimmer_list_item.h"
#include "theme/ui/elegant/surfaces/command_deck.h"
#include "theme/ui/elegant/surfaces/elegant_empty_state.h"
#include "theme/ui/elegant/surfaces/friendly_error_view.h"
#include "theme/ui/elegant/surfaces/page_intro_card.h"
#include "toolkit/app_scope.h"
#include "toolkit/clock.h"
#include "toolkit/router.h"
#include "view_models/messaging/messaging_inbox_model.h"
#include "widgets/mixins/contextual_list_view.h"

#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr char16_t kMessagingRefreshGlyph = 0xE145;

} // namespace

// The page's rows as the assistant reads them.
class MessagingListContext : public ContextualListViewOf<SocialConversation> {
public:
    MessagingListContext(QWidget* child, QWidget* parent)
        : ContextualListViewOf<SocialConversation>(
            child,
            { QStringLiteral("messaging.list"), QStringLiteral("messaging.list"), QStringLiteral("Messages"), QStringLiteral("conversations"),
              QStringLiteral("No conversations to show.") },
            &MessagingInboxModel::contextRow,
            [](const QList<SocialConversation>& rows) { return std::optional<QString>(MessagingInboxModel::contextSummary(rows)); }, {},
            parent)
    {
    }
};

MessagingPage::MessagingPage(Clock* clock, MessagingConversationCache* cache, bool autoLoad, QWidget* parent)
    : QWidget(parent)
    , clock_(clock ? clock : &Clock::system())
    , autoLoad_(autoLoad)
{
    setObjectName(QStringLiteral("MessagingPage"));
    model_ = new MessagingInboxModel(clock_, cache, this);
    cacheGiven_ = cache != nullptr;
    connect(model_, &ChangeNotifier::changed, this, [this] {
        // Several changes in one turn make one rebuild.
        if (rebuildQueued_)
            return;
        rebuildQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            rebuildQueued_ = false;
            rebuild();
        });
    });
    connect(&search_, &ChangeNotifier::changed, this, [this] { model_->setSearch(search_.value()); });

    content_ = new QWidget;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, OrloSpacing::kXxl);
    column->setSpacing(OrloSpacing::kLg);
    deck_ = new ElegantCommandDeck(deckParams());
    column->addWidget(deck_);
    auto* stateHost = new QWidget;
    stateLayout_ = new QVBoxLayout(stateHost);
    stateLayout_->setContentsMargins(0, 0, 0, 0);
    stateLayout_->setSpacing(0);
    column->addWidget(stateHost);
    column->addStretch(1);
    context_ = new MessagingListContext(content_, nullptr);

    AppScaffoldParams params;
    params.title = QStringLiteral("Messaging");
    params.heading = QStringLiteral("Your Messages");
    PageIntroCardParams intro;
    intro.id = QStringLiteral("messaging");
    intro.kicker = QStringLiteral("Where are your");
    intro.title = QStringLiteral("Messages");
    intro.description = QStringLiteral("DMs, WhatsApp, email — everything one-to-one in one place.");
    intro.example = QStringLiteral("the 14 messages waiting for a reply from your supporter base.");
    intro.shortDescription = QStringLiteral("Every one-to-one message in one place, from DMs to WhatsApp. Search, or filter by channel.");
    params.introCard = new PageIntroCard(intro);
    params.body = context_;
    scaffold_ = new AppScaffold(std::move(params));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    rebuild();
}

MessagingPage::~MessagingPage() = default;

void MessagingPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (started_ || !autoLoad_)
        return;
    started_ = true;
    // The view tree keeps the lists between visits, unless the caller gave a cache of its own.
    if (!cacheGiven_) {
        if (AppScope* scope = AppScope::of(this)) {
            auto* shared = scope->model<MessagingConversationCache>();
            if (!shared) {
                shared = new MessagingConversationCache;
                scope->setModel(shared);
            }
            model_->setCache(shared);
        }
    }
    QCoro::connect(model_->loadAccounts(), this, [] {});
}

QList<MessagingConversationTile*> MessagingPage::tiles() const
{
    return state_ ? state_->findChildren<MessagingConversationTile*>() : QList<MessagingConversationTile*>();
}

ElegantCommandDeckParams MessagingPage::deckParams() const
{
    const QList<SocialConversation> shown = model_->displayedConversations();
    int unread = 0;
    for (const SocialConversation& conversation : shown)
        unread += conversation.unreadCount;

    ElegantCommandDeckParams params;
    params.stats = { DeckStat::count(shown.size(), QStringLiteral("Conversations")),
                     DeckStat::count(unread, QStringLiteral("Unread"), unread >= 1 ? std::optional<QColor>(AppTheme::accent()) : std::nullopt) };
    params.searchController = const_cast<ValueNotifier<QString>*>(&search_);
    params.searchHint = QStringLiteral("Search your messages");

    QPointer<MessagingInboxModel> model = model_;
    ListControlsDropdown platforms;
    platforms.label = model_->platformFilterLabel();
    platforms.multiSelect = true;
    for (const QString& platform : MessagingInboxModel::allPlatforms()) {
        ElegantPopupItem<QVariant> item;
        item.value = platform;
        item.label = MessagingInboxModel::platformLabel(platform);
        item.iconAsset = MessagingInboxModel::platformIconAsset(platform);
        item.selected = model_->selectedPlatforms().contains(platform);
        platforms.options.append(item);
    }
    platforms.onSelected = [model](const QVariant& value) {
        if (model && value.isValid())
            model->togglePlatform(value.toString());
    };

    ListControlsDropdown accounts;
    accounts.label = model_->accountFilterLabel();
    accounts.multiSelect = true;
    for (const MessagingAccountOption& option : model_->accountOptions()) {
        ElegantPopupItem<QVariant> item;
        item.value = option.key;
        item.label = option.label;
        item.iconAsset = MessagingInboxModel::platformIconAsset(option.platform);
        item.selected = model_->selectedAccounts().contains(option.key);
        accounts.options.append(item);
    }
    accounts.onSelected = [model](const QVariant& value) {
        if (model && value.isValid())
            model->toggleAccount(value.toString());
    };
    params.filters = { platforms, accounts };
    params.filtersActive = model_->filtersActive();
    params.actions = { DeckIconAction { .icon = kMessagingRefreshGlyph,
                                        .tooltip = QStringLiteral("Refresh"),
                                        .onTap = [model] {
                                            if (model)
                                                QCoro::connect(model->loadAccounts(true), model.data(), [] {});
                                        } } };
    return params;
}

QWidget* MessagingPage::buildState()
{
    const auto placeholders = [] {
        auto* list = new QWidget;
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(OrloSpacing::kSm);
        for (int i = 0; i < kPlaceholderRows; ++i)
            column->addWidget(new ShimmerListItem(2));
        return list;
    };
    if (model_->isLoading()) {
        stateName_ = QStringLiteral("loading");
        return placeholders();
    }
    if (model_->error()) {
        stateName_ = QStringLiteral("error");
        QPointer<MessagingInboxModel> model = model_;
        return new FriendlyErrorView(model_->error(), QStringLiteral("your messaging accounts"), [model] {
            if (model)
                QCoro::connect(model->loadAccounts(true), model.data(), [] {});
        });
    }
    const QList<SocialConversation> shown = model_->displayedConversations();
    if (model_->isConversationsLoading() && model_->conversations().isEmpty()) {
        stateName_ = QStringLiteral("placeholders");
        return placeholders();
    }
    if (model_->onlyUnsupportedSelected()) {
        stateName_ = QStringLiteral("comingSoon");
        return new ElegantEmptyState({ .svgAsset = QStringLiteral("assets/icons/messaging.svg"), .title = model_->comingSoonText() });
    }
    if (!shown.isEmpty()) {
        stateName_ = QStringLiteral("list");
        auto* list = new QWidget;
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(OrloSpacing::kSm);
        const QDateTime now = clock_->now();
        const bool icons = model_->showsPlatformIcons();
        for (const SocialConversation& conversation : shown) {
            MessagingConversationTileParams params;
            params.displayName = conversation.displayName();
            if (icons)
                params.platformIcon = MessagingInboxModel::platformIconAsset(conversation.platform);
            params.time = MessagingInboxModel::relativeTime(conversation.updatedTime, now);
            params.accountLabel = model_->accountLabel(conversation);
            params.snippet = conversation.snippet;
            params.unreadCount = conversation.unreadCount;
            auto* tile = new MessagingConversationTile(params);
            connect(tile, &QAbstractButton::clicked, this, [this, conversation] { openThread(conversation); });
            column->addWidget(tile);
        }
        return list;
    }
    if (model_->isConversationsLoading()) {
        stateName_ = QStringLiteral("waiting");
        return new QWidget;
    }
    stateName_ = QStringLiteral("empty");
    return new ElegantEmptyState({ .svgAsset = QStringLiteral("assets/icons/messaging.svg"), .title = QStringLiteral("No conversations yet") });
}

void MessagingPage::rebuild()
{
    deck_->setParams(deckParams());
    if (state_) {
        state_->hide();
        state_->deleteLater();
    }
    state_ = buildState();
    stateLayout_->addWidget(state_);
    context_->setItems(model_->displayedConversations());
}

void MessagingPage::openThread(const SocialConversation& conversation)
{
    if (Router* router = Router::of(this))
        QCoro::connect(router->push(MessagingInboxModel::threadLocation(conversation)), this, [](const QVariant&) {});
}
