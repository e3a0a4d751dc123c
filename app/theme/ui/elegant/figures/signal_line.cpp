#include "theme/ui/elegant/figures/signal_line.h"

#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/figures/figure_text.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <cmath>

namespace {

constexpr qreal kSignalTrackHeight = 16;
constexpr qreal kSignalLineGap = OrloSpacing::kXs;
constexpr qreal kSignalCompactBelow = 340;

QColor signalGroove(const QWidget* context)
{
    return ColorMath::withAlpha(AppTheme::txtPrimary(context), AppTheme::isDark(context) ? 0.22 : 0.14);
}

QColor signalTrackMid(const QWidget* context)
{
    return ColorMath::withAlpha(AppTheme::txtPrimary(context), AppTheme::isDark(context) ? 0.30 : 0.18);
}

TextStyle signalWordStyle(bool compact, bool strong)
{
    return TextStyle { {}, compact ? 13.0 : 14.0, strong ? 600 : 400, 0.2, 1.2, std::nullopt };
}

} // namespace

ToneSide toneSideOf(int score)
{
    if (score < 0)
        return ToneSide::against;
    return score == 0 ? ToneSide::neutral : ToneSide::forward;
}

QColor toneSideColor(const QWidget* context, ToneSide side)
{
    switch (side) {
    case ToneSide::forward:
        return AppTheme::healthUp(context);
    case ToneSide::neutral:
        return AppTheme::txtSecondary(context);
    case ToneSide::against:
        break;
    }
    return AppTheme::errorTextClr(context);
}

std::optional<QString> signalScopeWords(const std::optional<QString>& forYou, const std::optional<QString>& toward)
{
    QStringList words;
    if (toward && !toward->isEmpty())
        words << QStringLiteral("toward ") + *toward;
    if (forYou == QStringLiteral("good"))
        words << QStringLiteral("good for you");
    else if (forYou == QStringLiteral("bad"))
        words << QStringLiteral("bad for you");
    if (words.isEmpty())
        return std::nullopt;
    return words.join(QStringLiteral(" \u00B7 "));
}

namespace SignalTrackGeometry {

qreal toneStopX(int k, qreal width)
{
    return 7 + k * (width - 14) / 4;
}

qreal toneKnobX(int position, qreal width)
{
    return toneStopX(qBound(-2, position, 2) + 2, width);
}

qreal relevanceDividerX(int i, qreal width)
{
    return i * width / 10;
}

QRectF relevanceFill(int score, qreal width)
{
    return QRectF(0, 5, width * qBound(0, score, 10) / 10.0, 6);
}

QRectF pipBar(int i)
{
    return QRectF(i * 5.0, 0, 3, 10);
}

} // namespace SignalTrackGeometry

SignalLine::SignalLine(SignalLineParams params, QWidget* parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setParams(std::move(params));
}

void SignalLine::setParams(SignalLineParams params)
{
    params_ = std::move(params);
    setAccessibleName(accessibilityLabel(params_));
    setHidden(isEmpty());
    updateGeometry();
    update();
}

QString SignalLine::accessibilityLabel(const SignalLineParams& params)
{
    QStringList parts;
    if (params.toneScore) {
        QString tone = params.toneWord;
        if (const auto scope = signalScopeWords(params.forYou, params.toward))
            tone += QStringLiteral(", ") + *scope;
        parts << tone;
    }
    if (params.relevanceScore)
        parts << params.relevanceWord;
    return parts.join(QStringLiteral(", "));
}

