#include "theme/ui/elegant/lists/list_controls.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/buttons/elegant_dropdown_button.h"
#include "theme/ui/elegant/fields/search_field.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "theme/ui/responsive/width_band.h"

#include <QEvent>
#include <QLineEdit>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kListControlsGap = OrloSpacing::kSm;       // between pills, between actions, in the wrap
constexpr int kListControlsGroupGap = OrloSpacing::kMd; // between the search, the pills and the actions

QString listControlsNewKey(const char* kind)
{
    static quint64 counter = 0;
    return QStringLiteral("ListControls.%1.%2").arg(QLatin1String(kind)).arg(++counter);
}

} // namespace

bool ListControlsDropdown::select(const QVariant& value) const
{
    if (value.isValid() && valueType.isValid() && value.metaType() != valueType)
        return false;
    if (onSelected)
        onSelected(value);
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// ElegantWrapLayout

ElegantWrapLayout::ElegantWrapLayout(QWidget* parent, int hSpacing, int vSpacing)
    : QLayout(parent)
    , hSpacing_(hSpacing)
    , vSpacing_(vSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

ElegantWrapLayout::~ElegantWrapLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void ElegantWrapLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* ElegantWrapLayout::itemAt(int index) const
{
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* ElegantWrapLayout::takeAt(int index)
{
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

QSize ElegantWrapLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    int shown = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        width += hint.width() + (shown++ ? hSpacing_ : 0);
        height = std::max(height, hint.height());
    }
    return { width, height };
}

QSize ElegantWrapLayout::minimumSize() const
{
    int width = 0;
    for (QLayoutItem* item : items_) {
        if (!item->isEmpty())
            width = std::max(width, item->minimumSize().width());
    }
    return { width, heightForWidth(width) };
}

int ElegantWrapLayout::heightForWidth(int width) const { return place(QRect(0, 0, width, 0), false); }

void ElegantWrapLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    place(rect, true);
}

int ElegantWrapLayout::place(const QRect& rect, bool apply) const
{
    struct Line {
        QList<QPair<QLayoutItem*, QSize>> items;
        int width = 0;
        int height = 0;
    };
    QList<Line> lines;
    Line line;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        QSize size = item->sizeHint();
        size.setWidth(std::min(size.width(), std::max(0, rect.width())));
        const int needed = line.items.isEmpty() ? size.width() : line.width + hSpacing_ + size.width();
        if (!line.items.isEmpty() && needed > rect.width()) {
            lines.append(line);
            line = Line();
        }
        line.width = line.items.isEmpty() ? size.width() : line.width + hSpacing_ + size.width();
        line.height = std::max(line.height, size.height());
        line.items.append({ item, size });
    }
    if (!line.items.isEmpty())
        lines.append(line);

    int y = rect.y();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (apply) {
            const int room = std::max(0, rect.width() - l.width);
            int x = rect.x() + (end_ ? room : centred_ ? room / 2 : 0);
            for (const auto& [item, size] : l.items) {
                const int dy = bottom_ ? l.height - size.height() : (l.height - size.height()) / 2;
                item->setGeometry(QRect(QPoint(x, y + dy), size));
                x += size.width() + hSpacing_;
            }
        }
        y += l.height + (i + 1 < lines.size() ? vSpacing_ : 0);
    }
    return y - rect.y();
}

// ---------------------------------------------------------------------------------------------------------
// The content of the controls: laid out by hand so that one width decides the arrangement.

class ElegantListControls::Body : public QWidget {
public:
    explicit Body(QWidget* parent)
        : QWidget(parent)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    QPointer<PageSearchField> search;
    QList<ElegantDropdownButton*> pills;
    ElegantDropdownButton* sort = nullptr;
    QList<QPointer<QWidget>> actions;
    QPointer<QWidget> trailing;
    qreal breakpoint = 640;
    bool fillLines = false;
    bool lastOneLine = false;

    QList<QWidget*> pillWidgets() const
    {
        QList<QWidget*> out(pills.begin(), pills.end());
        if (sort)
            out.append(sort);
        return out;
    }
    QList<QWidget*> actionWidgets() const
    {
        QList<QWidget*> out;
        for (const QPointer<QWidget>& action : actions) {
            if (action)
                out.append(action);
        }
        if (trailing)
            out.append(trailing);
        return out;
    }

