#include "widgets/home_v2/tile_section_header.h"

#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QAccessible>
#include <QEvent>

#include <cmath>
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

// A one-line label that ends cut text with an ellipsis.
class ElidedThemedLabel : public ThemedLabel {
public:
    using ThemedLabel::ThemedLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        const QRect box = contentsRect();
        p.drawText(box, int(alignment()) | Qt::TextSingleLine, fontMetrics().elidedText(text(), Qt::ElideRight, box.width()));
    }
};

} // namespace

DisclosureChevron::DisclosureChevron(bool open, QWidget* parent)
    : DisclosureChevron(open, Turn::half, parent)
{
}

DisclosureChevron::DisclosureChevron(bool open, Turn turn, QWidget* parent)
    : QWidget(parent)
    , open_(open)
    , kind_(turn)
    , turn_(new AnimatedValue(turnFor(open), kTurnMs, QEasingCurve::OutCubic, this))
{
    setFixedSize(18, 18);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(turn_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(turn_, &AnimatedValue::finished, this, qOverload<>(&QWidget::update));
}

qreal DisclosureChevron::turnFor(bool open) const
{
    if (kind_ == Turn::quarter)
        return open ? 0 : -0.25;
    return open ? 0.5 : 0;
}

void DisclosureChevron::setOpen(bool open)
{
    if (open == open_)
        return;
    open_ = open;
    turn_->animateTo(turnFor(open));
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

qreal TileSectionHeader::metaMaxWidth(qreal available)
{
    if (!std::isfinite(available))
        return available;
    return available / 2;
}

QString TileSectionHeader::editorialTitle(const QString& title)
{
    if (title == QLatin1String("What I am seeing"))
        return QStringLiteral("What I see");
    if (title == QLatin1String("What I would do next"))
        return QStringLiteral("Next");
    if (title == QLatin1String("Daily social media check"))
        return QStringLiteral("Daily check");
    return title;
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
    editorialLook_ = params_.editorial || DeckEditorial::of(this);
    build();
}

void TileSectionHeader::build()
{
    // Takes the trailing view out before the old children go.
    if (params_.metaLine)
        params_.metaLine->setParent(nullptr);
    delete layout();
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    titleLabel_ = nullptr;
    summaryLabel_ = nullptr;
    chevron_ = nullptr;

    const bool open = params_.open;
    const std::optional<QString> summary = shownSummary();
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setSizeConstraint(QLayout::SetNoConstraint);
    if (!editorialLook_) {
        row->setContentsMargins(16, 12, 16, 12);
        auto* column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        titleLabel_ = new ThemedLabel(
            params_.title.toUpper(),
            [](const QWidget* context) {
                DeckSerifOptions options;
                options.weight = 500;
                return DeckEditorial::serifStyle(context, 13.5, options).withLetterSpacing(0.8);
            },
            [](const QWidget* context) { return AppTheme::txtSecondary(context); }, this);
        column->addWidget(titleLabel_);
        if (summary) {
            summaryLabel_ = new ElidedThemedLabel(
                *summary, [](const QWidget*) { return AppTheme::plainText(12, 400, 1.3); },
                [](const QWidget* context) { return AppTheme::txtSecondary(context); }, this);
            column->addWidget(summaryLabel_);
        }
        row->addLayout(column, 1);
        if (params_.metaLine) {
            row->addSpacing(8);
            params_.metaLine->setParent(this);
            row->addWidget(params_.metaLine, 0, Qt::AlignVCenter);
        }
        if (isTappable()) {
            row->addSpacing(8);
            chevron_ = new DisclosureChevron(open, this);
            row->addWidget(chevron_, 0, Qt::AlignVCenter);
        }
    } else {
        row->setContentsMargins(24, 15, 20, 15);
        titleLabel_ = new ThemedLabel(
            editorialTitle(params_.title),
            [open](const QWidget* context) { return open ? DeckEditorial::sectionOpen(context) : DeckEditorial::sectionName(context); },
            [](const QWidget* context) { return AppTheme::txtPrimary(context); }, this);
        row->addWidget(titleLabel_, 0, Qt::AlignVCenter);
        row->addSpacing(12);
        if (!open && summary) {
            summaryLabel_ = new ElidedThemedLabel(
                *summary, [](const QWidget* context) { return DeckEditorial::body(context); },
                [](const QWidget* context) { return DeckEditorial::mute(context); }, this);
            row->addWidget(summaryLabel_, 1, Qt::AlignVCenter);
        } else {
            row->addStretch(1);
        }
        if (params_.metaLine) {
            if (open || !isTappable()) {
                params_.metaLine->setParent(this);
                params_.metaLine->setSizePolicy(QSizePolicy::Preferred, params_.metaLine->sizePolicy().verticalPolicy());
                row->addWidget(params_.metaLine, 0, Qt::AlignVCenter);
                row->addSpacing(8);
            } else {
                // Kept while closed; it shows again when the section opens.
                params_.metaLine->setParent(this);
                params_.metaLine->hide();
            }
        }
        if (isTappable()) {
            chevron_ = new DisclosureChevron(open, DisclosureChevron::Turn::quarter, this);
            row->addWidget(chevron_, 0, Qt::AlignVCenter);
        }
    }
    if (summaryLabel_) {
        summaryLabel_->setWordWrap(false);
        summaryLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        summaryLabel_->setMinimumWidth(0);
    }
    // Labels on a button paint in their own text colour, not in the button's; presses reach the header.
    for (QLabel* label : findChildren<QLabel*>()) {
        label->setForegroundRole(QPalette::WindowText);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (params_.metaLine)
        params_.metaLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    limitTrailing();
}

void TileSectionHeader::limitTrailing()
{
    if (!params_.metaLine)
        return;
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    const qreal inner = width() - margins.left() - margins.right();
    if (inner > 0)
        params_.metaLine->setMaximumWidth(int(metaMaxWidth(inner)));
}

QSize TileSectionHeader::minimumSizeHint() const
{
    return { 0, PressableWidget::minimumSizeHint().height() };
}

void TileSectionHeader::resizeEvent(QResizeEvent* event)
{
    PressableWidget::resizeEvent(event);
    limitTrailing();
}

bool TileSectionHeader::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        const bool editorial = params_.editorial || DeckEditorial::of(this);
        if (editorial != editorialLook_) {
            editorialLook_ = editorial;
            build();
        }
    }
    return PressableWidget::event(event);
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
