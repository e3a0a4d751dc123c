#include "models/group_approve_all.h"

bool GroupApproveAll::preparing() const
{
    return label.toLower().startsWith(QLatin1String("prepare"));
}

QString GroupApproveAll::confirmTitle() const
{
    return label + QLatin1Char(' ') + QString::number(count) + QLatin1Char('?');
}

QString GroupApproveAll::confirmBody() const
{
    const bool one = count == 1;
    const QString n = QString::number(count);
    if (preparing())
        return QStringLiteral("Orlo will prepare ") + n + (one ? QStringLiteral(" draft") : QStringLiteral(" drafts"))
            + QStringLiteral(" for you to review. Nothing is sent until you approve ") + (one ? QStringLiteral("it") : QStringLiteral("each one"))
            + QLatin1Char('.');
    return n + (one ? QStringLiteral(" item goes") : QStringLiteral(" items go")) + QStringLiteral(" as drafted.");
}

GroupApproveAll GroupApproveAll::withCount(int newCount) const
{
    GroupApproveAll copy = *this;
    copy.count = newCount;
    return copy;
}
