#include "widgets/artifact_panel/publish_targets.h"

namespace {

const QStringList& publishTargetsPlatforms()
{
    static const QStringList platforms {QStringLiteral("twitter"), QStringLiteral("linkedin"), QStringLiteral("instagram"),
                                        QStringLiteral("facebook")};
    return platforms;
}

PublishTarget publishTargetsYes(const QString& platform) { return {false, platform, true, std::nullopt}; }
PublishTarget publishTargetsNo(const QString& platform, const QString& reason, bool unlocks = false)
{
    return {unlocks, platform, false, reason};
}

QList<PublishTarget> publishTargetsAll(const QString& reason)
{
    QList<PublishTarget> rows;
    for (const QString& platform : publishTargetsPlatforms())
        rows.append(publishTargetsNo(platform, reason));
    return rows;
}

// A format that posts only to LinkedIn: X refuses documents, the two others need pictures.
QList<PublishTarget> publishTargetsDocumentLike(const QString& visualReason)
{
    return {publishTargetsNo(QStringLiteral("twitter"), QStringLiteral("Doesn't take documents")),
            publishTargetsYes(QStringLiteral("linkedin")), publishTargetsNo(QStringLiteral("instagram"), visualReason),
            publishTargetsNo(QStringLiteral("facebook"), visualReason)};
}

struct PublishMediaRule {
    int limit;
    bool videoAlone;
};

std::optional<PublishMediaRule> publishTargetsRule(const QString& platform)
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

PublishAccountState publishTargetsProductRule(const QList<ProductConnection>& products, const QString& product)
{
    for (const ProductConnection& connection : products) {
        if (connection.product != product)
            continue;
        if (connection.connected)
            return PublishAccountState::connected;
        if (connection.status == QLatin1String("pending_assets"))
            return PublishAccountState::needsPage;
    }
    return PublishAccountState::notConnected;
}

bool publishTargetsProviderConnected(const QList<OAuthConnection>& connections, const QString& provider)
{
    for (const OAuthConnection& connection : connections)
        if (connection.provider == provider && connection.connected)
            return true;
    return false;
}

} // namespace

QList<PublishTarget> publishBaseTargets(const QString& format)
{
    if (format == QLatin1String("markdown"))
        return {publishTargetsYes(QStringLiteral("twitter")), publishTargetsYes(QStringLiteral("linkedin")),
                publishTargetsNo(QStringLiteral("instagram"), QStringLiteral("Needs a picture or video"), true),
                publishTargetsYes(QStringLiteral("facebook"))};
    if (format == QLatin1String("image") || format == QLatin1String("video")) {
        QList<PublishTarget> rows;
        for (const QString& platform : publishTargetsPlatforms())
            rows.append(publishTargetsYes(platform));
        return rows;
    }
    if (format == QLatin1String("audio"))
        return publishTargetsAll(QStringLiteral("Nothing posts audio on its own"));
    if (format == QLatin1String("pdf") || format == QLatin1String("docx") || format == QLatin1String("pptx"))
        return publishTargetsDocumentLike(QStringLiteral("Needs a picture or video"));
    if (format == QLatin1String("deck"))
        return publishTargetsDocumentLike(QStringLiteral("Needs one picture per slide"));
    if (format == QLatin1String("magazine"))
        return publishTargetsDocumentLike(QStringLiteral("Needs one picture per page"));
    return publishTargetsAll(QStringLiteral("Nothing posts a spreadsheet"));
}

QList<PublishTarget> publishTargetsWithMedia(const QString& format)
{
    QList<PublishTarget> rows = publishBaseTargets(format);
    for (PublishTarget& row : rows)
        if (row.mediaUnlocks)
            row = {true, row.platform, true, std::nullopt};
    return rows;
}

QList<PublishTarget> publishTargetsFor(const QString& format, bool anyPicked)
{
    return anyPicked ? publishTargetsWithMedia(format) : publishBaseTargets(format);
}

bool publishAnyEligible(const QList<PublishTarget>& rows)
{
    return std::any_of(rows.begin(), rows.end(), [](const PublishTarget& row) { return row.eligible; });
}

bool publishOffersMedia(const QList<PublishTarget>& baseRows)
{
    return std::any_of(baseRows.begin(), baseRows.end(), [](const PublishTarget& row) { return row.mediaUnlocks; });
}

