#include "services/artifact_panel/artifact_io.h"

QCoro::Task<QJsonObject> ArtifactIO::modifyRoute(QString, bool, QList<PlacementPreset>) { co_return {}; }
QCoro::Task<ExtendResult> ArtifactIO::extendBytes(QString, int, int, QString, std::optional<QString>, std::optional<QJsonObject>, std::optional<QString>) { co_return ExtendResult {}; }
QCoro::Task<QString> ArtifactIO::repairBytes(QString, QString, QString) { co_return {}; }
QCoro::Task<QString> ArtifactIO::removeBackgroundBytes(QString) { co_return {}; }
QCoro::Task<ImageDerivedVersionResult> ArtifactIO::replaceImageRender(QByteArray, std::optional<QString>, QString, QString, std::optional<QJsonObject>, std::optional<QString>) { co_return ImageDerivedVersionResult {}; }
QCoro::Task<ImageDerivedVersionResult> ArtifactIO::restoreImageRender(QString, QString) { co_return ImageDerivedVersionResult {}; }
QCoro::Task<ImageDerivedVersionResult> ArtifactIO::saveVideoDerivedVersion(std::optional<QString>, QString, QJsonObject, std::optional<QString>, QString) { co_return ImageDerivedVersionResult {}; }
