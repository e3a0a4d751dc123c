#include "widgets/reasoning/reasoning_box.h"

#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/color_math.h"
#include "theme/pressable_widget.h"
#include "theme/shimmer_text.h"
#include "widgets/markdown/unified_markdown_widget.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGraphicsEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTextDocument>
#include <QTextEdit>
#include <QSet>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

struct ReasoningBoxState {
    bool initialised = false;
    bool wasLive = false;
    bool expanded = false;
    std::optional<qint64> elapsedStartMs;
    QSet<QString> openRows;
    QSet<QString> entered;
};

namespace {

constexpr char16_t kRbChevronDown = 0xE06D;
constexpr char16_t kRbChevronUp = 0xE070;

using RbColor = std::function<QColor(const QWidget*)>;

RbColor rbTone(QColor (*token)(const QWidget*), qreal alpha = 1.0)
{
    return [token, alpha](const QWidget* w) { return ColorMath::withAlpha(token(w), token(w).alphaF() * alpha); };
}

TextStyle rbSmallStyle()
{
    TextStyle style = AppTheme::plainText(12, 400, 1.4);
    style.letterSpacing = 0;
    return style;
}

QFont rbMonoFont()
{
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    return mono;
}

QHash<QString, std::weak_ptr<ReasoningBoxState>>& rbStates()
{
    static QHash<QString, std::weak_ptr<ReasoningBoxState>> states;
    return states;
}

std::shared_ptr<ReasoningBoxState> rbStateFor(const QString& messageId)
{
    if (messageId.isEmpty())
        return std::make_shared<ReasoningBoxState>();
    auto& states = rbStates();
    if (auto existing = states.value(messageId).lock())
        return existing;
    // Forget the expired entries now and then so the table stays small.
    for (auto it = states.begin(); it != states.end();)
        it = it->expired() ? states.erase(it) : std::next(it);
    auto state = std::make_shared<ReasoningBoxState>();
    states.insert(messageId, state);
    return state;
}

// Text cut to `maxLines` lines with an ellipsis on the last.
class RbText : public QWidget {
public:
    RbText(QString text, QFont font, qreal lineHeight, int maxLines, RbColor color)
        : text_(std::move(text))
        , font_(std::move(font))
        , lineHeight_(lineHeight)
        , maxLines_(maxLines)
        , color_(std::move(color))
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setText(const QString& text)
    {
        if (text == text_)
            return;
        text_ = text;
        updateGeometry();
        update();
    }
    const QString& text() const { return text_; }
    QSize minimumSizeHint() const override { return QSize(0, qCeil(lineHeight_)); }
    QSize sizeHint() const override
    {
        return QSize(qCeil(QFontMetricsF(font_).horizontalAdvance(text_)) + 2, qCeil(lineHeight_));
    }
    bool hasHeightForWidth() const override { return maxLines_ > 1; }
    int heightForWidth(int width) const override { return qCeil(std::max<qsizetype>(1, lines(width).size()) * lineHeight_); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(font_);
        p.setPen(color_(this));
        const QStringList shown = lines(width());
        const QFontMetricsF metrics(font_);
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const qreal top = i * lineHeight_ + (lineHeight_ - metrics.height()) / 2;
            p.drawText(QPointF(0, top + metrics.ascent()), shown.at(i));
        }
    }

private:
    QStringList lines(int width) const
    {
        const QFontMetricsF metrics(font_);
        if (maxLines_ <= 1)
            return { metrics.elidedText(text_, Qt::ElideRight, width) };
        QTextLayout layout(text_, font_);
        QStringList out;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(1, width));
            out << text_.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        if (out.size() > maxLines_) {
            const QString rest = out.mid(maxLines_ - 1).join(QString()).trimmed();
            out = out.mid(0, maxLines_ - 1);
            out << metrics.elidedText(rest, Qt::ElideRight, width);
        }
        return out;
    }

    QString text_;
    QFont font_;
    qreal lineHeight_;
    int maxLines_;
    RbColor color_;
};

