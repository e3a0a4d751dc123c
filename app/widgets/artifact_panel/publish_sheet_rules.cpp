#include "widgets/artifact_panel/publish_sheet_rules.h"

namespace {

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
    // A name that is no document format posts nowhere, as a spreadsheet does.
    return publishTargets(DocumentFormatDetector::fromKind(format).value_or(DocumentFormat::csv));
}

QList<PublishTarget> publishTargetsFor(const QString& format, bool anyPicked)
{
    if (!anyPicked)
        return publishBaseTargets(format);
    return publishTargetsWithMedia(DocumentFormatDetector::fromKind(format).value_or(DocumentFormat::csv));
}

bool publishAnyEligible(const QList<PublishTarget>& rows)
{
    return std::any_of(rows.begin(), rows.end(), [](const PublishTarget& row) { return row.supported; });
}

bool publishOffersMedia(const QList<PublishTarget>& baseRows)
{
    return std::any_of(baseRows.begin(), baseRows.end(), [](const PublishTarget& row) { return row.needsMedia; });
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
    return row.supported && !context.mediaRefusal && context.accountsReady
            && context.accounts.value(row.platform, PublishAccountState::notConnected) == PublishAccountState::connected;
}

std::optional<QString> publishRowNote(const PublishTarget& row, const PublishRowContext& context)
{
    if (!row.supported)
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
