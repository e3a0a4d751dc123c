#include "theme/ui/elegant/lists/list_section_card.h"

#include "theme/active_theme.h"
#include "theme/app_fonts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/lists/page_table_parts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kListCardGlyph = 20;

QColor listCardGlyphColor(const QWidget* context) { return ColorMath::withAlpha(AppTheme::txtSecondary(context), 0.8); }

// The glyph at a row's start: an SVG tinted with the glyph colour, a font glyph, or a blank of the same width.
class ListCardGlyph : public QWidget {
public:
    ListCardGlyph(std::optional<QString> svg, std::optional<QChar> icon)
        : svg_(std::move(svg))
        , icon_(icon)
    {
        setObjectName(svg_ ? QStringLiteral("rowSvg") : icon_ ? QStringLiteral("rowIcon") : QStringLiteral("rowBlank"));
        setFixedSize(kListCardGlyph, kListCardGlyph);
        QObject::connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor ink = listCardGlyphColor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(0, 0, kListCardGlyph, kListCardGlyph);
        if (svg_) {
            const qreal ratio = devicePixelRatioF();
            QImage image(QSize(kListCardGlyph, kListCardGlyph) * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            {
                QPainter layer(&image);
                QSvgRenderer renderer(assetResourcePath(*svg_));
                renderer.render(&layer, box);
                layer.setCompositionMode(QPainter::CompositionMode_SourceIn);
                layer.fillRect(box, ink);
            }
            painter.drawImage(QPointF(0, 0), image);
        } else if (icon_) {
            AppIcons::paintGlyph(painter, box, *icon_, kListCardGlyph, ink);
        }
    }

private:
    std::optional<QString> svg_;
    std::optional<QChar> icon_;
};

// A row's title: body text at weight 500, at most two lines (the second ends in an ellipsis).
class ListCardRowTitle : public QWidget {
public:
    explicit ListCardRowTitle(QString text)
        : text_(std::move(text))
    {
        setObjectName(QStringLiteral("rowTitle"));
        setAccessibleName(text_);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        QObject::connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, [this] {
            updateGeometry();
            update();
        });
    }

    QStringList shownLines(qreal width) const { return FigureText::lines(style(), text_, width, 2); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int n = std::max<int>(1, shownLines(width).size());
        return int(std::ceil(n * FigureText::lineHeight(style())));
    }
    QSize sizeHint() const override
    {
        return { int(std::ceil(FigureText::width(style(), text_))), int(std::ceil(FigureText::lineHeight(style()))) };
    }
    QSize minimumSizeHint() const override { return { 0, sizeHint().height() }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QStringList lines = shownLines(width());
        const qreal h = lines.size() * FigureText::lineHeight(style());
        FigureText::paint(painter, QRectF(0, (height() - h) / 2, width(), h), style(), AppTheme::txtPrimary(this), lines);
    }

private:
    TextStyle style() const { return ElegantListSectionCard::rowTitleStyle(this); }
    QString text_;
};

// The heading row: as wide as its content; a tap anywhere on it runs the heading's callback when given.
class ListCardHeading : public PressableWidget {
public:
    explicit ListCardHeading(std::function<void()> onTap)
        : onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("sectionHeading"));
        setCursor(onTap_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setFocusPolicy(onTap_ ? Qt::TabFocus : Qt::NoFocus);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

protected:
    bool acceptsPress() const override { return static_cast<bool>(onTap_); }
    void trigger() override
    {
        const auto tap = onTap_;
        tap();
    }

private:
    std::function<void()> onTap_;
};

} // namespace

TextStyle ElegantListSectionCard::headingStyle(const QWidget*)
{
    TextStyle style;
    style.family = AppFonts::serifFamily();
    style.size = 12.5;
    style.weight = 500;
    style.letterSpacing = 0.9;
    style.height = 1.4;
    return style;
}

TextStyle ElegantListSectionCard::rowTitleStyle(const QWidget*)
{
    return AppTheme::bodyMedium().withWeight(500);
}

ElegantListSectionCard::ElegantListSectionCard(ElegantListSectionCardParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    heading_ = new ListCardHeading(params_.onTitleTap);
    auto* headingRow = new QHBoxLayout(heading_);
    headingRow->setContentsMargins(OrloSpacing::kXs, 0, 0, 0);
    headingRow->setSpacing(0);
    auto* title = new ElegantLineText(params_.title, &ElegantListSectionCard::headingStyle,
                                      [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    title->setObjectName(QStringLiteral("sectionTitle"));
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    headingRow->addWidget(title, 0, Qt::AlignVCenter);
    if (params_.titleTrailing) {
        headingRow->addSpacing(OrloSpacing::kSm);
        headingRow->addWidget(params_.titleTrailing, 0, Qt::AlignVCenter);
    }
    column->addWidget(heading_, 0, Qt::AlignLeft);
    column->addSpacing(OrloSpacing::kMd);

    ElegantCardParams cardParams;
    cardParams.padding = QMargins();
    cardParams.elevation = ElegantElevation::standard;
    cardParams.radius = OrloRadius::kSm;
    cardParams.bordered = false;
    card_ = new ElegantCard(cardParams);
    auto* rows = new QWidget;
    auto* stack = new QVBoxLayout(rows);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    for (int i = 0; i < params_.rows.size(); ++i) {
        const ElegantListRow& row = params_.rows[i];
        if (i > 0)
            stack->addWidget(new ElegantDivider(QMargins(OrloSpacing::kLg, 0, OrloSpacing::kLg, 0), 0.04));
        auto* content = new QWidget;
        auto* line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        line->addWidget(new ListCardGlyph(row.svgAsset, row.svgAsset ? std::nullopt : row.icon), 0, Qt::AlignVCenter);
        constexpr int kGlyphGap = 14;
        line->addSpacing(kGlyphGap);
        line->addWidget(new ListCardRowTitle(row.title), 1);
        if (row.countChip) {
            line->addWidget(row.countChip(), 0, Qt::AlignVCenter);
            line->addSpacing(OrloSpacing::kSm);
        }
        auto* chevron = new ElegantGlyphBox(QChar(0xE06F), 18, QSize(18, 18),
                                            [](const QWidget* c) { return ColorMath::withAlpha(AppTheme::txtSecondary(c), 0.35); });
        chevron->setObjectName(QStringLiteral("chevron"));
        line->addWidget(chevron, 0, Qt::AlignVCenter);

        auto* tile = new ElegantInkSurface;
        tile->setChild(content, QMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg));
        tile->setOnTap(row.onTap);
        tile->setAccessibleName(row.title);
        tile->setCornerRadii(i == 0 ? OrloRadius::kSm : 0, i == params_.rows.size() - 1 ? OrloRadius::kSm : 0);
        stack->addWidget(tile);
        tiles_ << tile;
    }
    card_->setChild(rows);
    column->addWidget(card_);
    column->addStretch(1);
}

FormCard::FormCard(QWidget* child, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ElegantCardParams params;
    params.padding = QMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg);
    params.elevation = ElegantElevation::standard;
    params.radius = OrloRadius::kSm;
    params.bordered = false;
    card_ = new ElegantCard(params);
    card_->setChild(child);
    layout->addWidget(card_);
    layout->addStretch(1);
}
