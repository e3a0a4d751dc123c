#include "widgets/decisions/decision_scope_form.h"

#include "services/decisions/decision_repository.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/primary_button.h"
#include "theme/shimmer_list_item.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/surfaces/elegant_accordion.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "utils/decision_display_utils.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

ThemedLabel* scopeLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color, const char* name = nullptr)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color));
    label->setWordWrap(true);
    if (name)
        label->setObjectName(QLatin1String(name));
    return label;
}

ThemedLabel* scopeBody(const QString& text, const char* name = nullptr)
{
    return scopeLabel(text, [](const QWidget*) { return AppTheme::bodyMedium(); },
                      [](const QWidget* c) { return AppTheme::txtSecondary(c); }, name);
}

ThemedLabel* scopeHeading(const QString& text)
{
    return scopeLabel(text, [](const QWidget*) { return AppTheme::labelLarge(); },
                      [](const QWidget* c) { return AppTheme::txtPrimary(c); });
}

// A nested kind block: indented, with a hairline rule on its left.
class ScopeNest : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, 0, 1, height()), AppTheme::bdrHairline(this));
    }
};

} // namespace

DecisionScopeForm::DecisionScopeForm(DecisionScopeFormParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , repository_(std::make_unique<DecisionRepository>())
{
    setObjectName(QStringLiteral("decisionScopeForm"));
    const ScopeBinding binding = ScopeBinding::read(params_.boundTo);
    nodes_ = binding.nodes;
    streams_ = binding.streams;
    anchors_ = binding.anchors;
    older_ = binding.older;
    if (!nodes_.isEmpty() || !streams_.isEmpty())
        everywhere_ = false;
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    rebuild();
    ErrorHooks::guardDetached(load());
}

DecisionScopeForm::~DecisionScopeForm() = default;

void DecisionScopeForm::setSaving(bool saving)
{
    if (params_.saving == saving)
        return;
    params_.saving = saving;
    rebuild();
}

QCoro::Task<> DecisionScopeForm::load()
{
    const QPointer<DecisionScopeForm> self(this);
    loading_ = true;
    rebuild();
    std::optional<DecisionScopeOptions> options;
    try {
        options = co_await repository_->getScopeOptions(params_.decisionId);
    } catch (const std::exception& error) {
        qCWarning(lcDecisions).noquote() << QStringLiteral("[DecisionScopeForm] Reading the places failed: ") + QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    options_ = options;
    loading_ = false;
    if (options_ && options_->current)
        labels_ = options_->current->labels;
    if (options_) {
        for (const QString& path : unnamedScopeNodes(nodes_, labels_)) {
            nodes_.removeAll(path);
            older_.append(QStringLiteral("node:") + path);
        }
        for (const ScopeOptionNode& node : options_->nodes) {
            if (nodes_.contains(node.path))
                openAreas_.insert(node.area);
        }
        if (!touched_ && nodes_.isEmpty() && options_->current)
            everywhere_ = options_->current->everywhere ? std::optional<bool>(true) : std::nullopt;
    }
    rebuild();
}

std::optional<ScopeSave> DecisionScopeForm::saveValue() const
{
    if (!options_ || !everywhere_ || (!*everywhere_ && nodes_.isEmpty()))
        return std::nullopt;
    const DecisionScopeOptions options = *options_;
    return buildScopeSave(anchors_, [options](const QString& stream) { return options.nodeOfStream(stream); }, nodes_, streams_);
}

QStringList DecisionScopeForm::keptUnoffered() const
{
    QStringList out;
    if (!options_)
        return out;
    for (const QString& path : nodes_) {
        const bool offered = std::any_of(options_->nodes.cbegin(), options_->nodes.cend(),
                                         [&path](const ScopeOptionNode& n) { return n.path == path; });
        if (!offered)
            out.append(labels_.value(path, path));
    }
    return out;
}

void DecisionScopeForm::chooseEverywhere(bool everywhere)
{
    touched_ = true;
    everywhere_ = everywhere;
    if (everywhere) {
        nodes_.clear();
        streams_.clear();
    }
    rebuild();
}

void DecisionScopeForm::togglePlace(const QString& path)
{
    touched_ = true;
    nodes_ = toggleScopeNode(nodes_, path);
    everywhere_ = false;
    rebuild();
}

void DecisionScopeForm::setAccounts(const QString& placePath, const QSet<QString>& chosen)
{
    if (!options_)
        return;
    for (const ScopeOptionNode& node : options_->nodes) {
        if (node.path != placePath)
            continue;
        for (const ScopeOptionStream& stream : node.streams)
            streams_.removeAll(stream.id);
        for (const ScopeOptionStream& stream : node.streams) {
            if (chosen.contains(stream.id))
                streams_.append(stream.id);
        }
    }
    rebuild();
}

void DecisionScopeForm::toggleArea(const QString& area)
{
    if (openAreas_.contains(area))
        openAreas_.remove(area);
    else
        openAreas_.insert(area);
    rebuild();
}

void DecisionScopeForm::submit()
{
    if (!params_.canManage || params_.saving)
        return;
    const std::optional<ScopeSave> save = saveValue();
    if (!save)
        return;
    const bool presentEverywhere = options_ && options_->current && options_->current->everywhere;
    if (isNoopScopeSave(*save, params_.boundTo, presentEverywhere)) {
        emit closeRequested(false);
        return;
    }
    if (params_.onSave)
        params_.onSave(*save);
}

QString DecisionScopeForm::labelOf(const QString& path) const
{
    return labels_.value(path, humanizeScopeTag(path));
}

bool DecisionScopeForm::covered(const QString& path) const
{
    return std::any_of(nodes_.cbegin(), nodes_.cend(), [&path](const QString& picked) { return isAncestorPath(picked, path); });
}

void DecisionScopeForm::rebuild()
{
    if (content_) {
        content_->hide();
        content_->setParent(nullptr);
        content_->deleteLater();
    }
    content_ = buildContent();
    layout_->addWidget(content_);
}

QWidget* DecisionScopeForm::buildContent()
{
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kMd);
    const QPointer<DecisionScopeForm> self(this);

    column->addWidget(scopeHeading(QStringLiteral("Pick where I should check for this.")));
    ElegantChoiceChipsParams<bool> choice;
    choice.options = { { .value = true, .label = QStringLiteral("Everywhere") },
                       { .value = false, .label = QStringLiteral("Only the places I pick") } };
    choice.value = everywhere_;
    choice.placeholder = QStringLiteral("Choose");
    choice.searchHint = QStringLiteral("Search");
    choice.onChanged = [self](const bool& value) {
        if (self)
            self->chooseEverywhere(value);
    };
    auto* chips = new ElegantChoiceChips<bool>(choice);
    chips->setObjectName(QStringLiteral("scopeEverywhere"));
    column->addWidget(chips);

    if (everywhere_ != std::optional<bool>(true) && nodes_.isEmpty() && !loading_) {
        column->addWidget(scopeBody(streams_.isEmpty()
            ? QStringLiteral("This decision has no place yet. Choose everywhere, or pick the places below.")
            : QStringLiteral("This decision is limited to an account but has no place yet. Pick the place that account belongs to, or choose everywhere."),
            "scopeNoPlace"));
    }
    if (!older_.isEmpty()) {
        column->addWidget(scopeHeading(QStringLiteral("Older settings on this decision")));
        auto* row = new QHBoxLayout;
        row->setSpacing(OrloSpacing::kSm);
        for (const QString& tag : older_) {
            const QString text = tag.startsWith(QLatin1StringView("node:")) ? labelOf(tag.mid(5)) : olderScopeTagLabel(tag);
            row->addWidget(new ElegantToneChip(text, ElegantTone::neutral));
        }
        row->addStretch(1);
        column->addLayout(row);
        column->addWidget(scopeBody(QStringLiteral("Orlo no longer reads these. Saving replaces them with what you choose here.")));
    }
    const QStringList kept = keptUnoffered();
    if (!kept.isEmpty())
        column->addWidget(scopeBody(QStringLiteral("It also keeps a place this picker cannot show: ") + kept.join(QStringLiteral(", ")) + QLatin1Char('.'), "scopeKept"));
    if (!anchors_.isEmpty()) {
        column->addWidget(scopeBody(anchors_.size() == 1
            ? QStringLiteral("It also stays limited to the one person, topic or goal already on it.")
            : QStringLiteral("It also stays limited to the %1 people, topics or goals already on it.").arg(anchors_.size())));
    }

    if (loading_) {
        column->addWidget(new ShimmerListItem);
    } else if (!options_) {
        auto* row = new QHBoxLayout;
        row->addWidget(scopeBody(QStringLiteral("I couldn't load the places just now."), "scopeLoadFailed"), 1);
        auto* retry = new TextActionButton({ .onPressed = [self] {
            if (self)
                ErrorHooks::guardDetached(self->load());
        } });
        retry->setChild(scopeLabel(QStringLiteral("Try again"), [](const QWidget*) { return AppTheme::labelLarge(); },
                                   [](const QWidget*) { return AppTheme::accent(); }));
        retry->setAccessibleName(QStringLiteral("Try again"));
        retry->setObjectName(QStringLiteral("scopeRetry"));
        row->addWidget(retry);
        column->addLayout(row);
    } else {
        for (const ScopeOptionNode& node : options_->nodes) {
            if (node.depth == 1)
                column->addWidget(buildArea(node));
        }
    }

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* cancel = new TextActionButton({ .onPressed = [self] {
        if (self)
            emit self->closeRequested(false);
    } });
    cancel->setChild(scopeLabel(QStringLiteral("Cancel"), [](const QWidget*) { return AppTheme::labelLarge(); },
                                [](const QWidget* c) { return AppTheme::txtSecondary(c); }));
    cancel->setAccessibleName(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("scopeCancel"));
    actions->addWidget(cancel);
    if (params_.canManage) {
        const bool enabled = saveValue().has_value() && !params_.saving;
        auto* save = new PrimaryButton({ .text = QStringLiteral("Save"), .onPressed = enabled ? std::function<void()>([self] {
            if (self)
                self->submit();
        }) : std::function<void()>(), .height = 44 });
        save->setObjectName(QStringLiteral("scopeSave"));
        actions->addWidget(save);
    }
    column->addLayout(actions);
    return host;
}

QWidget* DecisionScopeForm::buildArea(const ScopeOptionNode& area)
{
    QList<ScopeOptionNode> areaNodes;
    for (const ScopeOptionNode& node : options_->nodes) {
        if (node.area == area.area && node.depth > 1)
            areaNodes.append(node);
    }
    const bool open = openAreas_.contains(area.area);
    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(2);
    headerColumn->addWidget(scopeHeading(area.areaLabel));
    if (!open) {
        QStringList picked;
        if (nodes_.contains(area.path)) {
            picked = { QStringLiteral("Everything") };
        } else {
            for (const ScopeOptionNode& node : areaNodes) {
                if (nodes_.contains(node.path))
                    picked.append(node.plainLabel);
            }
        }
        if (!picked.isEmpty()) {
            auto* summary = scopeBody(picked.join(QStringLiteral(", ")), "scopeAreaSummary");
            summary->setMaximumHeight(int(AppTheme::bodyMedium().lineHeight() * 2 + 2));
            headerColumn->addWidget(summary);
        }
    }
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(OrloSpacing::kMd);
    if (open) {
        bodyColumn->addWidget(buildRow({ { area.path, QStringLiteral("Everything in ") + area.areaLabel } }, {}));
        for (const ScopeOptionNode& node : areaNodes) {
            if (node.depth == 2)
                bodyColumn->addWidget(buildKind(node, areaNodes, 0));
        }
    }
    const QPointer<DecisionScopeForm> self(this);
    const QString key = area.area;
    auto* accordion = new ElegantAccordion(header, body, { .expanded = open, .onToggle = [self, key](bool) {
        if (self)
            self->toggleArea(key);
    } });
    accordion->setObjectName(QStringLiteral("scopeArea_") + area.area);
    accordion->finishAnimation();
    return accordion;
}

QWidget* DecisionScopeForm::buildKind(const ScopeOptionNode& kind, const QList<ScopeOptionNode>& areaNodes, int indent)
{
    QList<ScopeOptionNode> places;
    QList<ScopeOptionNode> subKinds;
    for (const ScopeOptionNode& node : areaNodes) {
        if (node.parentPath != kind.path)
            continue;
        const bool parent = std::any_of(areaNodes.cbegin(), areaNodes.cend(),
                                        [&node](const ScopeOptionNode& n) { return n.parentPath == node.path; });
        (parent ? subKinds : places).append(node);
    }
    std::stable_sort(places.begin(), places.end(), [](const ScopeOptionNode& a, const ScopeOptionNode& b) { return a.connected && !b.connected; });
    QWidget* block = indent > 0 ? new ScopeNest : new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(indent > 0 ? OrloSpacing::kLg : 0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kSm);
    column->addWidget(scopeLabel(kind.label, [](const QWidget*) {
        TextStyle style = AppTheme::bodySmall();
        style.weight = 700;
        return style;
    }, [](const QWidget* c) { return AppTheme::txtPrimary(c); }));
    QList<std::pair<QString, QString>> options { { kind.path, QStringLiteral("All ") + kind.label } };
    QSet<QString> connected;
    for (const ScopeOptionNode& place : places) {
        options.append({ place.path, place.label });
        if (place.connected)
            connected.insert(place.path);
    }
    column->addWidget(buildRow(options, connected));
    for (const ScopeOptionNode& place : places) {
        if (!nodes_.contains(place.path) && !covered(place.path))
            continue;
        const bool anyPicked = std::any_of(place.streams.cbegin(), place.streams.cend(),
                                           [this](const ScopeOptionStream& s) { return streams_.contains(s.id); });
        if (place.streams.size() > 1 || (place.streams.size() == 1 && anyPicked))
            column->addWidget(buildAccounts(place));
    }
    for (const ScopeOptionNode& sub : subKinds)
        column->addWidget(buildKind(sub, areaNodes, indent + 1));
    return block;
}

QWidget* DecisionScopeForm::buildRow(const QList<std::pair<QString, QString>>& options, const QSet<QString>& connected)
{
    ElegantChoiceChipsParams<QString> row;
    QSet<QString> chosen;
    for (const auto& [value, label] : options) {
        ElegantChoiceOption<QString> option { .value = value, .label = label };
        if (connected.contains(value))
            option.detail = QStringLiteral("connected");
        row.options.append(option);
        if (nodes_.contains(value))
            chosen.insert(value);
    }
    row.values = chosen;
    row.placeholder = QStringLiteral("Pick one or more");
    row.searchHint = QStringLiteral("Search");
    const QPointer<DecisionScopeForm> self(this);
    row.onChangedMulti = [self, chosen](const QSet<QString>& next) {
        if (!self)
            return;
        const QSet<QString> changed = next.size() < chosen.size() ? QSet<QString>(chosen).subtract(next) : QSet<QString>(next).subtract(chosen);
        if (changed.size() == 1)
            self->togglePlace(*changed.cbegin());
    };
    auto* chips = new ElegantChoiceChips<QString>(row);
    chips->setObjectName(QStringLiteral("scopeRow"));
    return chips;
}

QWidget* DecisionScopeForm::buildAccounts(const ScopeOptionNode& place)
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kSm);
    bool anyPicked = false;
    ElegantChoiceChipsParams<QString> accounts;
    QSet<QString> chosen;
    for (qsizetype i = 0; i < place.streams.size(); ++i) {
        const ScopeOptionStream& stream = place.streams.at(i);
        accounts.options.append({ .value = stream.id,
                                  .label = stream.label.value_or(place.label + QLatin1Char(' ') + QString::number(i + 1)) });
        if (streams_.contains(stream.id)) {
            chosen.insert(stream.id);
            anyPicked = true;
        }
    }
    column->addWidget(scopeBody(scopeNarrowingHeading(place.label, anyPicked)));
    accounts.values = chosen;
    accounts.placeholder = QStringLiteral("Pick one or more");
    accounts.searchHint = QStringLiteral("Search");
    const QPointer<DecisionScopeForm> self(this);
    const QString path = place.path;
    accounts.onChangedMulti = [self, path](const QSet<QString>& next) {
        if (self)
            self->setAccounts(path, next);
    };
    auto* chips = new ElegantChoiceChips<QString>(accounts);
    chips->setObjectName(QStringLiteral("scopeAccounts"));
    column->addWidget(chips);
    return block;
}
