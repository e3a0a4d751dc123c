#include "theme/ui/elegant/dialogs/popup_menu.h"

#include "theme/active_theme.h"
#include "theme/animated_value.h"
#include "theme/app_fonts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/shadow_caster.h"
#include "theme/themed_scroll_bars.h"
#include "theme/ui/elegant/dialogs/popup_menu_row.h"
#include "toolkit/widgets/overlay_host.h"

#include <QCoroTask>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

struct ElegantPopupHandle::State {
    bool dismissed = false;
    QPointer<ElegantPopupMenu> menu;
};

ElegantPopupHandle::ElegantPopupHandle()
    : state_(std::make_shared<State>())
{
}

ElegantPopupHandle::ElegantPopupHandle(std::shared_ptr<State> state)
    : state_(std::move(state))
{
}

bool ElegantPopupHandle::isDismissed() const { return state_->dismissed; }

void ElegantPopupHandle::dismiss() const
{
    if (state_->dismissed)
        return;
    state_->dismissed = true;
    if (state_->menu)
        OverlayHost::close(state_->menu);
}

ElegantPopupMenu* ElegantPopupHandle::menu() const { return state_->dismissed ? nullptr : state_->menu.data(); }

QStringList elegantPopupQueryWords(const QString& query)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return query.toLower().split(space, Qt::SkipEmptyParts);
}

bool elegantPopupMatches(const QString& label, const QStringList& words)
{
    const QString lower = label.toLower();
    return std::all_of(words.begin(), words.end(), [&](const QString& word) { return lower.contains(word); });
}

namespace {

QColor popupBorder(const QWidget* context, qreal alpha)
{
    return ColorMath::withAlpha(AppTheme::bdrNeutral(context), alpha);
}

TextStyle popupRowLabelStyle(const QWidget* context, bool selected)
{
    return AppTheme::weighted(context, AppTheme::bodySmall().withWeight(selected ? 600 : 500));
}

// A thin rule between groups: `height` tall with a 0.5 px line in the middle.
class PopupMenuDivider : public QWidget {
public:
    PopupMenuDivider(int height, QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("ElegantPopupDivider"));
        setFixedHeight(height);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(popupBorder(this, 0.2), 0.5));
        const qreal y = height() / 2.0;
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
    }
};


