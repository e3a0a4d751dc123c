#include "models/ask/ask_v2.h"

#include "models/ask/question_card_payload_v1.h"
#include "utils/json_writer.h"

#include <QJsonArray>

#include <array>
#include <cmath>
#include <limits>

namespace {

// A string member trimmed; none when missing, not a string, or blank.
std::optional<QString> askNonEmpty(const QJsonObject& json, QStringView key)
{
    const QJsonValue value = json.value(key);
    if (!value.isString())
        return std::nullopt;
    QString trimmed = value.toString().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// A number member truncated toward zero; none for anything else (or a value outside int).
std::optional<int> askInt(const QJsonObject& json, QStringView key)
{
    const QJsonValue value = json.value(key);
    if (!value.isDouble())
        return std::nullopt;
    const double truncated = std::trunc(value.toDouble());
    if (!std::isfinite(truncated) || truncated < std::numeric_limits<int>::min()
        || truncated > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(truncated);
}

std::optional<double> askNumber(const QJsonObject& json, QStringView key)
{
    const QJsonValue value = json.value(key);
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

bool askFlag(const QJsonObject& json, QStringView key) { return json.value(key) == QJsonValue(true); }

// A list of exactly two strings.
std::optional<std::pair<QString, QString>> askPair(const QJsonObject& json, QStringView key)
{
    const QJsonValue value = json.value(key);
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray list = value.toArray();
    if (list.size() != 2 || !list.at(0).isString() || !list.at(1).isString())
        return std::nullopt;
    return std::pair{list.at(0).toString(), list.at(1).toString()};
}

// Missing or null: empty; a number: its decimal text; a string as it is; other values their JSON text.
QString askPlain(const QJsonObject& json, QStringView key)
{
    const QJsonValue value = json.value(key);
    switch (value.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null:
        return {};
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return QString::fromUtf8(json::formatNumber(value.toDouble()));
    default:
        return QString::fromUtf8(json::serialize(value));
    }
}

// A JSON number unchanged, or a string trimmed and parsed as a number.
std::optional<double> askNumOrNumeric(const QJsonObject& json, QStringView key)
{
    const QJsonValue value = json.value(key);
    if (value.isDouble())
        return value.toDouble();
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    const double parsed = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(parsed))
        return std::nullopt;
    return parsed;
}

template <typename E>
E askEnum(const QJsonObject& json, QStringView key, E fallback)
{
    const QJsonValue value = json.value(key);
    if (!value.isString())
        return fallback;
    return fromWire<E>(value.toString()).value_or(fallback);
}

constexpr std::array<const char*, 10> kAskFieldKindWires = {"choice", "text",     "number", "range", "rating",
                                                           "rank",   "datetime", "yesno",  "file",  "review"};

} // namespace

QString toWire(AskStakes value)
{
    switch (value) {
    case AskStakes::normal: return QStringLiteral("normal");
    case AskStakes::irreversible: return QStringLiteral("irreversible");
    case AskStakes::money: return QStringLiteral("money");
    case AskStakes::time: return QStringLiteral("time");
    }
    return QStringLiteral("normal");
}

QString toWire(AskPresentation value)
{
    switch (value) {
    case AskPresentation::automatic: return QStringLiteral("auto");
    case AskPresentation::chips: return QStringLiteral("chips");
    case AskPresentation::list: return QStringLiteral("list");
    case AskPresentation::tiles: return QStringLiteral("tiles");
    case AskPresentation::segmented: return QStringLiteral("segmented");
    case AskPresentation::dropdown: return QStringLiteral("dropdown");
    }
    return QStringLiteral("auto");
}

QString toWire(AskOptionTone value)
{
    switch (value) {
    case AskOptionTone::neutral: return QStringLiteral("neutral");
    case AskOptionTone::destructive: return QStringLiteral("destructive");
    case AskOptionTone::caution: return QStringLiteral("caution");
    }
    return QStringLiteral("neutral");
}

QString toWire(AskChoiceMode value) { return value == AskChoiceMode::many ? QStringLiteral("many") : QStringLiteral("one"); }

QString toWire(AskMetaKind value) { return value == AskMetaKind::date ? QStringLiteral("date") : QStringLiteral("number"); }

QString toWire(AskFieldKind value) { return QString::fromLatin1(kAskFieldKindWires.at(static_cast<size_t>(value))); }

template <>
std::optional<AskStakes> fromWire<AskStakes>(const QString& wire)
{
    for (AskStakes v : {AskStakes::normal, AskStakes::irreversible, AskStakes::money, AskStakes::time})
        if (toWire(v) == wire)
            return v;
    return std::nullopt;
}

template <>
std::optional<AskPresentation> fromWire<AskPresentation>(const QString& wire)
{
    for (AskPresentation v : {AskPresentation::automatic, AskPresentation::chips, AskPresentation::list,
                              AskPresentation::tiles, AskPresentation::segmented, AskPresentation::dropdown})
        if (toWire(v) == wire)
            return v;
    return std::nullopt;
}

template <>
std::optional<AskOptionTone> fromWire<AskOptionTone>(const QString& wire)
{
    for (AskOptionTone v : {AskOptionTone::neutral, AskOptionTone::destructive, AskOptionTone::caution})
        if (toWire(v) == wire)
            return v;
    return std::nullopt;
}

template <>
std::optional<AskChoiceMode> fromWire<AskChoiceMode>(const QString& wire)
{
    if (wire == QLatin1String("one"))
        return AskChoiceMode::one;
    if (wire == QLatin1String("many"))
        return AskChoiceMode::many;
    return std::nullopt;
}

template <>
std::optional<AskMetaKind> fromWire<AskMetaKind>(const QString& wire)
{
    if (wire == QLatin1String("number"))
        return AskMetaKind::number;
    if (wire == QLatin1String("date"))
        return AskMetaKind::date;
    return std::nullopt;
}

template <>
std::optional<AskFieldKind> fromWire<AskFieldKind>(const QString& wire)
{
    for (size_t i = 0; i < kAskFieldKindWires.size(); ++i)
        if (wire == QLatin1String(kAskFieldKindWires[i]))
            return static_cast<AskFieldKind>(i);
    return std::nullopt;
}

std::optional<AskImage> AskImage::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject obj = json.toObject();
    AskImage image;
    image.url = askNonEmpty(obj, u"url");
    if (!image.url && !askNonEmpty(obj, u"assetId"))
        return std::nullopt;
    image.alt = askPlain(obj, u"alt");
    return image;
}

std::optional<AskOption> AskOption::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject obj = json.toObject();
    const QJsonValue value = obj.value(u"value");
    const QJsonValue label = obj.value(u"label");
    if (!value.isString() || !label.isString())
        return std::nullopt;
    AskOption option;
    option.value = value.toString();
    option.label = label.toString();
    option.description = askNonEmpty(obj, u"description");
    option.icon = askNonEmpty(obj, u"icon");
    option.image = AskImage::fromJson(obj.value(u"image"));
    option.badge = askNonEmpty(obj, u"badge");
    option.group = askNonEmpty(obj, u"group");
    option.tone = askEnum(obj, u"tone", AskOptionTone::neutral);
    option.isDefault = askFlag(obj, u"default");
    return option;
}

