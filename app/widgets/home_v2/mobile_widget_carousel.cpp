#include "widgets/home_v2/mobile_widget_carousel.h"

#include "models/home/widget_preview.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/pressable_widget.h"
#include "toolkit/app_scope.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"
#include "view_models/home/dashboard_config_view_model.h"
#include "widgets/home_v2/mobile_deck_card.h"
#include "widgets/home_v2/mobile_right_now.h"
#include "widgets/home_v2/mobile_section_summary.h"
#include "widgets/home_v2/widget_tile.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

// ---- configuration view ----

bool MobileDeckConfigView::isLoaded() const { return model_ && model_->isLoaded(); }

QList<VisibleShape> MobileDeckConfigView::visibleCustomizations() const
{
    QList<VisibleShape> out;
    if (!model_)
        return out;
    for (const WidgetCustomization& c : model_->visibleCustomizations())
        out.append({ c.shapeId, c.order });
    return out;
}

QStringList MobileDeckConfigView::sectionOrder() const { return model_ ? model_->sectionOrder() : QStringList {}; }

bool MobileDeckConfigView::isSticky(const QString& shapeId) const { return model_ && model_->isSticky(shapeId); }

QCoro::Task<bool> MobileDeckConfigView::reorderVisible(QStringList shapeIds)
{
    // The narrow home never reorders; the catalogue drawer does that on the model itself.
    Q_UNUSED(shapeIds);
    co_return false;
}

namespace {

MobileWidgetCarousel::LoadingViewFactory& carouselLoadingFactory()
{
    static MobileWidgetCarousel::LoadingViewFactory factory;
    return factory;
}

constexpr char16_t kAllClearGlyph = 0xE06C;

QLabel* carouselText(const QString& text, const QFont& font, const QColor& color, Qt::Alignment align)
{
    auto* label = new QLabel(text);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(align);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

// The deck card frame used by the carousel's own pages: the card ground with a hairline edge.
class CarouselDeckFrame : public QWidget {
public:
    explicit CarouselDeckFrame(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        BoxPainter::paint(p, QRectF(rect()), mobileDeckCardDecoration(this));
    }
};

// The 56 px tinted circle of the all-clear card.
class CarouselAllClearBadge : public QWidget {
public:
    explicit CarouselAllClearBadge(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(56, 56);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor tint = AppTheme::accentAdapted(this, AppTheme::txtPrimary(this));
        QColor fill = tint;
        fill.setAlphaF(0.12);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(QRectF(rect()));
        AppIcons::paintGlyph(p, QRectF(rect()), QChar(kAllClearGlyph), 26, tint);
    }
};

QString carouselCardSignature(const HomeWidget& card) { return QString::fromUtf8(card.toJson().toJson()); }

} // namespace

// ---- tab strip ----

class MobileDeckTabPill : public PressableWidget {
public:
    MobileDeckTabPill(QString key, QString label, std::function<void()> onTap, QWidget* parent)
        : PressableWidget(parent)
        , key_(std::move(key))
        , label_(std::move(label))
        , onTap_(std::move(onTap))
        , underline_(new AnimatedValue(0, 160, QEasingCurve::Linear, this))
    {
        setAccessibleName(label_);
        setCheckable(true);
        setFixedHeight(44);
        const QFontMetrics metrics(AppTheme::plainText(15, 500).font());
        setFixedWidth(metrics.horizontalAdvance(label_) + 24 + 1);
        connect(underline_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    }

    const QString& key() const { return key_; }
    void setActive(bool active)
    {
        if (isChecked() == active)
            return;
        setChecked(active);
        underline_->animateTo(active ? 1 : 0);
        update();
    }

protected:
    void trigger() override
    {
        // The pill shows the carousel's state, not its own: the carousel sets it when the page moves.
        setChecked(!isChecked());
        if (onTap_)
            onTap_();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool active = isChecked();
        p.setFont(AppTheme::plainText(15, active ? 500 : 400).font());
        p.setPen(active ? AppTheme::txtPrimary(this) : AppTheme::txtSecondary(this));
        const QRectF text(12, 8, width() - 24, 20);
        p.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, label_);
        QColor line = AppTheme::txtPrimary(this);
        line.setAlphaF(underline_->value());
        p.setPen(Qt::NoPen);
        p.setBrush(line);
        p.drawRoundedRect(QRectF(12, text.bottom() + 6, width() - 24, 2), 1, 1);
    }

private:
    QString key_;
    QString label_;
    std::function<void()> onTap_;
    AnimatedValue* underline_;
};

class MobileDeckTabStrip : public QWidget {
public:
    static constexpr int kLead = 12;
    static constexpr int kTrail = 24;
    static constexpr int kGap = 4;

