#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "config/app_version.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/action_tag.h"
#include "theme/ui/elegant/surfaces/elegant_banner.h"
#include "theme/ui/elegant/surfaces/elegant_breadcrumbs.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/buttons/follow_up_link.h"
#include "theme/ui/elegant/text/highlighted_text.h"
#include "theme/ui/elegant/text/linked_text.h"
#include "theme/ui/elegant/surfaces/version_footer.h"
#include "theme/ui/elegant/buttons/walkthrough_link.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {
class KitTextGalleryPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bg(this));
    }
};

ElegantIconButtonParams kitTextGalleryIcon(char16_t glyph, bool active = false, bool dot = false, bool accent = false, bool enabled = true)
{
    ElegantIconButtonParams params;
    params.icon = glyph;
    params.tooltip = QStringLiteral("Sample");
    params.active = active;
    params.dot = dot;
    params.accent = accent;
    params.color = active ? std::optional<QColor>(QColor::fromRgba(0xFFE53E3E)) : std::nullopt;
    if (enabled)
        params.onPressed = [] { };
    return params;
}
} // namespace

// With QUENBY_SHOTS_DIR set, saves a sample page of the kit's small actions, notices and text displays
// in both themes as kit_text_{light,dark}.png.
class KitTextGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase()
    {
        ActiveTheme::instance().setDark(false, false);
        AppVersion::resetForTesting();
        AppVersion::setReader({});
    }

    void samplePage_data()
    {
        testing_kit::addThemeRows();
    }
    void samplePage()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        AppVersion::setReader([](QString*) { return std::optional<PackageInfo>(PackageInfo{QStringLiteral("2.4.1"), QStringLiteral("318")}); });
        QCoro::waitFor(AppVersion::initialize());

        KitTextGalleryPage page;
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(0, 8, 0, 24);
        column->setSpacing(14);
        ElegantBreadcrumbsParams trail;
        trail.crumbs = {{QStringLiteral("All approvals"), [] { }}, {QStringLiteral("This approval"), {}}};
        column->addWidget(new ElegantBreadcrumbs(trail));

        auto* body = new QVBoxLayout;
        body->setContentsMargins(48, 0, 48, 0);
        body->setSpacing(14);
        column->addLayout(body);

        auto* icons = new QHBoxLayout;
        icons->addWidget(new ElegantIconButton(kitTextGalleryIcon(0xE1B2)));
        icons->addWidget(new ElegantIconButton(kitTextGalleryIcon(0xE10F, true, true)));
        icons->addWidget(new ElegantIconButton(kitTextGalleryIcon(0xE0F9, false, false, true)));
        icons->addWidget(new ElegantIconButton(kitTextGalleryIcon(0xE06C, false, false, false, false)));
        auto compact = kitTextGalleryIcon(0xE1B2);
        compact.compact = true;
        compact.size = 16;
        icons->addWidget(new ElegantIconButton(compact));
        icons->addStretch();
        body->addLayout(icons);

        auto* actions = new QHBoxLayout;
        ElegantRowActionParams approve;
        approve.label = QStringLiteral("Approve");
        approve.icon = 0xE06C;
        approve.onPressed = [] { };
        actions->addWidget(ElegantRowAction::primary(approve));
        ElegantRowActionParams edit;
        edit.label = QStringLiteral("Edit");
        edit.onPressed = [] { };
        actions->addWidget(ElegantRowAction::quiet(edit));
        ElegantRowActionParams remove;
        remove.label = QStringLiteral("Delete");
        remove.onPressed = [] { };
        actions->addWidget(ElegantRowAction::irreversible(remove));
        ElegantRowActionParams busy = approve;
        busy.busy = true;
        actions->addWidget(ElegantRowAction::primary(busy));
        ElegantRowActionParams off = edit;
        off.onPressed = nullptr;
        actions->addWidget(ElegantRowAction::quiet(off));
        ElegantRowActionParams iconOnly;
        iconOnly.icon = 0xE1B2;
        iconOnly.tooltip = QStringLiteral("Remove");
        iconOnly.onPressed = [] { };
        actions->addWidget(ElegantRowAction::quiet(iconOnly));
        actions->addStretch();
        body->addLayout(actions);

        body->addWidget(new ElegantBanner(QStringLiteral("Replies will go out from hello@example.com."), ElegantBannerTone::info,
                                          QStringLiteral("Heads up")));
        body->addWidget(new ElegantBanner(QStringLiteral("Your calendar has not synced for two days."), ElegantBannerTone::warning));
        body->addWidget(new ElegantBanner(QStringLiteral("I could not reach your mailbox. I will try again shortly."),
                                          ElegantBannerTone::error, QStringLiteral("Connection lost")));
        body->addWidget(new ActionTag(0xE10F, QStringLiteral("Send e-mail")));
        HighlightedTextParams highlight;
        highlight.text = QStringLiteral("Quarterly Review with the regional team — review notes attached");
        highlight.query = QStringLiteral("review");
        highlight.style = AppTheme::bodyMedium();
        highlight.maxLines = 1;
        body->addWidget(new HighlightedText(highlight));
        body->addWidget(new LinkedText(QStringLiteral(
            "The signed contract is in the portal (https://portal.example.com/contracts/88) and the invoice at "
            "https://www.billing.example.com/inv/42.")));
        body->addWidget(new WalkthroughLink(QStringLiteral("https://console.example.com/settings/api-keys")));
        body->addWidget(new FollowUpLink(QStringLiteral("Ask Orlo about this page"), [] { }));
        body->addWidget(new BrandFooter, 0, Qt::AlignHCenter);
        column->addStretch();

        QVERIFY(testing_kit::showAt(&page, QSize(900, 860)));
        testing_kit::saveShot(&page, QStringLiteral("kit_text_%1").arg(dark ? QStringLiteral("dark") : QStringLiteral("light")));
    }
};

QUENBY_TEST(KitTextGalleryTest)
#include "kit_text_gallery.moc"