// One glyph of the icon font in a fixed square.
class RbGlyph : public QWidget {
public:
    RbGlyph(QChar glyph, int pixelSize, int box, RbColor color)
        : glyph_(glyph)
        , pixelSize_(pixelSize)
        , color_(std::move(color))
    {
        setFixedSize(box, box);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setGlyph(QChar glyph)
    {
        glyph_ = glyph;
        update();
    }
    QChar glyph() const { return glyph_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        AppIcons::paintGlyph(p, QRectF(rect()), glyph_, pixelSize_, color_(this));
    }

private:
    QChar glyph_;
    int pixelSize_;
    RbColor color_;
};

CircularLoader* rbRing(QWidget* context)
{
    CircularLoaderParams params;
    params.size = 10;
    params.strokeWidth = 1.2;
    params.color = ColorMath::withAlpha(AppTheme::warmTextMutedClr(context), 0.5);
    params.trackColor = QColor(Qt::transparent);
    auto* ring = new CircularLoader(params);
    ring->setObjectName(QStringLiteral("reasoningRing"));
    ring->setFixedSize(10, 10);
    ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    return ring;
}

// A step's status: a spinning ring while in flight (nothing once settled), the close glyph for an error,
// the check glyph otherwise.
QWidget* rbStatusGlyph(const std::optional<QString>& status, bool settled, QWidget* context)
{
    const bool inFlight = !status || *status == QLatin1String("executing");
    if (inFlight) {
        if (!settled)
            return rbRing(context);
        auto* empty = new QWidget;
        empty->setObjectName(QStringLiteral("reasoningStatusEmpty"));
        empty->setFixedSize(10, 10);
        return empty;
    }
    const bool error = *status == QLatin1String("error");
    auto* glyph = new RbGlyph(QChar(error ? AppIcons::kClose : AppIcons::kCheck), 11, 11,
                              error ? rbTone(&AppTheme::warmTextMutedClr, 0.5) : rbTone(&AppTheme::warmTextMutedClr));
    glyph->setObjectName(error ? QStringLiteral("reasoningStatusError") : QStringLiteral("reasoningStatusDone"));
    return glyph;
}

// Draws its source faded and shifted down: the entrance of a row.
class RbEntranceEffect : public QGraphicsEffect {
public:
    void setProgress(qreal progress)
    {
        progress_ = progress;
        update();
    }

protected:
    void draw(QPainter* painter) override
    {
        painter->save();
        painter->setOpacity(painter->opacity() * progress_);
        const QRectF bounds = boundingRectFor(sourceBoundingRect(Qt::LogicalCoordinates));
        painter->translate(0, (1.0 - progress_) * 0.3 * bounds.height());
        drawSource(painter);
        painter->restore();
    }

private:
    qreal progress_ = 0;
};

// Holds one child and shows it growing from the top left (height and opacity) or shrinking away.
class RbReveal : public QWidget {
public:
    RbReveal(int durationMs, int topGap)
        : topGap_(topGap)
        , motion_(new AnimatedValue(0, durationMs, QEasingCurve::OutCubic, this))
        , fade_(new QGraphicsOpacityEffect(this))
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        fade_->setOpacity(0);
        setGraphicsEffect(fade_);
        setFixedHeight(0);
        QObject::connect(motion_, &AnimatedValue::changed, this, [this] { relayout(); });
        QObject::connect(motion_, &AnimatedValue::finished, this, [this] {
            if (motion_->value() <= 0 && child_) {
                delete child_;
                child_ = nullptr;
            }
            // Fully open: no effect in the way of the child's own painting.
            fade_->setEnabled(motion_->value() < 1);
            relayout();
        });
    }
    // Shows `child` (replacing any); animates when `animate`.
    void open(QWidget* child, bool animate)
    {
        delete child_;
        child_ = child;
        child_->setParent(this);
        child_->show();
        fade_->setEnabled(true);
        if (animate)
            motion_->animateTo(1);
        else {
            motion_->jumpTo(1);
            fade_->setEnabled(false);
        }
        relayout();
    }
    void close(bool animate)
    {
        fade_->setEnabled(true);
        if (animate && child_)
            motion_->animateTo(0);
        else {
            motion_->jumpTo(0);
            delete child_;
            child_ = nullptr;
        }
        relayout();
    }
    QWidget* child() const { return child_; }
    bool isOpening() const { return motion_->target() > 0; }
    void relayout()
    {
        const qreal t = motion_->value();
        fade_->setOpacity(t);
        const int full = child_ ? childHeight(width()) : 0;
        if (child_)
            child_->setGeometry(0, topGap_, width(), full - topGap_);
        const int height = qRound(t * full);
        if (height != this->height() || minimumHeight() != height)
            setFixedHeight(height);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (event->size().width() != event->oldSize().width())
            relayout();
    }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            relayout();
        return QWidget::event(event);
    }