    bool oneLineAt(int width) const { return std::isfinite(breakpoint) && width >= breakpoint; }

    // Places the items for `width` (when `apply`) and returns the height they need.
    int arrange(int width, bool apply)
    {
        const QList<QWidget*> pillList = pillWidgets();
        const QList<QWidget*> actionList = actionWidgets();
        const bool oneLine = oneLineAt(width);
        if (apply)
            lastOneLine = oneLine;
        if (oneLine)
            return arrangeOneLine(width, pillList, actionList, apply);
        return arrangeWrapped(width, pillList, actionList, apply);
    }

    int heightForWidth(int width) const override { return const_cast<Body*>(this)->arrange(width, false); }
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override
    {
        int width = 0;
        const auto addGroup = [&width](const QList<QWidget*>& group) {
            if (group.isEmpty())
                return;
            int w = 0;
            for (QWidget* widget : group)
                w += widget->sizeHint().width();
            w += kListControlsGap * int(group.size() - 1);
            width += (width ? kListControlsGroupGap : 0) + w;
        };
        if (search)
            width = search->sizeHint().width();
        addGroup(pillWidgets());
        addGroup(actionWidgets());
        return { width, heightForWidth(width) };
    }
    QSize minimumSizeHint() const override { return { 0, 0 }; }

protected:
    void resizeEvent(QResizeEvent*) override { arrange(width(), true); }

private:
    static int rowWidth(const QList<QWidget*>& group)
    {
        int w = 0;
        for (QWidget* widget : group)
            w += widget->sizeHint().width();
        return group.isEmpty() ? 0 : w + kListControlsGap * int(group.size() - 1);
    }

    int arrangeOneLine(int width, const QList<QWidget*>& pillList, const QList<QWidget*>& actionList, bool apply)
    {
        int height = search ? search->sizeHint().height() : 0;
        for (QWidget* widget : pillList + actionList)
            height = std::max(height, widget->sizeHint().height());
        if (!apply)
            return height;
        const auto place = [height](QWidget* widget, int x, int w) {
            const int h = std::min(height, widget->sizeHint().height());
            widget->setGeometry(x, (height - h) / 2, std::max(0, w), h);
        };
        const int pillsWidth = rowWidth(pillList);
        const int actionsWidth = rowWidth(actionList);
        int x = 0;
        if (search) {
            int searchWidth = width;
            if (!pillList.isEmpty())
                searchWidth -= kListControlsGroupGap + pillsWidth;
            if (!actionList.isEmpty())
                searchWidth -= kListControlsGroupGap + actionsWidth;
            searchWidth = std::max(0, searchWidth);
            place(search, 0, searchWidth);
            x = searchWidth;
        }
        const auto placeGroup = [&](const QList<QWidget*>& group) {
            if (group.isEmpty())
                return;
            if (search || x > 0)
                x += kListControlsGroupGap;
            for (qsizetype i = 0; i < group.size(); ++i) {
                const int w = group[i]->sizeHint().width();
                place(group[i], x, std::min(w, std::max(0, width - x)));
                x += w + kListControlsGap;
            }
            x -= kListControlsGap;
        };
        placeGroup(pillList);
        placeGroup(actionList);
        return height;
    }

