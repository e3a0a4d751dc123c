#include "view_models/pending_action/agent_interrupt_view.h"

#include "config/action_catalog.h"
#include "models/ask/question_card_payload_v1.h"

#include <QJsonArray>
#include <QJsonValue>

#include <QStringList>

namespace {

// A value as text: strings trimmed, numbers and flags written out, anything else empty.
QString interruptText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString().trimmed();
    if (value.isDouble() || value.isBool())
        return value.toVariant().toString();
    return {};
}

QJsonObject interruptMap(const QJsonObject& parent, const char* key)
{
    return parent.value(QLatin1String(key)).toObject();
}

QString interruptFirstNonEmpty(std::initializer_list<QJsonValue> values)
{
    for (const QJsonValue& value : values) {
        const QString text = interruptText(value);
        if (!text.isEmpty())
            return text;
    }
    return {};
}

struct InterruptRecordKinds {
    QString thing;
    QStringList kinds;
};

// Record kinds that name a catalogue thing, in the catalogue's order.
const QList<InterruptRecordKinds>& interruptRecordKinds()
{
    static const QList<InterruptRecordKinds> table {
        { QStringLiteral("email"), { QStringLiteral("email"), QStringLiteral("email-reply") } },
        { QStringLiteral("dm"), { QStringLiteral("dm") } },
        { QStringLiteral("cash"), { QStringLiteral("cash") } },
        { QStringLiteral("paid-ads"), { QStringLiteral("ad-row") } },
        { QStringLiteral("deal"), { QStringLiteral("deal") } },
        { QStringLiteral("lead"), { QStringLiteral("lead-batch"), QStringLiteral("lead-arrival"), QStringLiteral("lead") } },
        { QStringLiteral("ticket"), { QStringLiteral("ticket") } },
        { QStringLiteral("invoice"), { QStringLiteral("invoice") } },
        { QStringLiteral("task"), { QStringLiteral("task") } },
        { QStringLiteral("person"), { QStringLiteral("contact") } },
    };
    return table;
}

bool interruptHasItems(const QJsonValue& value)
{
    return value.isArray() && !value.toArray().isEmpty();
}

} // namespace

QString AgentInterruptView::thingFor(const QString& thing, const QString& kind)
{
    if (!thing.isEmpty())
        return thing;
    if (kind.isEmpty())
        return {};
    for (const InterruptRecordKinds& entry : interruptRecordKinds())
        if (entry.kinds.contains(kind))
            return entry.thing;
    return {};
}

AgentInterruptView AgentInterruptView::fromAction(const QJsonObject& row)
{
    AgentInterruptView view;
    const QJsonObject payload = row.value(QLatin1String("payload")).toObject();

    const QJsonValue questionCardValue = payload.value(QLatin1String("questionCard"));
    std::optional<QuestionCardPayloadV1> questionCard;
    if (questionCardValue.isObject())
        questionCard = QuestionCardPayloadV1::fromJson(questionCardValue.toObject());
    const QString payloadKind = payload.value(QLatin1String("payloadKind")).toString();
    const bool askKind = payloadKind == QLatin1String("ask-v2");
    const QJsonValue askValue = payload.value(QLatin1String("ask"));
    if (askValue.isObject())
        view.nativeAsk_ = AskV2::fromJson(askValue);
    if (view.nativeAsk_)
        view.ask_ = view.nativeAsk_;
    else if (questionCard)
        view.ask_ = AskV2::fromQuestionCardV1(*questionCard);

    const QJsonObject record = interruptMap(payload, "record");
    const QJsonObject rule = interruptMap(payload, "rule");
    const QJsonObject source = interruptMap(payload, "sourceRef");
    view.recordThing_ = thingFor(interruptText(record.value(QLatin1String("thing"))), interruptText(record.value(QLatin1String("kind"))));
    view.recordWho_ = interruptText(record.value(QLatin1String("who")));
    view.ruleName_ = interruptText(rule.value(QLatin1String("name")));
    view.ruleAction_ = interruptText(rule.value(QLatin1String("action")));
    view.hasSourceRef_ = interruptHasItems(source.value(QLatin1String("messageIds"))) || interruptHasItems(source.value(QLatin1String("threadIds")));

    const bool unknownCard = questionCardValue.isObject() && !questionCard && QuestionCardPayloadV1::hasUnknownKind(questionCardValue.toObject());
    const bool unknownAsk = !view.nativeAsk_ && askValue.isObject() && AskV2::hasUnknownFieldKind(askValue);
    view.hasUnknownKind_ = unknownCard || unknownAsk;
    view.isQuestion_ = payloadKind == QLatin1String("question-card-v1") || askKind
        || payload.value(QLatin1String("toolName")).toString() == QLatin1String("ask_operator") || questionCard.has_value();

    view.conversationId_ = interruptFirstNonEmpty({ row.value(QLatin1String("conversationId")), payload.value(QLatin1String("conversationId")) });
    view.text_ = interruptFirstNonEmpty({ payload.value(QLatin1String("text")), payload.value(QLatin1String("summary")) });
    const QJsonValue status = row.value(QLatin1String("status"));
    view.status_ = status.isString() ? status.toString() : interruptText(status);
    return view;
}

QString AgentInterruptView::recordLine() const
{
    if (recordWho_.isEmpty())
        return {};
    if (const ActionThingDef* thing = ActionCatalog::thing(recordThing_))
        return thing->label + QStringLiteral(" from ") + recordWho_;
    return QStringLiteral("From ") + recordWho_;
}

std::optional<QString> AgentInterruptView::recordIconKey() const
{
    if (const ActionThingDef* thing = ActionCatalog::thing(recordThing_))
        return thing->iconKey;
    return std::nullopt;
}

QString AgentInterruptView::ruleLine() const
{
    if (ruleName_.isEmpty() && ruleAction_.isEmpty())
        return {};
    if (!ruleName_.isEmpty() && !ruleAction_.isEmpty())
        return QStringLiteral("Your decision: ") + ruleName_ + QStringLiteral(" → ") + ruleAction_;
    return QStringLiteral("Your decision: ") + (ruleName_.isEmpty() ? ruleAction_ : ruleName_);
}

bool AgentInterruptView::isTerminal() const
{
    static const QStringList terminal { QStringLiteral("APPROVED"), QStringLiteral("REJECTED"), QStringLiteral("EXPIRED"),
                                        QStringLiteral("RESOLVED"), QStringLiteral("EXECUTING"), QStringLiteral("EXECUTED"),
                                        QStringLiteral("FAILED") };
    return terminal.contains(status_);
}

bool AgentInterruptView::mustAnswerInConversation() const
{
    return isQuestion_ && !ask_ && !isTerminal() && !hasUnknownKind_;
}
