#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/page_intro_card.h"
#include "shell/app_scaffold.h"
#include "shell/onboarding_chrome.h"
#include "toolkit/preferences.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

QWidget* shotsBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 16, 0, 16);
    column->setSpacing(12);
    for (const QString& line : { QStringLiteral("Reply to supplier e-mails within a day"),
                                 QStringLiteral("Post the weekly offer on Monday morning"),
                                 QStringLiteral("Ask before spending more than 200") }) {
        ElegantCardParams params;
        params.padding = QMargins(16, 14, 16, 14);
        auto* card = new ElegantCard(params);
        card->setChild(new ThemedLabel(line, [](const QWidget*) { return AppTheme::bodyMedium(); }, &AppTheme::txtPrimary));
        column->addWidget(card);
    }
    return body;
}

AppScaffoldParams shotsScaffold()
{
    AppScaffoldParams params;
    params.title = QStringLiteral("Decisions");
    params.heading = QStringLiteral("Decisions I Make");
    params.breadcrumbs = { { QStringLiteral("All decisions"), [] { } }, { QStringLiteral("This decision"), {} } };
    params.introCard = new PageIntroCard({ QStringLiteral("shots.decisions"), QStringLiteral("Decisions"),
                                           QStringLiteral("The standing rules that say what I may do on my own."),
                                           QStringLiteral("Standing rules for what I may do alone. Tap one to change it."),
                                           QStringLiteral("What are"), QStringLiteral("reply to every booking request the same day") });
    params.body = shotsBody();
    params.maxWidth = 760;
    return params;
}

void shotsSave(QWidget* page, QSize size, const QString& name, bool dark)
{
    QVERIFY(testing_kit::showAt(page, size));
    testing_kit::settleAnimations();
    testing_kit::saveShot(page, name + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
}

} // namespace

// Screens of the app scaffold (wide and narrow) and the onboarding frame in both themes (written only
// when QUENBY_SHOTS_DIR is set).
class ScaffoldShotsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase()
    {
        ActiveTheme::instance().setDark(false, false);
        Preferences::instance().useFile(QString());
    }

    void shots_data()
    {
        testing_kit::addThemeRows();
    }
    void shots()
    {
        QFETCH(bool, dark);
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR not set");
        QTemporaryDir dir;
        Preferences::instance().useFile(dir.filePath(QStringLiteral("prefs.ini")));
        ActiveTheme::instance().setDark(dark, false);
        {
            AppScaffold page(shotsScaffold());
            shotsSave(&page, QSize(1100, 720), QStringLiteral("app_scaffold_wide"), dark);
        }
        {
            AppScaffoldParams params = shotsScaffold();
            AppScaffold page(params);
            shotsSave(&page, QSize(420, 720), QStringLiteral("app_scaffold_narrow"), dark);
        }
        {
            AppScaffoldParams params = shotsScaffold();
            params.selectionMode = true;
            params.onCancelSelection = [] { };
            params.title = QStringLiteral("2 selected");
            AppScaffold page(params);
            shotsSave(&page, QSize(420, 360), QStringLiteral("app_scaffold_narrow_selection"), dark);
        }
        for (const bool wide : { true, false }) {
            OnboardingChromeShellParams params;
            auto* content = new QWidget;
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(24, 24, 24, 24);
            column->addWidget(new ThemedLabel(QStringLiteral("Your brand kit"), &AppTheme::headingMediumOf, &AppTheme::txtPrimary));
            auto* lead = new ThemedLabel(QStringLiteral("Colours, fonts and the logo I use when I make things for you."),
                                         [](const QWidget*) { return AppTheme::bodyMedium(); }, &AppTheme::txtSecondary);
            lead->setWordWrap(true);
            column->addWidget(lead);
            column->addStretch(1);
            params.child = content;
            params.beat = QStringLiteral("brand-kit");
            auto* strip = new ThemedLabel(QStringLiteral("Learning from 3 connected accounts…"),
                                          [](const QWidget*) { return AppTheme::bodySmall(); }, &AppTheme::txtSecondary);
            strip->setContentsMargins(12, 8, 12, 8);
            params.ingestionStrip = strip;
            OnboardingChromeShell page(params);
            shotsSave(&page, wide ? QSize(1100, 640) : QSize(480, 640),
                      wide ? QStringLiteral("onboarding_chrome_wide") : QStringLiteral("onboarding_chrome_narrow"), dark);
            if (wide) {
                page.skipAction()->showMenu();
                testing_kit::settleAnimations();
                testing_kit::saveShot(&page, QStringLiteral("onboarding_skip_menu") + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
            }
        }
    }
};

QUENBY_TEST(ScaffoldShotsTest)
#include "shell_scaffold_gallery.moc"
