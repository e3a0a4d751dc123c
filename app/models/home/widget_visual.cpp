#include "models/home/widget_visual.h"

#include "models/home/widget_json.h"
#include "models/json_text_form.h"

#include <QJsonArray>

#include <array>

namespace {

constexpr std::array<const char*, 7> kVisualKindNames { "sparkline", "multiLine", "donut", "bars", "stream",
    "statGrid", "statusStrip" };

// The numbers of a list, as floating point; other elements are left out.
QList<double> visualNumbers(const QJsonValue& value)
{
    QList<double> numbers;
    if (!value.isArray())
        return numbers;
    for (const QJsonValue& element : value.toArray()) {
        if (const auto number = widget_json::number(element))
            numbers.append(*number);
    }
    return numbers;
}

// The strings of a list (other elements left out); none when the value is not a list.
std::optional<QStringList> visualTexts(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList texts;
    for (const QJsonValue& element : value.toArray()) {
        if (element.isString())
            texts.append(element.toString());
    }
    return texts;
}

// The text form of every element; null elements are left out. None when the value is not a list.
std::optional<QStringList> visualTextForms(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList texts;
    for (const QJsonValue& element : value.toArray()) {
        if (const auto text = jsonTextForm(element))
            texts.append(*text);
    }
    return texts;
}

template <typename T>
QList<T> visualRecords(const QJsonValue& value)
{
    QList<T> records;
    if (!value.isArray())
        return records;
    for (const QJsonValue& element : value.toArray()) {
        if (element.isObject())
            records.append(T::fromJson(element.toObject()));
    }
    return records;
}

template <typename T>
OrderedJsonArray visualRecordsJson(const QList<T>& records)
{
    OrderedJsonArray list;
    for (const T& record : records)
        list.append(record.toJson());
    return list;
}

OrderedJsonArray visualNumbersJson(const QList<double>& numbers)
{
    OrderedJsonArray list;
    for (double number : numbers)
        list.append(number);
    return list;
}

} // namespace

QString toWire(WidgetVisualKind kind)
{
    return QLatin1StringView(kVisualKindNames.at(std::size_t(kind)));
}

WidgetVisualKind widgetVisualKindFromName(const std::optional<QString>& name)
{
    if (name) {
        for (std::size_t i = 0; i < kVisualKindNames.size(); ++i) {
            if (*name == QLatin1StringView(kVisualKindNames[i]))
                return WidgetVisualKind(i);
        }
    }
    return WidgetVisualKind::sparkline;
}

HomeWidgetMultiSeries HomeWidgetMultiSeries::fromJson(const QJsonObject& json)
{
    HomeWidgetMultiSeries series;
    series.label = widget_json::text(json, QLatin1StringView("label")).value_or(QString());
    series.points = visualNumbers(json.value(QLatin1StringView("points")));
    const QJsonValue tone = json.value(QLatin1StringView("tone"));
    if (tone.isString())
        series.tone = previewToneFromName(tone.toString());
    return series;
}

OrderedJsonObject HomeWidgetMultiSeries::toJson() const
{
    OrderedJsonObject out { { QStringLiteral("label"), label }, { QStringLiteral("points"), visualNumbersJson(points) } };
    if (tone)
        out.insert(QStringLiteral("tone"), toWire(*tone));
    return out;
}

HomeWidgetStat HomeWidgetStat::fromJson(const QJsonObject& json)
{
    HomeWidgetStat stat;
    stat.label = widget_json::text(json, QLatin1StringView("label")).value_or(QString());
    stat.value = jsonTextForm(json.value(QLatin1StringView("value"))).value_or(QString());
    stat.delta = widget_json::text(json, QLatin1StringView("delta"));
    stat.tone = previewToneFromJson(json.value(QLatin1StringView("tone")));
    return stat;
}

OrderedJsonObject HomeWidgetStat::toJson() const
{
    OrderedJsonObject out { { QStringLiteral("label"), label }, { QStringLiteral("value"), value } };
    out.insertIf(QStringLiteral("delta"), delta);
    out.insert(QStringLiteral("tone"), toWire(tone));
    return out;
}

HomeWidgetStreamOverlayMetric HomeWidgetStreamOverlayMetric::fromJson(const QJsonObject& json)
{
    HomeWidgetStreamOverlayMetric metric;
    metric.label = widget_json::text(json, QLatin1StringView("label")).value_or(QString());
    metric.value = jsonTextForm(json.value(QLatin1StringView("value"))).value_or(QString());
    metric.tone = previewToneFromJson(json.value(QLatin1StringView("tone")));
    return metric;
}

