// The image library picker's pages against the stand-in: the search delay and the effective query, paging
// that stops on repeats and repeated cursors, linked files, and the failures of the first and next pages.
#include "test_registry.h"

#include "api_session_fixture.h"
#include "event_helpers.h"

#include "view_models/documents/image_library_picker_model.h"

#include <QJsonArray>
#include <QTest>

namespace {

QJsonObject pickerTestFile(const QString& id, bool linked = false)
{
    QJsonObject file { { "id", id }, { "fileName", id + QStringLiteral(".png") }, { "line", QStringLiteral("Line ") + id },
                       { "thumbnailUrl", QStringLiteral("https://pictures.example/") + id } };
    if (linked)
        file.insert("linked", true);
    return file;
}

QJsonObject pickerTestPage(const QStringList& ids, const QJsonValue& cursor, const QStringList& linked = {})
{
    QJsonArray items;
    for (const QString& id : ids)
        items.append(pickerTestFile(id, linked.contains(id)));
    QJsonObject data { { "items", items }, { "total", int(ids.size()) } };
    if (!cursor.isNull())
        data.insert("nextCursor", cursor);
    return QJsonObject { { "status", "success" }, { "data", data } };
}

// Serves the pages keyed by the request's cursor ("" for the first page).
void pickerTestServe(StandInService& service, QHash<QString, QJsonObject> pages)
{
    service.route("POST", "/documents/find", [pages](const StandInRequest& request, StandInReply& reply) {
        const QString cursor = request.json().toObject().value("cursor").toString();
        if (!pages.contains(cursor)) {
            reply.sendError(500, QStringLiteral("no such page"));
            return;
        }
        reply.sendJson(pages.value(cursor));
    });
}

QStringList pickerTestIds(const ImageLibraryPickerModel& model)
{
    QStringList ids;
    for (const FoundFile& file : model.files())
        ids.append(file.id);
    return ids;
}

int pickerTestFinds(const StandInService& service)
{
    return int(service.requestsTo("POST", "/documents/find").size());
}

} // namespace

