#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "widgets/home_v2/memory_review_section.h"
#include "widgets/home_v2/tracking_health_section.h"

#include <QCoroSignal>
#include <QJsonDocument>
#include <QTest>

namespace {

HomeWidgetPreviewItem sectionItem(const QString& id, const QString& title, const char* meta = nullptr,
                                  std::optional<QString> subtitle = std::nullopt)
{
    HomeWidgetPreviewItem item;
    item.id = id;
    item.title = title;
    item.subtitle = std::move(subtitle);
    if (meta)
        item.meta = QJsonDocument::fromJson(QByteArray(meta).replace('\'', '"')).object();
    return item;
}

// What the fake sheets were asked and what they answer.
struct SectionSheetsFake {
    QList<MemoryReviewRequest> reviews;
    QList<TrackingHealthRequest> checkIns;
    QStringList placements;
    std::optional<MemoryReviewResult> reviewAnswer;
    std::optional<TrackingHealthDecision> checkInAnswer;
    bool placementAnswer = false;

    SectionSheetsFake()
    {
        HomeSectionSheets& hooks = HomeSectionSheets::hooks();
        hooks.memoryReview = [this](QWidget*, MemoryReviewRequest request) -> QCoro::Task<std::optional<MemoryReviewResult>> {
            reviews.append(request);
            co_return reviewAnswer;
        };
        hooks.trackingHealth = [this](QWidget*, TrackingHealthRequest request) -> QCoro::Task<std::optional<TrackingHealthDecision>> {
            checkIns.append(request);
            co_return checkInAnswer;
        };
        hooks.feedPlacement = [this](QWidget*, QString feedId, QString) -> QCoro::Task<bool> {
            placements.append(feedId);
            co_return placementAnswer;
        };
    }
    ~SectionSheetsFake() { HomeSectionSheets::hooks() = {}; }
};

} // namespace

// The memory review and tracking health sections: which sheet a row opens and when the row leaves.
class HomeRowSectionsTest : public QObject {
    Q_OBJECT
private slots:
    void reviewKeepsAndCloses()
    {
        SectionSheetsFake sheets;
        int refreshes = 0;
        HomeSectionParams params;
        params.items = { sectionItem("c1", "Ana prefers mornings", "{'content':'Ana prefers morning calls','subjectName':'Ana'}"),
                         sectionItem("c2", "Title only"), sectionItem("c3", "Has subtitle", nullptr, QStringLiteral("The subtitle")) };
        params.onRefresh = [&refreshes] { ++refreshes; };
        MemoryReviewSection section(params);
        QVERIFY(testing_kit::showAt(&section, QSize(480, 400)));
        QCOMPARE(section.heading(), QStringLiteral("From our chats — keep these?"));
        QCOMPARE(section.shownIds(), QStringList({ "c1", "c2", "c3" }));

        // Closing the sheet without a choice keeps the row.
        testing_kit::click(section.rowFor(QStringLiteral("c1"))->tapArea());
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(sheets.reviews.size(), 1);
        QCOMPARE(sheets.reviews[0].content, QStringLiteral("Ana prefers morning calls"));
        QCOMPARE(sheets.reviews[0].subjectName, QStringLiteral("Ana"));
        QCOMPARE(sheets.reviews[0].pendingActionId, QStringLiteral("c1"));
        QCOMPARE(section.shownIds().size(), 3);
        QCOMPARE(refreshes, 0);

        // Keeping hides the row and refreshes once; it stays hidden when the payload still carries it.
        sheets.reviewAnswer = MemoryReviewResult::approved;
        testing_kit::click(section.rowFor(QStringLiteral("c1"))->tapArea());
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(section.shownIds(), QStringList({ "c2", "c3" }));
        QCOMPARE(refreshes, 1);
        section.setItems(params.items);
        QCOMPARE(section.shownIds(), QStringList({ "c2", "c3" }));

        // The capture's text falls back to the subtitle, then the title.
        QCOMPARE(MemoryReviewSection::captureText(params.items[1]), QStringLiteral("Title only"));
        QCOMPARE(MemoryReviewSection::captureText(params.items[2]), QStringLiteral("The subtitle"));
        // A content of the wrong type counts as absent.
        QCOMPARE(MemoryReviewSection::captureText(sectionItem("c4", "T", "{'content':5}", QStringLiteral("S"))), QStringLiteral("S"));

        // With every capture dealt with, the section takes no space, not even its heading.
        sheets.reviewAnswer = MemoryReviewResult::rejected;
        testing_kit::click(section.rowFor(QStringLiteral("c2"))->tapArea());
        QVERIFY(testing_kit::drainEvents());
        testing_kit::click(section.rowFor(QStringLiteral("c3"))->tapArea());
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(section.shownIds().isEmpty());
        QVERIFY(!section.isVisible());
        QCOMPARE(refreshes, 3);
    }

