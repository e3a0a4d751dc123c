// The replies of the deck and magazine requests of ArtifactIO. Readers return nothing when a value has
// the wrong JSON type (the whole reply fails then); elements of lists that are not objects are skipped.
#pragma once

#include "models/bound_artifact.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

enum class DeckExportFormat { pdf, pptx, png };
// The value name, which is also the wire value.
QString toWire(DeckExportFormat format);

struct DeckSaveResult {
    QString fileId;
    QString downloadUrl;
    // The deck's new content fingerprint: the expected hash of the next save.
    QString fingerprint;
    QString fileName;
    static std::optional<DeckSaveResult> fromJson(const QJsonObject& json);
};

struct DeckExportResult {
    QString downloadUrl;
    QString fileName;
    static std::optional<DeckExportResult> fromJson(const QJsonObject& json);
};

// One row of a deck's version list.
struct DeckVersion {
    QString artifactId;
    std::optional<QString> downloadUrl;
    std::optional<QString> fileName;
    // The start of the epoch when absent or unreadable.
    QDateTime boundAt;
    static std::optional<DeckVersion> fromJson(const QJsonObject& json);
};

struct MagazinePaginationPage {
    int index = 0;
    QString side = QStringLiteral("recto");
    QString master;
    QString ownerKind;
    std::optional<QString> ownerId;
    bool isBlank() const { return master == QLatin1String("blank"); }
    static std::optional<MagazinePaginationPage> fromJson(const QJsonObject& json);
};

struct MagazinePaginationStory {
    QString id;
    int startPage = 0;
    int endPage = 0;
    static std::optional<MagazinePaginationStory> fromJson(const QJsonObject& json);
};

struct MagazinePaginationSlot {
    QString id;
    int page = 0;
    static std::optional<MagazinePaginationSlot> fromJson(const QJsonObject& json);
};

struct MagazinePaginationInventory {
    int slotsTotal = 0;
    int slotsFilled = 0;
    int slotsUnfilled = 0;
    static std::optional<MagazinePaginationInventory> fromJson(const QJsonObject& json);
};

struct MagazinePaginationWarning {
    QString code;
    QString message;
    std::optional<QString> ownerId;
    static std::optional<MagazinePaginationWarning> fromJson(const QJsonObject& json);
};

struct MagazinePaginationMap {
    int totalPages = 0;
    QList<MagazinePaginationPage> pages;
    QList<MagazinePaginationStory> stories;
    // The wire key "slots" (a Qt keyword, hence the name).
    QList<MagazinePaginationSlot> slotEntries;
    MagazinePaginationInventory inventory;
    QList<MagazinePaginationWarning> warnings;

    // The first story with that id.
    std::optional<MagazinePaginationStory> storyRange(const QString& storyId) const;
    static std::optional<MagazinePaginationMap> fromJson(const QJsonObject& json);
};

struct MagazineSaveResult {
    BoundArtifact boundArtifact;
    MagazinePaginationMap paginationMap;
};

// The result of an extend: the bigger picture in Base64 and its size (0 by 0 when the reply lacks it).
struct ExtendResult {
    QString imageBase64;
    int w = 0;
    int h = 0;
};

// A new version of a picture or video, read from the whole reply body.
struct ImageDerivedVersionResult {
    BoundArtifact boundArtifact;
    std::optional<QString> recipeFileId;
    static std::optional<ImageDerivedVersionResult> fromJson(const QJsonObject& json, QString* error = nullptr);
};
