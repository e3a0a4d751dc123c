#include "theme/themed_scroll_bars.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>

namespace {

// Re-applies when the area is shown or moves to another parent (and so maybe into another theme scope).
class ThemedScrollBarsWatcher : public QObject {
public:
    explicit ThemedScrollBarsWatcher(QAbstractScrollArea* area)
        : QObject(area)
        , area_(area)
    {
        setObjectName(QStringLiteral("ThemedScrollBarsWatcher"));
        area->installEventFilter(this);
        connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, [this] { ThemedScrollBars::apply(area_); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == area_ && (event->type() == QEvent::Show || event->type() == QEvent::ParentChange))
            ThemedScrollBars::apply(area_);
        return false;
    }

private:
    QAbstractScrollArea* area_;
};

} // namespace

namespace ThemedScrollBars {

void apply(QAbstractScrollArea* area)
{
    if (!area)
        return;
    const QPalette palette = AppTheme::of(area).palette();
    area->verticalScrollBar()->setPalette(palette);
    area->horizontalScrollBar()->setPalette(palette);
}

void follow(QAbstractScrollArea* area)
{
    if (!area || area->findChild<QObject*>(QStringLiteral("ThemedScrollBarsWatcher"), Qt::FindDirectChildrenOnly))
        return;
    apply(area);
    new ThemedScrollBarsWatcher(area);
}

} // namespace ThemedScrollBars
