#include "widgets/chat/viz_block.h"

#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace VizRead {

namespace {

// Qt's JSON reader keeps 12.0 as the integer 12. So that a real written with a point still reads as a real,
// the body's number lexemes that carry a fraction or an exponent are handed over as strings behind this
// mark (a noncharacter, never meant for interchange) and read back as numbers by the readers below.
constexpr char16_t kVizRealMark = 0xFDD0;

std::optional<double> vizMarkedReal(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (text.size() < 2 || text.at(0) != QChar(kVizRealMark))
        return std::nullopt;
    bool ok = false;
    const double number = text.mid(1).toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace

std::optional<QString> text(const QJsonValue& value)
{
    if (const std::optional<double> real = vizMarkedReal(value)) {
        QString written = QString::fromLatin1(json::formatNumber(*real));
        // A whole real keeps its point, as it was written: 12.0 is not 12.
        if (*real == std::floor(*real) && std::abs(*real) < 1e21)
            written += QStringLiteral(".0");
        return written;
    }
    if (value.isString()) {
        const QString trimmed = value.toString().trimmed();
        if (trimmed.isEmpty())
            return std::nullopt;
        return trimmed;
    }
    if (value.isDouble()) {
        const QVariant variant = value.toVariant();
        if (variant.typeId() == QMetaType::LongLong || variant.typeId() == QMetaType::Int)
            return QString::number(variant.toLongLong());
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return std::nullopt;
        return QString::fromLatin1(json::formatNumber(number));
    }
    return std::nullopt;
}

std::optional<double> number(const QJsonValue& value)
{
    if (const std::optional<double> real = vizMarkedReal(value))
        return real;
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

ElegantTone tone(const QJsonValue& value)
{
    if (!value.isString())
        return ElegantTone::neutral;
    const QString word = value.toString().toLower();
    if (word == QLatin1StringView("warning") || word == QLatin1StringView("warn"))
        return ElegantTone::warning;
    if (word == QLatin1StringView("critical"))
        return ElegantTone::critical;
    return ElegantTone::neutral;
}

} // namespace VizRead

namespace {

std::optional<QString> vizRoute(const QJsonObject& object)
{
    if (std::optional<QString> route = VizRead::text(object.value(QLatin1StringView("route"))))
        return route;
    return VizRead::text(object.value(QLatin1StringView("url")));
}

std::optional<QString> vizSecureImage(const QJsonObject& object)
{
    std::optional<QString> image = VizRead::text(object.value(QLatin1StringView("image")));
    if (image && image->startsWith(QLatin1StringView("https://")))
        return image;
    return std::nullopt;
}

// Reads the objects of an array into records until `max` are held; `read` gives a record, nothing to skip
// the element, or sets `reject` to refuse the whole block.
template <typename Record, typename Read>
std::optional<QList<Record>> vizReadArray(const QJsonValue& json, int max, Read read)
{
    if (!json.isArray())
        return std::nullopt;
    QList<Record> out;
    const QJsonArray array = json.toArray();
    for (const QJsonValue& element : array) {
        if (out.size() >= max)
            break;
        if (!element.isObject())
            continue;
        bool reject = false;
        std::optional<Record> record = read(element.toObject(), reject);
        if (reject)
            return std::nullopt;
        if (record)
            out.append(std::move(*record));
    }
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

} // namespace

std::optional<VizStats> VizStats::fromJson(const QJsonValue& json)
{
    auto stats = vizReadArray<VizStat>(json, kMax, [](const QJsonObject& o, bool&) -> std::optional<VizStat> {
        std::optional<QString> label = VizRead::text(o.value(QLatin1StringView("label")));
        std::optional<QString> value = VizRead::text(o.value(QLatin1StringView("value")));
        if (!label || !value)
            return std::nullopt;
        return VizStat { *label, *value, VizRead::text(o.value(QLatin1StringView("delta"))),
            VizRead::tone(o.value(QLatin1StringView("tone"))), vizRoute(o) };
    });
    if (!stats)
        return std::nullopt;
    return VizStats { *stats };
}

std::optional<VizTrend> VizTrend::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject o = json.toObject();
    const QJsonValue points = o.value(QLatin1StringView("points"));
    if (!points.isArray())
        return std::nullopt;
    QList<double> values;
    for (const QJsonValue& point : points.toArray()) {
        const std::optional<double> number = VizRead::number(point);
        if (!number)
            return std::nullopt;
        values.append(*number);
    }
    if (values.size() < 2)
        return std::nullopt;
    if (values.size() > kMaxPoints)
        values = values.mid(values.size() - kMaxPoints);
    return VizTrend { values, VizRead::text(o.value(QLatin1StringView("label"))),
        VizRead::text(o.value(QLatin1StringView("latest"))), VizRead::text(o.value(QLatin1StringView("unit"))) };
}

std::optional<VizBars> VizBars::fromJson(const QJsonValue& json)
{
    auto bars = vizReadArray<VizBar>(json, kMax, [](const QJsonObject& o, bool& reject) -> std::optional<VizBar> {
        std::optional<QString> label = VizRead::text(o.value(QLatin1StringView("label")));
        std::optional<double> value = VizRead::number(o.value(QLatin1StringView("value")));
        if (!label || !value)
            return std::nullopt;
        if (*value < 0) {
            reject = true;
            return std::nullopt;
        }
        std::optional<QString> display = VizRead::text(o.value(QLatin1StringView("display")));
        if (!display)
            display = VizRead::text(o.value(QLatin1StringView("value")));
        return VizBar { *label, *value, display.value_or(QString()) };
    });
    if (!bars)
        return std::nullopt;
    return VizBars { *bars };
}

std::optional<VizMeter> VizMeter::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject o = json.toObject();
    const std::optional<QString> label = VizRead::text(o.value(QLatin1StringView("label")));
    const std::optional<double> value = VizRead::number(o.value(QLatin1StringView("value")));
    if (!label || !value)
        return std::nullopt;
    const double max = VizRead::number(o.value(QLatin1StringView("max"))).value_or(100);
    if (max <= 0)
        return std::nullopt;
    const double ratio = std::clamp(*value / max, 0.0, 1.0);
    std::optional<QString> display = VizRead::text(o.value(QLatin1StringView("display")));
    if (!display) {
        // std::round takes halves away from zero.
        display = QString::number(qint64(std::round(ratio * 100))) + QLatin1Char('%');
    }
    return VizMeter { *label, ratio, *display, VizRead::tone(o.value(QLatin1StringView("tone"))) };
}

std::optional<VizSources> VizSources::fromJson(const QJsonValue& json)
{
    auto sources = vizReadArray<VizSource>(json, kMax, [](const QJsonObject& o, bool&) -> std::optional<VizSource> {
        std::optional<QString> title = VizRead::text(o.value(QLatin1StringView("title")));
        if (!title)
            return std::nullopt;
        return VizSource { *title, VizRead::text(o.value(QLatin1StringView("source"))),
            VizRead::text(o.value(QLatin1StringView("date"))), vizRoute(o), vizSecureImage(o) };
    });
    if (!sources)
        return std::nullopt;
    return VizSources { *sources };
}

std::optional<VizImages> VizImages::fromJson(const QJsonValue& json)
{
    auto images = vizReadArray<VizImage>(json, kMax, [](const QJsonObject& o, bool&) -> std::optional<VizImage> {
        std::optional<QString> image = vizSecureImage(o);
        std::optional<QString> title = VizRead::text(o.value(QLatin1StringView("title")));
        if (!image || !title)
            return std::nullopt;
        return VizImage { *image, *title, VizRead::text(o.value(QLatin1StringView("source"))), vizRoute(o) };
    });
    if (!images)
        return std::nullopt;
    return VizImages { *images };
}

namespace {

// The body with every number lexeme that has a fraction or an exponent turned into a marked string.
QString vizMarkReals(const QString& body)
{
    QString out;
    out.reserve(body.size() + 16);
    bool inString = false;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (inString) {
            out.append(c);
            if (c == QLatin1Char('\\') && i + 1 < body.size())
                out.append(body.at(++i));
            else if (c == QLatin1Char('"'))
                inString = false;
            continue;
        }
        if (c == QLatin1Char('"')) {
            inString = true;
            out.append(c);
            continue;
        }
        if (c != QLatin1Char('-') && !c.isDigit()) {
            out.append(c);
            continue;
        }
        qsizetype end = i + 1;
        bool real = false;
        while (end < body.size()) {
            const QChar d = body.at(end);
            if (d.isDigit()) {
            } else if (d == QLatin1Char('.') || d == QLatin1Char('e') || d == QLatin1Char('E')) {
                real = true;
            } else if ((d == QLatin1Char('+') || d == QLatin1Char('-')) && real
                && (body.at(end - 1) == QLatin1Char('e') || body.at(end - 1) == QLatin1Char('E'))) {
            } else {
                break;
            }
            ++end;
        }
        const QString lexeme = body.mid(i, end - i);
        bool ok = false;
        lexeme.toDouble(&ok);
        if (real && ok)
            out.append(QLatin1Char('"') + QChar(VizRead::kVizRealMark) + lexeme + QLatin1Char('"'));
        else
            out.append(lexeme);
        i = end - 1;
    }
    return out;
}

template <typename Kind>
std::optional<VizBlock> vizWrap(std::optional<Kind> kind)
{
    if (!kind)
        return std::nullopt;
    return VizBlock { std::move(*kind) };
}

} // namespace

