#include "widgets/home_v2/tile_section_header.h"

#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Headers and disclosure lines are buttons that also say whether their fold is open.
class TileFoldAccessible : public QAccessibleWidget {
public:
    explicit TileFoldAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Button)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const bool enabled = widget()->property("tileFoldEnabled").toBool();
        state.disabled = !enabled;
        state.focusable = enabled;
        state.expandable = enabled;
        state.expanded = widget()->property("tileFoldOpen").toBool();
        return state;
    }

    QStringList actionNames() const override
    {
        return widget()->property("tileFoldEnabled").toBool() ? QStringList { pressAction() } : QStringList {};
    }

    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction() && widget()->property("tileFoldEnabled").toBool())
            QMetaObject::invokeMethod(widget(), "activate");
    }
};

QAccessibleInterface* tileFoldAccessibleFactory(const QString& key, QObject* object)
{
    if ((key != QLatin1String("TileSectionHeader") && key != QLatin1String("TileDisclosureLine")) || !object
        || !object->isWidgetType())
        return nullptr;
    return new TileFoldAccessible(static_cast<QWidget*>(object));
}

void tileFoldAccessibleInstall()
{
    static const bool installed = [] {
        QAccessible::installFactory(tileFoldAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void tileFoldAnnounce(QWidget* widget, bool enabled, bool open)
{
    widget->setProperty("tileFoldEnabled", enabled);
    widget->setProperty("tileFoldOpen", open);
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.expanded = true;
        QAccessibleStateChangeEvent event(widget, changed);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace

DisclosureChevron::DisclosureChevron(bool open, QWidget* parent)
    : QWidget(parent)
    , open_(open)
    , turn_(new AnimatedValue(open ? 0.5 : 0, kTurnMs, QEasingCurve::OutCubic, this))
{
    setFixedSize(18, 18);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(turn_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(turn_, &AnimatedValue::finished, this, qOverload<>(&QWidget::update));
}

void DisclosureChevron::setOpen(bool open)
{
    if (open == open_)
        return;
    open_ = open;
    turn_->animateTo(open ? 0.5 : 0);
}

qreal DisclosureChevron::turns() const
{
    return turn_->value();
}

void DisclosureChevron::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(turns() * 360);
    AppIcons::paintGlyph(p, QRectF(-9, -9, 18, 18), QChar(kGlyph), 18, AppTheme::txtTertiary(this));
}

TileSectionHeader::TileSectionHeader(TileSectionHeaderParams params, QWidget* parent)
    : PressableWidget(parent)
    , params_(std::move(params))
{
    tileFoldAccessibleInstall();
    setAccessibleName(params_.title);
    tileFoldAnnounce(this, isTappable(), params_.open);
    if (isTappable())
        setCursor(Qt::PointingHandCursor);
    setFocusPolicy(isTappable() ? Qt::TabFocus : Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const bool editorial = params_.editorial;
    const bool open = params_.open;
    titleLabel_ = new ThemedLabel(
        params_.title,
        [editorial, open](const QWidget* context) {
            if (editorial)
                return open ? DeckEditorial::sectionOpen(context) : DeckEditorial::sectionName(context);
            return AppTheme::plainText(15, 600, 1.3);
        },
        [](const QWidget* context) { return AppTheme::txtPrimary(context); });
    titleLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(titleLabel_);
    if (params_.metaLine) {
        params_.metaLine->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(params_.metaLine);
    }
    row->addLayout(column, 1);

    if (const auto summary = shownSummary()) {
        summaryLabel_ = new ThemedLabel(
            *summary, [](const QWidget*) { return AppTheme::plainText(12, 400, 1.3); },
            [](const QWidget* context) { return AppTheme::txtTertiary(context); });
        summaryLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
        summaryLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        summaryLabel_->setWordWrap(false);
        summaryLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        summaryLabel_->setMinimumWidth(0);
        row->addWidget(summaryLabel_, 1);
    }
    if (isTappable()) {
        chevron_ = new DisclosureChevron(params_.open);
        row->addWidget(chevron_, 0, Qt::AlignVCenter);
    }
    // Labels on a button paint in their own text colour, not in the button's.
    for (QLabel* label : findChildren<QLabel*>())
        label->setForegroundRole(QPalette::WindowText);
}

std::optional<QString> TileSectionHeader::shownSummary() const
{
    if (!params_.summary)
        return std::nullopt;
    const QString trimmed = params_.summary->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

void TileSectionHeader::activate()
{
    if (params_.onTap)
        params_.onTap();
}

void TileSectionHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintPressWash(p, 0);
}

TileDisclosureLine::TileDisclosureLine(const QString& text, bool open, std::function<void()> onToggle, QWidget* parent)
    : PressableWidget(parent)
    , open_(open)
    , onToggle_(std::move(onToggle))
{
    tileFoldAccessibleInstall();
    setAccessibleName(text);
    tileFoldAnnounce(this, true, open_);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    label_ = new ThemedLabel(
        text, [](const QWidget*) { return AppTheme::plainText(12, 500, 1.3); },
        [](const QWidget* context) { return AppTheme::txtTertiary(context); });
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->setForegroundRole(QPalette::WindowText);
    row->addWidget(label_);
    row->addStretch(1);
    chevron_ = new DisclosureChevron(open_);
    row->addWidget(chevron_, 0, Qt::AlignVCenter);
}

QString TileDisclosureLine::text() const
{
    return label_->text();
}

void TileDisclosureLine::setOpen(bool open)
{
    open_ = open;
    chevron_->setOpen(open);
    tileFoldAnnounce(this, true, open);
}

void TileDisclosureLine::activate()
{
    if (onToggle_)
        onToggle_();
}

void TileDisclosureLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintPressWash(p, 0);
}
