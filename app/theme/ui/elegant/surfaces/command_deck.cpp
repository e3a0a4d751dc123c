#include "theme/ui/elegant/surfaces/command_deck.h"

#include "theme/active_theme.h"
#include "theme/app_fonts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/figures/compact_figure.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/fields/search_field.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "theme/ui/responsive/width_band.h"
#include "utils/figure_wording.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString deckNewKey(const char* kind)
{
    static quint64 counter = 0;
    return QStringLiteral("CommandDeck.%1.%2").arg(QLatin1String(kind)).arg(++counter);
}

QString deckHintOrSearch(const std::optional<QString>& hint)
{
    return hint && !hint->isEmpty() ? *hint : QStringLiteral("Search");
}


QWidget* deckGap(int size, Qt::Orientation orientation = Qt::Vertical)
{
    auto* gap = new QWidget;
    if (orientation == Qt::Vertical)
        gap->setFixedHeight(size);
    else
        gap->setFixedWidth(size);
    return gap;
}

QHBoxLayout* deckRow(QWidget* owner)
{
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}

// The caption under a figure: one line on a desktop window; in a phone strip 11-point text in up to
// two lines.
class DeckStatLabel : public QWidget {
public:
    DeckStatLabel(QString text, bool phone, QWidget* parent = nullptr)
        : QWidget(parent)
        , text_(std::move(text))
        , phone_(phone)
    {
        QSizePolicy policy(phone ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(phone);
        setSizePolicy(policy);
    }
    TextStyle style() const
    {
        TextStyle style = AppTheme::labelSmall();
        if (phone_)
            style = style.withSize(11).withHeight(1.25).withLetterSpacing(-0.1);
        return style;
    }
    QColor color() const { return phone_ ? AppTheme::txtTertiary(this) : AppTheme::txtSecondary(this); }
    QStringList linesAt(int width) const
    {
        return phone_ ? FigureText::lines(style(), text_, width, 2) : QStringList { text_ };
    }
    bool hasHeightForWidth() const override { return phone_; }
    int heightForWidth(int width) const override
    {
        return int(std::ceil(FigureText::lineHeight(style()) * std::max<qsizetype>(1, linesAt(width).size())));
    }
    QSize sizeHint() const override
    {
        return { int(std::ceil(FigureText::width(style(), text_))), int(std::ceil(FigureText::lineHeight(style()))) };
    }
    QSize minimumSizeHint() const override { return phone_ ? QSize(0, sizeHint().height()) : sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        FigureText::paint(painter, QRectF(rect()), style(), color(), linesAt(width()));
    }

private:
    QString text_;
    bool phone_;
};

// One figure: the serif figure text over its caption, a button when the stat has a tap.
class DeckStatView : public PressableWidget {
public:
    DeckStatView(const DeckStat& stat, bool phone, QWidget* parent = nullptr)
        : PressableWidget(parent)
        , stat_(stat)
        , phone_(phone)
    {
        auto* column = new QVBoxLayout(this);
        column->setSpacing(OrloSpacing::kXxs);
        column->setContentsMargins(stat.onTap ? QMargins(OrloSpacing::kXs, OrloSpacing::kXxs, OrloSpacing::kXs, OrloSpacing::kXxs) : QMargins());
        figure_ = new CompactFigure(stat.value, stat.exact, figureStyle(baseSize()), this);
        column->addWidget(figure_, 0, Qt::AlignLeft);
        column->addWidget(new DeckStatLabel(stat.label, phone, this));
        if (stat.onTap) {
            setObjectName(stat.key.value_or(QString()));
            setCursor(Qt::PointingHandCursor);
            setAccessibleName(stat.value + QLatin1Char(' ') + stat.label);
        } else {
            setFocusPolicy(Qt::NoFocus);
        }
        if (phone)
            setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

    qreal baseSize() const { return phone_ ? 20 : 27; }
    TextStyle figureStyle(qreal size) const
    {
        return DeckEditorial::serifStyle(this, size, { .color = stat_.color, .height = 1.05, .opsz = 40 });
    }
    CompactFigure* figure() const { return figure_; }

    // In a phone strip the figure shrinks to fit its width.
    void fitFigure()
    {
        if (!phone_)
            return;
        const int room = contentsRect().width();
        const TextStyle base = figureStyle(baseSize());
        const qreal natural = FigureText::width(base, stat_.value);
        qreal size = baseSize();
        if (room > 0 && natural > room)
            size = std::max<qreal>(6, baseSize() * room / natural);
        figure_->setStyle(figureStyle(size));
    }

protected:
    void resizeEvent(QResizeEvent*) override { fitFigure(); }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
            fitFigure();
    }
    bool acceptsPress() const override { return static_cast<bool>(stat_.onTap); }
    void trigger() override
    {
        const auto tap = stat_.onTap;
        tap();
    }
    qreal focusRingRadius() const override { return 4; }
    void paintEvent(QPaintEvent*) override
    {
        if (!stat_.onTap || (!isHovered() && !isPressed()))
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(path, AppTheme::subtleOverlay(this, isPressed() ? 0.10 : 0.06));
    }

private:
    DeckStat stat_;
    bool phone_;
    CompactFigure* figure_;
};

// One choice of the filter sheet: a 15-point mark, the label and a check when selected.
class DeckFilterOptionRow : public PressableWidget {
public:
    DeckFilterOptionRow(ElegantPopupItem<QVariant> item, std::function<void()> onTap, QWidget* parent = nullptr)
        : PressableWidget(parent)
        , item_(std::move(item))
        , onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("DeckFilterOption"));
        setAccessibleName(item_.label);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    const ElegantPopupItem<QVariant>& item() const { return item_; }
    TextStyle labelStyle() const { return AppTheme::bodyMedium().withWeight(item_.selected ? 600 : 400); }
    QColor textColor() const { return item_.selected ? AppTheme::txtPrimary(this) : AppTheme::txtSecondary(this); }
    QSize sizeHint() const override
    {
        return { 4 + 15 + 12 + int(FigureText::width(labelStyle(), item_.label)) + 12 + 15 + 4,
                 8 + std::max(15, int(std::ceil(FigureText::lineHeight(labelStyle())))) + 8 };
    }

protected:
    bool acceptsPress() const override { return static_cast<bool>(onTap_); }
    void trigger() override
    {
        const auto tap = onTap_;
        tap();
    }
    qreal focusRingRadius() const override { return 4; }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isHovered() || isPressed()) {
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), 4, 4);
            painter.fillPath(path, AppTheme::subtleOverlay(this, isPressed() ? 0.10 : 0.05));
        }
        const QColor color = textColor();
        const qreal mid = height() / 2.0;
        const QRectF mark(4, mid - 7.5, 15, 15);
        if (item_.iconAsset)
            paintTintedAsset(painter, mark, *item_.iconAsset, color);
        else if (!item_.icon.isNull())
            AppIcons::paintGlyph(painter, mark, item_.icon, 15, color);
        qreal right = width() - 4;
        if (item_.selected) {
            AppIcons::paintGlyph(painter, QRectF(right - 15, mid - 7.5, 15, 15), QChar(AppIcons::kCheck), 15,
                                 AppTheme::txtPrimary(this));
            right -= 15 + 12;
        }
        const qreal x = 4 + 15 + 12;
        const TextStyle style = labelStyle();
        const qreal lh = FigureText::lineHeight(style);
        FigureText::paint(painter, QRectF(x, mid - lh / 2, std::max<qreal>(0, right - x), lh), style, color,
                          { FigureText::elided(style, item_.label, right - x) });
    }

