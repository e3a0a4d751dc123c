#include "utils/studio_theme.h"

#include "utils/json_writer.h"

#include <QFile>

#include <cmath>
#include <optional>

namespace {

struct FontCache {
    QString regularAsset = QLatin1String(StudioTheme::kRegularFontAsset);
    QString mediumAsset = QLatin1String(StudioTheme::kMediumFontAsset);
    std::optional<QHash<int, QString>> urls; // none until the first preload finished
    int loads = 0;
};

FontCache& cache()
{
    static FontCache instance;
    return instance;
}

std::optional<QString> dataUrlOf(const QString& asset)
{
    QFile file(asset);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return std::nullopt;
    return QStringLiteral("data:font/woff2;base64,") + QString::fromLatin1(bytes.toBase64());
}

} // namespace

QString StudioTheme::mode(const StudioThemeColors& colors)
{
    return colors.dark ? QStringLiteral("dark") : QStringLiteral("light");
}

QString StudioTheme::hex(const QColor& color)
{
    const QString argb = QStringLiteral("%1").arg(color.rgba(), 8, 16, QLatin1Char('0')).toUpper();
    return QLatin1Char('#') + argb.mid(2) + argb.left(2);
}

QColor StudioTheme::withAlpha(const QColor& color, double alpha)
{
    QColor result = color;
    result.setAlpha(int(std::floor(alpha * 255.0 + 0.5)));
    return result;
}

OrderedJsonObject StudioTheme::tokens(const StudioThemeColors& c)
{
    const QColor accent = QColor::fromRgba(0xFFD97548);
    const QColor danger = QColor::fromRgba(0xFFE53E3E);
    OrderedJsonObject map;
    map.insert("ground", hex(c.ground));
    map.insert("surface", hex(c.surface));
    map.insert("raised", hex(c.raised));
    map.insert("paper", hex(c.paper));
    map.insert("inkPrimary", hex(c.inkPrimary));
    map.insert("inkSecondary", hex(c.inkSecondary));
    map.insert("inkTertiary", hex(c.inkTertiary));
    map.insert("hairline", hex(c.hairline));
    map.insert("divider", hex(c.divider));
    map.insert("ridge", hex(c.ridge));
    map.insert("tint", hex(withAlpha(c.inkPrimary, c.dark ? 0.10 : 0.05)));
    map.insert("selected", hex(withAlpha(c.inkPrimary, c.dark ? 0.12 : 0.07)));
    map.insert("accent", hex(accent));
    map.insert("accentTint", hex(QColor::fromRgba(0x1FD97548)));
    map.insert("accentOn", hex(QColor::fromRgba(0xFFF5F8FA)));
    map.insert("sunStart", hex(QColor::fromRgba(0xFFF0A040)));
    map.insert("sunEnd", hex(accent));
    map.insert("danger", hex(danger));
    map.insert("dangerTint", hex(withAlpha(danger, 0.12)));
    map.insert("dangerBorder", hex(withAlpha(danger, 0.4)));
    map.insert("radiusS", 6);
    map.insert("radiusM", 8);
    map.insert("radiusL", 12);
    map.insert("topBar", 56);
    map.insert("rail", 72);
    map.insert("flyout", 360);
    map.insert("control", 40);
    map.insert("bottomBar", 40);
    map.insert("hairlineWidth", 1);
    map.insert("fontFamily", QLatin1String(kFontFamily));
    const QHash<int, QString> fonts = fontDataUrls();
    if (fonts.contains(400))
        map.insert("fontFaceUrl", fonts.value(400));
    if (fonts.contains(500))
        map.insert("fontFaceUrlMedium", fonts.value(500));
    map.insert("baseSize", 14);
    map.insert("labelSize", 12);
    return map;
}

OrderedJsonObject StudioTheme::theme(const StudioThemeColors& colors)
{
    OrderedJsonObject payload;
    payload.insert("mode", mode(colors));
    payload.insert("tokens", tokens(colors));
    return payload;
}

QCoro::Task<void> StudioTheme::preloadFonts()
{
    // The assets are read in one go on the calling turn, so a preload never waits on another one and
    // every later call finds the cache filled.
    FontCache& fonts = cache();
    if (fonts.urls)
        co_return;
    ++fonts.loads;
    QHash<int, QString> urls;
    if (const std::optional<QString> regular = dataUrlOf(fonts.regularAsset))
        urls.insert(400, *regular);
    if (const std::optional<QString> medium = dataUrlOf(fonts.mediumAsset))
        urls.insert(500, *medium);
    fonts.urls = urls;
    co_return;
}

QHash<int, QString> StudioTheme::fontDataUrls()
{
    return cache().urls.value_or(QHash<int, QString>());
}

void StudioTheme::resetForTests(const QString& regularAsset, const QString& mediumAsset)
{
    FontCache& fonts = cache();
    fonts = FontCache {};
    fonts.regularAsset = regularAsset;
    fonts.mediumAsset = mediumAsset;
}

int StudioTheme::fontLoadsForTests()
{
    return cache().loads;
}
