#include "widgets/chat/content_message_card.h"

#include "widgets/chat/chat_markdown.h"

#include "theme/active_theme.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/pressable_widget.h"
#include "theme/shadow_caster.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/media/network_picture.h"
#include "widgets/text/keyboard_link_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int kContentPad = OrloSpacing::kLg;
constexpr int kContentTightPad = 10; // the sides of a quoted reply, above and below the decisions strip
constexpr int kContentZonePad = 14;  // above and below the source material, below a muted body
constexpr int kContentRowGap = 10;   // between decision rows, after a quote, after the tweet text and thumbnails
constexpr int kContentIconGap = 6;

int contentSemiBold(const QWidget* context)
{
    return AppTheme::isDark(context) ? 500 : 600;
}

QFont contentFont(const QWidget* /*context*/, qreal size, int weight = 400, bool italic = false)
{
    QFont f = AppTheme::bodyMedium().withSize(size).withWeight(weight).font();
    f.setItalic(italic);
    return f;
}

void contentSetTextColor(QWidget* widget, const QColor& color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::Link, AppTheme::color(nullptr, OrloColor::accentDeep));
    widget->setPalette(p);
}

// Finds the card above a part, to clip surfaces to its rounded shape.
ContentMessageCard* contentCardOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* card = qobject_cast<ContentMessageCard*>(w))
            return card;
    return nullptr;
}

// Paints a surface of the card: optional fill (clipped to the card's corners), optional 0.5 bottom rule.
void contentPaintSurface(QWidget* surface, bool muted, bool bottomRule)
{
    QPainter p(surface);
    p.setRenderHint(QPainter::Antialiasing);
    if (auto* card = contentCardOf(surface))
        p.setClipPath(card->shape().translated(-surface->mapTo(card, QPoint(0, 0))));
    if (muted)
        p.fillRect(surface->rect(), AppTheme::warmSurfaceMutedClr(surface));
    if (bottomRule) {
        p.setPen(QPen(AppTheme::warmBorderSubtleClr(surface), 0.5));
        p.drawLine(QPointF(0, surface->height() - 0.25), QPointF(surface->width(), surface->height() - 0.25));
    }
}

// A surface of the card that takes no presses.
class ContentSurface : public QWidget {
public:
    explicit ContentSurface(QWidget* parent = nullptr) : QWidget(parent) { }

    bool muted = false;
    bool bottomRule = false;

protected:
    void paintEvent(QPaintEvent*) override { contentPaintSurface(this, muted, bottomRule); }
};

// A surface of the card that is a button: a click, Space or Enter runs its action.
class ContentPressSurface : public PressableWidget {
public:
    ContentPressSurface(std::function<void()> click, bool muted, bool bottomRule, QWidget* parent = nullptr)
        : PressableWidget(parent), onClick_(std::move(click)), muted_(muted), bottomRule_(bottomRule)
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void trigger() override
    {
        auto click = onClick_; // the card may rebuild and delete this surface
        if (click)
            click();
    }
    qreal focusRingRadius() const override { return 0; }
    void paintEvent(QPaintEvent*) override { contentPaintSurface(this, muted_, bottomRule_); }

private:
    std::function<void()> onClick_;
    bool muted_;
    bool bottomRule_;
};

// A surface of the card; a button running `click` when one is given.
QWidget* contentSurface(bool muted, bool bottomRule, std::function<void()> click)
{
    if (click)
        return new ContentPressSurface(std::move(click), muted, bottomRule);
    auto* surface = new ContentSurface;
    surface->muted = muted;
    surface->bottomRule = bottomRule;
    return surface;
}

// A 0.5 hairline across the card.
class ContentRule : public QWidget {
public:
    explicit ContentRule(QWidget* parent = nullptr) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppTheme::warmBorderSubtleClr(this), 0.5));
        p.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
    }
};

