// Lookups that turn server-sent keys into visuals: action glyphs of the icon font, provider icon assets
// and a stable strip colour for any identifier.
#pragma once

#include <QChar>
#include <QColor>
#include <QString>

#include <optional>

class QFont;
class QPainter;
class QRectF;

class AppIcons {
public:
    AppIcons() = delete;

    static constexpr char16_t kFallbackGlyph = 0xE345;
    // Glyphs the base controls use.
    static constexpr char16_t kCheck = 0xE06C;
    static constexpr char16_t kClose = 0xE1B2;
    static constexpr char16_t kInfo = 0xE0F9;
    static constexpr char16_t kAlert = 0xE193;
    static constexpr char16_t kMail = 0xE10F;
    static constexpr char16_t kChevronDown = 0xE06D;

    // The glyph for an action icon key (exact, case-sensitive match); any other key gives U+E345.
    static QChar forActionIconKey(const QString& key);

    // The icon font at `pixelSize`.
    static QFont glyphFont(qreal pixelSize);
    // Draws `glyph` centred in `box` at `pixelSize` in `color`.
    static void paintGlyph(QPainter& painter, const QRectF& box, QChar glyph, qreal pixelSize, const QColor& color);
};

// The asset path ("assets/icons/...svg") for a provider or connector name (case-insensitive); `fallback`
// when the name is absent, empty or unknown.
std::optional<QString> providerIconAsset(const std::optional<QString>& name, const std::optional<QString>& fallback = std::nullopt);

// The Qt resource path of an asset path ("assets/icons/x.svg" -> ":/assets/icons/x.svg").
QString assetResourcePath(const QString& assetPath);

// Paints the single-colour SVG asset ("assets/icons/x.svg") into `box` in `color`; nothing for a missing
// or unreadable asset.
void paintTintedAsset(QPainter& painter, const QRectF& box, const QString& assetPath, const QColor& color);

// h = (h × 31 + code point) AND 0x7FFFFFFF over the text's code points (paired surrogates joined).
int stripPaletteHash(const QString& text);
// One of twelve colours, the same for the same identifier on every device and in every run.
QColor stripColorFor(const QString& identifier);
