#include "theme/color_math.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace ColorMath {

int alphaByte(qreal fraction)
{
    const qreal scaled = fraction * 255.0;
    const auto rounded = static_cast<int>(scaled < 0 ? -std::floor(-scaled + 0.5) : std::floor(scaled + 0.5));
    return std::clamp(rounded, 0, 255);
}

QColor withAlpha(const QColor& color, qreal fraction)
{
    QColor out = color.toRgb();
    out.setAlpha(alphaByte(fraction));
    return out;
}

QColor lerp(const QColor& a, const QColor& b, qreal t)
{
    const auto channel = [t](int x, int y) {
        return std::clamp(static_cast<int>(std::lround(x + (y - x) * t)), 0, 255);
    };
    const QColor ra = a.toRgb();
    const QColor rb = b.toRgb();
    return QColor(channel(ra.red(), rb.red()), channel(ra.green(), rb.green()), channel(ra.blue(), rb.blue()),
                  channel(ra.alpha(), rb.alpha()));
}

QColor compositeOver(const QColor& top, const QColor& ground)
{
    const qreal at = top.alphaF();
    const qreal ag = ground.alphaF();
    const qreal out = at + ag * (1 - at);
    if (out <= 0)
        return QColor(0, 0, 0, 0);
    const auto channel = [&](int t, int g) {
        return std::clamp(static_cast<int>(std::lround((t * at + g * ag * (1 - at)) / out)), 0, 255);
    };
    const QColor t = top.toRgb();
    const QColor g = ground.toRgb();
    return QColor(channel(t.red(), g.red()), channel(t.green(), g.green()), channel(t.blue(), g.blue()),
                  alphaByte(out));
}

QColor adaptForDark(const QColor& color)
{
    // Our own HSL round trip on reals: QColor's HSL keeps whole numbers and drifts by a unit or two.
    const QColor rgb = color.toRgb();
    const qreal r = rgb.redF(), g = rgb.greenF(), b = rgb.blueF();
    const qreal maxC = std::max({ r, g, b });
    const qreal minC = std::min({ r, g, b });
    const qreal delta = maxC - minC;
    qreal hue = 0;
    if (delta > 0) {
        if (maxC == r)
            hue = 60.0 * std::fmod((g - b) / delta, 6.0);
        else if (maxC == g)
            hue = 60.0 * ((b - r) / delta + 2);
        else
            hue = 60.0 * ((r - g) / delta + 4);
    }
    if (hue < 0)
        hue += 360;
    qreal lightness = (maxC + minC) / 2;
    qreal saturation = (lightness == 0 || lightness == 1) ? 0 : delta / (1 - std::fabs(2 * lightness - 1));
    saturation = std::clamp(saturation, 0.0, 1.0);

    if (lightness < 0.25) {
        lightness = 1 - lightness;
    } else {
        saturation = std::clamp(saturation * 0.8, 0.0, 1.0);
        lightness = std::clamp(lightness + 0.15, 0.0, 0.9);
    }

    const qreal chroma = (1 - std::fabs(2 * lightness - 1)) * saturation;
    const qreal secondary = chroma * (1 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1));
    const qreal match = lightness - chroma / 2;
    qreal rr = 0, gg = 0, bb = 0;
    if (hue < 60) { rr = chroma; gg = secondary; }
    else if (hue < 120) { rr = secondary; gg = chroma; }
    else if (hue < 180) { gg = chroma; bb = secondary; }
    else if (hue < 240) { gg = secondary; bb = chroma; }
    else if (hue < 300) { rr = secondary; bb = chroma; }
    else { rr = chroma; bb = secondary; }
    const auto to8 = [](qreal v) { return std::clamp(static_cast<int>(std::lround(v * 255.0)), 0, 255); };
    return QColor(to8(rr + match), to8(gg + match), to8(bb + match), rgb.alpha());
}

QString hex(const QColor& color)
{
    return QStringLiteral("0x%1").arg(color.rgba(), 8, 16, QLatin1Char('0')).toUpper().replace(QStringLiteral("0X"), QStringLiteral("0x"));
}

} // namespace ColorMath
