#include "pages/decisions/decision_activity_page.h"

#include "services/decisions/decision_repository.h"
#include "shell/app_scaffold.h"
#include "shell/role_based_navigation.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/shimmer_list_item.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/surfaces/command_deck.h"
#include "theme/ui/elegant/surfaces/elegant_breadcrumbs.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_empty_state.h"
#include "theme/ui/elegant/surfaces/page_title.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/decision_display_utils.h"
#include "utils/figure_wording.h"
#include "utils/operator_zone.h"
#include "utils/url_helpers.h"
#include "widgets/decisions/decision_page_heading.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QColor kWaitingAccent = QColor::fromRgba(0xFFD97548);

QString monthName(int month)
{
    static const char* const names[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    return month >= 1 && month <= 12 ? QLatin1String(names[month - 1]) : QString();
}

QString dayMonthYear(const QDate& date)
{
    return QStringLiteral("%1 %2 %3").arg(date.day()).arg(monthName(date.month())).arg(date.year());
}

ThemedLabel* activityLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color, const char* name)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color));
    label->setObjectName(QLatin1String(name));
    return label;
}

ThemedLabel* activityGlyph(QChar glyph, qreal size, ThemedLabel::ColorToken color)
{
    auto* label = new ThemedLabel(QString(glyph), [size](const QWidget*) {
        TextStyle style;
        style.family = AppIcons::glyphFont(size).family();
        style.size = size;
        return style;
    }, std::move(color));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A row of pills that wraps onto further lines when the card is narrow.
class PillFlow : public QWidget {
public:
    explicit PillFlow(QList<QWidget*> items)
        : items_(std::move(items))
    {
        for (QWidget* item : items_)
            item->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width, false); }
    QSize sizeHint() const override
    {
        int w = 0;
        for (QWidget* item : items_)
            w += item->sizeHint().width() + kGap;
        return { qMax(0, w - kGap), place(qMax(1, w), false) };
    }
    QSize minimumSizeHint() const override { return { 0, heightForWidth(width() > 0 ? width() : 320) }; }

protected:
    void resizeEvent(QResizeEvent*) override { place(width(), true); }

private:
    static constexpr int kGap = 6;
    int place(int width, bool apply) const
    {
        int x = 0, y = 0, line = 0;
        for (QWidget* item : items_) {
            const QSize s = item->sizeHint();
            if (x > 0 && x + s.width() > width) {
                x = 0;
                y += line + kGap;
                line = 0;
            }
            if (apply)
                item->setGeometry(x, y, qMin(s.width(), width), s.height());
            x += s.width() + kGap;
            line = qMax(line, s.height());
        }
        return y + line;
    }
    QList<QWidget*> items_;
};

} // namespace

DecisionActivityPage::DecisionActivityPage(QString id, QWidget* parent)
    : QWidget(parent)
    , id_(std::move(id))
    , repository_(std::make_unique<DecisionRepository>())
{
    setObjectName(QStringLiteral("decisionActivityPage"));
    auto* body = new QWidget;
    column_ = new QVBoxLayout(body);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    const QPointer<DecisionActivityPage> self(this);
    addDecisionSubpageHeading(column_, this, [this] {
        if (Router* router = Router::of(this))
            router->pop();
    }, QStringLiteral("Triggered so far"));
    deck_ = new ElegantCommandDeck;
    column_->addWidget(deck_);
    column_->addSpacing(OrloSpacing::kMd);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold({ .title = QStringLiteral("Triggered so far"), .body = body }));

    connect(&search_, &ChangeNotifier::changed, this, [this] { rebuild(); });
    OperatorZoneRebuild::attach(this, [self] {
        if (self)
            self->rebuild();
    });
    auto* refresh = new QShortcut(QKeySequence::Refresh, this);
    connect(refresh, &QShortcut::activated, this, [self] {
        if (self)
            ErrorHooks::guardDetached(self->load());
    });
    rebuild();
    ErrorHooks::guardDetached(load());
}

DecisionActivityPage::~DecisionActivityPage() = default;

void DecisionActivityPage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::bg(this));
}