QList<SignalLine::Element> SignalLine::buildElements() const
{
    QList<Element> elements;
    if (params_.toneScore) {
        const int score = *params_.toneScore;
        const QColor color = toneSideColor(this, toneSideOf(score));
        elements << Element { ElementKind::toneTrack, {}, color, qBound(-2, score, 2), {} };
        elements << Element { ElementKind::word, params_.toneWord, color, 0, {} };
        if (const auto scope = signalScopeWords(params_.forYou, params_.toward))
            elements << Element { ElementKind::muted, QStringLiteral("\u00B7 ") + *scope, AppTheme::txtSecondary(this), 0, {} };
    }
    if (params_.relevanceScore) {
        const int score = qBound(0, *params_.relevanceScore, 10);
        const QColor color = AppTheme::txtPrimary(this);
        if (!params_.toneScore) {
            elements << Element { ElementKind::relevanceTrack, {}, color, score, {} };
        } else {
            elements << Element { ElementKind::muted, QStringLiteral("\u00B7"), AppTheme::txtSecondary(this), 0, {} };
            elements << Element { ElementKind::relevancePip, {}, color, score, {} };
        }
        elements << Element { ElementKind::word, params_.relevanceWord, color, 0, {} };
    }
    return elements;
}

QSizeF SignalLine::elementSize(const Element& element) const
{
    switch (element.kind) {
    case ElementKind::toneTrack:
    case ElementKind::relevanceTrack:
        return { trackWidth(), kSignalTrackHeight };
    case ElementKind::relevancePip:
        return { SignalTrackGeometry::kPipWidth, 10 };
    case ElementKind::word:
    case ElementKind::muted: {
        const TextStyle style = signalWordStyle(params_.compact, element.kind == ElementKind::word);
        return { std::ceil(FigureText::width(style, element.text)), style.lineHeight() };
    }
    }
    return {};
}

QList<SignalLine::Element> SignalLine::layOut(qreal width, qreal* height) const
{
    QList<Element> elements = buildElements();
    if (elements.isEmpty()) {
        if (height)
            *height = 0;
        return elements;
    }
    const qreal gap = spacing();
    // Flow left to right; a element that does not fit on a started line opens the next one.
    QList<QList<int>> lines { {} };
    qreal x = 0;
    for (int i = 0; i < elements.size(); ++i) {
        const QSizeF size = elementSize(elements[i]);
        const qreal needed = lines.last().isEmpty() ? size.width() : x + gap + size.width();
        if (!lines.last().isEmpty() && needed > width) {
            lines.append(QList<int> {});
            x = size.width();
        } else {
            x = needed;
        }
        lines.last().append(i);
        elements[i].rect.setSize(size);
    }
    qreal y = 0;
    for (const QList<int>& line : lines) {
        qreal lineHeight = 0;
        for (int i : line)
            lineHeight = qMax(lineHeight, elements[i].rect.height());
        qreal left = 0;
        for (int i : line) {
            QRectF& r = elements[i].rect;
            if (width > 0 && r.width() > width && elements[i].kind != ElementKind::toneTrack
                && elements[i].kind != ElementKind::relevanceTrack)
                r.setWidth(width);
            r.moveTopLeft(QPointF(left, y + (lineHeight - r.height()) / 2));
            left += r.width() + gap;
        }
        y += lineHeight + kSignalLineGap;
    }
    if (height)
        *height = y - kSignalLineGap;
    return elements;
}

QSize SignalLine::sizeHint() const
{
    if (isEmpty())
        return { 0, 0 };
    qreal h = 0;
    const QList<Element> elements = layOut(1e6, &h);
    const qreal w = elements.isEmpty() ? 0 : elements.last().rect.right();
    return { qCeil(w), qCeil(h) };
}

QSize SignalLine::minimumSizeHint() const
{
    return { 0, 0 };
}

int SignalLine::heightForWidth(int width) const
{
    qreal h = 0;
    layOut(width, &h);
    return qCeil(h);
}

void SignalLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Element& element : layOut(width()))
        paintElement(painter, element);
}

