// How far a phone call that a pending action placed has got, from the payload's `call` object: a heading,
// one summary sentence, a diagnostic line for a failed or blocked call and, when the call left one, a
// fold-out snippet of what was said ("Show what was said" / "Hide what was said"). The card's thin
// border takes the call's tone.
//
// A call still "dialing" more than 600 s after it was dispatched (or requested, when no dispatch time was
// sent) is stale: "We have not heard back about this call.", warning tone, no diagnostic. A time that does
// not read never makes a call stale. Staleness is judged on the given clock when the card is built; the
// card does not poll: the host builds a new one with each row it reads.
//
// `CallOutcomeView::of(call, now)` is the whole decision without widgets.
//
// Tests: tests/approval_around/call_outcome_card_test.cpp.
#pragma once

#include "theme/ui/elegant/figures/elegant_tone.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <optional>

class Clock;
class ElegantCard;
class QVBoxLayout;

struct CallOutcomeView {
    static constexpr qint64 kStaleAfterSeconds = 600;

    bool stale = false;
    bool dialing = false; // dialing and not stale: the spinner line shows instead of a sentence
    ElegantTone tone = ElegantTone::info;
    QString heading;
    std::optional<QString> sentence;
    std::optional<QString> diagnostic;
    QString snippet; // trimmed; empty: no fold-out

    static CallOutcomeView of(const QJsonObject& call, const QDateTime& now);
    // The words for how an answered or unanswered call ended; none for an unknown disposition.
    static std::optional<QString> dispositionLabel(const QString& callOutcome);
    static bool isStaleDialing(const QJsonObject& call, const QDateTime& now);
};

class CallOutcomeCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 20;
    static constexpr int kSpinnerSize = 14;

    // `clock`: where "now" comes from (default the system clock).
    explicit CallOutcomeCard(QJsonObject call, const Clock* clock = nullptr, QWidget* parent = nullptr);

    const CallOutcomeView& view() const { return view_; }
    bool snippetShown() const { return snippetShown_; }
    void setSnippetShown(bool shown);
    ElegantCard* card() const { return card_; }

protected:
    bool event(QEvent* event) override;

private:
    void rebuild();
    void applyTone();

    CallOutcomeView view_;
    bool snippetShown_ = false;
    ElegantCard* card_;
    QVBoxLayout* holderLayout_ = nullptr;
    QWidget* content_ = nullptr;
};