    explicit MobileDeckTabStrip(QWidget* parent)
        : QWidget(parent)
        , row_(new QWidget(this))
        , offset_(new AnimatedValue(0, MobileWidgetCarousel::kRevealTabMs, QEasingCurve::OutCubic, this))
    {
        setFixedHeight(8 + 44 + 6);
        connect(offset_, &AnimatedValue::changed, this, [this] { placeRow(); });
    }

    void setTabs(const QList<DashboardDeckTab>& tabs, const std::function<void(const QString&)>& goTo)
    {
        QStringList keys;
        for (const DashboardDeckTab& tab : tabs)
            keys << tab.key + QLatin1Char('\n') + tab.label;
        if (keys == keys_)
            return;
        keys_ = keys;
        qDeleteAll(pills_);
        pills_.clear();
        int x = kLead;
        for (const DashboardDeckTab& tab : tabs) {
            const QString key = tab.key;
            auto* pill = new MobileDeckTabPill(key, tab.label, [goTo, key] { goTo(key); }, row_);
            pill->move(x, 8);
            pill->show();
            x += pill->width() + kGap;
            pills_.append(pill);
        }
        rowWidth_ = pills_.isEmpty() ? 0 : x - kGap + kTrail;
        row_->resize(rowWidth_, height());
        placeRow();
    }

    void setActive(const std::optional<QString>& key)
    {
        for (MobileDeckTabPill* pill : pills_)
            pill->setActive(key && pill->key() == *key);
    }

    // Centres the pill of `key` over 220 ms.
    void reveal(const std::optional<QString>& key)
    {
        for (MobileDeckTabPill* pill : pills_) {
            if (key && pill->key() == *key) {
                const qreal centre = pill->geometry().center().x() - width() / 2.0;
                offset_->animateTo(std::clamp(centre, 0.0, maxOffset()));
                return;
            }
        }
    }

    QList<QWidget*> pills() const
    {
        QList<QWidget*> out;
        for (MobileDeckTabPill* pill : pills_)
            out.append(pill);
        return out;
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        row_->resize(rowWidth_, height());
        placeRow();
    }
    void wheelEvent(QWheelEvent* event) override
    {
        const int delta = event->angleDelta().x() != 0 ? event->angleDelta().x() : event->angleDelta().y();
        offset_->jumpTo(std::clamp(offset_->value() - delta / 2.0, 0.0, maxOffset()));
        event->accept();
    }
    void paintEvent(QPaintEvent*) override { }

    // The right 24 px fade out over whatever lies behind the strip.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            QWidget::event(e);
            return true;
        }
        return QWidget::event(e);
    }

private:
    qreal maxOffset() const { return std::max(0.0, qreal(rowWidth_ - width())); }
    void placeRow() { row_->move(-int(std::round(std::clamp(offset_->value(), 0.0, maxOffset()))), 0); }

    QWidget* row_;
    AnimatedValue* offset_;
    QList<MobileDeckTabPill*> pills_;
    QStringList keys_;
    int rowWidth_ = 0;
};

// The fade at the strip's right end, drawn over the pills.
class MobileDeckTabFade : public QWidget {
public:
    explicit MobileDeckTabFade(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor ground = AppTheme::bg(this);
        QColor clear = ground;
        clear.setAlpha(0);
        QLinearGradient fade(0, 0, width(), 0);
        fade.setColorAt(0, clear);
        fade.setColorAt(1, ground);
        p.fillRect(rect(), fade);
    }
};

// ---- dots ----