// One row of the menu.
class PopupMenuRow : public PopupMenuRowBase {
public:
    // `iconColumn`: the 16 px icon square and the 10 px after it are kept (empty when this row has no
    // icon) so that labels line up with the rows that have one; a menu without icons gives that width
    // to the labels.
    PopupMenuRow(const ElegantPopupEntry& entry, bool iconColumn, std::function<bool()> selected,
                 std::function<void()> onTap, QWidget* parent = nullptr)
        : PopupMenuRowBase(entry.enabled, parent)
        , entry_(entry)
        , iconColumn_(iconColumn)
        , selected_(std::move(selected))
        , onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("ElegantPopupRow"));
        setAccessibleName(entry.label);
        setFixedHeight(entry.subtitle ? 48 : 36);
        setCursor(entry.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

    const ElegantPopupEntry& entry() const { return entry_; }

    // Label and icon colours, first match wins: disabled, selected, destructive, else `normal`.
    QColor entryColor(const QColor& normal) const
    {
        if (!entry_.enabled)
            return AppTheme::txtTertiary(this);
        if (selected_())
            return AppTheme::txtPrimary(this);
        if (entry_.destructive)
            return AppTheme::danger();
        return normal;
    }
    QColor labelColor() const { return entryColor(AppTheme::txtPrimary(this)); }
    QColor iconColor() const { return entryColor(AppTheme::txtSecondary(this)); }

protected:
    void tapped() override
    {
        if (onTap_)
            onTap_();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintHoverWash(painter);
        const RowLayout layout = rowLayout();
        if (iconColumn_) {
            const QRectF iconBox(rowBox().left() + 12, (height() - 16) / 2.0, 16, 16);
            if (entry_.iconAsset)
                paintTintedAsset(painter, iconBox, *entry_.iconAsset, iconColor());
            else if (!entry_.icon.isNull())
                AppIcons::paintGlyph(painter, iconBox, entry_.icon, 14, iconColor());
        }
        if (layout.ticked) {
            const QRectF check(layout.checkLeft, (height() - 14) / 2.0, 14, 14);
            AppIcons::paintGlyph(painter, check, QChar(AppIcons::kCheck), 14, AppTheme::txtPrimary(this));
        }
        if (entry_.trailing) {
            painter.setFont(AppTheme::bodySmall().font());
            painter.setPen(AppTheme::txtTertiary(this));
            painter.drawText(QRectF(layout.trailingLeft, 0, layout.trailingWidth + 1, height()),
                             Qt::AlignVCenter | Qt::AlignLeft, *entry_.trailing);
        }
        const qreal x = layout.textLeft;
        const qreal textWidth = layout.textWidth;
        const QFont labelFont = popupRowLabelStyle(this, layout.ticked).font();
        const QString label = shownLabel();
        painter.setFont(labelFont);
        painter.setPen(labelColor());
        if (entry_.subtitle) {
            const QFont subFont = AppTheme::labelSmall().font();
            const qreal labelH = QFontMetricsF(labelFont).height();
            const qreal subH = QFontMetricsF(subFont).height();
            const qreal top = (height() - labelH - subH) / 2.0;
            painter.drawText(QRectF(x, top, textWidth, labelH), Qt::AlignVCenter | Qt::AlignLeft, label);
            painter.setFont(subFont);
            painter.setPen(AppTheme::txtTertiary(this));
            painter.drawText(QRectF(x, top + labelH, textWidth, subH), Qt::AlignVCenter | Qt::AlignLeft,
                QFontMetricsF(subFont).elidedText(*entry_.subtitle, Qt::ElideRight, textWidth));
        } else {
            painter.drawText(QRectF(x, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, label);
        }
    }

public:
    // The label as drawn: cut with an ellipsis only when it is wider than the room left for it.
    QString shownLabel() const
    {
        const RowLayout layout = rowLayout();
        const QFont labelFont = popupRowLabelStyle(this, layout.ticked).font();
        return QFontMetricsF(labelFont).elidedText(entry_.label, Qt::ElideRight, layout.textWidth);
    }

private:
    // Left to right: 12 in, the icon column when kept, the label filling the room, 12, the trailing
    // text, 8 and the check mark of a ticked row, 12 from the end.
    struct RowLayout {
        bool ticked = false;
        qreal textLeft = 0;
        qreal textWidth = 0;
        qreal trailingLeft = 0;
        qreal trailingWidth = 0;
        qreal checkLeft = 0;
    };
    RowLayout rowLayout() const
    {
        RowLayout layout;
        const QRectF box = rowBox();
        layout.textLeft = box.left() + 12 + (iconColumn_ ? 16 + 10 : 0);
        qreal right = box.right() - 12;
        layout.ticked = selected_();
        if (layout.ticked) {
            layout.checkLeft = right - 14;
            right -= 14 + 8;
        }
        if (entry_.trailing) {
            layout.trailingWidth = QFontMetricsF(AppTheme::bodySmall().font()).horizontalAdvance(*entry_.trailing);
            layout.trailingLeft = right - layout.trailingWidth;
            right -= layout.trailingWidth + 12;
        }
        layout.textWidth = std::max<qreal>(0, right - layout.textLeft);
        return layout;
    }

    ElegantPopupEntry entry_;
    bool iconColumn_;
    std::function<bool()> selected_;
    std::function<void()> onTap_;
};

// The search field's frame: bgSecondary, radius 8, a search glyph in front.
class PopupMenuSearchBox : public QWidget {
public:
    explicit PopupMenuSearchBox(QLineEdit* field, QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("ElegantPopupSearch"));
        setFixedHeight(36);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(OrloSpacing::kXxxl, 0, OrloSpacing::kSm, 0);
        row->setSpacing(0);
        row->addWidget(field);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), OrloRadius::kMd, OrloRadius::kMd);
        painter.fillPath(path, AppTheme::bgSecondary(this));
        AppIcons::paintGlyph(painter, QRectF(0, 0, 32, height()), QChar(0xE151), 15, AppTheme::txtTertiary(this));
    }
};

class PopupMenuSearchField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> onEnter;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onEnter) {
            event->accept();
            onEnter();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

void popupStyleSearchField(QLineEdit* field)
{
    field->setFont(AppTheme::bodySmall().font());
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, AppTheme::txtPrimary(field));
    palette.setColor(QPalette::PlaceholderText, AppTheme::txtTertiary(field));
    field->setPalette(palette);
}

} // namespace

