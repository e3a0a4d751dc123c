#include "widgets/chat/assistant_answer_body.h"

#include "widgets/chat/artifact_message_card.h"

#include "theme/active_theme.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "toolkit/log_categories.h"
#include "utils/friendly_error.h"
#include "widgets/chat/chat_markdown.h"
#include "widgets/chat/chat_row_label.h"
#include "widgets/chat/content_message_card.h"
#include "widgets/chat/content_message_parse.h"
#include "widgets/chat/copy_message_button.h"
#include "widgets/chat/execution_receipt_card.h"
#include "widgets/chat/interim_reasoning_view.h"
#include "widgets/chat/message_hover_actions.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr char16_t kAnswerWarningGlyph = 0xE193;
constexpr char16_t kAnswerFileGlyph = 0xE0C0;

bool answerBlankText(const QJsonValue& value)
{
    return !value.isString() || value.toString().trimmed().isEmpty();
}

bool answerHasReceipts(const Message& message)
{
    const auto receipts = message.executionReceipts();
    return receipts && !receipts->isEmpty();
}

} // namespace

QJsonObject answerCardMetadata(const Message& message)
{
    const ExtractedContentData extracted = extractContentFromText(message.content);
    QJsonObject merged;
    if (extracted.sourceName)
        merged.insert(QStringLiteral("sourceName"), *extracted.sourceName);
    if (extracted.sourceUrl)
        merged.insert(QStringLiteral("sourceUrl"), *extracted.sourceUrl);
    if (extracted.whyThisMatters)
        merged.insert(QStringLiteral("relevanceReason"), *extracted.whyThisMatters);
    const QJsonObject metadata = message.metadata.value_or(QJsonObject());
    for (auto it = metadata.begin(); it != metadata.end(); ++it)
        merged.insert(it.key(), it.value());
    return merged;
}

bool answerHasCardData(const Message& message)
{
    const ExtractedContentData extracted = extractContentFromText(message.content);
    if (extracted.sourceName || extracted.whyThisMatters)
        return true;
    const QJsonObject merged = answerCardMetadata(message);
    for (const char* key : { "sourceName", "relevanceScore", "mandateId", "mandateDescription" })
        if (merged.contains(QLatin1String(key)))
            return true;
    if (!answerBlankText(merged.value(QStringLiteral("smartBrevitySummary")))
        || !answerBlankText(merged.value(QStringLiteral("principalSummary"))))
        return true;
    const QJsonValue matched = merged.value(QStringLiteral("matchedMandateIds"));
    return matched.isArray() && !matched.toArray().isEmpty();
}

bool answerIsEmpty(const Message& message, const std::optional<QString>& statusMessage)
{
    const bool hasReasoning = (message.reasoning && !message.reasoning->isEmpty()) || !message.reasoningSteps().isEmpty();
    return message.content.isEmpty() && !hasReasoning && (!statusMessage || statusMessage->isEmpty())
        && message.artifacts().isEmpty() && !answerHasCardData(message);
}

bool answerShowsTimeline(const Message& message, bool pending, const std::optional<QString>& statusMessage)
{
    for (const ThinkingRound& round : message.thinkingRounds())
        if ((round.reasoning && !round.reasoning->isEmpty()) || !round.steps.isEmpty())
            return true;
    if (!message.toolProgressSources().isEmpty())
        return true;
    if (pending && statusMessage && !statusMessage->isEmpty())
        return true;
    return message.thinkingDurationLabel().has_value();
}

QString turnFailedNoteText(const Message& message)
{
    const QJsonValue error = message.meta(QStringLiteral("errorMessage"));
    const QString text = error.isString() ? error.toString().trimmed() : QString();
    if (!text.isEmpty() && text != message.content.trimmed())
        return QStringLiteral("Didn't finish. ") + text;
    return QStringLiteral("Didn't finish");
}

QString answerDisplayText(const Message& message)
{
    QString text = message.content;
    if (answerHasCardData(message)) {
        const ExtractedContentData extracted = extractContentFromText(message.content);
        if (extracted.sourceName || extracted.whyThisMatters)
            text = extracted.content;
    }
    if (answerHasReceipts(message))
        text = stripExecutionReceiptSection(text);
    return text;
}

AnswerBodyHooks& AnswerBodyHooks::instance()
{
    static AnswerBodyHooks hooks;
    return hooks;
}

