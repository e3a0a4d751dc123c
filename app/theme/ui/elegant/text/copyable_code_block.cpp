#include "theme/ui/elegant/text/copyable_code_block.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/themed_scroll_bars.h"
#include "theme/ui/elegant/buttons/elegant_button_accessible.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "toolkit/clock.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr char16_t kCodeCopyGlyph = 0xE09E;
constexpr char16_t kCodeCheckGlyph = AppIcons::kCheck;

Clock*& codeBlockClock()
{
    static Clock* clock = nullptr;
    return clock;
}

TextStyle codeButtonStyle()
{
    return AppTheme::bodyMedium().withSize(14).withWeight(600).withLetterSpacing(0.2).withHeight(1.4);
}

// The code itself: monospace 12 at line height 1.4 in the primary ink, never wrapped.
class CodeBlockText : public QLabel {
public:
    explicit CodeBlockText(const QString& code)
        : QLabel(code)
    {
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(12);
        setFont(mono);
        setTextFormat(Qt::PlainText);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        constexpr int kCodeInset = 14;
        setContentsMargins(kCodeInset, kCodeInset, kCodeInset, OrloSpacing::kXs);
        refresh();
        connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, [this] { refresh(); });
    }

private:
    void refresh()
    {
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, AppTheme::txtPrimary(this));
        setPalette(pal);
    }
};

} // namespace

void CopyableCodeBlock::setClock(Clock* clock)
{
    codeBlockClock() = clock;
}

CopyableCodeBlock::CopyableCodeBlock(QString code, QString label, QString copiedLabel, QWidget* parent)
    : QWidget(parent)
    , code_(std::move(code))
    , copiedLabel_(std::move(copiedLabel))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    constexpr int kCaptionGap = 6;
    column->setSpacing(kCaptionGap);
    auto* caption = new ThemedLabel(
        label, [](const QWidget*) { return AppTheme::bodySmall().withSize(12).withWeight(300).withLetterSpacing(0.6).withHeight(1.4); },
        &AppTheme::txtSecondary);
    column->addWidget(caption);

    ElegantCardParams cardParams;
    cardParams.padding = QMargins();
    cardParams.radius = OrloRadius::kSm;
    auto* card = new ElegantCard(cardParams);
    auto* inside = new QWidget;
    auto* insideLayout = new QVBoxLayout(inside);
    insideLayout->setContentsMargins(0, 0, 0, 0);
    insideLayout->setSpacing(0);

    area_ = new QScrollArea;
    area_->setFrameShape(QFrame::NoFrame);
    area_->setWidgetResizable(false);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->viewport()->setAutoFillBackground(false);
    ThemedScrollBars::follow(area_);
    auto* text = new CodeBlockText(code_);
    text->adjustSize();
    area_->setWidget(text);
    text->setAutoFillBackground(false); // the card shows through
    area_->setFixedHeight(qMin(kMaxCodeHeight, text->sizeHint().height() + 2));
    insideLayout->addWidget(area_);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(OrloSpacing::kSm, 0, OrloSpacing::kSm, OrloSpacing::kSm);
    buttonRow->addStretch(1);
    button_ = new CopyableCodeButton(this);
    buttonRow->addWidget(button_);
    insideLayout->addLayout(buttonRow);
    card->setChild(inside);
    column->addWidget(card);
}

QString CopyableCodeBlock::buttonText() const
{
    return copied_ ? copiedLabel_ : QStringLiteral("Copy");
}

void CopyableCodeBlock::copy()
{
    QGuiApplication::clipboard()->setText(code_);
    copied_ = true;
    button_->updateGeometry();
    button_->update();
    Clock& clock = codeBlockClock() ? *codeBlockClock() : Clock::system();
    // Each press clears the state 2 s after itself, whatever later presses did.
    clock.callAfter(kCopiedMs, this, [this] {
        copied_ = false;
        button_->updateGeometry();
        button_->update();
    });
}

CopyableCodeButton::CopyableCodeButton(CopyableCodeBlock* owner)
    : PressableWidget(nullptr)
    , owner_(owner)
{
    ElegantButtonAccessible::install();
    setProperty("elegantEnabled", true);
    setAccessibleName(QStringLiteral("Copy"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void CopyableCodeButton::activate()
{
    owner_->copy();
}

QSize CopyableCodeButton::sizeHint() const
{
    const TextStyle style = codeButtonStyle();
    const QFontMetricsF fm(style.font());
    return { int(std::ceil(16 + 8 + fm.horizontalAdvance(owner_->buttonText()) + 16)), 36 };
}

void CopyableCodeButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool copied = owner_->isCopied();
    const QColor ink = copied ? AppTheme::txtPrimary(this) : AppTheme::txtSecondary(this);
    const qreal glyphTop = (height() - 16) / 2.0;
    AppIcons::paintGlyph(p, QRectF(8, glyphTop, 16, 16), QChar(copied ? kCodeCheckGlyph : kCodeCopyGlyph), 16, ink);
    const TextStyle style = codeButtonStyle();
    p.setFont(style.font());
    p.setPen(ink);
    p.drawText(QRectF(32, 0, width() - 32, height()), Qt::AlignVCenter | Qt::AlignLeft, owner_->buttonText());
}
