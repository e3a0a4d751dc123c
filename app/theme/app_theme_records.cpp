// The light and dark theme records.
#include "theme/app_theme.h"

#include "theme/app_fonts.h"
#include "theme/color_math.h"

namespace {

QColor recordRgba(QRgb value) { return QColor::fromRgba(value); }

} // namespace

QColor AppTheme::focusBorderFor(bool dark)
{
    return dark ? ColorMath::withAlpha(OrloTokens::dark().txtPrimary, 0.5)
                : ColorMath::withAlpha(OrloTokens::light().txtPrimary, 0.32);
}

ThemeRecord AppTheme::lightTheme() { return buildTheme(false); }
ThemeRecord AppTheme::darkTheme() { return buildTheme(true); }

ThemeRecord AppTheme::buildTheme(bool dark)
{
    const auto pick = [dark](QRgb d, QRgb l) { return recordRgba(dark ? d : l); };
    const auto weightFor = [dark](const TextStyle& s) { return s.withWeight(darkWeightFor(dark, s.weightOr400())); };
    const QColor primaryText = pick(0xFFEDE8DF, 0xFF201C16);
    const QColor secondaryText = pick(0xFFB8B2A7, 0xFF5C5850);

    ThemeRecord t;
    t.fontFamily = AppFonts::sansFamily();
    t.useMaterial3 = true;

    ColorScheme& cs = t.colorScheme;
    cs.brightness = dark ? Brightness::dark : Brightness::light;
    cs.primary = primaryText;
    cs.onPrimary = pick(0xFF1F1E1B, 0xFFF2EEE5);
    cs.secondary = secondaryText;
    cs.onSecondary = Qt::black;
    cs.error = danger();
    cs.onError = dark ? QColor(Qt::black) : QColor(Qt::white);
    cs.surface = pick(0xFF1F1E1B, 0xFFEBE6DB);
    cs.onSurface = primaryText;
    cs.background = pick(0xFF121212, 0xFFFFFFFF);
    cs.onBackground = dark ? QColor(Qt::white) : QColor(Qt::black);
    if (dark) {
        t.scaffoldBackground = recordRgba(0xFF1F1E1B);
        t.dividerColor = recordRgba(0xFF44423E);
    }

    TextTheme& tt = t.textTheme;
    tt.displayLarge = weightFor(displayLarge()).withColor(primaryText);
    tt.displayMedium = weightFor(displayMedium()).withColor(primaryText);
    tt.displaySmall = weightFor(displaySmall()).withColor(primaryText);
    tt.headlineLarge = weightFor(headingLarge()).withColor(primaryText);
    tt.headlineMedium = weightFor(headingMedium()).withColor(primaryText);
    tt.headlineSmall = weightFor(headingSmall()).withColor(primaryText);
    tt.bodyLarge = bodyLarge().withColor(primaryText);
    tt.bodyMedium = bodyMedium().withColor(pick(0xFFD9D4CB, 0xFF201C16));
    tt.bodySmall = weightFor(bodySmall()).withColor(secondaryText);
    tt.labelLarge = labelLarge().withColor(secondaryText);
    tt.labelMedium = labelMedium().withColor(secondaryText);
    tt.labelSmall = weightFor(labelSmall()).withColor(pick(0xFF9C968C, 0xFF8C887F));

    t.appBar.fill = cs.surface;
    t.appBar.content = primaryText;
    t.appBar.elevation = 0;
    t.appBar.scrolledUnderElevation = 1;
    t.appBar.title = headingMedium().withColor(primaryText).withWeight(600); // not adjusted for dark
    t.appBar.lightStatusIcons = dark;

    t.card.fill = pick(0xFF282724, 0xFFFAF7F0);
    t.card.shadow = recordRgba(0x0F000000);
    t.card.elevation = 2;
    t.card.radius = OrloRadius::kMd;
    t.card.border = pick(0xFF44423E, 0xFFEAE7E2);
    t.card.borderWidth = 1;

    t.elevatedButton.fill = accent();
    t.elevatedButton.content = accentOn();
    t.elevatedButton.shadow = recordRgba(0x14000000);
    t.elevatedButton.elevation = 2;
    t.elevatedButton.padding = QMargins(OrloSpacing::kXxl, OrloSpacing::kLg, OrloSpacing::kXxl, OrloSpacing::kLg);
    t.elevatedButton.radius = OrloRadius::kSm;
    t.elevatedButton.text = buttonLabel();

    t.input.filled = true;
    t.input.fill = pick(0xFF23221F, 0xFFF2EEE5);
    t.input.contentPadding = QMargins(OrloSpacing::kLg, OrloSpacing::kMd, OrloSpacing::kLg, OrloSpacing::kMd);
    t.input.dense = false;
    t.input.label = bodyMedium().withColor(secondaryText);
    t.input.radius = OrloRadius::kSm;
    t.input.border = pick(0xFF44423E, 0xFFEAE7E2);
    t.input.borderWidth = 1;
    t.input.focusedBorder = focusBorderFor(dark);
    t.input.focusedBorderWidth = 1.25;
    if (dark)
        t.input.errorText = recordRgba(0xFFEC7A75);

    t.textSelection.cursor = primaryText;
    t.textSelection.handle = primaryText;
    t.textSelection.selection = ColorMath::withAlpha(primaryText, dark ? 0.3 : 0.22);

    t.chip.fill = pick(0xFF23221F, 0xFFF2EEE5);
    t.chip.selectedFill = ColorMath::withAlpha(primaryText, dark ? 0.12 : 0.07);
    t.chip.side = pick(0xFF44423E, 0x0A000000);
    t.chip.sideWidth = 0.5;
    t.chip.radius = OrloRadius::kMd;
    t.chip.padding = QMargins(OrloSpacing::kMd, OrloSpacing::kSm, OrloSpacing::kMd, OrloSpacing::kSm);
    t.chip.showCheckmark = false;
    t.chip.label = labelMedium().withColor(primaryText);
    t.chip.secondaryLabel = labelMedium().withColor(secondaryText);

    t.bottomSheet.fill = pick(0xFF282724, 0xFFFAF7F0);
    t.bottomSheet.elevation = 0;
    t.bottomSheet.topRadius = OrloRadius::kXxl;

    if (dark) {
        DialogLook d;
        d.fill = recordRgba(0xFF282724);
        d.radius = OrloRadius::kMd;
        d.title = headingSmall().withColor(primaryText).withWeight(600);
        d.content = bodyMedium().withColor(secondaryText);
        t.dialog = d;
    }

    t.popupMenu.fill = pick(0xFF282724, 0xFFFAF7F0);
    t.popupMenu.side = pick(0xFF44423E, 0x20000000);
    t.popupMenu.sideWidth = 0.5;
    t.popupMenu.radius = OrloRadius::kMd;
    t.popupMenu.elevation = 8;
    t.popupMenu.shadow = pick(0x30000000, 0x18000000);

    DatePickerLook& dp = t.datePicker;
    dp.fill = dp.headerFill = pick(0xFF282724, 0xFFFAF7F0);
    dp.headerContent = primaryText;
    dp.elevation = 8;
    dp.shadow = pick(0x30000000, 0x18000000);
    dp.radius = OrloRadius::kLg;
    dp.side = dark ? ColorMath::withAlpha(recordRgba(0xFFEDE8DF), 0.4) : ColorMath::withAlpha(Qt::black, 0.3);
    dp.sideWidth = 1;
    dp.weekday = labelSmall().withColor(secondaryText);
    dp.day = dark ? bodyMedium().withColor(primaryText) : bodyMedium();
    dp.dayText = primaryText;
    dp.daySelectedText = Qt::white;
    dp.daySelectedFill = accent();
    dp.todayText = accent();
    dp.todayFill = ColorMath::withAlpha(accent(), dark ? 0.12 : 0.08);
    dp.todayBorder = accent();
    dp.rangeFill = ColorMath::withAlpha(accent(), dark ? 0.18 : 0.12);
    dp.cancelContent = secondaryText;
    dp.cancelText = labelMedium();
    dp.confirmContent = accent();
    dp.confirmText = labelMedium().withWeight(600);

    t.orloTokens = dark ? OrloTokens::dark() : OrloTokens::light();
    return t;
}
