#include "theme/ui/elegant/buttons/action_tag.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/text/highlighted_text.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {
constexpr qreal kActionTagGlyph = 15;

class ActionTagGlyph : public QWidget {
public:
    ActionTagGlyph(char16_t glyph, QWidget* parent)
        : QWidget(parent)
        , glyph_(glyph)
    {
        setFixedSize(int(kActionTagGlyph), int(kActionTagGlyph));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        AppIcons::paintGlyph(painter, QRectF(rect()), QChar(glyph_), kActionTagGlyph, AppTheme::txtSecondary(this));
    }

private:
    char16_t glyph_;
};
} // namespace

ActionTag::ActionTag(char16_t icon, const QString& label, QWidget* parent)
    : QWidget(parent)
    , icon_(icon)
{
    HighlightedTextParams params;
    params.text = label;
    params.style = AppTheme::labelMedium().withWeight(600);
    params.color = AppTheme::txtSecondary;
    params.maxLines = 1;
    label_ = new HighlightedText(std::move(params), this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    constexpr int kGlyphGap = 6;
    row->setSpacing(kGlyphGap);
    row->addWidget(new ActionTagGlyph(icon, this), 0, Qt::AlignVCenter);
    row->addWidget(label_, 1, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QString ActionTag::label() const { return label_->params().text; }
