#include "services/artifact_panel/artifact_io.h"

#include "services/artifact_panel/artifact_model.h"
#include "services/http/http_client.h"

QCoro::Task<QByteArray> ArtifactIO::fetchUrl(QString, FetchOptions) { co_return {}; }
bool ArtifactIO::isExpiredUrlError(const std::exception_ptr&) { return false; }
QCoro::Task<std::optional<QString>> ArtifactIO::refreshVendorLink(QString) { co_return std::nullopt; }
QCoro::Task<QList<BoundArtifact>> ArtifactIO::fetchVersions(QString) { co_return {}; }
QCoro::Task<QList<QJsonObject>> ArtifactIO::fetchVersionRows(QString, bool) { co_return {}; }
QCoro::Task<> ArtifactIO::bindArtifact(QString, BoundArtifact) { co_return; }
QCoro::Task<> ArtifactIO::bindArtifactOrThrow(QString, BoundArtifact) { co_return; }
QCoro::Task<> ArtifactIO::unbindArtifact(QString, QString) { co_return; }
QCoro::Task<WriteLease> ArtifactIO::acquireWriteLease(QString) { co_return WriteLease {}; }
QCoro::Task<> ArtifactIO::releaseWriteLease(QString, QString) { co_return; }
std::optional<QString> ArtifactIO::serverMessage(const HttpResponse&) { return std::nullopt; }
bool ArtifactIO::isApiAddress(const QString&) { return false; }
