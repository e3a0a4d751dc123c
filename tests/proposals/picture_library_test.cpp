// The picture library against the stand-in: finding pictures page by page and by words, what the request
// carries, a failed find, and the picker sheet (the best picks, the library, a pick, the upload choice).
#include "test_registry.h"

#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_picture_library.h"
#include "widget_helpers.h"

#include "services/documents/document_service.h"
#include "services/http/http_failure.h"
#include "toolkit/widgets/overlay_host.h"
#include "widgets/documents/picture_library.h"
#include "widgets/documents/picture_tile.h"

#include <QTest>

namespace {

// QCoro::waitFor needs a result it can default-construct.
QCoro::Task<FoundFiles> libraryFound(DocumentService service, int limit, std::optional<QString> origin,
                                     std::optional<QString> cursor = std::nullopt, std::optional<QString> query = std::nullopt)
{
    const ApiResult<FoundFiles> found = co_await service.findFiles(limit, std::move(origin), std::move(cursor), std::move(query));
    co_return found.valueOr(FoundFiles {});
}

QCoro::Task<bool> libraryFindFails(DocumentService service)
{
    const ApiResult<FoundFiles> found = co_await service.findFiles(5, QString::fromLatin1("UPLOAD"));
    co_return !found.ok();
}

} // namespace

class PictureLibraryTest : public QObject {
    Q_OBJECT
private slots:
    void findPagesAndSearches()
    {
        ApiSessionFixture fx;
        seedLocalService(fx.service, LocalHost::General);
        DocumentService service;
        const FoundFiles first = fx.run(libraryFound(service, 4, QStringLiteral("UPLOAD")));
        QCOMPARE(first.items.size(), 4);
        QCOMPARE(first.total, kPictureLibrarySeedCount);
        QCOMPARE(first.nextCursor, std::optional<QString>(QStringLiteral("4")));
        const QJsonObject body = fx.service.lastRequest("POST", "/documents/find")->json().toObject();
        QCOMPARE(body, (QJsonObject { { "kind", "image" }, { "limit", 4 }, { "origin", "UPLOAD" } }));

        const FoundFiles last = fx.run(libraryFound(service, 4, QStringLiteral("UPLOAD"), QStringLiteral("8"), QStringLiteral("   ")));
        QCOMPARE(last.items.size(), 2);
        QVERIFY(!last.nextCursor);
        QVERIFY(!fx.service.lastRequest("POST", "/documents/find")->json().toObject().contains("query"));

        const FoundFiles tulips = fx.run(libraryFound(service, 30, std::nullopt, std::nullopt, QStringLiteral("  tulips ")));
        QCOMPARE(fx.service.lastRequest("POST", "/documents/find")->json().toObject().value("query").toString(), QStringLiteral("tulips"));
        QCOMPARE(tulips.items.size(), 1);
        QCOMPARE(tulips.total, 1);
    }

    void answersThatAreNotAPageGiveNothingAndFailuresFail()
    {
        ApiSessionFixture fx;
        fx.service.route("POST", "/documents/find", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject { { "status", "success" }, { "data", QJsonArray { 1, 2 } } });
        });
        DocumentService service;
        const FoundFiles odd = fx.run(libraryFound(service, 5, QStringLiteral("UPLOAD")));
        QVERIFY(odd.items.isEmpty());
        QCOMPARE(odd.total, 0);
        fx.service.route("POST", "/documents/find", [](const StandInRequest&, StandInReply& reply) { reply.sendError(500, QStringLiteral("down")); });
        QVERIFY(fx.run(libraryFindFails(service)));
    }

    void pickerSheet()
    {
        ApiSessionFixture fx;
        seedLocalService(fx.service, LocalHost::General);
        QWidget page;
        QVERIFY(testing_kit::showAt(&page, QSize(1000, 800)));
        ImageLibraryPickerOptions options;
        options.title = QStringLiteral("Your pictures");
        options.best = { LibraryPictureRef { QStringLiteral("pic-2"), std::nullopt, QStringLiteral("Tulips in the window"), false } };
        options.origin = QStringLiteral("UPLOAD");
        options.selectedId = QStringLiteral("pic-2");
        options.allowUpload = true;

        auto picked = picture_library::showImageLibraryPicker(&page, options);
        QTRY_VERIFY(page.window()->findChild<PictureTile*>(QStringLiteral("imageLibraryTile_pic-9")));
        QVERIFY(page.window()->findChild<QWidget*>(QStringLiteral("imageLibraryBest")));
        QVERIFY(page.window()->findChild<PictureTile*>(QStringLiteral("imageLibraryTile_pic-2"))->params().selected);
        testing_kit::click(page.window()->findChild<PictureTile*>(QStringLiteral("imageLibraryTile_pic-9")));
        const std::optional<ImageLibraryPick> pick = QCoro::waitFor(std::move(picked));
        QVERIFY(pick);
        QCOMPARE(pick->id, std::optional<QString>(QStringLiteral("pic-9")));
        QCOMPARE(pick->line, std::optional<QString>(pictureLibrarySeedLine(9)));

        auto upload = picture_library::showImageLibraryPicker(&page, options);
        QTRY_VERIFY(page.window()->findChild<BlankPictureTile*>(QStringLiteral("imageLibraryUpload")));
        testing_kit::click(page.window()->findChild<BlankPictureTile*>(QStringLiteral("imageLibraryUpload")));
        const std::optional<ImageLibraryPick> uploadChoice = QCoro::waitFor(std::move(upload));
        QVERIFY(uploadChoice && !uploadChoice->id);
    }
};

QUENBY_TEST(PictureLibraryTest)
#include "picture_library_test.moc"
