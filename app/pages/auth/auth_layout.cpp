#include "pages/auth/auth_layout.h"

#include "config/brand_config.h"
#include "config/product_web_site.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "platform/url_launcher.h"
#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/primary_button.h"
#include "theme/shadow_caster.h"
#include "theme/themed_scroll_bars.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/surfaces/version_footer.h"
#include "shell/account_menu.h"
#include "shell/page_help.h"
#include "shell/page_top_bar.h"
#include "toolkit/widgets/context_utils.h"
#include "toolkit/router.h"
#include "utils/url_helpers.h"
#include "widgets/console/debug_console.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScrollArea>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace {

// The page top bar of the signed-out pages: the shared PageTopBar without a title, its back control
// (falling back to "/login") only when asked for, and the theme, console, contact and help actions, which
// end 138 from the right edge so the window's caption buttons never cover them.
PageTopBar* authTopBar(bool showBack, std::function<void()> onContact)
{
    PageTopBarParams params;
    params.showBack = showBack;
    params.backFallback = QStringLiteral("/login");
    params.actions.append(new ThemeToggleAction);
    params.actions.append(new TerminalToggleAction);
    if (onContact)
        params.actions.append(new HelpAction(std::move(onContact)));
    params.actions.append(new PageHelpAction(false));
    auto* bar = new PageTopBar(std::move(params));
    bar->setObjectName(QStringLiteral("AuthTopBar"));
    return bar;
}

// The brand logo, 120 by 120 (88 in a short window), tinted with the primary text colour, drawn from an
// image decoded at the shown size (the side times the device pixel ratio).
class AuthLogo : public QWidget {
public:
    explicit AuthLogo(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("AuthLogo"));
        setFixedSize(AuthLayout::kLogoSize, AuthLayout::kLogoSize);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // The brand's splash logo when it is bundled, else its monogram, at `pixels` square.
    static QImage decode(int pixels)
    {
        QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        const QString bitmap = assetResourcePath(BrandConfig::asset(QStringLiteral("splash_logo.png")));
        // Asked for a file that is not there, the image reader goes on to try every format's file ending,
        // which loads every image plug-in: look first.
        const QImage source = QFile::exists(bitmap) ? QImage(bitmap) : QImage();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!source.isNull()) {
            const QSize fitted = source.size().scaled(pixels, pixels, Qt::KeepAspectRatio);
            painter.drawImage(QRect(QPoint((pixels - fitted.width()) / 2, (pixels - fitted.height()) / 2), fitted), source);
        } else {
            QSvgRenderer renderer(assetResourcePath(BrandConfig::asset(QStringLiteral("monogram.svg"))));
            renderer.render(&painter, QRectF(0, 0, pixels, pixels));
        }
        return image;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const qreal ratio = devicePixelRatioF();
        const int pixels = int(std::lround(width() * ratio));
        if (cache_.width() != pixels)
            cache_ = decode(pixels);
        QImage tinted = cache_;
        {
            QPainter tint(&tinted);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(tinted.rect(), AppTheme::txtPrimary(this));
        }
        tinted.setDevicePixelRatio(ratio);
        QPainter painter(this);
        painter.drawImage(QPointF(0, 0), tinted);
    }

private:
    QImage cache_;
};

// The card of the layout: the clean card decoration (fill, hairline, soft shadow of the light theme).
class AuthCard : public QWidget {
public:
    explicit AuthCard(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("AuthCard"));
        shadow_ = new ShadowCaster(this);
        connect(&ActiveTheme::instance(), &ActiveTheme::changed, this, [this] { refreshShadow(); });
        refreshShadow();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        BoxDecoration decoration = AppTheme::cleanCardDecorationThemed(this);
        decoration.shadows.clear();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        BoxPainter::paint(painter, QRectF(rect()), decoration);
    }

private:
    void refreshShadow()
    {
        const BoxDecoration decoration = AppTheme::cleanCardDecorationThemed(this);
        shadow_->setShadows(decoration.shadows, decoration.radius);
    }
    ShadowCaster* shadow_;
};

// The scrolled column; a press that no control takes reaches the layout, which drops the focus.
class AuthColumn : public QWidget {
public:
    using QWidget::QWidget;
};

} // namespace