    int arrangeWrapped(int width, const QList<QWidget*>& pillList, const QList<QWidget*>& actionList, bool apply)
    {
        int y = 0;
        if (search) {
            const int h = search->sizeHint().height();
            if (apply)
                search->setGeometry(0, 0, width, h);
            y = h;
        }
        const QList<QWidget*> wrapped = pillList + actionList;
        if (wrapped.isEmpty())
            return y;
        if (search)
            y += kListControlsGap;
        // Lines 8 apart, items 8 apart, each line centred.
        struct Line {
            QList<QPair<QWidget*, QSize>> items;
            int width = 0;
            int height = 0;
        };
        QList<Line> lines;
        Line line;
        for (QWidget* widget : wrapped) {
            QSize size = widget->sizeHint();
            size.setWidth(std::min(size.width(), width));
            if (!line.items.isEmpty() && line.width + kListControlsGap + size.width() > width) {
                lines.append(line);
                line = Line();
            }
            line.width += (line.items.isEmpty() ? 0 : kListControlsGap) + size.width();
            line.height = std::max(line.height, size.height());
            line.items.append({ widget, size });
        }
        lines.append(line);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (apply) {
                const int spare = std::max(0, width - lines[i].width);
                const int count = int(lines[i].items.size());
                int x = fillLines ? 0 : spare / 2;
                for (int k = 0; k < count; ++k) {
                    QSize size = lines[i].items[k].second;
                    // Filling: the spare width is shared out, the last item taking what division leaves.
                    if (fillLines)
                        size.rwidth() += spare / count + (k == count - 1 ? spare % count : 0);
                    QWidget* widget = lines[i].items[k].first;
                    widget->setGeometry(QRect(QPoint(x, y + (lines[i].height - size.height()) / 2), size));
                    x += size.width() + kListControlsGap;
                }
            }
            y += lines[i].height + (i + 1 < lines.size() ? kListControlsGap : 0);
        }
        return y;
    }
};

// ---------------------------------------------------------------------------------------------------------
// ElegantListControls

ElegantListControls::ElegantListControls(ElegantListControlsParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , sortKey_(listControlsNewKey("sort"))
    , body_(new Body(this))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(body_);
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, [this] { restyle(); });
    rebuild(true);
}

ElegantListControls::~ElegantListControls() { popup_.dismiss(); }

void ElegantListControls::setParams(ElegantListControlsParams params)
{
    const bool renew = params.filters.size() != params_.filters.size();
    // Views the page no longer passes leave with the old build.
    QList<QWidget*> kept = params.actions;
    if (params.trailing)
        kept.append(params.trailing);
    for (QWidget* old : body_->actionWidgets()) {
        if (!kept.contains(old) && old->parentWidget() == body_)
            old->deleteLater();
    }
    params_ = std::move(params);
    rebuild(renew);
}

void ElegantListControls::rebuild(bool renewKeys)
{
    if (renewKeys) {
        filterKeys_.clear();
        for (qsizetype i = 0; i < params_.filters.size(); ++i)
            filterKeys_.append(listControlsNewKey("filter"));
    }
    body_->breakpoint = params_.breakpoint;
    body_->fillLines = params_.fillLines;

    // The search field is kept across builds so that it keeps its text, cursor and focus.
    if (params_.searchController) {
        if (!body_->search) {
            PageSearchFieldParams field;
            field.controller = params_.searchController;
            field.hintText = params_.searchHint.value_or(QString());
            field.fillColor = AppTheme::bgSecondary(this);
            body_->search = new PageSearchField(field, body_);
        } else {
            body_->search->setController(params_.searchController);
            body_->search->lineEdit()->setPlaceholderText(params_.searchHint.value_or(QString()));
        }
        body_->search->show();
    } else if (body_->search) {
        delete body_->search;
    }

    // Pills are updated in place while their number holds, so an open popup stays on its pill.
    if (renewKeys || body_->pills.size() != params_.filters.size()) {
        qDeleteAll(body_->pills);
        body_->pills.clear();
        for (qsizetype i = 0; i < params_.filters.size(); ++i) {
            auto* pill = new ElegantDropdownButton({}, body_);
            pill->show();
            body_->pills.append(pill);
        }
    }
    if (params_.sort && !body_->sort) {
        body_->sort = new ElegantDropdownButton({}, body_);
        body_->sort->show();
    } else if (!params_.sort && body_->sort) {
        delete body_->sort;
        body_->sort = nullptr;
    }

    body_->actions.clear();
    for (QWidget* action : params_.actions) {
        if (!action)
            continue;
        action->setParent(body_);
        action->show();
        body_->actions.append(action);
    }
    body_->trailing = params_.trailing;
    if (params_.trailing) {
        params_.trailing->setParent(body_);
        params_.trailing->show();
    }
    restyle();
    applyFrame();
}

