#include "widgets/chat/content_message_parse.h"
#include "toolkit/log_categories.h"

#include "platform/url_launcher.h"
#include "theme/orlo_tokens.h"
#include "utils/exception_text.h"
#include "utils/json_read.h"
#include "utils/json_writer.h"
#include "utils/outbound_link.h"

#include <QDebug>
#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

namespace {

using RX = QRegularExpression;

const RX& contentParseLeadMarker()
{
    static const RX rx(QStringLiteral(R"(^\*\*(News Article Added|Tweet Added|YouTube Video Added)\*\*\s*\n*)"));
    return rx;
}

const RX& contentParseRx(const char* pattern)
{
    // One compiled expression per pattern literal; all markers ignore letter case.
    static QHash<const char*, RX> cache;
    auto it = cache.find(pattern);
    if (it == cache.end())
        it = cache.insert(pattern, RX(QString::fromUtf8(pattern), RX::CaseInsensitiveOption));
    return *it;
}

const char* const kContentSourceLine = R"(^\*\*Source\*\*:?\s*(.+)$)";
const char* const kContentTweetFromLine = R"(^\*\*Tweet from @([\w_.-]+)\*\*)";
const char* const kContentWhyLine = R"(^\*\*Why This Matters\*\*:?\s*(.+)$)";
const char* const kContentContextLine = R"(^\*\*Context\*\*:?\s*(.+)$)";
const char* const kContentRelevanceLine = "^\\*\\*Relevance\\*\\*:?\\s*\\d+\\s*/\\s*10(?:\\s*[-\u2013\u2014]\\s*(.+))?$";
const char* const kContentUrlLine = R"(^\*\*URL\*\*:?\s*(https?:\/\/\S+)$)";

const RX& contentParseBareLink()
{
    static const RX rx(QStringLiteral(R"(^https?:\/\/\S+$)"));
    return rx;
}

std::optional<QString> contentTrimmedText(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString t = value.toString().trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return t;
}

std::optional<QString> contentText(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

bool contentHasValue(const QJsonObject& map, const QString& key)
{
    return map.contains(key) && !map.value(key).isNull() && !map.value(key).isUndefined();
}

// A value as text, for reply-context fields that may come as numbers.
QString contentValueAsText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::fromUtf8(json::formatNumber(value.toDouble()));
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

} // namespace

ExtractedContentData extractContentFromText(const QString& text)
{
    QString rest = text;
    const auto lead = contentParseLeadMarker().match(rest);
    if (lead.hasMatch())
        rest = rest.mid(lead.capturedLength());

    const QStringList lines = rest.split(QLatin1Char('\n'));
    QStringList body;
    QStringList whyParts;
    std::optional<QString> source;
    std::optional<QString> link;
    bool inWhy = false;

    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const QString t = line.trimmed();
        QRegularExpressionMatch m;

        if ((m = contentParseRx(kContentSourceLine).match(t)).hasMatch()) {
            source = m.captured(1).trimmed();
            inWhy = false;
            continue;
        }
        if ((m = contentParseRx(kContentTweetFromLine).match(t)).hasMatch()) {
            if (!source)
                source = QStringLiteral("@") + m.captured(1);
            inWhy = false;
            continue;
        }
        if ((m = contentParseRx(kContentWhyLine).match(t)).hasMatch()
            || (m = contentParseRx(kContentContextLine).match(t)).hasMatch()) {
            whyParts.append(m.captured(1).trimmed());
            inWhy = true;
            continue;
        }
        if ((m = contentParseRx(kContentRelevanceLine).match(t)).hasMatch()) {
            const QString reason = m.captured(1).trimmed();
            if (!reason.isEmpty() && whyParts.isEmpty())
                whyParts.append(reason);
            inWhy = false;
            continue;
        }
        const auto urlLine = contentParseRx(kContentUrlLine).match(t);
        const bool bareLink = contentParseBareLink().match(t).hasMatch();
        if (inWhy && t.isEmpty()) {
            inWhy = false;
            continue;
        }
        if (inWhy && !urlLine.hasMatch() && !bareLink) {
            whyParts.append(t);
            continue;
        }
        inWhy = false;
        if (urlLine.hasMatch()) {
            link = urlLine.captured(1).trimmed();
        } else if (bareLink && i >= lines.size() - 2) {
            if (!link)
                link = t;
        } else {
            body.append(line);
        }
    }

