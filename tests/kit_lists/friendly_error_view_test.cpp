#include "test_registry.h"

#include "kit_lists_fixtures.h"
#include "widget_helpers.h"

#include "theme/primary_button.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/friendly_error_view.h"
#include "toolkit/widgets/context_utils.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

class FriendlyErrorViewTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        navigations_.clear();
        ContextUtils::setNavigator([this](QWidget*, const QString& location) { navigations_.append(location); });
    }
    void cleanup() { ContextUtils::setNavigator(nullptr); }

    void offersTheOneHelpfulAction_data()
    {
        QTest::addColumn<int>("kind"); // 0 time-out, 1 plain 401, 2 lost provider, 3 forbidden, 4 not found
        QTest::addColumn<bool>("withRetry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("goesTo");
        QTest::newRow("time-out with retry") << 0 << true << "Something went wrong" << "Try again" << "";
        QTest::newRow("time-out without retry") << 0 << false << "Something went wrong" << "" << "";
        QTest::newRow("expired session, even with retry") << 1 << true << "Please sign in again" << "Sign in" << "/login";
        QTest::newRow("lost connection to a provider") << 2 << true << "I lost my connection to Google Ads"
                                                      << "Open Connections" << "/settings";
        QTest::newRow("forbidden") << 3 << true << "You don't have access to this" << "" << "";
        QTest::newRow("not found") << 4 << true << "Something went wrong" << "" << "";
    }
    void offersTheOneHelpfulAction()
    {
        QFETCH(int, kind);
        QFETCH(bool, withRetry);
        QFETCH(QString, title);
        QFETCH(QString, button);
        QFETCH(QString, goesTo);
        const std::exception_ptr errors[] = {
            kitListsTimeoutError(),
            kitListsAnswerError(401),
            kitListsAnswerError(401, R"({"code": "TOKEN_EXPIRED", "provider": "google_ads"})"),
            kitListsAnswerError(403),
            kitListsAnswerError(404),
        };
        int retries = 0;
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* view = new FriendlyErrorView(errors[kind], std::nullopt,
                                           withRetry ? std::function<void()>([&retries] { ++retries; }) : nullptr);
        column->addWidget(view);
        QVERIFY(testing_kit::showAt(&window, QSize(600, 300)));

        QCOMPARE(window.findChild<QLabel*>("FriendlyErrorTitle")->text(), title);
        QVERIFY(!window.findChild<QLabel*>("FriendlyErrorMessage")->text().isEmpty());
        QCOMPARE(view->card()->params().toneColor.has_value(), true);
        PrimaryButton* action = view->actionButton();
        QCOMPARE(action != nullptr, !button.isEmpty());
        if (!action)
            return;
        QCOMPARE(action->params().text, button);
        QCOMPARE(action->params().height, 44);
        QCOMPARE(action->params().destructive, false);
        // The button sits at the right of the card.
        QVERIFY(action->mapTo(view->card(), QPoint(action->width(), 0)).x() >= view->card()->width() - 16 - 1);
        testing_kit::click(action);
        if (goesTo.isEmpty()) {
            QCOMPARE(retries, 1);
            QVERIFY(navigations_.isEmpty());
        } else {
            QCOMPARE(retries, 0);
            QCOMPARE(navigations_, QStringList { goesTo });
            // Once the page is left the view no longer navigates.
            view->hide();
            action->params().onPressed();
            QCOMPARE(navigations_.size(), 1);
        }
    }

    void namesWhatFailed()
    {
        FriendlyErrorView view(kitListsTimeoutError(), QStringLiteral("your projects"));
        QCOMPARE(view.friendlyError().title, QStringLiteral("I had trouble loading your projects"));
        view.setError(std::make_exception_ptr(std::runtime_error("boom")));
        QCOMPARE(view.friendlyError().title, QStringLiteral("Something went wrong"));
        QVERIFY(!view.friendlyError().message.contains("boom"));
    }

    void marginsFollowTheLayout()
    {
        // Narrow: 20 on every side. Expanded: 20 above and below, centred in the band (1200 - 2 × 48).
        QWidget narrow;
        auto* narrowColumn = new QVBoxLayout(&narrow);
        narrowColumn->setContentsMargins(0, 0, 0, 0);
        auto* small = new FriendlyErrorView(kitListsTimeoutError());
        narrowColumn->addWidget(small);
        QVERIFY(testing_kit::showAt(&narrow, QSize(500, 400)));
        QCOMPARE(small->card()->geometry().left(), 20);
        QCOMPARE(small->card()->geometry().top(), 20);
        QCOMPARE(small->card()->width(), 460);

        QWidget wide;
        auto* wideColumn = new QVBoxLayout(&wide);
        wideColumn->setContentsMargins(0, 0, 0, 0);
        auto* large = new FriendlyErrorView(kitListsTimeoutError());
        wideColumn->addWidget(large);
        QVERIFY(testing_kit::showAt(&wide, QSize(1200, 400)));
        QCOMPARE(large->card()->width(), 1104);
        QCOMPARE(large->card()->geometry().left(), 48);
        QCOMPARE(large->card()->geometry().top(), 20);
        QVERIFY(large->card()->height() < 300); // only as tall as its content
    }

private:
    QStringList navigations_;
};

QUENBY_TEST(FriendlyErrorViewTest)
#include "friendly_error_view_test.moc"