private:
    int childHeight(int width) const
    {
        if (!child_)
            return 0;
        int inner = child_->hasHeightForWidth() ? child_->heightForWidth(width) : -1;
        if (inner < 0)
            inner = child_->sizeHint().height();
        return inner + topGap_;
    }

    int topGap_;
    AnimatedValue* motion_;
    QGraphicsOpacityEffect* fade_;
    QPointer<QWidget> child_;
};

// A row's line or the box's line: text, optional trailing widgets and a chevron; taps flip the part it
// opens when it can be opened.
class RbLine : public PressableWidget {
public:
    struct Params {
        QString text;
        RbColor color;
        bool shimmer = false;
        int maxLines = 1;
        bool opens = false;
        int chevronSize = 12;
        qreal chevronAlpha = 1;
        int chevronGap = 6;
        QWidget* trailing = nullptr;
        int trailingGap = 6;
        int topInset = 0;
        std::function<bool()> isOpen;
        std::function<void()> toggle;
    };

    explicit RbLine(Params params)
        : params_(std::move(params))
    {
        setObjectName(QStringLiteral("reasoningLine"));
        setFocusPolicy(params_.opens ? Qt::TabFocus : Qt::NoFocus);
        setCursor(params_.opens ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, params_.topInset, 0, 0);
        row->setSpacing(0);
        const TextStyle style = rbSmallStyle();
        if (params_.shimmer) {
            TextStyle shimmerStyle = style;
            shimmerStyle.color = params_.color(nullptr);
            shimmer_ = new ShimmerText({ params_.text, shimmerStyle, params_.maxLines, true });
            shimmer_->setObjectName(QStringLiteral("reasoningShimmer"));
            shimmer_->setAttribute(Qt::WA_TransparentForMouseEvents);
            shimmer_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            shimmer_->setMinimumWidth(0);
            row->addWidget(shimmer_, 0, Qt::AlignTop);
        } else {
            text_ = new RbText(params_.text, style.font(), style.lineHeight(), params_.maxLines, params_.color);
            text_->setObjectName(QStringLiteral("reasoningText"));
            row->addWidget(text_, 0, Qt::AlignTop);
        }
        if (params_.trailing) {
            row->addSpacing(params_.trailingGap);
            row->addWidget(params_.trailing, 0, Qt::AlignVCenter);
        }
        if (params_.opens) {
            row->addSpacing(params_.trailing ? 4 : params_.chevronGap);
            chevron_ = new RbGlyph(QChar(kRbChevronDown), params_.chevronSize, params_.chevronSize,
                                   rbTone(&AppTheme::warmTextMutedClr, params_.chevronAlpha));
            chevron_->setObjectName(QStringLiteral("reasoningChevron"));
            row->addWidget(chevron_, 0, Qt::AlignVCenter);
        }
        row->addStretch(1);
        setAccessibleName(params_.text);
        syncChevron();
    }

    void setText(const QString& text)
    {
        params_.text = text;
        setAccessibleName(text);
        if (text_)
            text_->setText(text);
        if (shimmer_) {
            ShimmerTextParams p = shimmer_->params();
            p.text = text;
            shimmer_->setParams(p);
        }
    }
    QString text() const { return params_.text; }
    void syncChevron()
    {
        if (chevron_)
            chevron_->setGlyph(QChar(params_.isOpen && params_.isOpen() ? kRbChevronUp : kRbChevronDown));
    }

protected:
    bool acceptsPress() const override { return params_.opens; }
    void trigger() override
    {
        if (params_.toggle)
            params_.toggle();
        syncChevron();
    }
    void paintEvent(QPaintEvent* event) override
    {
        if (params_.opens) {
            QPainter p(this);
            paintPressWash(p, 4);
        }
        PressableWidget::paintEvent(event);
    }

private:
    Params params_;
    RbText* text_ = nullptr;
    ShimmerText* shimmer_ = nullptr;
    RbGlyph* chevron_ = nullptr;
};

