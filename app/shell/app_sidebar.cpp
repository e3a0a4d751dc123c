#include "shell/app_sidebar.h"

#include "theme/active_theme.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/pressable_widget.h"
#include "theme/shimmer_loader.h"
#include "theme/toast.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/lists/list_row_parts.h"
#include "theme/ui/elegant/dialogs/popup_menu_context.h"
#include "theme/ui/elegant/fields/search_field.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/router.h"
#include "utils/url_helpers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr char16_t kSidebarNewChatGlyph = 0xE40C;
constexpr char16_t kSidebarSearchGlyph = 0xE151;
constexpr char16_t kSidebarFilterGlyph = 0xE0DC;
constexpr char16_t kSidebarRefreshGlyph = 0xE145;
constexpr char16_t kSidebarTrashGlyph = 0xE18E;
constexpr char16_t kSidebarCheckGlyph = 0xE06C;

QFont sidebarFont(qreal size, int weight)
{
    return AppTheme::bodyMedium().withSize(size).withWeight(weight).withHeight(1.3).font();
}

// One conversation: the title and its age on the first line, the last message under it.
class SidebarConversationRow : public PressableWidget {
public:
    SidebarConversationRow(Conversation conversation, bool selected, std::function<void()> onTap,
                           std::function<void(QPointF windowPoint)> onMenu, QWidget* parent)
        : PressableWidget(parent)
        , conversation_(std::move(conversation))
        , selected_(selected)
        , onTap_(std::move(onTap))
        , onMenu_(std::move(onMenu))
    {
        setObjectName(QStringLiteral("SidebarConversation_") + conversation_.id);
        setAccessibleName(conversation_.title);
        setCursor(Qt::PointingHandCursor);
        const bool twoLines = conversation_.messages && !conversation_.messages->isEmpty();
        setFixedHeight(twoLines ? 52 : 34);
    }

    const Conversation& conversation() const { return conversation_; }
    bool isSelected() const { return selected_; }
    QString preview() const
    {
        return conversation_.messages && !conversation_.messages->isEmpty() ? conversation_.messages->last().content : QString();
    }

protected:
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    QRectF focusRingRect() const override { return QRectF(rect()).adjusted(8, 1, -8, -1); }
    qreal focusRingRadius() const override { return 8; }
    void mousePressEvent(QMouseEvent* event) override
    {
        PressableWidget::mousePressEvent(event);
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::RightButton) {
            event->accept();
            if (rect().contains(event->position().toPoint()) && onMenu_)
                onMenu_(mapTo(window(), event->position()));
            return;
        }
        PressableWidget::mouseReleaseEvent(event);
        event->accept();
    }
    // The menu key or Shift+F10 opens the row's menu, as a right click does.
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool menuKey = event->key() == Qt::Key_Menu
            || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
        if (!menuKey) {
            PressableWidget::keyPressEvent(event);
            return;
        }
        event->accept();
        if (onMenu_)
            onMenu_(mapTo(window(), QPointF(width() / 2.0, height() / 2.0)));
    }
    // A row the keyboard reaches scrolls into view.
    void focusInEvent(QFocusEvent* event) override
    {
        PressableWidget::focusInEvent(event);
        for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(w)) {
                area->ensureWidgetVisible(this, 0, 0);
                break;
            }
        }
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = focusRingRect();
        if (selected_) {
            QPainterPath path;
            path.addRoundedRect(box, OrloRadius::kMd, OrloRadius::kMd);
            painter.fillPath(path, AppTheme::selectedTint(this));
        }
        const QRectF inner = box.adjusted(10, 8, -10, -8);
        const QString age = AppSidebarState::relativeTime(conversation_.updatedAt, now());
        const QFont ageFont = sidebarFont(11, 400);
        const qreal ageWidth = QFontMetricsF(ageFont).horizontalAdvance(age);
        const QFont titleFont = sidebarFont(13, selected_ ? 600 : 500);
        const QFontMetricsF titleMetrics(titleFont);
        const qreal titleWidth = std::max<qreal>(0, inner.width() - ageWidth - 6);
        const QRectF titleBox(inner.left(), inner.top(), titleWidth, titleMetrics.height());
        painter.setFont(titleFont);
        painter.setPen(AppTheme::txtPrimary(this));
        painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, titleMetrics.elidedText(conversation_.title, Qt::ElideRight, titleWidth));
        painter.setFont(ageFont);
        painter.setPen(AppTheme::txtTertiary(this));
        painter.drawText(QRectF(titleBox.right() + 6, titleBox.top(), ageWidth + 1, titleBox.height()), Qt::AlignLeft | Qt::AlignVCenter, age);
        const QString last = preview();
        if (!last.isEmpty()) {
            const QFont previewFont = sidebarFont(12, 400);
            const QFontMetricsF previewMetrics(previewFont);
            painter.setFont(previewFont);
            painter.setPen(AppTheme::txtSecondary(this));
            const QString line = QString(last).replace(QLatin1Char('\n'), QLatin1Char(' '));
            painter.drawText(QRectF(inner.left(), titleBox.bottom() + 2, inner.width(), previewMetrics.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, previewMetrics.elidedText(line, Qt::ElideRight, inner.width()));
        }
    }