class MobileDeckDots : public QWidget {
public:
    explicit MobileDeckDots(QWidget* parent)
        : QWidget(parent)
        , change_(new AnimatedValue(1, 160, QEasingCurve::Linear, this))
    {
        setFixedHeight(18);
        connect(change_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    }

    void setState(int count, int current, bool leadsWithSummary)
    {
        QList<int> next;
        if (count > 1) {
            for (int i = 0; i < count; ++i)
                next.append(i == current || (leadsWithSummary && i == 0) ? 14 : 5);
        }
        if (next == widths_ && current == current_)
            return;
        // Within one tab the widths and colours move over 160 ms; another tab's dots appear at once.
        const bool sameTab = next.size() == widths_.size() && !next.isEmpty();
        fromWidths_ = sameTab ? widths_ : next;
        fromCurrent_ = sameTab ? current_ : current;
        widths_ = next;
        current_ = current;
        change_->jumpTo(0);
        change_->animateTo(1);
        if (!sameTab)
            change_->jumpTo(1);
        update();
    }
    const QList<int>& widths() const { return widths_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (widths_.isEmpty())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal t = change_->value();
        QList<qreal> shown;
        qreal total = 0;
        for (int i = 0; i < widths_.size(); ++i) {
            const qreal w = fromWidths_.value(i, widths_.at(i)) + (widths_.at(i) - fromWidths_.value(i, widths_.at(i))) * t;
            shown.append(w);
            total += w + 6;
        }
        qreal x = (width() - total) / 2.0;
        const QColor other = AppTheme::isDark(this) ? QColor(255, 255, 255, int(0.19 * 255)) : QColor(0, 0, 0, int(0.16 * 255));
        const QColor active = AppTheme::txtPrimary(this);
        const auto mix = [](const QColor& a, const QColor& b, qreal k) {
            return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * k, a.greenF() + (b.greenF() - a.greenF()) * k,
                                    a.blueF() + (b.blueF() - a.blueF()) * k, a.alphaF() + (b.alphaF() - a.alphaF()) * k);
        };
        p.setPen(Qt::NoPen);
        for (int i = 0; i < shown.size(); ++i) {
            x += 3;
            const QColor was = i == fromCurrent_ ? active : other;
            const QColor now = i == current_ ? active : other;
            p.setBrush(mix(was, now, t));
            p.drawRoundedRect(QRectF(x, (height() - 5) / 2.0, shown.at(i), 5), 3, 3);
            x += shown.at(i) + 3;
        }
    }

private:
    QList<int> widths_;
    QList<int> fromWidths_;
    int current_ = 0;
    int fromCurrent_ = 0;
    AnimatedValue* change_;
};

// ---- paged view ----

class MobileDeckPagedView : public QWidget {
public:
    explicit MobileDeckPagedView(MobileWidgetCarousel* carousel)
        : QWidget(carousel)
        , carousel_(carousel)
        , offset_(new AnimatedValue(0, MobileWidgetCarousel::kPageSlideMs, QEasingCurve::OutCubic, this))
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(offset_, &AnimatedValue::changed, this, [this] {
            placePages();
            carousel_->onScroll();
        });
    }

    qreal pageWidth() const { return std::max(1.0, width() * MobileWidgetCarousel::kViewportFraction); }
    int pageCount() const { return carousel_->deck_.pages.size(); }
    bool isAttached() const { return pageCount() > 0 && isVisible(); }
    qreal position() const { return offset_->value(); }
    bool isSliding() const { return offset_->isRunning(); }

    void jumpTo(int index) { offset_->jumpTo(index); }
    void slideTo(int index) { offset_->animateTo(index); }

    // Drops the views of pages no longer in the deck and of pages whose content changed.
    void syncSlots()
    {
        QSet<QString> ids;
        for (int i = 0; i < pageCount(); ++i)
            ids.insert(carousel_->deck_.pages.at(i).id());
        for (auto it = slots_.begin(); it != slots_.end();) {
            const int index = indexOf(it.key());
            if (!ids.contains(it.key()) || (index >= 0 && carousel_->pageSignature(index) != it->signature)) {
                if (it->view)
                    it->view->deleteLater();
                it = slots_.erase(it);
            } else {
                ++it;
            }
        }
        placePages();
    }

    QWidget* viewAt(int index) const
    {
        if (index < 0 || index >= pageCount())
            return nullptr;
        const auto it = slots_.constFind(carousel_->deck_.pages.at(index).id());
        return it == slots_.constEnd() ? nullptr : it->view.data();
    }

    void placePages()
    {
        const int count = pageCount();
        if (count == 0)
            return;
        const qreal pw = pageWidth();
        const qreal pos = std::clamp(offset_->value(), 0.0, qreal(count - 1));
        const int from = std::max(0, int(std::floor(pos)) - 1);
        const int to = std::min(count - 1, int(std::ceil(pos)) + 1);
        for (int i = from; i <= to; ++i)
            ensureBuilt(i);
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            const int index = indexOf(it.key());
            if (index < 0 || !it->view)
                continue;
            const qreal left = (width() - pw) / 2.0 + (index - pos) * pw;
            it->view->setGeometry(int(std::round(left)), 0, int(std::round(pw)), height());
            it->view->setVisible(left + pw > 0 && left < width());
        }
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // A new height changes how many rows a card page fits: rebuild the card pages.
        if (lastHeight_ != height()) {
            lastHeight_ = height();
            for (auto& slot : slots_)
                if (slot.view)
                    slot.view->deleteLater();
            slots_.clear();
        }
        placePages();
    }
    void mousePressEvent(QMouseEvent* event) override { startDrag(event->position().x()); }
    void mouseMoveEvent(QMouseEvent* event) override { moveDrag(event->position().x()); }
    void mouseReleaseEvent(QMouseEvent* event) override { endDrag(event->position().x()); }