private:
    ElegantPopupItem<QVariant> item_;
    std::function<void()> onTap_;
};

// The serif heading of one dropdown in the filter sheet.
class DeckFilterHeading : public QWidget {
public:
    explicit DeckFilterHeading(QString text, QWidget* parent = nullptr)
        : QWidget(parent)
        , text_(std::move(text))
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    static TextStyle style()
    {
        return TextStyle { AppFonts::serifFamily(), 13.5, 500, 0.2, 1.3, std::nullopt };
    }
    QSize sizeHint() const override
    {
        return { int(FigureText::width(style(), text_)), 12 + int(std::ceil(FigureText::lineHeight(style()))) + 4 };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        FigureText::paint(painter, QRectF(0, 12, width(), FigureText::lineHeight(style())), style(),
                          AppTheme::txtTertiary(this), { FigureText::elided(style(), text_, width()) });
    }

private:
    QString text_;
};

// The body of the "Filter" sheet: reads the deck's current dropdowns every time it builds.
class DeckFilterSheetBody : public QWidget {
public:
    explicit DeckFilterSheetBody(ElegantCommandDeck* deck, QWidget* parent = nullptr)
        : QWidget(parent)
        , deck_(deck)
    {
        setObjectName(QStringLiteral("DeckFilterSheet"));
        column_ = new QVBoxLayout(this);
        column_->setContentsMargins(0, 0, 0, 0);
        column_->setSpacing(0);
        rebuild();
    }