OrderedJsonObject HomeWidgetStreamOverlayMetric::toJson() const
{
    return OrderedJsonObject { { QStringLiteral("label"), label }, { QStringLiteral("value"), value },
        { QStringLiteral("tone"), toWire(tone) } };
}

HomeWidgetStatusDay HomeWidgetStatusDay::fromJson(const QJsonObject& json)
{
    HomeWidgetStatusDay day;
    if (const auto s = widget_json::text(json, QLatin1StringView("s")))
        day.s = *s;
    day.downMinutes = widget_json::truncatedInt(json.value(QLatin1StringView("downMinutes")));
    day.note = widget_json::text(json, QLatin1StringView("note"));
    return day;
}

OrderedJsonObject HomeWidgetStatusDay::toJson() const
{
    OrderedJsonObject out { { QStringLiteral("s"), s } };
    out.insertIf(QStringLiteral("downMinutes"), downMinutes);
    out.insertIf(QStringLiteral("note"), note);
    return out;
}

HomeWidgetStatusStripRow HomeWidgetStatusStripRow::fromJson(const QJsonObject& json)
{
    HomeWidgetStatusStripRow row;
    row.id = jsonTextForm(json.value(QLatin1StringView("id"))).value_or(QString());
    row.label = widget_json::text(json, QLatin1StringView("label")).value_or(QString());
    row.kind = widget_json::text(json, QLatin1StringView("kind")).value_or(QString());
    if (const auto state = widget_json::text(json, QLatin1StringView("state")))
        row.state = *state;
    row.stateLabel = widget_json::text(json, QLatin1StringView("stateLabel")).value_or(QString());
    row.uptimePct = widget_json::number(json.value(QLatin1StringView("uptimePct")));
    row.historyDays = widget_json::truncatedInt(json.value(QLatin1StringView("historyDays"))).value_or(0);
    row.days = visualRecords<HomeWidgetStatusDay>(json.value(QLatin1StringView("days")));
    const QJsonValue project = json.value(QLatin1StringView("project"));
    if (project.isObject()) {
        const QJsonObject projectJson = project.toObject();
        row.projectId = jsonTextForm(projectJson.value(QLatin1StringView("id")));
        row.projectLabel = widget_json::text(projectJson, QLatin1StringView("label"));
    }
    return row;
}

OrderedJsonObject HomeWidgetStatusStripRow::toJson() const
{
    OrderedJsonObject out { { QStringLiteral("id"), id }, { QStringLiteral("label"), label },
        { QStringLiteral("kind"), kind }, { QStringLiteral("state"), state }, { QStringLiteral("stateLabel"), stateLabel } };
    out.insert(QStringLiteral("uptimePct"), uptimePct ? OrderedJsonValue(*uptimePct) : OrderedJsonValue());
    out.insert(QStringLiteral("historyDays"), historyDays);
    out.insert(QStringLiteral("days"), visualRecordsJson(days));
    if (projectId) {
        out.insert(QStringLiteral("project"),
            OrderedJsonObject { { QStringLiteral("id"), *projectId },
                { QStringLiteral("label"), projectLabel ? OrderedJsonValue(*projectLabel) : OrderedJsonValue() } });
    }
    return out;
}

HomeWidgetStatusStrip HomeWidgetStatusStrip::fromJson(const QJsonObject& json)
{
    HomeWidgetStatusStrip strip;
    strip.startDate = widget_json::text(json, QLatin1StringView("startDate")).value_or(QString());
    strip.endDate = widget_json::text(json, QLatin1StringView("endDate")).value_or(QString());
    strip.rows = visualRecords<HomeWidgetStatusStripRow>(json.value(QLatin1StringView("rows")));
    strip.moreCount = qMax(0, widget_json::truncatedInt(json.value(QLatin1StringView("moreCount"))).value_or(0));
    return strip;
}

OrderedJsonObject HomeWidgetStatusStrip::toJson() const
{
    OrderedJsonObject out { { QStringLiteral("startDate"), startDate }, { QStringLiteral("endDate"), endDate },
        { QStringLiteral("rows"), visualRecordsJson(rows) } };
    if (moreCount > 0)
        out.insert(QStringLiteral("moreCount"), moreCount);
    return out;
}