// A chevron glyph that turns to its angle over 180 ms.
class ContentChevron : public QWidget {
public:
    ContentChevron(qreal baseDegrees, qreal fromTurn, qreal toTurn, QColor color, QWidget* parent = nullptr)
        : QWidget(parent), base_(baseDegrees), color_(color),
          turn_(new AnimatedValue(fromTurn, ContentMessageCard::kChevronMs, QEasingCurve::InOutCubic, this))
    {
        setFixedSize(18, 18);
        connect(turn_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
        turn_->animateTo(toTurn);
    }
    qreal turn() const { return turn_->target(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(base_ + turn_->value() * 360.0);
        AppIcons::paintGlyph(p, QRectF(-9, -9, 18, 18), QChar(AppIcons::kChevronDown), 18, color_);
    }

private:
    qreal base_;
    QColor color_;
    AnimatedValue* turn_;
};

// One line of text, elided at the right; optionally underlined.
class ContentElidedText : public QWidget {
public:
    ContentElidedText(QString text, QFont font, QColor color, QWidget* parent = nullptr)
        : QWidget(parent), text_(std::move(text)), font_(font), color_(color)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setAccessibleName(text_);
    }
    std::optional<QColor> underline;
    const QString& text() const { return text_; }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(font_);
        return QSize(fm.horizontalAdvance(text_) + 1, fm.height() + 2);
    }
    QSize minimumSizeHint() const override { return QSize(24, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(font_);
        p.setPen(color_);
        const QFontMetrics fm(font_);
        const QString shown = fm.elidedText(text_, Qt::ElideRight, width());
        p.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, shown);
        if (underline) {
            const qreal y = (height() + fm.ascent() - fm.descent()) / 2.0 + 1.5;
            p.setPen(QPen(*underline, 1));
            p.drawLine(QPointF(0, y), QPointF(qMin<qreal>(width(), fm.horizontalAdvance(shown)), y));
        }
    }

private:
    QString text_;
    QFont font_;
    QColor color_;
};

// A line of text that is a link button: a click, Space or Enter runs its action.
class ContentLinkText : public PressableWidget {
public:
    ContentLinkText(ContentElidedText* text, std::function<void()> click, QWidget* parent = nullptr)
        : PressableWidget(parent), onClick_(std::move(click))
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(text->text());
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(text);
    }

protected:
    void trigger() override
    {
        if (onClick_)
            onClick_();
    }
    qreal focusRingRadius() const override { return 4; }
    void paintEvent(QPaintEvent*) override { }

private:
    std::function<void()> onClick_;
};

// Wrapped text of at most `maxLines` lines, the last ending in an ellipsis when the text goes on.
class ContentClampedText : public QWidget {
public:
    ContentClampedText(QString text, QFont font, QColor color, int maxLines, QWidget* parent = nullptr)
        : QWidget(parent), text_(std::move(text)), font_(font), color_(color), maxLines_(maxLines)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        setAccessibleName(text_);
    }

    // The lines shown at `width`.
    QStringList linesFor(int width) const
    {
        QStringList lines;
        if (width <= 0)
            return lines;
        const QFontMetrics fm(font_);
        QTextLayout layout(text_, font_);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (lines.size() == maxLines_ - 1) {
                // The last allowed line takes the rest of the text, elided.
                QString rest = text_.mid(line.textStart());
                rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
                lines << fm.elidedText(rest, Qt::ElideRight, width);
                break;
            }
            lines << text_.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        return lines;
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        return qMax<int>(1, linesFor(width).size()) * QFontMetrics(font_).lineSpacing();
    }
    QSize sizeHint() const override
    {
        const QFontMetrics fm(font_);
        return QSize(qMin(fm.horizontalAdvance(text_), 400), heightForWidth(400));
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const int wanted = heightForWidth(width());
        if (minimumHeight() != wanted)
            setFixedHeight(wanted);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(font_);
        p.setPen(color_);
        const QFontMetrics fm(font_);
        int y = 0;
        for (const QString& line : linesFor(width())) {
            p.drawText(QRect(0, y, width(), fm.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += fm.lineSpacing();
        }
    }

private:
    QString text_;
    QFont font_;
    QColor color_;
    int maxLines_;
};

// The score pill: "8 / 10" in its band's colours.
class ContentScorePill : public QWidget {
public:
    ContentScorePill(double score, QWidget* parent = nullptr) : QWidget(parent), score_(score)
    {
        text_ = content_card::scoreText(score);
        setAccessibleName(text_);
        const QFontMetrics fm(font11());
        setFixedSize(fm.horizontalAdvance(text_) + 14, fm.height() + 6);
    }
    const QString& text() const { return text_; }

protected:
    QFont font11() const { return contentFont(this, 11, 700); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = AppTheme::isDark(this);
        const QColor fg = content_card::scoreForeground(score_, dark);
        p.setPen(QPen(ColorMath::withAlpha(fg, 0.15), 0.5));
        p.setBrush(content_card::scoreBackground(score_, dark));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), OrloRadius::kMd, OrloRadius::kMd);
        p.setFont(font11());
        p.setPen(fg);
        p.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    double score_;
    QString text_;
};

