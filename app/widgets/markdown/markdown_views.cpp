#include "widgets/markdown/markdown_views.h"

#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/figures/elegant_tone.h"
#include "theme/ui/elegant/media/inline_image.h"
#include "toolkit/clock.h"
#include "widgets/markdown/markdown_highlight.h"
#include "widgets/markdown/markdown_sections.h"

#include <QClipboard>
#include <QEasingCurve>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr char16_t kMdCopyGlyph = 0xE09E;
constexpr char16_t kMdLinkGlyph = 0xE102;
constexpr char16_t kMdExternalGlyph = 0xE0B9;
constexpr char16_t kMdTipGlyph = 0xE10C;

Clock*& mdCodeClock()
{
    static Clock* clock = nullptr;
    return clock;
}

QColor mdAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

void mdRoundedBox(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& border, qreal width)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal half = width / 2;
    QPainterPath path;
    path.addRoundedRect(rect.adjusted(half, half, -half, -half), radius, radius);
    painter.fillPath(path, fill);
    if (width > 0 && border.alpha() > 0)
        painter.strokePath(path, QPen(border, width));
}

} // namespace

MarkdownCopyButton::MarkdownCopyButton(std::function<QString()> text, Clock* clock, QWidget* parent)
    : PressableWidget(parent)
    , text_(std::move(text))
    , clock_(clock ? clock : &Clock::system())
    , fade_(new AnimatedValue(0, 180, QEasingCurve::OutCubic, this))
{
    setObjectName(QStringLiteral("markdownCopyButton"));
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    setCopied(false, true);
    connect(fade_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

void MarkdownCopyButton::trigger()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text_());
    setCopied(true);
    // Each copy starts the wait again.
    reset_ = clock_->singleShot(kCopiedMs, this, [this] { setCopied(false); });
}

void MarkdownCopyButton::setCopied(bool copied, bool force)
{
    if (copied_ == copied && !force)
        return;
    copied_ = copied;
    setAccessibleName(copied ? QStringLiteral("Copied") : QStringLiteral("Copy"));
    setToolTip(accessibleName());
    if (!force)
        fade_->animateTo(copied ? 1 : 0);
    update();
}

void MarkdownCopyButton::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        mdRoundedBox(painter, rect(), 6, mdAlpha(AppTheme::bgCard(this), 0.6), Qt::transparent, 0);
        if (isHovered() || isPressed()) {
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), 6, 6);
            painter.fillPath(path, AppTheme::subtleOverlay(this, isPressed() ? 0.08 : 0.06));
        }
        const QRectF box = QRectF(rect()).adjusted(6, 6, -6, -6);
        const qreal t = fade_->value();
        // The incoming glyph eases out, the outgoing one eases in.
        const qreal check = copied_ ? t : QEasingCurve(QEasingCurve::InCubic).valueForProgress(t);
        if (check < 1) {
            painter.setOpacity(1 - check);
            AppIcons::paintGlyph(painter, box, QChar(kMdCopyGlyph), 15, AppTheme::txtSecondary(this));
        }
        if (check > 0) {
            painter.setOpacity(check);
            AppIcons::paintGlyph(painter, box, QChar(AppIcons::kCheck), 15, AppTheme::txtPrimary(this));
        }
    }
    PressableWidget::paintEvent(event);
}

// ---- text block -----------------------------------------------------------------------------------------

