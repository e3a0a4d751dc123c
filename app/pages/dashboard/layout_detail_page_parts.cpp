#include "pages/dashboard/layout_detail_page_parts.h"

#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "widgets/home_v2/tile_section_header.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

TextStyle layoutPartsTitleStyle(const QWidget*)
{
    return AppTheme::plainText(18, 600);
}

TextStyle layoutPartsSummaryStyle(const QWidget*)
{
    return AppTheme::plainText(13.5, 400);
}

class LayoutPartsIcon : public QWidget {
public:
    explicit LayoutPartsIcon(char16_t glyph, QWidget* parent = nullptr) : QWidget(parent), glyph_(glyph)
    {
        setFixedSize(28, 28);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        AppIcons::paintGlyph(painter, QRectF(rect()), QChar(glyph_), 28, AppTheme::txtSecondary(this));
    }

private:
    char16_t glyph_;
};

} // namespace

LayoutSectionHeader::LayoutSectionHeader(QString title, std::optional<QString> summary, bool open, QWidget* parent)
    : PressableWidget(parent)
{
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 20, 20, 20);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* heading = new ThemedLabel(title, layoutPartsTitleStyle, AppTheme::txtPrimary);
    heading->setWordWrap(true);
    heading->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(heading);
    if (summary) {
        summary_ = new ThemedLabel(*summary, layoutPartsSummaryStyle, AppTheme::txtSecondary);
        summary_->setWordWrap(true);
        summary_->setAttribute(Qt::WA_TransparentForMouseEvents);
        // At most two lines; the label cuts what is longer.
        summary_->setMaximumHeight(summary_->fontMetrics().lineSpacing() * 2 + 2);
        texts->addWidget(summary_);
    }
    row->addLayout(texts, 1);
    chevron_ = new DisclosureChevron(open);
    chevron_->setAttribute(Qt::WA_TransparentForMouseEvents);
    chevron_->setFixedSize(20, 20);
    row->addWidget(chevron_, 0, Qt::AlignTop);
    setOpen(open);
}

void LayoutSectionHeader::setOpen(bool open)
{
    chevron_->setOpen(open);
    if (summary_)
        summary_->setVisible(!open);
}

void LayoutSectionHeader::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    paintPressWash(painter, 16);
    PressableWidget::paintEvent(event);
}

LayoutCollapsibleSection::LayoutCollapsibleSection(QString key, QString title, std::optional<QString> summary,
                                                   bool initiallyOpen, QWidget* child, QWidget* parent)
    : QWidget(parent), key_(std::move(key)), open_(initiallyOpen), child_(child)
{
    setObjectName(key_);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ElegantCardParams cardParams;
    cardParams.padding = QMargins();
    auto* card = new ElegantCard(cardParams);
    outer->addWidget(card);
    auto* inside = new QWidget;
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new LayoutSectionHeader(title, std::move(summary), open_);
    column->addWidget(header_);
    body_ = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body_);
    bodyColumn->setContentsMargins(8, 0, 8, 8);
    bodyColumn->setSpacing(0);
    if (child)
        bodyColumn->addWidget(child);
    column->addWidget(body_);
    card->setChild(inside);
    reveal_ = new AnimatedValue(open_ ? 1 : 0, kBodyMs, QEasingCurve::OutCubic, this);
    connect(reveal_, &AnimatedValue::changed, this, &LayoutCollapsibleSection::applyReveal);
    connect(reveal_, &AnimatedValue::finished, this, &LayoutCollapsibleSection::applyReveal);
    connect(header_, &LayoutSectionHeader::toggled, this, [this] { setOpen(!open_); });
    applyReveal();
}

void LayoutCollapsibleSection::setOpen(bool open)
{
    if (open == open_)
        return;
    open_ = open;
    header_->setOpen(open);
    reveal_->animateTo(open ? 1 : 0);
    emit openChanged(open);
}

bool LayoutCollapsibleSection::showsSummary() const
{
    return header_->summaryLabel() && !open_;
}

void LayoutCollapsibleSection::applyReveal()
{
    const qreal size = reveal_->value();
    if (size <= 0) {
        body_->setVisible(false);
        return;
    }
    body_->setVisible(true);
    const int full = body_->sizeHint().height();
    body_->setMaximumHeight(size >= 1 ? QWIDGETSIZE_MAX : int(full * size));
}

LayoutMessageCard::LayoutMessageCard(char16_t icon, QString title, QString body, std::optional<QString> actionLabel,
                                     std::function<void()> action, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ElegantCardParams cardParams;
    cardParams.padding = QMargins(12, 12, 12, 12);
    auto* card = new ElegantCard(cardParams);
    outer->addWidget(card);
    auto* inside = new QWidget;
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new LayoutPartsIcon(icon), 0, Qt::AlignLeft);
    column->addSpacing(12);
    auto* heading = new ThemedLabel(title, AppTheme::headingMediumOf, AppTheme::txtPrimary);
    heading->setWordWrap(true);
    column->addWidget(heading);
    column->addSpacing(8);
    auto* text = new ThemedLabel(body, [](const QWidget*) { return AppTheme::plainText(16, 400); }, AppTheme::txtSecondary);
    text->setWordWrap(true);
    column->addWidget(text);
    if (actionLabel && action) {
        column->addSpacing(16);
        TextActionButtonParams params;
        params.onPressed = std::move(action);
        button_ = new TextActionButton(params);
        button_->setAccessibleName(*actionLabel);
        button_->setChild(new ThemedLabel(*actionLabel, [](const QWidget*) { return AppTheme::plainText(15, 600); },
                                          AppTheme::actionTextClr));
        column->addWidget(button_, 0, Qt::AlignLeft);
    }
    card->setChild(inside);
}
