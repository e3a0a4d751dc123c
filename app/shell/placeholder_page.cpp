#include "shell/placeholder_page.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kPlaceholderBarHeight = 56;

// The large glyph in the secondary text colour.
class PlaceholderGlyph : public QWidget {
public:
    PlaceholderGlyph(char16_t glyph, QWidget* parent)
        : QWidget(parent)
        , glyph_(glyph)
    {
        setFixedSize(int(PlaceholderPage::kIconSize), int(PlaceholderPage::kIconSize));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        AppIcons::paintGlyph(painter, rect(), QChar(glyph_), PlaceholderPage::kIconSize, AppTheme::txtSecondary(this));
    }

private:
    char16_t glyph_;
};

} // namespace

PlaceholderPage::PlaceholderPage(const QString& title, char16_t icon, QWidget* parent)
    : QWidget(parent)
    , title_(title)
    , icon_(icon)
{
    setObjectName(QStringLiteral("PlaceholderPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("PlaceholderAppBar"));
    bar->setFixedHeight(kPlaceholderBarHeight);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(OrloSpacing::kXxl, 0, OrloSpacing::kXxl, 0);
    auto* barTitle = new ThemedLabel(title, [](const QWidget* c) { return AppTheme::headingMediumOf(c); },
        AppTheme::txtPrimary, bar);
    barTitle->setObjectName(QStringLiteral("PlaceholderBarTitle"));
    barLayout->addWidget(barTitle);
    barLayout->addStretch(1);
    layout->addWidget(bar);

    layout->addStretch(1);
    auto* glyph = new PlaceholderGlyph(icon, this);
    glyph->setObjectName(QStringLiteral("PlaceholderIcon"));
    layout->addWidget(glyph, 0, Qt::AlignHCenter);
    layout->addSpacing(kIconGap);
    auto* heading = new ThemedLabel(title, AppTheme::headingMediumOf, AppTheme::txtPrimary, this);
    heading->setObjectName(QStringLiteral("PlaceholderTitle"));
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    layout->addStretch(1);
}

void PlaceholderPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::bg(this));
}