class ImageLibraryPickerModelTest : public QObject {
    Q_OBJECT
private slots:
    void formatLabels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::newRow("jpeg any case") << "photo.JPEG" << "JPG";
        QTest::newRow("jpg") << "a.jpg" << "JPG";
        QTest::newRow("png") << "shop.front.png" << "PNG";
        QTest::newRow("svg") << "logo.svg" << "SVG";
        QTest::newRow("webp") << "x.webp" << "WEBP";
        QTest::newRow("gif") << "x.gif" << "GIF";
        QTest::newRow("bmp") << "x.bmp" << "BMP";
        QTest::newRow("only a dot first") << ".png" << "";
        QTest::newRow("dot last") << "picture." << "";
        QTest::newRow("not a picture") << "report.pdf" << "";
        QTest::newRow("no dot") << "png" << "";
    }
    void formatLabels()
    {
        QFETCH(QString, name);
        QFETCH(QString, label);
        QCOMPARE(libraryFormatLabel(name).value_or(QString()), label);
    }

    void searchWaitsForTheLastKeyAndIgnoresOneLetter()
    {
        ApiSessionFixture fx;
        fx.service.route("POST", "/documents/find", [](const StandInRequest& request, StandInReply& reply) {
            const QString query = request.json().toObject().value("query").toString();
            reply.sendJson(pickerTestPage(query.isEmpty() ? QStringList { "a", "b" } : QStringList { "shop-1" }, QJsonValue()));
        });
        ImageLibraryPickerModel model(QStringLiteral("UPLOAD"), &fx.clock);
        fx.run(model.load(QString()));
        QCOMPARE(pickerTestIds(model), (QStringList { "a", "b" }));
        QCOMPARE(fx.service.lastRequest("POST", "/documents/find")->json().toObject(),
                 (QJsonObject { { "kind", "image" }, { "limit", 50 }, { "origin", "UPLOAD" } }));

        // One letter: the effective query stays empty, nothing is asked.
        model.setSearchText(QStringLiteral("s"));
        fx.clock.advance(ImageLibraryPickerModel::kSearchDelayMs);
        testing_kit::drainEvents();
        QCOMPARE(pickerTestFinds(fx.service), 1);

        // Typing on restarts the delay: one request, 300 ms after the last key.
        for (const char* text : { "sh", "sho", "shop" }) {
            model.setSearchText(QString::fromLatin1(text));
            fx.clock.advance(ImageLibraryPickerModel::kSearchDelayMs - 1);
        }
        testing_kit::drainEvents();
        QCOMPARE(pickerTestFinds(fx.service), 1);
        fx.clock.advance(1);
        QVERIFY(fx.service.waitForRequestCount(2));
        QTRY_COMPARE(pickerTestIds(model), QStringList { "shop-1" });
        QCOMPARE(model.query(), QStringLiteral("shop"));
        QCOMPARE(fx.service.lastRequest("POST", "/documents/find")->json().toObject().value("query").toString(), QStringLiteral("shop"));
        QCOMPARE(pickerTestFinds(fx.service), 2);
    }

    void pagingStopsOnRepeatsAndRepeatedCursorsAndHidesLinkedFiles()
    {
        ApiSessionFixture fx;
        // Page 2 repeats "a" and brings the linked "x"; page 3 only repeats.
        pickerTestServe(fx.service, {
            { QString(), pickerTestPage({ "a", "b", "x" }, "c2", { "x" }) },
            { "c2", pickerTestPage({ "a", "c", "x" }, "c3") },
            { "c3", pickerTestPage({ "b", "c" }, "c4") },
        });
        ImageLibraryPickerModel model(std::nullopt, &fx.clock);
        fx.run(model.load(QString()));
        QCOMPARE(pickerTestIds(model), (QStringList { "a", "b" }));
        QCOMPARE(model.nextCursor(), std::optional<QString>("c2"));
        fx.run(model.loadMore());
        // "x" was seen on page 1 (linked): it never shows, also when it comes again unlinked.
        QCOMPARE(pickerTestIds(model), (QStringList { "a", "b", "c" }));
        fx.run(model.loadMore());
        QCOMPARE(pickerTestIds(model), (QStringList { "a", "b", "c" }));
        QVERIFY(!model.nextCursor());
        fx.run(model.loadMore());
        QCOMPARE(pickerTestFinds(fx.service), 3);

        // A server that answers with the same cursor again: paging stops after that page.
        ApiSessionFixture fx2;
        pickerTestServe(fx2.service, {
            { QString(), pickerTestPage({ "a" }, "same") },
            { "same", pickerTestPage({ "b" }, "same") },
        });
        ImageLibraryPickerModel again(std::nullopt, &fx2.clock);
        fx2.run(again.load(QString()));
        fx2.run(again.loadMore());
        QCOMPARE(pickerTestIds(again), (QStringList { "a", "b" }));
        QVERIFY(!again.nextCursor());
    }

    void failuresOfTheFirstAndTheNextPage()
    {
        ApiSessionFixture fx;
        pickerTestServe(fx.service, {});
        ImageLibraryPickerModel model(std::nullopt, &fx.clock);
        QVERIFY(model.loading());
        fx.run(model.load(QString()));
        QVERIFY(model.failed());
        QVERIFY(!model.loading());
        // No next page after a failed first page.
        fx.run(model.loadMore());
        QCOMPARE(pickerTestFinds(fx.service), 1);

        // "Try again" of the first page: the same query loads again after a failure.
        pickerTestServe(fx.service, { { QString(), pickerTestPage({ "a" }, "c2") } });
        fx.run(model.load(QString()));
        QVERIFY(!model.failed());
        QCOMPARE(pickerTestIds(model), QStringList { "a" });
        // The same query again, loaded and not failed: nothing is asked.
        fx.run(model.load(QStringLiteral(" ")));
        QCOMPARE(pickerTestFinds(fx.service), 2);

        // The next page fails: the shown files stay, then a retry brings it.
        fx.run(model.loadMore());
        QVERIFY(model.moreFailed());
        QCOMPARE(pickerTestIds(model), QStringList { "a" });
        QCOMPARE(model.nextCursor(), std::optional<QString>("c2"));
        pickerTestServe(fx.service, { { QString(), pickerTestPage({ "a" }, "c2") }, { "c2", pickerTestPage({ "b" }, QJsonValue()) } });
        fx.run(model.retryMore());
        QVERIFY(!model.moreFailed());
        QCOMPARE(pickerTestIds(model), (QStringList { "a", "b" }));
    }

    void anAnswerForAnOlderSearchIsDropped()
    {
        ApiSessionFixture fx;
        fx.service.route("POST", "/documents/find", [](const StandInRequest& request, StandInReply& reply) {
            const QString query = request.json().toObject().value("query").toString();
            reply.sendJson(pickerTestPage({ query.isEmpty() ? QStringLiteral("all") : query }, QJsonValue()));
        });
        ImageLibraryPickerModel model(std::nullopt, &fx.clock);
        model.setSearchText(QStringLiteral("tulips"));
        // A load for another text than the search now holds: its answer is not used.
        fx.run(model.load(QStringLiteral("roses")));
        QVERIFY(model.files().isEmpty());
        QVERIFY(model.loading());
        fx.clock.advance(ImageLibraryPickerModel::kSearchDelayMs);
        QTRY_COMPARE(pickerTestIds(model), QStringList { "tulips" });
    }
};

QUENBY_TEST(ImageLibraryPickerModelTest)
#include "image_library_picker_model_test.moc"
