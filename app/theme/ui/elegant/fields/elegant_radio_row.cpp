#include "theme/ui/elegant/fields/elegant_radio_row.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/active_theme.h"
#include "theme/app_fonts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/fields/elegant_checkbox.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The mark: a radio of 18 (ring, or ring with a dot when selected), or the kit's checkbox in a 24 box
// that clips its 36 touch area. The row takes the pointer and the focus; the mark takes neither.
class RadioRowMark : public QWidget {
public:
    explicit RadioRowMark(QWidget* parent)
        : QWidget(parent)
        , box_(new ElegantCheckbox({}, this))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        box_->setAttribute(Qt::WA_TransparentForMouseEvents);
        box_->setFocusPolicy(Qt::NoFocus);
        box_->move(-(ElegantCheckbox::kTarget - 24) / 2, -(ElegantCheckbox::kTarget - 24) / 2);
    }
    void set(bool checkbox, bool selected, QColor tone)
    {
        checkbox_ = checkbox;
        selected_ = selected;
        tone_ = tone;
        setFixedSize(checkbox ? QSize(24, 24) : QSize(18, 18));
        // A handler that does nothing keeps the box drawn at full strength; the row reports taps.
        box_->setParams({ .value = selected, .onChanged = [](bool) {} });
        box_->setVisible(checkbox);
        update();
    }
    ElegantCheckbox* box() const { return box_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (checkbox_)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A circle glyph drawn in an 18 box: the ring is 1.5/18 of the size inside a 2 margin.
        const QRectF ring = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        const QColor color = selected_ ? tone_ : AppTheme::txtTertiary(this);
        painter.setPen(QPen(color, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ring);
        if (selected_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(ring.center(), 4, 4);
        }
    }

private:
    ElegantCheckbox* box_;
    bool checkbox_ = false;
    bool selected_ = false;
    QColor tone_;
};

class RadioRowGlyph : public QWidget {
public:
    explicit RadioRowGlyph(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(18, 18);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QChar glyph;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        AppIcons::paintGlyph(painter, QRectF(rect()), glyph, 18, AppTheme::txtSecondary(this));
    }
};

class RadioRowAccessible : public QAccessibleWidget {
public:
    explicit RadioRowAccessible(ElegantRadioRow* row)
        : QAccessibleWidget(row, row->params().checkbox ? QAccessible::CheckBox : QAccessible::RadioButton)
    {
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override
    {
        return row()->params().checkbox ? QAccessible::CheckBox : QAccessible::RadioButton;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return row()->accessibleLabel();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = row()->params().selected;
        if (!row()->params().checkbox)
            s.selected = row()->params().selected;
        s.disabled = !row()->params().enabled;
        return s;
    }
    QStringList actionNames() const override
    {
        if (row()->params().enabled)
            return { pressAction() };
        return {};
    }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && row()->params().enabled && row()->params().onTap)
            row()->click();
    }

private:
    ElegantRadioRow* row() const { return static_cast<ElegantRadioRow*>(widget()); }
};

QAccessibleInterface* radioRowAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("ElegantRadioRow"))
        if (auto* row = qobject_cast<ElegantRadioRow*>(object))
            return new RadioRowAccessible(row);
    return nullptr;
}

} // namespace

ElegantRadioRow::ElegantRadioRow(ElegantRadioRowParams params, QWidget* parent)
    : PressableWidget(parent)
    , params_(std::move(params))
    , row_(new QHBoxLayout(this))
    , dim_(new QGraphicsOpacityEffect(this))
{
    static const bool accessibilityInstalled = [] {
        QAccessible::installFactory(radioRowAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibilityInstalled);

    mark_ = new RadioRowMark(this);
    icon_ = new RadioRowGlyph(this);
    label_ = new ThemedLabel({}, [this](const QWidget*) { return AppTheme::bodyMedium().withWeight(params_.selected ? 600 : 400); },
                             &AppTheme::txtPrimary, this);
    description_ = new ThemedLabel({}, [](const QWidget*) { return AppTheme::bodySmall(); }, &AppTheme::txtSecondary, this);
    label_->setWordWrap(true);
    description_->setWordWrap(true);
    for (QWidget* w : std::initializer_list<QWidget*> { label_, description_ })
        w->setAttribute(Qt::WA_TransparentForMouseEvents);

    constexpr int kRowPaddingV = 6;
    row_->setContentsMargins(OrloSpacing::kXs, kRowPaddingV, OrloSpacing::kXs, kRowPaddingV);
    row_->setSpacing(0);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setGraphicsEffect(dim_);
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, &ElegantRadioRow::refresh);
    refresh();
}