QList<AskOption> AskOption::listFromJson(const QJsonValue& json)
{
    QList<AskOption> options;
    for (const QJsonValue& item : json.toArray())
        if (auto option = AskOption::fromJson(item))
            options.append(std::move(*option));
    return options;
}

std::optional<AskRule> AskRule::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject obj = json.toObject();
    AskRule rule{askPlain(obj, u"name").trimmed(), askPlain(obj, u"action").trimmed()};
    if (rule.name.isEmpty() && rule.action.isEmpty())
        return std::nullopt;
    return rule;
}

std::optional<AskRecordRef> AskRecordRef::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject obj = json.toObject();
    AskRecordRef ref{askPlain(obj, u"kind").trimmed(), askPlain(obj, u"thing").trimmed(), askPlain(obj, u"who").trimmed()};
    if (ref.kind.isEmpty())
        return std::nullopt;
    return ref;
}

std::optional<AskMetaLine> AskMetaLine::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject obj = json.toObject();
    const QJsonValue label = obj.value(u"label");
    const QJsonValue value = obj.value(u"value");
    if (!label.isString() || !value.isString())
        return std::nullopt;
    AskMetaLine line;
    line.label = label.toString();
    line.value = value.toString();
    const QJsonValue kind = obj.value(u"kind");
    if (kind == QJsonValue(QStringLiteral("number"))) {
        line.kind = AskMetaKind::number;
        line.unit = askNonEmpty(obj, u"unit");
        line.min = askNumOrNumeric(obj, u"min");
        line.max = askNumOrNumeric(obj, u"max");
    } else if (kind == QJsonValue(QStringLiteral("date"))) {
        line.kind = AskMetaKind::date;
        line.minDay = askNonEmpty(obj, u"min");
        line.maxDay = askNonEmpty(obj, u"max");
    }
    return line;
}

