#include "widgets/audio/audio_clock.h"

#include <QStringList>

#include <cmath>

namespace AudioClock {

QString formatClock(qint64 ms, bool tenths)
{
    const qint64 t = std::llround(double(ms) / 100.0);
    const qint64 seconds = t / 10;
    const qint64 minutes = seconds / 60;
    const qint64 s = seconds % 60;
    QString text = QString::number(minutes) + QLatin1Char(':') + QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    if (tenths)
        text += QLatin1Char('.') + QString::number(t % 10);
    return text;
}

std::optional<qint64> parseClock(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QStringList parts = trimmed.split(QLatin1Char(':'));
    if (parts.size() >= 3)
        return std::nullopt;
    qint64 minutes = 0;
    if (parts.size() == 2) {
        bool ok = false;
        minutes = parts.first().trimmed().toLongLong(&ok);
        if (!ok || minutes < 0)
            return std::nullopt;
    }
    bool ok = false;
    const QString secondsText = parts.last().trimmed();
    const double seconds = secondsText.toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < 0 || secondsText.startsWith(QLatin1Char('-')))
        return std::nullopt;
    return qint64(std::llround((double(minutes) * 60.0 + seconds) * 1000.0));
}

} // namespace AudioClock
