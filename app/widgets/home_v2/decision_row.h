// One decision (a pending action waiting for the operator) as a row: what waits and why, the decision's
// actions as small buttons run in place, and, when the decision's route is the pending action's own page,
// the full approval card unfolded inside the row instead of navigating away.
//
// `DecisionRow(DecisionRowParams)`: `decision`, `subline` (second line after the prose), `lead` (label
// weight 600), `mention` (the card row the decision is about: its name is marked in the why line and opens
// that row), `large` (bigger glyph, centred header), `onOpen(route)` and `onDone()` (both optional; the
// header does not react without onOpen unless the row unfolds in place). In the deck presentation (a
// DeckEditorial scope with its deck flag above the row, or `deck` set) the row always navigates.
//
// Actions: a route opens (or unfolds the row when it is the decision's own route); a pending-action verb
// goes through CardActionApi::decide (a verb it does not take opens the row instead); a write through
// CardActionApi::perform. One action runs at a time; the outcome is a toast "Done" or "Couldn't do that"
// with the server's sentence, and onDone on success. An unexpected failure is caught: the busy mark is
// cleared and the error toast shown. While unfolded, the pending-action buttons leave the strip (the card
// offers approve and decline). A decision found settled elsewhere shows "This one is no longer waiting for
// you.", folds, and reports done (onDone may run twice).
//
// Rows of one list share the unfolded id through a DecisionExpansionScope above them.
//
// Also here: PickWhyLine (the why sentence with the mention's name marked and tappable), and the pure
// helpers decisionSecondLine, toneDotFor and mentionAt.
//
// Tests: tests/card_actions/decision_row_test.cpp.
#pragma once

#include "models/decision_ref.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class AnimatedValue;
class Clock;
class DecisionRowFold;
class ElegantWrapLayout;
class QHBoxLayout;
class QVBoxLayout;
struct CardWriteResult;

// The card row a decision is about: its title, and what opens it (optional).
struct DecisionMention {
    QString name;
    std::function<void()> onTap;
};

struct DecisionRowParams {
    DecisionRef decision;
    QString subline;
    bool lead = false;
    std::optional<DecisionMention> mention;
    bool large = false;
    std::function<void(const QString& route)> onOpen;
    std::function<void()> onDone;
    bool deck = false;
    // Times the report after a decision was found settled elsewhere (the system clock when absent).
    Clock* clock = nullptr;
};

// The decision's prose and the subline, trimmed, joined by " · " when both are there.
QString decisionSecondLine(const DecisionRef& decision, const QString& subline);
// A 6-wide dot in the tone's colour (positive: success, neutral: neutral, negative: critical); nullptr
// without a tone.
QWidget* toneDotFor(std::optional<DecisionTone> tone, QWidget* parent = nullptr);
// Where `name` starts in `text` as a whole word (case-insensitive; no letter or digit right before or
// after it), or -1.
int mentionAt(const QString& text, const QString& name);
// The button label of an action: its label, else its short title, else the catalogue's words for its
// verb and thing.
QString decisionButtonLabel(const ActionRef& action);
// The leading glyph of a decision: 15 wide in a 28 square on the accent tint (large), else 14 wide set
// 2 lower. It lets taps through.
QWidget* decisionGlyph(QChar glyph, bool large, QWidget* parent = nullptr);
// A label line with no margins or spacing, led by the tone's dot (and a gap of 6) when there is a tone.
QHBoxLayout* decisionLabelLine(std::optional<DecisionTone> tone);
// Lets taps on every child of `area` reach `area`, but for the why line (which passes on every tap but
// one on its marked name).
void passTapsToArea(QWidget* area);

// The why sentence of a decision, up to 3 lines, with the mention's name marked in the primary colour
// (underlined and tappable when the mention can be opened). A name the sentence does not contain is
// added after it.
class PickWhyLine : public QWidget {
    Q_OBJECT
public:
    PickWhyLine(QString why, std::optional<DecisionMention> mention, QWidget* parent = nullptr);

    // The sentence as shown, and where the marked name sits in it (-1 when there is no name).
    QString shownText() const { return text_; }
    int markStart() const { return markStart_; }
    int markLength() const { return markLength_; }
    bool isTappable() const;
    // Runs the mention's action, as a tap on the name does.
    void tapName();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool hitsName(const QPointF& point) const;

    QString why_;
    std::optional<DecisionMention> mention_;
    QString text_;
    int markStart_ = -1;
    int markLength_ = 0;
    bool focusVisible_ = false;
};

class DecisionRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kExpandMs = 220;
    static constexpr int kGoneDoneDelayMs = 1500;
    static constexpr char16_t kDecisionGlyph = 0xE412;

    explicit DecisionRow(DecisionRowParams params, QWidget* parent = nullptr);
    ~DecisionRow() override;

    const DecisionRowParams& params() const { return params_; }
    // Whether the row unfolds into the approval card instead of navigating.
    static bool isInlineFor(const DecisionRef& decision, bool deck);
    bool isInline() const { return inline_; }
    bool isExpanded() const;
    bool isGone() const { return gone_; }
    std::optional<int> busyIndex() const { return busy_; }
    // The actions in the strip, in order (positions are indices into this list).
    QList<ActionRef> shownActions() const;
    // The approval card while the row is unfolded, else nullptr.
    QWidget* inlineCard() const;

    // What a tap on the header does.
    void tapHeader();
    // Presses the action at `index` of shownActions(), as its button does.
    void pressAction(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool inDeck() const;
    void rebuild();
    QWidget* buildHeader();
    QWidget* buildStrip();
    void setExpanded(bool expanded);
    void openOrExpand(const QString& route);
    void toggleOrOpen(const QString& route);
    QCoro::Task<> runPendingAction(int index, ActionRef action);
    QCoro::Task<> runWrite(int index, ActionRef action);
    void report(const CardWriteResult& result);
    void ensureInlineCard();
    void onCardRow(const QJsonObject& row);
    void onCardSettled();
    void syncFold();
    void applyFoldHeight();
    bool actionsEnabled() const { return !busy_ && !gone_; }

    DecisionRowParams params_;
    DecisionRowFold* fold_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;   // header, note and strip; built anew on every change
    QWidget* foldBox_ = nullptr;   // holds the approval card; its height animates
    QWidget* card_ = nullptr;
    AnimatedValue* foldAnimation_ = nullptr;
    std::optional<int> busy_;
    bool gone_ = false;
    bool actedHere_ = false;
    bool inline_ = false;
    bool lastExpanded_ = false;
    bool watchingScope_ = false;
};