private:
    QDateTime now() const
    {
        for (QWidget* up = parentWidget(); up; up = up->parentWidget())
            if (auto* sidebar = qobject_cast<AppSidebar*>(up))
                return sidebar->state().now();
        return QDateTime::currentDateTime();
    }

    Conversation conversation_;
    bool selected_;
    std::function<void()> onTap_;
    std::function<void(QPointF)> onMenu_;
};

ShimmerLoaderParams sidebarShimmer(std::optional<int> width, int height)
{
    ShimmerLoaderParams params;
    params.width = width;
    params.height = height;
    params.radius = OrloRadius::kXs;
    return params;
}

CircularLoaderParams sidebarSpinner(int size, qreal stroke, const QColor& color)
{
    CircularLoaderParams params;
    params.size = size;
    params.strokeWidth = stroke;
    params.color = color;
    return params;
}

// A placeholder row: a 13-high bar with a 22 x 10 chip at the right, an 11-high bar under it.
class SidebarSkeletonRow : public QWidget {
public:
    SidebarSkeletonRow(qreal first, qreal second, QWidget* parent)
        : QWidget(parent)
        , first_(first)
        , second_(second)
    {
        setFixedHeight(52);
        top_ = new ShimmerLoader(sidebarShimmer(std::nullopt, 13), this);
        chip_ = new ShimmerLoader(sidebarShimmer(22, 10), this);
        bottom_ = new ShimmerLoader(sidebarShimmer(std::nullopt, 11), this);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const int left = 18;
        const int inner = std::max(0, width() - 36);
        top_->setGeometry(left, 10, int(inner * first_) - 28, 13);
        chip_->setGeometry(left + inner - 22, 11, 22, 10);
        bottom_->setGeometry(left, 29, int(inner * second_), 11);
    }

private:
    qreal first_;
    qreal second_;
    ShimmerLoader* top_;
    ShimmerLoader* chip_;
    ShimmerLoader* bottom_;
};

// The count of selected sources over the filter button's corner.
class SidebarFilterBadge : public QWidget {
public:
    explicit SidebarFilterBadge(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("SidebarFilterBadge"));
        setFixedSize(14, 14);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setCount(int count)
    {
        count_ = count;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::txtPrimary(this));
        painter.drawEllipse(QRectF(rect()));
        painter.setFont(sidebarFont(9, 600));
        painter.setPen(AppTheme::bgCard(this));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(count_));
    }

private:
    int count_ = 0;
};

// The title search: 32 high, card-coloured, with a 1 px outline in the sidebar's border colour and
// corners of radius 8.
class SidebarSearchField : public PageSearchField {
public:
    static constexpr int kHeight = 32;

    SidebarSearchField(PageSearchFieldParams params, QWidget* parent)
        : PageSearchField(std::move(params), parent)
    {
        setObjectName(QStringLiteral("SidebarSearchField"));
        setFixedHeight(kHeight);
        if (auto* clear = findChild<QWidget*>(QStringLiteral("PageSearchClear")))
            clear->setFixedSize(kHeight, kHeight);
    }
    QSize sizeHint() const override { return { PageSearchField::sizeHint().width(), kHeight }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(box, 8, 8);
        painter.fillPath(path, AppTheme::bgCard(this));
        painter.setPen(QPen(AppTheme::sidebarBorderColor(this), 1));
        painter.drawPath(path);
        AppIcons::paintGlyph(painter, QRectF(0, 0, 40, height()), QChar(kSidebarSearchGlyph), 16, AppTheme::txtSecondary(this));
    }
};

