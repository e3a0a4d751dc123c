#include "theme/ui/elegant/ask/ask_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/ask/ask_control.h"
#include "theme/ui/elegant/ask/ask_record_hero.h"
#include "theme/ui/elegant/ask/ask_step_field_widget.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_hitl_card.h"
#include "theme/ui/elegant/surfaces/step_rail.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "utils/zoned_moment.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

#include <exception>

namespace {

constexpr int kAskCardSectionGap = OrloSpacing::kMd;
constexpr int kAskCardEyebrowGlyph = 13;

struct AskStakesLook {
    QString label;
    std::optional<QChar> glyph;
    bool danger = false;
};

AskStakesLook askCardStakesLook(AskStakes stakes)
{
    switch (stakes) {
    case AskStakes::irreversible: return {QStringLiteral("Cannot be undone"), QChar(AppIcons::kAlert), true};
    case AskStakes::money: return {QStringLiteral("Spends money"), AppIcons::forActionIconKey(QStringLiteral("payment")), false};
    case AskStakes::time: return {QStringLiteral("Time-sensitive"), AppIcons::forActionIconKey(QStringLiteral("clock")), false};
    case AskStakes::normal: break;
    }
    return {};
}

// One line: an optional glyph, then the text cut with an ellipsis.
class AskCardGlyphLine : public QWidget {
public:
    AskCardGlyphLine(std::optional<QChar> glyph, QString text, bool bold, std::function<QColor(const QWidget*)> color,
                     QWidget* parent = nullptr)
        : QWidget(parent)
        , glyph_(glyph)
        , text_(std::move(text))
        , bold_(bold)
        , color_(std::move(color))
    {
        setAccessibleName(text_);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QString text() const { return text_; }
    QSize sizeHint() const override { return {200, QFontMetrics(font_()).height() + 2}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = color_(this);
        int x = 0;
        if (glyph_) {
            AppIcons::paintGlyph(painter, QRectF(0, (height() - kAskCardEyebrowGlyph) / 2.0, kAskCardEyebrowGlyph, kAskCardEyebrowGlyph),
                                 *glyph_, kAskCardEyebrowGlyph, color);
            x = kAskCardEyebrowGlyph + OrloSpacing::kXs;
        }
        painter.setFont(font_());
        painter.setPen(color);
        const QRect box(x, 0, width() - x, height());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(font_()).elidedText(text_, Qt::ElideRight, box.width()));
    }

private:
    QFont font_() const { return (bold_ ? AppTheme::labelSmall().withWeight(600) : AppTheme::labelSmall()).font(); }