AuthLayout::AuthLayout(AuthLayoutParams params, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AuthLayout"));
    setFocusPolicy(Qt::ClickFocus);

    background_ = new AuthDecorativeBackground(this);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    topBar_ = authTopBar(params.showBack, params.onContact);
    page->addWidget(topBar_);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("AuthScroll"));
    scroll_->setFocusPolicy(Qt::NoFocus); // Tab goes to the page's controls, which scroll into view
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    ThemedScrollBars::follow(scroll_);
    page->addWidget(scroll_, 1);

    auto* holder = new AuthColumn;
    holder->setAutoFillBackground(false);
    holder->setAttribute(Qt::WA_TranslucentBackground);
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(kSidePadding, 0, kSidePadding, 0);
    centre->addStretch(1);

    auto* content = new AuthColumn(holder);
    content->setObjectName(QStringLiteral("AuthContent"));
    content->setMaximumWidth(kMaxContentWidth);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centre->addWidget(content, 1000);
    centre->addStretch(1);

    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    column_->addStretch(1);
    aboveLogo_ = new QSpacerItem(0, OrloSpacing::kLg, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column_->addSpacerItem(aboveLogo_);
    logo_ = new AuthLogo(content);
    column_->addWidget(logo_, 0, Qt::AlignHCenter);
    belowLogo_ = new QSpacerItem(0, OrloSpacing::kXxl, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column_->addSpacerItem(belowLogo_);

    card_ = new AuthCard(content);
    auto* inside = new QVBoxLayout(card_);
    inside_ = inside;
    inside->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
    inside->setSpacing(0);
    title_ = new ThemedLabel(params.title, [](const QWidget* c) {
        return AppTheme::headingLargeOf(c).withWeight(AppTheme::darkWeight(c, 700)).withHeight(1.2);
    }, AppTheme::txtPrimary, card_);
    title_->setObjectName(QStringLiteral("AuthTitle"));
    title_->setAlignment(Qt::AlignHCenter);
    title_->setWordWrap(true);
    inside->addWidget(title_);
    inside->addSpacing(OrloSpacing::kSm);
    subtitle_ = new ThemedLabel(params.subtitle, [](const QWidget*) { return AppTheme::bodyLarge().withSize(16).withHeight(1.4); },
        AppTheme::txtSecondary, card_);
    subtitle_->setObjectName(QStringLiteral("AuthSubtitle"));
    subtitle_->setAlignment(Qt::AlignHCenter);
    subtitle_->setWordWrap(true);
    inside->addWidget(subtitle_);
    aboveForm_ = new QSpacerItem(0, 24, QSizePolicy::Minimum, QSizePolicy::Fixed);
    inside->addSpacerItem(aboveForm_);
    if (params.child) {
        params.child->setParent(card_);
        inside->addWidget(params.child);
    }
    column_->addWidget(card_);

    if (params.footer) {
        aboveFooter_ = new QSpacerItem(0, 24, QSizePolicy::Minimum, QSizePolicy::Fixed);
        column_->addSpacerItem(aboveFooter_);
        params.footer->setParent(content);
        column_->addWidget(params.footer);
    }
    aboveVersion_ = new QSpacerItem(0, 40, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column_->addSpacerItem(aboveVersion_);
    column_->addWidget(new BrandFooter(content));
    column_->addSpacing(OrloSpacing::kLg);
    column_->addStretch(1);

    scroll_->setWidget(holder);
    // The scroll area makes its content fill itself; the page's ground and decoration show through.
    holder->setAutoFillBackground(false);
    // Stock Qt controls inside follow the theme through the palette.
    auto followPalette = [this] { setPalette(AppTheme::of(this).palette()); };
    followPalette();
    connect(&ActiveTheme::instance(), &ActiveTheme::changed, this, followPalette);
    console_ = new DebugConsoleMount(this);
    applySpacing();
}

int AuthLayout::spaceAboveLogo(int windowHeight)
{
    return isShort(windowHeight) ? 16 : int(std::lround(windowHeight * 0.08));
}

int AuthLayout::spaceBelowLogo(int windowHeight)
{
    return isShort(windowHeight) ? 24 : 40;
}

void AuthLayout::setTitle(const QString& title)
{
    title_->setText(title);
}

void AuthLayout::setSubtitle(const QString& subtitle)
{
    subtitle_->setText(subtitle);
}

QString AuthLayout::title() const
{
    return title_->text();
}

QString AuthLayout::subtitle() const
{
    return subtitle_->text();
}

QStringList AuthLayout::actionNames() const
{
    QStringList names;
    QWidget* row = topBar_->actionsRow();
    for (QObject* child : row ? row->children() : QObjectList()) {
        if (auto* action = qobject_cast<QWidget*>(child))
            names.append(action->objectName());
    }
    return names;
}

void AuthLayout::applySpacing()
{
    const int height = window() ? window()->height() : this->height();
    aboveLogo_->changeSize(0, spaceAboveLogo(height), QSizePolicy::Minimum, QSizePolicy::Fixed);
    belowLogo_->changeSize(0, spaceBelowLogo(height), QSizePolicy::Minimum, QSizePolicy::Fixed);
    logo_->setFixedSize(logoSize(height), logoSize(height));
    const int padding = cardPadding(height);
    inside_->setContentsMargins(padding, padding, padding, padding);
    aboveForm_->changeSize(0, spaceAboveForm(height), QSizePolicy::Minimum, QSizePolicy::Fixed);
    if (aboveFooter_)
        aboveFooter_->changeSize(0, spaceAboveFooter(height), QSizePolicy::Minimum, QSizePolicy::Fixed);
    aboveVersion_->changeSize(0, spaceAboveVersion(height), QSizePolicy::Minimum, QSizePolicy::Fixed);
    inside_->invalidate();
    column_->invalidate();
}

void AuthLayout::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    background_->setGeometry(rect());
    background_->lower();
    applySpacing();
}

void AuthLayout::mousePressEvent(QMouseEvent* event)
{
    // A press that no control took: the keyboard focus leaves the field.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    event->accept();
}

void AuthLayout::paintEvent(QPaintEvent*)
{
    // The page ground under the decorative layer.
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::bg(this));
}