    void rebuild()
    {
        while (QLayoutItem* item = column_->takeAt(0)) {
            if (QWidget* widget = item->widget()) {
                widget->hide();
                widget->deleteLater();
            }
            delete item;
        }
        if (!deck_)
            return;
        const QList<ListControlsDropdown> filters = deck_->params().filters;
        for (const ListControlsDropdown& dropdown : filters) {
            column_->addWidget(new DeckFilterHeading(dropdown.label, this));
            for (const ElegantPopupItem<QVariant>& option : dropdown.options) {
                const QVariant value = option.value;
                QPointer<DeckFilterSheetBody> self(this);
                column_->addWidget(new DeckFilterOptionRow(option, [self, dropdown, value] {
                    dropdown.select(value);
                    // The page's answer arrives with its next build of the deck; show it after that.
                    QTimer::singleShot(0, self.data(), [self] {
                        QTimer::singleShot(0, self.data(), [self] {
                            if (self && self->isVisible())
                                self->rebuild();
                        });
                    });
                }, this));
            }
        }
        column_->addSpacing(OrloSpacing::kSm);
    }

private:
    QPointer<ElegantCommandDeck> deck_;
    QVBoxLayout* column_;
};

} // namespace

// Holds the deck's column at its own height, anchored at the top. Asked to, it moves the height it
// reports from the old height to the new one over ElegantCommandDeck::kResizeMs (ease-out cubic); while
// it moves, the column keeps its full height and is cut at the bottom.
class DeckHeightClip : public QWidget {
public:
    explicit DeckHeightClip(QWidget* child, QWidget* parent = nullptr)
        : QWidget(parent)
        , child_(child)
        , motion_(new QVariantAnimation(this))
    {
        child_->setParent(this);
        child_->installEventFilter(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        motion_->setDuration(ElegantCommandDeck::kResizeMs);
        motion_->setEasingCurve(QEasingCurve::OutCubic);
        connect(motion_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            shown_ = value.toInt();
            updateGeometry();
        });
        connect(motion_, &QVariantAnimation::finished, this, [this] {
            placeChild();
            updateGeometry();
        });
    }

    bool isMoving() const { return motion_->state() == QAbstractAnimation::Running; }

