#include "widgets/decisions/how_orlo_reads_this.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/shimmer_loader.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "utils/rule_step_edits.h"
#include "widgets/decisions/rule_autonomy_controls.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// A plain bordered box that paints its own ground: the needs-steps card, the catalogue, the icon square.
class ReadsBox : public QWidget {
public:
    ReadsBox(qreal radius, std::function<QColor(const QWidget*)> border, std::function<QColor(const QWidget*)> fill = {})
        : radius_(radius), border_(std::move(border)), fill_(std::move(fill))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(box, radius_, radius_);
        if (fill_)
            p.fillPath(path, fill_(this));
        p.setPen(QPen(border_(this), 1));
        p.drawPath(path);
    }

private:
    qreal radius_;
    std::function<QColor(const QWidget*)> border_;
    std::function<QColor(const QWidget*)> fill_;
};

ThemedLabel* readsLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color,
                        const char* name = nullptr)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color));
    label->setWordWrap(true);
    if (name)
        label->setObjectName(QLatin1String(name));
    return label;
}

ThemedLabel* readsBody(const QString& text, const char* name = nullptr)
{
    return readsLabel(text, [](const QWidget*) { return AppTheme::bodyMedium(); },
                      [](const QWidget* c) { return AppTheme::txtBody(c); }, name);
}

ThemedLabel* readsSmall(const QString& text, const char* name = nullptr)
{
    return readsLabel(text, [](const QWidget*) { return AppTheme::bodySmall(); },
                      [](const QWidget* c) { return AppTheme::txtSecondary(c); }, name);
}

ThemedLabel* readsSectionLabel(const QString& text, const char* name = nullptr)
{
    return readsLabel(text, [](const QWidget*) { return AppTheme::labelMedium(); },
                      [](const QWidget* c) { return AppTheme::txtSecondary(c); }, name);
}

ThemedLabel* readsGlyph(QChar glyph, qreal size, ThemedLabel::ColorToken color)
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

QWidget* readsDivider()
{
    auto* line = new ReadsBox(0, [](const QWidget* c) { return AppTheme::dividerClr(c); },
                              [](const QWidget* c) { return AppTheme::dividerClr(c); });
    line->setFixedHeight(1);
    return line;
}

QString readsTellExplanation(RuleActionKind kind)
{
    switch (kind) {
    case RuleActionKind::card:
        return QStringLiteral("The card itself reaches you — once, the way you pick here.");
    case RuleActionKind::quiet:
        return QStringLiteral("It runs on its own; this is whether you hear about it.");
    case RuleActionKind::notice:
        return QStringLiteral("The notice is the whole action.");
    }
    return {};
}

// The chip value of a tell choice (the choice never travels on the wire).
QString readsTellKey(TellChoice choice)
{
    switch (choice) {
    case TellChoice::now:
        return QStringLiteral("now");
    case TellChoice::list:
        return QStringLiteral("list");
    case TellChoice::silent:
        return QStringLiteral("silent");
    case TellChoice::ignore:
        return QStringLiteral("ignore");
    }
    return {};
}

QList<TellChoice> readsTellOptions(RuleActionKind kind)
{
    switch (kind) {
    case RuleActionKind::card:
        return { TellChoice::now, TellChoice::list };
    case RuleActionKind::quiet:
        return { TellChoice::now, TellChoice::list, TellChoice::silent };
    case RuleActionKind::notice:
        return { TellChoice::now, TellChoice::list, TellChoice::ignore };
    }
    return {};
}

} // namespace

HowOrloReadsThis::HowOrloReadsThis(HowOrloReadsThisParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , column_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("howOrloReadsThis"));
    column_->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd);
    column_->setSpacing(OrloSpacing::kSm);
    adding_ = needsSteps();
    rebuild();
}

void HowOrloReadsThis::setParams(HowOrloReadsThisParams params)
{
    const bool neededBefore = needsSteps();
    params_ = std::move(params);
    // The catalogue stays open once the user starts picking the first steps.
    if (!neededBefore && needsSteps() && params_.canManage)
        adding_ = true;
    rebuild();
}

void HowOrloReadsThis::setAdding(bool adding)
{
    adding_ = adding;
    rebuild();
}

bool HowOrloReadsThis::stepsUnknown() const
{
    return !params_.action.steps || params_.action.stepsPending;
}

bool HowOrloReadsThis::needsSteps() const
{
    return stepsUnknown() && !params_.reading;
}

QList<RuleActionStep> HowOrloReadsThis::steps() const
{
    return params_.action.steps.value_or(QList<RuleActionStep> {});
}

