// The command deck of a list page with the assistant's reading of the page under it. The host keeps one
// open flag: the badge in the deck toggles it, the card clears it through `onClose`. On an expanded
// layout the reading unfolds under the deck (220 ms, ease-in-out); on a narrow one the flag turning on
// opens the reading in a sheet titled "What I am seeing" and the card hands the flag straight back.
//
//     auto* card = new OrloReadingCard({.deck = deck, .readings = lines, .open = open_,
//                                       .onClose = [this] { open_ = false; rebuild(); }});
//     ... card->setParams(newParams);   // the host's rebuild
//
// `OrloReadingCard(OrloReadingCardParams{deck, readings, open, nextSteps (factory), onClose, compiledAt})`: the
// deck with the assistant's reading (`ReadingBody`) under it. Hosts keep one open flag and rebuild with `setParams`
// (pass the same deck pointer; a new one replaces the old). From 840 wide the reading unfolds/folds (220 ms);
// narrower, the flag turning on opens the sheet "What I am seeing" and `onClose` is called right away and again
// when the sheet closes (one sheet at a time). `openSheet()` is awaitable; `reveal()`, `isSheetOpen()`, `body()`
// for tests.
#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedValue;
class QVBoxLayout;
class ReadingBody;

struct OrloReadingCardParams {
    QWidget* deck = nullptr;                            // taken by the card; shown on top, always
    QStringList readings {};                               // one bullet each; none: no reading
    bool open = false;                                  // the host's open flag
    std::function<QList<QWidget*>()> nextSteps {};        // builds the suggested actions (each body needs its own)
    std::function<void()> onClose {};                     // asks the host to clear its flag
    std::optional<QDateTime> compiledAt {};
};

class OrloReadingCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRevealMs = 220;
    static inline const QString kSheetTitle = QStringLiteral("What I am seeing");

    explicit OrloReadingCard(OrloReadingCardParams params, QWidget* parent = nullptr);

    const OrloReadingCardParams& params() const { return params_; }
    // The host's rebuild with new parameters. A new deck replaces (and deletes) the old one.
    void setParams(OrloReadingCardParams params);

    static bool isEffectivelyOpen(const OrloReadingCardParams& params)
    {
        return params.open && !params.readings.isEmpty();
    }
    static int gapFor(bool expanded) { return expanded ? 12 : 8; }

    // The reveal's value (0 folded .. 1 unfolded) and its target.
    qreal reveal() const;
    qreal revealTarget() const;
    bool isRevealShown() const;
    bool isSheetOpen() const { return sheetOpen_; }
    // The reading under the deck while one is built (expanded layouts with readings), else null.
    ReadingBody* body() const { return body_; }
    int gap() const;
    bool isExpandedLayout() const { return expanded_; }

    // Opens the reading in a sheet and waits until it closes; then asks the host to clear its flag.
    // Does nothing while a sheet of the card is already up. A failure of the sheet clears the sheet flag
    // and is passed on (onClose is not called then).
    QCoro::Task<> openSheet();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Reveal;
    void build();
    void rebuildBody();
    void scheduleNarrowClose();
    void scheduleSheet();

    OrloReadingCardParams params_;
    QVBoxLayout* column_;
    QPointer<QWidget> deck_;
    Reveal* reveal_;
    QPointer<ReadingBody> body_;
    QWidget* gap_;
    AnimatedValue* revealValue_;
    bool built_ = false;
    bool expanded_ = false;
    bool sheetOpen_ = false;
    bool closePending_ = false;
};