// One source of the filter popup: its icon, label and, when selected, a check.
class SidebarFilterItem : public PressableWidget {
public:
    SidebarFilterItem(SidebarSourceFilter filter, bool selected, std::function<void()> onTap, QWidget* parent)
        : PressableWidget(parent)
        , filter_(std::move(filter))
        , selected_(selected)
        , onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("SidebarFilter_") + toWire(filter_.source));
        setFixedHeight(40);
        setAccessibleName(filter_.label);
        setCursor(Qt::PointingHandCursor);
        connect(hover_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    qreal focusRingRadius() const override { return 0; }
    // The hover fill comes and goes over 80 ms.
    void enterEvent(QEnterEvent* event) override
    {
        PressableWidget::enterEvent(event);
        hover_->animateTo(isHovered() ? 1 : 0);
    }
    void leaveEvent(QEvent* event) override
    {
        PressableWidget::leaveEvent(event);
        hover_->animateTo(0);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        PressableWidget::mousePressEvent(event);
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        PressableWidget::mouseReleaseEvent(event);
        event->accept();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (hover_->value() > 0)
            painter.fillRect(rect(), AppTheme::subtleOverlay(this, 0.06 * hover_->value()));
        const QColor highlight = AppTheme::txtPrimary(this);
        paintTintedAsset(painter, QRectF(14, 12, 16, 16), filter_.iconAsset, selected_ ? highlight : AppTheme::txtSecondary(this));
        painter.setFont(sidebarFont(14, selected_ ? 500 : 400));
        painter.setPen(selected_ ? highlight : AppTheme::txtPrimary(this));
        painter.drawText(QRectF(40, 0, width() - 40 - 34, height()), Qt::AlignLeft | Qt::AlignVCenter, filter_.label);
        if (selected_)
            AppIcons::paintGlyph(painter, QRectF(width() - 32, 13, 14, 14), QChar(kSidebarCheckGlyph), 14, highlight);
    }

private:
    SidebarSourceFilter filter_;
    bool selected_;
    std::function<void()> onTap_;
    AnimatedValue* hover_ = new AnimatedValue(0, 80, QEasingCurve::Linear, this);
};

// A text button ("Clear All"): the text in the widget's font and window-text colour.
class SidebarTextAction : public PressableWidget {
public:
    SidebarTextAction(const QString& text, std::function<void()> onTap, QWidget* parent)
        : PressableWidget(parent)
        , onTap_(std::move(onTap))
    {
        setText(text);
        setCursor(Qt::PointingHandCursor);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return QSize(metrics.horizontalAdvance(text()) + 1, metrics.height());
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    qreal focusRingRadius() const override { return 4; }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    std::function<void()> onTap_;
};

// The popup's panel: "Active Filters" / "Clear All" while sources are selected, then every source.
class SidebarFilterDropdown : public QWidget {
public:
    explicit SidebarFilterDropdown(AppSidebarState* state, QWidget* parent)
        : QWidget(parent)
        , state_(state)
    {
        setObjectName(QStringLiteral("SidebarFilterDropdown"));
        setFixedWidth(AppSidebar::kFilterPopupWidth);
        layout_ = new QVBoxLayout(this);
        constexpr int kPopupPaddingV = 6;
        layout_->setContentsMargins(0, kPopupPaddingV, 0, kPopupPaddingV);
        layout_->setSpacing(0);
        rebuild();
    }

    void rebuild()
    {
        // The keyboard focus stays on the same entry across the rebuild (on the first one when its entry goes).
        const QWidget* focused = QApplication::focusWidget();
        const QString focusedName = focused && isAncestorOf(focused) ? focused->objectName() : QString();
        while (QLayoutItem* item = layout_->takeAt(0)) {
            // An entry may be rebuilt away from inside its own press: it leaves the tree now and is deleted later.
            if (QWidget* widget = item->widget()) {
                widget->hide();
                widget->setParent(nullptr);
                widget->deleteLater();
            }
            delete item;
        }
        const QList<ConversationSource>& selected = state_->selectedSources();
        if (!selected.isEmpty()) {
            auto* header = new QWidget(this);
            header->setFixedHeight(kHeaderHeight);
            auto* row = new QHBoxLayout(header);
            constexpr int kHeaderPaddingH = 14;
            constexpr int kHeaderPaddingV = 6;
            row->setContentsMargins(kHeaderPaddingH, kHeaderPaddingV, kHeaderPaddingH, kHeaderPaddingV);
            auto* title = new QLabel(QStringLiteral("Active Filters"), header);
            title->setFont(sidebarFont(12, 500));
            QPalette palette = title->palette();
            palette.setColor(QPalette::WindowText, AppTheme::txtSecondary(this));
            title->setPalette(palette);
            auto* clear = new SidebarTextAction(QStringLiteral("Clear All"), [state = state_] { state->clearFilters(); }, header);
            clear->setObjectName(QStringLiteral("SidebarFilterClearAll"));
            clear->setFont(sidebarFont(12, 600));
            palette.setColor(QPalette::WindowText, AppTheme::txtPrimary(this));
            clear->setPalette(palette);
            row->addWidget(title);
            row->addStretch(1);
            row->addWidget(clear);
            layout_->addWidget(header);
            auto* rule = new QWidget(this);
            rule->setFixedHeight(1);
            rule->setAutoFillBackground(true);
            QPalette rulePalette = rule->palette();
            rulePalette.setColor(QPalette::Window, AppTheme::inkHairline(this));
            rule->setPalette(rulePalette);
            layout_->addWidget(rule);
        }
        for (const SidebarSourceFilter& filter : AppSidebarState::sourceFilters()) {
            layout_->addWidget(new SidebarFilterItem(filter, selected.contains(filter.source),
                                                     [state = state_, source = filter.source] { state->toggleSourceFilter(source); }, this));
        }
        // The new entries show now, so the focus can move to them; they form one group, the arrow keys
        // moving the focus up and down the list.
        for (int i = 0; i < layout_->count(); ++i) {
            if (QWidget* widget = layout_->itemAt(i)->widget())
                widget->show();
        }
        delete group_;
        group_ = new QButtonGroup(this);
        group_->setExclusive(false);
        for (PressableWidget* entry : findChildren<PressableWidget*>()) {
            if (entry->isVisibleTo(this))
                group_->addButton(entry);
        }
        if (!focusedName.isEmpty())
            focusEntry(focusedName);
        const int rows = int(AppSidebarState::sourceFilters().size());
        setFixedHeight(12 + (selected.isEmpty() ? 0 : kHeaderHeight + 1) + rows * 40);
        layout_->activate();
        update();
    }