public:
    // Horizontal drags anywhere over the pages (the carousel forwards those that start on a page).
    void startDrag(qreal x)
    {
        dragStartX_ = x;
        dragStartOffset_ = offset_->value();
        dragging_ = false;
    }
    bool moveDrag(qreal x)
    {
        if (!dragStartX_)
            return false;
        const qreal dx = x - *dragStartX_;
        if (!dragging_ && std::abs(dx) < 8)
            return false;
        dragging_ = true;
        const qreal next = std::clamp(dragStartOffset_ - dx / pageWidth(), 0.0, qreal(std::max(0, pageCount() - 1)));
        offset_->jumpTo(next);
        return true;
    }
    bool endDrag(qreal x)
    {
        if (!dragStartX_)
            return false;
        const bool wasDragging = dragging_;
        const qreal dx = x - *dragStartX_;
        dragStartX_.reset();
        dragging_ = false;
        if (!wasDragging)
            return false;
        int target = int(std::round(dragStartOffset_));
        if (dx < -pageWidth() * 0.2)
            target += 1;
        else if (dx > pageWidth() * 0.2)
            target -= 1;
        offset_->animateTo(std::clamp(target, 0, std::max(0, pageCount() - 1)));
        return true;
    }
    bool isDragging() const { return dragging_; }

private:
    struct Slot {
        QPointer<QWidget> view;
        QString signature;
    };

    int indexOf(const QString& id) const
    {
        for (int i = 0; i < pageCount(); ++i)
            if (carousel_->deck_.pages.at(i).id() == id)
                return i;
        return -1;
    }

    void ensureBuilt(int index)
    {
        const QString id = carousel_->deck_.pages.at(index).id();
        if (slots_.contains(id) && slots_.value(id).view)
            return;
        QWidget* view = carousel_->buildPage(index, height());
        view->setParent(this);
        view->show();
        slots_.insert(id, { view, carousel_->pageSignature(index) });
    }

    MobileWidgetCarousel* carousel_;
    AnimatedValue* offset_;
    QHash<QString, Slot> slots_;
    std::optional<qreal> dragStartX_;
    qreal dragStartOffset_ = 0;
    bool dragging_ = false;
    int lastHeight_ = -1;
};

// ---- pull-to-refresh spinner ----

class MobileDeckRefreshSpinner : public QWidget {
public:
    static constexpr QRgb kColor = 0xFF8C887F;