// ---- decorative background --------------------------------------------------------------------------

AuthDecorativeBackground::AuthDecorativeBackground(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AuthDecorativeBackground"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

AuthDecorativeBackground::Colors AuthDecorativeBackground::colorsFor(bool dark)
{
    auto at = [dark](OrloColor token, qreal opacity) {
        QColor color = OrloTokens::color(token, dark);
        color.setAlphaF(opacity);
        return color;
    };
    if (dark)
        return {at(OrloColor::authGlow1, 0.15), at(OrloColor::authGlow2, 0.12), at(OrloColor::authGlow3, 0.05), at(OrloColor::authGlow4, 0.03)};
    return {at(OrloColor::authGlow1, 0.25), at(OrloColor::authGlow2, 0.20), at(OrloColor::authGlow3, 0.18), at(OrloColor::authGlow4, 0.12)};
}

namespace {

void authPaintGlow(QPainter& painter, const QPointF& centre, qreal diameter, const QColor& color)
{
    QRadialGradient gradient(centre, diameter / 2);
    gradient.setColorAt(0, color);
    QColor clear = color;
    clear.setAlpha(0);
    gradient.setColorAt(1, clear);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, diameter / 2, diameter / 2);
}

void authPaintHatching(QPainter& painter, const QPointF& centre, const QSizeF& size, qreal angle, const QColor& color)
{
    painter.save();
    painter.translate(centre);
    painter.rotate(angle);
    painter.setPen(QPen(color, 0.8));
    for (qreal y = -size.height() / 2; y <= size.height() / 2; y += 8)
        painter.drawLine(QPointF(-size.width() / 2, y), QPointF(size.width() / 2, y));
    painter.restore();
}

} // namespace

void AuthDecorativeBackground::paintEvent(QPaintEvent*)
{
    const Colors colors = colorsFor(AppTheme::isDark(this));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    authPaintGlow(painter, QPointF(box.right() - 60, box.top() + 60), 320, colors.topRightGlow);
    authPaintGlow(painter, QPointF(box.left() + 80, box.bottom() - 80), 400, colors.bottomLeftGlow);

    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.dots);
    for (qreal y = kDotOffset; y < box.height(); y += kDotSpacing) {
        for (qreal x = kDotOffset; x < box.width(); x += kDotSpacing)
            painter.drawEllipse(QPointF(x, y), kDotRadius, kDotRadius);
    }
    authPaintHatching(painter, QPointF(box.left() + 140, box.top() + 130), QSizeF(200, 120), 30, colors.hatching);
    authPaintHatching(painter, QPointF(box.right() - 130, box.bottom() - 120), QSizeF(180, 100), -36, colors.hatching);
}

