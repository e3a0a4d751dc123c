#include "shell/mobile_rail.h"

#include "theme/active_theme.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/lists/list_row_parts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEasingCurve>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

constexpr qreal kMobileRailRadius = OrloRadius::kXxl;
constexpr int kMobileRailIcon = 26;

TextStyle mobileRailLabelStyle()
{
    TextStyle style = AppTheme::labelSmall();
    style.size = 10;
    style.height = 1.2;
    style.letterSpacing.reset();
    return style;
}

QPainterPath mobileRailShape(const QRectF& r, bool fromLeft)
{
    const qreal d = 2 * kMobileRailRadius;
    QPainterPath path;
    if (fromLeft) {
        path.moveTo(r.topLeft());
        path.lineTo(r.right() - kMobileRailRadius, r.top());
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
        path.lineTo(r.right(), r.bottom() - kMobileRailRadius);
        path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
        path.lineTo(r.bottomLeft());
    } else {
        path.moveTo(r.topRight());
        path.lineTo(r.bottomRight());
        path.lineTo(r.left() + kMobileRailRadius, r.bottom());
        path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
        path.lineTo(r.left(), r.top() + kMobileRailRadius);
        path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
    }
    path.closeSubpath();
    return path;
}

// The panel's column: its own card-coloured shape, clipped to the rounded corners.
class MobileRailColumn : public QWidget {
public:
    MobileRailColumn(bool fromLeft, QWidget* parent)
        : QWidget(parent)
        , fromLeft_(fromLeft)
    {
        setObjectName(QStringLiteral("mobileRailColumn"));
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        setMask(QRegion(mobileRailShape(QRectF(rect()), fromLeft_).toFillPolygon().toPolygon()));
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(mobileRailShape(QRectF(rect()), fromLeft_), AppTheme::bgCard(this));
    }

private:
    bool fromLeft_;
};

} // namespace

// ---- MobileRailTile

MobileRailTile::MobileRailTile(QString label, std::function<void()> onTap, std::optional<QString> iconAsset,
                               std::optional<QChar> icon, bool muted, QWidget* parent)
    : PressableWidget(parent)
    , label_(std::move(label))
    , onTap_(std::move(onTap))
    , iconAsset_(std::move(iconAsset))
    , icon_(icon)
    , muted_(muted)
{
    setObjectName(QStringLiteral("mobileRailTile"));
    setAccessibleName(label_);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize MobileRailTile::sizeHint() const
{
    const TextStyle style = mobileRailLabelStyle();
    const int lines = std::max<int>(1, static_cast<int>(FigureText::lines(style, label_, MobileRailPanel::kWidth - 8, 2).size()));
    return { MobileRailPanel::kWidth, int(std::ceil(16 + kMobileRailIcon + 8 + lines * FigureText::lineHeight(style) + 16)) };
}

void MobileRailTile::trigger()
{
    if (onTap_)
        onTap_();
}

void MobileRailTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPressWash(painter, 0);
    const QColor ink = muted_ ? AppTheme::txtSecondary(this) : AppTheme::txtPrimary(this);
    const QRectF iconBox((width() - kMobileRailIcon) / 2.0, 16, kMobileRailIcon, kMobileRailIcon);
    if (iconAsset_)
        paintTintedAsset(painter, iconBox, *iconAsset_, ink);
    else if (icon_)
        AppIcons::paintGlyph(painter, iconBox, *icon_, kMobileRailIcon, ink);
    const TextStyle style = mobileRailLabelStyle();
    const QStringList lines = FigureText::lines(style, label_, width() - 8, 2);
    FigureText::paint(painter, QRectF(4, iconBox.bottom() + 8, width() - 8, lines.size() * FigureText::lineHeight(style)),
                      style, AppTheme::txtSecondary(this), lines, Qt::AlignHCenter);
}

// ---- MobileRailPanel

