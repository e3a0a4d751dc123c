#include "test_registry.h"
#include "widget_helpers.h"

#include "platform/url_launcher.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/color_math.h"
#include "theme/toast.h"
#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/buttons/follow_up_link.h"
#include "theme/ui/elegant/buttons/walkthrough_link.h"
#include "toolkit/fake_clock.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QTest>

#include <stdexcept>

namespace {
ElegantIconButtonParams kitButtonsIconParams(std::function<void()> onPressed = {})
{
    ElegantIconButtonParams params;
    params.icon = 0xE1B2;
    params.tooltip = QStringLiteral("Close");
    params.onPressed = std::move(onPressed);
    return params;
}

QAccessibleInterface* kitButtonsNode(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); }
} // namespace

// The small action controls: taps, disabled and busy states, colours by state and tone, sizes the
// controls promise, what assistive technology sees, and links that open (or fail to open) addresses.
class KitButtonsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ActiveTheme::instance().setDark(false, false); }
    void cleanup()
    {
        UrlLauncher::setHandler({});
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(nullptr);
    }

    void iconButtonTapsAndFadesWhenItGetsACallback()
    {
        QWidget window;
        auto* button = new ElegantIconButton(kitButtonsIconParams(), &window);
        QVERIFY(testing_kit::showAt(&window, QSize(100, 100)));
        QCOMPARE(button->size(), QSize(44, 44));
        QCOMPARE(button->contentOpacity(), 0.38);
        testing_kit::click(button);  // nothing to call, nothing happens
        QVERIFY(!kitButtonsNode(button)->state().focusable);

        int taps = 0;
        button->setParams(kitButtonsIconParams([&] { ++taps; }));
        QTRY_COMPARE(button->contentOpacity(), 1.0);
        testing_kit::click(button);
        QCOMPARE(taps, 1);
        testing_kit::pressKey(button, Qt::Key_Space);
        QCOMPARE(taps, 2);
        auto* node = kitButtonsNode(button);
        QCOMPARE(node->role(), QAccessible::Button);
        QCOMPARE(node->text(QAccessible::Name), QStringLiteral("Close"));
        node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(taps, 3);
    }

    void iconButtonColoursFollowTheActiveState()
    {
        const QColor red(0xE5, 0x3E, 0x3E);
        auto params = kitButtonsIconParams([] { });
        params.color = red;
        params.dot = true;
        ElegantIconButton idle(params);
        QCOMPARE(idle.glyphColor(), AppTheme::txtSecondary(&idle));
        QCOMPARE(idle.dotPaintColor(), red);
        QVERIFY(!idle.ringColor());

        params.active = true;
        ElegantIconButton active(params);
        QCOMPARE(active.glyphColor(), red);
        QCOMPARE(active.ringColor(), ColorMath::withAlpha(red, 0.35));

        params.dotColor = QColor(Qt::green);
        active.setParams(params);
        QCOMPARE(active.dotPaintColor(), QColor(Qt::green));
        // The dot's top right corner sits 2 outside the glyph's.
        QCOMPARE(active.dotRect().topRight(), active.glyphRect().topRight() + QPointF(2, -2));
    }

    void compactIconButtonHasNoRoundBackground()
    {
        auto params = kitButtonsIconParams([] { });
        params.size = 16;
        params.compact = true;
        params.active = true;
        ElegantIconButton button(params);
        QVERIFY(!button.drawsBackground());
        QVERIFY(!button.ringColor());
        QCOMPARE(button.size(), QSize(24, 24));
        QCOMPARE(button.visualBox().size(), QSizeF(24, 24));

        params.compact = false;
        button.setParams(params);
        QVERIFY(button.drawsBackground());
        QCOMPARE(button.visualBox().size(), QSizeF(34, 34));
    }

    void rowActionTonesAndSizes()
    {
        ElegantRowActionParams params;
        params.label = QStringLiteral("Approve");
        params.onPressed = [] { };
        std::unique_ptr<ElegantRowAction> primary(ElegantRowAction::primary(params));
        std::unique_ptr<ElegantRowAction> quiet(ElegantRowAction::quiet(params));
        std::unique_ptr<ElegantRowAction> irreversible(ElegantRowAction::irreversible(params));
        QCOMPARE(primary->textColor(), QColor(Qt::white));
        QVERIFY(primary->isFilled());
        QVERIFY(!primary->borderColor());
        QCOMPARE(quiet->textColor(), AppTheme::txtPrimary(quiet.get()));
        QCOMPARE(quiet->borderColor(), AppTheme::bdrLight(quiet.get()));
        QCOMPARE(irreversible->textColor(), AppTheme::errorTextClr(irreversible.get()));
        QCOMPARE(irreversible->borderColor(), ColorMath::withAlpha(QColor::fromRgba(0xFFE53E3E), 0.3));
        QCOMPARE(kitButtonsNode(irreversible.get())->text(QAccessible::Description), QStringLiteral("Cannot be undone"));
        QVERIFY(kitButtonsNode(quiet.get())->text(QAccessible::Description).isEmpty());

        QWidget window;
        auto* row = new QHBoxLayout(&window);
        row->addWidget(quiet.release());
        auto* action = qobject_cast<ElegantRowAction*>(row->itemAt(0)->widget());
        QVERIFY(testing_kit::showAt(&window, QSize(300, 100)));
        QVERIFY(action->height() >= 44 && action->width() >= 44);
        QCOMPARE(action->box().height(), 32);
        QVERIFY(action->box().width() > 44);
    }

    void iconOnlyRowActionIsASquareNamedByItsTooltip()
    {
        ElegantRowActionParams params;
        params.icon = 0xE1B2;
        params.tooltip = QStringLiteral("Remove");
        params.onPressed = [] { };
        QWidget window;
        auto* action = ElegantRowAction::quiet(params, &window);
        QVERIFY(testing_kit::showAt(&window, QSize(100, 100)));
        QVERIFY(action->isIconOnly());
        QCOMPARE(action->box().size(), QSize(32, 32));
        QCOMPARE(kitButtonsNode(action)->text(QAccessible::Name), QStringLiteral("Remove"));
    }

    void rowActionStates_data()
    {
        QTest::addColumn<bool>("withCallback");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<qreal>("opacity");
        QTest::newRow("enabled") << true << false << true << 1.0;
        QTest::newRow("busy") << true << true << false << 1.0;
        QTest::newRow("disabled") << false << false << false << 0.4;
    }
    void rowActionStates()
    {
        QFETCH(bool, withCallback);
        QFETCH(bool, busy);
        QFETCH(bool, enabled);
        QFETCH(qreal, opacity);
        int taps = 0;
        int backgroundPresses = 0;
        ElegantRowActionParams params;
        params.label = QStringLiteral("Send");
        params.busy = busy;
        if (withCallback)
            params.onPressed = [&] { ++taps; };

        // A parent that would see presses the action lets through.
        class Catcher : public QWidget {
        public:
            int* presses = nullptr;
        protected:
            void mousePressEvent(QMouseEvent*) override { ++*presses; }
        } window;
        window.presses = &backgroundPresses;
        auto* action = ElegantRowAction::quiet(params, &window);
        QVERIFY(testing_kit::showAt(&window, QSize(240, 80)));
        action->move(10, 10);

        QCOMPARE(action->isEnabledAction(), enabled);
        QCOMPARE(action->opacity(), opacity);
        QCOMPARE(action->spinner()->isVisible(), busy);
        testing_kit::click(action);
        QCOMPARE(taps, enabled ? 1 : 0);
        QCOMPARE(backgroundPresses, 0);  // absorbed either way
        QTest::mouseMove(action, action->box().center());
        QTRY_COMPARE(action->isHighlighted(), enabled);
        QCOMPARE(action->cursor().shape(), enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
        auto* node = kitButtonsNode(action);
        QCOMPARE(node->state().disabled, !enabled);
        QCOMPARE(node->actionInterface()->actionNames().isEmpty(), !enabled);
    }

    void busyRowActionKeepsItsWidth()
    {
        ElegantRowActionParams params;
        params.label = QStringLiteral("Approve all");
        params.icon = 0xE06C;
        params.onPressed = [] { };
        QWidget window;
        auto* action = ElegantRowAction::primary(params, &window);
        QVERIFY(testing_kit::showAt(&window, QSize(300, 80)));
        const int width = action->box().width();
        params.busy = true;
        action->setParams(params);
        QCOMPARE(action->box().width(), width);
        QCOMPARE(action->spinner()->size(), QSize(12, 12));
        QCOMPARE(action->spinner()->geometry().center(), QRect(QPoint(0, 0), action->box().size()).center());
    }

    void rowActionTooltipWaitsHalfASecond()
    {
        ElegantRowActionParams params;
        params.label = QStringLiteral("Snooze");
        params.tooltip = QStringLiteral("Remind me tomorrow");
        params.onPressed = [] { };
        QWidget window;
        auto* action = ElegantRowAction::quiet(params, &window);
        QVERIFY(testing_kit::showAt(&window, QSize(200, 80)));
        QTest::mouseMove(action, action->rect().center());
        QTRY_COMPARE(action->delayedTooltip()->pendingText(), QStringLiteral("Remind me tomorrow"));
        QVERIFY(action->delayedTooltip()->shownText().isEmpty());
        QTRY_COMPARE(action->delayedTooltip()->shownText(), QStringLiteral("Remind me tomorrow"));
    }

    void walkthroughLinkOpensOrExplains_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("outcome");  // 0 opened, 1 refused, 2 throws
        QTest::addColumn<int>("systemCalls");
        QTest::addColumn<bool>("toast");
        QTest::newRow("opened") << "https://console.example.com/keys" << 0 << 1 << false;
        QTest::newRow("refused") << "https://console.example.com/keys" << 1 << 1 << true;
        QTest::newRow("throws") << "https://console.example.com/keys" << 2 << 1 << true;
        QTest::newRow("unparsable, system not asked") << "https://exa mple.com/%zz" << 0 << 0 << true;
    }
    void walkthroughLinkOpensOrExplains()
    {
        QFETCH(QString, url);
        QFETCH(int, outcome);
        QFETCH(int, systemCalls);
        QFETCH(bool, toast);
        FakeClock clock;
        ToastQueue::instance().setClock(&clock);
        QList<QUrl> opened;
        UrlLauncher::setHandler([&](const QUrl& address) {
            opened.append(address);
            if (outcome == 2)
                throw std::runtime_error("no browser");
            return outcome == 0;
        });
        QWidget window;
        auto* link = new WalkthroughLink(url, &window);
        QVERIFY(testing_kit::showAt(&window, QSize(420, 120)));
        link->setGeometry(0, 0, 400, link->heightForWidth(400));
        testing_kit::click(link);
        QCOMPARE(opened.size(), systemCalls);
        if (systemCalls)
            QCOMPARE(opened.first(), QUrl(url));
        QCOMPARE(ToastQueue::instance().items().size(), toast ? 1 : 0);
        if (toast) {
            const auto& item = *ToastQueue::instance().items().first();
            QCOMPARE(item.title, QStringLiteral("Couldn't open that link"));
            QCOMPARE(item.message, QStringLiteral("Copy the address and open it in your browser."));
            QCOMPARE(item.variant, ToastVariant::error);
        }
    }

    void longWalkthroughAddressWraps()
    {
        WalkthroughLink link(QStringLiteral("https://console.example.com/") + QString(120, QLatin1Char('a')));
        QVERIFY(link.heightForWidth(200) > link.heightForWidth(4000));
    }

    void followUpLinkTapsAndIsTallEnough()
    {
        int taps = 0;
        QWidget window;
        auto* link = new FollowUpLink(QStringLiteral("Ask Orlo about this page"), [&] { ++taps; }, &window);
        QVERIFY(testing_kit::showAt(&window, QSize(300, 80)));
        link->resize(link->sizeHint());
        QCOMPARE(link->height(), 44);
        testing_kit::click(link);
        QCOMPARE(taps, 1);
        QCOMPARE(kitButtonsNode(link)->text(QAccessible::Name), QStringLiteral("Ask Orlo about this page"));
    }
};

QUENBY_TEST(KitButtonsTest)
#include "kit_buttons_test.moc"
