// The colours of the dashboard's areas: each area has a standard colour (the area list's, else the
// built-in one), the user may give an area's section a colour of their own, and cards without an area
// belong to the section "system" ("Others", "#201C16"). Colour texts are exactly "#" and six hex digits;
// anything else is ignored and the standard (or the neutral) colour shows. The colour functions never fail.
//
// `DashboardSectionColors` holds the user's own colours for the process; its `revision()` rises by one on
// every change of the own colours or of the standard palette (the orchestrator recolours its cards on it).
#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

template <typename T>
class ValueNotifier;
struct HomeWidget;

namespace dashboard_areas {
inline constexpr const char* kSystemKey = "system";
inline constexpr const char* kSystemLabel = "Others";
inline constexpr const char* kSystemColor = "#201C16";
} // namespace dashboard_areas

class DashboardSectionColors {
public:
    DashboardSectionColors() = delete;

    static ValueNotifier<int>& revision();
    static QMap<QString, QString> own();
    // Replaces the own colours and raises the revision, only when the map differs by content.
    static void setOwn(const QMap<QString, QString>& colors);
    static std::optional<QString> ownHexFor(const QString& areaKey);
    // The standard palette changed (the area list was replaced).
    static void standardChanged();
};

// An opaque colour for "#RRGGBB" (either case), else none.
std::optional<QColor> dashboardParseHex(const std::optional<QString>& text);
// "#" and the six upper-case hex digits of the colour's red, green and blue (alpha dropped).
QString dashboardColorHex(const QColor& color);
// "system": the neutral colour; else the area list's colour for the key, else the neutral colour.
QColor dashboardSectionStandardColor(const QString& areaKey);
// The user's own valid colour of the section, else the standard colour.
QColor dashboardSectionColor(const QString& areaKey);
// As dashboardSectionColor, a missing or empty key counting as "system".
QColor dashboardAreaColor(const std::optional<QString>& areaKey);
// The cards in order, each in the colour of its `areaKey` metadata section; only the colour changes.
QList<HomeWidget> applyAreaColors(const QList<HomeWidget>& cards);
