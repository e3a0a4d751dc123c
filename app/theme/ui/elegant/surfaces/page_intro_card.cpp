#include "theme/ui/elegant/surfaces/page_intro_card.h"
#include "toolkit/log_categories.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/buttons/elegant_button_accessible.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "toolkit/preferences.h"
#include "utils/exception_text.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kIntroPadLeft = OrloSpacing::kXl;
constexpr qreal kIntroPadTop = OrloSpacing::kMd;
constexpr qreal kIntroPadRight = OrloSpacing::kSm;
constexpr qreal kIntroPadBottom = OrloSpacing::kMd;
constexpr qreal kIntroGlyphSize = 16;
constexpr qreal kIntroGlyphGap = OrloSpacing::kMd;
constexpr qreal kIntroRuleHeight = 32;
constexpr qreal kIntroRuleSpace = OrloSpacing::kXl;
constexpr qreal kIntroDismissGap = OrloSpacing::kMd;
constexpr qreal kIntroNarrowGap = OrloSpacing::kSm;
// A wide card gives its title stack at most this share of the row, so the description keeps room.
constexpr qreal kIntroTitleShare = 0.4;

TextStyle introKickerStyle()
{
    return AppTheme::bodySmall().withSize(11).withWeight(400).withHeight(1.1);
}

TextStyle introTitleStyle(bool withKicker)
{
    if (withKicker)
        return AppTheme::labelMedium().withSize(16).withWeight(600).withLetterSpacing(0.6).withHeight(1.1);
    return AppTheme::labelMedium().withSize(14).withWeight(600).withHeight(1.25);
}

TextStyle introDescriptionStyle()
{
    return AppTheme::bodySmall();
}

TextStyle introExampleStyle()
{
    return AppTheme::bodySmall().withHeight(1.35);
}

QString introTrimmed(const std::optional<QString>& text)
{
    return text ? text->trimmed() : QString();
}

class PreferencesIntroFlagStore : public PageIntroFlagStore {
public:
    std::optional<bool> read(const QString& key) override { return Preferences::instance().boolValue(key); }
    void write(const QString& key, bool value) override { Preferences::instance().setBool(key, value); }
};

std::shared_ptr<PageIntroFlagStore>& introInstalledStore()
{
    static std::shared_ptr<PageIntroFlagStore> store;
    return store;
}

} // namespace

PageIntroFlagStore& PageIntroFlagStore::current()
{
    static PreferencesIntroFlagStore preferences;
    if (auto& installed = introInstalledStore())
        return *installed;
    return preferences;
}

void PageIntroFlagStore::install(std::shared_ptr<PageIntroFlagStore> store)
{
    introInstalledStore() = std::move(store);
}

PageIntroCard::PageIntroCard(PageIntroCardParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , dismissButton_(new PageIntroDismissButton([this] { dismiss(); }, this))
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(params_.title);
    readFlag();
}

QString PageIntroCard::dismissedPrefsKey(const QString& id)
{
    return QStringLiteral("pageIntroCard.dismissed.") + id;
}

QString PageIntroCard::seenPrefsKey(const QString& id)
{
    return QStringLiteral("pageIntroCard.seen.") + id;
}

void PageIntroCard::readFlag()
{
    try {
        dismissed_ = PageIntroFlagStore::current().read(dismissedPrefsKey(params_.id)).value_or(false);
    } catch (...) {
        // A store that cannot be read shows the card.
        dismissed_ = false;
    }
    apply();
}

void PageIntroCard::apply()
{
    if (!isShowingCard())
        setVisible(false);
    updateGeometry();
    update();
}

void PageIntroCard::dismiss()
{
    if (dismissed_ == true)
        return;
    dismissed_ = true;
    apply();
    try {
        PageIntroFlagStore::current().write(dismissedPrefsKey(params_.id), true);
    } catch (...) {
        // Hidden for this visit only; the card shows again when the page is next opened.
        qCDebug(lcUi).noquote() << QStringLiteral("[PageIntroCard] dismissal not saved: ") + exceptionText(std::current_exception());
    }
}

bool PageIntroCard::hasKicker() const
{
    return !introTrimmed(params_.kicker).isEmpty();
}

bool PageIntroCard::hasExample() const
{
    return !introTrimmed(params_.example).isEmpty();
}

bool PageIntroCard::expanded() const
{
    return ResponsiveUtils::isExpanded(this);
}

