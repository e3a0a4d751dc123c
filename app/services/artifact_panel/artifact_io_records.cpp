#include "services/artifact_panel/artifact_io_records.h"

QString toWire(DeckExportFormat format)
{
    switch (format) {
    case DeckExportFormat::pdf: return QStringLiteral("pdf");
    case DeckExportFormat::pptx: return QStringLiteral("pptx");
    case DeckExportFormat::png: return QStringLiteral("png");
    }
    return QStringLiteral("pdf");
}

std::optional<DeckSaveResult> DeckSaveResult::fromJson(const QJsonObject&) { return DeckSaveResult {}; }
std::optional<DeckExportResult> DeckExportResult::fromJson(const QJsonObject&) { return DeckExportResult {}; }
std::optional<DeckVersion> DeckVersion::fromJson(const QJsonObject&) { return DeckVersion {}; }
std::optional<MagazinePaginationPage> MagazinePaginationPage::fromJson(const QJsonObject&) { return MagazinePaginationPage {}; }
std::optional<MagazinePaginationStory> MagazinePaginationStory::fromJson(const QJsonObject&) { return MagazinePaginationStory {}; }
std::optional<MagazinePaginationSlot> MagazinePaginationSlot::fromJson(const QJsonObject&) { return MagazinePaginationSlot {}; }
std::optional<MagazinePaginationInventory> MagazinePaginationInventory::fromJson(const QJsonObject&) { return MagazinePaginationInventory {}; }
std::optional<MagazinePaginationWarning> MagazinePaginationWarning::fromJson(const QJsonObject&) { return MagazinePaginationWarning {}; }
std::optional<MagazinePaginationStory> MagazinePaginationMap::storyRange(const QString&) const { return std::nullopt; }
std::optional<MagazinePaginationMap> MagazinePaginationMap::fromJson(const QJsonObject&) { return MagazinePaginationMap {}; }
std::optional<ImageDerivedVersionResult> ImageDerivedVersionResult::fromJson(const QJsonObject&, QString*) { return std::nullopt; }
