// The one visual a home card may carry (a small chart, a grid of statistics, a live stream poster or a
// status strip of services by day) and the card's stage breakdown entries. The kind says which fields
// matter; `hasRenderableContent` says whether there is anything to draw. Readers are lenient: a value of
// the wrong type is read as absent and a malformed list element is dropped.
#pragma once

#include "models/home_widget.h"
#include "utils/json_writer.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

enum class WidgetVisualKind { sparkline, multiLine, donut, bars, stream, statGrid, statusStrip };

QString toWire(WidgetVisualKind kind);
// The value whose name equals `name` exactly; anything else, and none, gives `sparkline`.
WidgetVisualKind widgetVisualKindFromName(const std::optional<QString>& name);

struct HomeWidgetMultiSeries {
    QString label;
    QList<double> points;
    std::optional<PreviewTone> tone; // the view picks a colour when absent

    static HomeWidgetMultiSeries fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct HomeWidgetStat {
    QString label;
    QString value; // display text
    std::optional<QString> delta;
    PreviewTone tone = PreviewTone::neutral;

    static HomeWidgetStat fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct HomeWidgetStreamOverlayMetric {
    QString label;
    QString value;
    PreviewTone tone = PreviewTone::neutral;

    static HomeWidgetStreamOverlayMetric fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct HomeWidgetStatusDay {
    QString s = QStringLiteral("none"); // "up", "down", "slow" or "none"
    std::optional<int> downMinutes;
    std::optional<QString> note;

    static HomeWidgetStatusDay fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct HomeWidgetStatusStripRow {
    QString id;
    QString label;
    std::optional<QString> projectId;
    std::optional<QString> projectLabel;
    QString kind;
    QString state = QStringLiteral("unknown"); // "up", "down", "slow", "unknown"
    QString stateLabel;
    std::optional<double> uptimePct;
    int historyDays = 0;
    QList<HomeWidgetStatusDay> days;

    static HomeWidgetStatusStripRow fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct HomeWidgetStatusStrip {
    QString startDate;
    QString endDate;
    QList<HomeWidgetStatusStripRow> rows;
    int moreCount = 0; // rows not sent

    static HomeWidgetStatusStrip fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct HomeWidgetPreviewVisual {
    WidgetVisualKind kind = WidgetVisualKind::sparkline;
    QList<double> series;
    QList<HomeWidgetMultiSeries> multiSeries;
    std::optional<QStringList> xAxisLabels;
    std::optional<QStringList> labels;
    std::optional<QStringList> valueLabels;
    PreviewTone tone = PreviewTone::neutral;
    std::optional<QString> embedUrl;
    std::optional<QString> posterUrl;
    std::optional<QString> caption;
    QList<HomeWidgetStreamOverlayMetric> overlayMetrics;
    QList<HomeWidgetStat> stats;
    std::optional<QString> unit;
    bool horizontal = false; // "orientation" exactly "horizontal"
    std::optional<QString> summary;
    std::optional<HomeWidgetStatusStrip> strip;

    static HomeWidgetPreviewVisual fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
    // Whether the visual's kind has anything to draw.
    bool hasRenderableContent() const;
};

struct HomeWidgetStageBreakdownEntry {
    QString stage;
    QString label;
    int count = 0;

    static HomeWidgetStageBreakdownEntry fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};