// A 14x14 single-colour asset.
class ContentPlatformIcon : public QWidget {
public:
    ContentPlatformIcon(QString asset, QWidget* parent = nullptr) : QWidget(parent), asset_(std::move(asset))
    {
        setFixedSize(14, 14);
    }
    const QString& asset() const { return asset_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintTintedAsset(p, QRectF(rect()), asset_, AppTheme::warmTextMutedClr(this));
    }

private:
    QString asset_;
};

// The card's markdown through the transcript's one markdown view (its special blocks and data visuals
// included), at the conversation scale.
QWidget* contentMarkdown(const QString& markdown)
{
    return chatMarkdownView(markdown);
}

// Plain text at a line height of 1.55.
QLabel* contentTallText(const QString& text, QWidget* context, qreal size, const QColor& color, bool italic)
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::RichText);
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    label->setText(QStringLiteral("<p style=\"line-height:155%\">%1</p>").arg(html));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFont(contentFont(context, size, 400, italic));
    contentSetTextColor(label, color);
    label->setAccessibleName(text);
    return label;
}

QLabel* contentPlainLabel(const QString& text, const QFont& font, const QColor& color)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    contentSetTextColor(label, color);
    return label;
}

// A rounded box with a 0.5 border on the muted surface.
class ContentBox : public QWidget {
public:
    ContentBox(qreal radius, QWidget* parent = nullptr) : QWidget(parent), radius_(radius) { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppTheme::warmBorderSubtleClr(this), 0.5));
        p.setBrush(AppTheme::warmSurfaceMutedClr(this));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), radius_, radius_);
    }

private:
    qreal radius_;
};

// The post text with a 3-wide accent bar on its left.
class ContentQuoteBar : public QWidget {
public:
    explicit ContentQuoteBar(QWidget* parent = nullptr) : QWidget(parent) { setFixedWidth(3); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), ColorMath::withAlpha(AppTheme::accent(), 0.5));
    }
};

// Pictures of 120x120 in a wrapping row, 8 apart both ways; a picture that fails takes no space.
class ContentImageFlow : public QWidget {
public:
    static constexpr int kSide = 120;
    static constexpr int kGap = OrloSpacing::kSm;

    ContentImageFlow(const QStringList& urls, QWidget* parent = nullptr) : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        for (const QString& url : urls) {
            auto* picture = new NetworkPicture(url, NetworkPictureFit::cover, NetworkPictureBackdrop::none, true, this);
            picture->setObjectName(QStringLiteral("contentCardImage"));
            picture->setCornerRadius(OrloRadius::kMd);
            picture->setFixedSize(kSide, kSide);
            pictures_.append(picture);
            QObject::connect(picture, &NetworkPicture::failed, this, [this, picture] {
                picture->hide();
                relayout();
            });
            if (picture->state() == NetworkPictureState::failed)
                picture->hide();
        }
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int shown = visibleCount();
        if (shown == 0)
            return 0;
        const int perRow = qMax(1, (width + kGap) / (kSide + kGap));
        const int rows = (shown + perRow - 1) / perRow;
        return rows * kSide + (rows - 1) * kGap;
    }
    QSize sizeHint() const override
    {
        const int shown = visibleCount();
        return QSize(shown == 0 ? 0 : shown * kSide + (shown - 1) * kGap, heightForWidth(qMax(width(), kSide)));
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    int visibleCount() const
    {
        int n = 0;
        for (auto* p : pictures_)
            n += p->isHidden() ? 0 : 1;
        return n;
    }
    void place()
    {
        int x = 0;
        int y = 0;
        for (auto* p : pictures_) {
            if (p->isHidden())
                continue;
            if (x > 0 && x + kSide > width()) {
                x = 0;
                y += kSide + kGap;
            }
            p->move(x, y);
            x += kSide + kGap;
        }
    }
    void relayout()
    {
        place();
        updateGeometry();
    }

    QList<NetworkPicture*> pictures_;
};