HomeWidgetPreviewVisual HomeWidgetPreviewVisual::fromJson(const QJsonObject& json)
{
    HomeWidgetPreviewVisual visual;
    visual.kind = widgetVisualKindFromName(widget_json::text(json, QLatin1StringView("kind")));
    visual.series = visualNumbers(json.value(QLatin1StringView("series")));
    visual.multiSeries = visualRecords<HomeWidgetMultiSeries>(json.value(QLatin1StringView("multiSeries")));
    visual.xAxisLabels = visualTexts(json.value(QLatin1StringView("xAxisLabels")));
    visual.labels = visualTexts(json.value(QLatin1StringView("labels")));
    visual.valueLabels = visualTextForms(json.value(QLatin1StringView("valueLabels")));
    visual.tone = previewToneFromJson(json.value(QLatin1StringView("tone")));
    visual.embedUrl = widget_json::text(json, QLatin1StringView("embedUrl"));
    visual.posterUrl = widget_json::text(json, QLatin1StringView("posterUrl"));
    visual.caption = widget_json::text(json, QLatin1StringView("caption"));
    visual.overlayMetrics = visualRecords<HomeWidgetStreamOverlayMetric>(json.value(QLatin1StringView("overlayMetrics")));
    visual.stats = visualRecords<HomeWidgetStat>(json.value(QLatin1StringView("stats")));
    visual.unit = widget_json::text(json, QLatin1StringView("unit"));
    visual.horizontal = json.value(QLatin1StringView("orientation")) == QJsonValue(QStringLiteral("horizontal"));
    visual.summary = widget_json::text(json, QLatin1StringView("summary"));
    const QJsonValue strip = json.value(QLatin1StringView("strip"));
    if (strip.isObject())
        visual.strip = HomeWidgetStatusStrip::fromJson(strip.toObject());
    return visual;
}

OrderedJsonObject HomeWidgetPreviewVisual::toJson() const
{
    OrderedJsonObject out { { QStringLiteral("kind"), toWire(kind) } };
    if (!series.isEmpty())
        out.insert(QStringLiteral("series"), visualNumbersJson(series));
    if (!multiSeries.isEmpty())
        out.insert(QStringLiteral("multiSeries"), visualRecordsJson(multiSeries));
    out.insertIf(QStringLiteral("xAxisLabels"), xAxisLabels);
    out.insertIf(QStringLiteral("labels"), labels);
    out.insertIf(QStringLiteral("valueLabels"), valueLabels);
    out.insert(QStringLiteral("tone"), toWire(tone));
    out.insertIf(QStringLiteral("embedUrl"), embedUrl);
    out.insertIf(QStringLiteral("posterUrl"), posterUrl);
    out.insertIf(QStringLiteral("caption"), caption);
    if (!overlayMetrics.isEmpty())
        out.insert(QStringLiteral("overlayMetrics"), visualRecordsJson(overlayMetrics));
    if (!stats.isEmpty())
        out.insert(QStringLiteral("stats"), visualRecordsJson(stats));
    out.insertIf(QStringLiteral("unit"), unit);
    if (horizontal)
        out.insert(QStringLiteral("orientation"), "horizontal");
    out.insertIf(QStringLiteral("summary"), summary);
    if (strip)
        out.insert(QStringLiteral("strip"), strip->toJson());
    return out;
}

bool HomeWidgetPreviewVisual::hasRenderableContent() const
{
    switch (kind) {
    case WidgetVisualKind::sparkline:
    case WidgetVisualKind::donut:
        return !series.isEmpty();
    case WidgetVisualKind::multiLine:
        return !multiSeries.isEmpty();
    case WidgetVisualKind::bars:
        return !series.isEmpty() || !multiSeries.isEmpty();
    case WidgetVisualKind::stream:
        return embedUrl && !embedUrl->isEmpty();
    case WidgetVisualKind::statGrid:
        return !stats.isEmpty();
    case WidgetVisualKind::statusStrip:
        return strip && !strip->rows.isEmpty();
    }
    return false;
}

HomeWidgetStageBreakdownEntry HomeWidgetStageBreakdownEntry::fromJson(const QJsonObject& json)
{
    HomeWidgetStageBreakdownEntry entry;
    entry.count = widget_json::truncatedInt(json.value(QLatin1StringView("count"))).value_or(0);
    entry.stage = widget_json::text(json, QLatin1StringView("stage")).value_or(QString());
    entry.label = widget_json::text(json, QLatin1StringView("label")).value_or(QString());
    return entry;
}

OrderedJsonObject HomeWidgetStageBreakdownEntry::toJson() const
{
    return OrderedJsonObject { { QStringLiteral("stage"), stage }, { QStringLiteral("label"), label },
        { QStringLiteral("count"), count } };
}
