// The smaller value records of a home card: the signal that grades an item (how it speaks and how much
// it matters), the assistant's short analysis, the audio digest player, the suggested actions, the rows
// of the card's lane and the competitor activity item that shares the signal. Readers are lenient:
// missing or mistyped parts give their default or none, and nothing throws.
#pragma once

#include "models/home_widget.h"
#include "utils/json_writer.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// How an item speaks: -2..2, below 0 against, 0 neutral, above 0 for.
struct WidgetSignalTone {
    int score = 0;
    QString word;                   // non-blank, trimmed
    std::optional<QString> toward;  // non-blank, trimmed
    std::optional<QString> forYou;  // "good" or "bad"

    // A map with a whole-number "score" in -2..2 and a non-blank "word"; anything else gives none.
    static std::optional<WidgetSignalTone> tryParse(const QJsonValue& value);
    OrderedJsonObject toJson() const;
};

// How much an item matters: 0..10.
struct WidgetSignalRelevance {
    int score = 0;
    QString word; // non-blank, trimmed

    // A map with a numeric "score" that rounds (halves away from zero) into 0..10 and a non-blank "word".
    static std::optional<WidgetSignalRelevance> tryParse(const QJsonValue& value);
    OrderedJsonObject toJson() const;
};

// At least one part is present.
struct WidgetSignal {
    std::optional<WidgetSignalTone> tone;
    std::optional<WidgetSignalRelevance> relevance;

    // None unless a map with a valid "tone" or "relevance".
    static std::optional<WidgetSignal> tryParse(const QJsonValue& value);
    OrderedJsonObject toJson() const;
};

struct HomeWidgetAnalysis {
    std::optional<QString> headline;
    QStringList bullets;
    std::optional<QString> generatedAt; // as sent

    static HomeWidgetAnalysis fromJson(const QJsonObject& json);
    // Bullets (blank ones count) or a non-blank headline.
    bool hasContent() const;
    // The trimmed headline when not empty; else the first bullet not empty after trimming, trimmed; else none.
    std::optional<QString> lead() const;
};

struct HomeWidgetPlaybar {
    QString digestId;
    QString title = QStringLiteral("Audio summary");
    bool audioReady = false;

    static HomeWidgetPlaybar fromJson(const QJsonObject& json);
};

struct SuggestedAction {
    std::optional<QString> dismissId; // with `shapeId`, the suggestion can be put aside
    std::optional<QString> shapeId;
    QString title;
    std::optional<QString> description;
    PreviewTone tone = PreviewTone::neutral;
    QString actionLabel = QStringLiteral("Open");
    QString route;
    std::optional<QString> icon;

    static SuggestedAction fromJson(const QJsonObject& json);
    // "title", "description"?, "tone", "actionLabel", "route", "icon"?, "dismissId"?, "shapeId"?
    OrderedJsonObject toJson() const;
};

// A decision group of the card that is ready to act on.
struct LaneReadyRow {
    QString groupKey; // non-empty
};

// One row of a card's lane; a closed family whose one kind is the ready row.
struct LaneRow {
    std::variant<LaneReadyRow> row;

    const LaneReadyRow* ready() const { return std::get_if<LaneReadyRow>(&row); }

    // A map with "kind" "ready" and a non-empty string "groupKey"; anything else gives none.
    static std::optional<LaneRow> tryParse(const QJsonValue& value);
    // A non-list gives an empty list; invalid rows are dropped, order kept.
    static QList<LaneRow> parseList(const QJsonValue& value);
};

struct CompetitorActivityItem {
    QString title;
    std::optional<WidgetSignal> signal;
    QString source;
    QString platform;
    std::optional<QString> sourceUrl;
    QDateTime createdAt; // local; the epoch when the text is absent or unreadable

    static CompetitorActivityItem fromJson(const QJsonObject& json);
};