    static constexpr int kHeaderHeight = 32;

    // Gives the keyboard focus to the entry named `name`, else to the first entry.
    void focusEntry(const QString& name = QString())
    {
        PressableWidget* target = nullptr;
        for (QAbstractButton* button : group_ ? group_->buttons() : QList<QAbstractButton*>()) {
            auto* entry = static_cast<PressableWidget*>(button);
            if (!target || entry->objectName() == name)
                target = entry;
            if (entry->objectName() == name)
                break;
        }
        if (target)
            target->setFocus(Qt::PopupFocusReason);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        QPainterPath path;
        constexpr qreal kPopupRadius = 10;
        path.addRoundedRect(box, kPopupRadius, kPopupRadius);
        painter.fillPath(path, AppTheme::bgCard(this));
        QColor hairline = AppTheme::bdrNeutral(this);
        hairline.setAlphaF(0.15);
        painter.setPen(QPen(hairline, 0.5));
        painter.drawPath(path);
    }

private:
    AppSidebarState* state_;
    QVBoxLayout* layout_;
    QPointer<QButtonGroup> group_;
};

// How the filter popup comes in: faded by the entry's progress t and scaled by 0.95 + 0.05 t about the
// panel's top-right corner (the button it drops from).
class SidebarPopupEntryEffect : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;

    static qreal scaleAt(qreal progress) { return 0.95 + 0.05 * progress; }
    void setProgress(qreal progress)
    {
        progress_ = progress;
        setProperty("entryOpacity", progress);
        setProperty("entryScale", scaleAt(progress));
        update();
    }

protected:
    void draw(QPainter* painter) override
    {
        if (progress_ >= 1) {
            drawSource(painter);
            return;
        }
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        if (pixmap.isNull())
            return;
        const QRectF box = sourceBoundingRect(Qt::LogicalCoordinates);
        const qreal scale = scaleAt(progress_);
        painter->save();
        painter->setOpacity(painter->opacity() * progress_);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->translate(box.right(), box.top());
        painter->scale(scale, scale);
        painter->translate(-box.right(), -box.top());
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    qreal progress_ = 0;
};

// The overlay entry of the filter popup: a transparent layer over the whole window (a click on it closes
// the popup) holding the dropdown. The dropdown takes the keyboard focus while open; Esc closes it, and
// closing gives the focus back to where it was (the filter button when the keyboard opened it).
class SidebarFilterLayer : public QWidget {
public:
    SidebarFilterLayer(AppSidebarState* state, QPoint origin, QWidget* window)
        : QWidget(window)
    {
        setObjectName(QStringLiteral("SidebarFilterLayer"));
        setGeometry(window->rect());
        dropdown_ = new SidebarFilterDropdown(state, this);
        dropdown_->move(origin);
        auto* entry = new SidebarPopupEntryEffect(dropdown_);
        entry->setProgress(0);
        dropdown_->setGraphicsEffect(entry);
        entry_ = new AnimatedValue(0, 120, QEasingCurve::OutCubic, this);
        connect(entry_, &AnimatedValue::changed, this, [this, entry] {
            entry->setProgress(entry_->value());
            update();
        });
        connect(state, &AppSidebarState::changed, this, [this] { dropdown_->rebuild(); });
        window->installEventFilter(this);
        previousFocus_ = QApplication::focusWidget();
        raise();
        show();
        dropdown_->focusEntry();
        entry_->animateTo(1);
    }
    ~SidebarFilterLayer() override { restoreFocus(); }

    QWidget* dropdown() const { return dropdown_; }