PageIntroCard::Layout PageIntroCard::layOut(qreal width, bool wide) const
{
    Layout out;
    const bool kicker = hasKicker();
    const TextStyle kickerStyle = introKickerStyle();
    const TextStyle titleStyle = introTitleStyle(kicker);
    const TextStyle descriptionStyle = introDescriptionStyle();
    const TextStyle exampleStyle = introExampleStyle();
    const QString title = kicker ? params_.title.toUpper() : params_.title;
    const QString example = hasExample() ? QStringLiteral("e.g., ") + introTrimmed(params_.example) : QString();
    const qreal inner = qMax<qreal>(0, width - kIntroPadLeft - kIntroPadRight);
    const qreal dismiss = PageIntroDismissButton::kSize;

    auto stackFor = [&](qreal stackWidth) {
        out.kickerLines = kicker ? QStringList { FigureText::elided(kickerStyle, introTrimmed(params_.kicker), stackWidth) }
                                 : QStringList {};
        out.titleLines = kicker ? QStringList { FigureText::elided(titleStyle, title, stackWidth) }
                                : FigureText::lines(titleStyle, title, stackWidth, 2);
        qreal h = out.titleLines.size() * titleStyle.lineHeight();
        if (kicker)
            h += out.kickerLines.size() * kickerStyle.lineHeight() + 4;
        return h;
    };
    auto descriptionFor = [&](qreal blockWidth) {
        out.descriptionLines = FigureText::lines(descriptionStyle, params_.description, blockWidth);
        out.exampleLines = example.isEmpty() ? QStringList {} : FigureText::lines(exampleStyle, example, blockWidth);
        qreal h = out.descriptionLines.size() * descriptionStyle.lineHeight();
        if (!out.exampleLines.isEmpty())
            h += 2 + out.exampleLines.size() * exampleStyle.lineHeight();
        return h;
    };

    const qreal left = kIntroPadLeft;
    const qreal top = kIntroPadTop;
    qreal bandHeight = 0;
    if (wide) {
        qreal natural = FigureText::width(titleStyle, title);
        if (kicker)
            natural = qMax(natural, FigureText::width(kickerStyle, introTrimmed(params_.kicker)));
        const qreal stackWidth = std::ceil(qMin(natural, inner * kIntroTitleShare));
        const qreal stackHeight = stackFor(stackWidth);
        const qreal descLeft = left + kIntroGlyphSize + kIntroGlyphGap + stackWidth + 2 * kIntroRuleSpace + 1;
        const qreal descWidth = qMax<qreal>(0, left + inner - dismiss - kIntroDismissGap - descLeft);
        const qreal descHeight = descriptionFor(descWidth);
        const qreal row = std::max({ stackHeight, descHeight, kIntroRuleHeight, qreal(dismiss), kIntroGlyphSize });
        auto centred = [&](qreal x, qreal w, qreal h) { return QRectF(x, top + (row - h) / 2, w, h); };
        out.glyph = centred(left, kIntroGlyphSize, kIntroGlyphSize);
        out.titleStack = centred(left + kIntroGlyphSize + kIntroGlyphGap, stackWidth, stackHeight);
        out.rule = centred(out.titleStack.right() + kIntroRuleSpace, 1, kIntroRuleHeight);
        out.description = centred(descLeft, descWidth, descHeight);
        out.dismiss = centred(left + inner - dismiss, dismiss, dismiss);
        bandHeight = top + row + kIntroPadBottom;
    } else {
        const qreal stackWidth = qMax<qreal>(0, inner - kIntroGlyphSize - kIntroGlyphGap - kIntroDismissGap - dismiss);
        const qreal stackHeight = stackFor(stackWidth);
        const qreal row = std::max({ stackHeight, qreal(dismiss), kIntroGlyphSize });
        auto centred = [&](qreal x, qreal w, qreal h) { return QRectF(x, top + (row - h) / 2, w, h); };
        out.glyph = centred(left, kIntroGlyphSize, kIntroGlyphSize);
        out.titleStack = centred(left + kIntroGlyphSize + kIntroGlyphGap, stackWidth, stackHeight);
        out.dismiss = centred(left + inner - dismiss, dismiss, dismiss);
        const qreal descHeight = descriptionFor(inner);
        out.description = QRectF(left, top + row + kIntroNarrowGap, inner, descHeight);
        bandHeight = out.description.bottom() + kIntroPadBottom;
    }
    bandHeight = std::ceil(bandHeight);
    out.band = QRectF(0, 0, width, bandHeight);
    out.height = bandHeight + kGapBelow;
    return out;
}

