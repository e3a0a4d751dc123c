#include "widgets/chat/live_suggestion_strip.h"

#include "services/chat/chat_service.h"
#include "theme/app_theme.h"
#include "toolkit/frame_scheduler.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kSuggestionFadeWidth = 28;
constexpr int kSuggestionRowHeight = 44;
constexpr int kSuggestionPillHeight = 36;

QFont suggestionPillFont() { return AppTheme::bodyMedium().withSize(14).withWeight(500).font(); }

// The two edge gradients over the row; they take no pointer input.
class SuggestionFadeOverlay : public QWidget {
public:
    explicit SuggestionFadeOverlay(SuggestionChipRow* row)
        : QWidget(row)
        , row_(row)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor ground = AppTheme::bg(this);
        QColor clear = ground;
        clear.setAlpha(0);
        if (row_->fades().left) {
            QLinearGradient gradient(0, 0, kSuggestionFadeWidth, 0);
            gradient.setColorAt(0, ground);
            gradient.setColorAt(1, clear);
            painter.fillRect(QRect(0, 0, kSuggestionFadeWidth, height()), gradient);
        }
        if (row_->fades().right) {
            QLinearGradient gradient(width(), 0, width() - kSuggestionFadeWidth, 0);
            gradient.setColorAt(0, ground);
            gradient.setColorAt(1, clear);
            painter.fillRect(QRect(width() - kSuggestionFadeWidth, 0, kSuggestionFadeWidth, height()), gradient);
        }
    }

private:
    SuggestionChipRow* row_;
};

} // namespace

SuggestionChipPill::SuggestionChipPill(SuggestionChip chip, std::function<void(const QString&)> onSelected, QWidget* parent)
    : PressableWidget(parent)
    , chip_(std::move(chip))
    , onSelected_(std::move(onSelected))
{
    setObjectName(QStringLiteral("suggestionChip"));
    setAccessibleName(chip_.label);
    setText(chip_.label);
    setFixedSize(sizeHint());
}

QSize SuggestionChipPill::sizeHint() const
{
    const QFontMetrics metrics(suggestionPillFont());
    return QSize(metrics.horizontalAdvance(chip_.label) + 2 * 16, kSuggestionPillHeight);
}

void SuggestionChipPill::trigger()
{
    if (onSelected_)
        onSelected_(chip_.prompt);
}

void SuggestionChipPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 1, -0.5, -1.5);
    const qreal radius = std::min<qreal>(22, box.height() / 2);
    QColor shadow = AppTheme::txtPrimary(this);
    shadow.setAlphaF(0.04f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawRoundedRect(box.translated(0, 1), radius, radius);
    painter.setBrush(isHovered() || isPressed() ? AppTheme::hoverSurface(this) : AppTheme::bgCard(this));
    painter.setPen(QPen(AppTheme::warmBorderSubtleClr(this), 0.5));
    painter.drawRoundedRect(box, radius, radius);
    painter.setFont(suggestionPillFont());
    painter.setPen(AppTheme::warmTextNearBlackClr(this));
    painter.drawText(box, Qt::AlignCenter, chip_.label);
}

SuggestionChipRow::Fades SuggestionChipRow::fadesFor(qreal offset, qreal minimum, qreal maximum)
{
    const bool scrollable = maximum > minimum;
    const bool atStart = offset <= minimum + 0.5;
    const bool atEnd = offset >= maximum - 0.5;
    return { scrollable && !atStart, scrollable && !atEnd };
}

SuggestionChipRow::SuggestionChipRow(QList<SuggestionChip> chips, std::function<void(const QString&)> onSelected, QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("suggestionChipRow"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    setFixedHeight(kSuggestionRowHeight);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->setSpacing(8);
    for (const SuggestionChip& chip : chips) {
        auto* pill = new SuggestionChipPill(chip, onSelected);
        pills_.append(pill);
        layout->addWidget(pill, 0, Qt::AlignVCenter);
    }
    content->setFixedHeight(kSuggestionRowHeight);
    content->adjustSize();
    content->setFixedSize(content->sizeHint().width(), kSuggestionRowHeight);
    setWidget(content);
    overlay_ = new SuggestionFadeOverlay(this);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &SuggestionChipRow::updateFades);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &SuggestionChipRow::updateFades);
    QPointer<SuggestionChipRow> self(this);
    FrameScheduler::afterFrame(this, [self] {
        if (self)
            self->updateFades();
    });
}

void SuggestionChipRow::updateFades()
{
    const QScrollBar* bar = horizontalScrollBar();
    const Fades next = fadesFor(bar->value(), bar->minimum(), bar->maximum());
    if (next == fades_)
        return;
    fades_ = next;
    overlay_->update();
}

void SuggestionChipRow::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    overlay_->setGeometry(viewport()->geometry());
    overlay_->raise();
    updateFades();
}

QList<SuggestionChip> SuggestionStrip::resolveChips(const ChatService& chat)
{
    const QList<Message> messages = chat.messages();
    if (messages.isEmpty() || messages.constLast().role() != QLatin1String("assistant"))
        return {};
    QList<SuggestionChip> chips;
    for (const QString& prompt : messages.constLast().suggestedPrompts()) {
        if (chips.size() == kMaxChips)
            break;
        chips.append({ prompt, prompt });
    }
    return chips;
}

SuggestionStrip::SuggestionStrip(QList<SuggestionChip> chips, std::function<void(const QString&)> onSelected, bool divider, QWidget* parent)
    : QWidget(parent)
    , divider_(divider)
{
    setObjectName(QStringLiteral("suggestionStrip"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (chips.isEmpty()) {
        setFixedHeight(0);
        return;
    }
    if (divider_)
        layout->addSpacing(1 + 12);
    row_ = new SuggestionChipRow(std::move(chips), std::move(onSelected));
    layout->addWidget(row_);
}

void SuggestionStrip::paintEvent(QPaintEvent*)
{
    if (!divider_ || !row_)
        return;
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), 1), AppTheme::bdrMedium(this));
    QColor shadow = AppTheme::txtPrimary(this);
    shadow.setAlphaF(0.03f);
    painter.fillRect(QRect(0, 1, width(), 2), shadow);
}

LiveSuggestionStrip::LiveSuggestionStrip(ChatService* chat, std::function<void(const QString&)> onSelected, QWidget* parent)
    : QWidget(parent)
    , chat_(chat)
    , onSelected_(std::move(onSelected))
{
    setObjectName(QStringLiteral("liveSuggestionStrip"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (chat_)
        connect(chat_, &ChangeNotifier::changed, this, &LiveSuggestionStrip::rebuild);
    rebuild();
}

void LiveSuggestionStrip::rebuild()
{
    QList<SuggestionChip> chips;
    if (chat_ && !chat_->isLoading() && !chat_->isSending() && !chat_->isStreaming())
        chips = SuggestionStrip::resolveChips(*chat_);
    if (chips == shown_ && (strip_ || chips.isEmpty()))
        return;
    shown_ = chips;
    if (strip_) {
        strip_->hide();
        strip_->deleteLater();
        strip_ = nullptr;
    }
    if (!chips.isEmpty()) {
        strip_ = new SuggestionStrip(chips, onSelected_, false);
        layout()->addWidget(strip_);
    }
    updateGeometry();
}
