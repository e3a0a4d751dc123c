#include "services/artifact_panel/artifact_io.h"

#include "services/artifact_panel/artifact_model.h"

QCoro::Task<std::optional<QString>> ArtifactIO::saveToSource(OpenArtifact, std::optional<QString>, std::optional<QString>) { co_return std::nullopt; }
QString ArtifactIO::documentFilename(const QString&, DocumentFormat) { return {}; }
QString ArtifactIO::documentFilenameWithExtension(const QString&, const QString&, const QString&) { return {}; }
QCoro::Task<std::optional<QString>> ArtifactIO::saveRawBytesAs(QByteArray, QString, QString) { co_return std::nullopt; }
QCoro::Task<std::optional<QString>> ArtifactIO::saveBytesAs(QByteArray, QString, DocumentFormat) { co_return std::nullopt; }
QCoro::Task<std::optional<QString>> ArtifactIO::exportLocal(QByteArray, OpenArtifact, DocumentFormat) { co_return std::nullopt; }
QCoro::Task<> ArtifactIO::shareBytes(QByteArray, QString) { co_return; }
QCoro::Task<QByteArray> ArtifactIO::convertMarkdown(QString, QString, QString) { co_return {}; }
QCoro::Task<DeckSaveResult> ArtifactIO::saveDeck(QJsonObject, std::optional<QString>, QString) { co_return DeckSaveResult {}; }
QCoro::Task<DeckSaveResult> ArtifactIO::revertDeck(QString, QString) { co_return DeckSaveResult {}; }
QCoro::Task<QList<DeckVersion>> ArtifactIO::listDeckVersions(QString) { co_return {}; }
QCoro::Task<DeckExportResult> ArtifactIO::exportDeck(QString, QString, std::optional<int>) { co_return DeckExportResult {}; }
QCoro::Task<MagazineSaveResult> ArtifactIO::editMagazine(std::optional<QString>, QString, QJsonArray) { co_return MagazineSaveResult {}; }
QCoro::Task<MagazineSaveResult> ArtifactIO::rethemeMagazine(QString, std::optional<QString>, std::optional<QString>) { co_return MagazineSaveResult {}; }
QCoro::Task<QByteArray> ArtifactIO::exportMagazinePdf(QString) { co_return {}; }
QCoro::Task<QJsonObject> ArtifactIO::fetchMagazineSpec(QString) { co_return {}; }
void ArtifactIO::setSaveFileDialog(SaveFileDialog) {}
void ArtifactIO::setShareSheet(ShareSheet) {}
