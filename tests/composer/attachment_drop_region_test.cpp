#include "test_registry.h"

#include "composer_fixture.h"
#include "event_helpers.h"
#include "widget_helpers.h"

#include "services/attachments/attachment_staging_controller.h"
#include "state/drop_claims.h"
#include "widgets/composer/attachment_drop_region.h"

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <stdexcept>

class AttachmentDropRegionTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fx_ = std::make_unique<ComposerFixture>();
        staging_ = new AttachmentStagingController();
        content_ = new QLabel(QStringLiteral("page"));
        region_ = std::make_unique<AttachmentDropRegion>(content_, staging_);
        region_->setComposerHeightSource([] { return 128.0; }); // solid band: the bottom 100
        QVERIFY(testing_kit::showAt(region_.get(), QSize(800, 600)));
    }
    void cleanup()
    {
        if (claim_)
            DropClaims::instance().remove(claim_);
        claim_.reset();
        testing_kit::drainEvents();
        region_.reset();
        delete staging_;
        fx_.reset();
    }

    void twelveFilesKeepTen()
    {
        QStringList paths;
        for (int i = 0; i < 12; ++i)
            paths << fx_->file(QStringLiteral("f%1.txt").arg(i));
        region_->hoverAt(QPointF(400, 300));
        QCOMPARE(region_->destination(), DropDestination::composer);
        region_->dropAt(QPointF(400, 300), paths);
        QTRY_COMPARE(staging_->count(), 10);
        QTRY_VERIFY(!staging_->hasActiveUploads());
        QCOMPARE(ComposerFixture::toasts().first(), QStringLiteral("Maximum 10 files allowed|Kept the first 10."));
        QVERIFY(!region_->isHovering());
    }

    void foldersAreSkipped_data()
    {
        QTest::addColumn<int>("folders");
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("toast");
        QTest::newRow("one folder and two files") << 1 << 2 << "Skipped a folder|Drop individual files instead.";
        QTest::newRow("only folders") << 2 << 0 << "Skipped 2 folders|Drop individual files instead.";
    }
    void foldersAreSkipped()
    {
        QFETCH(int, folders);
        QFETCH(int, files);
        QFETCH(QString, toast);
        QStringList paths;
        for (int i = 0; i < folders; ++i)
            paths << fx_->folder(QStringLiteral("dir%1").arg(i));
        for (int i = 0; i < files; ++i)
            paths << fx_->file(QStringLiteral("g%1.txt").arg(i));
        region_->dropAt(QPointF(400, 300), paths);
        QCOMPARE(ComposerFixture::toasts().first(), toast);
        QTRY_COMPARE(staging_->count(), files);
        testing_kit::drainEvents();
        QCOMPARE(staging_->count(), files);
    }

    // The drop goes to the claim inside its area, to the composer in the composer band even inside it.
    void claimTakesDropsInsideItsArea()
    {
        QStringList received;
        claim_ = std::make_shared<DropClaim>();
        claim_->label = [] { return QStringLiteral("Documents"); };
        claim_->area = [this] { return std::optional<QRect>(QRect(region_->mapTo(region_->window(), QPoint(0, 0)), QSize(800, 600))); };
        claim_->accepts = [](const QPoint&) { return true; };
        claim_->onDrop = [&received](QStringList paths) -> QCoro::Task<void> {
            received << paths;
            co_return;
        };
        DropClaims::instance().add(claim_);
        const QString path = fx_->file(QStringLiteral("doc.txt"));

        region_->hoverAt(QPointF(400, 200));
        QCOMPARE(region_->destination(), DropDestination::claim);
        QVERIFY(region_->claimZone());
        QCOMPARE(*region_->claimZone(), QRectF(8, 8, 784, 600 - 100 - 16));
        QVERIFY(region_->composerZone());
        region_->dropAt(QPointF(400, 200), {path});
        QTRY_COMPARE(received, QStringList {path});
        QCOMPARE(staging_->count(), 0);

        region_->hoverAt(QPointF(400, 560));
        QCOMPARE(region_->destination(), DropDestination::composer);
        region_->dropAt(QPointF(400, 560), {path});
        QTRY_COMPARE(staging_->count(), 1);
        QCOMPARE(received.size(), 1);
    }

    void failingClaimIsCaughtAndTold()
    {
        claim_ = std::make_shared<DropClaim>();
        claim_->label = [] { return QStringLiteral("Documents"); };
        claim_->area = [] { return std::nullopt; };
        claim_->accepts = [](const QPoint&) { return true; };
        claim_->onDrop = [](QStringList) -> QCoro::Task<void> {
            throw std::runtime_error("The folder is gone");
            co_return;
        };
        DropClaims::instance().add(claim_);
        region_->setComposerShown(false);
        region_->dropAt(QPointF(400, 300), {fx_->file(QStringLiteral("a.txt"))});
        QTRY_COMPARE(ComposerFixture::toasts(), QStringList {"Couldn't add those files|The folder is gone"});
    }

    void inactiveRegionTakesNothing()
    {
        region_->setEnabledForDrops(false); // a modal is open
        region_->hoverAt(QPointF(400, 300));
        QVERIFY(!region_->isHovering());
        region_->dropAt(QPointF(400, 300), {fx_->file(QStringLiteral("a.txt"))});
        testing_kit::drainEvents();
        QCOMPARE(staging_->count(), 0);

        region_->setEnabledForDrops(true);
        region_->setComposerShown(false); // no composer, no claim
        QVERIFY(!region_->isActive());
    }

    void movingWithinOneDestinationChangesNothing()
    {
        region_->hoverAt(QPointF(100, 100));
        const int changes = region_->hoverChanges();
        region_->hoverAt(QPointF(300, 200));
        region_->hoverAt(QPointF(500, 400));
        QCOMPARE(region_->hoverChanges(), changes);
        region_->leave();
        QVERIFY(!region_->isHovering());
    }

    // A real drag over a widget inside the region reaches the region, not the widget beneath.
    void dragEventsOverChildrenReachTheRegion()
    {
        const QString path = fx_->file(QStringLiteral("real.txt"));
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(content_, &enter);
        QVERIFY(enter.isAccepted());
        QVERIFY(region_->isHovering());
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(content_, &drop);
        QTRY_COMPARE(staging_->count(), 1);
        QCOMPARE(staging_->attachments().first().fileName, QStringLiteral("real.txt"));
    }

    void claimChangesAreAnnouncedOncePerFrame()
    {
        QSignalSpy spy(&DropClaims::instance(), &ChangeNotifier::changed);
        auto a = std::make_shared<DropClaim>();
        auto b = std::make_shared<DropClaim>();
        DropClaims::instance().add(a);
        DropClaims::instance().add(b);
        DropClaims::instance().add(a); // again: one entry, on top
        QCOMPARE(spy.count(), 0);
        testing_kit::drainEvents();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(DropClaims::instance().current(), a);
        QCOMPARE(DropClaims::instance().count(), 2);
        DropClaims::instance().remove(std::make_shared<DropClaim>()); // never registered
        testing_kit::drainEvents();
        QCOMPARE(spy.count(), 1);
        DropClaims::instance().remove(a);
        DropClaims::instance().remove(b);
        testing_kit::drainEvents();
        QCOMPARE(spy.count(), 2);
    }

private:
    std::unique_ptr<ComposerFixture> fx_;
    AttachmentStagingController* staging_ = nullptr;
    QLabel* content_ = nullptr;
    std::unique_ptr<AttachmentDropRegion> region_;
    std::shared_ptr<DropClaim> claim_;
};

QUENBY_TEST(AttachmentDropRegionTest)

#include "attachment_drop_region_test.moc"