void ElegantListControls::restyle()
{
    const qreal height = params_.quietPills ? 40 : 44;
    const QColor fill = params_.quietPills ? QColor(Qt::transparent) : AppTheme::bgSecondary(this);
    for (qsizetype i = 0; i < body_->pills.size() && i < params_.filters.size(); ++i) {
        const ListControlsDropdown& dropdown = params_.filters[i];
        ElegantDropdownButtonParams pill;
        pill.anchorKey = filterKeys_.value(i);
        pill.text = dropdown.label;
        pill.onTap = [this, i] { openFilter(int(i)); };
        pill.icon = dropdown.icon;
        pill.height = height;
        pill.fillColor = fill;
        body_->pills[i]->setParams(std::move(pill));
    }
    if (body_->sort && params_.sort) {
        ElegantDropdownButtonParams pill;
        pill.anchorKey = sortKey_;
        pill.text = params_.sort->label;
        pill.onTap = [this] { openSort(); };
        pill.icon = params_.sort->icon;
        pill.height = height;
        pill.fillColor = fill;
        body_->sort->setParams(std::move(pill));
    }
    if (body_->search)
        body_->search->setFillColor(AppTheme::bgSecondary(this));
    body_->updateGeometry();
    body_->arrange(body_->width(), true);
    updateGeometry();
}

void ElegantListControls::applyFrame()
{
    const bool framed = !params_.embedded && ResponsiveUtils::isExpanded(this);
    if (framed == (card_ != nullptr))
        return;
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (framed) {
        ElegantCardParams cardParams;
        cardParams.padding = QMargins(OrloSpacing::kXxl, OrloSpacing::kXl, OrloSpacing::kXxl, OrloSpacing::kXl);
        cardParams.bordered = true;
        cardParams.elevation = ElegantElevation::standard;
        cardParams.radius = OrloRadius::kSm;
        card_ = new ElegantCard(cardParams);
        card_->setChild(body_);
        WidthBandParams band;
        band.alignToBar = true;
        frame_ = new WidthBand(card_, band, this);
        column->addWidget(frame_);
        frame_->show();
    } else {
        body_->setParent(this);
        column->addWidget(body_);
        body_->show();
        delete frame_;
        frame_ = nullptr;
        card_ = nullptr;
    }
    updateGeometry();
}

QList<ElegantDropdownButton*> ElegantListControls::filterPills() const { return body_->pills; }
ElegantDropdownButton* ElegantListControls::sortPill() const { return body_->sort; }
PageSearchField* ElegantListControls::searchField() const { return body_->search; }
ElegantCard* ElegantListControls::card() const { return card_; }
bool ElegantListControls::isOneLine() const { return body_->lastOneLine; }

void ElegantListControls::openFilter(int index)
{
    if (index < 0 || index >= params_.filters.size() || index >= body_->pills.size())
        return;
    const ListControlsDropdown dropdown = params_.filters[index];
    popup_ = showElegantPopup<QVariant>(body_->pills[index], this, dropdown.options,
        [dropdown](const QVariant& value) { dropdown.select(value); },
        { .menuWidth = kFilterMenuWidth, .multiSelect = dropdown.multiSelect });
}

void ElegantListControls::openSort()
{
    if (!params_.sort || !body_->sort)
        return;
    const ListControlsDropdown dropdown = *params_.sort;
    popup_ = showElegantPopup<QVariant>(body_->sort, this, dropdown.options,
        [dropdown](const QVariant& value) { dropdown.select(value); },
        { .menuWidth = kSortMenuWidth, .multiSelect = dropdown.multiSelect });
}

int ElegantListControls::heightForWidth(int width) const
{
    return layout() ? layout()->totalHeightForWidth(width) : 0;
}

QSize ElegantListControls::sizeHint() const { return layout() ? layout()->totalSizeHint() : QSize(); }
QSize ElegantListControls::minimumSizeHint() const { return { 0, heightForWidth(0) }; }

void ElegantListControls::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyFrame();
}

void ElegantListControls::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    applyFrame();
}

bool ElegantListControls::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        applyFrame();
    return QWidget::event(event);
}
