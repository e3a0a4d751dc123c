// The phone layout's command centre at "/unified-home/ccc": the shell's command-centre menu (filtered for
// the current team) as list section cards whose rows open that area's pages and carry the menu counts,
// under a top bar with back, notifications, settings and help. The back
// button, and on the narrow layout a fast swipe to the right, go to the session's home location.
//
// `CCCPage(homeRoute)` ("/unified-home/ccc"): the command centre: the shell's `commandCenterMenuSections()`
// filtered for the current team, one `ElegantListSectionCard` per section with `MenuCountChip`s from the
// `MenuCountsBus` (loaded when the page shows, rebuilt on every change). Rows whose icon asset is not shipped yet
// fall back to a font glyph. The help button and the dotted ground are page-local; `CCCPage::isBackSwipe(velocity,
// expanded)` is the swipe rule (narrow layout, more than 500 px/s to the right).
#pragma once

#include "shell/menu_sections.h"
#include "toolkit/clock.h"

#include <QPoint>
#include <QWidget>

#include <functional>

class QVBoxLayout;

class CCCPage : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kSwipeVelocity = 500; // logical pixels per second, to the right

    // `homeRoute` answers the session's home location when the page needs it.
    explicit CCCPage(std::function<QString()> homeRoute, QWidget* parent = nullptr);
    ~CCCPage() override;

    // The clock that times swipes (tests). Not owned.
    void setClock(Clock* clock) { clock_ = clock ? clock : &Clock::system(); }

    // What the page shows now (for tests and the shots).
    const QList<MenuSection>& shownSections() const { return sections_; }
    // The "Acting on behalf of …" text, empty when none is shown.
    QString actingBannerText() const;
    // Builds the page afresh from the session, the team and the menu.
    void rebuild();

    // Whether a horizontal drag that ended at `velocity` (positive: to the right) goes home.
    static bool isBackSwipe(qreal velocity, bool expanded) { return !expanded && velocity > kSwipeVelocity; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTopBar();
    QWidget* buildSectionCard(const MenuSection& section);
    void goHome();
    void open(const QString& location);

    std::function<QString()> homeRoute_;
    Clock* clock_;
    QList<MenuSection> sections_;
    QString actingText_;
    QWidget* body_ = nullptr;
    QVBoxLayout* bodyLayout_ = nullptr;
    bool tracking_ = false;
    QPoint pressPos_;
    qint64 pressMs_ = 0;
};
