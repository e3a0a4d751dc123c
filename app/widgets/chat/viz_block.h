// Small data visuals the assistant writes into its markdown answers as fenced blocks: an opening fence of
// three or more backticks followed by "viz:" and a kind of lower-case letters, a JSON body, and a closing
// fence at least as long. Six kinds: stats (figure tiles), trend (a sparkline with its latest value), bars
// (a bar breakdown), meter (a labelled meter), sources (cited sources) and images (a grid of image tiles).
//
// Reading never fails: content that does not fit gives no block, or leaves out the item that does not fit.
// `VizBlock::tryParse(kind, body)`; each kind's `fromJson(QJsonValue)`. Array kinds stop reading at their
// maximum (6 stats, 8 bars, 8 sources, 12 images); later elements are never looked at. Text members read a
// JSON number as its decimal text (an integer as written without a point, a real as its shortest form with
// ".0" when whole: 1234 stays 1234, 12.0 stays 12.0). Image addresses are taken only when they start with
// "https://". `vizMarkdownSegments(markdown)` cuts a markdown text into plain runs and parsed blocks: a fence
// inside another fenced code block is no visual, zero-width characters are ignored on fence lines, and a
// fence without a closing line or with a body that gives no block stays ordinary markdown.
//
// Tests: `tests/chat_viz/viz_block_test.cpp` (readers and caps as tables, fence scanning).
#pragma once

#include "theme/ui/elegant/figures/elegant_tone.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

struct VizStat {
    QString label;
    QString value;
    std::optional<QString> delta;
    ElegantTone tone = ElegantTone::neutral;
    std::optional<QString> route;
    bool operator==(const VizStat&) const = default;
};

struct VizStats {
    static constexpr int kMax = 6;
    QList<VizStat> stats;
    static std::optional<VizStats> fromJson(const QJsonValue& json);
    bool operator==(const VizStats&) const = default;
};

struct VizTrend {
    static constexpr int kMaxPoints = 32;
    QList<double> points;
    std::optional<QString> label;
    std::optional<QString> latest;
    std::optional<QString> unit;
    static std::optional<VizTrend> fromJson(const QJsonValue& json);
    bool operator==(const VizTrend&) const = default;
};

struct VizBar {
    QString label;
    double value = 0;
    QString display;
    bool operator==(const VizBar&) const = default;
};

struct VizBars {
    static constexpr int kMax = 8;
    QList<VizBar> bars;
    static std::optional<VizBars> fromJson(const QJsonValue& json);
    bool operator==(const VizBars&) const = default;
};

struct VizMeter {
    QString label;
    double ratio = 0;
    QString display;
    ElegantTone tone = ElegantTone::neutral;
    static std::optional<VizMeter> fromJson(const QJsonValue& json);
    bool operator==(const VizMeter&) const = default;
};

struct VizSource {
    QString title;
    std::optional<QString> source;
    std::optional<QString> date;    // as written
    std::optional<QString> route;
    std::optional<QString> image;   // https only
    bool operator==(const VizSource&) const = default;
};

struct VizSources {
    static constexpr int kMax = 8;
    QList<VizSource> sources;
    static std::optional<VizSources> fromJson(const QJsonValue& json);
    bool operator==(const VizSources&) const = default;
};

struct VizImage {
    QString image;                  // https only
    QString title;
    std::optional<QString> source;
    std::optional<QString> route;
    bool operator==(const VizImage&) const = default;
};

struct VizImages {
    static constexpr int kMax = 12;
    QList<VizImage> images;
    static std::optional<VizImages> fromJson(const QJsonValue& json);
    bool operator==(const VizImages&) const = default;
};

struct VizBlock {
    std::variant<VizStats, VizTrend, VizBars, VizMeter, VizSources, VizImages> value;

    // The block of a fence's kind and body; nothing for an unknown kind, invalid JSON or content that
    // gives no block.
    static std::optional<VizBlock> tryParse(const QString& kind, const QString& body);
    bool operator==(const VizBlock&) const = default;
};

// The shared member readers (exposed for tests).
namespace VizRead {
// A string trimmed (empty counts as absent), or a number as its decimal text; anything else is absent.
std::optional<QString> text(const QJsonValue& value);
// A finite number; anything else, numeric strings included, is absent.
std::optional<double> number(const QJsonValue& value);
// "warning"/"warn" warning, "critical" critical (any case); anything else neutral.
ElegantTone tone(const QJsonValue& value);
}

// A run of a markdown text: plain markdown, or a visual block that stands in place of its fenced lines.
struct VizMarkdownSegment {
    QString markdown;
    std::optional<VizBlock> block;
};

// The markdown cut at its visual fences; a text without any gives one plain segment (none when empty).
QList<VizMarkdownSegment> vizMarkdownSegments(const QString& markdown);
// True when the text holds at least one visual block that parses.
bool hasVizBlocks(const QString& markdown);
