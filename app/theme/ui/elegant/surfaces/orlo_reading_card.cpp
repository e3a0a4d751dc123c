#include "theme/ui/elegant/surfaces/orlo_reading_card.h"

#include "theme/animated_value.h"
#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "theme/ui/elegant/text/reading_body.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "theme/ui/responsive/width_band.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"
#include "theme/orlo_tokens.h"

#include <QDebug>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

QEasingCurve readingCardEaseInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

// Runs the sheet from a deferred callback, where nobody waits for it: a failure is written to the console.
QCoro::Task<> readingCardRunSheet(QPointer<OrloReadingCard> card)
{
    if (!card)
        co_return;
    try {
        co_await card->openSheet();
    } catch (...) {
        qCWarning(lcUi).noquote() << QStringLiteral("[OrloReadingCard] sheet failed: ") + exceptionText(std::current_exception());
    }
}

} // namespace

// Shows the top `factor` of its content: the content keeps its full height and is clipped from below,
// so the reading grows and shrinks from its top edge.
class OrloReadingCard::Reveal : public QWidget {
public:
    explicit Reveal(QWidget* parent)
        : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    void setContent(QWidget* content)
    {
        delete content_;
        content_ = content;
        if (content_) {
            content_->setParent(this);
            content_->show();
        }
        placeContent();
        updateGeometry();
    }
    QWidget* content() const { return content_; }

    void setFactor(qreal factor)
    {
        factor_ = qBound<qreal>(0, factor, 1);
        updateGeometry();
    }
    qreal factor() const { return factor_; }

    int fullHeight(int width) const
    {
        if (!content_)
            return 0;
        const int h = content_->hasHeightForWidth() ? content_->heightForWidth(width) : -1;
        return h >= 0 ? h : content_->sizeHint().height();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return int(std::ceil(fullHeight(width) * factor_)); }
    QSize sizeHint() const override
    {
        const int w = width() > 0 ? width() : (content_ ? content_->sizeHint().width() : 0);
        return QSize(w, heightForWidth(w));
    }
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void resizeEvent(QResizeEvent*) override { placeContent(); }

private:
    void placeContent()
    {
        if (content_)
            content_->setGeometry(0, 0, width(), fullHeight(width()));
    }

    QPointer<QWidget> content_;
    qreal factor_ = 0;
};

OrloReadingCard::OrloReadingCard(OrloReadingCardParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , column_(new QVBoxLayout(this))
    , reveal_(new Reveal(this))
    , gap_(new QWidget(this))
    , revealValue_(new AnimatedValue(isEffectivelyOpen(params_) ? 1 : 0, kRevealMs, readingCardEaseInOut(), this))
{
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    deck_ = params_.deck;
    if (deck_)
        column_->addWidget(deck_);
    column_->addWidget(reveal_);
    column_->addWidget(gap_);
    reveal_->setFactor(revealValue_->value());
    reveal_->hide();
    gap_->setFixedHeight(gapFor(false));
    connect(revealValue_, &AnimatedValue::changed, this, [this] { reveal_->setFactor(revealValue_->value()); });
}

qreal OrloReadingCard::reveal() const { return revealValue_->value(); }
qreal OrloReadingCard::revealTarget() const { return revealValue_->target(); }
bool OrloReadingCard::isRevealShown() const { return !reveal_->isHidden(); }
int OrloReadingCard::gap() const { return gap_->height() > 0 ? gap_->height() : gap_->minimumHeight(); }

void OrloReadingCard::setParams(OrloReadingCardParams params)
{
    const bool wasOpen = isEffectivelyOpen(params_);
    const bool nowOpen = isEffectivelyOpen(params);
    if (params.deck != deck_) {
        if (deck_)
            deck_->deleteLater(), deck_->hide();
        deck_ = params.deck;
        if (deck_)
            column_->insertWidget(0, deck_);
    }
    params_ = std::move(params);
    if (built_ && wasOpen != nowOpen) {
        expanded_ = ResponsiveUtils::isExpanded(this);
        if (expanded_)
            revealValue_->animateTo(nowOpen ? 1 : 0);
        else if (nowOpen)
            scheduleSheet();
    }
    if (built_)
        build();
}

void OrloReadingCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!built_) {
        built_ = true;
        build();
    }
}

void OrloReadingCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (built_ && ResponsiveUtils::isExpanded(this) != expanded_)
        build();
}

void OrloReadingCard::build()
{
    expanded_ = ResponsiveUtils::isExpanded(this);
    gap_->setFixedHeight(gapFor(expanded_));
    const bool withReading = !params_.readings.isEmpty();
    if (expanded_ && withReading) {
        rebuildBody();
        reveal_->show();
    } else {
        reveal_->hide();
        reveal_->setContent(nullptr);
    }
    if (!expanded_ && isEffectivelyOpen(params_) && !sheetOpen_)
        scheduleNarrowClose();
}

void OrloReadingCard::rebuildBody()
{
    ReadingBodyParams body;
    body.lines = params_.readings;
    if (params_.nextSteps)
        body.nextActions = params_.nextSteps();
    body.compiledAt = params_.compiledAt;
    body.bare = false;
    auto* reading = new ReadingBody(std::move(body));
    body_ = reading;
    // Inside the page's content band: the band caps the width, the page has paid the gutters already.
    auto* holder = new QWidget;
    ContentBandScope::mark(holder);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, OrloSpacing::kXs, 0, OrloSpacing::kLg);
    layout->setSpacing(0);
    layout->addWidget(new WidthBand(reading));
    reveal_->setContent(holder);
}

void OrloReadingCard::scheduleNarrowClose()
{
    if (closePending_)
        return;
    closePending_ = true;
    QTimer::singleShot(0, this, [this] {
        closePending_ = false;
        revealValue_->jumpTo(0);
        if (params_.onClose) {
            const auto close = params_.onClose;
            close();
        }
    });
}

void OrloReadingCard::scheduleSheet()
{
    QTimer::singleShot(0, this, [this] { readingCardRunSheet(QPointer<OrloReadingCard>(this)); });
}

QCoro::Task<> OrloReadingCard::openSheet()
{
    if (sheetOpen_)
        co_return;
    sheetOpen_ = true;
    QPointer<OrloReadingCard> self(this);
    ReadingBodyParams bodyParams;
    bodyParams.lines = params_.readings;
    if (params_.nextSteps)
        bodyParams.nextActions = params_.nextSteps();
    bodyParams.compiledAt = params_.compiledAt;
    bodyParams.bare = true;
    auto* body = new ReadingBody(std::move(bodyParams));
    ElegantSheetOptions options;
    options.scrollable = true;
    std::exception_ptr failure;
    try {
        const std::optional<QVariant> closed = co_await showElegantSheet(body, this, kSheetTitle, options);
        Q_UNUSED(closed)
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        self->sheetOpen_ = false;
    if (failure)
        std::rethrow_exception(failure);
    if (!self)
        co_return;
    if (self->params_.onClose) {
        const auto close = self->params_.onClose;
        close();
    }
}
