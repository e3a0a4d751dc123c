#include "pages/decisions/decision_detail_page.h"

#include "config/team_context_seam.h"
#include "services/decisions/decision_repository.h"
#include "shell/app_scaffold.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/primary_button.h"
#include "theme/toast.h"
#include "theme/ui/elegant/lists/elegant_row_skeleton.h"
#include "theme/ui/elegant/surfaces/elegant_breadcrumbs.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "theme/ui/responsive/composer_clearance.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/operator_zone.h"
#include "utils/permission_utils.h"
#include "utils/url_helpers.h"
#include "widgets/decisions/decision_edit_state.h"
#include "widgets/decisions/decision_rule_deck.h"
#include "widgets/decisions/rule_actions_section.h"
#include "widgets/mixins/single_entity_screen_context.h"
#include "services/questions/question_answer_api.h"
#include "widgets/questions/inline_question_answers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QSet>
#include <QTimeZone>
#include <QVBoxLayout>

#include <QCoroTask>

namespace {

QCoro::Task<DecisionRead> readKeeping(std::shared_ptr<DecisionRepository> repository, QString id)
{
    co_return co_await repository->readDecision(id);
}

QCoro::Task<std::optional<Decision>> updateKeeping(std::shared_ptr<DecisionRepository> repository, QString id, DecisionUpdate update)
{
    co_return co_await repository->updateDecision(id, update);
}

ThemedLabel* detailLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color, const QString& name = {})
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color));
    label->setWordWrap(true);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

} // namespace

DecisionDetailPage::DecisionDetailPage(QString id, Clock* clock, bool autoLoad, QWidget* parent)
    : QWidget(parent)
    , id_(std::move(id))
    , clock_(clock ? clock : &Clock::system())
    , autoLoad_(autoLoad)
    , repository_(std::make_shared<DecisionRepository>())
{
    setObjectName(QStringLiteral("DecisionDetailPage"));
    condition_ = new QPlainTextEdit(this);
    condition_->setObjectName(QStringLiteral("decisionCondition"));
    condition_->setAccessibleName(QStringLiteral("What Orlo looks for"));
    condition_->setTabChangesFocus(true);
    condition_->hide();
    connect(condition_, &QPlainTextEdit::textChanged, this, [this] { rebuild(); });
    // The actions section, like the condition field, outlives every rebuild so its cards keep what is typed.
    edit_ = new DecisionEditState(id_, clock_, this);
    edit_->setToastContext(this);
    edit_->quietReload = [this] { return reloadQuietly(); };
    edit_->watchPendingSteps = [this] { watchPendingSteps(); };
    connect(edit_, &DecisionEditState::changed, this, [this] {
        if (edit_->decision())
            decision_ = edit_->decision();
    });
    actions_ = new RuleActionsSection(edit_, canManage(), this);
    actions_->setObjectName(QStringLiteral("decisionActions"));
    actions_->hide();
    deck_ = new DecisionRuleDeck(edit_, canManage(), this);
    deck_->setObjectName(QStringLiteral("decisionRuleDeck"));
    deck_->hide();
    connect(deck_, &DecisionRuleDeck::scopeChanged, this, [this] { loadDecision(false); });
    screenContext_ = SingleEntityScreenContext::attach<Decision>(
        this, QStringLiteral("decisions.detail"), [this] { return decision_; }, &DecisionDetailPage::serialize);
    condition_->setFrameShape(QFrame::NoFrame);
    condition_->viewport()->setAutoFillBackground(false);
    condition_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    auto* body = new QWidget;
    layout_ = new QVBoxLayout(body);
    layout_->setContentsMargins(0, 0, 0, 0);
    AppScaffoldParams params;
    params.title = QStringLiteral("Decision details");
    params.body = body;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new AppScaffold(std::move(params)));
    rebuild();
}

DecisionDetailPage::~DecisionDetailPage() = default;

quint64 DecisionDetailPage::writeCounter() const
{
    return writes_ + static_cast<quint64>(edit_->writeCounter);
}

QCoro::Task<> DecisionDetailPage::reloadQuietly()
{
    loadDecision(true);
    co_return;
}

void DecisionDetailPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (started_ || !autoLoad_)
        return;
    started_ = true;
    loadDecision();
}