int PageIntroCard::heightForWidth(int width) const
{
    if (!isShowingCard())
        return 0;
    return int(std::ceil(layOut(width, expanded()).height));
}

QSize PageIntroCard::sizeHint() const
{
    if (!isShowingCard())
        return { 0, 0 };
    const int w = qMax(width(), 320);
    return { w, heightForWidth(w) };
}

QSize PageIntroCard::minimumSizeHint() const
{
    return { 0, 0 };
}

void PageIntroCard::resizeEvent(QResizeEvent*)
{
    dismissButton_->setGeometry(layOut(width(), expanded()).dismiss.toAlignedRect());
}

bool PageIntroCard::event(QEvent* event)
{
    // The window may cross the wide/narrow line without this card's own width changing.
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
        updateGeometry();
    return QWidget::event(event);
}

void PageIntroCard::paintEvent(QPaintEvent*)
{
    if (!isShowingCard())
        return;
    const Layout layout = layOut(width(), expanded());
    dismissButton_->setGeometry(layout.dismiss.toAlignedRect());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor border = AppTheme::sidebarBorderColor(this);
    p.fillRect(layout.band, AppTheme::sidebarBackground(this));
    p.fillRect(QRectF(layout.band.left(), layout.band.bottom() - 1, layout.band.width(), 1), border);

    AppIcons::paintGlyph(p, layout.glyph, QChar(kLeadGlyph), kIntroGlyphSize, AppTheme::accent());

    const bool kicker = hasKicker();
    qreal y = layout.titleStack.top();
    if (kicker) {
        const TextStyle style = introKickerStyle();
        FigureText::paint(p, QRectF(layout.titleStack.left(), y, layout.titleStack.width(), style.lineHeight()), style,
                          AppTheme::txtTertiary(this), layout.kickerLines);
        y += layout.kickerLines.size() * style.lineHeight() + 4;
    }
    const TextStyle titleStyle = introTitleStyle(kicker);
    FigureText::paint(p, QRectF(layout.titleStack.left(), y, layout.titleStack.width(), layout.titleStack.bottom() - y),
                      titleStyle, AppTheme::txtPrimary(this), layout.titleLines);

    if (!layout.rule.isEmpty())
        p.fillRect(layout.rule, ColorMath::withAlpha(border, 0.6));

    const TextStyle descriptionStyle = introDescriptionStyle();
    FigureText::paint(p, layout.description, descriptionStyle, AppTheme::txtSecondary(this), layout.descriptionLines);
    if (!layout.exampleLines.isEmpty()) {
        const qreal exampleTop = layout.description.top() + layout.descriptionLines.size() * descriptionStyle.lineHeight() + 2;
        const TextStyle exampleStyle = introExampleStyle();
        const QFont italic = [&] {
            QFont f = exampleStyle.font();
            f.setItalic(true);
            return f;
        }();
        const QFontMetricsF fm(italic);
        p.setFont(italic);
        p.setPen(AppTheme::txtTertiary(this));
        const qreal lh = exampleStyle.lineHeight();
        for (int i = 0; i < layout.exampleLines.size(); ++i) {
            const qreal lineTop = exampleTop + i * lh;
            p.drawText(QPointF(layout.description.left(), lineTop + (lh - fm.ascent() - fm.descent()) / 2 + fm.ascent()),
                       layout.exampleLines[i]);
        }
    }
}

PageIntroDismissButton::PageIntroDismissButton(std::function<void()> onPressed, QWidget* parent)
    : PressableWidget(parent)
    , onPressed_(std::move(onPressed))
{
    ElegantButtonAccessible::install();
    setProperty("elegantEnabled", true);
    setAccessibleName(QStringLiteral("Hide this for now"));
    setToolTip(QStringLiteral("Hide this for now"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(kSize, kSize);
}

void PageIntroDismissButton::activate()
{
    if (onPressed_) {
        const auto command = onPressed_;
        command();
    }
}

void PageIntroDismissButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = AppTheme::txtSecondary(this);
    if (isHovered()) {
        p.setPen(Qt::NoPen);
        p.setBrush(ColorMath::withAlpha(ink, 0.08));
        p.drawRoundedRect(QRectF(rect()), OrloRadius::kSm, OrloRadius::kSm);
    }
    AppIcons::paintGlyph(p, QRectF(6, 6, 16, 16), QChar(AppIcons::kClose), 16, ink);
}
