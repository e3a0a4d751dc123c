// Where an artifact can be published: for each kind of file, the four networks in the order X ("twitter"),
// LinkedIn, Instagram, Facebook, whether each takes the file as it is and, when it does not, why; and how
// many pictures and videos one post of each network may carry.
//
//     const QList<PublishTarget> rows = picked ? publishTargetsWithMedia(format) : publishTargets(format);
//     const std::optional<QString> refusal = mediaRuleRefusal(QStringLiteral("twitter"), pictures, videos);
//
// Only the markdown row of Instagram is unlocked by attaching media (`needsMedia`). Decks and magazines reach
// LinkedIn through an export (`via`), which the publish sheet carries along without reading. Pure; holds no state.
//
// Tests: tests/artifact_actions/publish_targets_test.cpp (tables).
#pragma once

#include "services/artifact_panel/document_format.h"

#include <QList>
#include <QString>

#include <optional>

// An export that makes the file postable: the route template (":fileId" stands for the file's id) and the file
// type it produces ("pdf" or "pptx").
struct PublishVia {
    QString route;
    QString exportFormat;

    bool operator==(const PublishVia&) const = default;
};

struct PublishTarget {
    QString platform;                  // "twitter", "linkedin", "instagram" or "facebook"
    bool supported = false;            // the network takes the file unchanged
    std::optional<QString> reason;     // why not, when not supported
    bool needsMedia = false;           // attaching a picture or video makes the network take it
    std::optional<PublishVia> via;

    bool operator==(const PublishTarget&) const = default;
};

struct PublishMediaRule {
    int maxItems = 0;         // the most pictures and videos one post may carry
    bool videoAlone = false;  // a video goes on its own
};

QList<PublishTarget> publishTargets(DocumentFormat format);
// The same four targets with every `needsMedia` target supported and without a reason.
QList<PublishTarget> publishTargetsWithMedia(DocumentFormat format);
// The media limits of a network; none for a network not in the table.
std::optional<PublishMediaRule> publishMediaRule(const QString& platform);
// Why the attached media do not fit the network's limits, or none when they fit (or nothing is attached).
std::optional<QString> mediaRuleRefusal(const QString& platform, int pictures, int videos);