    while (!body.isEmpty() && body.last().trimmed().isEmpty())
        body.removeLast();

    ExtractedContentData out;
    out.content = body.join(QLatin1Char('\n')).trimmed();
    out.sourceName = source;
    out.sourceUrl = link;
    if (!whyParts.isEmpty())
        out.whyThisMatters = whyParts.join(QLatin1Char(' '));
    return out;
}

namespace content_card {

QString formatDate(const QDateTime& at)
{
    if (!at.isValid())
        return {};
    static const char* const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const QDate d = at.date();
    const QTime t = at.time();
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1 %2, %3, %4:%5 %6")
        .arg(QLatin1String(months[d.month() - 1]))
        .arg(d.day())
        .arg(d.year())
        .arg(hour12)
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString formatDate(const QString& isoText)
{
    const auto parsed = json::IsoTimestamp::parse(isoText.trimmed());
    if (!parsed.isValid())
        return {};
    // A text with a zone shows its UTC clock; one without is read as UTC, which keeps the clock as written.
    return formatDate(parsed.utc.toUTC());
}

std::optional<QString> firstMeaningfulLine(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    static const RX hashes(QStringLiteral(R"(^#+\s*)"));
    static const RX leadBold(QStringLiteral(R"(^\*\*)"));
    static const RX trailBold(QStringLiteral(R"(\*\*$)"));
    static const RX label(QStringLiteral(R"(^(Article|Video|News)\s*:\s*)"), RX::CaseInsensitiveOption);
    for (const QString& raw : text->split(QLatin1Char('\n'))) {
        QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        line.remove(hashes);
        line.remove(leadBold);
        line.remove(trailBold);
        line.remove(label);
        line = line.trimmed();
        if (!line.isEmpty())
            return line;
    }
    return std::nullopt;
}

std::optional<QString> legacyTweetText(const QString& content)
{
    static const RX rx(QStringLiteral(R"(^\*\*Tweet from @[\w_.-]+\*\*(?:\s*\([^)]*\))?\s*\n+(.+)$)"),
        RX::CaseInsensitiveOption | RX::DotMatchesEverythingOption);
    const auto m = rx.match(content);
    if (!m.hasMatch())
        return std::nullopt;
    const QString t = m.captured(1).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return t;
}

QString scoreText(double score)
{
    if (score == std::round(score))
        return QString::number(static_cast<qint64>(score)) + QStringLiteral(" / 10");
    return QString::number(score, 'f', 1) + QStringLiteral(" / 10");
}

ContentScoreBand scoreBand(double score)
{
    if (score >= 8)
        return ContentScoreBand::high;
    if (score >= 5)
        return ContentScoreBand::medium;
    return ContentScoreBand::low;
}

QColor scoreForeground(double score, bool dark)
{
    switch (scoreBand(score)) {
    case ContentScoreBand::high: return OrloTokens::color(OrloColor::scoreHighInk, dark);
    case ContentScoreBand::medium: return OrloTokens::color(OrloColor::scoreMediumInk, dark);
    case ContentScoreBand::low: break;
    }
    return OrloTokens::color(OrloColor::scoreLowInk, dark);
}

QColor scoreBackground(double score, bool dark)
{
    switch (scoreBand(score)) {
    case ContentScoreBand::high: return OrloTokens::color(OrloColor::scoreHighFill, dark);
    case ContentScoreBand::medium: return OrloTokens::color(OrloColor::scoreMediumFill, dark);
    case ContentScoreBand::low: break;
    }
    return OrloTokens::color(OrloColor::scoreLowFill, dark);
}

std::optional<ReplyContextText> replyContextText(const QJsonObject& context)
{
    QString author;
    for (const char* key : { "authorHandle", "author_handle", "author" }) {
        if (contentHasValue(context, QString::fromLatin1(key))) {
            author = contentValueAsText(context.value(QString::fromLatin1(key)));
            break;
        }
    }
    QString text;
    if (contentHasValue(context, QStringLiteral("text")))
        text = contentValueAsText(context.value(QStringLiteral("text")));
    else if (contentHasValue(context, QStringLiteral("body")))
        text = contentValueAsText(context.value(QStringLiteral("body")));
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (!author.isEmpty() && !author.startsWith(QLatin1Char('@')))
        author.prepend(QLatin1Char('@'));
    return ReplyContextText { author, text };
}

bool isExternallyLaunchable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1StringView("http") || scheme == QLatin1StringView("https")
        || scheme == QLatin1StringView("mailto");
}

void launch(const QString& link)
{
    const auto url = parseWebAddress(withUtmSource(link));
    if (!url)
        return;
    if (!isExternallyLaunchable(*url)) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ContentMessage] refused to launch a link of scheme ") + url->scheme();
        return;
    }
    try {
        UrlLauncher::open(*url);
    } catch (...) {
        // Nothing is shown to the user for a link that does not open.
        qCDebug(lcChat).noquote() << QStringLiteral("[ContentMessage] link open failed: ") + exceptionText(std::current_exception());
    }
}

} // namespace content_card