// The frame of every row: glyph on a rail with a connector, then the content.
class RbRowShell : public QWidget {
public:
    RbRowShell(const QString& key, const QString& iconKey, bool connector, bool animateIn, QWidget* content)
        : glyph_(ReasoningBox::glyphFor(iconKey))
        , connector_(connector)
    {
        setObjectName(QStringLiteral("reasoningRow"));
        setProperty("rowKey", key);
        setProperty("iconKey", iconKey);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 2, 0, 2);
        row->setSpacing(8);
        auto* rail = new QWidget;
        rail->setObjectName(QStringLiteral("reasoningRail"));
        rail->setFixedSize(16, connector ? 24 : 16);
        rail->installEventFilter(this);
        rail_ = rail;
        row->addWidget(rail, 0, Qt::AlignTop);
        row->addWidget(content, 1, Qt::AlignTop);
        if (animateIn) {
            auto* effect = new RbEntranceEffect;
            setGraphicsEffect(effect);
            auto* motion = new AnimatedValue(0, ReasoningBox::kRowMotionMs, QEasingCurve::OutCubic, this);
            QObject::connect(motion, &AnimatedValue::changed, this, [effect, motion] { effect->setProgress(motion->value()); });
            QObject::connect(motion, &AnimatedValue::finished, this, [this] { setGraphicsEffect(nullptr); });
            motion->animateTo(1);
            setProperty("animatingIn", true);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == rail_ && event->type() == QEvent::Paint) {
            QPainter p(rail_);
            p.setRenderHint(QPainter::Antialiasing);
            AppIcons::paintGlyph(p, QRectF(0, 0, 16, 16), glyph_, 13,
                                 ColorMath::withAlpha(AppTheme::warmTextMutedClr(this), 0.45));
            if (connector_) {
                p.setRenderHint(QPainter::Antialiasing, false);
                p.fillRect(QRect(7, 16, 1, 8), ColorMath::withAlpha(AppTheme::warmBorderSubtleClr(this), 0.5));
            }
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    QChar glyph_;
    bool connector_;
    QWidget* rail_ = nullptr;
};

// A line on top and what it opens below, keeping its open state in the box's state under its key.
class RbOpenableRow : public QWidget {
public:
    RbOpenableRow(std::shared_ptr<ReasoningBoxState> state, QString key)
        : state_(std::move(state))
        , key_(std::move(key))
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        column_ = new QVBoxLayout(this);
        column_->setContentsMargins(0, 0, 0, 0);
        column_->setSpacing(0);
    }
    bool isOpen() const { return state_->openRows.contains(key_); }
    void finish(RbLine::Params params, int gap, std::function<QWidget*()> build)
    {
        build_ = std::move(build);
        params.isOpen = [this] { return isOpen(); };
        params.toggle = [this] { flip(); };
        line_ = new RbLine(std::move(params));
        column_->addWidget(line_);
        reveal_ = new RbReveal(ReasoningBox::kRowMotionMs, gap);
        reveal_->setObjectName(QStringLiteral("reasoningRowDetails"));
        column_->addWidget(reveal_);
        if (isOpen())
            reveal_->open(build_(), false);
    }

private:
    void flip()
    {
        if (isOpen()) {
            state_->openRows.remove(key_);
            reveal_->close(true);
        } else {
            state_->openRows.insert(key_);
            reveal_->open(build_(), true);
        }
    }

    std::shared_ptr<ReasoningBoxState> state_;
    QString key_;
    QVBoxLayout* column_;
    RbLine* line_ = nullptr;
    RbReveal* reveal_ = nullptr;
    std::function<QWidget*()> build_;
};

QLabel* rbPlainText(const QString& text, qreal size, qreal lineHeight, RbColor color)
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The line height goes in through a stylesheet-free path: plain text at the given size.
    QFont font = AppTheme::plainText(size, 400, lineHeight).font();
    label->setFont(font);
    label->setText(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color(nullptr));
    label->setPalette(palette);
    return label;
}

// The digest's text: monospaced, selectable and copyable (the text menu), at most 90 px tall and
// scrolling beyond.
class RbDigestText : public QTextEdit {
public:
    static constexpr int kMaxHeight = 90;

