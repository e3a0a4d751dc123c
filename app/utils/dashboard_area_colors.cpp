#include "utils/dashboard_area_colors.h"

#include "models/home_widget.h"
#include "state/dashboard_area_registry.h"
#include "toolkit/value_notifier.h"

#include <QRegularExpression>

namespace {

QMap<QString, QString>& dashboardAreaColorsOwn()
{
    static QMap<QString, QString> colors;
    return colors;
}

void dashboardAreaColorsRaise()
{
    ValueNotifier<int>& revision = DashboardSectionColors::revision();
    revision.setValue(revision.value() + 1);
}

} // namespace

ValueNotifier<int>& DashboardSectionColors::revision()
{
    static auto* notifier = new ValueNotifier<int>(0);
    return *notifier;
}

QMap<QString, QString> DashboardSectionColors::own() { return dashboardAreaColorsOwn(); }

void DashboardSectionColors::setOwn(const QMap<QString, QString>& colors)
{
    if (colors == dashboardAreaColorsOwn())
        return;
    dashboardAreaColorsOwn() = colors;
    dashboardAreaColorsRaise();
}

std::optional<QString> DashboardSectionColors::ownHexFor(const QString& areaKey)
{
    const auto& colors = dashboardAreaColorsOwn();
    const auto it = colors.constFind(areaKey);
    if (it == colors.constEnd())
        return std::nullopt;
    return it.value();
}

void DashboardSectionColors::standardChanged() { dashboardAreaColorsRaise(); }

std::optional<QColor> dashboardParseHex(const std::optional<QString>& text)
{
    static const QRegularExpression pattern(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    if (!text || !pattern.match(*text).hasMatch())
        return std::nullopt;
    const uint rgb = text->mid(1).toUInt(nullptr, 16);
    return QColor::fromRgb(qRgb(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)));
}

QString dashboardColorHex(const QColor& color)
{
    return QStringLiteral("#%1").arg(color.rgba() & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

QColor dashboardSectionStandardColor(const QString& areaKey)
{
    static const QColor neutral = *dashboardParseHex(QString::fromLatin1(dashboard_areas::kSystemColor));
    if (areaKey == QLatin1String(dashboard_areas::kSystemKey))
        return neutral;
    return dashboardParseHex(DashboardAreaRegistry::colorHexFor(areaKey)).value_or(neutral);
}

QColor dashboardSectionColor(const QString& areaKey)
{
    if (const auto own = dashboardParseHex(DashboardSectionColors::ownHexFor(areaKey)))
        return *own;
    return dashboardSectionStandardColor(areaKey);
}

QColor dashboardAreaColor(const std::optional<QString>& areaKey)
{
    if (!areaKey || areaKey->isEmpty())
        return dashboardSectionColor(QString::fromLatin1(dashboard_areas::kSystemKey));
    return dashboardSectionColor(*areaKey);
}

QList<HomeWidget> applyAreaColors(const QList<HomeWidget>& cards)
{
    QList<HomeWidget> result;
    result.reserve(cards.size());
    for (const HomeWidget& card : cards) {
        const QJsonValue key = card.metadata ? card.metadata->value(widget_meta::areaKey) : QJsonValue();
        const QString area = key.isString() && !key.toString().isEmpty() ? key.toString()
                                                                         : QString::fromLatin1(dashboard_areas::kSystemKey);
        const QColor color = dashboardSectionColor(area);
        if (color == card.color)
            result.append(card);
        else
            result.append(card.copyWith({.color = color}));
    }
    return result;
}