    // Takes the column's height now, moving to it when `animate` and the height changed.
    void retarget(bool animate)
    {
        const int target = natural(width());
        if (target == target_ && !isMoving()) {
            placeChild();
            return;
        }
        const int from = isMoving() ? shown_ : target_;
        const bool move = animate && target_ >= 0 && from != target && isVisible();
        target_ = target;
        motion_->stop();
        if (move) {
            shown_ = from;
            motion_->setStartValue(from);
            motion_->setEndValue(target);
            motion_->start();
        }
        placeChild();
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return isMoving() ? shown_ : natural(width); }
    QSize sizeHint() const override
    {
        const QSize hint = child_->sizeHint();
        return { hint.width(), isMoving() ? shown_ : hint.height() };
    }
    QSize minimumSizeHint() const override
    {
        const QSize least = child_->minimumSizeHint();
        return { least.width(), isMoving() ? shown_ : least.height() };
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (!isMoving())
            target_ = natural(width());
        placeChild();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A change inside the column (a line wrapping anew, a row arriving) is followed at once.
        if (watched == child_ && event->type() == QEvent::LayoutRequest) {
            QPointer<DeckHeightClip> self(this);
            QTimer::singleShot(0, this, [self] {
                if (self && !self->isMoving())
                    self->retarget(false);
            });
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    int natural(int width) const
    {
        return child_->hasHeightForWidth() ? child_->heightForWidth(width) : child_->sizeHint().height();
    }
    void placeChild() { child_->setGeometry(0, 0, width(), isMoving() ? target_ : natural(width())); }

    QWidget* child_;
    QVariantAnimation* motion_;
    int target_ = -1;
    int shown_ = 0;
};

// ---------------------------------------------------------------------------------------------------------

DeckStat DeckStat::count(double n, QString label, std::optional<QColor> color, bool more, std::function<void()> onTap)
{
    const QString suffix = more ? QStringLiteral("+") : QString();
    DeckStat stat;
    stat.value = formatCountCompact(n) + suffix;
    if (std::isfinite(n) && std::abs(std::round(n)) > 9999)
        stat.exact = formatCountExact(n) + suffix;
    stat.label = std::move(label);
    stat.color = color;
    stat.onTap = std::move(onTap);
    return stat;
}

ElegantCommandDeck::ElegantCommandDeck(ElegantCommandDeckParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , searchFieldKey_(deckNewKey("search"))
    , filterRowKey_(deckNewKey("filters"))
    , parking_(new QWidget(this))
{
    parking_->hide();
    outer_ = new QVBoxLayout(this);
    outer_->setSpacing(0);
    ElegantCardParams cardParams;
    cardParams.bordered = true;
    cardParams.elevation = ElegantElevation::standard;
    cardParams.radius = OrloRadius::kSm;
    card_ = new ElegantCard(cardParams);
    column_ = new QWidget;
    columnLayout_ = new QVBoxLayout(column_);
    columnLayout_->setContentsMargins(0, 0, 0, 0);
    columnLayout_->setSpacing(0);
    clip_ = new DeckHeightClip(column_);
    card_->setChild(clip_);
    column_->installEventFilter(this);
    WidthBandParams band;
    band.alignToBar = true;
    outer_->addWidget(new WidthBand(card_, band));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, [this] { scheduleRebuild(); });
    listenTo(params_.searchController);
    rebuild();
}

ElegantCommandDeck::~ElegantCommandDeck() { menu_.dismiss(); }

void ElegantCommandDeck::setParams(ElegantCommandDeckParams params)
{
    // Page views the deck no longer gets leave with the old build.
    for (QWidget* old : { params_.hero, params_.leading, params_.trailing }) {
        if (old && old != params.hero && old != params.leading && old != params.trailing)
            old->deleteLater();
    }
    params_ = std::move(params);
    listenTo(params_.searchController);
    built_ = false;
    animateNext_ = true;
    scheduleRebuild();
}

void ElegantCommandDeck::listenTo(ValueNotifier<QString>* controller)
{
    if (listened_ == controller && listenLink_)
        return;
    disconnect(listenLink_);
    listened_ = controller;
    if (controller) {
        listenLink_ = connect(controller, &ChangeNotifier::changed, this, [this] {
            if (computePlan(innerWidth()) != plan_) {
                animateNext_ = true;
                scheduleRebuild();
            }
        });
    }
}

std::optional<QString> ElegantCommandDeck::menuAnchor(int index) const
{
    const auto it = menuAnchors_.constFind(index);
    return it == menuAnchors_.cend() ? std::nullopt : std::optional<QString>(*it);
}

int ElegantCommandDeck::innerWidth() const
{
    const QMargins padding = card_->params().padding;
    if (card_->width() > 0 && isVisible())
        return std::max(0, card_->width() - padding.left() - padding.right());
    const bool expanded = ResponsiveUtils::isExpanded(this);
    const int outside = expanded ? int(2 * WidthBand::kGutter) : 32;
    return std::max(0, width() - outside - (expanded ? 48 : 32));
}

int ElegantCommandDeck::stripFigureWidth(int available, int count)
{
    if (count >= 5)
        return int(std::floor((available - 24) / 4.5));
    return count > 0 ? (available - 6 * (count - 1)) / count : 0;
}

ElegantCommandDeck::Plan ElegantCommandDeck::computePlan(int inner) const
{
    Plan plan;
    const bool hasSearch = params_.searchController != nullptr;
    plan.expanded = ResponsiveUtils::isExpanded(this);
    plan.bare = plan.expanded && params_.stats.isEmpty();
    plan.stacked = !plan.expanded && params_.filters.size() <= 3;
    plan.searchInRow = plan.expanded && hasSearch && (params_.searchInline || plan.bare);
    const bool queried = hasSearch && !params_.searchController->value().trimmed().isEmpty();
    plan.searchRow = !plan.searchInRow && !plan.stacked && hasSearch && (searchOpened_ || queried);
    plan.filterRow = plan.expanded && !plan.bare && !params_.filters.isEmpty() && (filtersOpened_ || params_.filtersActive);
    const bool hasControls = hasSearch || !params_.filters.isEmpty() || !params_.actions.isEmpty();
    plan.hasCluster = params_.leading || hasControls || params_.trailing;
    plan.innerBelow800 = inner < 800;
    plan.innerBelow1120 = inner < 1120;
    return plan;
}

void ElegantCommandDeck::scheduleRebuild()
{
    if (rebuildPending_)
        return;
    rebuildPending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (rebuildPending_)
            rebuild();
    });
}

void ElegantCommandDeck::rebuildNow() { rebuild(); }

void ElegantCommandDeck::toggleSearch()
{
    searchOpened_ = !searchOpened_;
    animateNext_ = true;
    scheduleRebuild();
}

void ElegantCommandDeck::pressFilter()
{
    if (params_.filters.isEmpty())
        return;
    if (ResponsiveUtils::isExpanded(this)) {
        filtersOpened_ = !filtersOpened_;
        animateNext_ = true;
        scheduleRebuild();
    } else {
        openFilterSheet();
    }
}

