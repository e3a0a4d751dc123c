#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/common/not_available_page.h"
#include "pages/common/not_found_page.h"
#include "pages/common/studio_missing_artifact_page.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"

#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using CommonPageFactory = std::function<QWidget*()>;

} // namespace

Q_DECLARE_METATYPE(CommonPageFactory)

// The shared pages paint from the design tokens and follow the theme when it changes.
class CommonPagesTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }

    void followTheTheme_data()
    {
        QTest::addColumn<CommonPageFactory>("make");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("muted");
        QTest::addColumn<QString>("shot");
        QTest::newRow("not found page") << CommonPageFactory([] { return new NotFoundPage("/no/such?x=1", {}); })
                                        << "NotFoundHeading" << "NotFoundLocation" << "not_found_page";
        QTest::newRow("not available page")
            << CommonPageFactory([] { return new NotAvailablePage("TaskDetailPageV2", "/tasks/42"); })
            << "NotAvailableTitle" << "NotAvailableLocation" << "not_available_page";
        QTest::newRow("studio missing artifact page") << CommonPageFactory([] {
            return new StudioMissingArtifactPage("Image unavailable", "This image could not be opened. It may have been moved or deleted, or the link that opened it is no longer valid.");
        }) << "StudioMissingArtifactTitle" << "StudioMissingArtifactMessage" << "studio_missing_artifact_page";
    }

    void followTheTheme()
    {
        QFETCH(CommonPageFactory, make);
        QFETCH(QString, heading);
        QFETCH(QString, muted);
        QFETCH(QString, shot);
        ActiveTheme::instance().setDark(false, false);
        std::unique_ptr<QWidget> page(make());
        QVERIFY(testing_kit::showAt(page.get(), QSize(720, 520)));
        auto* title = page->findChild<QLabel*>(heading);
        auto* quiet = page->findChild<QLabel*>(muted);
        QVERIFY(title && quiet);

        for (const bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            QCOMPARE(title->palette().color(QPalette::WindowText), AppTheme::txtPrimary(title));
            QVERIFY(quiet->palette().color(QPalette::WindowText) != AppTheme::txtPrimary(quiet));
            const QImage image = page->grab().toImage();
            QCOMPARE(image.pixelColor(image.width() - 3, image.height() - 3), AppTheme::bg(page.get()));
            testing_kit::saveShot(page.get(), shot + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
        }
        // The pair of themes really differs, so the checks above saw a change.
        QVERIFY(AppTheme::darkTheme().orloTokens->txtPrimary != AppTheme::lightTheme().orloTokens->txtPrimary);
    }
};

QUENBY_TEST(CommonPagesTest)

#include "common_pages_test.moc"