// A 16:9 picture cropped to fill with corner radius 10; a muted box of the same size when it fails.
class ContentVideoThumb : public QWidget {
public:
    ContentVideoThumb(const QString& url, QWidget* parent = nullptr) : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        picture_ = new NetworkPicture(url, NetworkPictureFit::cover, NetworkPictureBackdrop::none, true, this);
        constexpr qreal kImageRadius = 10;
        picture_->setCornerRadius(kImageRadius);
        picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
        QObject::connect(picture_, &NetworkPicture::failed, this, [this] { update(); });
    }
    NetworkPicture* picture() const { return picture_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return qRound(width * 9.0 / 16.0); }
    QSize sizeHint() const override { return QSize(320, 180); }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        picture_->setGeometry(rect());
        // Nested layouts do not always ask for the height of a width: hold 16:9 from the width we got.
        const int wanted = heightForWidth(width());
        if (minimumHeight() != wanted)
            setFixedHeight(wanted);
    }
    void paintEvent(QPaintEvent*) override
    {
        if (picture_->state() != NetworkPictureState::failed)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::warmSurfaceMutedClr(this));
        constexpr qreal kEmptyImageRadius = 10;
        p.drawRoundedRect(QRectF(rect()), kEmptyImageRadius, kEmptyImageRadius);
    }

private:
    NetworkPicture* picture_;
};

QVBoxLayout* contentColumn(QWidget* host, QMargins margins, int spacing)
{
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(margins);
    column->setSpacing(spacing);
    return column;
}

} // namespace

ContentMessageCard::ContentMessageCard(QString content, QJsonObject metadata, QDateTime createdAt, QWidget* parent)
    : QWidget(parent), content_(std::move(content)), metadata_(std::move(metadata)), createdAt_(std::move(createdAt))
{
    setObjectName(QStringLiteral("contentMessageCard"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(1, 1, 1, 1);
    layout_->setSpacing(0);
    shadow_ = new ShadowCaster(this);
    shadow_->setShadows(elevationShadows(ElegantElevation::standard), kRadius);
    connect(&ActiveTheme::instance(), &ActiveTheme::changed, this, [this] { rebuild(); });
    rebuild();
}

void ContentMessageCard::setInputs(QString content, QJsonObject metadata, QDateTime createdAt)
{
    content_ = std::move(content);
    metadata_ = std::move(metadata);
    createdAt_ = std::move(createdAt);
    lastToggled_ = -1;
    rebuild();
}

QPainterPath ContentMessageCard::shape() const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    return path;
}

void ContentMessageCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppTheme::warmBorderSubtleClr(this), 1));
    p.setBrush(AppTheme::bgCard(this));
    p.drawPath(shape());
}

void ContentMessageCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

void ContentMessageCard::toggleDecisions()
{
    decisionsOpen_ = !decisionsOpen_;
    lastToggled_ = 0;
    rebuild();
}

void ContentMessageCard::toggleExtended()
{
    extendedOpen_ = !extendedOpen_;
    lastToggled_ = 1;
    rebuild();
}

void ContentMessageCard::toggleWhy()
{
    whyOpen_ = !whyOpen_;
    lastToggled_ = 2;
    rebuild();
}

void ContentMessageCard::rebuild()
{
    model_ = ContentCardModel::from(content_, metadata_, createdAt_);
    if (body_) {
        layout_->removeWidget(body_);
        body_->hide();
        body_->deleteLater();
    }
    auto* body = new QWidget(this);
    body_ = body;
    auto* column = contentColumn(body, QMargins(), 0);

    if (model_.hasHeader())
        column->addWidget(buildHeader());

    // The item itself for a story update, else the message text.
    if (model_.isStoryUpdate()) {
        if (QWidget* zone = buildSourceMaterial())
            column->addWidget(zone);
    } else if (!model_.content.isEmpty()) {
        auto* holder = new QWidget;
        holder->setObjectName(QStringLiteral("contentCardBody"));
        auto* inner = contentColumn(holder, QMargins(kContentPad, OrloSpacing::kMd, kContentPad, OrloSpacing::kMd), 0);
        inner->addWidget(contentMarkdown(model_.content));
        column->addWidget(holder);
    }

    if (const auto lead = model_.leadText()) {
        column->addWidget(new ContentRule);
        auto* holder = new QWidget;
        holder->setObjectName(QStringLiteral("contentCardLead"));
        auto* inner = contentColumn(holder, QMargins(kContentPad, OrloSpacing::kMd, kContentPad, OrloSpacing::kMd), 0);
        inner->addWidget(contentMarkdown(*lead));
        column->addWidget(holder);
    }

    if (model_.showsExtendedSummary())
        column->addWidget(buildSection(QStringLiteral("Extended Summary"), QStringLiteral("Hide extended summary"),
            QStringLiteral("Show extended summary"), extendedOpen_, lastToggled_ == 1 ? !extendedOpen_ : extendedOpen_,
            "contentCardExtended", &ContentMessageCard::toggleExtended));
    if (model_.showsWhyThisMatters())
        column->addWidget(buildSection(QStringLiteral("Why this matters"), QStringLiteral("Hide why this matters"),
            QStringLiteral("Show why this matters"), whyOpen_, lastToggled_ == 2 ? !whyOpen_ : whyOpen_,
            "contentCardWhy", &ContentMessageCard::toggleWhy));

    layout_->addWidget(body);
    body->show();
    lastToggled_ = -1;
    updateGeometry();
}

