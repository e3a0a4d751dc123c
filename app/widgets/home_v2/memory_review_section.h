// The two home card sections that ask the user to look at something the assistant cannot settle alone:
// memory captures to keep ("From our chats — keep these?") and trackers that need attention ("Tracking
// Health"). Each row is a `PreviewItemRow`; a row the user dealt with leaves its section at once (for the
// section's life, also when the next payload still carries it) and the card is asked to refresh. A
// section with no row left takes no space.
//
// The sheets the rows open belong to the home pages; their openers are the `HomeSectionSheets` hooks,
// filled in where the pages are wired (tests fill them with fakes). A hook that is not set leaves the row
// in place. Review tap: the capture's text (`content`, else the subtitle, else the title) and subject go to
// the review sheet; a kept or discarded capture leaves. The health section is in
// `tracking_health_section.h`.
#pragma once

#include "widgets/home_v2/preview_item_row.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

enum class MemoryReviewResult { approved, rejected };
enum class TrackingHealthDecision { acknowledged, paused, reportedBroken };

struct MemoryReviewRequest {
    QString content;
    QString pendingActionId;
    std::optional<QString> subjectName;
    QString title;
};

struct TrackingHealthRequest {
    std::optional<QString> lastError;
    QString severity;
    QString streamId;
    QString subtitle;
    QString title;
};

struct HomeSectionSheets {
    std::function<QCoro::Task<std::optional<MemoryReviewResult>>(QWidget* context, MemoryReviewRequest request)> memoryReview;
    std::function<QCoro::Task<std::optional<TrackingHealthDecision>>(QWidget* context, TrackingHealthRequest request)> trackingHealth;
    std::function<QCoro::Task<bool>(QWidget* context, QString feedId, QString title)> feedPlacement;

    static HomeSectionSheets& hooks();
};

struct HomeSectionParams {
    QList<HomeWidgetPreviewItem> items;
    QColor accent;
    std::optional<WidgetTileAudioState> audio;
    std::function<void()> onRefresh;
    bool editorial = false;
};

// What the two sections share: the heading, the rows and the set of rows dealt with.
class HomeRowSection : public QWidget {
    Q_OBJECT
public:
    QString heading() const { return heading_; }
    const QSet<QString>& dealtWith() const { return dealtWith_; }
    // The ids of the rows shown, in order.
    QStringList shownIds() const;
    PreviewItemRow* rowFor(const QString& id) const;
    // New data for the section: rows dealt with stay hidden.
    void setItems(QList<HomeWidgetPreviewItem> items);

protected:
    HomeRowSection(QString heading, QString keyPrefix, HomeSectionParams params, QWidget* parent);
    virtual QCoro::Task<> onTap(HomeWidgetPreviewItem item) = 0;
    // Hides the row for the section's life and asks the card to refresh.
    void dealWith(const QString& id);
    void rebuild();

    HomeSectionParams params_;

private:
    QString heading_;
    QString keyPrefix_;
    QSet<QString> dealtWith_;
    QList<PreviewItemRow*> rows_;
};

class MemoryReviewSection : public HomeRowSection {
    Q_OBJECT
public:
    explicit MemoryReviewSection(HomeSectionParams params, QWidget* parent = nullptr);

    // The capture's text: `content`, else the subtitle, else the title.
    static QString captureText(const HomeWidgetPreviewItem& item);

protected:
    QCoro::Task<> onTap(HomeWidgetPreviewItem item) override;
};
