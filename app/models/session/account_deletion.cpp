#include "models/session/account_deletion.h"

#include "models/json_text_form.h"
#include "utils/json_read.h"

namespace {

bool accountDeletionFlag(const QJsonObject& data, const char* key)
{
    const QJsonValue value = data.value(QLatin1String(key));
    return value.isBool() && value.toBool();
}

} // namespace

AccountDeletion AccountDeletion::fromJson(const QJsonObject& data)
{
    AccountDeletion result;
    result.status = jsonTextForm(data.value(QLatin1String("status"))).value_or(QString());
    result.skipExport = accountDeletionFlag(data, "skipExport");
    if (data.value(QLatin1String("eraseAfter")).isString()) {
        const json::IsoTimestamp erase = json::readTimestamp(data, u"eraseAfter");
        if (erase.utc.isValid())
            result.eraseAfter = erase.utc;
    }
    result.canDownload = accountDeletionFlag(data, "canDownload");
    result.canCancel = accountDeletionFlag(data, "canCancel");
    result.canDeleteNow = accountDeletionFlag(data, "canDeleteNow");
    result.failedPhase = jsonTextForm(data.value(QLatin1String("failedPhase")));
    return result;
}
