#include "services/publish/publish_targets.h"

#include <QStringList>

namespace {

const QStringList& publishTargetsPlatforms()
{
    static const QStringList platforms {QStringLiteral("twitter"), QStringLiteral("linkedin"), QStringLiteral("instagram"),
                                        QStringLiteral("facebook")};
    return platforms;
}

PublishTarget publishTargetsYes(const QString& platform) { return {platform, true, std::nullopt, false, std::nullopt}; }
PublishTarget publishTargetsNo(const QString& platform, const QString& reason, bool needsMedia = false)
{
    return {platform, false, reason, needsMedia, std::nullopt};
}

QList<PublishTarget> publishTargetsAll(const QString& reason)
{
    QList<PublishTarget> rows;
    for (const QString& platform : publishTargetsPlatforms())
        rows.append(publishTargetsNo(platform, reason));
    return rows;
}

// A format that posts only to LinkedIn (through an export when `via` is given): X refuses documents, the two
// others need pictures.
QList<PublishTarget> publishTargetsDocumentLike(const QString& visualReason, std::optional<PublishVia> via = std::nullopt)
{
    PublishTarget linkedin = publishTargetsYes(QStringLiteral("linkedin"));
    linkedin.via = std::move(via);
    return {publishTargetsNo(QStringLiteral("twitter"), QStringLiteral("Doesn't take documents")), linkedin,
            publishTargetsNo(QStringLiteral("instagram"), visualReason), publishTargetsNo(QStringLiteral("facebook"), visualReason)};
}

} // namespace

QList<PublishTarget> publishTargets(DocumentFormat format)
{
    switch (format) {
    case DocumentFormat::markdown:
        return {publishTargetsYes(QStringLiteral("twitter")), publishTargetsYes(QStringLiteral("linkedin")),
                publishTargetsNo(QStringLiteral("instagram"), QStringLiteral("Needs a picture or video"), true),
                publishTargetsYes(QStringLiteral("facebook"))};
    case DocumentFormat::csv:
    case DocumentFormat::xlsx:
        return publishTargetsAll(QStringLiteral("Nothing posts a spreadsheet"));
    case DocumentFormat::image:
    case DocumentFormat::video: {
        QList<PublishTarget> rows;
        for (const QString& platform : publishTargetsPlatforms())
            rows.append(publishTargetsYes(platform));
        return rows;
    }
    case DocumentFormat::audio:
        return publishTargetsAll(QStringLiteral("Nothing posts audio on its own"));
    case DocumentFormat::pdf:
    case DocumentFormat::docx:
    case DocumentFormat::pptx:
        return publishTargetsDocumentLike(QStringLiteral("Needs a picture or video"));
    case DocumentFormat::deck:
        return publishTargetsDocumentLike(QStringLiteral("Needs one picture per slide"),
                                          PublishVia {QStringLiteral("/documents/deck/:fileId/export"), QStringLiteral("pptx")});
    case DocumentFormat::magazine:
        return publishTargetsDocumentLike(QStringLiteral("Needs one picture per page"),
                                          PublishVia {QStringLiteral("/documents/magazine/:fileId/export"), QStringLiteral("pdf")});
    }
    return publishTargetsAll(QStringLiteral("Nothing posts a spreadsheet"));
}

QList<PublishTarget> publishTargetsWithMedia(DocumentFormat format)
{
    QList<PublishTarget> rows = publishTargets(format);
    for (PublishTarget& row : rows)
        if (row.needsMedia) {
            row.supported = true;
            row.reason.reset();
        }
    return rows;
}

std::optional<PublishMediaRule> publishMediaRule(const QString& platform)
{
    if (platform == QLatin1String("twitter"))
        return PublishMediaRule {4, true};
    if (platform == QLatin1String("linkedin"))
        return PublishMediaRule {1, false};
    if (platform == QLatin1String("instagram"))
        return PublishMediaRule {10, false};
    if (platform == QLatin1String("facebook"))
        return PublishMediaRule {10, true};
    return std::nullopt;
}

std::optional<QString> mediaRuleRefusal(const QString& platform, int pictures, int videos)
{
    const std::optional<PublishMediaRule> rule = publishMediaRule(platform);
    const int items = pictures + videos;
    if (!rule || items <= 0)
        return std::nullopt;
    if (rule->videoAlone && videos > 0 && items > 1) {
        if (rule->maxItems < 2)
            return QStringLiteral("Takes one picture or video");
        return QStringLiteral("Takes one video on its own, or up to %1 pictures").arg(rule->maxItems);
    }
    if (items > rule->maxItems) {
        if (rule->maxItems == 1)
            return QStringLiteral("Takes one picture or video");
        return QStringLiteral("Takes up to %1 pictures or videos").arg(rule->maxItems);
    }
    return std::nullopt;
}