void ElegantCommandDeck::openFilterSheet()
{
    auto* body = new DeckFilterSheetBody(this);
    filterSheet_ = body;
    ElegantSheetOptions options;
    options.scrollable = true;
    QCoro::connect(showElegantSheet(body, this, QStringLiteral("Filter"), options), this,
                   [](const std::optional<QVariant>&) { });
}

void ElegantCommandDeck::park(QWidget* widget)
{
    if (widget && widget->parentWidget() != parking_) {
        widget->hide();
        widget->setParent(parking_);
    }
}

void ElegantCommandDeck::bindFocus(PageSearchField* field)
{
    if (!field)
        return;
    field->lineEdit()->installEventFilter(this);
    if (FocusNode* node = params_.searchFocusNode) {
        QPointer<PageSearchField> target(field);
        connect(node, &FocusNode::focusRequested, field, [target] {
            if (target && target->isVisible())
                target->lineEdit()->setFocus(Qt::OtherFocusReason);
        }, Qt::UniqueConnection);
        connect(node, &FocusNode::unfocusRequested, field, [target] {
            if (target)
                target->lineEdit()->clearFocus();
        }, Qt::UniqueConnection);
    }
}

PageSearchField* ElegantCommandDeck::inlineSearch()
{
    if (!inlineSearch_) {
        PageSearchFieldParams field;
        field.controller = params_.searchController;
        field.hintText = deckHintOrSearch(params_.searchHint);
        inlineSearch_ = new PageSearchField(field, parking_);
        inlineSearch_->setObjectName(searchFieldKey_);
    }
    inlineSearch_->setController(params_.searchController);
    inlineSearch_->lineEdit()->setPlaceholderText(deckHintOrSearch(params_.searchHint));
    inlineSearch_->setFillColor(AppTheme::bgSecondary(this));
    inlineSearch_->setMinimumWidth(0);
    inlineSearch_->setMaximumWidth(QWIDGETSIZE_MAX);
    bindFocus(inlineSearch_);
    return inlineSearch_;
}

PageSearchField* ElegantCommandDeck::compactSearch()
{
    if (!compactSearch_) {
        PageSearchFieldParams field;
        field.controller = params_.searchController;
        field.hintText = deckHintOrSearch(params_.searchHint);
        field.compact = true;
        compactSearch_ = new PageSearchField(field, parking_);
    }
    compactSearch_->setController(params_.searchController);
    compactSearch_->lineEdit()->setPlaceholderText(deckHintOrSearch(params_.searchHint));
    compactSearch_->setFillColor(AppTheme::documentCanvas(this));
    bindFocus(compactSearch_);
    return compactSearch_;
}

ElegantListControls* ElegantCommandDeck::filterControls(bool alwaysWrap)
{
    // In the bare row the pills fill the width left to them rather than floating in its middle.
    ElegantListControlsParams params { .embedded = true,
                                       .breakpoint = alwaysWrap ? ElegantListControls::kAlwaysWrap : 640,
                                       .filters = params_.filters, .fillLines = alwaysWrap };
    if (!filterControls_) {
        filterControls_ = new ElegantListControls(params, parking_);
        filterControls_->setObjectName(filterRowKey_);
    } else {
        filterControls_->setParams(params);
    }
    return filterControls_;
}

QWidget* ElegantCommandDeck::iconButton(const DeckIconAction& action, int index)
{
    ElegantIconButtonParams params;
    params.icon = action.icon;
    params.tooltip = action.tooltip;
    params.active = action.active;
    params.dot = action.dot;
    params.dotColor = action.dotColor;
    params.filled = true;
    QString anchor;
    if (action.menu) {
        if (!menuAnchors_.contains(index))
            menuAnchors_.insert(index, deckNewKey("menu"));
        anchor = menuAnchors_.value(index);
    }
    auto* button = new ElegantIconButton(params, nullptr);
    if (action.enabled) {
        if (action.menu) {
            QPointer<ElegantIconButton> self(button);
            const QList<ElegantPopupItem<QVariant>> items = *action.menu;
            const auto onChosen = action.onMenuSelected;
            params.onPressed = [this, self, items, onChosen] {
                if (!self)
                    return;
                menu_ = showElegantPopup<QVariant>(self, this, items, [onChosen](const QVariant& value) {
                    if (onChosen)
                        onChosen(value);
                }, { .align = PopupAlign::end });
            };
        } else {
            params.onPressed = action.onTap;
        }
    }
    button->setParams(std::move(params));
    if (!anchor.isEmpty())
        button->setObjectName(anchor);
    return button;
}