std::optional<VizBlock> VizBlock::tryParse(const QString& kind, const QString& body)
{
    static const QStringList known { QStringLiteral("stats"), QStringLiteral("trend"), QStringLiteral("bars"),
        QStringLiteral("meter"), QStringLiteral("sources"), QStringLiteral("images") };
    if (!known.contains(kind))
        return std::nullopt;
    QJsonParseError error;
    // Qt reads only arrays and objects at the top; a scalar body gives no block of any kind anyway.
    const QJsonDocument document = QJsonDocument::fromJson(vizMarkReals(body).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || document.isNull())
        return std::nullopt;
    const QJsonValue json = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    if (kind == QLatin1StringView("stats"))
        return vizWrap(VizStats::fromJson(json));
    if (kind == QLatin1StringView("trend"))
        return vizWrap(VizTrend::fromJson(json));
    if (kind == QLatin1StringView("bars"))
        return vizWrap(VizBars::fromJson(json));
    if (kind == QLatin1StringView("meter"))
        return vizWrap(VizMeter::fromJson(json));
    if (kind == QLatin1StringView("sources"))
        return vizWrap(VizSources::fromJson(json));
    return vizWrap(VizImages::fromJson(json));
}

namespace {

QString vizFenceLine(const QString& line)
{
    QString out = line;
    out.remove(QChar(0x200B));
    out.remove(QChar(0x200C));
    out.remove(QChar(0x200D));
    out.remove(QChar(0xFEFF));
    return out;
}

} // namespace