    void dismiss()
    {
        restoreFocus();
        hide();
        deleteLater();
    }

protected:
    // In the light theme a soft shadow (black at 12 %, 4 down, 12 blur) lies under the panel.
    void paintEvent(QPaintEvent*) override
    {
        if (AppTheme::isDark(this))
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(entry_->value());
        // The shadow grows with the panel, from its top-right corner.
        const QRectF full = dropdown_->geometry();
        const qreal scale = SidebarPopupEntryEffect::scaleAt(entry_->value());
        const QRectF panel = QRectF(full.right() - full.width() * scale, full.top(), full.width() * scale, full.height() * scale)
                                 .translated(0, 4);
        for (int step = 6; step >= 1; --step) {
            const qreal spread = step * 2.0;
            QPainterPath path;
            path.addRoundedRect(panel.adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2), 10 + spread / 2, 10 + spread / 2);
            painter.fillPath(path, AppTheme::color(this, OrloColor::sidebarDropdownShade));
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        if (!dropdown_->geometry().contains(event->position().toPoint()))
            dismiss();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() != Qt::Key_Escape) {
            QWidget::keyPressEvent(event);
            return;
        }
        event->accept();
        dismiss();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(static_cast<QWidget*>(watched)->rect());
        return QWidget::eventFilter(watched, event);
    }

private:
    void restoreFocus()
    {
        QWidget* focused = QApplication::focusWidget();
        if (previousFocus_ && (!focused || isAncestorOf(focused)))
            previousFocus_->setFocus(Qt::PopupFocusReason);
    }

    SidebarFilterDropdown* dropdown_;
    AnimatedValue* entry_;
    QPointer<QWidget> previousFocus_;
};

} // namespace