MobileRailPanel::MobileRailPanel(bool fromLeft, QList<MobileRailItem> items, QList<MobileRailItem> extraItems,
                                 std::function<void()> onMore, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
    , fromLeft_(fromLeft)
    , dismiss_(std::move(dismiss))
{
    setObjectName(QStringLiteral("mobileRailPanel"));
    column_ = new MobileRailColumn(fromLeft, this);
    auto* list = new QVBoxLayout(column_);
    list->setContentsMargins(0, OrloSpacing::kMd, 0, OrloSpacing::kMd);
    list->setSpacing(0);
    const auto addTile = [this, list](const MobileRailItem& item) {
        std::function<void()> action = item.onTap;
        list->addWidget(new MobileRailTile(item.label, [this, action] { close(action); }, item.iconAsset, item.icon, false));
    };
    const auto addDivider = [list] { list->addWidget(new ElegantDivider(QMargins(OrloSpacing::kLg, 0, OrloSpacing::kLg, 0), 0.08)); };
    for (const MobileRailItem& item : items)
        addTile(item);
    if (!extraItems.isEmpty()) {
        addDivider();
        for (const MobileRailItem& item : extraItems)
            addTile(item);
    }
    addDivider();
    list->addWidget(new MobileRailTile(QStringLiteral("More"), [this, onMore] { close(onMore); }, std::nullopt,
                                       kMoreGlyph, true));
    list->addStretch(1);
    // The tiles form one group: the arrow keys move the focus up and down the rail.
    auto* group = new QButtonGroup(this);
    group->setExclusive(false);
    for (MobileRailTile* tile : tiles())
        group->addButton(tile);
    previousFocus_ = QApplication::focusWidget();

    controller_ = new AnimatedValue(0, kDurationMs, QEasingCurve::Linear, this);
    connect(controller_, &AnimatedValue::changed, this, [this] { place(); });
    connect(controller_, &AnimatedValue::finished, this, [this] {
        if (!closing_ || controller_->value() > 0)
            return;
        auto followUp = std::move(followUp_);
        if (dismiss_)
            dismiss_();
        if (followUp)
            followUp();
    });
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
    place();
    controller_->animateTo(1);
}

qreal MobileRailPanel::openness() const
{
    const qreal c = controller_->value();
    // Eases out on the way in and in on the way out.
    return closing_ ? QEasingCurve(QEasingCurve::InCubic).valueForProgress(c)
                    : QEasingCurve(QEasingCurve::OutCubic).valueForProgress(c);
}

QRectF MobileRailPanel::panelRect() const
{
    const qreal shift = -kWidth * (1 - openness());
    const qreal x = fromLeft_ ? shift : width() - kWidth - shift;
    return { x, 0, qreal(kWidth), qreal(height()) };
}

QList<MobileRailTile*> MobileRailPanel::tiles() const
{
    return column_->findChildren<MobileRailTile*>();
}

int MobileRailPanel::dividerCount() const
{
    return static_cast<int>(column_->findChildren<ElegantDivider*>().size());
}

void MobileRailPanel::close(std::function<void()> followUp)
{
    if (closing_)
        return;
    closing_ = true;
    // The focus goes back to where it was before the rail opened.
    QWidget* focused = QApplication::focusWidget();
    if (previousFocus_ && (!focused || isAncestorOf(focused)))
        previousFocus_->setFocus(Qt::PopupFocusReason);
    followUp_ = std::move(followUp);
    controller_->animateTo(0);
    if (!controller_->isRunning() && controller_->value() <= 0)
        emit controller_->finished();
}

void MobileRailPanel::place()
{
    column_->setGeometry(panelRect().toRect());
    update();
}

void MobileRailPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::color(this, OrloColor::shadowInk, int(std::round(255 * 0.32 * openness()))));
}

void MobileRailPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first tile takes the keyboard focus while the rail is open.
    if (!closing_ && !tiles().isEmpty() && !isAncestorOf(QApplication::focusWidget()))
        tiles().first()->setFocus(Qt::PopupFocusReason);
}

void MobileRailPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    close();
}

void MobileRailPanel::mousePressEvent(QMouseEvent* event)
{
    if (!column_->geometry().contains(event->position().toPoint()))
        close();
    event->accept();
}

void MobileRailPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

bool MobileRailPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

MobileRailPanel* showMobileRail(QWidget* context, bool fromLeft, QList<MobileRailItem> items,
                                std::function<void()> onMore, QList<MobileRailItem> extraItems)
{
    QWidget* window = context ? context->window() : nullptr;
    if (!window)
        return nullptr;
    auto entry = std::make_shared<QPointer<MobileRailPanel>>();
    // The dismiss action removes the entry only while it is still there.
    auto* panel = new MobileRailPanel(fromLeft, std::move(items), std::move(extraItems), std::move(onMore),
                                      [entry] {
                                          if (MobileRailPanel* p = entry->data()) {
                                              p->hide();
                                              p->deleteLater();
                                              *entry = nullptr;
                                          }
                                      },
                                      window);
    *entry = panel;
    panel->raise();
    panel->show();
    return panel;
}
