#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/lists/list_controls.h"
#include "theme/ui/elegant/surfaces/page_intro_card.h"
#include "widgets/page_intro/page_intro_phone_line.h"
#include "theme/ui/elegant/surfaces/page_title.h"
#include "shell/setup_list_page.h"
#include "theme/ui/responsive/centered_views.h"
#include "shell/page_info_binder.h"
#include "toolkit/preferences.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

namespace {

SetupListPageParams setupParams(int* refreshes)
{
    SetupListPageParams params;
    params.title = QStringLiteral("Templates");
    params.introId = QStringLiteral("templates.email");
    params.introLead = QStringLiteral("What are");
    params.introTitle = QStringLiteral("E-mail templates");
    params.introDescription = QStringLiteral("  Ready-made e-mails I start from.  ");
    params.onRefresh = [refreshes]() -> QCoro::Task<> {
        ++*refreshes;
        co_return;
    };
    params.itemCount = 2;
    params.itemBuilder = [](QWidget*, int index) -> QWidget* {
        auto* row = new QLabel(QStringLiteral("row %1").arg(index));
        row->setObjectName(QStringLiteral("row%1").arg(index));
        return row;
    };
    params.skeletonCount = 4;
    params.controls = new ElegantListControls({ .searchHint = QStringLiteral("Search templates") });
    params.controls->setObjectName(QStringLiteral("controls"));
    params.showControls = true;
    return params;
}

void setupWheelUp(QWidget* target)
{
    const QPointF at(10, 10);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(0, 120), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

} // namespace

class SetupListPageTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        Preferences::instance().useFile(dir_.filePath(QStringLiteral("prefs-%1.ini").arg(++run_)));
    }
    void cleanupTestCase() { Preferences::instance().useFile(QString()); }

    // Loading hides the toolbar behind the skeleton; it comes back once loading ends without error.
    void loadingThenRows()
    {
        int refreshes = 0;
        SetupListPageParams params = setupParams(&refreshes);
        params.loading = true;
        SetupListPage page(params);
        QVERIFY(testing_kit::showAt(&page, QSize(1000, 700)));
        QCOMPARE(page.bodyMode(), SetupListPage::BodyMode::skeleton);
        QVERIFY(!page.isToolbarShown());
        QCOMPARE(page.listView()->params().itemCount, 4);
        QVERIFY(params.controls && !params.controls->isVisible());

        params.loading = false;
        page.setParams(params);
        QCOMPARE(page.bodyMode(), SetupListPage::BodyMode::list);
        QVERIFY(page.isToolbarShown());
        QCOMPARE(page.toolbarSlot()->findChild<ElegantListControls*>(QStringLiteral("controls")), params.controls.data());
        QTRY_VERIFY(params.controls->isVisible());

        // The same toolbar is kept across rebuilds; a new one replaces (and ends) the old.
        page.setParams(params);
        QCOMPARE(page.toolbarSlot()->findChild<ElegantListControls*>(), params.controls.data());
        QPointer<ElegantListControls> old = params.controls;
        params.controls = new ElegantListControls(ElegantListControlsParams {});
        page.setParams(params);
        QVERIFY(!old);
        QCOMPARE(page.toolbarSlot()->findChild<ElegantListControls*>(), params.controls.data());
        QCOMPARE(page.toolbarSlot()->layout()->contentsMargins(), QMargins(0, 20, 0, 12));
        QCOMPARE(page.listView()->params().itemCount, 2);
        QCOMPARE(page.listView()->params().padding, QMargins(16, 16, 16, 32));
        QVERIFY(page.listView()->params().clearComposer);
    }

    // An error hides the toolbar and shows the warning card with its text; a pull calls onRefresh.
    void errorAndPull()
    {
        int refreshes = 0;
        SetupListPageParams params = setupParams(&refreshes);
        params.error = QStringLiteral("I couldn't load your templates.");
        SetupListPage page(params);
        QVERIFY(testing_kit::showAt(&page, QSize(1000, 700)));
        QCOMPARE(page.bodyMode(), SetupListPage::BodyMode::error);
        QVERIFY(!page.isToolbarShown());
        auto* text = page.findChild<QLabel*>(QStringLiteral("setupListErrorText"));
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("I couldn't load your templates."));
        setupWheelUp(page.listView()->viewport());
        QCOMPARE(refreshes, 1);
        QVERIFY(!page.isRefreshing());

        // A page's own error view replaces the card.
        params.errorBuilder = [](const QString& error) -> QWidget* {
            auto* own = new QLabel(QStringLiteral("own: ") + error);
            own->setObjectName(QStringLiteral("ownError"));
            return own;
        };
        page.setParams(params);
        QVERIFY(page.findChild<QLabel*>(QStringLiteral("ownError")));
    }

    void noRecordsNoToolbar()
    {
        int refreshes = 0;
        SetupListPageParams params = setupParams(&refreshes);
        params.showControls = false;
        SetupListPage page(params);
        QVERIFY(!page.isToolbarShown());
        QCOMPARE(page.bodyMode(), SetupListPage::BodyMode::list);
    }

    // The big title goes to the chrome alone, or is drawn by the frame with its action: never twice.
    void pageTitleOnce()
    {
        int refreshes = 0;
        SetupListPageParams params = setupParams(&refreshes);
        params.pageTitle = QStringLiteral("Brand kit");
        SetupListPage page(params);
        QVERIFY(testing_kit::showAt(&page, QSize(1000, 600))); // the big title shows on wide windows
        QCOMPARE(page.chromePageTitle(), std::optional<QString>(QStringLiteral("Brand kit")));
        QVERIFY(!page.titleBlock());
        QVERIFY(page.chromeTitleLabel());

        params.pageTitleTrailing = [] {
            auto* action = new QLabel(QStringLiteral("Add"));
            action->setObjectName(QStringLiteral("trailing"));
            return action;
        };
        page.setParams(params);
        QCOMPARE(page.chromePageTitle(), std::nullopt);
        auto* title = qobject_cast<ElegantPageTitle*>(page.titleBlock());
        QVERIFY(title);
        QCOMPARE(title->params().title, QStringLiteral("Brand kit"));
        QCOMPARE(title->params().topPadding, 16);
        QCOMPARE(title->trailing()->objectName(), QStringLiteral("trailing"));
        QVERIFY(!page.chromeTitleLabel() || page.chromeTitleLabel()->isHidden());
    }

    // The intro follows the window: the card when wide, the phone line when narrow; the page's help
    // comes from the intro.
    void introByWidth()
    {
        int refreshes = 0;
        SetupListPage wide(setupParams(&refreshes));
        QVERIFY(testing_kit::showAt(&wide, QSize(1000, 600)));
        QVERIFY(qobject_cast<PageIntroCard*>(wide.introView()));
        QVERIFY(testing_kit::showAt(&wide, QSize(500, 600)));
        QVERIFY(qobject_cast<PageIntroPhoneLine*>(wide.introView()));
        QCOMPARE(wide.toolbarSlot()->layout()->contentsMargins(), QMargins(16, 16, 16, 8));
    }

private:
    QTemporaryDir dir_;
    int run_ = 0;
};

QUENBY_TEST(SetupListPageTest)
#include "setup_list_page_test.moc"
