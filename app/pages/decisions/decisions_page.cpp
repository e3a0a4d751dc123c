#include "pages/decisions/decisions_page.h"

#include "config/team_context_seam.h"
#include "services/decisions/decision_facets_service.h"
#include "services/decisions/decision_repository.h"
#include "shell/app_scaffold.h"
#include "state/floating_composer_session.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/dialogs/never_send_sheet.h"
#include "theme/ui/elegant/lists/elegant_row_skeleton.h"
#include "theme/ui/elegant/lists/page_table.h"
#include "theme/ui/elegant/surfaces/command_deck.h"
#include "theme/ui/elegant/surfaces/elegant_empty_state.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/friendly_error_view.h"
#include "theme/ui/elegant/surfaces/page_intro_card.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "theme/ui/responsive/composer_clearance.h"
#include "toolkit/app_scope.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/permission_utils.h"
#include "utils/url_helpers.h"
#include "widgets/decisions/decision_rule_row.h"
#include "widgets/mixins/contextual_list_view.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QVBoxLayout>

#include <QCoroTask>

namespace {

constexpr char16_t kNeverSendGlyph = 0xE897;

std::optional<QColor> kindInk(const QWidget* context, const DecisionsFilters& filters, int kind)
{
    if (filters.kind && *filters.kind != kind)
        return AppTheme::txtTertiary(context);
    return std::nullopt;
}

QJsonObject decisionContextRow(const Decision& d)
{
    QJsonObject row;
    row.insert(QStringLiteral("id"), d.id);
    row.insert(QStringLiteral("condition"), d.condition);
    row.insert(QStringLiteral("status"), toWire(d.status));
    row.insert(QStringLiteral("boundTo"), QJsonArray::fromStringList(d.boundTo));
    return row;
}

QString decisionContextSummary(const QList<Decision>& decisions)
{
    if (decisions.isEmpty())
        return QStringLiteral("No decisions yet.");
    int active = 0;
    int paused = 0;
    for (const Decision& d : decisions) {
        active += d.status == DecisionStatus::ACTIVE;
        paused += d.status == DecisionStatus::PAUSED;
    }
    if (paused == 0)
        return QStringLiteral("%1 active").arg(active);
    return QStringLiteral("%1 active, %2 paused").arg(active).arg(paused);
}

} // namespace

// Every loaded rule, as the assistant reads the page.
class DecisionsListContext : public ContextualListViewOf<Decision> {
public:
    DecisionsListContext(QWidget* child, QWidget* parent)
        : ContextualListViewOf<Decision>(
            child,
            { QStringLiteral("decisions.list"), QStringLiteral("decisions.list"), QStringLiteral("Decisions"), QStringLiteral("decisions"),
              QStringLiteral("No decisions yet.") },
            &decisionContextRow,
            [](const QList<Decision>& rows) { return std::optional<QString>(decisionContextSummary(rows)); }, {}, parent)
    {
    }
};

// What the page's requests need after the page may be gone: the repository and the loader live as long
// as any request of theirs.
struct DecisionsPageCore {
    DecisionRepository repository;
    DecisionsLoader loader { repository };
};

namespace {

QCoro::Task<DecisionsLoader::Outcome> loadKeeping(std::shared_ptr<DecisionsPageCore> core, std::optional<DecisionStatus> status);

} // namespace

const QString DecisionsPage::kAddDecisionSeed = QStringLiteral("I'd like to add a decision: ");

