// libFuzzer harness for home card payloads: any JSON payload builds card metadata, and every metadata
// getter and record writer reads it without a crash or sanitizer report. Metadata built from a payload
// builds again unchanged (the kept keys already have the right types).
#include "models/decision_ref.h"
#include "models/home/widget_preview.h"
#include "toolkit/clock.h"

#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>

namespace {

// The harness links no timers: a fixed clock stands in for the system one (a queue item without a time
// of its own reads it).
class FuzzFixedClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 1, 3), QTime(10, 0), Qt::UTC); }
    qint64 elapsedMs() const override { return 0; }

protected:
    std::shared_ptr<ClockTimer::Control> schedule(qint64, qint64, QObject*, std::function<void()>) override { return {}; }
};

} // namespace

Clock& Clock::system()
{
    static FuzzFixedClock clock;
    return clock;
}

namespace {

void readEveryGetter(const HomeWidget& card)
{
    using namespace HomeWidgetPreview;
    for (const HomeWidgetPreviewItem& item : previewItems(card) + trackingHealth(card) + pendingMemoryCaptures(card))
        (void)item.toJson().toJson();
    (void)previewRemainder(card);
    (void)previewRemainderRoute(card);
    (void)previewCount(card);
    if (const auto visual = previewVisual(card)) {
        (void)visual->toJson().toJson();
        (void)visual->hasRenderableContent();
    }
    if (const auto read = analysis(card))
        (void)read->lead();
    for (const SuggestedAction& action : suggestedActions(card))
        (void)action.toJson().toJson();
    (void)leadSuggestion(card);
    (void)suggestedActionsFor(card);
    (void)suggestedActionsForCount(card);
    (void)decisions(card);
    (void)decisionsTotal(card);
    (void)decisionsRoute(card);
    (void)actionQueue(card);
    (void)actions(card);
    for (const HomeWidgetStageBreakdownEntry& entry : stageBreakdown(card))
        (void)entry.toJson().toJson();
    (void)tagline(card);
    (void)emptyLine(card, QDateTime(QDate(2026, 1, 3), QTime(10, 0)));
    (void)emptyReason(card);
    (void)hasRenderableContent(card);
    (void)supportedSizes(card);
    (void)coveredRow(card);
    (void)unhandledRow(card);
    (void)zoneNote(card);
    (void)playbar(card);
    (void)lane(card);
    (void)laneMore(card);
    (void)laneWireLength(card);
    (void)need(card);
    (void)actLabel(card);
    (void)card.showsWholeBusiness();
    (void)card.drillLayoutId();
    (void)card.destinationRoute();
    (void)card.toJson().toJson();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size)));
    if (!document.isObject())
        return 0;
    const std::optional<QJsonObject> metadata = buildWidgetMetadata(document.object());
    readEveryGetter(HomeWidget { .id = "fuzz", .title = "Fuzz", .metadata = metadata });
    // The payload itself read as metadata: every key under its own name, whatever its type.
    readEveryGetter(HomeWidget { .id = "raw", .title = "Raw", .metadata = document.object() });
    if (metadata && buildWidgetMetadata(metadata) != metadata)
        abort();
    return 0;
}
