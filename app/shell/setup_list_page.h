// The frame of settings-style list pages: the page chrome with its intro, an optional big title with a
// trailing action, an optional toolbar of list controls, pull to refresh, a skeleton while loading, an error card and the
// rows centred in the content band. The owner keeps its data and hands the frame new parameters with
// setParams(); the frame keeps nothing between rebuilds.
//
// `SetupListPage` now builds in `AppScaffold` (`appScaffold()`; the chrome's big title is the scaffold's heading,
// so it shows on wide windows only; `chromeTitleLabel()` is that heading block).
#pragma once

#include "theme/ui/responsive/centered_views.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CenteredListView;
class ElegantListControls;
class PageInfoBinder;
class AppScaffold;
class PageScaffold;
class QVBoxLayout;

struct SetupListPageParams {
    QString title;                                      // the page chrome's title
    std::optional<QString> pageTitle;                   // big page title
    std::function<QWidget*()> pageTitleTrailing;        // action at the right of the big title
    QString introId;
    std::optional<QString> introLead;
    QString introTitle;
    QString introDescription;
    std::optional<QString> introExample;
    std::optional<QString> introShort;
    std::function<QCoro::Task<>()> onRefresh;
    bool loading = false;
    std::optional<QString> error;                       // already worded for the user
    int itemCount = 0;
    std::function<QWidget*(QWidget* context, int index)> itemBuilder;
    int skeletonCount = 3;
    std::function<QWidget*(const QString& error)> errorBuilder;
    // Toolbar of search, filters and sort. The frame takes it over and keeps the same one across rebuilds
    // (so its pills and an open popup stay put); handing a different one deletes the one held before.
    QPointer<ElegantListControls> controls;
    bool showControls = false;
    std::function<void()> onBack;
};

class SetupListPage : public QWidget {
    Q_OBJECT
public:
    enum class BodyMode { list, skeleton, error };

    explicit SetupListPage(SetupListPageParams params, QWidget* parent = nullptr);

    const SetupListPageParams& params() const { return params_; }
    void setParams(SetupListPageParams params);

    // What the chrome is handed: the big title only when there is no trailing action (the frame then
    // draws title and action itself, as an ElegantPageTitle).
    std::optional<QString> chromePageTitle() const;
    BodyMode bodyMode() const { return mode_; }
    bool isToolbarShown() const { return toolbarSlot_ != nullptr; }
    QWidget* toolbarSlot() const { return toolbarSlot_; }
    QWidget* titleBlock() const { return titleBlock_; }
    // The chrome's big title as the page frame draws it (wide windows only).
    QWidget* chromeTitleLabel() const;
    CenteredListView* listView() const { return list_; }
    // The intro card on wide windows, its one-line form on narrow ones.
    QWidget* introView() const;
    PageInfoBinder* infoBinder() const;
    PageScaffold* scaffold() const;
    AppScaffold* appScaffold() const { return frame_; }

    // Pull to refresh: runs onRefresh once at a time; true while it runs.
    void refresh();
    bool isRefreshing() const { return refreshing_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildBody();
    void applyFrame(bool introChanged);
    QWidget* buildRows(int count, std::function<QWidget*(QWidget*, int)> builder);
    QWidget* buildError(const QString& error);

    SetupListPageParams params_;
    AppScaffold* frame_ = nullptr;
    QWidget* content_;
    QVBoxLayout* column_;
    QPointer<QWidget> intro_;
    bool bodyExpanded_ = false;
    QPointer<QWidget> body_;
    QPointer<QWidget> titleBlock_;
    QPointer<QWidget> toolbarSlot_;
    QPointer<ElegantListControls> heldControls_;
    QPointer<CenteredListView> list_;
    QPointer<QWidget> spinner_;
    BodyMode mode_ = BodyMode::list;
    bool refreshing_ = false;
};
