#include "theme/ui/elegant/text/linked_text.h"

#include "platform/url_launcher.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"

#include <QAbstractTextDocumentLayout>
#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace {
const QRegularExpression& linkedTextPattern()
{
    static const QRegularExpression pattern(
        QString::fromLatin1(R"re( \((https?://[^\s()]+)\)|https?://[^\s<>()"']+[^\s<>()"'.,;:!?])re"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}
} // namespace

LinkedText::LinkedText(const QString& text, std::optional<TextStyle> style, QWidget* parent)
    : QWidget(parent)
    , text_(text)
    , style_(std::move(style))
    , document_(std::make_unique<QTextDocument>())
    , tooltip_(new ElegantDelayedTooltip(this, [this](QPoint at) { return linkAt(at); }))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMouseTracking(true);
    rebuild();
    connect(&ActiveTheme::instance(), &ActiveTheme::changed, this, [this] {
        rebuild();
        update();
    });
}

LinkedText::~LinkedText() = default;

void LinkedText::setText(const QString& text)
{
    text_ = text;
    rebuild();
    updateGeometry();
    update();
}

QList<LinkedTextPiece> LinkedText::piecesOf(const QString& text)
{
    QList<LinkedTextPiece> pieces;
    qsizetype at = 0;
    auto it = linkedTextPattern().globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        if (match.capturedStart() > at)
            pieces.append({text.mid(at, match.capturedStart() - at), std::nullopt});
        if (match.capturedStart(1) >= 0) {
            const QString address = match.captured(1);
            pieces.append({QStringLiteral(" "), std::nullopt});
            pieces.append({linkLabel(address), address});
        } else {
            const QString address = match.captured(0);
            pieces.append({linkLabel(address), address});
        }
        at = match.capturedEnd();
    }
    if (at < text.size())
        pieces.append({text.mid(at), std::nullopt});
    return pieces;
}

QString LinkedText::linkLabel(const QString& address)
{
    QString name = address;
    if (const auto url = parseWebAddress(address); url && !url->host().isEmpty()) {
        name = url->host();
        if (name.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
            name = name.mid(4);
    }
    return name + QStringLiteral(" \u2197");
}

TextStyle LinkedText::effectiveStyle() const
{
    TextStyle style = style_.value_or(AppTheme::bodyMedium());
    if (!style.color)
        style.color = AppTheme::txtPrimary(this);
    return style;
}

void LinkedText::rebuild() const
{
    const TextStyle style = effectiveStyle();
    document_->clear();
    document_->setDocumentMargin(0);
    document_->setDefaultFont(style.font());
    QTextCursor cursor(document_.get());
    QTextBlockFormat block;
    if (style.height)
        block.setLineHeight(*style.height * 100, QTextBlockFormat::ProportionalHeight);
    cursor.setBlockFormat(block);
    QTextCharFormat plain;
    plain.setFont(style.font());
    plain.setForeground(*style.color);
    QTextCharFormat link = plain;
    link.setFontUnderline(true);
    link.setUnderlineColor(AppTheme::txtSecondary(this));
    link.setAnchor(true);
    for (const auto& piece : piecesOf(text_)) {
        if (piece.url) {
            link.setAnchorHref(*piece.url);
            cursor.insertText(piece.text, link);
        } else {
            cursor.insertText(piece.text, plain);
        }
    }
    document_->setTextWidth(width() > 0 ? width() : -1);
}

QString LinkedText::linkAt(QPoint position) const
{
    return document_->documentLayout()->anchorAt(position);
}

QSize LinkedText::sizeHint() const
{
    const auto copy = std::unique_ptr<QTextDocument>(document_->clone());
    copy->setTextWidth(-1);
    const QSizeF natural = copy->size();
    return QSize(int(std::ceil(natural.width())), int(std::ceil(natural.height())));
}

QSize LinkedText::minimumSizeHint() const { return QSize(0, heightForWidth(std::max(1, width()))); }

int LinkedText::heightForWidth(int width) const
{
    const auto copy = std::unique_ptr<QTextDocument>(document_->clone());
    copy->setTextWidth(width);
    return int(std::ceil(copy->size().height()));
}

bool LinkedText::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::FontChange) {
        rebuild();
        updateGeometry();
    }
    return QWidget::event(event);
}

void LinkedText::resizeEvent(QResizeEvent*) { document_->setTextWidth(width()); }

void LinkedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, *effectiveStyle().color);
    document_->documentLayout()->draw(&painter, context);
}

void LinkedText::mouseMoveEvent(QMouseEvent* event)
{
    if (linkAt(event->position().toPoint()).isEmpty())
        unsetCursor();
    else
        setCursor(Qt::PointingHandCursor);
    QWidget::mouseMoveEvent(event);
}

void LinkedText::mousePressEvent(QMouseEvent* event)
{
    pressedLink_ = event->button() == Qt::LeftButton ? linkAt(event->position().toPoint()) : QString();
    if (pressedLink_.isEmpty())
        QWidget::mousePressEvent(event);
}

void LinkedText::mouseReleaseEvent(QMouseEvent* event)
{
    const QString pressed = std::exchange(pressedLink_, QString());
    if (pressed.isEmpty() || event->button() != Qt::LeftButton || linkAt(event->position().toPoint()) != pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const auto url = parseWebAddress(pressed);
    if (!url)
        return;
    try {
        if (!UrlLauncher::open(*url))
            qCDebug(lcUi).noquote() << "[LinkedText] could not open" << pressed;
    } catch (...) {
        qCDebug(lcUi).noquote() << "[LinkedText] could not open" << pressed << exceptionText(std::current_exception());
    }
}
