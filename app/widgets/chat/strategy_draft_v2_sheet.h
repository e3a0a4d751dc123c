// The plan card of a strategy draft in the transcript: a ribbon ("Ready to go live" and "<app> · just
// now"), the plan's headline ("Your plan" when it has none) and summary, then, when the plan has any
// sources or routines, what the assistant will watch (one SourceCadenceRow per source that is no
// calendar), what it will do (one line per routine, with its schedule in smaller words) and the key
// dates (one SourceCadenceRow per calendar), each block only when it has content; last the two answers,
// "Tweak something" and "Lock it in", both disabled while the card is busy.
//
// The sheet holds no state of its own; `setBusy` only switches the answers, so the cadence rows keep
// what the user changed on them.
//
// Tests: tests/strategy_draft/. Gallery: tests/screens/strategy_draft_gallery.cpp.
#pragma once

#include "models/interrupts/strategy_draft_payload_v2.h"

#include <QList>
#include <QWidget>

#include <functional>

class PrimaryButton;
class SourceCadenceRow;
class TextActionButton;
class ThemedLabel;

class StrategyDraftV2Sheet : public QWidget {
    Q_OBJECT
public:
    StrategyDraftV2Sheet(StrategyDraftPayloadV2 draft, bool busy, std::function<void()> onFinalize,
                         std::function<void()> onRefine, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return busy_; }

    // The headline as shown.
    QString headline() const;
    // Section titles shown, in order.
    QStringList sectionTitles() const;
    QList<SourceCadenceRow*> watchRows() const { return watchRows_; }
    QList<SourceCadenceRow*> calendarRows() const { return calendarRows_; }
    // The routine lines as shown ("name" or "name  ·  schedule").
    QStringList routineLines() const;
    TextActionButton* refineButton() const { return refine_; }
    PrimaryButton* finalizeButton() const { return finalize_; }

private:
    void refreshActions();

    StrategyDraftPayloadV2 draft_;
    bool busy_;
    std::function<void()> onFinalize_;
    std::function<void()> onRefine_;
    QList<SourceCadenceRow*> watchRows_;
    QList<SourceCadenceRow*> calendarRows_;
    QStringList sectionTitles_;
    QStringList routineLines_;
    TextActionButton* refine_;
    ThemedLabel* refineLabel_;
    PrimaryButton* finalize_;
};