std::optional<QString> mediaRuleRefusal(const QString& platform, int pictures, int videos)
{
    const std::optional<PublishMediaRule> rule = publishTargetsRule(platform);
    const int items = pictures + videos;
    if (!rule || items <= 0)
        return std::nullopt;
    if (rule->videoAlone && videos >= 1 && items >= 2) {
        if (rule->limit < 2)
            return QStringLiteral("Takes one picture or video");
        return QStringLiteral("Takes one video on its own, or up to %1 pictures").arg(rule->limit);
    }
    if (items > rule->limit) {
        if (rule->limit == 1)
            return QStringLiteral("Takes one picture or video");
        return QStringLiteral("Takes up to %1 pictures or videos").arg(rule->limit);
    }
    return std::nullopt;
}

QString publishPlatformLabel(const QString& platform)
{
    if (platform == QLatin1String("twitter"))
        return QStringLiteral("X");
    if (platform == QLatin1String("linkedin"))
        return QStringLiteral("LinkedIn");
    if (platform == QLatin1String("instagram"))
        return QStringLiteral("Instagram");
    if (platform == QLatin1String("facebook"))
        return QStringLiteral("Facebook");
    return platform;
}

QHash<QString, PublishAccountState> resolvePublishAccounts(const QList<OAuthConnection>& connections,
                                                           const QList<ProductConnection>& products)
{
    const auto state = [](bool connected) { return connected ? PublishAccountState::connected : PublishAccountState::notConnected; };
    QHash<QString, PublishAccountState> accounts;
    accounts.insert(QStringLiteral("twitter"), state(publishTargetsProviderConnected(connections, QStringLiteral("twitter"))));
    accounts.insert(QStringLiteral("linkedin"),
                    state(publishTargetsProviderConnected(connections, QStringLiteral("linkedin"))
                          || publishTargetsProviderConnected(connections, QStringLiteral("linkedinCommunity"))));
    accounts.insert(QStringLiteral("instagram"), publishTargetsProductRule(products, QStringLiteral("meta_instagram")));
    accounts.insert(QStringLiteral("facebook"), publishTargetsProductRule(products, QStringLiteral("meta_facebook")));
    return accounts;
}

bool publishRowSelectable(const PublishTarget& row, const PublishRowContext& context)
{
    return row.eligible && !context.mediaRefusal && context.accountsReady
            && context.accounts.value(row.platform, PublishAccountState::notConnected) == PublishAccountState::connected;
}

std::optional<QString> publishRowNote(const PublishTarget& row, const PublishRowContext& context)
{
    if (!row.eligible)
        return row.reason;
    if (context.mediaRefusal)
        return context.mediaRefusal;
    if (context.accountsFailed)
        return std::nullopt;
    const auto found = context.accounts.constFind(row.platform);
    const PublishAccountState state = found == context.accounts.constEnd() ? PublishAccountState::notConnected : *found;
    const QString label = publishPlatformLabel(row.platform);
    if (state == PublishAccountState::needsPage)
        return QStringLiteral("Add a ") + label + QStringLiteral(" Page first");
    if (state == PublishAccountState::notConnected)
        return QStringLiteral("Connect ") + label + QStringLiteral(" first");
    return std::nullopt;
}

QString publishJoinWithAnd(const QStringList& names)
{
    if (names.isEmpty())
        return {};
    if (names.size() == 1)
        return names.first();
    if (names.size() == 2)
        return names.at(0) + QStringLiteral(" and ") + names.at(1);
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(", and ") + names.last();
}

QString composePublishInstruction(const QStringList& platforms, int mediaCount, const QString& note)
{
    QStringList labels;
    for (const QString& platform : platforms)
        labels.append(publishPlatformLabel(platform));
    QString instruction = QStringLiteral("Publish this to ") + publishJoinWithAnd(labels) + QLatin1Char('.');
    if (mediaCount > 0)
        instruction += QStringLiteral(" Post it with the %1 %2 I picked.")
                               .arg(mediaCount)
                               .arg(mediaCount == 1 ? QStringLiteral("picture or video") : QStringLiteral("pictures or videos"));
    const QString trimmed = note.trimmed();
    if (!trimmed.isEmpty())
        instruction += QStringLiteral(" Note: ") + trimmed;
    return instruction;
}