QWidget* ContentMessageCard::buildHeader()
{
    const bool hasRows = !model_.mandateRows.isEmpty();
    const QString decisionsName = decisionsOpen_
        ? QStringLiteral("Hide matched decisions")
        : QStringLiteral("Show matched decisions (%1)").arg(model_.mandateRows.size());
    QWidget* strip = contentSurface(true, true, hasRows ? std::function<void()>([this] { toggleDecisions(); }) : nullptr);
    strip->setObjectName(QStringLiteral("contentCardHeader"));
    if (hasRows)
        strip->setAccessibleName(decisionsName);
    auto* column = contentColumn(strip, QMargins(kContentPad, 10, kContentPad, 10), 0);
    const QColor darkAccent = AppTheme::color(nullptr, OrloColor::accentDeep);

    if (model_.hasMetaRow()) {
        auto* meta = new QWidget;
        meta->setObjectName(QStringLiteral("contentCardMetaRow"));
        auto* row = new QHBoxLayout(meta);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(OrloSpacing::kSm);
        if (model_.platformIcon) {
            auto* icon = new ContentPlatformIcon(*model_.platformIcon);
            icon->setObjectName(QStringLiteral("contentCardPlatformIcon"));
            row->addWidget(icon);
        }
        if (model_.sourceName) {
            auto* text = new ContentElidedText(*model_.sourceName, contentFont(this, 14, contentSemiBold(this)), darkAccent);
            QWidget* name = text;
            if (const auto url = model_.sourceUrl) {
                text->underline = ColorMath::withAlpha(darkAccent, 0.3);
                name = new ContentLinkText(text, [url] { content_card::launch(*url); });
            }
            name->setObjectName(QStringLiteral("contentCardSourceName"));
            row->addWidget(name, 0);
        }
        if (model_.score) {
            auto* pill = new ContentScorePill(*model_.score);
            pill->setObjectName(QStringLiteral("contentCardScore"));
            row->addWidget(pill);
        }
        if (!model_.dateText.isEmpty()) {
            auto* dot = new ContentElidedText(QStringLiteral("\u00B7"), contentFont(this, 13), AppTheme::warmTextMutedClr(this));
            dot->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            row->addWidget(dot);
            auto* date = new ContentElidedText(model_.dateText, contentFont(this, 13), AppTheme::warmTextMutedClr(this));
            date->setObjectName(QStringLiteral("contentCardDate"));
            date->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            row->addWidget(date, 1);
        } else {
            row->addStretch(1);
        }
        if (hasRows) {
            const qreal was = (lastToggled_ == 0 ? !decisionsOpen_ : decisionsOpen_) ? 0.5 : 0;
            auto* chevron = new ContentChevron(0, was, decisionsOpen_ ? 0.5 : 0, darkAccent);
            chevron->setObjectName(QStringLiteral("contentCardDecisionsChevron"));
            chevron->setAccessibleName(decisionsName);
            row->addWidget(chevron);
        }
        column->addWidget(meta);
    }

    if (hasRows && decisionsOpen_) {
        auto* list = new QWidget;
        list->setObjectName(QStringLiteral("contentCardDecisionList"));
        auto* rows = contentColumn(list, QMargins(0, model_.hasMetaRow() ? OrloSpacing::kMd : 0, 0, 0), kContentRowGap);
        if (model_.hasMetaRow()) {
            rows->addWidget(new ContentRule);
            rows->addSpacing(OrloSpacing::kXxs);
        }
        for (const ContentMandateRow& mandate : model_.mandateRows) {
            auto* line = new QWidget;
            line->setObjectName(QStringLiteral("contentCardDecision"));
            auto* h = new QHBoxLayout(line);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(OrloSpacing::kSm);
            auto* bullet = contentPlainLabel(QStringLiteral("\u2022"), contentFont(this, 14), darkAccent);
            bullet->setWordWrap(false);
            h->addWidget(bullet, 0, Qt::AlignTop);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(OrloSpacing::kXxs);
            texts->addWidget(contentPlainLabel(mandate.title, contentFont(this, 14), AppTheme::warmTextBodyClr(this)));
            if (mandate.reasoning)
                texts->addWidget(contentPlainLabel(*mandate.reasoning, contentFont(this, 13), AppTheme::warmTextMutedClr(this)));
            h->addLayout(texts, 1);
            rows->addWidget(line);
        }
        column->addWidget(list);
    }
    return strip;
}