DecisionsPage::DecisionsPage(std::optional<QString> scopeLink, bool autoLoad, QWidget* parent)
    : QWidget(parent)
    , core_(std::make_shared<DecisionsPageCore>())
    , scopeLink_(std::move(scopeLink))
    , autoLoad_(autoLoad)
{
    setObjectName(QStringLiteral("DecisionsPage"));
    filters_.scope = decisions_list::scopeKeyFromLink(scopeLink_);
    connect(&search_, &ChangeNotifier::changed, this, [this] {
        filters_.search = search_.value();
        rebuild();
    });

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kLg);
    deck_ = new ElegantCommandDeck(deckParams());
    column->addWidget(deck_);
    noMatch_ = new ThemedLabel(QString(), [](const QWidget*) { return AppTheme::bodyMedium(); },
                               [](const QWidget* c) { return AppTheme::txtSecondary(c); });
    noMatch_->setObjectName(QStringLiteral("decisionsNoMatch"));
    noMatch_->setAlignment(Qt::AlignHCenter);
    column->addWidget(noMatch_);
    auto* bodyHost = new QWidget;
    bodyLayout_ = new QVBoxLayout(bodyHost);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    bodyLayout_->setSpacing(0);
    column->addWidget(bodyHost);
    column->addStretch(1);
    context_ = new DecisionsListContext(content, nullptr);

    AppScaffoldParams params;
    params.title = QStringLiteral("Decisions");
    params.heading = QStringLiteral("Decisions I Make");
    PageIntroCardParams intro;
    intro.id = QStringLiteral("decisions");
    intro.kicker = QStringLiteral("What would");
    intro.title = QStringLiteral("I do when");
    intro.description = QStringLiteral("Standing decisions I make without asking. \"Whenever X happens, do Y.\"");
    intro.example = QStringLiteral("\"If a competitor lowers prices below ours, alert me within an hour\" or \"Auto-reply to vendor delivery confirmations.\"");
    intro.shortDescription = QStringLiteral("Standing decisions I make without asking. Each says what to watch for and what to do.");
    params.introCard = new PageIntroCard(intro);
    params.body = context_;
    scaffold_ = new AppScaffold(std::move(params));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    rebuild();
}

DecisionsPage::~DecisionsPage() = default;

void DecisionsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (started_ || !autoLoad_)
        return;
    started_ = true;
    loadDecisions();
}

namespace {

QCoro::Task<DecisionsLoader::Outcome> loadKeeping(std::shared_ptr<DecisionsPageCore> core, std::optional<DecisionStatus> status)
{
    co_return co_await core->loader.load(status);
}

} // namespace

void DecisionsPage::loadDecisions()
{
    loadFacets();
    loading_ = true;
    loadError_ = nullptr;
    rebuild();
    QCoro::connect(loadKeeping(core_, filters_.status), this, [this](const DecisionsLoader::Outcome& outcome) {
        // A newer load replaced this one: its answer decides.
        if (!outcome.applied)
            return;
        loading_ = false;
        if (outcome.decisions) {
            decisions_ = *outcome.decisions;
            hasAny_ = !decisions_.isEmpty();
        } else {
            qCWarning(lcDecisions) << "[DecisionsPage] Loading the decisions failed:" << outcome.error;
            loadError_ = outcome.failure ? outcome.failure
                                         : std::make_exception_ptr(std::runtime_error(outcome.error.toStdString()));
        }
        rebuild();
    });
}

void DecisionsPage::loadFacets()
{
    const quint64 mine = ++facetsGeneration_;
    const std::optional<QString> status = filters_.status ? std::optional<QString>(toWire(*filters_.status)) : std::nullopt;
    auto task = [](std::optional<QString> s) -> QCoro::Task<std::optional<NodeFacets>> {
        try {
            co_return co_await DecisionFacetsService::fetch(s);
        } catch (const std::exception& failure) {
            qCDebug(lcDecisions) << "[DecisionsPage] Facets failed:" << failure.what();
            co_return std::nullopt;
        }
    };
    QCoro::connect(task(status), this, [this, mine](const std::optional<NodeFacets>& answer) {
        if (!answer || mine != facetsGeneration_)
            return;
        facets_ = answer;
        rebuild();
    });
}

void DecisionsPage::setStatusFilter(std::optional<DecisionStatus> status)
{
    if (filters_.status == status)
        return;
    filters_.status = status;
    loadDecisions();
}

void DecisionsPage::setScopeFilter(std::optional<QString> scope)
{
    if (filters_.scope == scope)
        return;
    filters_.scope = std::move(scope);
    rebuild();
}

void DecisionsPage::setSendsAloneFilter(bool on)
{
    if (filters_.sendsAlone == on)
        return;
    filters_.sendsAlone = on;
    rebuild();
}

void DecisionsPage::toggleKind(int kind)
{
    filters_.kind = filters_.kind == kind ? std::nullopt : std::optional<int>(kind);
    rebuild();
}

void DecisionsPage::clearFilters()
{
    const bool reload = filters_.status.has_value();
    filters_.status.reset();
    filters_.scope.reset();
    filters_.sendsAlone = false;
    filters_.kind.reset();
    search_.setValue(QString());
    if (reload)
        loadDecisions();
    else
        rebuild();
}

