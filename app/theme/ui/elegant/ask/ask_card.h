// The card that shows one ask: a head saying what is asked and why (eyebrow with the stakes, title,
// the record it is about, the rule that caused it, the intro as compact markdown), the visible steps one
// under the other with a step rail, and a footer with a note, the decline button of a lone date-and-time
// question and the submit button. It keeps the answers while the user works and hands them to
// `onSubmit`; it never sends anything itself.
//
// Rules:
// - Seeding copies `initial` and gives each step without a non-empty answer its starting answer (default
//   options, a number's initial, a range's initial or min, a ranking's given order, the date-time settings'
//   moment, a text's non-blank initial). `setArgs` reseeds only when the ask's identity (title and step
//   ids) changes, or when initial answers arrive late while the user has touched nothing; a reseed
//   replaces every step control. Otherwise the user's answers stay.
// - Submitting (button, Ctrl+Enter anywhere in the card, direct commit, decline) needs `onSubmit`, the card
//   not busy nor already submitting, and `askCanSubmit`; it sends the answers of the visible steps only.
//   The card stays locked while `onSubmit` runs; true keeps it locked (the caller replaces or resolves
//   it), false or an error unlocks it. `busy` falling from true to false unlocks it too.
// - Direct commit: an ask of one yes/no or review step has no footer; deciding the step submits at once.
//   Without `onSubmit` its controls are disabled, so nothing looks decided that was never sent; when the
//   send is refused the step returns to undecided (a review keeps its edits) and the card says so.
// - Hidden steps keep their answers but never send them.
//
// Tests: tests/ask_card/ask_card_test.cpp; shots in tests/screens/ask_card_gallery.cpp.
#pragma once

#include "models/ask/ask_answers.h"
#include "models/ask/ask_v2.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class ElegantRowAction;
class ElegantStepRail;
class QVBoxLayout;
class ThemedLabel;

struct AskCardArgs {
    AskV2 ask;
    // Sends the answers; true when they were accepted. Empty: nothing can be submitted or declined.
    std::function<QCoro::Task<bool>(AskAnswers answers)> onSubmit;
    AskAnswers initial;
    bool busy = false; // the caller is busy with this ask: nothing can be changed, submitted or declined
};

class AskCard : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kRefusedLine = "I couldn't send that. Please try again.";

    explicit AskCard(AskCardArgs args, QWidget* parent = nullptr);
    ~AskCard() override;

    const AskCardArgs& args() const { return args_; }
    // Shows the card again with new arguments (reseeding as above).
    void setArgs(AskCardArgs args);

    AskAnswers allAnswers() const { return answers_; }
    AskAnswers visibleAnswers() const;
    bool isTouched() const { return touched_; }
    bool isSubmitting() const { return submitting_; }
    bool isDeclining() const { return declining_; }
    int generation() const { return generation_; }
    bool directCommit() const;
    bool hasContext() const;
    // The send condition for `answers`.
    bool canSend(const AskAnswers& answers) const;
    QString footerNote() const;
    QString failureLine() const;

    // What a step control reports.
    void recordChange(const QString& stepId, const AskAnswer& answer);
    // The submit button and Ctrl+Enter: the visible answers, under the send condition.
    void submit();
    // The decline button of a lone date-and-time question.
    void decline();

    // Parts, for tests and galleries.
    QWidget* stepWidget(const QString& stepId) const;
    QStringList shownStepIds() const;
    ElegantRowAction* submitButton() const { return submitButton_; }
    ElegantRowAction* declineButton() const { return declineButton_; }
    ElegantStepRail* stepRail() const { return rail_; }

signals:
    void answersChanged();

private:
    struct ShownStep {
        QString id;
        QWidget* divider = nullptr;
        QWidget* field = nullptr;
    };

    void buildHead();
    void seed();
    void submitAnswers(AskAnswers answers);
    void finishSubmit(bool accepted, int generation);
    void rebuildSteps();
    void syncSteps();
    void refresh();
    bool stepControlsEnabled() const;
    QWidget* makeStepField(const AskStep& step);
    static QCoro::Task<> runSubmit(QPointer<AskCard> self, std::function<QCoro::Task<bool>(AskAnswers)> onSubmit,
                                   AskAnswers answers, int generation);

    AskCardArgs args_;
    AskAnswers answers_;
    bool touched_ = false;
    bool submitting_ = false;
    bool declining_ = false;
    int generation_ = 0;
    QString failure_;
    bool controlsEnabled_ = true;
    bool submitIrreversible_ = false;

    QVBoxLayout* column_ = nullptr;
    QWidget* head_ = nullptr;
    QWidget* headGap_ = nullptr;
    ElegantStepRail* rail_ = nullptr;
    QWidget* steps_ = nullptr;
    QVBoxLayout* stepsColumn_ = nullptr;
    QList<ShownStep> shown_;
    ThemedLabel* failureLabel_ = nullptr;
    QWidget* footer_ = nullptr;
    ThemedLabel* note_ = nullptr;
    ElegantRowAction* declineButton_ = nullptr;
    ElegantRowAction* submitButton_ = nullptr;
};