void SignalLine::paintElement(QPainter& p, const Element& element) const
{
    constexpr qreal kTrackRadius = 3; // half the track's height
    constexpr qreal kPipRadius = 1;
    const QRectF r = element.rect;
    p.save();
    p.translate(r.topLeft());
    p.setPen(Qt::NoPen);
    switch (element.kind) {
    case ElementKind::toneTrack: {
        const qreal w = r.width();
        QLinearGradient gradient(0, 0, w, 0);
        gradient.setColorAt(0, ColorMath::withAlpha(AppTheme::errorTextClr(this), 0.85));
        gradient.setColorAt(0.5, signalTrackMid(this));
        gradient.setColorAt(1, ColorMath::withAlpha(AppTheme::healthUp(this), 0.85));
        p.setBrush(gradient);
        p.drawRoundedRect(QRectF(0, 5, w, 6), kTrackRadius, kTrackRadius);
        const QColor stop = ColorMath::withAlpha(AppTheme::bgCard(this), 0.45);
        for (int k = 0; k < 5; ++k)
            p.fillRect(QRectF(SignalTrackGeometry::toneStopX(k, w) - 1, 3, 2, 10), stop);
        const QPointF centre(SignalTrackGeometry::toneKnobX(element.value, w), 8);
        // The knob: a coloured disc in a card-coloured border, ringed thinly in the colour again.
        p.setBrush(element.color);
        p.drawEllipse(centre, 7.5, 7.5);
        p.setBrush(AppTheme::bgCard(this));
        p.drawEllipse(centre, 7, 7);
        p.setBrush(element.color);
        p.drawEllipse(centre, 4.5, 4.5);
        break;
    }
    case ElementKind::relevanceTrack: {
        const qreal w = r.width();
        QPainterPath groove;
        groove.addRoundedRect(QRectF(0, 5, w, 6), kTrackRadius, kTrackRadius);
        p.setClipPath(groove);
        p.fillRect(QRectF(0, 5, w, 6), signalGroove(this));
        p.fillRect(SignalTrackGeometry::relevanceFill(element.value, w), ColorMath::withAlpha(element.color, 0.85));
        const QColor divider = ColorMath::withAlpha(AppTheme::bgCard(this), 0.6);
        for (int i = 1; i <= 9; ++i)
            p.fillRect(QRectF(SignalTrackGeometry::relevanceDividerX(i, w) - 0.5, 5, 1, 6), divider);
        break;
    }
    case ElementKind::relevancePip:
        for (int i = 0; i < 10; ++i) {
            p.setBrush(i < element.value ? ColorMath::withAlpha(element.color, 0.85) : signalGroove(this));
            p.drawRoundedRect(SignalTrackGeometry::pipBar(i), kPipRadius, kPipRadius);
        }
        break;
    case ElementKind::word:
    case ElementKind::muted: {
        const TextStyle style = signalWordStyle(params_.compact, element.kind == ElementKind::word);
        FigureText::paint(p, QRectF(QPointF(0, 0), r.size()), style, element.color,
                          { FigureText::elided(style, element.text, r.width() + 0.5) });
        break;
    }
    }
    p.restore();
}

SignalLineFor::SignalLineFor(WidgetSignal signal, QWidget* parent)
    : QWidget(parent)
    , signal_(std::move(signal))
    , line_(new SignalLine({}, this))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    refresh();
}

void SignalLineFor::setSignal(WidgetSignal signal)
{
    signal_ = std::move(signal);
    refresh();
}

SignalLineParams SignalLineFor::paramsFor(const WidgetSignal& signal, qreal offeredWidth)
{
    SignalLineParams params;
    if (signal.tone) {
        params.toneScore = signal.tone->score;
        params.toneWord = signal.tone->word;
        params.toward = signal.tone->toward;
        params.forYou = signal.tone->forYou;
    }
    if (signal.relevance) {
        params.relevanceScore = signal.relevance->score;
        params.relevanceWord = signal.relevance->word;
    }
    params.compact = offeredWidth < kSignalCompactBelow;
    return params;
}

void SignalLineFor::refresh()
{
    line_->setParams(paramsFor(signal_, width()));
    line_->setGeometry(rect());
    setAccessibleName(line_->accessibleName());
    setHidden(line_->isEmpty());
    updateGeometry();
}

QSize SignalLineFor::sizeHint() const
{
    SignalLine probe(paramsFor(signal_, 1e6));
    return probe.sizeHint();
}

int SignalLineFor::heightForWidth(int width) const
{
    SignalLine probe(paramsFor(signal_, width));
    return probe.heightForWidth(width);
}

void SignalLineFor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refresh();
}
