#include "pages/common/not_available_page.h"

#include "pages/common/not_found_page.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"

#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

constexpr int kNotAvailableCardWidth = 480;

} // namespace

NotAvailablePage::NotAvailablePage(const QString& screen, const QString& location, std::optional<QString> title,
                                   QWidget* parent)
    : QWidget(parent)
    , screen_(screen)
    , title_(std::move(title))
{
    setObjectName(QStringLiteral("NotAvailablePage"));
    setProperty("screen", screen);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(OrloSpacing::kXxxl, OrloSpacing::kXxxl, OrloSpacing::kXxxl, OrloSpacing::kXxxl);
    layout->addStretch(1);

    ElegantCardParams cardParams;
    constexpr int kCardPaddingH = 28;
    cardParams.padding = QMargins(kCardPaddingH, OrloSpacing::kXxl, kCardPaddingH, OrloSpacing::kXxl);
    cardParams.bordered = true;
    auto* card = new ElegantCard(cardParams, this);
    card->setObjectName(QStringLiteral("NotAvailableCard"));
    card->setFixedWidth(kNotAvailableCardWidth);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kSm);

    auto* heading = new ThemedLabel(title_.value_or(titleForScreen(screen)), AppTheme::headingMediumOf,
                                    AppTheme::txtPrimary, content);
    heading->setObjectName(QStringLiteral("NotAvailableTitle"));
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);

    auto* message = new ThemedLabel(tr("This screen is not available yet."),
        [](const QWidget*) { return AppTheme::bodyMedium(); }, AppTheme::txtSecondary, content);
    message->setObjectName(QStringLiteral("NotAvailableMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    column->addWidget(message);

    auto* where = new ThemedLabel(location, [](const QWidget*) { return NotFoundPage::monospaceStyle(); },
        AppTheme::txtTertiary, content);
    where->setObjectName(QStringLiteral("NotAvailableLocation"));
    where->setAlignment(Qt::AlignCenter);
    where->setTextFormat(Qt::PlainText);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(where);

    card->setChild(content);
    layout->addWidget(card, 0, Qt::AlignHCenter);
    layout->addStretch(2);
}

NotAvailablePage::~NotAvailablePage()
{
    if (chrome_)
        PageChromeRegistry::pop(chrome_);
}

void NotAvailablePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Like a page scaffold: once shown, the page's title is the chrome in force.
    if (!chrome_) {
        PageChrome chrome;
        chrome.title = title_;
        chrome_ = PageChromeRegistry::push(chrome);
    }
}

void NotAvailablePage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::bg(this));
}

QString NotAvailablePage::titleForScreen(const QString& screen)
{
    QString name = screen;
    static const QRegularExpression version(QStringLiteral("^V\\d+|V\\d+$"));
    name.remove(version);
    for (const auto& suffix : { QStringLiteral("Page"), QStringLiteral("Screen"), QStringLiteral("Route") }) {
        if (name.endsWith(suffix) && name.size() > suffix.size()) {
            name.chop(suffix.size());
            break;
        }
    }
    QString words;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (i > 0 && c.isUpper()) {
            const bool afterLower = name.at(i - 1).isLower() || name.at(i - 1).isDigit();
            const bool endsAcronym = name.at(i - 1).isUpper() && i + 1 < name.size() && name.at(i + 1).isLower();
            if (afterLower || endsAcronym)
                words += QLatin1Char(' ');
        }
        words += c;
    }
    return words;
}