QList<RuleActionStep> HowOrloReadsThis::shownSteps() const
{
    if (params_.action.kind != RuleActionKind::card)
        return steps();
    QList<RuleActionStep> shown;
    for (const RuleActionStep& step : steps()) {
        if (!step.isTellMe())
            shown.append(step);
    }
    return shown;
}

void HowOrloReadsThis::report(const QList<RuleActionStep>& steps)
{
    if (const auto onSteps = params_.onSteps)
        onSteps(steps);
}

void HowOrloReadsThis::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, OrloRadius::kMd, OrloRadius::kMd);
    p.fillPath(path, AppTheme::bgSecondary(this));
    p.setPen(QPen(AppTheme::bdrHairline(this), 1));
    p.drawPath(path);
}

void HowOrloReadsThis::rebuild()
{
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Out of the tree at once (lookups see only the new parts), deleted once its own events are done.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    autonomy_ = nullptr;
    const DecisionAction& action = params_.action;

    column_->addWidget(readsLabel(QString::fromUtf8(kHeading),
                                  [](const QWidget*) { return AppTheme::bodyMedium().withWeight(600); },
                                  [](const QWidget* c) { return AppTheme::txtPrimary(c); }, "readsHeading"));

    if (needsSteps()) {
        column_->addWidget(buildNeedsStepsCard());
    } else {
        QString source;
        if (action.stepsSource == RuleStepsSource::operator_)
            source = QStringLiteral("You adjusted how Orlo reads this.");
        else if (params_.reading)
            source = QStringLiteral("Orlo is reading your sentence and picking its steps.");
        else
            source = QStringLiteral("The steps Orlo picked from your sentence.");
        column_->addWidget(readsSmall(source, "readsSource"));
        column_->addWidget(readsSectionLabel(QStringLiteral("Steps, in order")));
        if (stepsUnknown()) {
            auto* readingRow = new QWidget;
            readingRow->setObjectName(QStringLiteral("readsReading"));
            auto* row = new QHBoxLayout(readingRow);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(OrloSpacing::kSm);
            row->addWidget(new ShimmerLoader({ .width = 180, .height = 14, .radius = 4 }));
            row->addWidget(readsSmall(QStringLiteral("Orlo is reading this…")), 1);
            column_->addWidget(readingRow);
        } else if (shownSteps().isEmpty()) {
            column_->addWidget(readsBody(QStringLiteral("No steps — Orlo will just list matching items for you."), "readsNoSteps"));
        } else {
            const QList<RuleActionStep> shown = shownSteps();
            for (qsizetype i = 0; i < shown.size(); ++i) {
                if (i > 0)
                    column_->addWidget(readsDivider());
                column_->addWidget(buildStepRow(shown[i]));
            }
        }
        if (action.steps) {
            for (const MissingStep& missing : action.missingPrerequisites)
                column_->addWidget(buildMissingLine(missing));
        }
    }

    if (params_.canManage) {
        if (!needsSteps()) {
            QPointer<HowOrloReadsThis> self(this);
            auto* toggle = ElegantRowAction::quiet({ .label = adding_ ? QStringLiteral("Done adding") : QStringLiteral("Add a step"),
                                                     .onPressed = [self] {
                                                         if (self)
                                                             self->setAdding(!self->adding_);
                                                     } });
            toggle->setObjectName(QStringLiteral("readsAddToggle"));
            column_->addWidget(toggle, 0, Qt::AlignLeft);
        }
        if (adding_ || needsSteps())
            column_->addWidget(buildCatalogue());
    }

    if (action.kind)
        column_->addWidget(buildTellRow());

    if (action.onlyTellsOrIgnores) {
        QString line;
        if (action.kind == RuleActionKind::notice)
            line = QStringLiteral("Nothing to approve.");
        else if (action.ignoresOnly())
            line = QStringLiteral("Ignores it — nothing to approve.");
        else
            line = QStringLiteral("Only tells you — nothing to approve.");
        column_->addWidget(readsSmall(line, "readsNothingToApprove"));
    } else {
        RuleAutonomyControlsParams autonomy;
        autonomy.asks = action.goAheadVoided || action.requiresApproval != std::optional<bool>(false);
        autonomy.bar = action.autoSendMinConfidence;
        for (const RuleActionStep& step : steps())
            autonomy.reachesOut = autonomy.reachesOut || step.reachesOut();
        autonomy.reasonLine = rule_step_edits::autonomyReasonLine(&action);
        autonomy.reading = stepsUnknown() && params_.reading;
        autonomy.needsSteps = needsSteps() && params_.canManage;
        autonomy.error = params_.refusal;
        autonomy.enabled = editable();
        autonomy.onChanged = params_.onAutonomy;
        autonomy_ = new RuleAutonomyControls(std::move(autonomy));
        column_->addWidget(autonomy_);
    }

    column_->addWidget(readsDivider());
    column_->addWidget(readsLabel(QStringLiteral("Your changes here stick. If you rewrite the sentence, Orlo reads it again and picks fresh steps."),
                                  [](const QWidget*) { return AppTheme::caption(); },
                                  [](const QWidget* c) { return AppTheme::txtTertiary(c); }, "readsClosingNote"));
}

