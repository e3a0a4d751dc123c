#include "theme/ui/elegant/lists/elegant_bullet_row.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

class BulletRowDot : public QWidget {
public:
    explicit BulletRowDot(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(5, 5);
        QObject::connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::txtPrimary(this));
        painter.drawEllipse(QRectF(0, 0, 5, 5));
    }
};

} // namespace

TextStyle ElegantBulletRow::defaultStyle()
{
    return AppTheme::bodyMedium().withHeight(1.4);
}

ElegantBulletRow::ElegantBulletRow(const QString& text, std::optional<TextStyle> style, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(OrloSpacing::kSm);
    auto* dotColumn = new QVBoxLayout;
    constexpr int kDotTop = 7; // centres the dot on the first line
    dotColumn->setContentsMargins(0, kDotTop, 0, 0);
    dotColumn->setSpacing(0);
    dot_ = new BulletRowDot(this);
    dotColumn->addWidget(dot_);
    dotColumn->addStretch(1);
    row->addLayout(dotColumn);
    const TextStyle textStyle = style.value_or(defaultStyle());
    label_ = new ThemedLabel(
        text, [textStyle](const QWidget*) { return textStyle; },
        [textStyle](const QWidget* context) { return textStyle.color.value_or(AppTheme::txtPrimary(context)); }, this);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(label_, 1, Qt::AlignTop);
}