bool DecisionDetailPage::canManage() const
{
    return PermissionUtils::hasPermission(TeamContextSeam::currentTeam(), QStringLiteral("mandates_management"));
}

bool DecisionDetailPage::conditionDirty() const
{
    return decision_ && condition_->toPlainText().trimmed() != decision_->condition;
}

void DecisionDetailPage::loadDecision(bool quiet)
{
    if (!quiet) {
        loading_ = true;
        rebuild();
    }
    const quint64 writesBefore = writeCounter();
    QCoro::connect(readKeeping(repository_, id_), this, [this, quiet, writesBefore](const DecisionRead& read) {
        const std::optional<Decision>& answer = read.decision;
        // A write started while this read was on its way: the read may predate it, so the write's answer stands.
        if (quiet && writeCounter() != writesBefore) {
            watchPendingSteps();
            return;
        }
        if (quiet && !answer) {
            watchPendingSteps();
            return;
        }
        const bool dirty = conditionDirty();
        if (!quiet && answer)
            markFreshlyWritten(*answer);
        decision_ = answer;
        if (!quiet)
            notFound_ = read.notFound;
        loading_ = false;
        if (answer && !dirty) {
            const QSignalBlocker quietField(condition_);
            condition_->setPlainText(answer->condition);
        }
        if (answer)
            edit_->setDecision(answer);
        rebuild();
        watchPendingSteps();
    });
}

void DecisionDetailPage::markFreshlyWritten(const Decision& decision)
{
    const QDateTime now = clock_->now().toUTC();
    for (const DecisionAction& action : decision.actions) {
        if (!action.id || action.id->isEmpty() || !action.stepsPending)
            continue;
        QDateTime updated = action.updatedAt ? QDateTime::fromString(*action.updatedAt, Qt::ISODateWithMs) : QDateTime();
        if (!updated.isValid())
            updated = decision.updatedAt;
        const QDateTime deadline = updated.toUTC().addSecs(kReadingWindowSecs);
        if (now < deadline && (!deadlines_.contains(*action.id) || deadlines_.value(*action.id) < deadline)) {
            deadlines_.insert(*action.id, deadline);
            edit_->readingDeadlines.insert(*action.id, deadline);
        }
    }
}

bool DecisionDetailPage::isReading(const DecisionAction& action) const
{
    if (edit_->isReading(action))
        return true;
    if (!action.id || action.id->isEmpty() || !action.stepsPending || !deadlines_.contains(*action.id))
        return false;
    return clock_->now().toUTC() < deadlines_.value(*action.id);
}

void DecisionDetailPage::watchPendingSteps()
{
    watch_.stop();
    const auto anyReading = [this] {
        if (!decision_)
            return false;
        for (const DecisionAction& action : decision_->actions) {
            if (isReading(action))
                return true;
        }
        return false;
    };
    if (!anyReading())
        return;
    watch_ = clock_->singleShot(kWatchMs, this, [this, anyReading] {
        if (anyReading())
            loadDecision(true);
        else
            rebuild();
    });
}

void DecisionDetailPage::cancelEditingCondition()
{
    if (!decision_)
        return;
    condition_->setPlainText(decision_->condition);
}

void DecisionDetailPage::saveCondition()
{
    if (!decision_ || savingCondition_)
        return;
    const QString text = condition_->toPlainText().trimmed();
    if (text.isEmpty() || text == decision_->condition) {
        cancelEditingCondition();
        return;
    }
    savingCondition_ = true;
    noteWriteStarting();
    rebuild();
    DecisionUpdate update;
    update.condition = text;
    QCoro::connect(updateKeeping(repository_, id_, update), this, [this](const std::optional<Decision>& answer) {
        savingCondition_ = false;
        if (answer) {
            decision_ = answer->keepingReadsOf(decision_);
            const QSignalBlocker quietField(condition_);
            condition_->setPlainText(answer->condition);
        }
        rebuild();
        if (answer) {
            loadDecision(true);
            showSuccess(this, QStringLiteral("Saved"));
        } else {
            showError(this, QStringLiteral("Couldn't save"), QStringLiteral("Please try again."));
        }
    });
}