AppSidebar::AppSidebar(QWidget* parent, AppSidebarState::Deps deps)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AppSidebar"));
    setFixedWidth(kWidth);
    if (!deps.router)
        deps.router = [this] { return QPointer<Router>(router()); };
    if (!deps.showError)
        deps.showError = [this](const QString& title) { showError(this, title); };
    state_ = new AppSidebarState(std::move(deps), this);
    connect(state_, &AppSidebarState::changed, this, &AppSidebar::scheduleRebuild);
    connect(state_, &AppSidebarState::navigate, this, &AppSidebar::go);
    connect(state_, &AppSidebarState::searchTextCleared, this, [this] { searchText_.setValue(QString()); });
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, [this] {
        search_->setFillColor(AppTheme::bgCard(this));
        scheduleRebuild();
    });

    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, OrloSpacing::kSm, 1, 0);
    column_->setSpacing(0);

    searchBox_ = new QWidget(this);
    auto* searchRow = new QHBoxLayout(searchBox_);
    searchRow->setContentsMargins(10, 0, 10, 6);
    search_ = new SidebarSearchField({ .controller = &searchText_,
                                    .hintText = QStringLiteral("Search by title \u2014 press Enter"),
                                    .onCleared = [this] { state_->clearSearch(); },
                                    .fillColor = AppTheme::bgCard(this),
                                    .compact = true },
                                  searchBox_);
    connect(search_->lineEdit(), &QLineEdit::returnPressed, this, [this] { state_->submitSearch(search_->lineEdit()->text()); });
    searchRow->addWidget(search_);
    searchBox_->hide();
    column_->addWidget(searchBox_);

    header_ = new QWidget(this);
    header_->setObjectName(QStringLiteral("SidebarHeader"));
    auto* row = new QHBoxLayout(header_);
    constexpr int kHeaderInsetLeft = 18;
    constexpr int kHeaderInsetRight = 10;
    row->setContentsMargins(kHeaderInsetLeft, OrloSpacing::kXs, kHeaderInsetRight, OrloSpacing::kXs);
    row->setSpacing(OrloSpacing::kXxs);
    auto* recents = new QLabel(QStringLiteral("Recents"), header_);
    recents->setObjectName(QStringLiteral("SidebarRecents"));
    row->addWidget(recents);
    row->addStretch(1);
    auto makeButton = [this](char16_t glyph, const QString& tooltip, std::function<void()> onPressed, int box, qreal size) {
        ElegantIconButtonParams params;
        params.icon = glyph;
        params.tooltip = tooltip;
        params.onPressed = std::move(onPressed);
        params.active = true;
        params.size = size;
        params.compact = true;
        auto* button = new ElegantIconButton(params, header_);
        button->setFixedSize(box, box);
        return button;
    };
    newChat_ = makeButton(kSidebarNewChatGlyph, QStringLiteral("New chat"), [this] { go(QStringLiteral("/unified-home")); }, 32, 17);
    newChat_->setObjectName(QStringLiteral("SidebarNewChat"));
    searchToggle_ = makeButton(kSidebarSearchGlyph, QStringLiteral("Search conversations"), [this] { state_->toggleSearch(); }, 32, 16);
    searchToggle_->setObjectName(QStringLiteral("SidebarSearchToggle"));
    filter_ = makeButton(kSidebarFilterGlyph, QStringLiteral("Filter conversations"), [this] { showFilterPopup(); }, 32, 16);
    filter_->setObjectName(QStringLiteral("SidebarFilter"));
    refresh_ = makeButton(kSidebarRefreshGlyph, QStringLiteral("Refresh"), [this] { QCoro::connect(state_->manualRefresh(), this, [] {}); }, 24, 14);
    refresh_->setObjectName(QStringLiteral("SidebarRefresh"));
    refreshSpinner_ = new CircularLoader(sidebarSpinner(12, 1.5, AppTheme::txtTertiary(this)), header_);
    refreshSpinner_->setObjectName(QStringLiteral("SidebarRefreshSpinner"));
    auto* spinnerBox = new QWidget(header_);
    spinnerBox->setFixedSize(24, 24);
    (new QHBoxLayout(spinnerBox))->setContentsMargins(0, 0, 0, 0);
    spinnerBox->layout()->addWidget(refreshSpinner_);
    spinnerBox->layout()->setAlignment(refreshSpinner_, Qt::AlignCenter);
    refreshSpinner_->setParent(spinnerBox);
    row->addWidget(newChat_);
    row->addWidget(searchToggle_);
    row->addWidget(filter_);
    row->addWidget(refresh_);
    row->addWidget(spinnerBox);
    spinnerBox->hide();
    column_->addWidget(header_);
    badge_ = new SidebarFilterBadge(header_);
    badge_->hide();

    skeleton_ = new QWidget(this);
    auto* skeletonColumn = new QVBoxLayout(skeleton_);
    skeletonColumn->setContentsMargins(0, OrloSpacing::kXs, 0, 0);
    skeletonColumn->setSpacing(0);
    static const qreal kFractions[8][2] = { { 0.72, 0.9 }, { 0.52, 0.82 }, { 0.66, 0.88 }, { 0.58, 0.76 },
                                            { 0.74, 0.86 }, { 0.48, 0.8 }, { 0.68, 0.9 }, { 0.56, 0.78 } };
    for (const auto& pair : kFractions)
        skeletonColumn->addWidget(new SidebarSkeletonRow(pair[0], pair[1], skeleton_));
    skeletonColumn->addStretch(1);
    column_->addWidget(skeleton_, 1);

    empty_ = new QLabel(QStringLiteral("No conversations yet"), this);
    empty_->setObjectName(QStringLiteral("SidebarEmpty"));
    empty_->setAlignment(Qt::AlignCenter);
    column_->addWidget(empty_, 1);

    list_ = new QScrollArea(this);
    list_->setObjectName(QStringLiteral("SidebarList"));
    list_->setWidgetResizable(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // scrolled by wheel and touchpad; the bar still tracks
    list_->viewport()->setAutoFillBackground(false);
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        state_->onScroll(value, list_->verticalScrollBar()->maximum());
    });
    column_->addWidget(list_, 1);

    rebuildNow();
}

AppSidebar::~AppSidebar()
{
    if (popup_)
        delete popup_.data();
    state_->dispose();
}

void AppSidebar::setRouter(Router* router)
{
    router_ = router;
    explicitRouter_ = true;
    watchRouter();
}

Router* AppSidebar::router() const
{
    if (explicitRouter_)
        return router_;
    return Router::of(this);
}

QPoint AppSidebar::filterPopupOrigin(const QRect& button, int windowHeight)
{
    const int left = std::max(8, button.x() + button.width() - kFilterPopupWidth);
    const int top = std::min(button.y() + button.height() + 4, windowHeight - 400);
    return { left, top };
}

QWidget* AppSidebar::filterBadge() const { return badge_->isVisibleTo(this) ? badge_ : nullptr; }

QWidget* AppSidebar::refreshSpinner() const { return refreshSpinner_->parentWidget()->isVisibleTo(this) ? refreshSpinner_ : nullptr; }

QList<QWidget*> AppSidebar::rows() const
{
    QList<QWidget*> found;
    if (!listContent_ || !list_->isVisibleTo(this))
        return found;
    for (QWidget* child : listContent_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->objectName().startsWith(QLatin1String("SidebarConversation_")))
            found.append(child);
    return found;
}

QWidget* AppSidebar::loadingMoreRow() const
{
    return listContent_ && list_->isVisibleTo(this) ? listContent_->findChild<QWidget*>(QStringLiteral("SidebarLoadingMore")) : nullptr;
}