    explicit RbDigestText(const QString& text)
    {
        setObjectName(QStringLiteral("reasoningDigestText"));
        setReadOnly(true);
        setFrameShape(QFrame::NoFrame);
        setLineWrapMode(QTextEdit::WidgetWidth);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFont(rbMonoFont());
        document()->setDocumentMargin(0);
        viewport()->setAutoFillBackground(false);
        setAttribute(Qt::WA_TranslucentBackground);
        setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
        QPalette palette = this->palette();
        palette.setColor(QPalette::Text, AppTheme::warmTextBodyClr(nullptr));
        setPalette(palette);
        setPlainText(text);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        std::unique_ptr<QTextDocument> copy(document()->clone());
        copy->setDefaultFont(font());
        copy->setTextWidth(std::max(1, width));
        return std::min(kMaxHeight, qCeil(copy->size().height()) + 1);
    }
    QSize sizeHint() const override { return QSize(200, heightForWidth(width() > 0 ? width() : 200)); }
    QSize minimumSizeHint() const override { return QSize(0, 0); }
};

QWidget* rbDigestLine(const QString& label, const QString& text)
{
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("reasoningDigestLine"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 4);
    column->setSpacing(2);
    TextStyle labelStyle = AppTheme::plainText(10, 600);
    labelStyle.letterSpacing = 0.4;
    auto* title = new RbText(label, labelStyle.font(), labelStyle.lineHeight(), 1, rbTone(&AppTheme::warmTextMutedClr, 0.7));
    title->setObjectName(QStringLiteral("reasoningDigestLabel"));
    column->addWidget(title);
    column->addWidget(new RbDigestText(text));
    return section;
}

// The details of a step: request, result, duration and the sources it read, on a muted rounded box.
class RbDigestBlock : public QWidget {
public:
    RbDigestBlock(const ThinkingStep& step, bool settled)
    {
        setObjectName(QStringLiteral("reasoningDigest"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 8, 8, 8);
        column->setSpacing(0);
        if (step.argsDigest && !step.argsDigest->isEmpty())
            column->addWidget(rbDigestLine(QStringLiteral("Request"), *step.argsDigest));
        if (step.resultDigest && !step.resultDigest->isEmpty())
            column->addWidget(rbDigestLine(QStringLiteral("Result"), *step.resultDigest));
        if (step.durationMs) {
            const TextStyle style = AppTheme::plainText(10.5, 400);
            auto* took = new RbText(QStringLiteral("Took ") + reasoning::formatDurationMs(*step.durationMs), style.font(), style.lineHeight(), 1,
                                    rbTone(&AppTheme::warmTextMutedClr, 0.6));
            took->setObjectName(QStringLiteral("reasoningDigestTook"));
            if (column->count() > 0)
                column->addSpacing(2);
            column->addWidget(took);
        }
        if (!step.progressSources.isEmpty()) {
            if (column->count() > 0)
                column->addSpacing(4);
            for (const QJsonObject& source : step.progressSources) {
                auto* line = new QWidget;
                line->setObjectName(QStringLiteral("reasoningDigestSource"));
                auto* row = new QHBoxLayout(line);
                row->setContentsMargins(0, 0, 0, 2);
                row->setSpacing(4);
                const reasoning::SourceState state = reasoning::sourceState(source);
                const std::optional<QString> status = state == reasoning::SourceState::inProgress ? std::nullopt
                    : state == reasoning::SourceState::failed                                     ? std::optional<QString>(QStringLiteral("error"))
                                                                                                  : std::optional<QString>(QStringLiteral("ok"));
                auto* square = new QWidget;
                square->setFixedSize(12, 12);
                auto* centre = new QHBoxLayout(square);
                centre->setContentsMargins(0, 0, 0, 0);
                centre->addWidget(rbStatusGlyph(status, settled, this), 0, Qt::AlignCenter);
                row->addWidget(square, 0, Qt::AlignVCenter);
                QFont mono = rbMonoFont();
                auto* text = new RbText(reasoning::sourceLineText(source), mono, 11 * 1.4, 1,
                                        state == reasoning::SourceState::failed ? rbTone(&AppTheme::warmTextMutedClr, 0.6)
                                                                                : rbTone(&AppTheme::warmTextBodyClr));
                row->addWidget(text, 1);
                column->addWidget(line);
            }
        }
        empty_ = column->count() == 0;
        if (empty_)
            setFixedHeight(0);
    }
    bool hasHeightForWidth() const override { return !empty_; }
    int heightForWidth(int width) const override
    {
        if (empty_)
            return 0;
        const int height = layout()->totalHeightForWidth(width);
        return height >= 0 ? height : layout()->totalSizeHint().height();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (empty_)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ColorMath::withAlpha(AppTheme::warmSurfaceMutedClr(this), 0.6));
        p.drawRoundedRect(QRectF(rect()), 6, 6);
    }

private:
    bool empty_ = false;
};

