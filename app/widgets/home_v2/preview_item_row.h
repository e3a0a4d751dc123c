// One preview row of a home card: a leading mark, the title and a subline (one line beside each other
// from 520 wide, else stacked), lines under them (goal line, signal line, tone mix, conversation chips),
// counters and a trailing chip or glyph, and, when the item carries detail blocks, a chevron that opens
// them under the row.
//
// What the row shows is worked out by pure functions of the item: `previewRowPlan` (which leading mark,
// the subline, the trailing pieces and whether a chevron shows) with `previewResolveLeading`,
// `previewFormatTrailing`, `previewRelativeTime`, `previewCalendarRead`, `previewCalendarSubline`,
// `previewSectionOf`, `previewToneForPriority`, `previewToneColor`, `previewFileExtension` and
// `previewPlatformSvgPath`. `PreviewItemRow` draws the plan; its only state is `expanded`, flipped by the
// chevron. A tap anywhere else calls `onTap` (a row without one is not tappable).
#pragma once

#include "models/home/preview_item.h"
#include "widgets/home_v2/widget_tile_audio_state.h"

#include <QColor>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedValue;
class DisclosureChevron;
class HighlightedText;
class QLabel;
class QVBoxLayout;
struct TextStyle;

// The calendar reading of an item.
struct PreviewCalendarReading {
    bool allDay = false;
    int attendees = 0;
    std::optional<QDateTime> end;
    std::optional<QString> location;
    bool meeting = false;
    std::optional<QDateTime> start;
    bool timed = false;
};

enum class PreviewLeadingKind { none, cloudKindIcon, dot, audio, sourceIcon, calendarGlyph, fileIcon };

struct PreviewLeading {
    PreviewLeadingKind kind = PreviewLeadingKind::none;
    PreviewTone tone = PreviewTone::neutral;     // dot; cloud-kind icon (neutral: secondary text)
    bool accentForNeutral = false;                // dot
    QString text;                                 // cloud kind, asset path or file extension
    bool meeting = false;                         // calendar glyph
    std::optional<QString> eventType;             // calendar glyph

    friend bool operator==(const PreviewLeading&, const PreviewLeading&) = default;
};

// What one row shows.
struct PreviewRowPlan {
    bool hasSignal = false;
    bool hasExpansion = false;
    PreviewLeading leading;
    std::optional<QString> subline;
    bool calendarSubline = false;
    std::optional<QString> similar;        // "+1 like it"
    std::optional<QString> decisions;      // "1 ready", "3 ready"
    std::optional<QString> trailingGlyph;  // icon key shown at the end
    std::optional<QString> trailingChip;   // formatted trailing value
    int titleMaxLines = 1;                 // stacked form
    int sublineMaxLines = 1;               // stacked form
};

std::optional<QString> previewSectionOf(const HomeWidgetPreviewItem& item);
PreviewTone previewToneForPriority(const QString& priority);
QColor previewToneColor(const QWidget* context, PreviewTone tone);
std::optional<QString> previewFileExtension(const QString& name);
std::optional<QString> previewPlatformSvgPath(const QString& platform);
// Whole seconds from `now` to `moment`, worded: "just now", "5m ago", "in 3h", "now"...
QString previewRelativeTime(const QDateTime& moment, const QDateTime& now);
QString previewFormatTrailing(const PreviewItemTrailing& trailing, const QDateTime& now);
std::optional<PreviewCalendarReading> previewCalendarRead(const HomeWidgetPreviewItem& item);
std::optional<QString> previewCalendarSubline(const HomeWidgetPreviewItem& item);
PreviewLeading previewResolveLeading(const HomeWidgetPreviewItem& item, bool hasAudio);
PreviewRowPlan previewRowPlan(const HomeWidgetPreviewItem& item, int decisionCount, bool deck, bool hasAudio,
                              const QDateTime& now);
// Text that keeps to a number of lines and ends cut text with an ellipsis.
HighlightedText* previewText(const QString& text, TextStyle style, std::function<QColor(const QWidget*)> color, int maxLines);

struct PreviewItemRowParams {
    HomeWidgetPreviewItem item;
    QColor accent;
    std::function<void()> onTap;
    bool dividerAbove = false;
    int decisionCount = 0;
    std::optional<WidgetTileAudioState> audio;
    QList<QWidget*> conversationChips;     // taken by the row; one chip per conversation about the item
    bool editorial = false;
    bool deck = false;
};

class PreviewItemRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInlineWidth = 520;
    static constexpr int kFadeMs = 200;

    explicit PreviewItemRow(PreviewItemRowParams params, QWidget* parent = nullptr);

    const PreviewRowPlan& plan() const { return plan_; }
    bool isExpanded() const { return expanded_; }
    void toggleExpanded();
    // The same row with new data (the card rebuilt): `expanded` stays.
    void setParams(PreviewItemRowParams params);

    bool isInlineForm() const;
    QWidget* leadingMark() const { return leading_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* sublineLabel() const { return subline_; }
    QLabel* chipLabel() const { return chip_; }
    QWidget* chevronButton() const { return chevronButton_; }
    QWidget* expansionBody() const { return expansion_; }
    QWidget* tapArea() const { return tapArea_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void layOutText();
    void applyExpansion();

    PreviewItemRowParams params_;
    PreviewRowPlan plan_;
    bool expanded_ = false;
    QWidget* tapArea_ = nullptr;
    QWidget* leading_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subline_ = nullptr;
    QLabel* chip_ = nullptr;
    QWidget* chevronButton_ = nullptr;
    DisclosureChevron* chevron_ = nullptr;
    QWidget* expansion_ = nullptr;
    AnimatedValue* fade_ = nullptr;
};
