#include "widgets/home_v2/mobile_deck_pointer_row.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/figures/goal_line.h"
#include "theme/ui/elegant/text/highlighted_text.h"
#include "theme/ui/elegant/surfaces/deck_editorial_views.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr char16_t kPointerChevron = 0xE06F;

MobileDeckPointerRow::IconTileFactory& pointerRowIconTileFactory()
{
    static MobileDeckPointerRow::IconTileFactory factory;
    return factory;
}

// The tile used when the pages gave none: the card's glyph on a soft square of its colour.
class PointerRowIconTile : public QWidget {
public:
    PointerRowIconTile(char16_t glyph, QColor color, QWidget* parent = nullptr)
        : QWidget(parent)
        , glyph_(glyph ? glyph : AppIcons::kFallbackGlyph)
        , color_(color.isValid() ? color : AppTheme::accent())
    {
        setFixedSize(36, 36);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = color_;
        fill.setAlphaF(0.12);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        AppIcons::paintGlyph(p, QRectF(rect()), QChar(glyph_), 18, color_);
    }

private:
    char16_t glyph_;
    QColor color_;
};

// The chevron glyph as a small fixed widget.
class PointerRowGlyph : public QWidget {
public:
    PointerRowGlyph(qreal size, QColor color, QWidget* parent = nullptr)
        : QWidget(parent)
        , size_(size)
        , color_(color)
    {
        setFixedSize(int(size), int(size));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        AppIcons::paintGlyph(p, QRectF(rect()), QChar(kPointerChevron), size_, color_);
    }

private:
    qreal size_;
    QColor color_;
};

// The status dot: 6 by 6, round.
class PointerRowDot : public QWidget {
public:
    explicit PointerRowDot(QColor color, QWidget* parent = nullptr)
        : QWidget(parent)
        , color_(color)
    {
        setObjectName(QStringLiteral("pointerRowDot"));
        setFixedSize(6, 6);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color_);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor color_;
};

QColor pointerRowAccentText(const QWidget* context)
{
    return AppTheme::accentText(context, MobileDeckPointerRow::kActionColor);
}

} // namespace

void MobileDeckPointerRow::setIconTileFactory(IconTileFactory factory)
{
    pointerRowIconTileFactory() = std::move(factory);
}

MobileDeckPointerRow::MobileDeckPointerRow(MobileDeckPointerRowParams params, QWidget* parent)
    : PressableWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("mobileDeckPointerRow"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(hasSentence() ? params_.sentence : params_.title);
    const bool hasAction = params_.actionLabel.has_value();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 12, 12, hasAction ? 0 : 12);
    row->setSpacing(0);
    QWidget* tile = pointerRowIconTileFactory() ? pointerRowIconTileFactory()(params_.card) : nullptr;
    if (!tile)
        tile = new PointerRowIconTile(params_.card.icon, params_.card.color);
    row->addWidget(tile, 0, Qt::AlignTop);
    row->addSpacing(12);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    if (hasSentence()) {
        auto* sentence = new HighlightedText({ .text = params_.sentence, .style = AppTheme::plainText(14, 400, 1.4),
            .color = [](const QWidget* context) { return AppTheme::txtPrimary(context); }, .maxLines = 3 });
        sentence->setObjectName(QStringLiteral("pointerRowSentence"));
        column->addWidget(sentence);
        if (params_.goalLine) {
            column->addSpacing(4);
            column->addWidget(new GoalLine(*params_.goalLine));
        }
    } else {
        column->addWidget(new DeckNamedLine({ .name = params_.title, .tail = params_.detail, .size = 16,
            .color = AppTheme::txtPrimary(this), .maxLines = 2 }));
    }
    if (hasSentence() || hasAction) {
        auto* line = new QHBoxLayout;
        line->setSpacing(0);
        if (showsDot()) {
            line->addWidget(new PointerRowDot(*params_.dotColor), 0, Qt::AlignVCenter);
            line->addSpacing(6);
        }
        if (hasSentence()) {
            auto* name = new DeckNamedLine({ .name = params_.title, .tail = params_.detail, .size = 13.5,
                .color = AppTheme::txtSecondary(this), .maxLines = 1 });
            name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            line->addWidget(name, 1, Qt::AlignVCenter);
        } else {
            line->addStretch(1);
        }
        if (hasAction) {
            const std::function<void()> run = params_.onAction ? params_.onAction : params_.onTap;
            action_ = new TextActionButton({ .onPressed = run, .padding = QMargins(8, 12, 8, 12), .borderRadius = 4 });
            action_->setObjectName(QStringLiteral("pointerRowAction"));
            action_->setAccessibleName(*params_.actionLabel);
            auto* content = new QWidget;
            auto* inner = new QHBoxLayout(content);
            inner->setContentsMargins(0, 0, 0, 0);
            inner->setSpacing(2);
            auto* label = new QLabel(*params_.actionLabel);
            label->setFont(AppTheme::plainText(14, 500).font());
            QPalette palette = label->palette();
            for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::ButtonText, QPalette::Text })
                palette.setColor(role, pointerRowAccentText(this));
            label->setPalette(palette);
            label->setForegroundRole(QPalette::WindowText);
            inner->addWidget(label);
            inner->addWidget(new PointerRowGlyph(16, pointerRowAccentText(this)));
            action_->setChild(content);
            line->addWidget(action_, 0, Qt::AlignVCenter);
        }
        column->addLayout(line);
    }
    row->addLayout(column, 1);
    if (!hasAction) {
        row->addSpacing(4);
        QColor faint = AppTheme::txtSecondary(this);
        faint.setAlphaF(0.5);
        auto* chevron = new PointerRowGlyph(18, faint);
        auto* holder = new QVBoxLayout;
        holder->setContentsMargins(0, 2, 0, 0);
        holder->addWidget(chevron);
        holder->addStretch(1);
        row->addLayout(holder);
    }
}

void MobileDeckPointerRow::trigger()
{
    if (params_.onTap)
        params_.onTap();
}

void MobileDeckPointerRow::paintEvent(QPaintEvent* event)
{
    if (params_.accent) {
        QPainter p(this);
        p.fillRect(QRectF(0, 0, 4, height()), AppTheme::accentAdapted(this, *params_.accent));
    }
    PressableWidget::paintEvent(event);
}
