#include "pages/common/not_found_page.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/clean_button.h"
#include "theme/primary_button.h"
#include "toolkit/router.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr char16_t kNotFoundSearchGlyph = 0xE151;
constexpr char16_t kNotFoundBackGlyph = 0xE06E; // chevron-left
constexpr int kNotFoundBarHeight = 56;
constexpr int kNotFoundBackSize = 36;
constexpr qreal kNotFoundIconSize = 56;

} // namespace

TextStyle NotFoundPage::monospaceStyle()
{
    TextStyle style = AppTheme::bodySmall().withWeight(400);
    style.family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    return style;
}

NotFoundPage::NotFoundPage(const QString& location, std::function<QString()> homeRoute, QWidget* parent)
    : QWidget(parent)
    , location_(location)
    , homeRoute_(std::move(homeRoute))
{
    setObjectName(QStringLiteral("NotFoundPage"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Top bar: back control and title, over a hairline.
    topBar_ = new QWidget(this);
    topBar_->setObjectName(QStringLiteral("NotFoundTopBar"));
    topBar_->setFixedHeight(kNotFoundBarHeight);
    auto* barLayout = new QHBoxLayout(topBar_);
    barLayout->setContentsMargins(OrloSpacing::kMd, 0, OrloSpacing::kLg, 0);
    barLayout->setSpacing(OrloSpacing::kSm);
    CleanButtonParams backParams;
    backParams.onPressed = [this] { goHome(); };
    backParams.glyph = QChar(kNotFoundBackGlyph);
    backParams.variant = CleanButtonVariant::ghost;
    backParams.width = kNotFoundBackSize;
    backParams.height = kNotFoundBackSize;
    backParams.padding = QMargins();
    auto* back = new CleanButton(backParams, topBar_);
    back->setObjectName(QStringLiteral("NotFoundBack"));
    back->setToolTip(tr("Back"));
    barLayout->addWidget(back);
    auto* title = new ThemedLabel(tr("Page not found"), AppTheme::headingSmallOf, AppTheme::txtPrimary, topBar_);
    title->setObjectName(QStringLiteral("NotFoundTitle"));
    barLayout->addWidget(title, 1);
    layout->addWidget(topBar_);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(OrloSpacing::kXxxl, OrloSpacing::kXxxl, OrloSpacing::kXxxl, OrloSpacing::kXxxl);
    body->setSpacing(OrloSpacing::kMd);
    body->addStretch(1);

    TextStyle iconStyle;
    iconStyle.family = AppFonts::iconFamily();
    iconStyle.size = kNotFoundIconSize;
    auto* icon = new ThemedLabel(QString(QChar(kNotFoundSearchGlyph)),
        [iconStyle](const QWidget*) { return iconStyle; }, AppTheme::txtTertiary, this);
    icon->setObjectName(QStringLiteral("NotFoundIcon"));
    icon->setAlignment(Qt::AlignCenter);
    icon->setProperty("selectionExcluded", true);
    body->addWidget(icon, 0, Qt::AlignHCenter);
    body->addSpacing(OrloSpacing::kXs);

    auto* heading = new ThemedLabel(tr("We couldn't find that page"), AppTheme::headingMediumOf, AppTheme::txtPrimary, this);
    heading->setObjectName(QStringLiteral("NotFoundHeading"));
    heading->setAlignment(Qt::AlignCenter);
    body->addWidget(heading);

    auto* where = new ThemedLabel(location, [](const QWidget*) { return monospaceStyle(); }, AppTheme::txtTertiary, this);
    where->setObjectName(QStringLiteral("NotFoundLocation"));
    where->setAlignment(Qt::AlignCenter);
    where->setTextFormat(Qt::PlainText);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->addWidget(where);

    PrimaryButtonParams goHomeParams;
    goHomeParams.text = tr("Go home");
    goHomeParams.onPressed = [this] { goHome(); };
    auto* goHome = new PrimaryButton(goHomeParams, this);
    goHome->setObjectName(QStringLiteral("NotFoundGoHome"));
    body->addSpacing(OrloSpacing::kMd);
    body->addWidget(goHome, 0, Qt::AlignHCenter);
    body->addStretch(2);
    layout->addLayout(body, 1);
}

void NotFoundPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::bg(this));
    const int lineY = topBar_->geometry().bottom();
    painter.fillRect(QRect(0, lineY, width(), 1), AppTheme::inkHairline(this));
}

void NotFoundPage::goHome()
{
    Router* router = Router::of(this);
    if (!router)
        return;
    router->go(homeRoute_ ? homeRoute_() : QStringLiteral("/login"));
}
