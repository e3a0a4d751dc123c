#include "test_registry.h"

#include "theme/active_theme.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/color_math.h"
#include "theme/mailbox_provider_icon.h"
#include "theme/page_transitions.h"
#include "theme/shimmer_list_item.h"
#include "theme/shimmer_loader.h"
#include "theme/shimmer_text.h"
#include "theme/ui/elegant/surfaces/clean_container.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_hover_region.h"
#include "theme/ui/elegant/buttons/text_action_button.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

void kitHover(QWidget* widget)
{
    const QPointF at(2, 2);
    QEnterEvent enter(at, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &enter);
}

void kitLeave(QWidget* widget)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

} // namespace

class KitTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ActiveTheme::instance().setDark(false, false); }
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void cardLook_data()
    {
        QTest::addColumn<bool>("bordered");
        QTest::addColumn<QRgb>("tone");
        QTest::addColumn<QRgb>("tint");
        QTest::addColumn<QRgb>("fill");
        QTest::addColumn<QRgb>("border"); // 0: none
        const QRgb none = 0;
        QTest::newRow("plain") << false << none << none << QRgb(0xFFFAF7F0) << none;
        QTest::newRow("bordered uses inkHairline") << true << none << none << QRgb(0xFFFAF7F0) << QRgb(0x1F201C16);
        QTest::newRow("tone wins over bordered, at 0.28") << true << QRgb(0xFFE53E3E) << none << QRgb(0xFFFAF7F0) << QRgb(0x47E53E3E);
        QTest::newRow("transparent tint changes nothing") << false << none << QRgb(0x00FF0000) << QRgb(0xFFFAF7F0) << none;
        QTest::newRow("opaque tint replaces the card colour") << false << none << QRgb(0xFF123456) << QRgb(0xFF123456) << none;
    }
    void cardLook()
    {
        QFETCH(bool, bordered);
        QFETCH(QRgb, tone);
        QFETCH(QRgb, tint);
        QFETCH(QRgb, fill);
        QFETCH(QRgb, border);
        ElegantCardParams params;
        params.bordered = bordered;
        if (tone)
            params.toneColor = QColor::fromRgba(tone);
        if (tint || QTest::currentDataTag() == QByteArray("transparent tint changes nothing"))
            params.tint = QColor::fromRgba(tint);
        const ElegantCardLook look = ElegantCardLook::of(params, QColor::fromRgba(0xFFFAF7F0), AppTheme::inkHairline(nullptr));
        QCOMPARE(look.fill.rgba(), fill);
        QCOMPARE(look.border.has_value(), border != 0);
        if (border)
            QCOMPARE(look.border->rgba(), border);
    }

    void cardFooterSitsUnderAFullWidthDivider()
    {
        QWidget page;
        page.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&page);
        ElegantCardParams params;
        params.elevation = ElegantElevation::flat;
        auto* card = new ElegantCard(params, &page);
        auto* body = new QLabel(QStringLiteral("Body"));
        auto* footer = new QLabel(QStringLiteral("Footer"));
        card->setChild(body);
        card->setFooter(footer);
        layout->addWidget(card);
        page.resize(320, 200);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QRect bodyBox = body->geometry().translated(body->parentWidget()->pos());
        const QRect footBox = footer->geometry().translated(footer->parentWidget()->pos());
        QCOMPARE(bodyBox.left(), 16);
        QCOMPARE(bodyBox.top(), 16);
        QCOMPARE(footBox.left(), 16);
        QCOMPARE(card->width() - footBox.right() - 1, 16);
        const int dividerY = bodyBox.bottom() + 1 + 16;
        QCOMPARE(footBox.top(), dividerY + 1 + 12);
        QCOMPARE(card->height() - footBox.bottom() - 1, 12);
        const QImage image = card->grab().toImage();
        const QColor divider = ColorMath::compositeOver(ColorMath::withAlpha(Qt::black, 0.04), QColor::fromRgba(0xFFFAF7F0));
        QCOMPARE(image.pixel(1, dividerY), divider.rgba());
        QCOMPARE(image.pixel(card->width() / 2, dividerY), divider.rgba());
        QCOMPARE(image.pixel(card->width() / 2, dividerY - 2), 0xFFFAF7F0u);
    }

    void cardShadowsFollowElevation()
    {
        QVERIFY(elevationShadows(ElegantElevation::flat).isEmpty());
        QCOMPARE(elevationShadows(ElegantElevation::standard).value(0).color.rgba(), 0x0D000000u);
        QCOMPARE(elevationShadows(ElegantElevation::lifted).value(0).blurRadius, 14.0);
        QCOMPARE(fromWire<ElegantElevation>(QStringLiteral("lifted")), ElegantElevation::lifted);
        QVERIFY(!fromWire<ElegantElevation>(QStringLiteral("Lifted")).has_value());
    }

    void cardTapRunsOnlyWithACallback()
    {
        int taps = 0;
        ElegantCardParams params;
        params.onTap = [&taps] { ++taps; };
        ElegantCard tappable(params);
        tappable.resize(100, 60);
        QTest::mouseClick(&tappable, Qt::LeftButton, {}, QPoint(50, 30));
        QCOMPARE(taps, 1);
        QCOMPARE(tappable.cursor().shape(), Qt::PointingHandCursor);
        ElegantCard plain(ElegantCardParams {});
        QCOMPARE(plain.cursor().shape(), Qt::ArrowCursor);
    }

    void textActionButtonStates()
    {
        int presses = 0;
        TextActionButton button({ [&presses] { ++presses; }, QMargins(16, 8, 16, 8), std::nullopt, std::nullopt, 4 });
        button.resize(80, 32);
        QCOMPARE(button.background().alpha(), 0);
        kitHover(&button);
        QCOMPARE(button.background().rgba(), AppTheme::subtleOverlay(&button, 0.06).rgba());
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(button.background().rgba(), AppTheme::subtleOverlay(&button, 0.10).rgba());
        // Pressed, moved out and released: hover clears on leave, the press on the cancelled tap.
        kitLeave(&button);
        QVERIFY(!button.isHovered());
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(200, 200));
        QVERIFY(!button.isPressed());
        QCOMPARE(presses, 0);
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(presses, 1);

        TextActionButton disabled(TextActionButtonParams {});
        kitHover(&disabled);
        QTest::mousePress(&disabled, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(disabled.background().alpha(), 0);
        QCOMPARE(disabled.cursor().shape(), Qt::ArrowCursor);
    }

    void hoverHelpers()
    {
        QList<bool> built;
        ElegantHoverRegion region([&built](ElegantHoverRegion*, bool hovered) {
            built << hovered;
            return new QLabel(hovered ? QStringLiteral("on") : QStringLiteral("off"));
        });
        kitHover(&region);
        kitLeave(&region);
        QCOMPARE(built, (QList<bool> { false, true, false }));

        Hover onAccent(true, 6);
        QCOMPARE(onAccent.wash().rgba(), 0x14FFFFFFu);
        Hover plain(false, 6);
        QCOMPARE(plain.wash().rgba(), AppTheme::subtleOverlay(&plain, 0.06).rgba());
    }

    void cleanContainerHasNoShadowInDark()
    {
        QWidget page;
        auto* container = new CleanContainer({}, &page);
        QVERIFY(AppTheme::shadowThemed(container).size() == 3);
        ActiveTheme::instance().setDark(true, false);
        QVERIFY(AppTheme::shadowThemed(container).isEmpty());
        QCOMPARE(AppTheme::cleanCardDecorationThemed(container).borderColor.rgba(), 0x4DEDE8DFu);
    }

    void actionGlyphs_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("glyph");
        QTest::newRow("open") << "open" << 0xE0B9;
        QTest::newRow("shared glyph: sms and comment") << "comment" << 0xE117;
        QTest::newRow("the unnamed entry") << "call" << 0xE133;
        QTest::newRow("keys are case-sensitive") << "Open" << 0xE345;
        QTest::newRow("news has no entry") << "news" << 0xE345;
        QTest::newRow("sensor, the last entry") << "sensor" << 0xE497;
    }
    void actionGlyphs()
    {
        QFETCH(QString, key);
        QFETCH(int, glyph);
        QCOMPARE(int(AppIcons::forActionIconKey(key).unicode()), glyph);
    }

    void providerAssets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("asset");
        QTest::newRow("name is lower-cased") << "YouTube" << "assets/icons/youtube.svg";
        QTest::newRow("meta ads share facebook") << "meta_ads" << "assets/icons/facebook.svg";
        QTest::newRow("connectors share automated") << "webhook_generic" << "assets/icons/automated.svg";
        QTest::newRow("empty name gives the fallback") << "" << "assets/icons/updates.svg";
        QTest::newRow("unknown name gives the fallback") << "myspace" << "assets/icons/updates.svg";
    }
    void providerAssets()
    {
        QFETCH(QString, name);
        QFETCH(QString, asset);
        QCOMPARE(providerIconAsset(name, QStringLiteral("assets/icons/updates.svg")), std::optional<QString>(asset));
        QVERIFY(!providerIconAsset(std::nullopt).has_value());
        QVERIFY(!providerIconAsset(QStringLiteral("myspace")).has_value());
    }

    void stripPalette()
    {
        QCOMPARE(stripPaletteHash(QStringLiteral("abc")), 96354);
        QCOMPARE(stripColorFor(QStringLiteral("abc")).rgba(), 0xFF00897Bu);
        QCOMPARE(stripColorFor(QString()).rgba(), 0xFF130303u);
        // A surrogate pair counts as one code point; an unpaired surrogate as itself.
        const QString pair = QString::fromUcs4(U"\U0001F600");
        QCOMPARE(stripPaletteHash(pair), 0x1F600);
        QCOMPARE(stripPaletteHash(QString(QChar(0xD800))), 0xD800);
        // Long texts stay below 2^31.
        QVERIFY(stripPaletteHash(QString(500, QChar(u'z'))) >= 0);
    }

    void mailboxMarks()
    {
        MailboxProviderIcon google(QStringLiteral("google_workspace"));
        QCOMPARE(google.mark(), MailboxProviderIcon::Mark::asset);
        QCOMPARE(google.toolTip(), QStringLiteral("Gmail"));
        MailboxProviderIcon outlook(QStringLiteral("microsoft"));
        QCOMPARE(outlook.toolTip(), QStringLiteral("Outlook"));
        MailboxProviderIcon other(QStringLiteral("imap"));
        QCOMPARE(other.mark(), MailboxProviderIcon::Mark::glyph);
        QVERIFY(other.toolTip().isEmpty());
        // The SVG mark is tinted txtSecondary.
        google.show();
        QVERIFY(QTest::qWaitForWindowExposed(&google));
        const QImage image = google.grab().toImage();
        bool tinted = false;
        for (int y = 0; y < image.height() && !tinted; ++y)
            for (int x = 0; x < image.width() && !tinted; ++x)
                tinted = image.pixelColor(x, y).alpha() == 255 && (image.pixel(x, y) & 0xFFFFFF) == (AppTheme::txtSecondary(&google).rgb() & 0xFFFFFF);
        QVERIFY(tinted);
    }

    void loaderGeometry()
    {
        QCOMPARE(CircularLoader::arcStartDegrees(0), -90.0);
        QCOMPARE(CircularLoader::arcStartDegrees(1), 198.0);

        QList<ShimmerBar> one = ShimmerListItem::bars(1, 1000, 2000);
        QCOMPARE(one.size(), 3);
        QVERIFY(one[0].circle);
        QCOMPARE(one[1].rect.width(), 600.0);
        QCOMPARE(one[2].rect.width(), 400.0); // the only line is the last: 0.4 W, nothing below
        QCOMPARE(one[2].rect.bottom(), 20.0 + 8 + 14);
        QCOMPARE(ShimmerListItem::bars(0, 1000, 2000).size(), 2);
        const QList<ShimmerBar> three = ShimmerListItem::bars(3, 1000, 2000);
        QCOMPARE(three[2].rect.width(), 700.0);
        QCOMPARE(three[3].rect.top() - three[2].rect.bottom(), 6.0);
        // Bars wider than the room are narrowed to fit.
        QCOMPARE(ShimmerListItem::bars(2, 1000, 300)[1].rect.width(), 240.0);
        QCOMPARE(TrackerItemSkeleton::bars(1000, 600)[2].rect.width(), 120.0);
    }

    void circleShimmerIgnoresRadius()
    {
        ShimmerLoaderParams params;
        params.width = 40;
        params.height = 40;
        params.radius = 0;
        params.shape = ShimmerShape::circle;
        ShimmerLoader circle(params);
        circle.setBandPosition(2);
        const QImage image = circle.grab().toImage();
        QVERIFY(image.pixel(1, 1) != AppTheme::shimmerBg(&circle).rgba()); // a radius-0 rectangle would fill the corner
        QCOMPARE(image.pixel(20, 20), AppTheme::shimmerBg(&circle).rgba());
    }

    void animatedLoadersOwnAClockWhileShown()
    {
        ShimmerText text({ QStringLiteral("Thinking"), AppTheme::bodyMedium(), std::nullopt, false });
        QCOMPARE(text.baseColor().rgba(), 0xFF8C837Au);
        QVERIFY(!text.clock());
        text.show();
        const AnimatedValue* clock = text.clock();
        QVERIFY(clock);
        text.setParams({ QStringLiteral("Reading"), AppTheme::bodyMedium(), 1, true });
        QCOMPARE(text.clock(), clock); // not restarted
        text.hide();
        QVERIFY(!text.clock());
        ActiveTheme::instance().setDark(true, false);
        QCOMPARE(text.baseColor().rgba(), 0xFF9C968Cu);

        CircularLoader loader;
        QVERIFY(!loader.isSpinning());
        loader.show();
        QVERIFY(loader.isSpinning());
        loader.hide();
        QVERIFY(!loader.isSpinning());
    }

    void transitions()
    {
        const TransitionPage fade = PageTransitions::fade(QStringLiteral("k"), [] { return new QWidget; });
        QCOMPARE(fade.transition.forwardMs, 250);
        QCOMPARE(fade.transition.reverseMs, 300);
        const PageTransitionMotion android = PageTransitions::motion(PageTransition::PlatformAware, TargetPlatform::android);
        QCOMPARE(android.opacityAt(0.3), 1.0);
        QVERIFY(android.offsetAt(0.3).x() > 0);
        const PageTransitionMotion desktop = PageTransitions::motion(PageTransition::PlatformAware, TargetPlatform::windows);
        QCOMPARE(desktop.offsetAt(0.5), QPointF(0, 0));
        QVERIFY(desktop.opacityAt(0.25) < 0.5);
        QCOMPARE(PageTransitions::slideFromLeft(QStringLiteral("p"), {}).transition.offsetAt(0), QPointF(-1, 0));
        QCOMPARE(PageTransitions::slideFromRight(QStringLiteral("p"), {}).transition.offsetAt(1), QPointF(0, 0));
        SelectableOverlayRoute overlay;
        QCOMPARE(overlay.transitionMs, 300);
        QVERIFY(!overlay.barrierDismissible);
    }

    void pagesMakeTheirTextSelectable()
    {
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        auto* text = new QLabel(QStringLiteral("Copy me"));
        auto* closeRow = new QWidget;
        closeRow->setProperty("selectionExcluded", true);
        auto* closeLabel = new QLabel(QStringLiteral("Close"), closeRow);
        layout->addWidget(text);
        layout->addWidget(closeRow);
        std::unique_ptr<QWidget> page(PageTransitions::fade(QStringLiteral("k"), [content] { return content; }).build());
        QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(!(closeLabel->textInteractionFlags() & Qt::TextSelectableByMouse));
        // Labels added later are picked up.
        auto* later = new QLabel(QStringLiteral("Later"));
        layout->addWidget(later);
        page->show();
        QApplication::processEvents();
        QVERIFY(later->textInteractionFlags() & Qt::TextSelectableByMouse);
    }
};

QUENBY_TEST(KitTest)

#include "kit_test.moc"