ContentCardModel ContentCardModel::from(const QString& content, const QJsonObject& metadata, const QDateTime& createdAt)
{
    ContentCardModel m;
    m.content = content;

    const QJsonValue score = metadata.value(QStringLiteral("relevanceScore"));
    if (score.isDouble()) {
        m.score = score.toDouble();
    } else if (score.isString()) {
        bool ok = false;
        const double v = score.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(v))
            m.score = v;
    }

    m.sourceName = contentTrimmedText(metadata.value(QStringLiteral("sourceName")));
    m.sourceUrl = contentTrimmedText(metadata.value(QStringLiteral("sourceUrl")));

    if (const auto published = contentText(metadata.value(QStringLiteral("publishedAt"))))
        m.dateText = content_card::formatDate(*published);
    else
        m.dateText = content_card::formatDate(createdAt);

    m.principalSummary = contentTrimmedText(metadata.value(QStringLiteral("principalSummary")));
    m.smartBrevitySummary = contentTrimmedText(metadata.value(QStringLiteral("smartBrevitySummary")));
    m.personalSynthesis = contentTrimmedText(metadata.value(QStringLiteral("personalSynthesis")));
    if (!m.personalSynthesis)
        m.personalSynthesis = contentTrimmedText(metadata.value(QStringLiteral("relevanceReason")));

    m.platform = contentText(metadata.value(QStringLiteral("platform")));
    if (!m.platform)
        m.platform = contentText(metadata.value(QStringLiteral("consolidatedFrom")));

    if (m.platform) {
        m.effectivePlatform = m.platform;
    } else if (contentHasValue(metadata, QStringLiteral("tweet")) || contentHasValue(metadata, QStringLiteral("tweetText"))
        || contentHasValue(metadata, QStringLiteral("tweetAuthorHandle"))
        || contentHasValue(metadata, QStringLiteral("tweet_author_username"))) {
        m.effectivePlatform = QStringLiteral("tweet");
    } else if (contentHasValue(metadata, QStringLiteral("videoTitle"))
        || contentHasValue(metadata, QStringLiteral("videoThumbnailUrl"))) {
        m.effectivePlatform = QStringLiteral("youtube");
    }

    if (m.platform) {
        if (*m.platform == QLatin1String("news"))
            m.platformIcon = QStringLiteral("assets/icons/news.svg");
        else if (*m.platform == QLatin1String("tweet"))
            m.platformIcon = QStringLiteral("assets/icons/x.svg");
        else if (*m.platform == QLatin1String("youtube"))
            m.platformIcon = QStringLiteral("assets/icons/youtube.svg");
        else if (*m.platform == QLatin1String("linkedin"))
            m.platformIcon = QStringLiteral("assets/icons/linkedin.svg");
    }

    m.tweetText = contentTrimmedText(metadata.value(QStringLiteral("tweetText")));
    if (!m.tweetText) {
        const QJsonValue tweet = metadata.value(QStringLiteral("tweet"));
        if (tweet.isObject()) {
            const QJsonObject t = tweet.toObject();
            m.tweetText = contentTrimmedText(t.value(QStringLiteral("text")));
            if (!m.tweetText)
                m.tweetText = contentTrimmedText(t.value(QStringLiteral("story")));
        } else {
            m.tweetText = content_card::legacyTweetText(content);
        }
    }

    {
        const QString key = contentHasValue(metadata, QStringLiteral("tweetAuthorHandle"))
            ? QStringLiteral("tweetAuthorHandle")
            : QStringLiteral("tweet_author_username");
        if (auto handle = contentTrimmedText(metadata.value(key))) {
            if (!handle->startsWith(QLatin1Char('@')))
                handle->prepend(QLatin1Char('@'));
            m.tweetAuthorHandle = handle;
        }
    }

    const QJsonValue media = metadata.value(QStringLiteral("mediaItems"));
    if (media.isArray()) {
        for (const QJsonValue& item : media.toArray()) {
            if (!item.isObject())
                continue;
            const QJsonObject o = item.toObject();
            const QString type = contentValueAsText(o.value(QStringLiteral("type"))).toUpper();
            const QString url = contentValueAsText(o.value(QStringLiteral("url")));
            if (type == QLatin1String("IMAGE") && !url.isEmpty())
                m.tweetImages.append(url);
        }
    }

    const QJsonValue reply = metadata.value(QStringLiteral("replyContext"));
    if (reply.isObject())
        m.replyContext = reply.toObject();

    m.articleHeadline = contentTrimmedText(metadata.value(QStringLiteral("articleHeadline")));
    if (!m.articleHeadline)
        m.articleHeadline = content_card::firstMeaningfulLine(m.smartBrevitySummary);
    m.videoTitle = contentTrimmedText(metadata.value(QStringLiteral("videoTitle")));
    if (!m.videoTitle)
        m.videoTitle = content_card::firstMeaningfulLine(content);
    m.videoThumbnailUrl = contentTrimmedText(metadata.value(QStringLiteral("videoThumbnailUrl")));

    // Matched decisions: the id list with its conditions and reasonings, else one legacy decision.
    QStringList ids;
    const QJsonValue idList = metadata.value(QStringLiteral("matchedMandateIds"));
    if (idList.isArray()) {
        for (const QJsonValue& v : idList.toArray())
            if (v.isString())
                ids.append(v.toString());
    }
    if (!ids.isEmpty()) {
        QHash<QString, QString> conditions;
        const QJsonValue conds = metadata.value(QStringLiteral("matchedMandateConditions"));
        if (conds.isArray()) {
            for (const QJsonValue& v : conds.toArray()) {
                const QJsonObject o = v.toObject();
                if (v.isObject() && o.value(QStringLiteral("id")).isString() && o.value(QStringLiteral("condition")).isString())
                    conditions.insert(o.value(QStringLiteral("id")).toString(), o.value(QStringLiteral("condition")).toString());
            }
        }
        QHash<QString, QString> reasonings;
        const QJsonValue reasons = metadata.value(QStringLiteral("mandateReasonings"));
        if (reasons.isArray()) {
            for (const QJsonValue& v : reasons.toArray()) {
                const QJsonObject o = v.toObject();
                if (!v.isObject() || !o.value(QStringLiteral("id")).isString())
                    continue;
                if (const auto r = contentTrimmedText(o.value(QStringLiteral("reasoning"))))
                    reasonings.insert(o.value(QStringLiteral("id")).toString(), *r);
            }
        }
        for (const QString& id : ids) {
            ContentMandateRow row { conditions.value(id, id), std::nullopt };
            if (reasonings.contains(id))
                row.reasoning = reasonings.value(id);
            m.mandateRows.append(row);
        }
    } else if (const auto id = contentText(metadata.value(QStringLiteral("mandateId"))); id && !id->isEmpty()) {
        const auto description = contentText(metadata.value(QStringLiteral("mandateDescription")));
        ContentMandateRow row { description && !description->isEmpty() ? *description : *id, std::nullopt };
        row.reasoning = contentTrimmedText(metadata.value(QStringLiteral("mandateReasoning")));
        m.mandateRows.append(row);
    }
    return m;
}

bool ContentCardModel::isStoryUpdate() const
{
    if (!effectivePlatform)
        return false;
    const QString& p = *effectivePlatform;
    return p == QLatin1String("tweet") || p == QLatin1String("news") || p == QLatin1String("youtube")
        || p == QLatin1String("linkedin");
}

std::optional<QString> ContentCardModel::leadText() const
{
    if (principalSummary)
        return principalSummary;
    if (smartBrevitySummary)
        return smartBrevitySummary;
    return personalSynthesis;
}