QList<QWidget*> ElegantCommandDeck::controlWidgets(bool withSearchField)
{
    QList<QWidget*> items;
    if (params_.searchController) {
        if (plan_.searchInRow && withSearchField) {
            items.append(inlineSearch());
        } else if (!plan_.searchInRow) {
            items.append(iconButton({ .icon = kSearchGlyph, .tooltip = deckHintOrSearch(params_.searchHint),
                                      .onTap = [this] { toggleSearch(); }, .active = plan_.searchRow }, -1));
        }
    }
    if (!params_.filters.isEmpty()) {
        items.append(iconButton({ .icon = kFilterGlyph, .tooltip = QStringLiteral("Filter"),
                                  .onTap = [this] { pressFilter(); }, .dot = params_.filtersActive,
                                  .active = plan_.filterRow }, -1));
    }
    for (qsizetype i = 0; i < params_.actions.size(); ++i)
        items.append(iconButton(params_.actions[i], int(i)));
    return items;
}

// [leading] + items, 12 before the first and 4 between, then trailing after 12. Null when empty.
QWidget* ElegantCommandDeck::joined(const QList<QWidget*>& items, bool withLeading, bool openingGap)
{
    QList<QWidget*> all;
    if (withLeading && params_.leading)
        all.append(params_.leading);
    all += items;
    if (all.isEmpty() && !params_.trailing)
        return nullptr;
    auto* cluster = new QWidget;
    cluster->setObjectName(QStringLiteral("DeckCluster"));
    QHBoxLayout* row = deckRow(cluster);
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (i > 0 || openingGap)
            row->addSpacing(i == 0 ? OrloSpacing::kMd : OrloSpacing::kXs);
        const bool flexible = all[i] == inlineSearch_.data();
        row->addWidget(all[i], flexible ? 1 : 0);
        all[i]->show();
    }
    if (params_.trailing) {
        if (!all.isEmpty() || openingGap)
            row->addSpacing(OrloSpacing::kMd);
        row->addWidget(params_.trailing);
        params_.trailing->show();
    }
    return cluster;
}

QWidget* ElegantCommandDeck::desktopStrip()
{
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("DeckDesktopStrip"));
    auto* wrap = new ElegantWrapLayout(strip, OrloSpacing::kXxl, OrloSpacing::kSm);
    wrap->setCentredLines(false);
    wrap->setBottomAligned(true);
    for (const DeckStat& stat : params_.stats)
        wrap->addWidget(new DeckStatView(stat, false));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    policy.setHorizontalStretch(3);
    strip->setSizePolicy(policy);
    return strip;
}

