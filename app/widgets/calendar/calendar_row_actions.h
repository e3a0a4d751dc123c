// The strip of chips under one calendar row: what the user can do about the row right now.
//
// With decisions waiting: the first as an emphasised decision row, the others behind a fold toggle ("2 more
// ready for <title>"), then chips that reopen conversations already held about the row; with only a count
// known, a "3 ready" chip opening the calendar's approvals, then (after a hairline) the open chips.
// Otherwise one chip per catalogue action (worded by `CalendarRowWords::labelOf`, opening `linkFor`), with
// the handled-outside button beside it where offered, a done chip once stamped, and an open chip in place of
// the first action about a thing that already has conversations (`ConversationsAbout::opensFor`); things
// with conversations that no action names follow as open chips.
//
// Seam: the handled-outside button belongs to the done list; its owner hands a factory in
// `CalendarRowActionsParams::handledOutside` (none: no button). A stamp it reports turns the chip into a done
// chip without a reload.
//
// Tests: tests/calendar_actions/calendar_row_actions_test.cpp; shots: tests/screens/calendar_actions_gallery.cpp.
#pragma once

#include "models/action_ref.h"
#include "models/decision_ref.h"
#include "services/conversations_about.h"
#include "theme/pressable_widget.h"
#include "toolkit/value_notifier.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "widgets/pending_action/decision_expansion_scope.h"
class AnimatedValue;
class ConversationsAboutScope;
class QLabel;
class QVBoxLayout;

using CalendarHandledOutsideFactory =
    std::function<QWidget*(const ActionRef& action, std::function<void(const DoneStamp&)> onStamp, QWidget* parent)>;

struct CalendarRowActionsParams {
    QList<ActionRef> actions;
    std::function<void()> onChanged;
    int readyCount = 0;
    QList<DecisionRef> decisions;
    std::optional<ItemRef> row;
    std::optional<QString> title;
    CalendarHandledOutsideFactory handledOutside;
};

// One thing's conversations: a quiet chip opening the newest (with the artifact panel when it made a
// document) and, for two or more, an "N versions" button listing the others.
class CalendarOpenChip : public QWidget {
    Q_OBJECT
public:
    explicit CalendarOpenChip(ThingChats chats, QWidget* parent = nullptr);
    const ThingChats& chats() const { return chats_; }
    QWidget* chip() const { return chip_; }
    // nullptr for a single conversation.
    QWidget* versionsButton() const { return versions_; }
    // Opens the versions menu, as the button does.
    void openVersions();

private:
    ThingChats chats_;
    QWidget* chip_ = nullptr;
    QWidget* versions_ = nullptr;
};

class CalendarFoldToggle : public PressableWidget {
    Q_OBJECT
public:
    CalendarFoldToggle(QString label, bool open, std::function<void()> onTap, QWidget* parent = nullptr);
    bool isOpen() const { return open_; }
    QSize sizeHint() const override;

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    bool open_ = false;
    std::function<void()> onTap_;
};

class CalendarRowActions : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFoldMs = 220;

    explicit CalendarRowActions(CalendarRowActionsParams params, QWidget* parent = nullptr);
    ~CalendarRowActions() override;

    static bool draws(const QWidget* context, const QList<ActionRef>& actions, int readyCount,
                      const QList<DecisionRef>& decisions, const std::optional<ItemRef>& row);
    static QString labelOf(const ActionRef& action);
    static QString decisionButtonLabel(const ActionRef& action);
    static std::optional<QString> linkFor(const ActionRef& action);
    static QString openLabelFor(const QString& thing);
    static QString readyLine(int count);
    static QString versionsLabel(int count);
    static QString versionLabel(const QDateTime& instant);
    // A 1-wide, 20-high divider with 2 of margin each side, in the hairline colour.
    static QWidget* hairline(QWidget* parent = nullptr);

    const CalendarRowActionsParams& params() const { return params_; }
    bool isUnfolded() const { return unfolded_; }
    // The chips and rows as shown, in order (open chips, button chips, done chips, decision rows, ready chip).
    QList<QWidget*> parts() const { return parts_; }
    CalendarFoldToggle* foldToggle() const { return fold_; }
    // Flips the fold, as the toggle does.
    void toggleFold();
    // The expansion value the decision rows share (the scope's above, else the strip's own).
    DecisionExpansionValue* expansion() const;

protected:
    bool event(QEvent* event) override;

private:
    void watchScope();
    void applyFoldHeight();
    void rebuild();
    void buildDecisions(QVBoxLayout* column, const QList<ThingChats>& open);
    QWidget* buttonChip(const ActionRef& action, int index);
    void openRoute(const QString& route);

    CalendarRowActionsParams params_;
    QHash<int, DoneStamp> doneByAction_;
    bool unfolded_ = false;
    std::unique_ptr<DecisionExpansionValue> ownExpansion_;
    QPointer<QWidget> content_;
    QVBoxLayout* layout_;
    QList<QWidget*> parts_;
    CalendarFoldToggle* fold_ = nullptr;
    QWidget* further_ = nullptr;
    AnimatedValue* foldAnimation_ = nullptr;
    QPointer<ConversationsAboutScope> watched_;
};