int AppSidebar::placeholderCount() const
{
    return skeleton_->isVisibleTo(this) ? int(skeleton_->findChildren<ShimmerLoader*>().size() / 3) : 0;
}

QWidget* AppSidebar::filterPopup() const
{
    return popup_ ? popup_->findChild<QWidget*>(QStringLiteral("SidebarFilterDropdown")) : nullptr;
}

void AppSidebar::showFilterPopup()
{
    if (popup_) {
        delete popup_.data();
        return;
    }
    QWidget* host = window();
    const QRect button(filter_->mapTo(host, QPoint(0, 0)), filter_->size());
    popup_ = new SidebarFilterLayer(state_, filterPopupOrigin(button, host->height()), host);
}

QCoro::Task<> AppSidebar::showConversationContextMenu(Conversation conversation, QPointF windowPoint)
{
    QPointer<AppSidebar> self(this);
    CustomPopupItem<QString> deleteItem;
    deleteItem.value = QStringLiteral("delete");
    deleteItem.label = QStringLiteral("Delete");
    deleteItem.icon = QChar(kSidebarTrashGlyph);
    deleteItem.iconColor = AppTheme::danger();
    deleteItem.textColor = AppTheme::errorTextClr(this);
    QList<CustomPopupItem<QString>> items;
    items.append(deleteItem);
    const std::optional<QString> choice = co_await CustomPopupMenu::show<QString>(this, items, windowPoint);
    if (choice != QStringLiteral("delete") || !self || !self->listsConversation(conversation.id))
        co_return;
    ElegantConfirmOptions options;
    options.body = QStringLiteral("Delete \"") + conversation.title + QStringLiteral("\"? This cannot be undone.");
    options.destructive = true;
    const QString confirmLabel = QStringLiteral("Delete");
    const QString title = QStringLiteral("Delete Conversation");
    const std::optional<bool> answer = co_await showElegantConfirm(confirmLabel, this, title, options);
    if (!answer.value_or(false) || !self || !self->listsConversation(conversation.id))
        co_return;
    const bool deleted = co_await self->state_->deleteConversation(conversation.id);
    Q_UNUSED(deleted);
}

bool AppSidebar::listsConversation(const QString& id) const
{
    if (!state_->isMounted())
        return false;
    for (const Conversation& listed : state_->conversations())
        if (listed.id == id)
            return true;
    return false;
}

void AppSidebar::scheduleRebuild()
{
    if (rebuildQueued_)
        return;
    rebuildQueued_ = true;
    QPointer<AppSidebar> self(this);
    FrameScheduler::afterFrame(this, [self] {
        if (self) {
            self->rebuildQueued_ = false;
            self->rebuildNow();
        }
    });
}

void AppSidebar::rebuildNow()
{
    rebuildHeader();
    rebuildBody();
    update();
}

void AppSidebar::rebuildHeader()
{
    const bool searchVisible = state_->isSearchVisible();
    if (searchBox_->isHidden() == searchVisible) {
        searchBox_->setVisible(searchVisible);
        if (searchVisible)
            search_->lineEdit()->setFocus();
    }
    auto* recents = header_->findChild<QLabel*>(QStringLiteral("SidebarRecents"));
    QFont serif = DeckEditorial::serifFont(this, 11, { .color = AppTheme::txtTertiary(this), .height = 1.4, .weight = 500 });
    serif.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    recents->setFont(serif);
    QPalette palette = recents->palette();
    palette.setColor(QPalette::WindowText, AppTheme::txtTertiary(this));
    recents->setPalette(palette);

    auto recolor = [](ElegantIconButton* button, const QColor& color) {
        ElegantIconButtonParams params = button->params();
        params.color = color;
        button->setParams(params);
    };
    recolor(newChat_, AppTheme::accent());
    recolor(searchToggle_, searchVisible ? AppTheme::txtPrimary(this) : AppTheme::txtTertiary(this));
    searchToggle_->setAutoFillBackground(false);
    searchToggle_->setProperty("sidebarWash", searchVisible);
    const int selected = int(state_->selectedSources().size());
    recolor(filter_, selected > 0 ? AppTheme::txtPrimary(this) : AppTheme::txtTertiary(this));
    recolor(refresh_, AppTheme::txtTertiary(this));
    refresh_->setVisible(!state_->isRefreshing());
    refreshSpinner_->parentWidget()->setVisible(state_->isRefreshing());
    CircularLoaderParams spinner = refreshSpinner_->params();
    spinner.color = AppTheme::txtTertiary(this);
    refreshSpinner_->setParams(spinner);
    static_cast<SidebarFilterBadge*>(badge_)->setCount(selected);
    badge_->setVisible(selected > 0);
    placeBadge();
    header_->update();
}