MarkdownTextBlock::MarkdownTextBlock(const MarkdownPiece& piece, MarkdownLinkTap onLink, QWidget* parent)
    : KeyboardLinkLabel(parent)
{
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setOpenExternalLinks(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    connect(this, &QLabel::linkActivated, this, [onLink = std::move(onLink)](const QString& url) {
        if (onLink)
            onLink(url);
    });
    setPiece(piece);
}

void MarkdownTextBlock::setPiece(const MarkdownPiece& piece)
{
    plain_ = piece.plain;
    setText(piece.html);
    Qt::TextInteractionFlags flags = Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse;
    if (piece.html.contains(QLatin1String("<a href=")))
        flags |= Qt::LinksAccessibleByKeyboard;
    setTextInteractionFlags(flags);
    setAccessibleName(plain_);
}

// ---- code block -----------------------------------------------------------------------------------------

void MarkdownCodeBlock::setClock(Clock* clock)
{
    mdCodeClock() = clock;
}

MarkdownCodeBlock::MarkdownCodeBlock(const MarkdownPiece& piece, const MarkdownStyle& style, QWidget* parent)
    : QWidget(parent)
    , style_(style)
{
    setObjectName(QStringLiteral("markdownCodeBlock"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kInset, kInset, kInset, kInset);
    codeLabel_ = new QLabel(this);
    codeLabel_->setTextFormat(Qt::RichText);
    codeLabel_->setWordWrap(true);
    codeLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(codeLabel_);

    header_ = new QWidget(this);
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (style_.paper && !piece.language.isEmpty()) {
        language_ = new QLabel(piece.language.toUpper(), header_);
        QFont font = AppTheme::plainText(12, 400, 1.4).font();
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
        language_->setFont(font);
        QPalette p = language_->palette();
        p.setColor(QPalette::WindowText, AppTheme::txtTertiary(this));
        language_->setPalette(p);
        row->addWidget(language_);
    }
    copy_ = new MarkdownCopyButton([this] { return copyText(); }, mdCodeClock(), header_);
    row->addWidget(copy_);
    header_->adjustSize();
    setPiece(piece);
}

void MarkdownCodeBlock::setPiece(const MarkdownPiece& piece)
{
    code_ = piece.code;
    QString code = code_;
    if (code.endsWith(QLatin1Char('\n')))
        code.chop(1);
    const bool darkHighlight = style_.paper && style_.dark;
    codeLabel_->setText(QStringLiteral("<pre style=\"margin:0;%1\">").arg(markdownCss(style_.codeBlock))
                        + highlightCodeHtml(code, piece.language, darkHighlight) + QStringLiteral("</pre>"));
    codeLabel_->setAccessibleName(code);
    // Room at the top right for the copy row.
    layout()->setContentsMargins(kInset, kInset, kInset + header_->sizeHint().width(), kInset);
}

QString MarkdownCodeBlock::copyText() const
{
    QString text = code_;
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

void MarkdownCodeBlock::placeHeader()
{
    const QSize size = header_->sizeHint();
    header_->setGeometry(width() - 8 - size.width(), 16 - 6, size.width(), size.height());
    header_->raise();
}

void MarkdownCodeBlock::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeHeader();
}

void MarkdownCodeBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    mdRoundedBox(painter, rect(), style_.codeBlockRadius, style_.codeBlockFill, style_.codeBlockBorder, 1);
}

// ---- quotes ----------------------------------------------------------------------------------------------

namespace {
ElegantTone mdToneFor(const QString& tag)
{
    if (tag == QLatin1String("NOTE"))
        return ElegantTone::info;
    if (tag == QLatin1String("TIP"))
        return ElegantTone::success;
    if (tag == QLatin1String("WARNING"))
        return ElegantTone::warning;
    if (tag == QLatin1String("CAUTION"))
        return ElegantTone::critical;
    return ElegantTone::neutral;
}

QChar mdIconFor(const QString& tag)
{
    if (tag == QLatin1String("TIP"))
        return QChar(kMdTipGlyph);
    if (tag == QLatin1String("WARNING") || tag == QLatin1String("CAUTION") || tag == QLatin1String("IMPORTANT"))
        return QChar(AppIcons::kAlert);
    return QChar(AppIcons::kInfo);
}

class MdGlyph : public QWidget {
public:
    MdGlyph(QChar glyph, qreal size, QColor color, QWidget* parent)
        : QWidget(parent), glyph_(glyph), size_(size), color_(std::move(color))
    {
        setFixedSize(qCeil(size), qCeil(size));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        AppIcons::paintGlyph(painter, rect(), glyph_, size_, color_);
    }

private:
    QChar glyph_;
    qreal size_;
    QColor color_;
};
} // namespace

MarkdownQuoteBox::MarkdownQuoteBox(const MarkdownPiece& piece, const MarkdownStyle& style, MarkdownLinkTap onLink, QWidget* parent)
    : QWidget(parent)
    , style_(style)
{
    setObjectName(QStringLiteral("markdownQuote"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    if (style.paper && !piece.admonition.isEmpty()) {
        look_ = Look::admonition;
        tag_ = piece.admonition;
        tone_ = ElegantToneColors::resolve(this, mdToneFor(tag_));
        const QColor text = AppTheme::accentText(this, tone_);
        layout->setContentsMargins(16, 16, 16, 16);
        auto* head = new QHBoxLayout;
        head->setSpacing(8);
        head->addWidget(new MdGlyph(mdIconFor(tag_), 15, text, this));
        auto* label = new QLabel(tag_, this);
        QFont font = AppTheme::plainText(12, 700, 1.3).font();
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
        label->setFont(font);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, text);
        label->setPalette(p);
        head->addWidget(label);
        head->addStretch();
        layout->addLayout(head);
    } else if (style.paper && piece.emojiLead) {
        look_ = Look::emoji;
        layout->setContentsMargins(16, 16, 16, 16);
    } else {
        look_ = Look::plain;
        layout->setContentsMargins(style.paper ? 22 : 14, 2, 0, 2);
    }
    body_ = new MarkdownTextBlock(piece, std::move(onLink), this);
    QPalette p = body_->palette();
    p.setColor(QPalette::WindowText, style.quoteText);
    body_->setPalette(p);
    layout->addWidget(body_);
}

void MarkdownQuoteBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    switch (look_) {
    case Look::admonition:
        mdRoundedBox(painter, rect(), 6, mdAlpha(tone_, style_.dark ? 0.10 : 0.06), mdAlpha(tone_, 0.28), 1);
        break;
    case Look::emoji: {
        const QColor primary = AppTheme::txtPrimary(this);
        mdRoundedBox(painter, rect(), 6, mdAlpha(primary, style_.dark ? 0.08 : 0.05), mdAlpha(primary, 0.2), 1);
        break;
    }
    case Look::plain:
        painter.fillRect(QRectF(0, 0, style_.paper ? 2 : 3, height()), style_.paper ? style_.quoteSide : AppTheme::bdrLight(this));
        break;
    }
}

// ---- rule ------------------------------------------------------------------------------------------------

MarkdownRule::MarkdownRule(bool paper, QWidget* parent)
    : QWidget(parent)
    , paper_(paper)
{
    setObjectName(QStringLiteral("markdownRule"));
    setFixedHeight(paper ? 49 : 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MarkdownRule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The colour is read while painting, so the rule follows the theme.
    painter.setPen(QPen(AppTheme::bdrLight(this), 0.5));
    const qreal y = height() / 2.0;
    painter.drawLine(QPointF(0, y), QPointF(width(), y));
}

// ---- section ---------------------------------------------------------------------------------------------

MarkdownSectionView::MarkdownSectionView(const QString& markdown, MarkdownStyle style, MarkdownLinkTap onLink, QWidget* parent)
    : QWidget(parent)
    , style_(std::move(style))
    , onLink_(std::move(onLink))
{
    setObjectName(QStringLiteral("markdownSection"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(8);
    setMarkdown(markdown);
}

QWidget* MarkdownSectionView::buildView(const MarkdownPiece& piece)
{
    switch (piece.kind) {
    case MarkdownPiece::Kind::code: return new MarkdownCodeBlock(piece, style_, this);
    case MarkdownPiece::Kind::quote: return new MarkdownQuoteBox(piece, style_, onLink_, this);
    case MarkdownPiece::Kind::rule: return new MarkdownRule(style_.paper, this);
    case MarkdownPiece::Kind::image: {
        InlineImageParams params;
        params.src = piece.image.src;
        params.alt = piece.image.alt;
        params.width = piece.image.width;
        params.height = piece.image.height;
        params.maxHeight = style_.imageMaxHeight;
        return new InlineImage(params, this);
    }
    case MarkdownPiece::Kind::text: break;
    }
    return new MarkdownTextBlock(piece, onLink_, this);
}

void MarkdownSectionView::setMarkdown(const QString& markdown)
{
    markdown_ = markdown;
    const QList<MarkdownPiece> next = renderMarkdownPieces(markdown, style_);
    qsizetype same = 0;
    while (same < next.size() && same < pieces_.size() && next[same] == pieces_[same])
        ++same;
    // The first changed block is updated in place when it keeps its kind (the streaming case).
    if (same < next.size() && same < pieces_.size() && next[same].kind == pieces_[same].kind) {
        if (next[same].kind == MarkdownPiece::Kind::text) {
            static_cast<MarkdownTextBlock*>(views_[same])->setPiece(next[same]);
            ++same;
        } else if (next[same].kind == MarkdownPiece::Kind::code && next[same].language == pieces_[same].language) {
            static_cast<MarkdownCodeBlock*>(views_[same])->setPiece(next[same]);
            ++same;
        }
    }
    while (views_.size() > same) {
        QWidget* view = views_.takeLast();
        layout_->removeWidget(view);
        delete view;
    }
    for (qsizetype i = same; i < next.size(); ++i) {
        QWidget* view = buildView(next[i]);
        layout_->addWidget(view);
        views_.append(view);
    }
    pieces_ = next;
    updateGeometry();
}

QString MarkdownSectionView::plainText() const
{
    QStringList parts;
    for (const MarkdownPiece& piece : pieces_) {
        if (piece.kind == MarkdownPiece::Kind::quote && !piece.admonition.isEmpty())
            parts.append(piece.admonition + QLatin1Char('\n') + piece.plain);
        else if (!piece.plain.isEmpty())
            parts.append(piece.plain);
    }
    return parts.join(QStringLiteral("\n\n"));
}

// ---- boxes -----------------------------------------------------------------------------------------------

MarkdownTintBox::MarkdownTintBox(Kind kind, const QString& markdown, const MarkdownStyle& boxStyle, MarkdownLinkTap onLink,
                                 QWidget* parent)
    : QWidget(parent)
    , kind_(kind)
{
    setObjectName(kind == Kind::relevance ? QStringLiteral("markdownRelevanceBox") : QStringLiteral("markdownWhyBox"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 10, 16, 10);
    content_ = new MarkdownSectionView(markdown, boxStyle, std::move(onLink), this);
    outer->addWidget(content_);
    setAccessibleName(content_->plainText());
}

QColor MarkdownTintBox::fill() const
{
    return kind_ == Kind::relevance ? QColor::fromRgba(MarkdownColors::kRelevanceFill) : AppTheme::inkTint(this);
}

QColor MarkdownTintBox::border() const
{
    return kind_ == Kind::relevance ? QColor::fromRgba(MarkdownColors::kRelevanceBorder) : AppTheme::inkHairline(this);
}

void MarkdownTintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    mdRoundedBox(painter, rect(), 8, fill(), border(), 0.5);
}

MarkdownUrlBox::MarkdownUrlBox(QString url, MarkdownLinkTap onLink, QWidget* parent)
    : PressableWidget(parent)
    , url_(std::move(url))
    , onLink_(std::move(onLink))
{
    setObjectName(QStringLiteral("markdownUrlBox"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    QColor secondary = AppTheme::txtSecondary(this);
    row->addWidget(new MdGlyph(QChar(kMdLinkGlyph), 18, mdAlpha(secondary, 0.8), this), 0, Qt::AlignVCenter);
    text_ = new QLabel(shownText(), this);
    text_->setWordWrap(true);
    QFont font = AppTheme::plainText(14, 500).font();
    font.setUnderline(true);
    text_->setFont(font);
    QPalette p = text_->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(MarkdownColors::kLink));
    p.setColor(QPalette::ButtonText, QColor::fromRgba(MarkdownColors::kLink));
    text_->setPalette(p);
    text_->setMaximumHeight(text_->fontMetrics().lineSpacing() * 2 + 2);
    row->addWidget(text_, 1);
    row->addWidget(new MdGlyph(QChar(kMdExternalGlyph), 16, mdAlpha(secondary, 0.6), this), 0, Qt::AlignVCenter);
    setAccessibleName(shownText());
    setToolTip(url_);
}

QString MarkdownUrlBox::shownText() const
{
    return MarkdownLines::formatDisplayUrl(url_);
}

QSize MarkdownUrlBox::sizeHint() const
{
    return layout()->sizeHint();
}

int MarkdownUrlBox::heightForWidth(int width) const
{
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : layout()->sizeHint().height();
}

void MarkdownUrlBox::trigger()
{
    if (onLink_)
        onLink_(url_);
}

void MarkdownUrlBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QColor secondary = AppTheme::txtSecondary(this);
    mdRoundedBox(painter, rect(), 12, mdAlpha(secondary, 0.1), mdAlpha(secondary, 0.2), 1);
    paintPressWash(painter, 12);
    painter.end();
    PressableWidget::paintEvent(event);
}