std::optional<AskEditableSlot> AskEditableSlot::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject obj = json.toObject();
    const QJsonValue id = obj.value(u"id");
    const QJsonValue label = obj.value(u"label");
    if (!id.isString() || !label.isString())
        return std::nullopt;
    return AskEditableSlot{id.toString(), label.toString(), askPlain(obj, u"value"), askFlag(obj, u"multiline")};
}

QList<AskEditableSlot> AskEditableSlot::listFromJson(const QJsonValue& json)
{
    QList<AskEditableSlot> editable;
    for (const QJsonValue& item : json.toArray())
        if (auto slot = AskEditableSlot::fromJson(item))
            editable.append(std::move(*slot));
    return editable;
}

std::optional<AskReviewPreview> AskReviewPreview::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject obj = json.toObject();
    AskReviewPreview preview;
    preview.kind = askNonEmpty(obj, u"kind").value_or(QStringLiteral("generic"));
    preview.icon = askNonEmpty(obj, u"icon");
    preview.title = askNonEmpty(obj, u"title");
    for (const QJsonValue& item : obj.value(u"meta").toArray())
        if (auto line = AskMetaLine::fromJson(item))
            preview.meta.append(std::move(*line));
    preview.body = askNonEmpty(obj, u"body");
    preview.image = AskImage::fromJson(obj.value(u"image"));
    if (const QJsonValue routing = obj.value(u"routing"); routing.isObject())
        preview.routing = routing.toObject();
    if (!preview.title && !preview.body && preview.meta.isEmpty() && !preview.routing)
        return std::nullopt;
    return preview;
}

std::optional<AskField> AskField::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject obj = json.toObject();
    const QJsonValue kindValue = obj.value(u"kind");
    if (!kindValue.isString())
        return std::nullopt;
    const std::optional<AskFieldKind> kind = fromWire<AskFieldKind>(kindValue.toString());
    if (!kind)
        return std::nullopt;
    switch (*kind) {
    case AskFieldKind::choice: {
        AskChoiceField field;
        field.mode = obj.value(u"mode") == QJsonValue(QStringLiteral("many")) ? AskChoiceMode::many : AskChoiceMode::one;
        field.options = AskOption::listFromJson(obj.value(u"options"));
        field.min = askInt(obj, u"min");
        field.max = askInt(obj, u"max");
        field.allowOther = askFlag(obj, u"allowOther");
        field.presentation = askEnum(obj, u"presentation", AskPresentation::automatic);
        if (field.options.isEmpty())
            return std::nullopt;
        return AskField{std::move(field)};
    }
    case AskFieldKind::text: {
        AskTextField field;
        field.multiline = askFlag(obj, u"multiline");
        field.placeholder = askNonEmpty(obj, u"placeholder");
        if (const QJsonValue initial = obj.value(u"initial"); initial.isString())
            field.initial = initial.toString();
        return AskField{std::move(field)};
    }
    case AskFieldKind::number: {
        AskNumberField field;
        field.unit = askNonEmpty(obj, u"unit");
        field.currency = askNonEmpty(obj, u"currency");
        field.min = askNumber(obj, u"min");
        field.max = askNumber(obj, u"max");
        field.step = askNumber(obj, u"step");
        field.initial = askNumber(obj, u"initial");
        return AskField{std::move(field)};
    }
    case AskFieldKind::range: {
        const std::optional<double> min = askNumber(obj, u"min");
        const std::optional<double> max = askNumber(obj, u"max");
        if (!min || !max || !(*max > *min))
            return std::nullopt;
        AskRangeField field;
        field.min = *min;
        field.max = *max;
        field.step = askNumber(obj, u"step");
        field.labels = askPair(obj, u"labels");
        field.initial = askNumber(obj, u"initial");
        return AskField{std::move(field)};
    }
    case AskFieldKind::rating: {
        const std::optional<int> scale = askInt(obj, u"scale");
        if (scale != 5 && scale != 10)
            return std::nullopt;
        return AskField{AskRatingField{*scale, askPair(obj, u"labels")}};
    }
    case AskFieldKind::rank: {
        AskRankField field{AskOption::listFromJson(obj.value(u"options"))};
        if (field.options.size() < 2)
            return std::nullopt;
        return AskField{std::move(field)};
    }
    case AskFieldKind::datetime: {
        const QJsonValue settings = obj.value(u"spec");
        if (!settings.isObject())
            return std::nullopt;
        auto read = QuestionCardDateTimeV1::fromJson(settings.toObject());
        if (!read)
            return std::nullopt;
        return AskField{AskDateTimeField{std::move(*read)}};
    }
    case AskFieldKind::yesno: {
        AskYesNoField field;
        field.yesLabel = askNonEmpty(obj, u"yesLabel");
        field.noLabel = askNonEmpty(obj, u"noLabel");
        field.destructive = obj.value(u"tone") == QJsonValue(QStringLiteral("destructive"));
        return AskField{std::move(field)};
    }
    case AskFieldKind::file: {
        AskFileField field;
        for (const QJsonValue& item : obj.value(u"accept").toArray())
            if (item.isString())
                field.accept.append(item.toString());
        field.max = askInt(obj, u"max");
        return AskField{std::move(field)};
    }
    case AskFieldKind::review: {
        auto preview = AskReviewPreview::fromJson(obj.value(u"preview"));
        if (!preview)
            return std::nullopt;
        return AskField{AskReviewField{std::move(*preview), AskEditableSlot::listFromJson(obj.value(u"editable"))}};
    }
    }
    return std::nullopt;
}

