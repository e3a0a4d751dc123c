// Reading of source-item answers (a news article, a post, a video the assistant watches for the business):
// the marker lines of the message text, and every value the content card derives from its inputs.
//
// `extractContentFromText(text)`: pure reader of an assistant answer that reports an outside item; takes out the
// lead marker ("News Article Added", "Tweet Added", "YouTube Video Added") and the bold label lines (`Source:`,
// `Tweet from @x`, `Why This Matters:`, `Context:`, `Relevance: n/10 - reason`, `URL:`, a bare link on one of the
// last two lines) and gives `ExtractedContentData{content, sourceName, sourceUrl, whyThisMatters}`. The answer body
// merges `sourceName`, `sourceUrl` and `relevanceReason` (from `whyThisMatters`) under the message metadata
// (metadata wins) and passes `content` to the card when a source or a why text was found.
//
// `ContentCardModel::from(content, metadata, createdAt)`: every value the card shows (score, date text, summaries
// and which of them lead or fold, platform and icon asset, post text/handle/images/reply context, headline, video
// title and thumbnail, matched-decision rows). Helpers in `content_card::` — `formatDate`, `firstMeaningfulLine`,
// `legacyTweetText`, `scoreText`/`scoreBand`/colours, `replyContextText`, `launch(link)` (tags with
// `withUtmSource`, opens through `UrlLauncher`, fails silently).
#pragma once

#include <QColor>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// What extractContentFromText takes out of a message text.
struct ExtractedContentData {
    QString content;                        // the text without the lead marker and the marker lines, trimmed
    std::optional<QString> sourceName;      // a Source line, else "@" and the handle of a Tweet-from line
    std::optional<QString> sourceUrl;       // a URL line, else a bare link on one of the last two lines
    std::optional<QString> whyThisMatters;  // Why This Matters / Context lines (with continuations), else a relevance reason

    bool operator==(const ExtractedContentData&) const = default;
};

// Pure; never fails. A text without markers gives its own text back (trailing blank lines dropped, trimmed).
ExtractedContentData extractContentFromText(const QString& text);

// One matched decision of the header strip.
struct ContentMandateRow {
    QString title;
    std::optional<QString> reasoning;

    bool operator==(const ContentMandateRow&) const = default;
};

enum class ContentScoreBand { low, medium, high };

// Everything the card shows, derived from its inputs on every build.
struct ContentCardModel {
    QString content;
    std::optional<double> score;
    std::optional<QString> sourceName;
    std::optional<QString> sourceUrl;
    QString dateText;
    std::optional<QString> principalSummary;
    std::optional<QString> smartBrevitySummary;
    std::optional<QString> personalSynthesis;
    std::optional<QString> platform;            // `platform`, else `consolidatedFrom`
    std::optional<QString> effectivePlatform;
    std::optional<QString> platformIcon;        // asset path, from `platform` only
    std::optional<QString> tweetText;
    std::optional<QString> tweetAuthorHandle;   // always starts with "@"
    QStringList tweetImages;                    // IMAGE media items with a url, in order
    std::optional<QJsonObject> replyContext;
    std::optional<QString> articleHeadline;
    std::optional<QString> videoTitle;
    std::optional<QString> videoThumbnailUrl;
    QList<ContentMandateRow> mandateRows;

    static ContentCardModel from(const QString& content, const QJsonObject& metadata, const QDateTime& createdAt);

    bool isStoryUpdate() const;
    bool hasMetaRow() const { return sourceName || score || !dateText.isEmpty(); }
    bool hasHeader() const { return hasMetaRow() || !mandateRows.isEmpty(); }
    // Lead summary and the two sections, chosen so that no text shows twice.
    std::optional<QString> leadText() const;
    bool showsExtendedSummary() const { return principalSummary && smartBrevitySummary; }
    bool showsWhyThisMatters() const { return personalSynthesis && (principalSummary || smartBrevitySummary); }
};

namespace content_card {

// "Mar 5, 2025, 9:07 AM" at the text's own clock (UTC clock for a text with a zone); empty when it does not parse.
QString formatDate(const QString& isoText);
QString formatDate(const QDateTime& at);
// The first non-empty line without heading marks, bold marks and an "Article:" / "Video:" / "News:" label.
std::optional<QString> firstMeaningfulLine(const std::optional<QString>& text);
// The post body of an older post answer that starts with a Tweet-from line.
std::optional<QString> legacyTweetText(const QString& content);
// "8 / 10", "7.5 / 10".
QString scoreText(double score);
ContentScoreBand scoreBand(double score);
// Text and fill colours of the score pill.
QColor scoreForeground(double score, bool dark);
QColor scoreBackground(double score, bool dark);
// The author line of a reply context ("Replying to @x"), empty when no author; nullopt when the block shows nothing.
struct ReplyContextText {
    QString author;
    QString text;
};
std::optional<ReplyContextText> replyContextText(const QJsonObject& context);
// Opens a link in the browser after tagging it; fails silently. Only http, https and mailto links leave
// the application; any other scheme (file, javascript, custom handlers) is refused and logged.
void launch(const QString& link);
// True for the schemes a transcript link may be handed to the system with.
bool isExternallyLaunchable(const QUrl& url);

} // namespace content_card