QWidget* rbStepRow(const ThinkingStep& step, bool settled, const std::shared_ptr<ReasoningBoxState>& state, const QString& key)
{
    auto* row = new RbOpenableRow(state, key);
    row->setObjectName(QStringLiteral("reasoningStepRow"));
    RbLine::Params params;
    params.text = step.message;
    params.color = rbTone(&AppTheme::warmTextMutedClr);
    params.opens = reasoning::stepHasDigest(step);
    params.chevronSize = 11;
    params.chevronAlpha = 0.5;
    params.trailing = rbStatusGlyph(step.status, settled, row);
    params.topInset = 1;
    row->finish(std::move(params), 6, [step, settled] { return new RbDigestBlock(step, settled); });
    return row;
}

QWidget* rbBatchRow(const QList<ThinkingStep>& steps, bool settled, const std::shared_ptr<ReasoningBoxState>& state, const QString& key)
{
    bool running = false;
    if (!settled) {
        for (const ThinkingStep& step : steps)
            running = running || reasoning::stepIsInFlight(step);
    }
    auto* row = new RbOpenableRow(state, key);
    row->setObjectName(QStringLiteral("reasoningBatchRow"));
    RbLine::Params params;
    params.text = running ? reasoning::liveBatchLabel(steps) : reasoning::settledBatchLabel(steps);
    params.color = rbTone(&AppTheme::warmTextMutedClr);
    params.opens = true;
    params.chevronSize = 12;
    params.chevronAlpha = 0.6;
    params.trailing = running ? rbRing(row) : nullptr;
    params.topInset = 1;
    row->finish(std::move(params), 6, [steps, settled, state, key] {
        auto* list = new QWidget;
        list->setObjectName(QStringLiteral("reasoningBatchChildren"));
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        QSet<QString> seen;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const ThinkingStep& step = steps.at(i);
            QString childKey = key + QStringLiteral("/child_") + step.toolCallId.value_or(step.message);
            while (seen.contains(childKey))
                childKey += QLatin1Char('+');
            seen.insert(childKey);
            column->addWidget(new RbRowShell(childKey, reasoning::stepIconKey(step), i + 1 < steps.size(), false,
                                             rbStepRow(step, settled, state, childKey)));
        }
        return list;
    });
    return row;
}

QWidget* rbReasoningRow(const QString& text, bool live, const std::shared_ptr<ReasoningBoxState>& state, const QString& key)
{
    auto* row = new RbOpenableRow(state, key);
    row->setObjectName(QStringLiteral("reasoningThoughtRow"));
    RbLine::Params params;
    params.text = reasoning::firstLine(text);
    params.color = rbTone(&AppTheme::warmTextMutedClr);
    params.opens = true;
    params.chevronSize = 12;
    params.chevronAlpha = 0.6;
    params.topInset = 1;
    row->finish(std::move(params), 6, [text, live]() -> QWidget* {
        QWidget* body = nullptr;
        if (live) {
            body = rbPlainText(text, 12.5, 1.45, rbTone(&AppTheme::warmTextMutedClr));
        } else {
            UnifiedMarkdownOptions options;
            options.variant = MarkdownWidgetVariant::reasoning;
            options.padding = QMargins();
            options.textColor = AppTheme::warmTextMutedClr(nullptr);
            options.paper = false;
            body = new UnifiedMarkdownWidget(text, options);
        }
        body->setObjectName(live ? QStringLiteral("reasoningPlainText") : QStringLiteral("reasoningMarkdown"));
        return body;
    });
    return row;
}

