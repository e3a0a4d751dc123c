#include "test_registry.h"
#include "widget_helpers.h"

#include "config/app_version.h"
#include "platform/url_launcher.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/text_style.h"
#include "theme/ui/elegant/buttons/action_tag.h"
#include "theme/ui/elegant/surfaces/elegant_banner.h"
#include "theme/ui/elegant/surfaces/elegant_breadcrumbs.h"
#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"
#include "theme/ui/elegant/figures/elegant_tone.h"
#include "theme/ui/elegant/text/highlighted_text.h"
#include "theme/ui/elegant/text/linked_text.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/surfaces/version_footer.h"
#include "theme/ui/responsive/width_band.h"

#include <QTest>
#include <QVBoxLayout>

namespace {
QPoint kitNoticesLinkPoint(LinkedText* text)
{
    for (int y = 1; y < text->height(); y += 2)
        for (int x = 1; x < text->width(); x += 2)
            if (!text->linkAt(QPoint(x, y)).isEmpty())
                return QPoint(x, y);
    return QPoint(-1, -1);
}
} // namespace

// Tones, banners, breadcrumbs, the action tag, the text displays and the version footer.
class KitNoticesTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        ActiveTheme::instance().setDark(false, false);
        UrlLauncher::setHandler({});
        AppVersion::resetForTesting();
        AppVersion::setReader({});
    }

    void toneColours_data()
    {
        testing_kit::addThemeRows();
    }
    void toneColours()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        QWidget context;
        const QColor primary = AppTheme::txtPrimary(&context);
        QCOMPARE(ElegantToneColors::resolve(&context, ElegantTone::critical), QColor::fromRgba(0xFFD9534F));
        QCOMPARE(ElegantToneColors::resolveText(&context, ElegantTone::critical), AppTheme::errorTextClr(&context));
        QCOMPARE(ElegantToneColors::resolve(&context, ElegantTone::action), QColor::fromRgba(0xFFD97548));
        QCOMPARE(ElegantToneColors::resolveText(&context, ElegantTone::action), AppTheme::actionTextClr(&context));
        QCOMPARE(ElegantToneColors::resolve(&context, ElegantTone::warning), AppTheme::warningClr(&context));
        QCOMPARE(ElegantToneColors::resolveText(&context, ElegantTone::warning), AppTheme::warningClr(&context));
        for (const auto tone : {ElegantTone::info, ElegantTone::success, ElegantTone::neutral}) {
            QCOMPARE(ElegantToneColors::resolve(&context, tone), primary);
            QCOMPARE(ElegantToneColors::resolveText(&context, tone), primary);
        }
    }

    void bannerWithAndWithoutTitle()
    {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* plain = new ElegantBanner(QStringLiteral("I could not reach your calendar."), ElegantBannerTone::error);
        auto* titled = new ElegantBanner(QStringLiteral("Replies go out from this address."), ElegantBannerTone::info,
                                         QStringLiteral("Heads up"));
        column->addWidget(plain);
        column->addWidget(titled);
        column->addStretch();
        QVERIFY(testing_kit::showAt(&window, QSize(420, 300)));
        QVERIFY(!plain->titleLabel());
        // Without a title the message starts right under the 12 of padding; with one it follows title and gap.
        QCOMPARE(plain->messageLabel()->y(), 12);
        QCOMPARE(titled->messageLabel()->y(), 12 + titled->titleLabel()->height() + 4);
        QCOMPARE(plain->toneColor(), QColor::fromRgba(0xFFE53E3E));
        QCOMPARE(titled->toneColor(), QColor::fromRgba(0xFF0078D4));
        QCOMPARE(ElegantBanner::toneColor(&window, ElegantBannerTone::warning), AppTheme::warningClr(&window));
        QCOMPARE(ElegantBanner::glyph(ElegantBannerTone::warning), char16_t(0xE193));
        QCOMPARE(plain->messageLabel()->x(), 16 + 20 + 12);

        // A long message wraps and the banner grows.
        auto* wrapped = new ElegantBanner(QString(40, QLatin1Char(' ')).replace(QLatin1Char(' '), QStringLiteral("word ")),
                                          ElegantBannerTone::warning);
        column->insertWidget(0, wrapped);
        QTRY_VERIFY(wrapped->height() > plain->height());
    }

    void breadcrumbsTrail()
    {
        int taps = 0;
        ElegantBreadcrumbsParams params;
        params.crumbs = {{QStringLiteral("All approvals"), [&] { ++taps; }},
                         {QStringLiteral("This approval with a very long name that cannot fit in the band at all ")
                              .repeated(8), {}}};
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto* crumbs = new ElegantBreadcrumbs(params);
        column->addWidget(crumbs);
        column->addStretch();
        QVERIFY(testing_kit::showAt(&window, QSize(1000, 300)));
        QVERIFY(crumbs->isShowingTrail());
        QCOMPARE(crumbs->separatorCount(), 1);
        QCOMPARE(crumbs->trail()->y(), 4);
        QCOMPARE(crumbs->trail()->x(), int(WidthBand::kGutter));
        QCOMPARE(crumbs->shownText(0), QStringLiteral("All approvals"));
        QVERIFY(crumbs->shownText(1).endsWith(QChar(0x2026)));
        QVERIFY(crumbs->trail()->geometry().right() < 1000 - int(WidthBand::kGutter));

        auto* link = qobject_cast<TextActionButton*>(crumbs->crumbWidgets().first());
        QVERIFY(link);
        testing_kit::click(link);
        QCOMPARE(taps, 1);
        QVERIFY(!qobject_cast<TextActionButton*>(crumbs->crumbWidgets().last()));

        // A narrow window shows nothing and the trail takes no height.
        window.resize(700, 300);
        QTRY_VERIFY(!crumbs->isShowingTrail());
        QTRY_COMPARE(crumbs->height(), 0);
        window.resize(1000, 300);
        QTRY_VERIFY(crumbs->trail()->isVisible());
    }

    void breadcrumbsEdgeCases()
    {
        ElegantBreadcrumbs none(ElegantBreadcrumbsParams{});
        none.resize(1200, 40);
        QVERIFY(!none.isShowingTrail());
        QCOMPARE(none.sizeHint(), QSize(0, 0));

        ElegantBreadcrumbsParams one;
        one.crumbs = {{QStringLiteral("Inbox"), {}}};
        one.topPadding = 16;
        one.pageBar = false;
        one.maxWidth = 600;
        ElegantBreadcrumbs single(one);
        QVERIFY(testing_kit::showAt(&single, QSize(1200, 60)));
        QCOMPARE(single.separatorCount(), 0);
        QCOMPARE(single.trail()->y(), 16);
        QCOMPARE(single.trail()->x(), (1200 - 600) / 2);

        QCOMPARE(single.bandWidth(), 600);
        single.resize(500, 60);
        QCOMPARE(single.bandWidth(), 500 - 2 * int(WidthBand::kGutter));
    }

    void actionTagShowsOneUnmarkedLine()
    {
        QWidget window;
        auto* tag = new ActionTag(0xE10F, QStringLiteral("Send e-mail to every supplier on the list before noon"), &window);
        QVERIFY(testing_kit::showAt(&window, QSize(400, 60)));
        tag->setGeometry(0, 0, 120, tag->sizeHint().height());
        QCOMPARE(tag->labelText()->runs().size(), 1);
        QVERIFY(!tag->labelText()->runs().first().marked);
        QCOMPARE(tag->labelText()->params().maxLines, 1);
        QTRY_VERIFY(tag->labelText()->isElided());
    }

    void highlightedTextLinesAndEllipsis()
    {
        HighlightedTextParams params;
        params.text = QStringLiteral("Quarterly revenue review with the regional sales leads and the finance team");
        params.query = QStringLiteral("review");
        params.style = AppTheme::bodyMedium();
        params.maxLines = 2;
        HighlightedText text(params);
        QCOMPARE(text.lineCountFor(100000), 1);
        QCOMPARE(text.lineCountFor(120), 2);
        text.resize(120, text.heightForWidth(120));
        QVERIFY(text.isElided());
        QCOMPARE(text.heightForWidth(120), 2 * text.heightForWidth(100000));
        params.maxLines.reset();
        text.setParams(params);
        QVERIFY(text.lineCountFor(120) > 2);
        QVERIFY(!text.isElided());
    }

    void linkedTextOpensAndRevealsTheAddress()
    {
        QList<QUrl> opened;
        UrlLauncher::setHandler([&](const QUrl& url) {
            opened.append(url);
            return true;
        });
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* text = new LinkedText(QStringLiteral("Your invoice is ready: https://www.billing.example.com/inv/42. Thanks"));
        column->addWidget(text);
        column->addStretch();
        QVERIFY(testing_kit::showAt(&window, QSize(600, 200)));
        const QPoint at = kitNoticesLinkPoint(text);
        QVERIFY(at.x() >= 0);
        QTest::mouseMove(text, at);
        QTRY_COMPARE(text->cursor().shape(), Qt::PointingHandCursor);
        QTRY_COMPARE(text->tooltip()->shownText(), QStringLiteral("https://www.billing.example.com/inv/42"));
        testing_kit::click(text, at);
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://www.billing.example.com/inv/42"))});
        testing_kit::click(text, QPoint(2, 2));  // plain text opens nothing
        QCOMPARE(opened.size(), 1);

        // An address that does not parse is still shown as a link but does nothing on a tap.
        text->setText(QStringLiteral("https://exa%zzmple.com"));
        window.adjustSize();
        QTRY_VERIFY(kitNoticesLinkPoint(text).x() >= 0);
        testing_kit::click(text, kitNoticesLinkPoint(text));
        QCOMPARE(opened.size(), 1);
    }

    void versionFooterAppearsOnceTheVersionIsKnown()
    {
        AppVersion::resetForTesting();
        AppVersion::setReader([](QString*) { return std::optional<PackageInfo>(); });
        BrandFooter before;
        QCOMPARE(before.text(), QString());
        QCOMPARE(before.sizeHint(), QSize(0, 0));

        AppVersion::setReader([](QString*) { return std::optional<PackageInfo>(PackageInfo{QStringLiteral("2.4.1"), QStringLiteral("318")}); });
        QCoro::waitFor(AppVersion::initialize());
        BrandFooter after;
        QCOMPARE(after.text(), QStringLiteral("v2.4.1 (318)"));
        QVERIFY(after.sizeHint().height() > 0);
        before.refresh();
        QCOMPARE(before.text(), QStringLiteral("v2.4.1 (318)"));
    }
};

QUENBY_TEST(KitNoticesTest)
#include "kit_notices_test.moc"
