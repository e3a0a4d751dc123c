// Helpers shared by the ArtifactIO sources and the speech voice client, which follows the same request conventions.
#pragma once

#include "services/http/http_client.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace artifact_io {

// "/documents/<id as one segment>" followed by `tail`.
QString documentPath(const QString& documentId, const QString& tail = {});
HttpRequestOptions quietOptions(bool suppressErrorToast);
// The reply's "data".
QJsonValue dataOf(const HttpResponse& answer);
// A text field, none when absent or null; another type throws ArtifactIOError naming `what`.
std::optional<QString> optionalText(const QJsonObject& object, QLatin1StringView key, const QString& what);
// "message" when a text, else "error" when a text, of a JSON object body (untrimmed).
std::optional<QString> serverWords(const QJsonValue& body);
// One diagnostic line to the debug console.
void debugLine(const QString& line);

} // namespace artifact_io
