// How the reply screens of the pending-action page word what they read: relative dates in the operator
// zone, the review site, the star line, e-mail classification and sender lines, the counted thread line,
// the confidence chip, a direct message's send mode and a comment's author line, plus the tolerant
// number readers those screens share. Nothing here throws; a missing or mistyped value gives the empty
// text or none.
//
// Payload texts are read in "text form": a string as it is (not trimmed), a number or a boolean as its
// JSON text, and anything else (missing, null, an object or a list) as the empty text.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <optional>

// The text form of a payload value (see above).
QString replyTextOf(const QJsonValue& value);
// The text form of `key`, or of `fallbackKey` when `key` is missing or null.
QString replyTextOf(const QJsonObject& payload, QStringView key, QStringView fallbackKey = {});

// A whole number as it is; a real truncated toward zero; a text holding a whole number; otherwise none
// ("4.5" and "abc" give none).
std::optional<qint64> replyIntFrom(const QJsonValue& value);
// A number, or a text holding one, clamped to [0, 1]; none for anything else.
std::optional<double> replyConfidenceFrom(const QJsonValue& value);

// "3h ago", "2d ago", "5m ago", "just now" (under a minute, and future times), or the date "2026-03-04" in
// the operator zone from 7 days on. A time with a zone is converted into `zone`; one without is taken as
// a wall time there. Text that does not parse comes back unchanged.
QString humanizeReviewDate(const QString& text, const QDateTime& now, const QTimeZone& zone);
// The same against the operator zone's clock and zone.
QString humanizeReviewDate(const QString& text);

// "Google", "App Store", "Play Store", "Amazon" for the known site words (compared exactly), any other
// non-empty word itself, "Review" for the empty text.
QString humanizeReviewProvider(const QString& provider);
// "★★★☆☆" for a rating of 3; a rating above 5 gives only filled stars, below 1 only empty ones; "—" for none.
QString reviewStarsLine(std::optional<qint64> rating);
// "iOS" for "ios", "Android" for "android" (after lower-casing); empty otherwise.
QString reviewSurfaceWords(const QString& surface);

// "Meeting request" for "meeting_request": lower-cased, the first character upper-cased, "_" as spaces.
QString humanizeEmailClassification(const QString& classification);
// "<name> at <organisation>", or whichever of the two is not empty.
QString composeEmailSenderLine(const QString& name, const QString& organisation);
// "Gmail" for "GMAIL", "Outlook" for "OUTLOOK", any other word unchanged.
QString emailServiceWords(const QString& upperPlatform);
// "1 earlier message in this thread", "3 earlier messages in this thread"; empty for none or below 1.
QString earlierMessagesLine(std::optional<qint64> count);
// "Confidence 88%" (rounded half away from zero); empty for none.
QString confidenceChipText(std::optional<double> confidence);

// The "Send mode" wording of a direct message's mode (compared exactly; other words shown as they are).
QString directMessageModeWords(const QString& mode);
// The chat-app reply that may only go out as an approved template: platform "whatsapp" in any case and
// the mode exactly "template-required".
bool directMessageNeedsTemplate(const QString& platform, const QString& mode);
// The author of a comment: the name, with " · @handle" when the handle is not empty, differs from the
// name and is not digits only; "@handle" alone when the name is empty.
QString commentAuthorLine(const QString& name, const QString& handle);

// Whether a link from a reply's payload may be handed to the system: an https address with a host, or an
// address whose lower-cased scheme `appSchemeAllowed` accepts (a known app's). Everything else (http, file,
// other schemes, javascript:, text that does not parse) is refused.
bool replyLinkMayOpen(const QString& text, const std::function<bool(const QString& scheme)>& appSchemeAllowed = {});