    explicit MobileDeckRefreshSpinner(QWidget* parent)
        : QWidget(parent)
        , turn_(new QVariantAnimation(this))
    {
        setFixedSize(36, 36);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        turn_->setStartValue(0.0);
        turn_->setEndValue(360.0);
        turn_->setDuration(1000);
        turn_->setLoopCount(-1);
        connect(turn_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
        hide();
    }
    void setSpinning(bool on)
    {
        setVisible(on);
        if (on) {
            raise();
            turn_->start();
        } else {
            turn_->stop();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::bgCard(this));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        QPen arc(QColor::fromRgba(kColor), 2.5);
        arc.setCapStyle(Qt::RoundCap);
        p.setPen(arc);
        const qreal angle = turn_->currentValue().toReal();
        p.drawArc(QRectF(rect()).adjusted(10, 10, -10, -10), int(-angle * 16), 270 * 16);
    }

private:
    QVariantAnimation* turn_;
};

// ---- carousel ----

void MobileWidgetCarousel::setLoadingViewFactory(LoadingViewFactory factory) { carouselLoadingFactory() = std::move(factory); }

MobileWidgetCarousel::MobileWidgetCarousel(MobileWidgetCarouselParams params, DashboardConfigViewModel* config,
                                           QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , config_(config)
{
    setObjectName(QStringLiteral("mobileWidgetCarousel"));
    setFocusPolicy(Qt::StrongFocus);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);

    auto* top = new QWidget(this);
    top->setFixedHeight(58);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new MobileDeckTabStrip(top);
    topLayout->addWidget(tabs_);
    auto* fade = new MobileDeckTabFade(tabs_);
    fade->setObjectName(QStringLiteral("carouselTabFade"));
    loadingLine_ = carouselText(kLoadingLine, AppTheme::plainText(14, 400).font(), AppTheme::txtSecondary(this),
                                Qt::AlignLeft | Qt::AlignVCenter);
    loadingLine_->setParent(top);
    loadingLine_->setWordWrap(false);
    loadingLine_->setContentsMargins(20, 8, 20, 6);
    loadingLine_->setFixedHeight(8 + 44 + 6);
    topLayout->addWidget(loadingLine_);
    layout_->addWidget(top);
    layout_->addSpacing(6);

    pager_ = new MobileDeckPagedView(this);
    layout_->addWidget(pager_, 1);
    dots_ = new MobileDeckDots(this);
    layout_->addWidget(dots_);

    // The fade covers the strip's last 24 px.
    tabs_->installEventFilter(this);
    spinner_ = new MobileDeckRefreshSpinner(this);

    if (DashboardConfigViewModel* model = this->config())
        connect(model, &ChangeNotifier::changed, this, [this] { setParams(params_); });
    syncToDeck();
}

MobileWidgetCarousel::~MobileWidgetCarousel() = default;

DashboardConfigViewModel* MobileWidgetCarousel::config() const
{
    if (config_)
        return config_;
    auto* self = const_cast<MobileWidgetCarousel*>(this);
    if (AppScope* scope = AppScope::of(this))
        if (auto* model = scope->model<DashboardConfigViewModel>()) {
            self->config_ = model;
            return model;
        }
    if (DashboardConfigViewModel* live = DashboardConfigViewModel::live())
        return live;
    if (!ownConfig_)
        self->ownConfig_ = new DashboardConfigViewModel(self);
    return ownConfig_;
}

void MobileWidgetCarousel::setParams(MobileWidgetCarouselParams params)
{
    params_ = std::move(params);
    syncToDeck();
}

QList<HomeWidget> MobileWidgetCarousel::visibleWidgets() const
{
    const MobileDeckConfigView view(config());
    QList<HomeWidget> out;
    for (const HomeWidget& card : params_.widgets)
        if (shouldRenderHomeWidget(card, view))
            out.append(card);
    return out;
}

void MobileWidgetCarousel::syncToDeck()
{
    const auto [focus, whole] = splitByFocus<HomeWidget>(visibleWidgets(), [](const HomeWidget& c) { return c; });
    deck_ = buildDashboardDeck(focus, *config(), whole);

    if (deck_.pages.isEmpty()) {
        currentIndex_ = 0;
        activePageId_.reset();
        activeTabKey_.reset();
        rebuildChrome();
        return;
    }

    const std::optional<QString> previousTab = activeTabKey_;
    int chosen = -1;
    if (activePageId_) {
        for (int i = 0; i < deck_.pages.size(); ++i)
            if (deck_.pages.at(i).id() == *activePageId_) {
                chosen = i;
                break;
            }
    }
    if (chosen < 0 && previousTab) {
        if (currentIndex_ >= 0 && currentIndex_ < deck_.pages.size() && deck_.pages.at(currentIndex_).tabKey == *previousTab) {
            chosen = currentIndex_;
        } else {
            for (int i = deck_.pages.size() - 1; i >= 0; --i)
                if (deck_.pages.at(i).tabKey == *previousTab) {
                    chosen = i;
                    break;
                }
        }
    }
    if (chosen < 0)
        chosen = std::clamp(currentIndex_, 0, int(deck_.pages.size()) - 1);

    activePageId_ = deck_.pages.at(chosen).id();
    activeTabKey_ = deck_.pages.at(chosen).tabKey;
    currentIndex_ = chosen;
    rebuildChrome();
    if (int(std::round(pager_->position())) != chosen || pager_->isSliding())
        pager_->jumpTo(chosen);
    if (previousTab && activeTabKey_ != previousTab)
        revealActiveTab();
}

void MobileWidgetCarousel::rebuildChrome()
{
    const bool empty = deck_.pages.isEmpty();
    const bool loading = empty && params_.loading;
    setVisible(!empty || loading);
    loadingLine_->setVisible(loading);
    tabs_->setVisible(!empty);
    dots_->setVisible(!empty);
    pager_->setVisible(!empty);
    if (loading && !loadingPage_) {
        loadingPage_ = new QWidget(this);
        loadingPage_->setObjectName(QStringLiteral("carouselMeditatingCard"));
        auto* margins = new QVBoxLayout(loadingPage_);
        const int side = 8 + int(width() * (1 - kViewportFraction) / 2);
        margins->setContentsMargins(side, 4, side, 4);
        auto* frame = new CarouselDeckFrame;
        auto* inner = new QVBoxLayout(frame);
        inner->setContentsMargins(24, 24, 24, 24);
        if (carouselLoadingFactory())
            inner->addWidget(carouselLoadingFactory()(), 1, Qt::AlignCenter);
        else
            inner->addStretch(1);
        margins->addWidget(frame);
        layout_->insertWidget(2, loadingPage_, 1);
    } else if (!loading && loadingPage_) {
        loadingPage_->deleteLater();
        loadingPage_ = nullptr;
    }
    tabs_->setTabs(deck_.tabs, [this](const QString& key) { goToTab(key); });
    tabs_->setActive(activeTabKey_);
    pager_->syncSlots();
    refreshDots();
    updateGeometry();
}

void MobileWidgetCarousel::refreshDots()
{
    const auto [count, position] = deck_.positionInTab(currentIndex_);
    dots_->setState(count, position, deck_.tabLeadsWithSummary(currentIndex_));
}

void MobileWidgetCarousel::onScroll()
{
    if (deck_.pages.isEmpty())
        return;
    const int nearest = int(std::round(pager_->position()));
    if (nearest == currentIndex_)
        return;
    currentIndex_ = nearest;
    if (nearest >= 0 && nearest < deck_.pages.size()) {
        activePageId_ = deck_.pages.at(nearest).id();
        activeTabKey_ = deck_.pages.at(nearest).tabKey;
    }
    tabs_->setActive(activeTabKey_);
    refreshDots();
    revealActiveTab();
}

void MobileWidgetCarousel::revealActiveTab() { tabs_->reveal(activeTabKey_); }

void MobileWidgetCarousel::goToTab(const QString& tabKey)
{
    goToPage(deck_.firstPageOf(tabKey));
    tabs_->setActive(activeTabKey_);
}

void MobileWidgetCarousel::goToPage(int index)
{
    if (index < 0 || index >= deck_.pages.size() || !pager_->isAttached())
        return;
    if (std::abs(index - currentIndex_) > kJumpDistance)
        pager_->jumpTo(index);
    else
        pager_->slideTo(index);
}

qreal MobileWidgetCarousel::pagePosition() const { return pager_->position(); }
bool MobileWidgetCarousel::isSliding() const { return pager_->isSliding(); }
bool MobileWidgetCarousel::isCollapsed() const { return deck_.pages.isEmpty() && !params_.loading; }
bool MobileWidgetCarousel::showsLoading() const { return deck_.pages.isEmpty() && params_.loading; }

QSize MobileWidgetCarousel::sizeHint() const { return isCollapsed() ? QSize(0, 0) : QSize(400, 600); }

QList<QWidget*> MobileWidgetCarousel::tabPills() const { return tabs_->pills(); }
QList<int> MobileWidgetCarousel::dotWidths() const { return dots_->widths(); }
QWidget* MobileWidgetCarousel::pageView(int index) const { return pager_->viewAt(index); }

int MobileWidgetCarousel::capForHeight(const HomeWidget& card, int pageHeight)
{
    int reserve = 100 + 44;
    if (HomeWidgetPreview::previewVisual(card))
        reserve += 240;
    if (!HomeWidgetPreview::decisions(card).isEmpty() || !HomeWidgetPreview::suggestedActions(card).isEmpty())
        reserve += 116;
    const int remainder = pageHeight - reserve;
    if (remainder <= 0)
        return 2;
    return std::clamp(remainder / 76, 2, 8);
}

void MobileWidgetCarousel::refresh()
{
    if (refreshing_ || !params_.onRefresh)
        return;
    refreshing_ = true;
    spinner_->move((width() - spinner_->width()) / 2, 58 + 6 + 8);
    spinner_->setSpinning(true);
    QPointer<MobileWidgetCarousel> self(this);
    auto run = [](QPointer<MobileWidgetCarousel> carousel, std::function<QCoro::Task<>()> onRefresh) -> QCoro::Task<> {
        try {
            co_await onRefresh();
        } catch (...) {
            qCDebug(lcDashboard).noquote() << QStringLiteral("[MobileHome] pull to refresh failed: ")
                    + exceptionText(std::current_exception());
        }
        if (carousel) {
            carousel->refreshing_ = false;
            carousel->spinner_->setSpinning(false);
        }
    };
    ErrorHooks::guardDetached(run(self, params_.onRefresh));
}

QString MobileWidgetCarousel::pageSignature(int index) const
{
    const DashboardDeckPage& page = deck_.pages.at(index);
    if (const HomeWidget* card = page.card()) {
        const MobileDeckConfigView view(config());
        const std::optional<QString> shape = shapeIdForHomeWidget(*card);
        return carouselCardSignature(*card) + QLatin1Char('|') + QString::number(params_.dismissingIds.contains(card->id))
            + QString::number(params_.refreshingIds.contains(card->id))
            + QString::number(shape && view.isSticky(*shape));
    }
    QString signature;
    const QList<HomeWidget> cards = page.summary() ? *page.summary() : page.rightNow()->cards;
    for (const HomeWidget& card : cards)
        signature += carouselCardSignature(card);
    if (page.rightNow() && page.rightNow()->isEmpty())
        signature += QString::number(deck_.firstPageOf(DashboardDeckTab::wholeBusinessKey) >= 0);
    if (page.summary())
        for (const DashboardDeckTab& tab : deck_.tabs)
            if (tab.key == page.tabKey)
                signature += tab.label;
    return signature;
}

QWidget* MobileWidgetCarousel::buildPage(int index, int pageHeight)
{
    const DashboardDeckPage page = deck_.pages.at(index);
    QPointer<MobileWidgetCarousel> self(this);

    // Summary and right-now cards frame themselves (MobileDeckContentCard keeps the page's insets).
    if (const QList<HomeWidget>* cards = page.summary()) {
        QString title;
        for (const DashboardDeckTab& tab : deck_.tabs)
            if (tab.key == page.tabKey) {
                title = tab.label;
                break;
            }
        const QString tabKey = page.tabKey;
        auto* view = new MobileSectionSummaryCard({ title, tabKey, *cards,
            [self, tabKey](const HomeWidget& card) {
                if (self)
                    self->goToPage(self->deck_.pageOfWidget(tabKey, card.id));
            },
            params_.onOpenRoute });
        view->setProperty("pageId", page.id());
        watchPullsOn(view);
        return view;
    }
    const DashboardRightNow* rightNow = page.rightNow();
    if (rightNow && !rightNow->isEmpty()) {
        auto* view = new MobileRightNowCard({ *rightNow,
            [self](const HomeWidget& card) {
                if (self)
                    self->goToPage(self->deck_.pageOfCard(card.id));
            },
            params_.onOpenRoute });
        view->setProperty("pageId", page.id());
        watchPullsOn(view);
        return view;
    }

    QWidget* content = nullptr;
    if (rightNow) {
        const bool here = deck_.firstPageOf(DashboardDeckTab::wholeBusinessKey) >= 0;
        auto* frame = new CarouselDeckFrame;
        frame->setObjectName(QStringLiteral("carouselAllClearCard"));
        auto* column = new QVBoxLayout(frame);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(0);
        column->addStretch(1);
        column->addWidget(new CarouselAllClearBadge, 0, Qt::AlignHCenter);
        column->addSpacing(16);
        auto* heading = carouselText(here ? kAllClearHeadingHere : kAllClearHeading, AppTheme::headingMedium().font(),
                                     AppTheme::txtPrimary(this), Qt::AlignHCenter);
        heading->setObjectName(QStringLiteral("allClearHeading"));
        column->addWidget(heading);
        column->addSpacing(8);
        column->addWidget(carouselText(kAllClearLine, AppTheme::plainText(16, 400).font(), AppTheme::txtSecondary(this),
                                       Qt::AlignHCenter));
        column->addStretch(1);
        content = frame;
    } else {
        const HomeWidget card = *page.card();
        const std::optional<QString> shape = shapeIdForHomeWidget(card);
        DashboardConfigViewModel* model = config();
        WidgetTileParams tile;
        tile.widget = card;
        tile.size = WidgetTileSize::large;
        tile.dismissing = params_.dismissingIds.contains(card.id);
        tile.refreshing = params_.refreshingIds.contains(card.id);
        tile.fillHeight = true;
        tile.deck = true;
        tile.isSticky = shape && !shape->isEmpty() && model->isSticky(*shape);
        tile.maxRows = capForHeight(card, pageHeight - 8);
        tile.onTap = [self, card] {
            if (self && self->params_.onWidgetTap)
                self->params_.onWidgetTap(card);
        };
        tile.onDismiss = [self, id = card.id](bool persistent) {
            if (self && self->params_.onDismiss)
                self->params_.onDismiss(id, persistent);
        };
        tile.onRefresh = [self, card] {
            if (self && self->params_.onRefreshWidget)
                ErrorHooks::guardDetached(self->params_.onRefreshWidget(card));
        };
        tile.onOpenRoute = params_.onOpenRoute;
        if (shape && !shape->isEmpty()) {
            QPointer<DashboardConfigViewModel> guarded(model);
            tile.onToggleSticky = [guarded, id = *shape] {
                if (!guarded)
                    return;
                auto pin = [](QPointer<DashboardConfigViewModel> config, QString shapeId) -> QCoro::Task<> {
                    // A refused pin rolls back inside the model and lands in its error.
                    co_await config->setSticky(shapeId, !config->isSticky(shapeId));
                };
                ErrorHooks::guardDetached(pin(guarded, id));
            };
        }
        tile.onItemTap = [self](const HomeWidgetPreviewItem& item) {
            if (self && item.route && !item.route->isEmpty() && self->params_.onOpenRoute)
                self->params_.onOpenRoute(*item.route);
        };
        content = new WidgetTile(std::move(tile));
    }

    // The carousel's own pages: 8 at the sides, 4 above and below, in a vertical always-scrollable view whose
    // only child is exactly as high as the page.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("carouselPage"));
    scroll->setProperty("pageId", page.id());
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* holder = new QWidget;
    auto* margins = new QVBoxLayout(holder);
    margins->setContentsMargins(8, 4, 8, 4);
    content->setMinimumHeight(std::max(0, pageHeight - 8));
    margins->addWidget(content);
    scroll->setWidget(holder);
    watchPullsOn(scroll);
    return scroll;
}

void MobileWidgetCarousel::watchPullsOn(QWidget* root)
{
    // The page's outer scroll and the scrolls inside its card (one or two levels down) take the pull.
    QList<QScrollArea*> scrolls = root->findChildren<QScrollArea*>();
    if (auto* own = qobject_cast<QScrollArea*>(root))
        scrolls.prepend(own);
    for (QScrollArea* scroll : scrolls) {
        scroll->viewport()->installEventFilter(this);
        scroll->viewport()->setProperty("carouselPull", true);
    }
}

bool MobileWidgetCarousel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tabs_ && event->type() == QEvent::Resize) {
        if (auto* fade = tabs_->findChild<QWidget*>(QStringLiteral("carouselTabFade"))) {
            const int w = std::min(24, tabs_->width());
            fade->setGeometry(tabs_->width() - w, 0, w, tabs_->height());
            fade->raise();
        }
        return false;
    }
    auto* viewport = qobject_cast<QWidget*>(watched);
    if (!viewport || !viewport->property("carouselPull").toBool())
        return QWidget::eventFilter(watched, event);
    auto* scroll = qobject_cast<QScrollArea*>(viewport->parentWidget());
    const bool atTop = !scroll || scroll->verticalScrollBar()->value() <= scroll->verticalScrollBar()->minimum();
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        if (std::abs(delta.x()) > std::abs(delta.y())) {
            // A sideways wheel pages through the deck.
            if (!pager_->isSliding())
                goToPage(currentIndex_ + (delta.x() < 0 ? 1 : -1));
            return true;
        }
        if (delta.y() > 0 && atTop) {
            refresh();
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF at = pager_->mapFromGlobal(mouse->globalPosition());
        pager_->startDrag(at.x());
        pullStartY_ = atTop ? std::optional<int>(int(mouse->globalPosition().y())) : std::nullopt;
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF at = pager_->mapFromGlobal(mouse->globalPosition());
        return pager_->moveDrag(at.x());
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF at = pager_->mapFromGlobal(mouse->globalPosition());
        const bool paged = pager_->endDrag(at.x());
        if (!paged && pullStartY_ && mouse->globalPosition().y() - *pullStartY_ > kPullThreshold)
            refresh();
        pullStartY_.reset();
        return paged;
    }
    default:
        return false;
    }
}

void MobileWidgetCarousel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The meditating card sits where a page would: centred, 0.92 of the width, 8 in from its page's sides.
    if (loadingPage_) {
        const int side = 8 + int(width() * (1 - kViewportFraction) / 2);
        loadingPage_->layout()->setContentsMargins(side, 4, side, 4);
    }
}

void MobileWidgetCarousel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Right) {
        goToPage(currentIndex_ + 1);
        return;
    }
    if (event->key() == Qt::Key_Left) {
        goToPage(currentIndex_ - 1);
        return;
    }
    QWidget::keyPressEvent(event);
}
