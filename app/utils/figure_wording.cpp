#include "utils/figure_wording.h"

#include "utils/currency_symbol.h"

#include <QLocale>
#include <QRegularExpression>

#include <array>
#include <cmath>

namespace {

const QString kFigureMinus = QStringLiteral("\u2212");
const QString kFigureMissing = QStringLiteral("\u2014");

struct FigureUnit {
    double value;
    const char* suffix;
};

using FigureUnits = std::array<FigureUnit, 3>;

const FigureUnits& figureUnits(NumberSystem system)
{
    static const FigureUnits indian = { { { 1e7, "Cr" }, { 1e5, "L" }, { 1e3, "K" } } };
    static const FigureUnits international = { { { 1e9, "Bn" }, { 1e6, "Mn" }, { 1e3, "K" } } };
    return system == NumberSystem::indian ? indian : international;
}

// Digits of a whole, non-negative number of any size.
QString figureDigits(double wholeValue)
{
    return QString::number(wholeValue, 'f', 0);
}

QString figureGroupDigits(const QString& digits, NumberSystem system)
{
    if (digits.size() <= 3)
        return digits;
    if (system == NumberSystem::international) {
        QString out;
        const qsizetype n = digits.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                out += QLatin1Char(',');
            out += digits.at(i);
        }
        return out;
    }
    const QString tail = digits.right(3);
    QString rest = digits.left(digits.size() - 3);
    QStringList pieces;
    while (rest.size() > 2) {
        pieces.prepend(rest.right(2));
        rest.chop(2);
    }
    pieces.prepend(rest);
    return pieces.join(QLatin1Char(',')) + QLatin1Char(',') + tail;
}

QString figureThreeSignificant(double x)
{
    const int wholeDigits = x < 1 ? 1 : int(figureDigits(std::floor(x)).size());
    const int decimals = std::clamp(3 - wholeDigits, 0, 2);
    QString text = QString::number(x, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        static const QRegularExpression trailing(QStringLiteral("\\.?0+$"));
        text.replace(trailing, QString());
    }
    return text;
}

QString figureCompact(NumberSystem system, double x)
{
    const FigureUnits& units = figureUnits(system);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const FigureUnit& unit = units[i];
        if (unit.value > x)
            continue;
        const QString text = figureThreeSignificant(x / unit.value);
        if (i > 0 && text.toDouble() * unit.value >= units[i - 1].value) {
            const FigureUnit& larger = units[i - 1];
            return figureThreeSignificant(x / larger.value) + QLatin1String(larger.suffix);
        }
        return text + QLatin1String(unit.suffix);
    }
    return figureGroupDigits(figureDigits(std::round(x)), NumberSystem::international);
}

QString figureSymbol(const std::optional<QString>& currency)
{
    static const QRegularExpression code(QStringLiteral("^[A-Z]+$"));
    const QString symbol = currencySymbol(currency);
    return code.match(symbol).hasMatch() ? symbol + QLatin1Char(' ') : symbol;
}

// Rounded whole figure with its sign apart: compact or exact grouping as asked.
QString figureWhole(double value, const QString& symbol, NumberSystem system, bool compact)
{
    const double rounded = std::round(value);
    const QString sign = rounded < 0 ? kFigureMinus : QString();
    const double magnitude = std::fabs(rounded);
    if (!compact || magnitude <= 9999)
        return sign + symbol + figureGroupDigits(figureDigits(magnitude), system);
    return sign + symbol + figureCompact(system, magnitude);
}

} // namespace

NumberSystem operatorNumberSystem()
{
    return QLocale().territory() == QLocale::India ? NumberSystem::indian : NumberSystem::international;
}

NumberSystem numberSystemFor(const std::optional<QString>& currency)
{
    if (currency && currency->toUpper() == QLatin1String("INR"))
        return NumberSystem::indian;
    return operatorNumberSystem();
}

QString groupThousands(qint64 n)
{
    const QString digits = QString::number(n).remove(QLatin1Char('-'));
    return (n < 0 ? kFigureMinus : QString()) + figureGroupDigits(digits, NumberSystem::international);
}

QString formatMoneyCompact(const std::optional<double>& amount, const std::optional<QString>& currency)
{
    if (!amount)
        return kFigureMissing;
    return figureWhole(*amount, figureSymbol(currency), numberSystemFor(currency), true);
}

QString formatMoneyExact(const std::optional<double>& amount, const std::optional<QString>& currency, int decimals)
{
    if (!amount)
        return kFigureMissing;
    const QString symbol = figureSymbol(currency);
    const NumberSystem system = numberSystemFor(currency);
    if (decimals < 1)
        return figureWhole(*amount, symbol, system, false);
    const QString fixed = QString::number(std::fabs(*amount), 'f', decimals);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? fixed : fixed.left(point);
    const QString fraction = point < 0 ? QString() : fixed.mid(point);
    bool nonZero = false;
    for (const QChar c : fixed)
        nonZero = nonZero || (c.isDigit() && c != QLatin1Char('0'));
    const QString sign = (*amount < 0 && nonZero) ? kFigureMinus : QString();
    return sign + symbol + figureGroupDigits(whole, system) + fraction;
}

QString formatCountCompact(const std::optional<double>& n)
{
    if (!n)
        return kFigureMissing;
    return figureWhole(*n, QString(), operatorNumberSystem(), true);
}

QString formatCountExact(const std::optional<double>& n)
{
    if (!n)
        return kFigureMissing;
    return figureWhole(*n, QString(), operatorNumberSystem(), false);
}

QString formatRelativeTime(const std::optional<QDateTime>& t, const QDateTime& now)
{
    if (!t)
        return QStringLiteral("Never");
    const qint64 seconds = t->msecsTo(now) / 1000;
    if (seconds < 60)
        return seconds < 10 ? QStringLiteral("just now") : QStringLiteral("%1s ago").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1m ago").arg(seconds / 60);
    if (seconds < 86400)
        return QStringLiteral("%1h ago").arg(seconds / 3600);
    const qint64 days = seconds / 86400;
    if (days < 30)
        return QStringLiteral("%1d ago").arg(days);
    if (days >= 365)
        return QStringLiteral("%1y ago").arg(days / 365);
    return QStringLiteral("%1mo ago").arg(days / 30);
}

QString formatRelativeTime(const std::optional<QDateTime>& t)
{
    return formatRelativeTime(t, QDateTime::currentDateTimeUtc());
}