void ElegantRadioRow::setParams(ElegantRadioRowParams params)
{
    params_ = std::move(params);
    refresh();
}

std::optional<QString> ElegantRadioRow::shownDescription() const
{
    if (!params_.description)
        return std::nullopt;
    const QString trimmed = params_.description->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QString ElegantRadioRow::accessibleLabel() const
{
    if (const auto description = shownDescription())
        return params_.label + QStringLiteral(". ") + *description;
    return params_.label;
}

QColor ElegantRadioRow::labelColor() const
{
    return params_.toneColor ? params_.toneColor(this) : AppTheme::txtPrimary(this);
}

QWidget* ElegantRadioRow::labelWidget() const { return label_; }
QWidget* ElegantRadioRow::descriptionWidget() const { return description_; }

void ElegantRadioRow::refresh()
{
    const std::optional<QString> description = shownDescription();
    const bool top = description.has_value();
    const QColor tone = params_.toneColor ? params_.toneColor(this) : AppTheme::txtPrimary(this);
    static_cast<RadioRowMark*>(mark_)->set(params_.checkbox, params_.selected, tone);
    static_cast<RadioRowGlyph*>(icon_)->glyph = params_.icon.value_or(QChar());
    // The badge: a tinted neutral tone chip, made again when its text changes.
    const QString badgeText = params_.badge.value_or(QString());
    if (!badge_ || badge_->label() != badgeText) {
        delete badge_;
        badge_ = new ElegantToneChip(badgeText, ElegantTone::neutral, false, this);
        badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    const auto toneColor = params_.toneColor;
    label_->setColorToken([toneColor](const QWidget* c) { return toneColor ? toneColor(c) : AppTheme::txtPrimary(c); });
    label_->setText(params_.label);
    description_->setText(description.value_or(QString()));
    description_->setVisible(top);
    icon_->setVisible(params_.icon.has_value());
    badge_->setVisible(params_.badge.has_value());

    // Rebuild the row: mark, [icon], texts.
    while (row_->count() > 0) {
        QLayoutItem* item = row_->takeAt(0);
        if (QLayout* inner = item->layout()) {
            while (inner->count() > 0)
                delete inner->takeAt(0);
        }
        delete item;
    }
    const Qt::Alignment align = top ? Qt::AlignTop : Qt::AlignVCenter;
    auto* markBox = new QVBoxLayout;
    markBox->setContentsMargins(0, top ? OrloSpacing::kXxs : 0, 0, 0);
    markBox->addWidget(mark_, 0, Qt::AlignLeft | align);
    row_->addLayout(markBox);
    row_->addSpacing(OrloSpacing::kSm);
    if (params_.icon) {
        auto* iconBox = new QVBoxLayout;
        constexpr int kIconTop = 3;
        iconBox->setContentsMargins(0, top ? kIconTop : 0, 0, 0);
        iconBox->addWidget(icon_, 0, align);
        row_->addLayout(iconBox);
        row_->addSpacing(OrloSpacing::kSm);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(OrloSpacing::kSm);
    titleRow->addWidget(label_, 0, Qt::AlignVCenter);
    if (params_.badge)
        titleRow->addWidget(badge_, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    if (top)
        texts->addWidget(description_);
    row_->addLayout(texts, 1);
    row_->setAlignment(markBox, align);
    row_->setAlignment(texts, align);

    dim_->setOpacity(params_.enabled ? 1.0 : 0.5);
    dim_->setEnabled(!params_.enabled);
    setCursor(params_.enabled && params_.onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!params_.enabled)
        clearPointerState();
    setAccessibleName(accessibleLabel());
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.checked = true;
        changed.disabled = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

void ElegantRadioRow::paintEvent(QPaintEvent*)
{
    if (!params_.enabled || !(isHovered() || isPressed()))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), OrloRadius::kSm, OrloRadius::kSm);
    painter.fillPath(shape, AppTheme::subtleOverlay(this, isPressed() ? 0.08 : 0.04));
}

void ElegantRadioRow::mousePressEvent(QMouseEvent* event)
{
    // The row takes every press, also while it is disabled.
    PressableWidget::mousePressEvent(event);
    event->accept();
}

void ElegantRadioRow::trigger()
{
    if (const auto tap = params_.onTap)
        tap();
}