QString DecisionDetailPage::formatTime(const QDateTime& at, const QTimeZone& zone)
{
    return at.toTimeZone(zone).toString(QStringLiteral("HH:mm"));
}

QString DecisionDetailPage::formatDateTime(const QDateTime& at, const QDateTime& now, const QTimeZone& zone)
{
    const QDate day = at.toTimeZone(zone).date();
    const qint64 days = day.daysTo(now.toTimeZone(zone).date());
    if (days == 0)
        return QStringLiteral("today at ") + formatTime(at, zone);
    if (days == 1)
        return QStringLiteral("yesterday at ") + formatTime(at, zone);
    if (days > 1 && days < 7)
        return QStringLiteral("%1 days ago").arg(days);
    return QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

std::optional<std::pair<QString, QString>> DecisionDetailPage::placeOf(const Decision& decision)
{
    QStringList nodes;
    for (const QString& tag : decision.boundTo) {
        if (tag.startsWith(QLatin1String("node:")) && !nodes.contains(tag.mid(5)))
            nodes.append(tag.mid(5));
    }
    if (nodes.isEmpty() || decision.boundToLabels.size() != nodes.size())
        return std::nullopt;
    const QString path = nodes.first().split(QLatin1Char('.')).mid(0, 2).join(QLatin1Char('.'));
    const QString label = decision.boundToLabels.first().section(QStringLiteral(" \u00B7 "), 0, 0);
    return std::make_pair(path, label);
}

QJsonObject DecisionDetailPage::serialize(const Decision& d)
{
    QJsonObject out;
    out.insert(QStringLiteral("id"), d.id);
    out.insert(QStringLiteral("condition"), d.condition);
    out.insert(QStringLiteral("status"), toWire(d.status));
    out.insert(QStringLiteral("priority"), d.priority == DecisionPriority::CRITICAL ? QStringLiteral("URGENT") : toWire(d.priority));
    out.insert(QStringLiteral("boundTo"), QJsonArray::fromStringList(d.boundTo));
    return out;
}

QString DecisionDetailPage::originSentence(DecisionOrigin origin)
{
    switch (origin) {
    case DecisionOrigin::relevancePrompt: return QStringLiteral("Set up during onboarding");
    case DecisionOrigin::noviaAuthoring: return QStringLiteral("I suggested it");
    case DecisionOrigin::migration: return QStringLiteral("Carried over");
    case DecisionOrigin::manual: break;
    }
    return QStringLiteral("You asked me for this in chat");
}

void DecisionDetailPage::go(const QString& location)
{
    if (Router* router = Router::of(this))
        router->go(location);
}

void DecisionDetailPage::onQuestionAnswered(const RuleQuestion& question, const QuestionAnswerResult& result)
{
    const QString chosen = chosenAnswers_.take(question.withId);
    if (result.ok) {
        showSuccess(this, result.message);
        if (chosen == QLatin1String("cover")) {
            go(QStringLiteral("/decisions"));
            return;
        }
        noteWriteStarting();
    } else {
        showInfo(this, result.message);
    }
    loadDecision(true);
}

QWidget* DecisionDetailPage::buildContent()
{
    QPointer<DecisionDetailPage> self = this;
    const auto crumbs = [self](const std::optional<std::pair<QString, QString>>& place) {
        QList<ElegantCrumb> list { { QStringLiteral("All decisions"), [self] {
                                        if (self)
                                            self->go(QStringLiteral("/decisions"));
                                    } } };
        // The scope path came from the rule's own tags: it only goes back into the list's query.
        if (place)
            list.append({ place->second, [self, path = place->first] {
                             if (self)
                                 self->go(QStringLiteral("/decisions?scope=") + QString::fromUtf8(QUrl::toPercentEncoding(path)));
                         } });
        return new ElegantBreadcrumbs({ .crumbs = list });
    };
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, ComposerClearance::instance().of(this) + OrloSpacing::kLg);
    column->setSpacing(OrloSpacing::kLg);
    if (loading_) {
        stateName_ = QStringLiteral("loading");
        column->addWidget(detailLabel(QStringLiteral("Decisions I Make"), [](const QWidget* c) { return AppTheme::headingLargeOf(c); },
                                      [](const QWidget* c) { return AppTheme::txtPrimary(c); }));
        column->addWidget(crumbs(std::nullopt));
        for (int i = 0; i < 2; ++i)
            column->addWidget(new ElegantRowSkeleton(3));
        column->addStretch(1);
        return page;
    }
    if (!decision_) {
        stateName_ = QStringLiteral("error");
        // The scaffold's body scrolls, so stretches alone would not centre the message.
        column->addSpacing(height() / 4);
        column->addStretch(1);
        auto* heading = detailLabel(notFound_ ? QStringLiteral("I can't find this decision") : QStringLiteral("Couldn't load this decision"), [](const QWidget* c) { return AppTheme::headingMediumOf(c); },
                                    [](const QWidget* c) { return AppTheme::txtPrimary(c); });
        heading->setAlignment(Qt::AlignHCenter);
        column->addWidget(heading);
        // Only a rule the server says is not there "may have been deleted"; any other failure is offered again.
        auto* line = detailLabel(notFound_ ? QStringLiteral("It may have been deleted.") : QStringLiteral("I couldn't load it just now."), [](const QWidget*) { return AppTheme::bodyMedium(); },
                                 [](const QWidget* c) { return AppTheme::txtSecondary(c); });
        line->setAlignment(Qt::AlignHCenter);
        column->addWidget(line);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto* retry = notFound_ ? nullptr : new PrimaryButton({ .text = QStringLiteral("Try again"), .onPressed = [self] {
            if (self)
                self->loadDecision();
        } });
        if (retry) {
            retry->setObjectName(QStringLiteral("decisionRetry"));
            retry->setAccessibleName(QStringLiteral("Try again"));
            buttons->addWidget(retry);
        }
        auto* back = new PrimaryButton({ .text = QStringLiteral("Back to your decisions"), .onPressed = [self] {
            if (self)
                self->go(QStringLiteral("/decisions"));
        } });
        back->setAccessibleName(QStringLiteral("Back to your decisions"));
        buttons->addWidget(back);
        buttons->addStretch(1);
        column->addLayout(buttons);
        column->addStretch(2);
        return page;
    }
    stateName_ = QStringLiteral("shown");
    const Decision& d = *decision_;
    column->addWidget(detailLabel(QStringLiteral("Decisions I Make"), [](const QWidget* c) { return AppTheme::headingLargeOf(c); },
                                  [](const QWidget* c) { return AppTheme::txtPrimary(c); }));
    column->addWidget(crumbs(placeOf(d)));
    column->addWidget(deck_);
    deck_->show();

    // The questions the server asks about this rule. Their answer buttons are placed here once they exist.
    for (const RuleQuestion& question : d.questions) {
        auto* card = new ElegantCard({ .bordered = true });
        card->setObjectName(QStringLiteral("rule-question-") + question.withId);
        auto* cardBody = new QWidget;
        auto* cardColumn = new QVBoxLayout(cardBody);
        cardColumn->setContentsMargins(0, 0, 0, 0);
        cardColumn->setSpacing(OrloSpacing::kXs);
        if (!question.title.isEmpty())
            cardColumn->addWidget(detailLabel(question.title, [](const QWidget* c) { return AppTheme::headingSmallOf(c); },
                                              [](const QWidget* c) { return AppTheme::txtPrimary(c); }));
        if (!question.body.isEmpty())
            cardColumn->addWidget(detailLabel(question.body, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                              [](const QWidget* c) { return AppTheme::txtSecondary(c); }));
        if (!question.withCondition.isEmpty())
            cardColumn->addWidget(detailLabel(QStringLiteral("The other decision: \"") + question.withCondition + QStringLiteral("\""),
                                              [](const QWidget*) { return AppTheme::bodySmall(); },
                                              [](const QWidget* c) { return AppTheme::txtSecondary(c); }, QStringLiteral("questionOther")));
        if (canManage()) {
            InlineQuestionAnswersParams answers;
            answers.answerPath = question.answerPath;
            answers.payload = QJsonObject { { QStringLiteral("options"), question.options } };
            answers.extraAnswerFields = [self, withId = question.withId](const QString& answerId) -> std::optional<QJsonObject> {
                if (self)
                    self->chosenAnswers_.insert(withId, answerId);
                return QJsonObject { { QStringLiteral("withId"), withId } };
            };
            answers.onResult = [self, question](const QuestionAnswerResult& result) {
                if (self)
                    self->onQuestionAnswered(question, result);
            };
            if (QWidget* buttons = InlineQuestionAnswers::create(answers)) {
                buttons->setObjectName(QStringLiteral("rule-question-answers-") + question.withId);
                cardColumn->addWidget(buttons);
            }
        }
        card->setChild(cardBody);
        column->addWidget(card);
    }

    // What Orlo looks for.
    auto* looks = new ElegantCard({ .bordered = true });
    auto* looksBody = new QWidget;
    auto* looksColumn = new QVBoxLayout(looksBody);
    looksColumn->setContentsMargins(0, 0, 0, 0);
    looksColumn->setSpacing(OrloSpacing::kSm);
    looksColumn->addWidget(new ElegantSectionLabel(QStringLiteral("What Orlo looks for")));
    if (canManage()) {
        condition_->setParent(looksBody);
        condition_->setReadOnly(savingCondition_);
        condition_->setFont(AppTheme::headingSmallOf(this).font());
        condition_->setFixedHeight(condition_->fontMetrics().lineSpacing() * 3 + OrloSpacing::kLg);
        condition_->show();
        looksColumn->addWidget(condition_);
        if (conditionDirty()) {
            auto* row = new QHBoxLayout;
            auto* save = new PrimaryButton(PrimaryButton::topBar(savingCondition_ ? QStringLiteral("Saving…") : QStringLiteral("Save"), [self] {
                if (self && !self->condition_->toPlainText().trimmed().isEmpty())
                    self->saveCondition();
            }));
            save->setObjectName(QStringLiteral("saveCondition"));
            save->setAccessibleName(QStringLiteral("Save"));
            row->addWidget(save);
            auto* cancel = new PrimaryButton(PrimaryButton::topBar(QStringLiteral("Cancel"), [self] {
                if (self && !self->savingCondition_)
                    self->cancelEditingCondition();
            }));
            cancel->setObjectName(QStringLiteral("cancelCondition"));
            cancel->setAccessibleName(QStringLiteral("Cancel"));
            row->addWidget(cancel);
            row->addStretch(1);
            looksColumn->addLayout(row);
        }
    } else {
        looksColumn->addWidget(detailLabel(d.condition, [](const QWidget* c) { return AppTheme::headingSmallOf(c); },
                                           [](const QWidget* c) { return AppTheme::txtPrimary(c); }, QStringLiteral("decisionConditionText")));
    }
    if (d.clockNote)
        looksColumn->addWidget(detailLabel(*d.clockNote, [](const QWidget*) { return AppTheme::bodySmall(); },
                                           [](const QWidget* c) { return AppTheme::txtSecondary(c); }));
    looks->setChild(looksBody);
    column->addWidget(looks);

    // The rule's actions, edited through the section.
    actions_->setCanManage(canManage());
    column->addWidget(actions_);
    actions_->show();

    // Where the rule came from.
    const QTimeZone zone = OperatorZone::instance().location();
    const QDateTime now = clock_->now();
    column->addWidget(detailLabel(originSentence(d.origin), [](const QWidget*) { return AppTheme::bodyMedium(); },
                                  [](const QWidget* c) { return AppTheme::txtSecondary(c); }));
    column->addWidget(detailLabel(QStringLiteral("Added ") + formatDateTime(d.createdAt, now, zone) + QStringLiteral(" · Updated ")
                                      + formatDateTime(d.updatedAt, now, zone),
                                  [](const QWidget*) { return AppTheme::bodySmall(); }, [](const QWidget* c) { return AppTheme::txtTertiary(c); },
                                  QStringLiteral("decisionFooter")));
    column->addStretch(1);
    return page;
}

void DecisionDetailPage::rebuild()
{
    // The condition field, the actions section and the deck outlive every rebuild, so typed text is never lost.
    if (condition_->parentWidget() != this) {
        condition_->hide();
        condition_->setParent(this);
    }
    for (QWidget* kept : { static_cast<QWidget*>(actions_), static_cast<QWidget*>(deck_) }) {
        if (kept->parentWidget() != this) {
            kept->hide();
            kept->setParent(this);
        }
    }
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = buildContent();
    layout_->addWidget(content_);
}