AssistantAnswerBody::AssistantAnswerBody(Message message, bool pending, std::optional<QString> statusMessage, Clock* clock,
                                         QWidget* parent)
    : QWidget(parent)
    , message_(std::move(message))
    , pending_(pending)
    , statusMessage_(std::move(statusMessage))
    , clock_(clock)
    , entrance_(new AnimatedValue(1, kSwitchMs, QEasingCurve::OutCubic, this))
{
    setObjectName(QStringLiteral("assistantAnswerBody"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    connect(entrance_, &AnimatedValue::changed, this, [this] {
        const qreal v = entrance_->value();
        if (answerEffect_)
            answerEffect_->setOpacity(v);
        if (answer_)
            answer_->setContentsMargins(0, int(std::round((1 - v) * answer_->height() * kSlideFraction)), 0, 0);
    });
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, [this] { rebuild(); });
    rebuild();
    if (answerKey() != QLatin1String("empty"))
        startEntrance();
}

QString AssistantAnswerBody::answerKey() const
{
    if (!message_.content.isEmpty() || answerHasCardData(message_))
        return QStringLiteral("content_") + message_.id;
    return QStringLiteral("empty");
}

qreal AssistantAnswerBody::entrance() const
{
    return entrance_->value();
}

void AssistantAnswerBody::setMessage(const Message& message, bool pending, std::optional<QString> statusMessage)
{
    // While a turn streams most changes are new text alone: the shown markdown takes it in place, so the
    // body is not rebuilt for every token.
    if (content_ && message.id == message_.id && pending == pending_ && statusMessage == statusMessage_
        && message.metadata == message_.metadata && !message.content.isEmpty() && !message_.content.isEmpty()
        && !answerHasCardData(message) && !answerHasCardData(message_) && message.artifacts() == message_.artifacts()) {
        auto* markdown = content_->findChild<UnifiedMarkdownWidget*>(QStringLiteral("answerMarkdown"));
        const QList<CopyMessageButton*> copies = content_->findChildren<CopyMessageButton*>();
        const bool copyShownBefore = !message_.content.trimmed().isEmpty();
        const bool copyShownAfter = !message.content.trimmed().isEmpty();
        if (markdown && copyShownBefore == copyShownAfter) {
            message_ = message;
            markdown->setContent(answerDisplayText(message_));
            for (CopyMessageButton* copy : copies)
                copy->setText(message_.content);
            return;
        }
    }
    message_ = message;
    pending_ = pending;
    statusMessage_ = std::move(statusMessage);
    const QString before = shownKey_;
    rebuild();
    if (shownKey_ != before && shownKey_ != QLatin1String("empty"))
        startEntrance();
}

void AssistantAnswerBody::startEntrance()
{
    entrance_->jumpTo(0);
    if (answerEffect_)
        answerEffect_->setOpacity(0);
    entrance_->animateTo(1);
}

void AssistantAnswerBody::rebuild()
{
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = nullptr;
    answer_ = nullptr;
    answerEffect_ = nullptr;
    shownKey_ = answerKey();
    if (answerIsEmpty(message_, statusMessage_)) {
        setFixedHeight(0);
        return;
    }
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    try {
        auto* body = new QWidget;
        body->setObjectName(QStringLiteral("answerColumn"));
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(OrloSpacing::kXs, 0, OrloSpacing::kXs, 0);
        column->setSpacing(0);
        if (answerShowsTimeline(message_, pending_, statusMessage_))
            column->addWidget(makeReasoningView(ReasoningViewInputs::of(message_, pending_, statusMessage_)));

        auto* main = new QWidget;
        auto* mainColumn = new QVBoxLayout(main);
        mainColumn->setContentsMargins(0, 0, 0, 0);
        mainColumn->setSpacing(0);
        mainColumn->addWidget(buildAnswer());
        if (!pending_) {
            if (message_.meta(QStringLiteral("stoppedByUser")).toBool(false)) {
                auto* stopped = new ChatRowLabel(QStringLiteral("Stopped"), { .size = 14, .weight = 300, .italic = true },
                                                 [](const QWidget* w) { return AppTheme::txtTertiary(w); });
                stopped->setObjectName(QStringLiteral("answerStopped"));
                stopped->setContentsMargins(OrloSpacing::kXs, OrloSpacing::kXxs, 0, 0);
                mainColumn->addWidget(stopped);
            }
            if (message_.meta(QStringLiteral("turnFailed")).toBool(false)) {
                auto* note = new QWidget;
                note->setObjectName(QStringLiteral("answerTurnFailed"));
                auto* row = new QHBoxLayout(note);
                row->setContentsMargins(OrloSpacing::kXs, OrloSpacing::kXxs, 0, 0);
                row->setSpacing(6);
                auto* glyph = new ChatRowGlyph(QChar(kAnswerWarningGlyph), 14, [](const QWidget* w) { return AppTheme::warningClr(w); });
                glyph->setContentsMargins(0, OrloSpacing::kXxs, 0, 0);
                row->addWidget(glyph, 0, Qt::AlignTop);
                auto* text = new ChatRowLabel(turnFailedNoteText(message_), { .size = 14, .weight = 300 },
                                              [](const QWidget* w) { return AppTheme::txtTertiary(w); });
                text->setObjectName(QStringLiteral("answerTurnFailedText"));
                text->setWordWrap(true);
                row->addWidget(text, 1);
                mainColumn->addWidget(note);
            }
        }
        QWidget* footer = pending_ ? nullptr : buildFooter();
        column->addWidget(new MessageHoverActions(main, footer, Qt::AlignLeft, nullptr, true));
        content_ = body;
    } catch (...) {
        const QString sentence = friendlyErrorMessage(std::current_exception(), QStringLiteral("this message"));
        qCWarning(lcChat).noquote() << QStringLiteral("[AssistantAnswerBody] build failed: ") + sentence;
        answer_ = nullptr;
        answerEffect_ = nullptr;
        content_ = new ChatRowLabel(sentence, { .size = 16 }, [](const QWidget* w) { return AppTheme::errorTextClr(w); });
        content_->setObjectName(QStringLiteral("answerError"));
        static_cast<QLabel*>(content_.data())->setWordWrap(true);
    }
    column_->addWidget(content_);
}

QWidget* AssistantAnswerBody::buildAnswer()
{
    if (answerKey() == QLatin1String("empty")) {
        auto* empty = new QWidget;
        empty->setObjectName(QStringLiteral("empty"));
        empty->setFixedHeight(0);
        return empty;
    }
    auto* answer = new QWidget;
    answer->setObjectName(answerKey());
    auto* column = new QVBoxLayout(answer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QString text = answerDisplayText(message_);
    if (answerHasCardData(message_)) {
        column->addWidget(new ContentMessageCard(text, answerCardMetadata(message_), message_.createdAt));
    } else {
        // Links to the artifacts already shown under the answer stay inline links.
        QSet<QString> attached;
        for (const BoundArtifact& artifact : message_.artifacts())
            if (artifact.downloadUrl && !artifact.downloadUrl->isEmpty())
                attached.insert(*artifact.downloadUrl);
        UnifiedMarkdownWidget* markdown = chatMarkdownView(text, MarkdownWidgetVariant::conversation, std::move(attached));
        markdown->setObjectName(QStringLiteral("answerMarkdown"));
        column->addWidget(markdown);
    }
    const QList<ExecutionReceipt> receipts = message_.executionReceipts().value_or(QList<ExecutionReceipt>());
    if (!receipts.isEmpty())
        column->addWidget(new ExecutionReceiptCard(receipts));
    const QList<BoundArtifact> artifacts = message_.artifacts();
    if (!artifacts.isEmpty()) {
        column->addSpacing(OrloSpacing::kSm);
        QWidget* stack = nullptr;
        if (const auto& factory = AnswerBodyHooks::instance().artifactStack)
            stack = factory(message_, artifacts, nullptr);
        column->addWidget(stack ? stack : new ArtifactCardStack(artifacts));
    }
    auto* effect = new QGraphicsOpacityEffect(answer);
    effect->setOpacity(entrance_->value());
    answer->setGraphicsEffect(effect);
    answerEffect_ = effect;
    answer_ = answer;
    return answer;
}

QWidget* AssistantAnswerBody::buildFooter()
{
    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("answerFooter"));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, OrloSpacing::kXs, 0, 0);
    row->setSpacing(0);
    if (!message_.content.trimmed().isEmpty()) {
        row->addWidget(new CopyMessageButton(message_.content, clock_));
        row->addSpacing(OrloSpacing::kXxs);
    }
    auto* time = new ChatRowLabel(chatClockTime(message_.createdAt), { .size = 12 },
                                  [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    time->setObjectName(QStringLiteral("answerTime"));
    row->addWidget(time);
    row->addStretch(1);
    return footer;
}
