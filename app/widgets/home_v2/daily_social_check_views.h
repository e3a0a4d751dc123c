// Yesterday's social media check inside the analytics home card: the section's meta line, the full body
// (compiled line, lead with the approvals link, figure tiles, one row per landed account, folded and
// not-in lines), the not-in view while no account has landed, and the loading placeholder. Standalone
// views: the host passes its callbacks, and a missing callback leaves its control disabled.
//
// The meta line and the compiled line follow the operator zone: they redraw when it changes.
#pragma once

#include "models/social/daily_social_check.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class TextActionButton;

// "For 4 Mar · Compiled at 06:10, 4 Mar" (the compiled time only outside the deck, once the zone is known).
class DailyCheckMeta : public QWidget {
    Q_OBJECT
public:
    DailyCheckMeta(DailySocialCheck check, bool deck, QWidget* parent = nullptr);

    static QString textFor(const DailySocialCheck& check, bool deck);
    QString text() const;

private:
    void refresh();

    DailySocialCheck check_;
    bool deck_;
    QLabel* label_;
};

// The compiled time (in the stacked layout, once the zone is known) and the checked count, joined by " · ".
class DailyCheckCompiledLine : public QWidget {
    Q_OBJECT
public:
    DailyCheckCompiledLine(DailySocialCheck check, bool stacked, QWidget* parent = nullptr);

    static QString textFor(const DailySocialCheck& check, bool stacked);
    QString text() const;

private:
    void refresh();

    DailySocialCheck check_;
    bool stacked_;
    QLabel* label_;
};

// "2 ready for your approval" with an arrow; disabled without a tap action.
class DailyCheckApprovalsLink : public QWidget {
    Q_OBJECT
public:
    DailyCheckApprovalsLink(int count, std::function<void()> onTap, QWidget* parent = nullptr);

    QString text() const;
    TextActionButton* button() const { return button_; }

private:
    TextActionButton* button_;
    QLabel* label_;
};

// One landed account: its network glyph and name (tappable), then, stacked, its short line sharing a
// wrapping line with the name (pushed to the far end), or, wide, its long line and waiting label.
class DailyCheckAccountRow : public QWidget {
    Q_OBJECT
public:
    DailyCheckAccountRow(const CheckAccount& account, bool stacked, std::function<void()> onOpen, QWidget* parent = nullptr);

    TextActionButton* nameButton() const { return name_; }
    // The short line when stacked, else the long line (one line, cut with an ellipsis).
    QLabel* lineLabel() const { return line_; }
    // Its whole text.
    QString lineText() const;
    // The waiting label or the em dash (wide layout only).
    QLabel* trailingLabel() const { return trailing_; }

private:
    TextActionButton* name_;
    QLabel* line_;
    QLabel* trailing_ = nullptr;
};

// A network glyph and a tertiary text of up to two lines, the second cut with an ellipsis.
class DailyCheckMutedLine : public QWidget {
    Q_OBJECT
public:
    DailyCheckMutedLine(const QString& network, const QString& text, qreal size, bool faded, QWidget* parent = nullptr);

    QString text() const { return text_; }
    bool isFaded() const { return faded_; }

private:
    QString text_;
    bool faded_;
};

struct DailyCheckBodyParams {
    DailySocialCheck check;
    bool deck = false;
    std::function<void()> onOpen;      // a tile or an account name: the analytics page
    std::function<void()> onApprovals; // the approvals link: the approvals page
};

class DailyCheckBody : public QWidget {
    Q_OBJECT
public:
    explicit DailyCheckBody(DailyCheckBodyParams params, QWidget* parent = nullptr);

    // The lead as rich text: the head in weight 600, then the sentence.
    static QString leadHtml(const CheckLead& lead);
    // At most three tiles, in their short wording.
    static QList<CheckTile> bodyTiles(const DailySocialCheck& check);

private:
    DailyCheckBodyParams params_;
};

// The not-in line, then the first three accounts not in yet; the third ends with " · and N more" when
// fewer rows than `expected` are shown.
class DailyCheckNotIn : public QWidget {
    Q_OBJECT
public:
    explicit DailyCheckNotIn(const DailySocialCheck& check, QWidget* parent = nullptr);

    static constexpr int kShownRows = 3;
    // The accounts beyond the rows shown, counted against `expected`; 0 when none.
    static int moreCount(const DailySocialCheck& check);
};

// Two shimmering bars, 160 and 220 high, shown while the check loads.
class DailyCheckSkeleton : public QWidget {
    Q_OBJECT
public:
    explicit DailyCheckSkeleton(QWidget* parent = nullptr);
};