ElegantPopupMenu::ElegantPopupMenu(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , entry_(new AnimatedValue(0, kEntryMs, QEasingCurve::OutCubic, this))
{
    setObjectName(QStringLiteral("ElegantPopupMenu"));
    setFixedWidth(int(params_.width));
    while (params_.valueKeys.size() < params_.entries.size())
        params_.valueKeys.append(int(params_.valueKeys.size()));
    for (qsizetype i = 0; i < params_.entries.size(); ++i) {
        if (params_.entries[i].selected)
            ticked_.insert(params_.valueKeys[i]);
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("ElegantPopupPanel"));
    outer->addWidget(panel_);
    panelLayout_ = new QVBoxLayout(panel_);
    constexpr int kPanelPaddingV = 6;
    panelLayout_->setContentsMargins(0, kPanelPaddingV, 0, kPanelPaddingV);
    panelLayout_->setSpacing(0);

    if (params_.header) {
        params_.header->setParent(panel_);
        panelLayout_->addWidget(params_.header);
        if (!params_.entries.isEmpty())
            panelLayout_->addWidget(new PopupMenuDivider(1, panel_));
    }
    if (params_.searchable) {
        auto* field = new PopupMenuSearchField(panel_);
        field->setObjectName(QStringLiteral("ElegantPopupSearchField"));
        field->setFrame(false);
        field->setPlaceholderText(params_.searchHint);
        field->onEnter = [this] {
            if (shown_.size() == 1 && params_.entries[shown_.front()].enabled)
                choose(shown_.front());
        };
        popupStyleSearchField(field);
        search_ = field;
        connect(field, &QLineEdit::textChanged, this, [this] { refilter(); });
        searchBox_ = new PopupMenuSearchBox(field, panel_);
        auto* inset = new QVBoxLayout;
        constexpr int kSearchGapBelow = 6;
        inset->setContentsMargins(OrloSpacing::kSm, OrloSpacing::kXxs, OrloSpacing::kSm, kSearchGapBelow);
        inset->addWidget(searchBox_);
        panelLayout_->addLayout(inset);
    }

    scroll_ = new QScrollArea(panel_);
    scroll_->setObjectName(QStringLiteral("ElegantPopupRows"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setPalette(AppTheme::of(this).palette());
    ThemedScrollBars::follow(scroll_);
    rows_ = new QWidget;
    rows_->setAutoFillBackground(false);
    rowsLayout_ = new QVBoxLayout(rows_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    scroll_->setWidget(rows_);
    rows_->setAutoFillBackground(false); // setWidget turns it on; the panel's card colour shows through
    panelLayout_->addWidget(scroll_);

    connect(entry_, &AnimatedValue::changed, this, [this] {
        update();
        if (entry_->value() >= 1 && !snapshot_.isNull()) {
            snapshot_ = QPixmap();
            panel_->setGraphicsEffect(nullptr);
        }
    });
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, [this] {
        if (search_)
            popupStyleSearchField(search_);
        update();
    });
    refilter();
}

bool ElegantPopupMenu::isTicked(int index) const
{
    if (index < 0 || index >= params_.entries.size())
        return false;
    if (params_.multiSelect)
        return ticked_.contains(params_.valueKeys[index]);
    return params_.entries[index].selected;
}

QString ElegantPopupMenu::searchText() const { return search_ ? search_->text() : QString(); }

void ElegantPopupMenu::setSearchText(const QString& text)
{
    if (search_)
        search_->setText(text);
}

QWidget* ElegantPopupMenu::rowFor(int index) const
{
    const qsizetype at = shown_.indexOf(index);
    return at < 0 || at >= rowWidgets_.size() ? nullptr : rowWidgets_[at].data();
}

qreal ElegantPopupMenu::entryProgress() const { return entry_->value(); }

QString ElegantPopupMenu::shownLabel(int index) const
{
    const auto* row = dynamic_cast<const PopupMenuRow*>(rowFor(index));
    return row ? row->shownLabel() : QString();
}

void ElegantPopupMenu::choose(int index)
{
    if (!shown_.contains(index) || !params_.entries[index].enabled)
        return;
    if (params_.multiSelect) {
        const int key = params_.valueKeys[index];
        if (ticked_.contains(key))
            ticked_.remove(key);
        else
            ticked_.insert(key);
        for (const QPointer<QWidget>& row : rowWidgets_) {
            if (row)
                row->update();
        }
    }
    QPointer<ElegantPopupMenu> self(this);
    if (params_.onSelected)
        params_.onSelected(index);
    Q_UNUSED(self);
}

void ElegantPopupMenu::refilter()
{
    while (QLayoutItem* item = rowsLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    rowWidgets_.clear();
    shown_.clear();

    const QStringList words = params_.searchable ? elegantPopupQueryWords(searchText()) : QStringList();
    for (qsizetype i = 0; i < params_.entries.size(); ++i) {
        if (words.isEmpty() || elegantPopupMatches(params_.entries[i].label, words))
            shown_.append(int(i));
    }

    if (shown_.isEmpty() && !words.isEmpty()) {
        auto* none = new QWidget(rows_);
        none->setObjectName(QStringLiteral("ElegantPopupNothing"));
        auto* noneLayout = new QVBoxLayout(none);
        constexpr int kNothingPaddingV = 10;
        noneLayout->setContentsMargins(OrloSpacing::kMd, kNothingPaddingV, OrloSpacing::kMd, kNothingPaddingV);
        auto* text = new QLabel(QStringLiteral("Nothing matches"), none);
        text->setFont(AppTheme::bodySmall().font());
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, AppTheme::txtTertiary(this));
        text->setPalette(palette);
        noneLayout->addWidget(text);
        rowsLayout_->addWidget(none);
    }

    // Every row keeps the icon column when any entry has an icon, so that the labels line up.
    const bool iconColumn = std::any_of(params_.entries.begin(), params_.entries.end(), [](const ElegantPopupEntry& entry) {
        return entry.iconAsset.has_value() || !entry.icon.isNull();
    });
    bool first = true;
    for (int index : shown_) {
        const ElegantPopupEntry& entry = params_.entries[index];
        if (entry.dividerAbove && !first)
            rowsLayout_->addWidget(new PopupMenuDivider(9, rows_));
        if (entry.sectionLabel) {
            auto* holder = new QWidget(rows_);
            holder->setObjectName(QStringLiteral("ElegantPopupSection"));
            auto* holderLayout = new QVBoxLayout(holder);
            constexpr int kSectionGapAbove = 10;
            holderLayout->setContentsMargins(OrloSpacing::kMd, kSectionGapAbove, OrloSpacing::kMd, OrloSpacing::kXs);
            auto* section = new QLabel(*entry.sectionLabel, holder);
            TextStyle style;
            style.family = AppFonts::serifFamily();
            style.size = 13.5;
            style.weight = 500;
            style.letterSpacing = 0.2;
            style.height = 1.3;
            section->setFont(style.font());
            QPalette palette = section->palette();
            palette.setColor(QPalette::WindowText, AppTheme::txtTertiary(this));
            section->setPalette(palette);
            holderLayout->addWidget(section);
            rowsLayout_->addWidget(holder);
        }
        auto* row = new PopupMenuRow(entry, iconColumn, [this, index] { return isTicked(index); },
                                     [this, index] { choose(index); }, rows_);
        rowsLayout_->addWidget(row);
        rowWidgets_.append(row);
        first = false;
    }
    rowsLayout_->addStretch(1);
    fitHeight();
}

qreal ElegantPopupMenu::effectiveMaxHeight() const
{
    if (params_.maxHeight)
        return *params_.maxHeight;
    const QWidget* host = window();
    return 0.7 * (host ? host->height() : 600);
}

void ElegantPopupMenu::fitHeight()
{
    rowsLayout_->activate();
    const int rowsHeight = rowsLayout_->sizeHint().height();
    panelLayout_->activate();
    int chrome = 12;
    if (params_.header)
        chrome += params_.header->sizeHint().height() + (params_.entries.isEmpty() ? 0 : 1);
    if (searchBox_)
        chrome += 36 + 8;
    const int maxHeight = int(effectiveMaxHeight());
    const int rowsRoom = std::max(0, maxHeight - chrome);
    scroll_->setFixedHeight(std::min(rowsHeight, rowsRoom));
    setMaximumHeight(maxHeight);
    updateGeometry();
}

void ElegantPopupMenu::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!shadowMade_ && parentWidget()) {
        shadowMade_ = true;
        auto* shadow = new ShadowCaster(this);
        const auto applyShadow = [this, shadow] {
            if (AppTheme::isDark(this))
                shadow->setShadows({}, kRadius);
            else
                shadow->setShadows({ BoxShadow { AppTheme::color(this, OrloColor::popupShadow), QPointF(0, 4), 12, 0 } }, kRadius);
        };
        applyShadow();
        connect(&ActiveTheme::instance(), &ChangeNotifier::changed, shadow, applyShadow);
    }
    fitHeight();
    if (!entryStarted_) {
        entryStarted_ = true;
        QTimer::singleShot(0, this, [this] { startEntry(); });
        if (search_)
            QTimer::singleShot(0, search_, [field = search_] { field->setFocus(Qt::PopupFocusReason); });
    }
}

void ElegantPopupMenu::startEntry()
{
    // The panel is drawn from a snapshot that fades and grows in from its corner; the live panel stays
    // in place (invisible, taking input) and shows itself when the motion ends.
    snapshot_ = panel_->grab();
    auto* effect = new QGraphicsOpacityEffect(panel_);
    effect->setOpacity(0);
    panel_->setGraphicsEffect(effect);
    entry_->animateTo(1);
}

void ElegantPopupMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal t = entryStarted_ ? entry_->value() : 0;
    if (!entryStarted_)
        return;
    const bool animating = t < 1 && !snapshot_.isNull();
    if (animating) {
        const qreal scale = 0.95 + 0.05 * t;
        QPointF corner(0, 0);
        if (params_.alignment == PopupAlign::end)
            corner = QPointF(width(), 0);
        else if (params_.alignment == PopupAlign::center)
            corner = QPointF(width() / 2.0, 0);
        painter.setOpacity(t);
        painter.translate(corner);
        painter.scale(scale, scale);
        painter.translate(-corner);
    }
    QPainterPath path;
    const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    path.addRoundedRect(box, kRadius, kRadius);
    painter.fillPath(path, AppTheme::bgCard(this));
    if (animating)
        painter.drawPixmap(QPointF(0, 0), snapshot_);
    painter.setPen(QPen(popupBorder(this, 0.15), 0.5));
    painter.drawPath(path);
}