std::optional<QString> DecisionActivityPage::cardOf(const DecisionExecution& row)
{
    if (!row.target)
        return std::nullopt;
    const ActionRefTarget& target = row.target->target;
    if (target.kind == ActionRefTarget::Kind::PendingAction)
        return target.id.isEmpty() ? std::nullopt : std::optional<QString>(target.id);
    static const QString prefix = QStringLiteral("/pending-action/");
    if (target.kind != ActionRefTarget::Kind::Route || !target.route.startsWith(prefix))
        return std::nullopt;
    QString rest = target.route.mid(prefix.size());
    const qsizetype end = rest.indexOf(QRegularExpression(QStringLiteral("[?#/]")));
    if (end >= 0)
        rest.truncate(end);
    const QString id = QUrl::fromPercentEncoding(rest.toUtf8());
    return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

QList<DecisionExecution> DecisionActivityPage::visible() const
{
    QSet<QString> drafts;
    for (const DecisionExecution& row : items_) {
        if (row.type == DecisionExecutionType::draft)
            drafts.insert(row.pendingActionId.value_or(row.id));
    }
    const QString needle = search_.value().trimmed().toLower();
    QList<DecisionExecution> out;
    for (const DecisionExecution& row : items_) {
        if (row.type == DecisionExecutionType::run && row.outcome == RuleRunOutcome::asking) {
            const std::optional<QString> card = cardOf(row);
            if (card && drafts.contains(*card))
                continue;
        }
        if (!needle.isEmpty() && !row.summary.toLower().contains(needle) && !row.status.toLower().contains(needle))
            continue;
        out.append(row);
    }
    return out;
}

DecisionActivityPage::Stats DecisionActivityPage::stats() const
{
    Stats stats;
    const QList<DecisionExecution> rows = visible();
    stats.acted = int(rows.size());
    stats.more = hasMore();
    for (const DecisionExecution& row : rows) {
        const QString status = row.status.toLower();
        const bool run = row.type == DecisionExecutionType::run;
        if (run)
            stats.showDone = true;
        if (run && row.outcome == RuleRunOutcome::asking)
            ++stats.waiting;
        else if (!run && status.contains(QLatin1StringView("waiting")))
            ++stats.waiting;
        if (!run && status.contains(QLatin1StringView("approved")))
            ++stats.approved;
        if (run && (row.outcome == RuleRunOutcome::done || row.outcome == RuleRunOutcome::already))
            ++stats.done;
    }
    return stats;
}

ElegantTone DecisionActivityPage::toneOf(const DecisionExecution& row)
{
    if (row.type == DecisionExecutionType::run) {
        if (!row.outcome)
            return ElegantTone::neutral;
        switch (*row.outcome) {
        case RuleRunOutcome::done:
        case RuleRunOutcome::already: return ElegantTone::success;
        case RuleRunOutcome::asking: return ElegantTone::warning;
        case RuleRunOutcome::failed: return ElegantTone::critical;
        case RuleRunOutcome::declined:
        case RuleRunOutcome::working: return ElegantTone::neutral;
        }
        return ElegantTone::neutral;
    }
    const QString status = row.status.toLower();
    if (status.contains(QLatin1StringView("approved")) || status.contains(QLatin1StringView("handled")))
        return ElegantTone::success;
    if (status.contains(QLatin1StringView("waiting")))
        return ElegantTone::warning;
    if (status.contains(QLatin1StringView("rejected")))
        return ElegantTone::critical;
    return ElegantTone::neutral;
}

QString DecisionActivityPage::absoluteTime(const QDateTime& instant)
{
    const QDateTime local = OperatorZone::instance().wallOf(instant);
    const int hour = local.time().hour();
    const int twelve = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1, %2:%3 %4")
        .arg(dayMonthYear(local.date()))
        .arg(twelve)
        .arg(local.time().minute(), 2, 10, QLatin1Char('0'))
        .arg(hour < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

std::optional<QString> DecisionActivityPage::dueLine(const DecisionExecution& row)
{
    if (!row.momentAt || !row.momentAt->isValid() || !row.momentPhrase || row.momentPhrase->isEmpty())
        return std::nullopt;
    const QString& phrase = *row.momentPhrase;
    const QString date = dayMonthYear(row.momentAt->date());
    const QString lead = phrase.left(1).toUpper() + phrase.mid(1);
    if (phrase.startsWith(QLatin1StringView("due")))
        return lead + QStringLiteral(" when Orlo acted (") + date + QLatin1Char(')');
    return lead + QStringLiteral(" when Orlo acted (due ") + date + QLatin1Char(')');
}

bool DecisionActivityPage::hasOpener(const DecisionExecution& row)
{
    if (row.type == DecisionExecutionType::run) {
        if (!row.target)
            return false;
        const ActionRefTarget& target = row.target->target;
        if (target.kind == ActionRefTarget::Kind::Route)
            return isFollowableDecisionRoute(target.route);
        return target.kind == ActionRefTarget::Kind::PendingAction && DecisionRepository::isUsableId(target.id);
    }
    const QString pending = row.pendingActionId.value_or(row.type == DecisionExecutionType::draft ? row.id : QString());
    if (!pending.isEmpty())
        return DecisionRepository::isUsableId(pending);
    const QString conversation = row.conversationId.value_or(row.type == DecisionExecutionType::conversation ? row.id : QString());
    return DecisionRepository::isUsableId(conversation);
}

void DecisionActivityPage::push(const QString& location)
{
    if (Router* router = Router::of(this))
        ErrorHooks::guardDetached([](Router* r, QString to) -> QCoro::Task<> { co_await r->push(to); }(router, location));
}

void DecisionActivityPage::openRow(const DecisionExecution& row)
{
    if (row.type == DecisionExecutionType::run) {
        if (!row.target)
            return;
        const ActionRefTarget& target = row.target->target;
        if (target.kind == ActionRefTarget::Kind::Route) {
            if (isFollowableDecisionRoute(target.route))
                openDashboardRoute(this, target.route);
            else
                qCWarning(lcDecisions).noquote() << QStringLiteral("[DecisionActivityPage] Not following a run's route");
        } else if (target.kind == ActionRefTarget::Kind::PendingAction && DecisionRepository::isUsableId(target.id)) {
            push(QStringLiteral("/pending-action/") + url::pathSegment(target.id));
        }
        return;
    }
    const QString pending = row.pendingActionId.value_or(row.type == DecisionExecutionType::draft ? row.id : QString());
    if (!pending.isEmpty()) {
        if (DecisionRepository::isUsableId(pending))
            push(QStringLiteral("/pending-action/") + url::pathSegment(pending));
        return;
    }
    const QString conversation = row.conversationId.value_or(row.type == DecisionExecutionType::conversation ? row.id : QString());
    if (DecisionRepository::isUsableId(conversation))
        push(QStringLiteral("/conversation/") + url::pathSegment(conversation));
}

QCoro::Task<> DecisionActivityPage::load()
{
    const QPointer<DecisionActivityPage> self(this);
    const quint64 generation = ++generation_;
    DecisionExecutionFeed feed;
    try {
        feed = co_await repository_->getDecisionExecutionsPage(id_, 1);
    } catch (const std::exception& error) {
        qCWarning(lcDecisions).noquote() << QStringLiteral("[DecisionActivityPage] Loading failed: ") + QString::fromUtf8(error.what());
        feed.failed = true;
    }
    if (!self || generation != generation_)
        co_return;
    loading_ = false;
    // A newer first page makes any "Show older" in flight moot.
    loadingMore_ = false;
    if (feed.failed) {
        if (items_.isEmpty())
            loadFailed_ = true;
        else
            showError(this, QStringLiteral("Couldn't refresh"), QStringLiteral("Please try again."));
        rebuild();
        co_return;
    }
    loadFailed_ = false;
    items_ = feed.items;
    total_ = feed.total;
    page_ = 1;
    rebuild();
}

QCoro::Task<> DecisionActivityPage::loadMore()
{
    if (loadingMore_ || loading_ || !hasMore())
        co_return;
    const QPointer<DecisionActivityPage> self(this);
    const quint64 generation = generation_;
    loadingMore_ = true;
    rebuild();
    DecisionExecutionFeed feed;
    try {
        feed = co_await repository_->getDecisionExecutionsPage(id_, page_ + 1);
    } catch (const std::exception& error) {
        qCWarning(lcDecisions).noquote() << QStringLiteral("[DecisionActivityPage] Loading older runs failed: ") + QString::fromUtf8(error.what());
        feed.failed = true;
    }
    if (!self || generation != generation_)
        co_return;
    loadingMore_ = false;
    if (feed.failed) {
        // The paging stays open: the same page can be asked for again.
        showError(this, QStringLiteral("Couldn't load older runs"), QStringLiteral("Please try again."));
        rebuild();
        co_return;
    }
    QSet<QString> known;
    for (const DecisionExecution& row : items_)
        known.insert(row.id);
    QList<DecisionExecution> fresh;
    for (const DecisionExecution& row : feed.items) {
        if (!known.contains(row.id)) {
            known.insert(row.id);
            fresh.append(row);
        }
    }
    if (fresh.isEmpty()) {
        total_ = int(items_.size());
    } else {
        items_.append(fresh);
        ++page_;
    }
    rebuild();
}

void DecisionActivityPage::rebuild()
{
    const Stats counted = stats();
    ElegantCommandDeckParams params;
    params.stats = { DeckStat::count(counted.acted, QStringLiteral("Times Orlo acted"), std::nullopt, counted.more),
                     DeckStat::count(counted.waiting, QStringLiteral("Waiting for you"),
                                     counted.waiting >= 1 ? std::optional<QColor>(kWaitingAccent) : std::nullopt),
                     DeckStat::count(counted.approved, QStringLiteral("Approved")) };
    if (counted.showDone)
        params.stats.append(DeckStat::count(counted.done, QStringLiteral("Done")));
    params.searchController = &search_;
    params.searchHint = QStringLiteral("Search these firings");
    deck_->setParams(std::move(params));

    if (content_) {
        content_->hide();
        content_->setParent(nullptr);
        content_->deleteLater();
    }
    content_ = buildBody();
    column_->addWidget(content_);
}

QWidget* DecisionActivityPage::buildBody()
{
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kSm);
    if (loading_) {
        bodyState_ = QStringLiteral("loading");
        for (int i = 0; i < 4; ++i)
            column->addWidget(new ShimmerListItem(3));
        return host;
    }
    if (loadFailed_) {
        bodyState_ = QStringLiteral("error");
        const QPointer<DecisionActivityPage> self(this);
        auto* retry = new TextActionButton({ .onPressed = [self] {
            if (!self)
                return;
            self->loading_ = true;
            self->loadFailed_ = false;
            self->rebuild();
            ErrorHooks::guardDetached(self->load());
        } });
        retry->setChild(activityLabel(QStringLiteral("Try again"), [](const QWidget*) { return AppTheme::labelLarge(); },
                                      [](const QWidget*) { return AppTheme::accent(); }, "activityRetryLabel"));
        retry->setAccessibleName(QStringLiteral("Try again"));
        retry->setObjectName(QStringLiteral("activityRetry"));
        column->addWidget(new ElegantEmptyState({ .icon = QChar(AppIcons::kAlert),
                                                  .title = QStringLiteral("Couldn't load what this decision did"),
                                                  .message = QStringLiteral("Please try again."),
                                                  .action = retry }));
        return host;
    }
    const QList<DecisionExecution> rows = visible();
    if (rows.isEmpty()) {
        const bool searching = !search_.value().trimmed().isEmpty();
        bodyState_ = searching ? QStringLiteral("nothing-matches") : QStringLiteral("empty");
        column->addWidget(searching
            ? new ElegantEmptyState({ .title = QStringLiteral("Nothing matches"),
                                      .message = QStringLiteral("Try a different word, or clear the search above.") })
            : new ElegantEmptyState({ .title = QStringLiteral("Hasn't come up yet"),
                                      .message = QStringLiteral("The moment this decision runs, you'll see the full story here.") }));
        return host;
    }
    bodyState_ = QStringLiteral("list");
    for (const DecisionExecution& row : rows)
        column->addWidget(buildRow(row));
    if (hasMore()) {
        if (loadingMore_) {
            auto* spinner = activityLabel(QStringLiteral("Loading…"), [](const QWidget*) { return AppTheme::bodySmall(); },
                                          [](const QWidget* c) { return AppTheme::txtTertiary(c); }, "activityLoadingMore");
            spinner->setAlignment(Qt::AlignCenter);
            column->addWidget(spinner);
        } else {
            const QPointer<DecisionActivityPage> self(this);
            auto* more = new TextActionButton({ .onPressed = [self] {
                if (self)
                    ErrorHooks::guardDetached(self->loadMore());
            } });
            more->setChild(activityLabel(QStringLiteral("Show older"), [](const QWidget*) { return AppTheme::labelLarge(); },
                                         [](const QWidget*) { return AppTheme::accent(); }, "activityShowOlderLabel"));
            more->setAccessibleName(QStringLiteral("Show older"));
            more->setObjectName(QStringLiteral("activityShowOlder"));
            auto* line = new QHBoxLayout;
            line->addStretch(1);
            line->addWidget(more);
            line->addStretch(1);
            column->addLayout(line);
        }
    }
    return host;
}

QWidget* DecisionActivityPage::buildRow(const DecisionExecution& row)
{
    const bool opens = hasOpener(row);
    const QPointer<DecisionActivityPage> self(this);
    ElegantCardParams params;
    if (opens) {
        params.onTap = [self, row] {
            if (self)
                self->openRow(row);
        };
    }
    auto* card = new ElegantCard(params);
    card->setObjectName(QStringLiteral("activityRow"));
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kSm);

    auto* top = new QHBoxLayout;
    top->setSpacing(OrloSpacing::kSm);
    QString fallback;
    QString iconKey;
    switch (row.type) {
    case DecisionExecutionType::run: fallback = QStringLiteral("Took a step"); iconKey = QStringLiteral("play"); break;
    case DecisionExecutionType::draft: fallback = QStringLiteral("Drafted something for you"); iconKey = QStringLiteral("draft"); break;
    case DecisionExecutionType::conversation: fallback = QStringLiteral("Opened a conversation"); iconKey = QStringLiteral("reply"); break;
    }
    top->addWidget(activityGlyph(AppIcons::forActionIconKey(iconKey), 16, [](const QWidget* c) { return AppTheme::txtSecondary(c); }),
                   0, Qt::AlignTop);
    const QString titleText = row.summary.isEmpty() ? fallback : row.summary;
    auto* title = activityLabel(titleText, [](const QWidget*) {
        TextStyle style = AppTheme::bodyMedium();
        style.weight = 500;
        return style;
    }, [](const QWidget* c) { return AppTheme::txtPrimary(c); }, "activityRowTitle");
    title->setWordWrap(true);
    title->setMaximumHeight(int(AppTheme::bodyMedium().lineHeight() * 2 + 2));
    top->addWidget(title, 1);
    if (opens)
        top->addWidget(activityGlyph(QChar(0xE06F), 16, [](const QWidget* c) { return AppTheme::txtTertiary(c); }), 0, Qt::AlignTop);
    column->addLayout(top);
    card->setAccessibleName(titleText);

    QList<QWidget*> pills;
    if (row.type == DecisionExecutionType::draft)
        pills.append(new ElegantToneChip(QStringLiteral("Drafted for your OK"), ElegantTone::neutral));
    else if (row.type == DecisionExecutionType::conversation)
        pills.append(new ElegantToneChip(QStringLiteral("Conversation opened"), ElegantTone::neutral));
    if (!row.status.trimmed().isEmpty())
        pills.append(new ElegantToneChip(row.status, toneOf(row)));
    if (row.doneByAssistant)
        pills.append(new ElegantToneChip(*row.doneByAssistant ? QStringLiteral("On its own") : QStringLiteral("After your OK"), ElegantTone::neutral));
    if (const std::optional<QString> due = dueLine(row))
        pills.append(new ElegantToneChip(*due, ElegantTone::neutral));
    if (row.source && !row.source->trimmed().isEmpty())
        pills.append(new ElegantToneChip(*row.source, ElegantTone::neutral));
    auto* when = activityLabel(formatRelativeTime(row.createdAt) + QStringLiteral(" · ") + absoluteTime(row.createdAt),
                               [](const QWidget*) { return AppTheme::bodySmall(); },
                               [](const QWidget* c) { return AppTheme::txtTertiary(c); }, "activityRowTime");
    pills.append(when);
    column->addWidget(new PillFlow(pills));
    card->setChild(inner);
    return card;
}
