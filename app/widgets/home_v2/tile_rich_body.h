// The rich body of a home card's tile: the rich header over an accordion of "The data", the card's daily
// social-media check and "What I would do next", in the card frame (none when `bare`, the deck card in the
// deck look, the themed clean card otherwise), under an editorial scope with the deck flag.
//
// "The data": the digest playbar, the visual (or, for an all-zero stat grid in the deck look, the empty data
// view), the stage breakdown (not under a bar chart), the audio progress strip of the row that plays, memory
// review, tracking health, the empty reason row, the preview rows (grouped into labelled runs), the footer
// "and N more", the zone note. "What I would do next": the pieces `TileNextPlan::pieces` lists. Each section
// shows its teaser while folded.
//
// `setInputs` shows new data in place: the accordion keeps its open sections (by title), and the decision
// lane and the action queue keep their own state while their keys stay the same.
#pragma once

#include "widgets/home_v2/tile_audio_playbar.h"
#include "widgets/home_v2/tile_body.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>

class ActionQueueCard;
class DeckEditorial;
class SuggestedActionsLane;
class TileAccordionGroup;
class TileAudioProgressStrip;
class TileRichFooter;
class TileRichHeader;
class QVBoxLayout;
struct TileNextPlan;

class TileRichBody : public QWidget {
    Q_OBJECT
public:
    static inline const QString kDataTitle = QStringLiteral("The data");
    static inline const QString kNextTitle = QStringLiteral("What I would do next");

    explicit TileRichBody(TileBodyInputs inputs, QWidget* parent = nullptr);
    ~TileRichBody() override;

    void setInputs(TileBodyInputs inputs);
    // The same card with another audio state: when only the position or length moved, just the playbar and
    // the progress strip are drawn again (a strip whose slider is being dragged is left alone).
    void setAudio(const WidgetTileParams& tile);
    QWidget* playbarStrip() const { return playbar_; }
    TileAudioProgressStrip* progressStrip() const { return progress_; }
    const TileBodyInputs& inputs() const { return inputs_; }

    // nullptr when `bare`.
    TileRichHeader* header() const { return header_; }
    TileAccordionGroup* accordion() const { return accordion_; }
    // The section titles in order, with their teasers.
    QStringList sectionTitles() const { return titles_; }
    std::optional<QString> teaserOf(const QString& title) const { return teasers_.value(title); }
    // The preview-row ids shown, in order.
    QStringList shownRowIds() const { return shownIds_; }
    // nullptr without a footer.
    TileRichFooter* footer() const { return footer_; }
    // The pieces of "The data" by name ("playbar", "visual", "emptyData", "stages", "progress", "memory",
    // "tracking", "emptyReason", "rows", "footer", "zoneNote") and of "What I would do next" ("unhandled",
    // "covered", "leadingCardActions", "decisionLane", "queue", "cardActions", "suggestions"), in order.
    QStringList dataPieces() const { return dataPieces_; }
    QStringList nextPieces() const { return nextPieces_; }
    // Whether "The data" is the all-zero empty view.
    bool isAllZeroData() const { return allZero_; }

private:
    void rebuild();
    QWidget* buildData(const WidgetTileRows& rows, const TileNextPlan& plan);
    QWidget* buildNext(const TileNextPlan& plan);
    // The keyed view when it is still alive (taken out of its old place), else nullptr.
    QWidget* reuse(const QString& key);
    void keep(const QString& key, QWidget* view);
    QWidget* rowFor(const HomeWidgetPreviewItem& item, bool dividerAbove);

    TileBodyInputs inputs_;
    DeckEditorial* scope_ = nullptr;
    QWidget* column_ = nullptr;
    QVBoxLayout* columnLayout_ = nullptr;
    TileCardFrame* frame_ = nullptr;
    TileRichHeader* header_ = nullptr;
    TileAccordionGroup* accordion_ = nullptr;
    TileRichFooter* footer_ = nullptr;
    QStringList titles_;
    QHash<QString, std::optional<QString>> teasers_;
    QStringList shownIds_;
    QStringList dataPieces_;
    QStringList nextPieces_;
    bool allZero_ = false;
    QPointer<QWidget> playbar_;
    QPointer<TileAudioProgressStrip> progress_;
    std::optional<HomeWidgetPreviewItem> progressItem_;
    // Kept across new inputs while their keys stay: the lanes and the queue card.
    QHash<QString, QPointer<QWidget>> keyed_;
    QHash<QString, QPointer<QWidget>> used_;
};