QWidget* HowOrloReadsThis::buildNeedsStepsCard() const
{
    const bool manage = params_.canManage;
    auto* card = new ReadsBox(OrloRadius::kSm, manage ? std::function<QColor(const QWidget*)>([](const QWidget*) {
        QColor accent = AppTheme::accent();
        accent.setAlphaF(0.28);
        return accent;
    }) : std::function<QColor(const QWidget*)>([](const QWidget* c) { return AppTheme::bdrHairline(c); }));
    card->setObjectName(QStringLiteral("readsNeedsSteps"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd);
    row->setSpacing(OrloSpacing::kSm);
    row->addWidget(readsGlyph(QChar(AppIcons::kAlert), 18,
                              manage ? ThemedLabel::ColorToken([](const QWidget* c) { return AppTheme::actionTextClr(c); })
                                     : ThemedLabel::ColorToken([](const QWidget* c) { return AppTheme::txtSecondary(c); })),
                   0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(readsLabel(QStringLiteral("Orlo couldn't tell which steps fit"),
                               [](const QWidget*) { return AppTheme::bodyMedium().withWeight(600); },
                               [](const QWidget* c) { return AppTheme::txtPrimary(c); }));
    text->addWidget(readsSmall(manage ? QStringLiteral("Pick what it should do from the steps below. Until you do, it asks you before anything happens.")
                                      : QStringLiteral("Until someone picks them, it asks before anything happens."),
                               "readsNeedsStepsBody"));
    row->addLayout(text, 1);
    return card;
}

QWidget* HowOrloReadsThis::buildStepRow(const RuleActionStep& step)
{
    auto* rowWidget = new QWidget;
    rowWidget->setObjectName(QStringLiteral("readsStep"));
    rowWidget->setProperty("stepKey", step.key());
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, OrloSpacing::kXs, 0, OrloSpacing::kXs);
    row->setSpacing(OrloSpacing::kSm);

    auto* square = new ReadsBox(OrloRadius::kSm, [](const QWidget* c) { return AppTheme::bdrHairline(c); },
                                [](const QWidget* c) { return AppTheme::bgCard(c); });
    square->setFixedSize(32, 32);
    auto* squareLayout = new QVBoxLayout(square);
    squareLayout->setContentsMargins(0, 0, 0, 0);
    squareLayout->addWidget(readsGlyph(AppIcons::forActionIconKey(step.iconKey().value_or(QString())), 16,
                                       [](const QWidget* c) { return AppTheme::txtSecondary(c); }));
    row->addWidget(square, 0, Qt::AlignTop);

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(readsBody(step.label(), "readsStepLabel"));
    if (!step.description().isEmpty())
        text->addWidget(readsSmall(step.description()));
    if (const std::optional<QString> note = step.addedNote()) {
        // Italic through the markup: the label sets its font from the style on every theme change.
        auto* added = readsLabel(QStringLiteral("<i>") + note->toHtmlEscaped() + QStringLiteral("</i>"),
                                 [](const QWidget*) { return AppTheme::bodySmall(); },
                                 [](const QWidget* c) { return AppTheme::txtTertiary(c); }, "readsAddedNote");
        added->setTextFormat(Qt::RichText);
        text->addWidget(added);
    }
    row->addLayout(text, 1);
    row->addWidget(readsLabel(step.reachLabel(), [](const QWidget*) { return AppTheme::caption(); },
                              [](const QWidget* c) { return AppTheme::txtTertiary(c); }, "readsReach"),
                   0, Qt::AlignTop);
    if (params_.canManage) {
        QPointer<HowOrloReadsThis> self(this);
        const QString key = step.key();
        ElegantIconButtonParams remove;
        remove.icon = AppIcons::kClose;
        remove.tooltip = QStringLiteral("Remove step: ") + step.label();
        remove.size = 16;
        remove.compact = true;
        if (editable()) {
            remove.onPressed = [self, key] {
                if (self)
                    self->report(rule_step_edits::removeStepKey(self->steps(), key));
            };
        }
        auto* button = new ElegantIconButton(remove);
        button->setObjectName(QStringLiteral("readsRemoveStep"));
        row->addWidget(button, 0, Qt::AlignTop);
    }
    return rowWidget;
}

QWidget* HowOrloReadsThis::buildMissingLine(const MissingStep& missing)
{
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("readsMissing"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(OrloSpacing::kSm);
    const QString needed = missing.pair.label();
    QString text;
    if (const std::optional<RuleActionStep> forStep = RuleActionStep::fromKey(missing.forKey))
        text = QStringLiteral("'") + forStep->label() + QStringLiteral("' needs '") + needed + QStringLiteral("' first.");
    else
        text = QStringLiteral("A step here needs '") + needed + QStringLiteral("' first.");
    row->addWidget(readsSmall(text, "readsMissingText"), 1);
    if (params_.canManage) {
        QPointer<HowOrloReadsThis> self(this);
        ElegantRowActionParams add { .label = QStringLiteral("Add '") + needed + QStringLiteral("' first") };
        if (editable()) {
            add.onPressed = [self, missing] {
                if (self)
                    self->report(rule_step_edits::insertMissingStep(missing, self->steps()));
            };
        }
        auto* button = ElegantRowAction::quiet(add);
        button->setObjectName(QStringLiteral("readsAddMissing"));
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    return line;
}

QWidget* HowOrloReadsThis::buildCatalogue()
{
    auto* card = new ReadsBox(6, [](const QWidget* c) { return AppTheme::bdrHairline(c); },
                              [](const QWidget* c) { return AppTheme::bgCard(c); });
    card->setObjectName(QStringLiteral("readsCatalogue"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd);
    column->setSpacing(OrloSpacing::kSm);
    QSet<QString> held;
    for (const RuleActionStep& step : steps())
        held.insert(step.key());
    QPointer<HowOrloReadsThis> self(this);
    for (const auto& [word, groupSteps] : rule_step_edits::offeredGroups(params_.action)) {
        column->addWidget(readsSectionLabel(rule_step_edits::actionGroupWord(word), "readsGroupHeading"));
        ElegantChoiceChipsParams<QString> chips;
        QSet<QString> chosen;
        for (const RuleActionStep& step : groupSteps) {
            const QString iconKey = step.iconKey().value_or(QString());
            chips.options.append({ .value = step.key(), .label = step.label(), .icon = AppIcons::forActionIconKey(iconKey) });
            if (held.contains(step.key()))
                chosen.insert(step.key());
        }
        chips.values = chosen;
        chips.enabled = editable();
        chips.placeholder = QStringLiteral("Choose steps");
        chips.searchHint = QStringLiteral("Search");
        const QList<RuleActionStep> group = groupSteps;
        chips.onChangedMulti = [self, group](const QSet<QString>& keys) {
            if (self)
                self->report(rule_step_edits::applyChipChange(self->steps(), group, keys));
        };
        auto* set = new ElegantChoiceChips<QString>(chips);
        set->setObjectName(QStringLiteral("readsGroupChips"));
        set->setProperty("groupWord", word);
        column->addWidget(set);
    }
    return card;
}

QWidget* HowOrloReadsThis::buildTellRow()
{
    const RuleActionKind kind = *params_.action.kind;
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("readsTellRow"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, OrloSpacing::kSm, 0, 0);
    column->setSpacing(OrloSpacing::kXs);
    column->addWidget(readsSectionLabel(QStringLiteral("How Orlo tells you")));
    column->addWidget(readsSmall(readsTellExplanation(kind), "readsTellExplanation"));
    ElegantChoiceChipsParams<QString> chips;
    for (const TellChoice choice : readsTellOptions(kind))
        chips.options.append({ .value = readsTellKey(choice), .label = label(choice) });
    if (const std::optional<TellChoice> current = params_.action.tellChoice())
        chips.value = readsTellKey(*current);
    chips.enabled = editable();
    chips.placeholder = QStringLiteral("Choose");
    chips.searchHint = QStringLiteral("Search");
    QPointer<HowOrloReadsThis> self(this);
    chips.onChanged = [self, kind](const QString& picked) {
        if (!self)
            return;
        for (const TellChoice choice : readsTellOptions(kind)) {
            if (readsTellKey(choice) == picked) {
                self->report(self->params_.action.stepsWithTell(choice));
                return;
            }
        }
    };
    auto* set = new ElegantChoiceChips<QString>(chips);
    set->setObjectName(QStringLiteral("readsTellChips"));
    column->addWidget(set);
    return block;
}
