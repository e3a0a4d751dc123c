// What the assistant was told about the screen when a conversation started, at the top of its transcript.
// A snapshot of the page alone (no modules, with a page description) is one quiet line: "Started from
// Tasks at today, 09:30". Any other snapshot is a card whose header carries the same line and opens (tap,
// Space, Enter) a body with one section per module: the title with its item count, the summary and the
// first three candidate lines as bullets, and a "Show N more" toggle for the rest. Flags live as long as
// the view; the snapshot is only read.
//
// `ScreenSnapshotText` holds the wordings: `sourceLabel` (the fixed table, then the ".detail" / ".list" rules),
// `originLabel` (the page title, else the source label), `formatTimestamp` (in the operator zone: "today, HH:MM",
// "yesterday, HH:MM", "05 Mar 09:30"; "just now" when empty; unparsable text as it is), `previewItemTitles`
// (the envelope's preview rows, else its plain entries; entries come in the envelope's key order, which the
// JSON object model keeps sorted).
//
// Shots: `chat_context_accordions_{light,dark}`.
#pragma once

#include "models/screen_snapshot.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QWidget>

class ContextAccordionHeader;
class ElegantCard;
class OperatorZone;
class PressableWidget;

namespace ScreenSnapshotText {
QString sourceLabel(const QString& source);
QString originLabel(const ScreenSnapshot& snapshot);
QString formatTimestamp(const QString& capturedAt, OperatorZone& zone);
QStringList previewItemTitles(const QJsonObject& envelope);
// "Started from " + origin label + " at " + formatted capture time.
QString startedFrom(const ScreenSnapshot& snapshot, OperatorZone& zone);
// "0 items", "1 item", "2 items".
QString itemCount(qint64 count);
} // namespace ScreenSnapshotText

// One module of the snapshot in the accordion's body.
class ScreenSnapshotModuleSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShownCandidates = 3;

    explicit ScreenSnapshotModuleSection(ScreenSnapshotModule module, QWidget* parent = nullptr);

    bool moreShown() const { return moreShown_; }
    void toggleMore();
    // The bullet texts shown now, in order.
    QStringList bulletTexts() const;
    // The "Show N more" / "Hide N more" control; null when three candidates or fewer.
    PressableWidget* moreToggle() const { return toggle_; }

private:
    void rebuild();

    ScreenSnapshotModule module_;
    QStringList candidates_;
    bool moreShown_ = false;
    PressableWidget* toggle_ = nullptr;
};

class ScreenSnapshotAccordion : public QWidget {
    Q_OBJECT
public:
    // `zone` (not owned) defaults to OperatorZone::instance().
    explicit ScreenSnapshotAccordion(ScreenSnapshot snapshot, QWidget* parent = nullptr, OperatorZone* zone = nullptr);

    const ScreenSnapshot& snapshot() const { return snapshot_; }
    // True for a snapshot shown as the single page line (no card).
    bool isPageLineOnly() const;
    bool isExpanded() const { return expanded_; }
    void toggle();

    // The line of the header or of the page line.
    QString startedFromText() const;
    ContextAccordionHeader* header() const { return header_; }
    QWidget* body() const { return body_; }
    QList<ScreenSnapshotModuleSection*> sections() const;

private:
    void rebuild();

    ScreenSnapshot snapshot_;
    OperatorZone* zone_;
    bool expanded_ = false;
    QWidget* content_ = nullptr;
    ContextAccordionHeader* header_ = nullptr;
    QWidget* body_ = nullptr;
};