QWidget* ContentMessageCard::buildSourceMaterial()
{
    const QString platform = model_.effectivePlatform.value_or(QString());
    auto* zone = new QWidget;
    zone->setObjectName(QStringLiteral("contentCardSourceMaterial"));
    auto* column = contentColumn(zone, QMargins(kContentPad, kContentZonePad, kContentPad, kContentZonePad), 0);
    const auto sourceUrl = model_.sourceUrl;

    if (platform == QLatin1String("tweet") && model_.tweetText) {
        auto* quote = new QWidget;
        quote->setObjectName(QStringLiteral("contentCardPostQuote"));
        auto* q = contentColumn(quote, QMargins(), 0);
        if (model_.replyContext) {
            if (const auto reply = content_card::replyContextText(*model_.replyContext)) {
                auto* box = new ContentBox(OrloRadius::kMd);
                box->setObjectName(QStringLiteral("contentCardReplyContext"));
                auto* b = contentColumn(box, QMargins(kContentTightPad, OrloSpacing::kSm, kContentTightPad, OrloSpacing::kSm), 0);
                if (!reply->author.isEmpty()) {
                    b->addWidget(contentPlainLabel(QStringLiteral("Replying to ") + reply->author,
                        contentFont(this, 11, contentSemiBold(this)), AppTheme::warmTextMutedClr(this)));
                    b->addSpacing(OrloSpacing::kXs);
                }
                // At most three lines, the last ending in an ellipsis.
                auto* text = new ContentClampedText(reply->text, contentFont(this, 13), AppTheme::warmTextMutedClr(this), 3);
                text->setObjectName(QStringLiteral("contentCardReplyText"));
                b->addWidget(text);
                q->addWidget(box);
                q->addSpacing(kContentRowGap);
            }
        }
        if (model_.tweetAuthorHandle) {
            auto* pillRow = new QHBoxLayout;
            auto* pill = new ContentBox(OrloRadius::kSm);
            pill->setObjectName(QStringLiteral("contentCardAuthorHandle"));
            auto* p = new QHBoxLayout(pill);
            constexpr int kHandlePaddingV = 3;
            p->setContentsMargins(OrloSpacing::kSm, kHandlePaddingV, OrloSpacing::kSm, kHandlePaddingV);
            auto* handle = contentPlainLabel(*model_.tweetAuthorHandle, contentFont(this, 12, contentSemiBold(this)),
                AppTheme::warmTextMutedClr(this));
            handle->setWordWrap(false);
            p->addWidget(handle);
            pillRow->addWidget(pill);
            pillRow->addStretch(1);
            q->addLayout(pillRow);
            q->addSpacing(OrloSpacing::kSm);
        }
        auto* textRow = new QHBoxLayout;
        textRow->setSpacing(OrloSpacing::kMd);
        textRow->addWidget(new ContentQuoteBar);
        auto* text = contentTallText(*model_.tweetText, this, 15, AppTheme::warmTextBodyClr(this), true);
        text->setObjectName(QStringLiteral("contentCardPostText"));
        textRow->addWidget(text, 1);
        q->addLayout(textRow);
        if (!model_.tweetImages.isEmpty()) {
            q->addSpacing(kContentRowGap);
            q->addWidget(new ContentImageFlow(model_.tweetImages));
        }
        column->addWidget(quote);
        return zone;
    }

    if (platform == QLatin1String("news") && model_.articleHeadline) {
        QWidget* surface = contentSurface(false, false,
            sourceUrl ? std::function<void()>([sourceUrl] { content_card::launch(*sourceUrl); }) : nullptr);
        surface->setObjectName(QStringLiteral("contentCardHeadline"));
        auto* h = contentColumn(surface, QMargins(), 0);
        auto* label = contentPlainLabel(*model_.articleHeadline, contentFont(this, 17, contentSemiBold(this)),
            AppTheme::warmTextNearBlackClr(this));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        h->addWidget(label);
        surface->setAccessibleName(*model_.articleHeadline);
        column->addWidget(surface);
        return zone;
    }

    if (platform == QLatin1String("youtube") && model_.videoTitle) {
        QWidget* surface = contentSurface(false, false,
            sourceUrl ? std::function<void()>([sourceUrl] { content_card::launch(*sourceUrl); }) : nullptr);
        surface->setObjectName(QStringLiteral("contentCardVideo"));
        auto* v = contentColumn(surface, QMargins(), 0);
        if (model_.videoThumbnailUrl) {
            auto* thumb = new ContentVideoThumb(*model_.videoThumbnailUrl);
            thumb->setObjectName(QStringLiteral("contentCardVideoThumb"));
            thumb->setAttribute(Qt::WA_TransparentForMouseEvents);
            v->addWidget(thumb);
            v->addSpacing(kContentRowGap);
        }
        auto* title = contentPlainLabel(*model_.videoTitle, contentFont(this, 16, contentSemiBold(this)),
            AppTheme::warmTextNearBlackClr(this));
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        v->addWidget(title);
        surface->setAccessibleName(*model_.videoTitle);
        column->addWidget(surface);
        return zone;
    }

    const auto firstLine = content_card::firstMeaningfulLine(model_.smartBrevitySummary);
    if (!firstLine) {
        delete zone;
        return nullptr;
    }
    auto* paragraph = contentPlainLabel(*firstLine, contentFont(this, 15, 500), AppTheme::warmTextBodyClr(this));
    paragraph->setObjectName(QStringLiteral("contentCardFirstLine"));
    column->addWidget(paragraph);
    return zone;
}