QWidget* ElegantCommandDeck::phoneStrip()
{
    stripFigures_.clear();
    auto* inner = new QWidget;
    QHBoxLayout* row = deckRow(inner);
    constexpr int kStripGap = 6;
    row->setSpacing(kStripGap);
    row->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    for (const DeckStat& stat : params_.stats) {
        auto* view = new DeckStatView(stat, true);
        row->addWidget(view, 1, Qt::AlignBottom);
        stripFigures_.append(view);
    }
    if (params_.stats.size() <= 4) {
        inner->setObjectName(QStringLiteral("DeckPhoneStrip"));
        return inner;
    }
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("DeckPhoneStrip"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(false);
    QPalette clear = scroll->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    scroll->setPalette(clear);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setPalette(clear);
    scroll->viewport()->setAutoFillBackground(false);
    inner->setAutoFillBackground(false);
    scroll->setWidget(inner);
    return scroll;
}

void ElegantCommandDeck::applyWidths()
{
    const int inner = innerWidth();
    if (sizedSearch_) {
        const int searchWidth = params_.hero ? 260 : 320;
        sizedSearch_->setFixedWidth(std::max(0, std::min(searchWidth, int(0.4 * inner))));
    }
    const int count = int(stripFigures_.size());
    if (count >= 5) {
        const int w = stripFigureWidth(inner, count);
        int height = 0;
        for (const QPointer<QWidget>& figure : std::as_const(stripFigures_)) {
            if (!figure)
                continue;
            figure->setFixedWidth(std::max(0, w));
            height = std::max(height, figure->heightForWidth(w) > 0 ? figure->heightForWidth(w) : figure->sizeHint().height());
        }
        if (!stripFigures_.isEmpty() && stripFigures_.first()) {
            QWidget* holder = stripFigures_.first()->parentWidget();
            holder->setFixedSize(count * w + 6 * (count - 1), height);
            if (auto* scroll = qobject_cast<QScrollArea*>(holder->parentWidget() ? holder->parentWidget()->parentWidget() : nullptr))
                scroll->setFixedHeight(height);
        }
    }
}

void ElegantCommandDeck::rebuild()
{
    rebuildPending_ = false;
    const bool animate = animateNext_;
    animateNext_ = false;
    // Remember the focus so that a field moving between rows keeps it.
    QWidget* focused = QApplication::focusWidget();
    const bool searchHadFocus = focused && ((inlineSearch_ && inlineSearch_->isAncestorOf(focused))
                                            || (compactSearch_ && compactSearch_->isAncestorOf(focused))
                                            || (searchRowControls_ && searchRowControls_->isAncestorOf(focused)));
    QPointer<QWidget> refocus = searchHadFocus ? focused : nullptr;

    for (QWidget* view : { params_.hero, params_.leading, params_.trailing })
        park(view);
    park(inlineSearch_);
    park(compactSearch_);
    park(searchRowControls_);
    park(filterControls_);
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    stripFigures_.clear();
    sizedSearch_ = nullptr;

    plan_ = computePlan(innerWidth());
    built_ = true;
    const Plan& p = plan_;
    const bool hasSearch = params_.searchController != nullptr;
    const bool hasFilters = !params_.filters.isEmpty();

    // Frame: the card's padding and the margins around it.
    ElegantCardParams cardParams = card_->params();
    cardParams.padding = QMargins(p.expanded ? OrloSpacing::kXxl : OrloSpacing::kLg, OrloSpacing::kLg, p.expanded ? OrloSpacing::kXxl : OrloSpacing::kLg, OrloSpacing::kLg);
    card_->setParams(cardParams);
    if (p.expanded)
        outer_->setContentsMargins(0, OrloSpacing::kXl, 0, params_.attached ? 0 : OrloSpacing::kMd);
    else
        outer_->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, params_.attached ? 0 : OrloSpacing::kSm);

    content_ = new QWidget(column_);
    content_->setObjectName(QStringLiteral("DeckContent"));
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto addLine = [column](QWidget* line) {
        column->addWidget(line);
        line->show();
    };
    const auto lineOf = [](std::initializer_list<std::pair<QWidget*, int>> items) {
        auto* line = new QWidget;
        QHBoxLayout* row = deckRow(line);
        for (const auto& [widget, stretch] : items) {
            if (!widget)
                continue;
            row->addWidget(widget, stretch);
            widget->show();
        }
        return line;
    };

    if (params_.hero && !p.stacked && !p.bare) {
        addLine(params_.hero);
        column->addSpacing(OrloSpacing::kMd);
    }

    if (p.stacked) {
        bool before = false;
        if (params_.hero) {
            addLine(params_.hero);
            before = true;
        }
        if (!params_.stats.isEmpty()) {
            if (before)
                column->addSpacing(OrloSpacing::kMd);
            addLine(phoneStrip());
            before = true;
        }
        if (hasSearch) {
            if (before)
                column->addSpacing(OrloSpacing::kMd);
            addLine(compactSearch());
            before = true;
        }
        if (p.hasCluster || hasFilters) {
            if (before)
                column->addSpacing(OrloSpacing::kMd);
            QList<QWidget*> actions;
            if (params_.leading)
                actions.append(params_.leading);
            for (qsizetype i = 0; i < params_.actions.size(); ++i)
                actions.append(iconButton(params_.actions[i], int(i)));
            addLine(new ElegantListControls({ .quietPills = true, .embedded = true,
                                              .breakpoint = ElegantListControls::kAlwaysWrap,
                                              .filters = params_.filters, .actions = actions,
                                              .trailing = params_.trailing }));
        }
    } else if (p.bare) {
        const QList<QWidget*> actionButtons = [&] {
            QList<QWidget*> out;
            for (qsizetype i = 0; i < params_.actions.size(); ++i)
                out.append(iconButton(params_.actions[i], int(i)));
            return out;
        }();
        const bool split = p.searchInRow && hasFilters && (params_.hero ? p.innerBelow1120 : p.innerBelow800);
        if (split) {
            QWidget* top = params_.hero ? lineOf({ { params_.hero, 0 }, { deckGap(12, Qt::Horizontal), 0 }, { inlineSearch(), 1 } })
                                        : lineOf({ { inlineSearch(), 1 } });
            addLine(top);
            column->addSpacing(OrloSpacing::kMd);
            addLine(lineOf({ { filterControls(true), 1 }, { joined(actionButtons, true, true), 0 } }));
        } else {
            auto* line = new QWidget;
            QHBoxLayout* row = deckRow(line);
            if (params_.hero) {
                row->addWidget(params_.hero);
                params_.hero->show();
                row->addSpacing(OrloSpacing::kMd);
            }
            if (p.searchInRow && hasFilters) {
                sizedSearch_ = inlineSearch();
                row->addWidget(sizedSearch_);
                row->addSpacing(OrloSpacing::kMd);
                row->addWidget(filterControls(true), 1);
            } else if (hasFilters) {
                row->addWidget(filterControls(true), 1);
            } else if (p.searchInRow) {
                sizedSearch_ = inlineSearch();
                row->addWidget(sizedSearch_, 0, Qt::AlignLeft);
                row->addStretch(1);
            } else {
                row->addStretch(1);
            }
            if (QWidget* cluster = joined(actionButtons, true, true))
                row->addWidget(cluster);
            for (int i = 0; i < row->count(); ++i) {
                if (QWidget* w = row->itemAt(i)->widget())
                    w->show();
            }
            addLine(line);
        }
    } else if (p.expanded) {
        if (!p.innerBelow800) {
            QList<QWidget*> controls = controlWidgets(true);
            if (p.searchInRow)
                inlineSearch_->setMaximumWidth(260);
            addLine(lineOf({ { desktopStrip(), 3 }, { joined(controls, true, true), 1 } }));
        } else {
            addLine(desktopStrip());
            if (p.hasCluster) {
                column->addSpacing(OrloSpacing::kMd);
                if (p.searchInRow) {
                    addLine(lineOf({ { joined(controlWidgets(true), true, false), 1 } }));
                } else {
                    auto* line = new QWidget;
                    QHBoxLayout* row = deckRow(line);
                    if (params_.leading) {
                        row->addWidget(params_.leading);
                        params_.leading->show();
                    }
                    row->addStretch(1);
                    if (QWidget* cluster = joined(controlWidgets(false), false, true))
                        row->addWidget(cluster);
                    addLine(line);
                }
            }
        }
    } else {
        // A narrow window with more than three filters.
        if (!params_.stats.isEmpty())
            addLine(phoneStrip());
        if (p.hasCluster) {
            if (!params_.stats.isEmpty())
                column->addSpacing(OrloSpacing::kMd);
            auto* line = new QWidget;
            QHBoxLayout* row = deckRow(line);
            if (params_.leading) {
                row->addWidget(params_.leading);
                params_.leading->show();
            }
            row->addStretch(1);
            if (QWidget* cluster = joined(controlWidgets(false), false, true))
                row->addWidget(cluster);
            addLine(line);
        }
    }

    if (p.searchRow) {
        addLine(new ElegantDivider(QMargins(0, OrloSpacing::kMd, 0, OrloSpacing::kMd), 0.04));
        ElegantListControlsParams rowParams { .embedded = true, .breakpoint = 640,
                                              .searchController = params_.searchController,
                                              .searchHint = params_.searchHint };
        if (!searchRowControls_)
            searchRowControls_ = new ElegantListControls(rowParams, parking_);
        else
            searchRowControls_->setParams(rowParams);
        bindFocus(searchRowControls_->searchField());
        addLine(searchRowControls_);
    }
    if (p.filterRow) {
        if (p.searchRow)
            column->addSpacing(OrloSpacing::kSm);
        else
            addLine(new ElegantDivider(QMargins(0, OrloSpacing::kMd, 0, OrloSpacing::kMd), 0.04));
        addLine(filterControls(false));
    }

    columnLayout_->addWidget(content_);
    content_->show();
    applyWidths();
    columnLayout_->invalidate();
    // Only the desktop card moves; a narrow one takes its new height at once.
    clip_->retarget(animate && p.expanded);
    if (refocus && refocus->isVisible())
        refocus->setFocus(Qt::OtherFocusReason);
    updateGeometry();
}

bool ElegantCommandDeck::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == column_ && event->type() == QEvent::Resize) {
        if (built_ && computePlan(innerWidth()) != plan_)
            scheduleRebuild();
        else
            applyWidths();
    } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (FocusNode* node = params_.searchFocusNode)
            node->setHasFocus(event->type() == QEvent::FocusIn);
    }
    return QWidget::eventFilter(watched, event);
}

void ElegantCommandDeck::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (built_ && computePlan(innerWidth()) != plan_)
        scheduleRebuild();
}

void ElegantCommandDeck::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (computePlan(innerWidth()) != plan_)
        scheduleRebuild();
}