void DecisionsPage::summonAddDecisionChat()
{
    AppScope* scope = AppScope::of(this);
    if (FloatingComposerSession* session = scope ? scope->model<FloatingComposerSession>() : nullptr)
        session->focus(kAddDecisionSeed);
}

void DecisionsPage::showDecisions(QList<Decision> decisions, std::optional<NodeFacets> facets)
{
    decisions_ = std::move(decisions);
    hasAny_ = !decisions_.isEmpty();
    facets_ = std::move(facets);
    loading_ = false;
    loadError_ = nullptr;
    rebuild();
}

bool DecisionsPage::canManage() const
{
    return PermissionUtils::hasPermission(TeamContextSeam::currentTeam(), QStringLiteral("mandates_management"));
}

bool DecisionsPage::controlsVisible() const
{
    return hasAny_ || filters_.anySet() || !filters_.search.trimmed().isEmpty();
}

QList<Decision> DecisionsPage::filtered() const
{
    QList<Decision> out;
    for (const Decision& d : decisions_) {
        if (decisions_list::matchesFilters(d, filters_))
            out.append(d);
    }
    return out;
}

QList<DecisionGroup> DecisionsPage::groups() const
{
    return decisions_list::areaGroups(filtered(), filters_.scope, facets_);
}

QString DecisionsPage::noMatchText() const
{
    return noMatch_->isHidden() ? QString() : noMatch_->text();
}

QList<DecisionRuleRow*> DecisionsPage::rows() const
{
    return body_ ? body_->findChildren<DecisionRuleRow*>() : QList<DecisionRuleRow*>();
}

QString DecisionsPage::scopeLabel(const std::optional<QString>& scope, const std::optional<NodeFacets>& facets)
{
    if (!scope)
        return QStringLiteral("All places");
    if (*scope == QLatin1String("none"))
        return QStringLiteral("No set place");
    if (facets) {
        if (const std::optional<NodeFacet> facet = facets->find(*scope))
            return facet->node.contains(QLatin1Char('.')) ? facet->label : QStringLiteral("Everything in ") + facet->areaLabel;
    }
    return QStringLiteral("Filtered");
}