bool ElegantPopupMenu::eventFilter(QObject* watched, QEvent* event)
{
    return QWidget::eventFilter(watched, event);
}

namespace {

// Closes the popup when its anchor goes away (its page left or hidden).
class PopupMenuAnchorWatch : public QObject {
public:
    PopupMenuAnchorWatch(QWidget* anchor, ElegantPopupHandle handle)
        : QObject(anchor)
        , handle_(std::move(handle))
    {
        anchor->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            handle_.dismiss();
        return false;
    }

private:
    ElegantPopupHandle handle_;
};

QCoro::Task<> popupMenuRun(QPointer<OverlayHost> host, ElegantPopupMenu* menu, QRect placement,
                           std::shared_ptr<ElegantPopupHandle::State> state, QPointer<QObject> watch)
{
    PopupOptions options;
    options.gap = 0;
    // A zero-high anchor at the computed top edge: the host puts the menu right under it.
    const QRect anchor(placement.left(), placement.top(), placement.width(), 0);
    const std::optional<QVariant> result = co_await host->showPopup(menu, anchor, options);
    Q_UNUSED(result);
    state->dismissed = true;
    delete watch.data();
}

} // namespace

ElegantPopupHandle showElegantPopupEntries(QWidget* anchor, QWidget* context, QList<ElegantPopupEntry> entries,
                                           QList<int> valueKeys, std::function<void(int index)> onSelected,
                                           ElegantPopupOptions options)
{
    auto state = std::make_shared<ElegantPopupHandle::State>();
    ElegantPopupHandle handle(state);
    QWidget* window = context ? context->window() : (anchor ? anchor->window() : nullptr);
    if (!anchor || !anchor->isVisible() || !window || anchor->window() != window) {
        state->dismissed = true;
        delete options.header;
        return handle;
    }
    OverlayHost* host = OverlayHost::of(window);
    const QRectF anchorRect = OverlayHost::rectInWindow(anchor);
    const QSizeF area = host->size();
    const qreal estimate = elegantPopupEstimatedHeight(int(entries.size()), options.searchable, options.estimatedHeight);
    const ElegantPopupPlacement placed = placeElegantPopup(anchorRect, area, options.menuWidth, estimate, options.align);

    ElegantPopupMenu::Params params;
    params.entries = std::move(entries);
    params.valueKeys = std::move(valueKeys);
    params.width = options.menuWidth;
    params.searchable = options.searchable;
    params.searchHint = options.searchHint;
    params.alignment = options.align;
    params.header = options.header;
    params.multiSelect = options.multiSelect;
    params.maxHeight = placed.maxHeight;
    const bool multi = options.multiSelect;
    params.onSelected = [state, multi, onSelected](int index) {
        if (!multi) {
            ElegantPopupHandle(state).dismiss();
        }
        if (onSelected)
            onSelected(index);
    };
    auto* menu = new ElegantPopupMenu(std::move(params));
    state->menu = menu;
    auto* watch = new PopupMenuAnchorWatch(anchor, handle);
    const QRect placement(int(std::lround(placed.left)), int(std::lround(placed.top)), int(options.menuWidth),
                          int(std::lround(placed.maxHeight)));
    QCoro::connect(popupMenuRun(host, menu, placement, state, watch), host, [] { });
    return handle;
}