void AppSidebar::placeBadge()
{
    const QRect button = filter_->geometry();
    badge_->move(button.right() + 1 + 2 - badge_->width(), button.top() - 2);
    badge_->raise();
}

void AppSidebar::rebuildBody()
{
    QPalette emptyPalette = empty_->palette();
    emptyPalette.setColor(QPalette::WindowText, AppTheme::txtTertiary(this));
    empty_->setPalette(emptyPalette);
    empty_->setFont(sidebarFont(13, 400));

    const bool loading = state_->isLoading();
    const bool none = !loading && state_->conversations().isEmpty();
    skeleton_->setVisible(loading);
    empty_->setVisible(none);
    list_->setVisible(!loading && !none);
    if (loading || none)
        return;

    const int scroll = list_->verticalScrollBar()->value();
    // The row holding the keyboard focus keeps it in the new list.
    const QWidget* focused = QApplication::focusWidget();
    const QString focusedRow = listContent_ && focused && listContent_->isAncestorOf(focused) ? focused->objectName() : QString();
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("SidebarListContent"));
    content->setAutoFillBackground(false);
    auto* rowsLayout = new QVBoxLayout(content);
    rowsLayout->setContentsMargins(0, OrloSpacing::kXxs, 0, OrloSpacing::kSm);
    rowsLayout->setSpacing(0);
    const std::optional<QString> open = state_->currentConversationId();
    // The rows form one group: the arrow keys move the focus up and down the list.
    auto* group = new QButtonGroup(content);
    group->setExclusive(false);
    for (const Conversation& conversation : state_->conversations()) {
        const QString id = conversation.id;
        auto* row = new SidebarConversationRow(
            conversation, open && *open == id, [this, id] { openConversation(id); },
            [this, conversation](QPointF at) { QCoro::connect(showConversationContextMenu(conversation, at), this, [] {}); }, content);
        group->addButton(row);
        rowsLayout->addWidget(row);
    }
    if (state_->isLoadingMore()) {
        auto* more = new QWidget(content);
        more->setObjectName(QStringLiteral("SidebarLoadingMore"));
        more->setFixedHeight(40);
        auto* moreRow = new QHBoxLayout(more);
        moreRow->addWidget(new CircularLoader(sidebarSpinner(20, 2, AppTheme::txtTertiary(this)), more), 0, Qt::AlignCenter);
        rowsLayout->addWidget(more);
    }
    rowsLayout->addStretch(1);
    QSignalBlocker blocker(list_->verticalScrollBar());
    list_->setWidget(content); // deletes the previous content
    listContent_ = content;
    content->adjustSize();
    list_->verticalScrollBar()->setValue(scroll);
    if (!focusedRow.isEmpty()) {
        if (auto* row = content->findChild<QWidget*>(focusedRow))
            row->setFocus(Qt::OtherFocusReason);
    }
}

void AppSidebar::openConversation(const QString& id)
{
    go(QStringLiteral("/conversation/") + url::pathSegment(id));
}

void AppSidebar::go(const QString& location)
{
    if (Router* target = router())
        target->go(location);
}

void AppSidebar::watchRouter()
{
    Router* current = router();
    if (current == watchedRouter_ || !started_)
        return;
    disconnect(locationLink_);
    watchedRouter_ = current;
    if (!current)
        return;
    locationLink_ = connect(&current->location(), &ChangeNotifier::changed, this, [this] {
        QPointer<AppSidebar> self(this);
        FrameScheduler::afterFrame(this, [self] {
            if (self)
                self->seeLocation();
        });
    });
    seeLocation();
}

void AppSidebar::seeLocation()
{
    Router* current = router();
    state_->onLocationSeen(current ? std::optional<QString>(current->location().value()) : std::nullopt);
    scheduleRebuild(); // the selected row follows the location
}

void AppSidebar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::sidebarBackground(this));
    painter.fillRect(QRect(width() - 1, 0, 1, height()), AppTheme::sidebarBorderColor(this));
    if (searchToggle_->property("sidebarWash").toBool()) {
        const QRect toggle(searchToggle_->mapTo(this, QPoint(0, 0)), searchToggle_->size());
        QPainterPath path;
        path.addRoundedRect(QRectF(toggle).adjusted(2, 2, -2, -2), OrloRadius::kMd, OrloRadius::kMd);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, AppTheme::subtleOverlay(this, 0.08));
    }
}

void AppSidebar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!started_) {
        started_ = true;
        if (QWindow* handle = window()->windowHandle())
            AppLifecycle::instance().watchWindow(handle);
        state_->start();
        QPointer<AppSidebar> self(this);
        FrameScheduler::afterFrame(this, [self] {
            if (self)
                self->watchRouter();
        });
    }
    placeBadge();
}

void AppSidebar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeBadge();
}