ElegantCommandDeckParams DecisionsPage::deckParams()
{
    int kinds[3] = { 0, 0, 0 };
    int paused = 0;
    for (const Decision& d : decisions_) {
        ++kinds[decisions_list::kindRank(d)];
        paused += d.status == DecisionStatus::PAUSED;
    }
    QPointer<DecisionsPage> self = this;
    ElegantCommandDeckParams params;
    const char* const kindLabels[3] = { "act for you", "keep watch", "filter out noise" };
    for (int kind = 0; kind < 3; ++kind) {
        DeckStat stat = DeckStat::count(kinds[kind], QString::fromLatin1(kindLabels[kind]), kindInk(this, filters_, kind), false, [self, kind] {
            if (self)
                self->toggleKind(kind);
        });
        stat.key = QStringLiteral("decisionsKind%1").arg(kind);
        params.stats.append(stat);
    }
    if (paused > 0) {
        DeckStat stat = DeckStat::count(paused, QStringLiteral("paused"), std::nullopt, false, [self] {
            if (!self)
                return;
            self->setStatusFilter(self->filters_.status == DecisionStatus::PAUSED ? std::nullopt
                                                                                  : std::optional<DecisionStatus>(DecisionStatus::PAUSED));
        });
        stat.key = QStringLiteral("decisionsPaused");
        params.stats.append(stat);
    }
    params.searchController = &search_;
    params.searchHint = QStringLiteral("Search your decisions");

    ListControlsDropdown status;
    const std::pair<std::optional<DecisionStatus>, const char*> statuses[] = {
        { std::nullopt, "All" }, { DecisionStatus::ACTIVE, "Active" }, { DecisionStatus::PAUSED, "Paused" }, { DecisionStatus::ARCHIVED, "Archived" }
    };
    status.label = QStringLiteral("All");
    for (const auto& [value, label] : statuses) {
        ElegantPopupItem<QVariant> item;
        item.value = value ? QVariant(toWire(*value)) : QVariant();
        item.label = QString::fromLatin1(label);
        item.selected = filters_.status == value;
        if (item.selected)
            status.label = item.label;
        status.options.append(item);
    }
    status.onSelected = [self](const QVariant& value) {
        if (!self)
            return;
        std::optional<DecisionStatus> chosen;
        for (DecisionStatus s : { DecisionStatus::ACTIVE, DecisionStatus::PAUSED, DecisionStatus::ARCHIVED }) {
            if (value.isValid() && value.toString() == toWire(s))
                chosen = s;
        }
        self->setStatusFilter(chosen);
    };

    ListControlsDropdown places;
    places.label = scopeLabel(filters_.scope, facets_);
    {
        ElegantPopupItem<QVariant> all;
        all.label = QStringLiteral("All places");
        all.selected = !filters_.scope;
        places.options.append(all);
    }
    if (facets_) {
        QString lastArea;
        bool first = true;
        for (const NodeFacet& facet : facets_->facets) {
            ElegantPopupItem<QVariant> item;
            item.value = facet.node;
            item.label = facet.node.contains(QLatin1Char('.'))
                ? QStringLiteral("%1 (%2)").arg(facet.label).arg(facet.count)
                : QStringLiteral("Everything in %1 (%2)").arg(facet.areaLabel).arg(facet.count);
            item.selected = filters_.scope == facet.node;
            if (first || facet.area != lastArea)
                item.sectionLabel = facet.areaLabel;
            first = false;
            lastArea = facet.area;
            places.options.append(item);
        }
        if (facets_->unplacedCount > 0) {
            ElegantPopupItem<QVariant> none;
            none.value = QStringLiteral("none");
            none.label = QStringLiteral("No set place (%1)").arg(facets_->unplacedCount);
            none.dividerAbove = true;
            none.selected = filters_.scope == QLatin1String("none");
            places.options.append(none);
        }
    }
    places.onSelected = [self](const QVariant& value) {
        if (self)
            self->setScopeFilter(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
    };

    ListControlsDropdown sending;
    sending.label = filters_.sendsAlone ? QStringLiteral("Can send on their own") : QStringLiteral("All decisions");
    {
        ElegantPopupItem<QVariant> all;
        all.label = QStringLiteral("All decisions");
        all.selected = !filters_.sendsAlone;
        ElegantPopupItem<QVariant> alone;
        alone.value = true;
        alone.label = QStringLiteral("Can send on their own");
        alone.selected = filters_.sendsAlone;
        sending.options = { all, alone };
    }
    sending.onSelected = [self](const QVariant& value) {
        if (self)
            self->setSendsAloneFilter(value.isValid() && value.toBool());
    };
    params.filters = { status, places, sending };
    params.filtersActive = filters_.anySet();
    params.actions = { DeckIconAction { .icon = kNeverSendGlyph,
                                        .tooltip = QStringLiteral("What I'll never send on my own"),
                                        .onTap = [self] {
                                            if (self)
                                                showNeverSendSheet(self);
                                        } } };
    if (canManage()) {
        auto* add = new PrimaryButton(PrimaryButton::topBar(QStringLiteral("Add a decision"), [self] {
            if (self)
                self->summonAddDecisionChat();
        }));
        add->setObjectName(QStringLiteral("addDecision"));
        add->setAccessibleName(QStringLiteral("Add a decision"));
        params.trailing = add;
    }
    return params;
}

QWidget* DecisionsPage::buildBody()
{
    if (loading_) {
        stateName_ = QStringLiteral("loading");
        auto* list = new QWidget;
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(OrloSpacing::kSm);
        for (int i = 0; i < kPlaceholderRows; ++i)
            column->addWidget(new ElegantRowSkeleton(2));
        return list;
    }
    if (loadError_) {
        stateName_ = QStringLiteral("error");
        QPointer<DecisionsPage> self = this;
        return new FriendlyErrorView(loadError_, QStringLiteral("your decisions"), [self] {
            if (self)
                self->loadDecisions();
        });
    }
    const QList<DecisionGroup> shown = groups();
    if (shown.isEmpty()) {
        QPointer<DecisionsPage> self = this;
        if (filters_.anySet()) {
            stateName_ = QStringLiteral("filteredEmpty");
            auto* clear = new PrimaryButton({ .text = QStringLiteral("Show all decisions"), .onPressed = [self] {
                if (self)
                    self->clearFilters();
            } });
            clear->setAccessibleName(QStringLiteral("Show all decisions"));
            return new ElegantEmptyState({ .icon = QChar(0xE152), .title = QStringLiteral("No decisions match this filter"),
                                           .message = QStringLiteral("Every decision is filtered out right now."), .action = clear });
        }
        stateName_ = QStringLiteral("empty");
        QWidget* add = nullptr;
        if (canManage()) {
            add = new PrimaryButton({ .text = QStringLiteral("Add a decision"), .onPressed = [self] {
                if (self)
                    self->summonAddDecisionChat();
            } });
            add->setAccessibleName(QStringLiteral("Add a decision"));
        }
        return new ElegantEmptyState({ .icon = QChar(0xE8E8), .title = QStringLiteral("You haven't set any decisions yet"),
                                       .message = QStringLiteral("Tell me when to act on your behalf and I'll handle the rest."), .action = add });
    }
    stateName_ = QStringLiteral("list");
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("decisionGroups"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, OrloSpacing::kMd, 0, ComposerClearance::instance().of(this) + OrloSpacing::kLg);
    column->setSpacing(OrloSpacing::kMd);
    const QString query = filters_.search.trimmed();
    QPointer<DecisionsPage> self = this;
    for (const DecisionGroup& group : shown) {
        auto* header = new QWidget;
        auto* headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(OrloSpacing::kXs, OrloSpacing::kMd, OrloSpacing::kXs, 0);
        auto* label = new ElegantSectionLabel(group.label);
        label->setObjectName(QStringLiteral("decisionGroupLabel"));
        headerRow->addWidget(label, 1);
        headerRow->addWidget(new ThemedLabel(QString::number(group.decisions.size()), [](const QWidget*) { return AppTheme::bodySmall(); },
                                             [](const QWidget* c) { return AppTheme::txtTertiary(c); }));
        column->addWidget(header);
        ElegantPageTableParams table;
        QList<ElegantPageTableRow> rows;
        for (const Decision& d : group.decisions) {
            const QString key = group.key;
            rows.append(ElegantPageTableRow {
                .child = [d, query, key] { return new DecisionRuleRow({ .decision = d, .query = query, .area = key }); },
                .key = QStringLiteral("decision-") + d.id,
                .onTap = [self, id = d.id] {
                    if (self)
                        self->openDecision(id);
                },
                .padding = QMargins(OrloSpacing::kLg, OrloSpacing::kMd, OrloSpacing::kLg, OrloSpacing::kMd) });
        }
        table.rows = rows;
        auto* view = new ElegantPageTable(table);
        for (qsizetype i = 0; i < view->rowSurfaces().size() && i < group.decisions.size(); ++i)
            view->rowSurfaces().at(i)->setAccessibleName(group.decisions.at(i).condition);
        column->addWidget(view);
    }
    return list;
}

void DecisionsPage::rebuild()
{
    deck_->setParams(deckParams());
    deck_->setVisible(controlsVisible());
    const bool searching = !filters_.search.trimmed().isEmpty();
    const bool narrowed = searching || filters_.scope || filters_.sendsAlone || filters_.kind;
    const bool noMatch = narrowed && hasAny_ && !loading_ && !loadError_ && filtered().isEmpty();
    if (noMatch) {
        noMatch_->setText(searching ? QStringLiteral("Nothing matches your search.")
                                    : filters_.sendsAlone ? QStringLiteral("No decisions send on their own yet.")
                                                          : QStringLiteral("No decisions apply here."));
    }
    noMatch_->setVisible(noMatch);
    // While nothing matches the body is only hidden, so the list comes back as it was.
    if (noMatch && body_) {
        body_->hide();
        context_->setItems(decisions_);
        return;
    }
    if (body_) {
        body_->hide();
        body_->deleteLater();
    }
    body_ = buildBody();
    bodyLayout_->addWidget(body_);
    context_->setItems(decisions_);
}

void DecisionsPage::openDecision(const QString& id)
{
    if (!DecisionRepository::isUsableId(id))
        return;
    if (Router* router = Router::of(this))
        QCoro::connect(router->push(QStringLiteral("/decisions/") + url::pathSegment(id)), this, [](const QVariant&) {});
}