std::optional<AskShowIf> AskShowIf::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject obj = json.toObject();
    const QJsonValue step = obj.value(u"step");
    const QJsonValue anyOf = obj.value(u"anyOf");
    if (!step.isString() || !anyOf.isArray())
        return std::nullopt;
    AskShowIf showIf;
    showIf.step = step.toString();
    for (const QJsonValue& item : anyOf.toArray())
        if (item.isString())
            showIf.anyOf.append(item.toString());
    return showIf;
}

std::optional<AskStep> AskStep::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject obj = json.toObject();
    const QJsonValue id = obj.value(u"id");
    const QJsonValue prompt = obj.value(u"prompt");
    if (!id.isString() || !prompt.isString())
        return std::nullopt;
    auto field = AskField::fromJson(obj.value(u"field"));
    if (!field)
        return std::nullopt;
    AskStep step{id.toString(), prompt.toString(), std::move(*field)};
    step.help = askNonEmpty(obj, u"help");
    step.showIf = AskShowIf::fromJson(obj.value(u"showIf"));
    step.optional = askFlag(obj, u"optional");
    return step;
}

std::optional<AskV2> AskV2::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject obj = json.toObject();
    AskV2 ask;
    const std::optional<QString> title = askNonEmpty(obj, u"title");
    if (!title)
        return std::nullopt;
    ask.title = *title;
    const QJsonValue steps = obj.value(u"steps");
    if (!steps.isArray())
        return std::nullopt;
    const QJsonArray list = steps.toArray();
    if (list.isEmpty() || list.size() > 5)
        return std::nullopt;
    for (const QJsonValue& item : list) {
        auto step = AskStep::fromJson(item);
        if (!step)
            return std::nullopt;
        ask.steps.append(std::move(*step));
    }
    if (const QJsonValue submit = obj.value(u"submit"); submit.isObject())
        ask.submitLabel = askNonEmpty(submit.toObject(), u"label");
    ask.eyebrow = askNonEmpty(obj, u"eyebrow");
    ask.intro = askNonEmpty(obj, u"intro");
    ask.about = AskRecordRef::fromJson(obj.value(u"about"));
    ask.rule = AskRule::fromJson(obj.value(u"rule"));
    ask.stakes = askEnum(obj, u"stakes", AskStakes::normal);
    return ask;
}

bool AskV2::hasUnknownFieldKind(const QJsonValue& json)
{
    const QJsonValue steps = json.toObject().value(u"steps");
    for (const QJsonValue& step : steps.toArray()) {
        const QJsonValue kind = step.toObject().value(u"field").toObject().value(u"kind");
        if (kind.isString() && !fromWire<AskFieldKind>(kind.toString()))
            return true;
    }
    return false;
}

QString AskV2::identity() const
{
    QStringList ids;
    ids.reserve(steps.size());
    for (const AskStep& step : steps)
        ids.append(step.id);
    return title + QLatin1Char('|') + ids.join(QLatin1Char(','));
}

std::optional<InviteAsk> InviteAsk::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject obj = json.toObject();
    InviteAsk ask;
    ask.label = obj.value(u"label").toString();
    ask.query = obj.value(u"query").toString();
    if (const QJsonValue tag = obj.value(u"tag"); tag.isObject()) {
        const QJsonObject tagObj = tag.toObject();
        const QJsonValue itemId = tagObj.value(u"itemId");
        if (itemId.isString() && !itemId.toString().isEmpty()) {
            ConversationAbout about;
            about.itemId = itemId.toString();
            about.node = tagObj.value(u"node").toString();
            if (tagObj.value(u"verb").isString())
                about.verb = tagObj.value(u"verb").toString();
            if (tagObj.value(u"thing").isString())
                about.thing = tagObj.value(u"thing").toString();
            ask.about = std::move(about);
        }
    }
    return ask;
}
