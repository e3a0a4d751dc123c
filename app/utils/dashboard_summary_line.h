// The one-line summary of a home widget (a count and a sentence) used by the briefing rail, the
// summary rows and the decision lanes.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

enum class HomeWidgetEmptyReason {
    notConnected, // "not_connected"
    connecting,   // "connecting"
    notLive,      // "not_live"
};

// What the summary reads of a widget's preview (the home widget's preview accessors provide it).
struct HomeWidgetPreview {
    struct Item {
        QString title;
        QString subtitle;
        std::optional<QString> kind; // set for calendar rows
        QJsonObject meta;
    };
    struct ActionItem {
        QString context;
        QString source;
    };
    struct Suggestion {
        QString title;
        QString tone; // "critical", "warning", ...
    };

    std::optional<int> previewCount; // 0 when the widget reports an empty reason
    int previewRemainder = 0;
    QList<Item> previewItems;
    bool hasDecisionsList = false; // metadata holds a `decisions` list
    QStringList decisionLabels;    // labels of the parsed decisions
    int decisionsTotal = 0;
    QList<ActionItem> actionQueue;
    std::optional<QString> analysisLead;
    std::optional<Suggestion> leadSuggestion;
    std::optional<HomeWidgetEmptyReason> emptyReason;
    std::optional<QString> subtitle;
};

struct DashboardSummaryLine {
    int count = 0;
    std::optional<QString> line; // never empty

    friend bool operator==(const DashboardSummaryLine&, const DashboardSummaryLine&) = default;
};

// With `cardSubtitle` false the widget's own subtitle never stands in for news.
DashboardSummaryLine summaryLineFor(const HomeWidgetPreview& widget, bool cardSubtitle = true);
