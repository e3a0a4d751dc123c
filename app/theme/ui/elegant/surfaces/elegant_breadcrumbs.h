// The trail at the top of detail pages ("All approvals › This approval"), shown only on expanded layouts,
// left-aligned in the page's content band.
#pragma once

#include "theme/orlo_tokens.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

struct ElegantCrumb {
    QString name;
    std::function<void()> onTap;   // empty: the current place, not a link
};

struct ElegantBreadcrumbsParams {
    QList<ElegantCrumb> crumbs;
    int topPadding = OrloSpacing::kXs;
    bool pageBar = true;
    std::optional<int> maxWidth;   // the band's width when not in page-bar mode
};

class ElegantBreadcrumbs : public QWidget {
    Q_OBJECT
public:
    explicit ElegantBreadcrumbs(ElegantBreadcrumbsParams params, QWidget* parent = nullptr);

    const ElegantBreadcrumbsParams& params() const { return params_; }
    // True when the trail is shown: there are crumbs and the layout is expanded.
    bool isShowingTrail() const;
    // The trail row (null when there are no crumbs); its children are the crumbs and separators in order.
    QWidget* trail() const { return trail_; }
    // The crumb widgets in order (a link is a TextActionButton, the current place a plain text).
    QList<QWidget*> crumbWidgets() const { return crumbs_; }
    int separatorCount() const { return separators_; }
    // The crumb's shown text at its current width (ends in "…" when cut).
    QString shownText(int index) const;

    // The width of the band the trail sits in at the current width: the page-bar band, or a content
    // band of `maxWidth`.
    int bandWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void watchWindow();
    void place();

    ElegantBreadcrumbsParams params_;
    QWidget* trail_ = nullptr;
    QList<QWidget*> crumbs_;
    int separators_ = 0;
    QPointer<QWidget> window_;
    bool lastExpanded_ = false;
};
