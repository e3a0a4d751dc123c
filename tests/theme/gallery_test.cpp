#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/clean_button.h"
#include "theme/mailbox_provider_icon.h"
#include "theme/primary_button.h"
#include "theme/shimmer_list_item.h"
#include "theme/shimmer_text.h"
#include "theme/toast.h"
#include "theme/ui/elegant/surfaces/clean_container.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "toolkit/fake_clock.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

// A sample page of buttons, cards, loaders and toasts in both themes. The page is checked for the looks
// that are easy to get wrong (gradient direction, card fill, shadows present only in light); with
// QUENBY_SHOTS_DIR set it also saves a screenshot of each theme there.
class GalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase()
    {
        resetToastQueue();
        ToastQueue::instance().setClock(nullptr);
        ActiveTheme::instance().setDark(false, false);
    }

    void samplePage_data()
    {
        testing_kit::addThemeRows();
    }
    void samplePage()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        FakeClock clock;
        ToastQueue::instance().setClock(&clock);

        QWidget window;
        window.setAutoFillBackground(true);
        window.resize(980, 640);
        auto* page = new QVBoxLayout(&window);
        page->setContentsMargins(32, 32, 32, 32);
        page->setSpacing(24);

        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(16);
        PrimaryButtonParams save;
        save.text = QStringLiteral("Save");
        save.onPressed = [] { };
        auto* primary = new PrimaryButton(save, &window);
        PrimaryButtonParams del = save;
        del.text = QStringLiteral("Delete");
        del.destructive = true;
        PrimaryButtonParams busy = save;
        busy.onPressed = nullptr;
        busy.text = QStringLiteral("Saving");
        auto* busyButton = new PrimaryButton(busy, &window);
        CircularLoaderParams spinner;
        spinner.size = 18;
        spinner.color = Qt::white;
        spinner.trackColor = Qt::transparent;
        auto* loader = new CircularLoader(spinner);
        loader->setPhase(0.3);
        busyButton->setChild(loader);
        buttons->addWidget(primary);
        buttons->addWidget(new PrimaryButton(del, &window));
        buttons->addWidget(busyButton);
        buttons->addWidget(new PrimaryButton(PrimaryButton::topBar(QStringLiteral("New task"), [] { }), &window));
        for (auto variant : { CleanButtonVariant::primary, CleanButtonVariant::secondary, CleanButtonVariant::outline,
                              CleanButtonVariant::ghost }) {
            CleanButtonParams p;
            p.text = label(variant);
            p.onPressed = [] { };
            p.variant = variant;
            buttons->addWidget(new CleanButton(p, &window));
        }
        CleanButtonParams loading;
        loading.variant = CleanButtonVariant::secondary;
        loading.loading = true;
        loading.text = QStringLiteral("Send");
        buttons->addWidget(new CleanButton(loading, &window));
        buttons->addStretch();
        page->addLayout(buttons);

        auto* cards = new QHBoxLayout;
        cards->setSpacing(24);
        const auto text = [&window](const QString& s, const QColor& color) {
            auto* l = new QLabel(s);
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, color);
            l->setPalette(pal);
            l->setFont(AppTheme::bodyMedium().font());
            l->setWordWrap(true);
            Q_UNUSED(window);
            return l;
        };
        auto* standard = new ElegantCard({}, &window);
        standard->setChild(text(QStringLiteral("Standard card"), AppTheme::txtPrimary(&window)));
        ElegantCardParams liftedParams;
        liftedParams.elevation = ElegantElevation::lifted;
        liftedParams.padding = QMargins(20, 20, 20, 20);
        auto* lifted = new ElegantCard(liftedParams, &window);
        lifted->setChild(text(QStringLiteral("Lifted card with a footer"), AppTheme::txtPrimary(&window)));
        auto* footer = new TextActionButton(TextActionButtonParams { [] { }, QMargins(16, 8, 16, 8), std::nullopt, std::nullopt, 4 });
        footer->setChild(text(QStringLiteral("Open"), AppTheme::txtSecondary(&window)));
        lifted->setFooter(footer);
        ElegantCardParams toneParams;
        toneParams.toneColor = AppTheme::accent();
        toneParams.tint = AppTheme::accentTint();
        auto* toned = new ElegantCard(toneParams, &window);
        toned->setChild(text(QStringLiteral("Tone border and tint"), AppTheme::txtPrimary(&window)));
        CleanContainerParams cleanParams;
        cleanParams.padding = QMargins(16, 16, 16, 16);
        auto* clean = new CleanContainer(cleanParams, &window);
        clean->setChild(text(QStringLiteral("Clean container"), AppTheme::txtPrimary(&window)));
        for (QWidget* w : std::initializer_list<QWidget*> { standard, lifted, toned, clean })
            cards->addWidget(w);
        page->addLayout(cards);

        auto* loaders = new QHBoxLayout;
        auto* ring = new CircularLoader({}, &window);
        loaders->addWidget(ring);
        loaders->addWidget(new MailboxProviderIcon(QStringLiteral("google_workspace"), &window));
        loaders->addWidget(new MailboxProviderIcon(QStringLiteral("microsoft"), &window));
        loaders->addWidget(new MailboxProviderIcon(QStringLiteral("imap"), &window));
        auto* shimmer = new ShimmerText({ QStringLiteral("Checking what this removes…"), AppTheme::bodyMedium(), 1, true }, &window);
        loaders->addWidget(shimmer);
        loaders->addStretch();
        page->addLayout(loaders);
        page->addWidget(new ShimmerListItem(2, &window));
        page->addStretch();

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ring->setPhase(0.25);
        shimmer->setPosition(0.5);
        showSuccess(&window, QStringLiteral("Saved"), QStringLiteral("Your changes are live."));
        ToastOptions withActions;
        withActions.variant = ToastVariant::info;
        withActions.message = QStringLiteral("The message is on its way.");
        withActions.actions = { { QStringLiteral("Open conversation"), [] { } } };
        showToast(&window, QStringLiteral("Sent"), withActions);
        showError(&window, QStringLiteral("Could not send"), QStringLiteral("I could not reach the server. I will try again."));
        showWarning(&window, QStringLiteral("Check the address"));
        clock.advance(220);
        QApplication::processEvents();

        const QImage shot = window.grab().toImage();
        if (qEnvironmentVariableIsSet("QUENBY_SHOTS_DIR"))
            shot.save(qEnvironmentVariable("QUENBY_SHOTS_DIR") + (dark ? "/gallery_dark.png" : "/gallery_light.png"));

        // The accent gradient runs from light orange at the top left to the deeper accent at the bottom right.
        const QRect pg = primary->geometry();
        const QColor topLeft = shot.pixelColor(pg.left() + 3, pg.top() + 3);
        const QColor bottomRight = shot.pixelColor(pg.right() - 3, pg.bottom() - 3);
        QVERIFY(topLeft.green() > bottomRight.green());
        // Card fills follow the theme.
        QCOMPARE(shot.pixel(standard->geometry().left() + 4, standard->geometry().center().y()),
                 dark ? 0xFF282724u : 0xFFFAF7F0u);
        // The standard card's shadow darkens the page just below it (black at 5 %, blurred); no sibling covers it.
        const QColor ground = shot.pixelColor(standard->geometry().center().x(), standard->geometry().bottom() + 14);
        const QColor underCard = shot.pixelColor(standard->geometry().center().x(), standard->geometry().bottom() + 2);
        QVERIFY(underCard.lightness() < ground.lightness());
        QCOMPARE(ToastQueue::instance().cards().size(), 4);
        window.close();
        clock.advance(5000);
        QCOMPARE(ToastQueue::instance().items().size(), 0);
    }
};

QUENBY_TEST(GalleryTest)

#include "gallery_test.moc"