QWidget* rbSourceLogRow(const QString& text, bool shimmer)
{
    const TextStyle style = rbSmallStyle();
    QWidget* body = nullptr;
    if (shimmer) {
        TextStyle shimmerStyle = style;
        shimmerStyle.color = AppTheme::warmTextMutedClr(nullptr);
        auto* moving = new ShimmerText({ text, shimmerStyle, 2, true });
        moving->setObjectName(QStringLiteral("reasoningShimmer"));
        body = moving;
    } else {
        auto* still = new RbText(text, style.font(), style.lineHeight(), 2, rbTone(&AppTheme::warmTextMutedClr));
        still->setObjectName(QStringLiteral("reasoningText"));
        body = still;
    }
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("reasoningSourceRow"));
    holder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 1, 0, 0);
    column->addWidget(body);
    return holder;
}

} // namespace

QChar ReasoningBox::glyphFor(const QString& iconKey)
{
    static const QHash<QString, char16_t> glyphs {
        { QStringLiteral("thinking"), 0xE412 }, { QStringLiteral("search"), 0xE151 },  { QStringLiteral("social"), 0xE0EF },
        { QStringLiteral("profile"), 0xE461 },  { QStringLiteral("team"), 0xE1A4 },    { QStringLiteral("post"), 0xE152 },
        { QStringLiteral("calendar"), 0xE063 }, { QStringLiteral("analytics"), 0xE2A3 }, { QStringLiteral("task"), 0xE4C3 },
        { QStringLiteral("contact"), 0xE116 },  { QStringLiteral("news"), 0xE348 },    { QStringLiteral("settings"), 0xE154 },
        { QStringLiteral("brand"), 0xE1DD },    { QStringLiteral("font"), 0xE198 },    { QStringLiteral("photo"), 0xE0F6 },
        { QStringLiteral("layout"), 0xE207 },   { QStringLiteral("deck"), 0xE4AE },    { QStringLiteral("measure"), 0xE14B },
        { QStringLiteral("text"), 0xE538 },
    };
    return QChar(glyphs.value(iconKey, 0xE154));
}