QList<VizMarkdownSegment> vizMarkdownSegments(const QString& markdown)
{
    static const QRegularExpression opening(QStringLiteral("^ {0,3}(`{3,})viz:([a-z]+)[ \\t]*$"));
    static const QRegularExpression codeFence(QStringLiteral("^ {0,3}(`{3,}|~{3,})"));
    QList<VizMarkdownSegment> out;
    if (markdown.isEmpty())
        return out;
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    QStringList plain;
    auto flush = [&] {
        if (!plain.isEmpty())
            out.append(VizMarkdownSegment { plain.join(QLatin1Char('\n')), std::nullopt });
        plain.clear();
    };
    // The fence of the code block the scan is inside: its character and length (none outside).
    QChar codeChar;
    qsizetype codeLength = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (codeLength > 0) {
            plain.append(line);
            const QRegularExpressionMatch close = codeFence.match(line);
            if (close.hasMatch() && close.captured(1).at(0) == codeChar && close.captured(1).size() >= codeLength
                && line.mid(close.capturedEnd(1)).trimmed().isEmpty())
                codeLength = 0;
            continue;
        }
        const QRegularExpressionMatch open = opening.match(vizFenceLine(line));
        if (open.hasMatch()) {
            const qsizetype run = open.captured(1).size();
            const QRegularExpression closing(QStringLiteral("^ {0,3}`{%1,}[ \\t]*$").arg(run));
            qsizetype end = -1;
            for (qsizetype j = i + 1; j < lines.size(); ++j) {
                if (closing.match(vizFenceLine(lines[j])).hasMatch()) {
                    end = j;
                    break;
                }
            }
            if (end >= 0) {
                const QString body = lines.mid(i + 1, end - i - 1).join(QLatin1Char('\n'));
                if (std::optional<VizBlock> block = VizBlock::tryParse(open.captured(2), body)) {
                    flush();
                    out.append(VizMarkdownSegment { QString(), std::move(block) });
                    i = end;
                    continue;
                }
                // No block: the fenced lines stay, rendered as the code block they are.
                for (qsizetype j = i; j <= end; ++j)
                    plain.append(lines[j]);
                i = end;
                continue;
            }
        }
        const QRegularExpressionMatch fence = codeFence.match(line);
        if (fence.hasMatch()) {
            const QString run = fence.captured(1);
            // A backtick fence's info string holds no backtick.
            if (run.at(0) == QLatin1Char('~') || !line.mid(fence.capturedEnd(1)).contains(QLatin1Char('`'))) {
                codeChar = run.at(0);
                codeLength = run.size();
            }
        }
        plain.append(line);
    }
    flush();
    return out;
}

bool hasVizBlocks(const QString& markdown)
{
    if (!markdown.contains(QLatin1StringView("viz:")))
        return false;
    for (const VizMarkdownSegment& segment : vizMarkdownSegments(markdown)) {
        if (segment.block)
            return true;
    }
    return false;
}