    std::optional<QChar> glyph_;
    QString text_;
    bool bold_;
    std::function<QColor(const QWidget*)> color_;
};

// A step control that leaves the card may be the one reporting the change that hides it: it goes once
// the event loop is back, never under its own callback.
void askCardRetire(QWidget* widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
}

// The starting answer of a step, from its field; none when the field gives none.
std::optional<AskAnswer> askCardStartingAnswer(const AskField& field)
{
    AskAnswer answer;
    switch (field.kind()) {
    case AskFieldKind::choice: {
        const auto& choice = *field.as<AskChoiceField>();
        QStringList defaults;
        for (const AskOption& option : choice.options)
            if (option.isDefault)
                defaults.append(option.value);
        if (defaults.isEmpty())
            return std::nullopt;
        answer.values = choice.mode == AskChoiceMode::many ? defaults : QStringList{defaults.first()};
        return answer;
    }
    case AskFieldKind::number:
        if (!field.as<AskNumberField>()->initial)
            return std::nullopt;
        answer.number = field.as<AskNumberField>()->initial;
        return answer;
    case AskFieldKind::range:
        answer.number = field.as<AskRangeField>()->initial.value_or(field.as<AskRangeField>()->min);
        return answer;
    case AskFieldKind::rank: {
        QStringList order;
        for (const AskOption& option : field.as<AskRankField>()->options)
            order.append(option.value);
        answer.order = order;
        return answer;
    }
    case AskFieldKind::datetime: {
        const auto& settings = field.as<AskDateTimeField>()->settings;
        const auto moment = ZonedMoment::parse(settings.value, settings.timeZone);
        if (!moment)
            return std::nullopt;
        answer.dateTime = moment->toIso8601();
        return answer;
    }
    case AskFieldKind::text: {
        const auto& initial = field.as<AskTextField>()->initial;
        if (!initial || initial->trimmed().isEmpty())
            return std::nullopt;
        answer.text = *initial;
        return answer;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

AskCard::AskCard(AskCardArgs args, QWidget* parent)
    : QWidget(parent)
    , args_(std::move(args))
{
    setObjectName(QStringLiteral("askCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    outer->addWidget(new ElegantHitlCard(content, QMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kMd), this));

    head_ = new QWidget;
    column_->addWidget(head_);
    headGap_ = new QWidget;
    column_->addWidget(headGap_);

    rail_ = new ElegantStepRail(0, {});
    rail_->setObjectName(QStringLiteral("askStepRail"));
    column_->addWidget(rail_);
    column_->addSpacing(kAskCardSectionGap);

    steps_ = new QWidget;
    stepsColumn_ = new QVBoxLayout(steps_);
    stepsColumn_->setContentsMargins(0, 0, 0, 0);
    stepsColumn_->setSpacing(kAskCardSectionGap);
    column_->addWidget(steps_);

    failureLabel_ = new ThemedLabel(QString(), [](const QWidget*) { return AppTheme::bodySmall(); },
                                    [](const QWidget* c) { return AppTheme::errorTextClr(c); });
    failureLabel_->setObjectName(QStringLiteral("askCardFailure"));
    failureLabel_->setWordWrap(true);
    column_->addSpacing(OrloSpacing::kXs);
    column_->addWidget(failureLabel_);

    footer_ = new QWidget;
    footer_->setObjectName(QStringLiteral("askCardFooter"));
    auto* footerRow = new QHBoxLayout(footer_);
    footerRow->setContentsMargins(0, kAskCardSectionGap, 0, 0);
    footerRow->setSpacing(OrloSpacing::kSm);
    note_ = new ThemedLabel(QString(), [](const QWidget*) { return AppTheme::bodySmall(); },
                            [](const QWidget* c) { return AppTheme::txtTertiary(c); });
    note_->setObjectName(QStringLiteral("askCardNote"));
    footerRow->addWidget(note_, 1);
    declineButton_ = ElegantRowAction::quiet({});
    declineButton_->setObjectName(QStringLiteral("askCardDecline"));
    footerRow->addWidget(declineButton_);
    submitIrreversible_ = args_.ask.stakes == AskStakes::irreversible;
    submitButton_ = submitIrreversible_ ? ElegantRowAction::irreversible({}) : ElegantRowAction::primary({});
    submitButton_->setObjectName(QStringLiteral("askCardSubmit"));
    footerRow->addWidget(submitButton_);
    column_->addWidget(footer_);

    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &AskCard::submit);
    }

    buildHead();
    seed();
    rebuildSteps();
}

AskCard::~AskCard() = default;

void AskCard::buildHead()
{
    delete head_->layout();
    qDeleteAll(head_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    auto* column = new QVBoxLayout(head_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kSm);
    const AskV2& ask = args_.ask;

    const AskStakesLook stakes = askCardStakesLook(ask.stakes);
    const QString eyebrow = ask.eyebrow.value_or(QString()).trimmed();
    if (!eyebrow.isEmpty() || ask.stakes != AskStakes::normal) {
        QString text = eyebrow.isEmpty() ? stakes.label.toUpper() : eyebrow.toUpper();
        if (!eyebrow.isEmpty() && !stakes.label.isEmpty())
            text += QStringLiteral(" \u00B7 ") + stakes.label;
        auto color = stakes.danger ? std::function<QColor(const QWidget*)>([](const QWidget* c) { return AppTheme::errorTextClr(c); })
                                   : std::function<QColor(const QWidget*)>([](const QWidget* c) { return AppTheme::txtSecondary(c); });
        auto* line = new AskCardGlyphLine(stakes.glyph, text, true, color);
        line->setObjectName(QStringLiteral("askCardEyebrow"));
        column->addWidget(line);
    }

    auto* title = new ThemedLabel(ask.title, [](const QWidget* c) { return AppTheme::headingSmallOf(c); },
                                  [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    title->setObjectName(QStringLiteral("askCardTitle"));
    title->setWordWrap(true);
    title->setTextFormat(Qt::PlainText);
    title->setAccessibleName(ask.title);
    column->addWidget(title);

    if (ask.about)
        column->addWidget(new AskRecordHero(*ask.about));

    if (ask.rule) {
        QString text = QStringLiteral("Your decision: <b>%1</b>").arg(ask.rule->name.toHtmlEscaped());
        if (!ask.rule->name.isEmpty() && !ask.rule->action.isEmpty())
            text += QStringLiteral("  \u2192  ");
        text += QStringLiteral("<b>%1</b>").arg(ask.rule->action.toHtmlEscaped());
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(OrloSpacing::kXs);
        auto* glyph = new AskCardGlyphLine(AppIcons::forActionIconKey(QStringLiteral("rule")), QString(), false,
                                           [](const QWidget* c) { return AppTheme::txtSecondary(c); });
        glyph->setFixedWidth(kAskCardEyebrowGlyph);
        rowLayout->addWidget(glyph, 0, Qt::AlignTop);
        auto* label = new ThemedLabel(text, [](const QWidget*) { return AppTheme::bodySmall(); },
                                      [](const QWidget* c) { return AppTheme::txtSecondary(c); });
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        label->setObjectName(QStringLiteral("askCardRule"));
        rowLayout->addWidget(label, 1);
        column->addWidget(row);
    }

    const QString intro = ask.intro.value_or(QString()).trimmed();
    if (!intro.isEmpty()) {
        auto* label = new ThemedLabel(intro, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                      [](const QWidget* c) { return AppTheme::txtBody(c); });
        label->setTextFormat(Qt::MarkdownText);
        label->setWordWrap(true);
        label->setObjectName(QStringLiteral("askCardIntro"));
        column->addWidget(label);
    }

    // A divider under a head with context, a gap otherwise.
    delete headGap_->layout();
    qDeleteAll(headGap_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    auto* gap = new QVBoxLayout(headGap_);
    gap->setContentsMargins(0, 0, 0, 0);
    if (hasContext())
        gap->addWidget(new ElegantDivider(QMargins(0, kAskCardSectionGap, 0, kAskCardSectionGap)));
    else
        gap->addSpacing(kAskCardSectionGap);
}

bool AskCard::directCommit() const
{
    if (args_.ask.steps.size() != 1)
        return false;
    const AskFieldKind kind = args_.ask.steps.first().field.kind();
    return kind == AskFieldKind::yesno || kind == AskFieldKind::review;
}

bool AskCard::hasContext() const
{
    return args_.ask.about || args_.ask.rule || !args_.ask.intro.value_or(QString()).trimmed().isEmpty();
}

void AskCard::seed()
{
    answers_ = args_.initial;
    for (const AskStep& step : args_.ask.steps) {
        const AskAnswer* current = answers_.find(step.id);
        if (current && !current->isEmpty())
            continue;
        if (auto start = askCardStartingAnswer(step.field))
            answers_.set(step.id, std::move(*start));
    }
}

AskAnswers AskCard::visibleAnswers() const
{
    AskAnswers visible;
    for (const AskStep& step : args_.ask.steps) {
        if (!askStepVisible(step, answers_, args_.ask.steps))
            continue;
        if (const AskAnswer* answer = answers_.find(step.id))
            visible.set(step.id, *answer);
    }
    return visible;
}

bool AskCard::canSend(const AskAnswers& answers) const
{
    return args_.onSubmit && !args_.busy && !submitting_ && askCanSubmit(args_.ask, answers);
}

QString AskCard::footerNote() const
{
    int left = 0;
    int visibleCount = 0;
    for (const AskStep& step : args_.ask.steps) {
        if (!askStepVisible(step, answers_, args_.ask.steps))
            continue;
        ++visibleCount;
        const AskAnswer* answer = answers_.find(step.id);
        const bool answered = askStepAnswered(step, answer);
        if (answer && !answer->isEmpty() && !answered) {
            switch (step.field.kind()) {
            case AskFieldKind::review: return QStringLiteral("Approve or decline above");
            case AskFieldKind::number:
            case AskFieldKind::range: return QStringLiteral("Check the figure above");
            case AskFieldKind::choice: {
                const std::optional<int> min = step.field.as<AskChoiceField>()->min;
                if (!min || *min == 1)
                    return QStringLiteral("Pick one above");
                return QStringLiteral("Pick at least %1 above").arg(*min);
            }
            default: return QStringLiteral("Finish the answer above");
            }
        }
        if (!step.optional && !answered)
            ++left;
    }
    if (args_.ask.steps.size() == 1)
        return {};
    if (left == 0)
        return {};
    return left == 1 ? QStringLiteral("1 question left") : QStringLiteral("%1 questions left").arg(left);
}

QString AskCard::failureLine() const { return failure_; }

void AskCard::setArgs(AskCardArgs args)
{
    const bool wasBusy = args_.busy;
    const bool changed = args.ask.identity() != args_.ask.identity();
    const bool late = !touched_ && !submitting_ && args_.initial.isEmpty() && !args.initial.isEmpty();
    if (wasBusy && !args.busy) {
        submitting_ = false;
        declining_ = false;
    }
    args_ = std::move(args);
    if (changed)
        submitting_ = false;
    if (changed && (args_.ask.stakes == AskStakes::irreversible) != submitIrreversible_) {
        // The submit button's tone follows the new question's stakes.
        submitIrreversible_ = args_.ask.stakes == AskStakes::irreversible;
        ElegantRowAction* old = submitButton_;
        submitButton_ = submitIrreversible_ ? ElegantRowAction::irreversible({}) : ElegantRowAction::primary({});
        submitButton_->setObjectName(QStringLiteral("askCardSubmit"));
        footer_->layout()->replaceWidget(old, submitButton_);
        delete old;
    }
    if (changed || late) {
        touched_ = false;
        failure_.clear();
        ++generation_;
        seed();
        buildHead();
        rebuildSteps();
        return;
    }
    syncSteps();
}

void AskCard::recordChange(const QString& stepId, const AskAnswer& answer)
{
    if (submitting_)
        return;
    const bool direct = directCommit();
    const AskAnswer* current = answers_.find(stepId);
    if (!direct && current && current->sameAs(answer))
        return;
    touched_ = true;
    failure_.clear();
    answers_.set(stepId, answer);
    syncSteps();
    emit answersChanged();
    if (direct && askStepAnswered(args_.ask.steps.first(), &answer))
        submitAnswers(visibleAnswers());
}

void AskCard::submit() { submitAnswers(visibleAnswers()); }

void AskCard::decline()
{
    if (submitting_ || args_.busy)
        return;
    if (args_.ask.steps.size() != 1 || args_.ask.steps.first().field.kind() != AskFieldKind::datetime)
        return;
    if (!args_.onSubmit)
        return;
    declining_ = true;
    AskAnswers answers = visibleAnswers();
    AskAnswer no;
    no.yes = false;
    answers.set(args_.ask.steps.first().id, no);
    if (!canSend(answers)) {
        declining_ = false;
        refresh();
        return;
    }
    submitAnswers(std::move(answers));
}

void AskCard::submitAnswers(AskAnswers answers)
{
    if (!canSend(answers)) {
        declining_ = false;
        return;
    }
    submitting_ = true;
    failure_.clear();
    refresh();
    ErrorHooks::guardDetached(runSubmit(QPointer<AskCard>(this), args_.onSubmit, std::move(answers), generation_));
}

QCoro::Task<> AskCard::runSubmit(QPointer<AskCard> self, std::function<QCoro::Task<bool>(AskAnswers)> onSubmit,
                                 AskAnswers answers, int generation)
{
    bool accepted = false;
    try {
        accepted = co_await onSubmit(std::move(answers));
    } catch (const std::exception& error) {
        qCWarning(lcHitl).noquote() << QStringLiteral("[AskCard] sending the answers failed: %1").arg(QString::fromUtf8(error.what()));
    } catch (...) {
        qCWarning(lcHitl).noquote() << QStringLiteral("[AskCard] sending the answers failed");
    }
    if (self)
        self->finishSubmit(accepted, generation);
}

void AskCard::finishSubmit(bool accepted, int generation)
{
    if (accepted)
        return;
    submitting_ = false;
    declining_ = false;
    if (generation == generation_ && directCommit()) {
        // Nothing was sent: the lone decision goes back to undecided (a review keeps its edits and route),
        // so the step never reads as decided while the assistant never heard of it.
        const AskStep& step = args_.ask.steps.first();
        if (const AskAnswer* current = answers_.find(step.id)) {
            AskAnswer undecided = *current;
            undecided.decision.reset();
            undecided.yes.reset();
            answers_.set(step.id, undecided);
        }
        failure_ = QLatin1String(kRefusedLine);
        rebuildSteps();
        return;
    }
    refresh();
}

bool AskCard::stepControlsEnabled() const
{
    if (args_.busy)
        return false;
    // A lone decision is sent the moment it is made: with nowhere to send it, it cannot be made.
    return !(directCommit() && !args_.onSubmit);
}

QWidget* AskCard::makeStepField(const AskStep& step)
{
    const bool lonelyReview = args_.ask.steps.size() == 1 && step.field.kind() == AskFieldKind::review
        && ((args_.ask.submitLabel && !args_.ask.submitLabel->trimmed().isEmpty()) || args_.ask.stakes != AskStakes::normal);
    const std::optional<QString> submitLabel = lonelyReview ? std::optional<QString>(askSubmitLabel(args_.ask)) : std::nullopt;
    const QString id = step.id;
    QPointer<AskCard> self(this);
    auto* field = new AskStepFieldWidget(step, answers_.value(step.id),
                                         [self, id](const AskAnswer& answer) {
                                             if (self)
                                                 self->recordChange(id, answer);
                                         },
                                         args_.ask.stakes, controlsEnabled_, args_.ask.steps.size() > 1, submitLabel);
    field->setObjectName(QStringLiteral("ask-step-%1-%2").arg(generation_).arg(step.id));
    return field;
}

void AskCard::rebuildSteps()
{
    for (const ShownStep& shown : shown_) {
        askCardRetire(shown.divider);
        askCardRetire(shown.field);
    }
    shown_.clear();
    syncSteps();
}

void AskCard::syncSteps()
{
    controlsEnabled_ = stepControlsEnabled();
    QList<ShownStep> next;
    for (const AskStep& step : args_.ask.steps) {
        if (!askStepVisible(step, answers_, args_.ask.steps))
            continue;
        ShownStep entry;
        entry.id = step.id;
        for (qsizetype i = 0; i < shown_.size(); ++i) {
            if (shown_.at(i).id == step.id) {
                entry = shown_.takeAt(i);
                break;
            }
        }
        if (!entry.field)
            entry.field = makeStepField(step);
        else if (auto* field = qobject_cast<AskStepFieldWidget*>(entry.field)) {
            field->setAnswer(answers_.value(step.id));
            field->setCardEnabled(controlsEnabled_);
        }
        next.append(entry);
    }
    // Steps that went out of view drop out at once; their answers stay but are not sent.
    for (const ShownStep& gone : shown_) {
        askCardRetire(gone.divider);
        askCardRetire(gone.field);
    }
    shown_ = next;
    while (stepsColumn_->count() > 0)
        delete stepsColumn_->takeAt(0);
    for (qsizetype i = 0; i < shown_.size(); ++i) {
        ShownStep& entry = shown_[i];
        if (i == 0) {
            askCardRetire(entry.divider);
            entry.divider = nullptr;
        } else if (!entry.divider) {
            entry.divider = new ElegantDivider(std::nullopt, 0.06);
        }
        if (entry.divider) {
            entry.divider->setObjectName(QStringLiteral("ask-divider-%1-%2").arg(generation_).arg(entry.id));
            stepsColumn_->addWidget(entry.divider);
        }
        stepsColumn_->addWidget(entry.field);
    }
    refresh();
}

void AskCard::refresh()
{
    const AskV2& ask = args_.ask;
    const bool multi = ask.steps.size() > 1;
    rail_->setVisible(multi);
    if (multi) {
        QSet<int> answered;
        int index = 0;
        for (const AskStep& step : ask.steps) {
            if (!askStepVisible(step, answers_, ask.steps))
                continue;
            if (askStepAnswered(step, answers_.find(step.id)))
                answered.insert(index);
            ++index;
        }
        rail_->setSteps(index, answered);
    }

    failureLabel_->setText(failure_);
    failureLabel_->setVisible(!failure_.isEmpty());

    const bool direct = directCommit();
    footer_->setVisible(!direct);
    if (direct)
        return;
    note_->setText(footerNote());

    const bool lonelyDateTime = ask.steps.size() == 1 && ask.steps.first().field.kind() == AskFieldKind::datetime;
    declineButton_->setVisible(lonelyDateTime);
    if (lonelyDateTime) {
        ElegantRowActionParams params;
        params.label = ask.steps.first().field.as<AskDateTimeField>()->settings.cancelLabel.value_or(QStringLiteral("Cancel"));
        if (args_.onSubmit && !args_.busy && !submitting_)
            params.onPressed = [this] { decline(); };
        params.busy = args_.busy && declining_;
        declineButton_->setParams(params);
        declineButton_->setAccessibleName(params.label);
    }

    ElegantRowActionParams submit;
    submit.label = askSubmitLabel(ask);
    if (canSend(answers_))
        submit.onPressed = [this] { this->submit(); };
    submit.busy = args_.busy && !declining_;
    submitButton_->setParams(submit);
    submitButton_->setAccessibleName(submit.label);
}

QWidget* AskCard::stepWidget(const QString& stepId) const
{
    for (const ShownStep& shown : shown_)
        if (shown.id == stepId)
            return shown.field;
    return nullptr;
}

QStringList AskCard::shownStepIds() const
{
    QStringList ids;
    for (const ShownStep& shown : shown_)
        ids.append(shown.id);
    return ids;
}
