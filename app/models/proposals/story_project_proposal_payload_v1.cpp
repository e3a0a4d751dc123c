#include "models/proposals/story_project_proposal_payload_v1.h"

#include "utils/json_read.h"
#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

struct StoryKindEntry {
    StoryWorkKind kind;
    const char* wire;
    const char* label;
    const char* blankTitle;
};

constexpr StoryKindEntry kStoryKindEntries[] = {
    { StoryWorkKind::comic, "comic", "Comic", "New comic" },
    { StoryWorkKind::book, "book", "Book", "New book" },
    { StoryWorkKind::story, "story", "Story", "New story" },
    { StoryWorkKind::course, "course", "Course", "New course" },
};

const StoryKindEntry& storyKindEntry(StoryWorkKind kind)
{
    for (const auto& entry : kStoryKindEntries) {
        if (entry.kind == kind)
            return entry;
    }
    return kStoryKindEntries[2];
}

} // namespace

QString toWire(StoryWorkKind kind)
{
    return QString::fromLatin1(storyKindEntry(kind).wire);
}

template <>
std::optional<StoryWorkKind> fromWire<StoryWorkKind>(const QString& wire)
{
    for (const auto& entry : kStoryKindEntries) {
        if (wire == QLatin1String(entry.wire))
            return entry.kind;
    }
    return std::nullopt;
}

StoryWorkKind storyWorkKindFromWire(const QString& wire)
{
    return fromWire<StoryWorkKind>(wire).value_or(StoryWorkKind::story);
}

QString label(StoryWorkKind kind)
{
    return QString::fromLatin1(storyKindEntry(kind).label);
}

QString blankTitle(StoryWorkKind kind)
{
    return QString::fromLatin1(storyKindEntry(kind).blankTitle);
}

const QList<StoryWorkKind>& storyWorkKinds()
{
    static const QList<StoryWorkKind> kinds { StoryWorkKind::comic, StoryWorkKind::book, StoryWorkKind::story, StoryWorkKind::course };
    return kinds;
}

std::optional<StoryProjectProposalPayloadV1> StoryProjectProposalPayloadV1::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json);
    StoryProjectProposalPayloadV1 payload;
    payload.proposalId = reader.string(u"proposalId");
    payload.workKind = storyWorkKindFromWire(reader.optString(u"workKind").value_or(QString()));
    payload.title = reader.string(u"title");
    payload.premise = reader.optString(u"premise").value_or(QString());
    payload.characters = reader.optString(u"characters").value_or(QString());
    payload.setting = reader.optString(u"setting").value_or(QString());
    payload.visualStyle = reader.optString(u"visualStyle").value_or(QString());
    payload.chapterPlan = json::readStringList(json, u"chapterPlan");
    payload.cadence = reader.optString(u"cadence");
    payload.targetDate = reader.optString(u"targetDate");
    if (!reader.ok()) {
        if (error)
            *error = reader.error();
        return std::nullopt;
    }
    return payload;
}

OrderedJsonObject StoryProjectProposalPayloadV1::toJson() const
{
    OrderedJsonObject out;
    out.insert(QStringLiteral("proposalId"), proposalId);
    out.insert(QStringLiteral("workKind"), toWire(workKind));
    out.insert(QStringLiteral("title"), title);
    out.insert(QStringLiteral("premise"), premise);
    out.insert(QStringLiteral("characters"), characters);
    out.insert(QStringLiteral("setting"), setting);
    out.insert(QStringLiteral("visualStyle"), visualStyle);
    out.insert(QStringLiteral("chapterPlan"), OrderedJsonArray::from(chapterPlan));
    if (cadence && !cadence->isEmpty())
        out.insert(QStringLiteral("cadence"), *cadence);
    if (targetDate && !targetDate->isEmpty())
        out.insert(QStringLiteral("targetDate"), *targetDate);
    return out;
}

namespace story_target_date {

std::optional<QDate> parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QDate date = QDate::fromString(trimmed, Qt::ISODate);
    if (date.isValid())
        return date;
    const QDateTime moment = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (moment.isValid())
        return moment.date();
    return std::nullopt;
}

QString format(const std::optional<QString>& stored)
{
    if (!stored || stored->trimmed().isEmpty())
        return {};
    const auto date = parse(*stored);
    if (!date)
        return *stored;
    static const char* const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    return QStringLiteral("%1 %2 %3").arg(date->day()).arg(QLatin1String(months[date->month() - 1])).arg(date->year());
}

QString store(const QDate& date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

PickerRange pickerRange(const std::optional<QString>& stored, const QDate& today)
{
    PickerRange range;
    range.first = today;
    range.last = QDate(today.year() + 5, 1, 1);
    const std::optional<QDate> parsed = stored ? parse(*stored) : std::nullopt;
    range.initial = parsed && *parsed > today ? *parsed : today;
    // A proposed date beyond the last one the picker offers opens the picker on its last day.
    if (range.initial > range.last)
        range.initial = range.last;
    return range;
}

} // namespace story_target_date