QWidget* ContentMessageCard::buildSection(const QString& label, const QString& hideName, const QString& showName,
    bool open, bool wasOpen, const char* objectName, void (ContentMessageCard::*toggle)())
{
    auto* section = new QWidget;
    section->setObjectName(QString::fromLatin1(objectName));
    auto* column = contentColumn(section, QMargins(), 0);
    column->addWidget(new ContentRule);

    QWidget* row = contentSurface(true, false, [this, toggle] { (this->*toggle)(); });
    row->setObjectName(QString::fromLatin1(objectName) + QStringLiteral("Row"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(kContentPad - 4, OrloSpacing::kSm, kContentPad, OrloSpacing::kSm);
    h->setSpacing(kContentIconGap);
    auto* chevron = new ContentChevron(-90, wasOpen ? 0.25 : 0, open ? 0.25 : 0, AppTheme::warmTextMutedClr(this));
    chevron->setObjectName(QString::fromLatin1(objectName) + QStringLiteral("Chevron"));
    chevron->setAccessibleName(open ? hideName : showName);
    h->addWidget(chevron);
    auto* text = contentPlainLabel(label, contentFont(this, 13, contentSemiBold(this)), AppTheme::warmTextMutedClr(this));
    text->setWordWrap(false);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    h->addWidget(text, 1);
    row->setAccessibleName(label);
    column->addWidget(row);

    if (open) {
        auto* body = new ContentSurface;
        body->setObjectName(QString::fromLatin1(objectName) + QStringLiteral("Body"));
        body->muted = true;
        auto* inner = contentColumn(body, QMargins(kContentPad, OrloSpacing::kXs, kContentPad, kContentZonePad), 0);
        if (toggle == &ContentMessageCard::toggleExtended)
            inner->addWidget(contentMarkdown(model_.smartBrevitySummary.value_or(QString())));
        else
            inner->addWidget(contentTallText(model_.personalSynthesis.value_or(QString()), this, 14,
                AppTheme::warmTextBodyClr(this), false));
        column->addWidget(body);
    }
    return section;
}