// ---- request access -----------------------------------------------------------------------------------

RequestAccessPrompt::RequestAccessPrompt(std::optional<QString> message, QWidget* parent)
    : QWidget(parent)
    , linkText_(QStringLiteral("Sign up at ") + ProductWebSite::hostName())
{
    setObjectName(QStringLiteral("RequestAccessPrompt"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    constexpr int kLineGap = 6;
    column->setSpacing(kLineGap);
    message_ = new ThemedLabel(message.value_or(QString::fromUtf8(kDefaultMessage)),
        [](const QWidget*) { return AppTheme::bodyMedium().withSize(13).withHeight(1.4); }, AppTheme::txtSecondary, this);
    message_->setWordWrap(true);
    column->addWidget(message_);

    TextActionButtonParams linkParams;
    linkParams.onPressed = [this] { activateLink(); };
    linkParams.padding = QMargins(0, OrloSpacing::kXxs, 0, OrloSpacing::kXxs);
    linkParams.borderRadius = OrloRadius::kXs;
    auto* link = new TextActionButton(linkParams, this);
    link->setObjectName(QStringLiteral("RequestAccessLink"));
    link->setCursor(Qt::PointingHandCursor);
    auto* text = new ThemedLabel(linkText_, [](const QWidget*) { return AppTheme::bodyMedium().withSize(13).withWeight(600); },
        [](const QWidget*) { return AppTheme::accent(); });
    QFont font = text->font();
    font.setUnderline(true);
    text->setFont(font);
    text->setStyleSheet(QStringLiteral("text-decoration: underline;"));
    link->setChild(text);
    link_ = link;
    column->addWidget(link, 0, Qt::AlignLeft);
}

QString RequestAccessPrompt::message() const
{
    return message_->text();
}

QString RequestAccessPrompt::linkText() const
{
    return linkText_;
}

void RequestAccessPrompt::activateLink()
{
    openRequestAccessForm(this);
}

QWidget* authHairline(QWidget* parent)
{
    auto* rule = new QWidget(parent);
    rule->setFixedHeight(1);
    rule->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    rule->setAutoFillBackground(true);
    auto repaint = [rule] {
        QPalette palette = rule->palette();
        palette.setColor(QPalette::Window, AppTheme::bdrNeutral(rule));
        rule->setPalette(palette);
    };
    repaint();
    QObject::connect(&ActiveTheme::instance(), &ActiveTheme::changed, rule, repaint);
    return rule;
}

QCoro::Task<> openRequestAccessForm(QPointer<QWidget> context)
{
    bool opened = false;
    try {
        opened = UrlLauncher::open(ProductWebSite::page(QStringLiteral("/signup")));
    } catch (...) {
        opened = false;
    }
    if (!opened && context)
        ContextUtils::safeShowToast(context, QStringLiteral("Visit ") + ProductWebSite::hostName() + QStringLiteral(" to sign up."),
            NoticeStyle::Info);
    co_return;
}

// ---- X link hand-off sheet ----------------------------------------------------------------------------

QCoro::Task<XLinkHandoffChoice> XLinkHandoffSheet::show(QWidget* context)
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("XLinkHandoffBody"));
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    PrimaryButtonParams button;
    button.text = QStringLiteral("Open X settings");
    button.borderRadius = OrloRadius::kMd;
    button.height = 44;
    QPointer<QWidget> inside(body);
    button.onPressed = [inside] {
        if (inside)
            closeElegantSheet(inside, QStringLiteral("openSettings"));
    };
    auto* open = new PrimaryButton(button, body);
    open->setObjectName(QStringLiteral("OpenXSettings"));
    row->addWidget(open);

    ElegantSheetOptions options;
    options.subtitle = QStringLiteral("That stops Sign in with X from working. One toggle in X's settings will fix it for good — only takes a moment.");
    const std::optional<QVariant> result = co_await showElegantSheet(body, context, QStringLiteral("X is set to open Twitter links in its own app"), options);
    if (result && result->toString() == QLatin1String("openSettings"))
        co_return XLinkHandoffChoice::openSettings;
    co_return XLinkHandoffChoice::dismissed;
}
