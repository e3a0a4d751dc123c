// The one-line summary of a home card (a count and a sentence) used by the briefing rail, the summary
// rows and the decision lanes. Read through the card's metadata getters (models/home/widget_preview.h).
#pragma once

#include <QString>

#include <optional>

struct HomeWidget;

struct DashboardSummaryLine {
    int count = 0;
    std::optional<QString> line; // never empty

    friend bool operator==(const DashboardSummaryLine&, const DashboardSummaryLine&) = default;
};

// With `cardSubtitle` false the card's own subtitle never stands in for news.
DashboardSummaryLine summaryLineFor(const HomeWidget& widget, bool cardSubtitle = true);