    void healthPaths()
    {
        SectionSheetsFake sheets;
        int refreshes = 0;
        HomeSectionParams params;
        params.items = { sectionItem("s1", "Inbox feed", "{'kind':'feed-unplaced','feedId':'f1'}"),
                         sectionItem("s2", "Orders", "{'kind':'never-lived','pickDoorRoute':'/trackers/s2/source'}"),
                         sectionItem("s3", "Reviews", "{'kind':'feed-unplaced','lastError':'Timed out'}"),
                         sectionItem("s4", "Stock", "{'severity':'high','lastError':7}", QStringLiteral("Stopped")) };
        params.onRefresh = [&refreshes] { ++refreshes; };
        TrackingHealthSection section(params);
        QVERIFY(testing_kit::showAt(&section, QSize(480, 500)));
        QCOMPARE(section.heading(), QStringLiteral("Tracking Health"));

        // A placement answered false leaves the item in place and does not refresh.
        testing_kit::click(section.rowFor(QStringLiteral("s1"))->tapArea());
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(sheets.placements, QStringList({ "f1" }));
        QCOMPARE(section.shownIds().size(), 4);
        QCOMPARE(refreshes, 0);
        sheets.placementAnswer = true;
        testing_kit::click(section.rowFor(QStringLiteral("s1"))->tapArea());
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(section.shownIds(), QStringList({ "s2", "s3", "s4" }));
        QCOMPARE(refreshes, 1);

        // A never-lived tracker opens its route (no router here) and stays; no sheet opens.
        testing_kit::click(section.rowFor(QStringLiteral("s2"))->tapArea());
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(sheets.checkIns.isEmpty());
        QCOMPARE(section.shownIds().size(), 3);

        // A feed-unplaced item without a feed id opens the check-in with severity "quiet".
        testing_kit::click(section.rowFor(QStringLiteral("s3"))->tapArea());
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(sheets.checkIns.size(), 1);
        QCOMPARE(sheets.checkIns[0].severity, QStringLiteral("quiet"));
        QCOMPARE(sheets.checkIns[0].lastError, QStringLiteral("Timed out"));
        QCOMPARE(sheets.checkIns[0].streamId, QStringLiteral("s3"));
        QCOMPARE(sheets.checkIns[0].subtitle, QString());
        QCOMPARE(section.shownIds().size(), 3);

        // A decision hides the row; a last error of the wrong type is absent.
        sheets.checkInAnswer = TrackingHealthDecision::paused;
        testing_kit::click(section.rowFor(QStringLiteral("s4"))->tapArea());
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(sheets.checkIns[1].severity, QStringLiteral("high"));
        QCOMPARE(sheets.checkIns[1].lastError, std::nullopt);
        QCOMPARE(sheets.checkIns[1].subtitle, QStringLiteral("Stopped"));
        QCOMPARE(section.shownIds(), QStringList({ "s2", "s3" }));
        QCOMPARE(refreshes, 2);
    }

    void lateAnswerAfterTheSectionLeft()
    {
        // The sheet answers after the section was destroyed: nothing is refreshed and nothing crashes.
        int refreshes = 0;
        QObject gate;
        HomeSectionSheets::hooks().memoryReview = [&gate](QWidget*, MemoryReviewRequest) -> QCoro::Task<std::optional<MemoryReviewResult>> {
            co_await qCoro(&gate, &QObject::objectNameChanged);
            co_return MemoryReviewResult::approved;
        };
        HomeSectionParams params;
        params.items = { sectionItem("c1", "A capture") };
        params.onRefresh = [&refreshes] { ++refreshes; };
        auto* section = new MemoryReviewSection(params);
        QVERIFY(testing_kit::showAt(section, QSize(400, 200)));
        testing_kit::click(section->rowFor(QStringLiteral("c1"))->tapArea());
        delete section;
        gate.setObjectName(QStringLiteral("answered"));
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(refreshes, 0);
        HomeSectionSheets::hooks() = {};
    }
};

QUENBY_TEST(HomeRowSectionsTest)

#include "home_row_sections_test.moc"
