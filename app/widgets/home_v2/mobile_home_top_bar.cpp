#include "widgets/home_v2/mobile_home_top_bar.h"

#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr char16_t kTopBarBackGlyph = 0xE048;     // arrow-left
constexpr char16_t kTopBarOpenGlyph = 0xE070;     // chevron-up
constexpr char16_t kTopBarClosedGlyph = 0xE06D;   // chevron-down

// The title row: the cut title and the chevron, one button.
class TopBarTitleRow : public PressableWidget {
public:
    TopBarTitleRow(std::function<void()> onTap, QWidget* parent)
        : PressableWidget(parent)
        , onTap_(std::move(onTap))
    {
    }
    void setState(QString title, bool open)
    {
        title_ = std::move(title);
        open_ = open;
        setAccessibleName(title_);
        update();
    }

protected:
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QFont font = AppTheme::plainText(16, 600).font();
        p.setFont(font);
        const QFontMetrics metrics(font);
        const int room = std::max(0, width() - 28);
        const QString text = metrics.elidedText(title_, Qt::ElideRight, room);
        const int textWidth = metrics.horizontalAdvance(text);
        const int left = std::max(0, (width() - textWidth - 24) / 2);
        p.setPen(AppTheme::txtPrimary(this));
        p.drawText(QRect(left, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
        AppIcons::paintGlyph(p, QRectF(left + textWidth + 4, (height() - 20) / 2.0, 20, 20),
                             QChar(open_ ? kTopBarOpenGlyph : kTopBarClosedGlyph), 20, AppTheme::txtSecondary(this));
    }

private:
    std::function<void()> onTap_;
    QString title_;
    bool open_ = false;
};

QLabel* topBarLabel(const QFont& font, const QColor& color)
{
    auto* label = new QLabel;
    label->setFont(font);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

QString mobileTopBarTitle(const std::optional<QString>& title)
{
    const QString text = title && !title->isEmpty() ? *title : QStringLiteral("Chat");
    return text.size() > 25 ? text.left(25) + QStringLiteral("...") : text;
}

QString mobileCreatedText(const std::optional<QDateTime>& created, const QDateTime& now)
{
    if (!created || !created->isValid())
        return QStringLiteral("Unknown");
    const QDateTime local = created->toLocalTime();
    const qint64 days = local.secsTo(now.toLocalTime()) / 86400;
    const QString clock = QString::number(local.time().hour()) + QLatin1Char(':')
        + QStringLiteral("%1").arg(local.time().minute(), 2, 10, QLatin1Char('0'));
    if (days <= 0)
        return QStringLiteral("Today at ") + clock;
    if (days == 1)
        return QStringLiteral("Yesterday at ") + clock;
    if (days < 7)
        return QString::number(days) + QStringLiteral(" days ago");
    return QString::number(local.date().day()) + QLatin1Char('/') + QString::number(local.date().month()) + QLatin1Char('/')
        + QString::number(local.date().year());
}

MobileHomeTopBar::MobileHomeTopBar(MobileHomeTopBarParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , expand_(new AnimatedValue(0, kPanelMs, QEasingCurve::InOutCubic, this))
{
    setObjectName(QStringLiteral("mobileHomeTopBar"));
    back_ = new ElegantIconButton({ .icon = kTopBarBackGlyph, .tooltip = QStringLiteral("Back"),
                                    .onPressed = [this] { if (params_.onBack) params_.onBack(); }, .size = 22, .filled = false },
                                  this);
    titleRow_ = new TopBarTitleRow([this] { toggleExpanded(); }, this);
    inbox_ = new ElegantIconButton({ .svgAsset = QStringLiteral("assets/icons/ccc.svg"), .tooltip = QStringLiteral("Inbox"),
                                     .onPressed = [this] { if (params_.onInbox) params_.onInbox(); }, .size = 24,
                                     .filled = false }, this);
    panel_ = new QWidget(this);
    auto* column = new QVBoxLayout(panel_);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    panelTitle_ = topBarLabel(AppTheme::plainText(15, 600).font(), AppTheme::txtPrimary(this));
    source_ = topBarLabel(AppTheme::plainText(13, 400).font(), AppTheme::txtSecondary(this));
    created_ = topBarLabel(AppTheme::plainText(13, 400).font(), AppTheme::txtSecondary(this));
    column->addWidget(panelTitle_);
    column->addSpacing(12);
    column->addWidget(source_);
    column->addSpacing(8);
    column->addWidget(created_);
    panel_->setFixedHeight(panel_->sizeHint().height());
    connect(expand_, &AnimatedValue::changed, this, [this] {
        setFixedHeight(sizeHint().height());
        place();
    });
    refreshTexts();
    setFixedHeight(sizeHint().height());
}

void MobileHomeTopBar::setParams(MobileHomeTopBarParams params)
{
    params_ = std::move(params);
    refreshTexts();
}

void MobileHomeTopBar::setTitle(std::optional<QString> title, std::optional<QString> sourceName,
                                std::optional<QDateTime> created)
{
    params_.title = std::move(title);
    params_.sourceName = std::move(sourceName);
    params_.created = std::move(created);
    refreshTexts();
}

void MobileHomeTopBar::toggleExpanded()
{
    expanded_ = !expanded_;
    expand_->animateTo(expanded_ ? 1 : 0);
    refreshTexts();
}

qreal MobileHomeTopBar::panelOpenness() const { return expand_->value(); }

QString MobileHomeTopBar::shownTitle() const { return mobileTopBarTitle(params_.title); }
QString MobileHomeTopBar::panelTitle() const
{
    return params_.title && !params_.title->isEmpty() ? *params_.title : QStringLiteral("Chat");
}
QString MobileHomeTopBar::sourceLine() const
{
    return QStringLiteral("Source: ") + params_.sourceName.value_or(QStringLiteral("Direct message"));
}
QString MobileHomeTopBar::createdLine() const
{
    return QStringLiteral("Created: ") + mobileCreatedText(params_.created, QDateTime::currentDateTime());
}

void MobileHomeTopBar::refreshTexts()
{
    static_cast<TopBarTitleRow*>(titleRow_)->setState(shownTitle(), expanded_);
    panelTitle_->setText(panelTitle());
    source_->setText(sourceLine());
    created_->setText(createdLine());
    panel_->setFixedHeight(panel_->sizeHint().height());
    place();
}

QSize MobileHomeTopBar::sizeHint() const
{
    return QSize(400, 4 + kBarHeight + int(std::round(panel_->height() * expand_->value())));
}

void MobileHomeTopBar::place()
{
    back_->setGeometry(8, 4 + (kBarHeight - 44) / 2, 44, 44);
    inbox_->setGeometry(width() - 8 - 44, 4 + (kBarHeight - 44) / 2, 44, 44);
    titleRow_->setGeometry(8 + 44 + 4, 4, std::max(0, width() - 2 * (8 + 44 + 4)), kBarHeight);
    const int shown = int(std::round(panel_->height() * expand_->value()));
    panel_->setGeometry(0, 4 + kBarHeight - panel_->height() + shown, width(), panel_->height());
    panel_->setVisible(shown > 0);
    update();
}

void MobileHomeTopBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int shown = int(std::round(panel_->height() * expand_->value()));
    if (shown > 0)
        p.fillRect(QRect(0, 4 + kBarHeight, width(), shown), AppTheme::bgCard(this));
    QColor rule = AppTheme::bdrLight(this);
    rule.setAlphaF(rule.alphaF() * 0.3);
    p.setPen(QPen(rule, 0.5));
    p.drawLine(QPointF(0, 4 + kBarHeight - 0.25), QPointF(width(), 4 + kBarHeight - 0.25));
    if (shown > 0)
        p.drawLine(QPointF(0, height() - 0.25), QPointF(width(), height() - 0.25));
}