ReasoningBox::ReasoningBox(ReasoningViewInputs inputs, Clock* clock, QWidget* parent)
    : QWidget(parent)
    , inputs_(std::move(inputs))
    , clock_(clock ? clock : &Clock::system())
    , state_(rbStateFor(inputs_.messageId))
{
    setObjectName(QStringLiteral("reasoningBox"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 8);
    column_->setSpacing(0);
    panelHost_ = new RbReveal(kPanelMotionMs, 8);
    panelHost_->setObjectName(QStringLiteral("reasoningPanelHost"));

    const bool live = inputs_.isLive();
    if (!state_->initialised) {
        state_->initialised = true;
        state_->wasLive = live;
        if (live)
            startElapsed();
    } else {
        const bool wasLive = state_->wasLive;
        state_->wasLive = live;
        if (live && !wasLive)
            startElapsed();
        else if (!live && wasLive) {
            stopElapsed();
            state_->expanded = false;
            state_->openRows.clear();
        } else if (live) {
            // The same live phase seen by a rebuilt view: the count goes on from where it began.
            if (!state_->elapsedStartMs)
                state_->elapsedStartMs = clock_->elapsedMs();
            ticker_ = clock_->periodic(kTickMs, this, [this] { refreshLine(); });
        }
    }
    rebuild();
}

ReasoningBox::~ReasoningBox() = default;

void ReasoningBox::setInputs(ReasoningViewInputs inputs)
{
    const bool wasLive = inputs_.isLive();
    inputs_ = std::move(inputs);
    const bool live = inputs_.isLive();
    state_->wasLive = live;
    if (live && !wasLive)
        startElapsed();
    else if (!live && wasLive) {
        stopElapsed();
        state_->expanded = false;
        state_->openRows.clear();
    }
    rebuild();
}

void ReasoningBox::startElapsed()
{
    state_->elapsedStartMs = clock_->elapsedMs();
    ticker_.stop();
    ticker_ = clock_->periodic(kTickMs, this, [this] {
        if (isVisible())
            refreshLine();
    });
}

void ReasoningBox::stopElapsed()
{
    ticker_.stop();
    state_->elapsedStartMs.reset();
}

std::optional<qint64> ReasoningBox::elapsedMs() const
{
    if (!state_->elapsedStartMs)
        return std::nullopt;
    return clock_->elapsedMs() - *state_->elapsedStartMs;
}

QString ReasoningBox::lineText() const { return reasoning::boxLine(inputs_, elapsedMs()); }

bool ReasoningBox::isExpanded() const { return state_->expanded; }

void ReasoningBox::toggleExpanded()
{
    if (!reasoning::lineOpens(inputs_))
        return;
    state_->expanded = !state_->expanded;
    if (state_->expanded) {
        rebuildPanel();
    } else {
        // Rows leave the list: their open state and entrance go with them.
        state_->openRows.clear();
        state_->entered.clear();
        static_cast<RbReveal*>(panelHost_)->close(true);
    }
    if (auto* line = static_cast<RbLine*>(line_))
        line->syncChevron();
}

QStringList ReasoningBox::rowKeys() const
{
    QStringList keys;
    if (!panel_)
        return keys;
    for (QWidget* row : panel_->findChildren<QWidget*>(QStringLiteral("reasoningRow"), Qt::FindDirectChildrenOnly))
        keys << row->property("rowKey").toString();
    return keys;
}

void ReasoningBox::rebuild()
{
    if (line_) {
        column_->removeWidget(line_);
        delete line_;
        line_ = nullptr;
    }
    const reasoning::BoxShape shape = reasoning::boxShape(inputs_);
    if (shape == reasoning::BoxShape::nothing) {
        static_cast<RbReveal*>(panelHost_)->close(false);
        panelHost_->hide();
        column_->setContentsMargins(0, 0, 0, 0);
        setFixedHeight(0);
        return;
    }
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    column_->setContentsMargins(0, 0, 0, 8);
    RbLine::Params params;
    params.text = lineText();
    params.color = rbTone(&AppTheme::txtTertiary);
    params.shimmer = inputs_.isLive();
    params.opens = reasoning::lineOpens(inputs_);
    params.chevronSize = 14;
    params.isOpen = [this] { return state_->expanded; };
    params.toggle = [this] { toggleExpanded(); };
    auto* line = new RbLine(std::move(params));
    line->setObjectName(QStringLiteral("reasoningBoxLine"));
    line->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    line_ = line;
    column_->insertWidget(0, line_, 0, Qt::AlignLeft);
    if (column_->indexOf(panelHost_) < 0)
        column_->addWidget(panelHost_);
    panelHost_->show();
    if (state_->expanded && reasoning::lineOpens(inputs_))
        rebuildPanel();
    else
        static_cast<RbReveal*>(panelHost_)->close(false);
}

void ReasoningBox::refreshLine()
{
    if (auto* line = static_cast<RbLine*>(line_))
        line->setText(lineText());
}

void ReasoningBox::rebuildPanel()
{
    auto* reveal = static_cast<RbReveal*>(panelHost_);
    const bool animate = !reveal->child() || !reveal->isOpening();
    const bool live = inputs_.isLive();
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("reasoningPanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    for (const reasoning::TimelineRow& row : reasoning::timelineRows(inputs_)) {
        QWidget* content = nullptr;
        switch (row.kind) {
        case reasoning::EntryKind::reasoning:
            content = rbReasoningRow(row.text, live, state_, row.key);
            break;
        case reasoning::EntryKind::soloStep:
            content = rbStepRow(row.step, !live, state_, row.key);
            break;
        case reasoning::EntryKind::batch:
            content = rbBatchRow(row.steps, !live, state_, row.key);
            break;
        case reasoning::EntryKind::sourceLog:
            content = rbSourceLogRow(row.text, row.shimmer);
            break;
        }
        const bool enter = row.animatesIn && !state_->entered.contains(row.key);
        state_->entered.insert(row.key);
        auto* shell = new RbRowShell(row.key, row.iconKey, row.connector, enter, content);
        shell->setParent(panel);
        column->addWidget(shell);
    }
    panel_ = panel;
    reveal->open(panel, animate);
}

QSize ReasoningBox::sizeHint() const
{
    if (reasoning::boxShape(inputs_) == reasoning::BoxShape::nothing)
        return QSize(0, 0);
    return QWidget::sizeHint();
}
