#include "test_registry.h"

#include "theme/active_theme.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/orlo_tokens.h"
#include "theme/theme_scope.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/buttons/text_action_button.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

QRgb tokensPixel(QWidget* widget, QPoint at)
{
    return widget->grab().toImage().pixel(at);
}

bool tokensNear(const QColor& a, const QColor& b, int tolerance = 1)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

ThemeRecord tokensRecordWithoutExtension(bool dark)
{
    ThemeRecord record = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    record.orloTokens.reset();
    return record;
}

bool tokensRise(const auto& scale)
{
    return scale.front() > 0 && std::adjacent_find(scale.begin(), scale.end(), std::greater_equal<int>()) == scale.end();
}

bool tokensOnScale(const auto& scale, qreal value)
{
    return std::find(scale.begin(), scale.end(), value) != scale.end();
}

// Every side is either none or a step of the spacing scale.
bool tokensMarginsOnScale(const QMargins& margins)
{
    for (const int side : { margins.left(), margins.top(), margins.right(), margins.bottom() }) {
        if (side != 0 && !tokensOnScale(OrloSpacing::kScale, side))
            return false;
    }
    return true;
}

} // namespace

using TokenFn = std::function<QColor(const QWidget*)>;
Q_DECLARE_METATYPE(TokenFn)

class TokensTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ActiveTheme::instance().setDark(false, false); }
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void bundledFontsGiveEveryWeight()
    {
        QVERIFY(AppFonts::ensureLoaded());
        const QString iconFamily = AppFonts::iconFamily();
        const QString serifFamily = AppFonts::serifFamily(); // waits for the faces registered later
        const QString deckSansFamily = AppFonts::deckSansFamily();
        const QStringList families = QFontDatabase::families();
        QVERIFY(families.contains(AppFonts::sansFamily()));
        QVERIFY(families.contains(serifFamily));
        QVERIFY(families.contains(iconFamily));
        QCOMPARE(QFontInfo(QFont(deckSansFamily)).family(), QStringLiteral("Instrument Sans"));
        for (int weight : { 300, 400, 500, 600, 700 }) {
            const QFontInfo info(AppTheme::labelMedium().withWeight(weight).font());
            QCOMPARE(info.family(), AppFonts::sansFamily());
            QCOMPARE(info.weight(), weight);
        }
        // The design's family names resolve to the bundled files.
        QCOMPARE(QFontInfo(QFont(QStringLiteral("NeueHaasGrotesk"))).family(), AppFonts::sansFamily());
    }

    void alphaIsReplacedNotMultiplied_data()
    {
        QTest::addColumn<qreal>("fraction");
        QTest::addColumn<int>("alpha");
        QTest::newRow("0.07 rounds to 0x12") << 0.07 << 0x12;
        QTest::newRow("0.1 rounds to 0x1A") << 0.1 << 0x1A;
        QTest::newRow("0.3 rounds to 0x4D") << 0.3 << 0x4D;
        QTest::newRow("0.5 rounds half away from zero to 0x80") << 0.5 << 0x80;
        QTest::newRow("above 1 is held at 0xFF") << 1.2 << 0xFF;
    }
    void alphaIsReplacedNotMultiplied()
    {
        QFETCH(qreal, fraction);
        QFETCH(int, alpha);
        const QColor translucent = QColor::fromRgba(0x20123456);
        const QColor out = ColorMath::withAlpha(translucent, fraction);
        QCOMPARE(out.alpha(), alpha);
        QCOMPARE(out.rgb() & 0xFFFFFF, 0x123456u);
    }

    void darkWeight_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("dark");
        QTest::newRow("300 rises to 400") << 300 << 400;
        QTest::newRow("400 stays") << 400 << 400;
        QTest::newRow("500 stays") << 500 << 500;
        QTest::newRow("599 stays") << 599 << 599;
        QTest::newRow("600 drops to 500") << 600 << 500;
        QTest::newRow("700 drops to 600") << 700 << 600;
        QTest::newRow("900 drops to 800") << 900 << 800;
    }
    void darkWeight()
    {
        QFETCH(int, weight);
        QFETCH(int, dark);
        QCOMPARE(AppTheme::darkWeightFor(true, weight), dark);
        QCOMPARE(AppTheme::darkWeightFor(false, weight), weight);
    }

    void accentAdaptation_data()
    {
        QTest::addColumn<QRgb>("input");
        QTest::addColumn<QRgb>("dark");
        QTest::newRow("accent lightens and desaturates") << QRgb(0xFFD97548) << QRgb(0xFFDDA891);
        QTest::newRow("near-black flips its lightness") << QRgb(0xFF201C16) << QRgb(0xFFE9E5DF);
        QTest::newRow("white stops at lightness 0.9") << QRgb(0xFFFFFFFF) << QRgb(0xFFE6E6E6);
        QTest::newRow("alpha is kept") << QRgb(0x80D97548) << QRgb(0x80DDA891);
    }
    void accentAdaptation()
    {
        QFETCH(QRgb, input);
        QFETCH(QRgb, dark);
        const QColor adapted = ColorMath::adaptForDark(QColor::fromRgba(input));
        QVERIFY2(tokensNear(adapted, QColor::fromRgba(dark)), qPrintable(ColorMath::hex(adapted)));
    }

    void accentTokensFollowTheTheme()
    {
        const QColor translucent = QColor::fromRgba(0x40D97548);
        QCOMPARE(AppTheme::accentAdapted(nullptr, translucent).rgba(), translucent.rgba());
        QCOMPARE(AppTheme::accentText(nullptr, translucent).alpha(), 255);
        QCOMPARE(AppTheme::avatarFg(nullptr).rgba(), 0xFFD97548u);
        QCOMPARE(AppTheme::avatarBg(nullptr).rgba(), 0x1FD97548u);
        ActiveTheme::instance().setDark(true, false);
        QCOMPARE(AppTheme::accentText(nullptr, translucent).alpha(), 255);
        QCOMPARE(AppTheme::avatarFg(nullptr).rgba(), 0xFFFFFFFFu);
        QCOMPARE(AppTheme::avatarBg(nullptr).rgba(), 0x1FFFFFFFu);
    }

    void tokenValues_data()
    {
        QTest::addColumn<TokenFn>("token");
        QTest::addColumn<QRgb>("light");
        QTest::addColumn<QRgb>("dark");
        QTest::newRow("txtPrimary from the extension") << TokenFn(&AppTheme::txtPrimary) << QRgb(0xFF201C16) << QRgb(0xFFEDE8DF);
        QTest::newRow("documentCanvas reads canvas") << TokenFn(&AppTheme::documentCanvas) << QRgb(0xFFFFFEFA) << QRgb(0xFF2F2E2A);
        QTest::newRow("bdrHairline is stronger than bdrNeutral") << TokenFn(&AppTheme::bdrHairline) << QRgb(0x4D000000) << QRgb(0x4DEDE8DF);
        QTest::newRow("inkHairline differs per theme") << TokenFn(&AppTheme::inkHairline) << QRgb(0x1F201C16) << QRgb(0x24EDE8DF);
        QTest::newRow("focusBorder") << TokenFn(&AppTheme::focusBorder) << QRgb(0x52201C16) << QRgb(0x80EDE8DF);
        QTest::newRow("subtleOverlay default") << TokenFn([](const QWidget* c) { return AppTheme::subtleOverlay(c); })
                                               << QRgb(0x0D000000) << QRgb(0x14FFFFFF);
        QTest::newRow("subtleOverlay 0.1") << TokenFn([](const QWidget* c) { return AppTheme::subtleOverlay(c, 0.1); })
                                           << QRgb(0x1A000000) << QRgb(0x21FFFFFF);
        QTest::newRow("hoverSurface composites white over bgCard in dark") << TokenFn(&AppTheme::hoverSurface)
                                                                           << QRgb(0xFFFFFEFA) << QRgb(0xFF31302D);
        QTest::newRow("fixed pair warningClr") << TokenFn(&AppTheme::warningClr) << QRgb(0xFF8A5F00) << QRgb(0xFFF2C14E);
        QTest::newRow("hitlHeaderColor") << TokenFn(&AppTheme::hitlHeaderColor) << QRgb(0xFFBF5A28) << QRgb(0xD9D97548);
    }
    void tokenValues()
    {
        QFETCH(TokenFn, token);
        QFETCH(QRgb, light);
        QFETCH(QRgb, dark);
        QVERIFY2(tokensNear(token(nullptr), QColor::fromRgba(light)), qPrintable(ColorMath::hex(token(nullptr))));
        ActiveTheme::instance().setDark(true, false);
        QVERIFY2(tokensNear(token(nullptr), QColor::fromRgba(dark)), qPrintable(ColorMath::hex(token(nullptr))));
    }

    // Every named colour has a row in the table at its own place, a unique name, a light and a dark value,
    // and reads as the one or the other through a ThemeScope of either brightness (the active theme
    // being the other one).
    void everyNamedColourHasALightAndADarkValue()
    {
        const auto& table = OrloTokens::colorTable();
        QCOMPARE(table.size(), size_t(OrloColor::count));
        QSet<QString> names;
        ThemeScope light(AppTheme::lightTheme());
        ThemeScope dark(AppTheme::darkTheme());
        ActiveTheme::instance().setDark(true, false);
        for (size_t i = 0; i < table.size(); ++i) {
            const OrloColorEntry& entry = table[i];
            const QString name = QString::fromLatin1(entry.name ? entry.name : "");
            QVERIFY2(size_t(entry.token) == i, qPrintable(QStringLiteral("row %1 out of place").arg(i)));
            QVERIFY2(!name.isEmpty() && !names.contains(name), qPrintable(QStringLiteral("name of row %1").arg(i)));
            names.insert(name);
            QVERIFY2(entry.light != 0, qPrintable(name + QStringLiteral(" has no light value")));
            QVERIFY2(entry.dark != 0, qPrintable(name + QStringLiteral(" has no dark value")));
            QCOMPARE(AppTheme::color(&light, entry.token).rgba(), entry.light);
            QCOMPARE(AppTheme::color(&dark, entry.token).rgba(), entry.dark);
            QCOMPARE(OrloTokens::color(entry.token, false).rgba(), entry.light);
            QCOMPARE(OrloTokens::color(entry.token, true).rgba(), entry.dark);
        }
        ActiveTheme::instance().setDark(false, false);
        QCOMPARE(AppTheme::color(nullptr, OrloColor::captionGlyphActive).rgba(), QRgb(0xE4000000));
        QCOMPARE(AppTheme::color(&dark, OrloColor::shadowInk, 40).rgba(), QRgb(0x28000000));

        // The thirteen core colours are valid in both records.
        for (const OrloTokens& tokens : { OrloTokens::light(), OrloTokens::dark() }) {
            for (const QColor& c : { tokens.bg, tokens.bgSecondary, tokens.bgCard, tokens.canvas, tokens.txtPrimary,
                                     tokens.txtBody, tokens.txtSecondary, tokens.txtTertiary, tokens.inkLine,
                                     tokens.inkWash, tokens.accent, tokens.accentTint, tokens.accentOn })
                QVERIFY(c.isValid() && c.rgba() != 0);
        }
    }

    void recordWithoutExtensionAnswersLiterals()
    {
        for (bool dark : { false, true }) {
            ThemeScope scope(tokensRecordWithoutExtension(dark));
            QWidget inside(&scope);
            const OrloTokens expected = dark ? OrloTokens::dark() : OrloTokens::light();
            QCOMPARE(AppTheme::bgCard(&inside).rgba(), expected.bgCard.rgba());
            QCOMPARE(AppTheme::txtTertiary(&inside).rgba(), expected.txtTertiary.rgba());
            QCOMPARE(AppTheme::inkLine(&inside).rgba(), AppTheme::sidebarBorderColor(&inside).rgba());
        }
        // With the extension present, its values win and inkLine reads it.
        ThemeRecord custom = AppTheme::lightTheme();
        custom.orloTokens->bgCard = QColor::fromRgba(0xFF00FF00);
        ThemeScope scope(custom);
        QCOMPARE(AppTheme::bgCard(&scope).rgba(), 0xFF00FF00u);
        QCOMPARE(AppTheme::inkLine(&scope).rgba(), 0x0A000000u);
    }

    void cleanCardDecorationDefaults()
    {
        const BoxDecoration light = AppTheme::cleanCardDecorationThemed(nullptr);
        QCOMPARE(light.radius, 16.0);
        QCOMPARE(light.borderWidth, 0.5);
        QCOMPARE(light.borderColor.rgba(), 0x4D000000u);
        QCOMPARE(light.shadows.size(), 3);
        ActiveTheme::instance().setDark(true, false);
        const BoxDecoration dark = AppTheme::cleanCardDecorationThemed(nullptr);
        QCOMPARE(dark.fill.rgba(), 0xFF282724u);
        QVERIFY(dark.shadows.isEmpty());
        CleanCardOptions options;
        options.borderRadius = 6;
        options.shadow = AppTheme::shadowThemedMd(nullptr);
        QCOMPARE(AppTheme::cleanCardDecorationThemed(nullptr, options).shadows.size(), 1);
    }

    void orloTokensInterpolateAndCompare()
    {
        const OrloTokens light = OrloTokens::light();
        const OrloTokens dark = OrloTokens::dark();
        QCOMPARE(light.lerp(dark, 0), light);
        QCOMPARE(light.lerp(dark, 1), dark);
        const OrloTokens middle = light.lerp(dark, 0.5);
        QCOMPARE(middle.bg.rgba(), ColorMath::lerp(light.bg, dark.bg, 0.5).rgba());
        QVERIFY(middle != light);
        QCOMPARE(qHash(OrloTokens::light()), qHash(light));
        QVERIFY(qHash(light) != qHash(dark));
    }

    void themeRecordsDifferWhereTheyShould()
    {
        const ThemeRecord light = AppTheme::lightTheme();
        const ThemeRecord dark = AppTheme::darkTheme();
        QVERIFY(!light.dialog.has_value());
        QVERIFY(dark.dialog.has_value());
        QVERIFY(!light.input.errorText.has_value());
        QCOMPARE(dark.input.errorText->rgba(), 0xFFEC7A75u);
        QCOMPARE(dark.appBar.title.weightOr400(), 600);
        QCOMPARE(dark.textTheme.headlineMedium.weightOr400(), 500);
        QCOMPARE(dark.textTheme.labelSmall.weightOr400(), 400);
        QCOMPARE(light.textTheme.labelSmall.weightOr400(), 300);
        QCOMPARE(light.input.focusedBorder.rgba(), 0x52201C16u);
        QCOMPARE(dark.input.focusedBorder.rgba(), 0x80EDE8DFu);
        QCOMPARE(light.datePicker.todayFill.rgba(), 0x14D97548u);
        QCOMPARE(dark.datePicker.todayFill.rgba(), 0x1FD97548u);
        QCOMPARE(light.scaffoldColor().rgba(), 0xFFEBE6DBu);
        QCOMPARE(*light.orloTokens, OrloTokens::light());
        QCOMPARE(*dark.orloTokens, OrloTokens::dark());
    }

    void switchingReResolvesShownWidgets()
    {
        QWidget page;
        page.resize(300, 200);
        auto* layout = new QVBoxLayout(&page);
        auto* card = new ElegantCard({}, &page);
        layout->addWidget(card);
        ThemeScope* lightScope = new ThemeScope(AppTheme::lightTheme(), &page);
        auto* scopedCard = new ElegantCard({}, lightScope);
        auto* scopedLayout = new QVBoxLayout(lightScope);
        scopedLayout->addWidget(scopedCard);
        layout->addWidget(lightScope);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QPoint middle = card->rect().center();
        QCOMPARE(tokensPixel(card, middle), 0xFFFAF7F0u);

        QSignalSpy changed(&ActiveTheme::instance(), &ChangeNotifier::changed);
        ActiveTheme::instance().setDark(true, false);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(tokensPixel(card, middle), 0xFF282724u);
        // A subtree with its own record keeps it.
        QCOMPARE(tokensPixel(scopedCard, scopedCard->rect().center()), 0xFFFAF7F0u);

        // Animated: passes through interpolated records, then lands on the target.
        ActiveTheme::instance().setDark(false, true);
        QVERIFY(ActiveTheme::instance().isAnimating());
        QTRY_VERIFY(!ActiveTheme::instance().isAnimating());
        QVERIFY(changed.count() > 3);
        QCOMPARE(tokensPixel(card, middle), 0xFFFAF7F0u);
        QVERIFY(!ActiveTheme::instance().isDark());
    }

    void interpolatedRecordSwitchesBrightnessAtTheMiddle()
    {
        const ThemeRecord light = AppTheme::lightTheme();
        const ThemeRecord dark = AppTheme::darkTheme();
        QVERIFY(!light.lerp(dark, 0.49).isDark());
        QVERIFY(light.lerp(dark, 0.5).isDark());
        QCOMPARE(light.lerp(dark, 0.25).orloTokens->bgCard.rgba(),
                 ColorMath::lerp(light.orloTokens->bgCard, dark.orloTokens->bgCard, 0.25).rgba());
    }
    void radiusAndSpacingScalesRise()
    {
        QVERIFY(tokensRise(OrloRadius::kScale));
        QVERIFY(tokensRise(OrloSpacing::kScale));
    }

    void kitLooksTakeTheirRadiusAndSpacingFromTheScales()
    {
        const ElegantCardParams card;
        const TextActionButtonParams textButton;
        for (const bool dark : { false, true }) {
            const ThemeRecord record = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
            for (const qreal radius : { card.radius, textButton.borderRadius, record.card.radius, record.input.radius,
                                        record.chip.radius, record.elevatedButton.radius, record.popupMenu.radius,
                                        record.datePicker.radius, record.bottomSheet.topRadius })
                QVERIFY2(tokensOnScale(OrloRadius::kScale, radius), qPrintable(QString::number(radius)));
            for (const QMargins& margins : { card.padding, textButton.padding, record.chip.padding,
                                             record.elevatedButton.padding, record.input.contentPadding })
                QVERIFY(tokensMarginsOnScale(margins));
        }
    }
};

QUENBY_TEST(TokensTest)

#include "tokens_test.moc"
