// The poster's frame and picture rows and the strip they draw: the frame row's marks, reading lines and
// what can be tapped; the picture row against the stand-in library (the "+N" count, uploads new and
// duplicate, an upload that fails, browsing, making a new picture, read-only rows).
#include "test_registry.h"

#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "log_capture.h"
#include "widget_helpers.h"

#include "theme/toast.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "widgets/composer/composer_input_bar.h"
#include "widgets/documents/picture_library.h"
#include "widgets/documents/picture_tile.h"
#include "widgets/proposals/poster_frame_row.h"
#include "widgets/proposals/poster_picture_row.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {

PosterFrameOptionV1 rowsFrame(const QString& id, const QString& line, bool fits, const QString& shapeLabel = QStringLiteral("tall"))
{
    PosterFrameOptionV1 frame;
    frame.id = id;
    frame.line = line;
    frame.shape = fits ? QStringLiteral("square") : QStringLiteral("tall");
    frame.shapeLabel = shapeLabel;
    frame.shapeFits = fits;
    return frame;
}

PosterPictureChoiceV1 rowsChoice()
{
    PosterPictureChoiceV1 choice;
    choice.source = QStringLiteral("library");
    choice.picked = QStringLiteral("pic-1");
    for (int i = 1; i <= 3; ++i)
        choice.options.append(PosterPictureOptionV1 { QStringLiteral("pic-%1").arg(i), std::nullopt, QStringLiteral("Picture %1").arg(i), std::nullopt });
    return choice;
}

QString rowsReadingLine(QWidget* row, const char* name)
{
    const auto labels = row->findChildren<QLabel*>(QLatin1String(name));
    for (QLabel* label : labels)
        if (label->isVisibleTo(row))
            return label->text();
    return {};
}

} // namespace

class PosterRowsTest : public QObject {
    Q_OBJECT
private slots:
    void frameRowLines_data()
    {
        QTest::addColumn<QList<PosterFrameOptionV1>>("frames");
        QTest::addColumn<QString>("picked");     // empty: none
        QTest::addColumn<QString>("suggested");  // empty: none
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QStringList>("badges"); // per frame, empty: none
        const auto gold = rowsFrame(QStringLiteral("gold"), QStringLiteral("Gold border!"), true);
        const auto leafy = rowsFrame(QStringLiteral("leafy"), QStringLiteral("Leafy corners"), false);
        const auto ask = rowsFrame(QStringLiteral("ask"), QStringLiteral("  Which one? "), true);
        QTest::newRow("a suggestion that does not fit is not marked") << QList { gold, leafy } << "" << "leafy" << "No frame." << QStringList { "", "" };
        QTest::newRow("a fitting suggestion is quoted without its mark")
            << QList { gold, leafy } << "" << "gold" << "Orlo suggests the frame marked: Gold border. Tap it to add it." << QStringList { "Suggested", "" };
        QTest::newRow("a picked line ending in a question mark stays") << QList { ask } << "ask" << "" << "Which one?" << QStringList { "" };
        QTest::newRow("a picked line ending in a letter gets a full stop") << QList { leafy } << "leafy" << "" << "Leafy corners." << QStringList { "" };
        QTest::newRow("a picked frame without a line") << QList { rowsFrame(QStringLiteral("x"), QString(), true) } << "x" << ""
                                                       << "Your frame from the kit." << QStringList { "" };
        QTest::newRow("a picked id that is no option reads as nothing picked") << QList { gold } << "gone" << "" << "No frame." << QStringList { "" };
    }

    void frameRowLines()
    {
        QFETCH(QList<PosterFrameOptionV1>, frames);
        QFETCH(QString, picked);
        QFETCH(QString, suggested);
        QFETCH(QString, reading);
        QFETCH(QStringList, badges);
        PosterFrameRowParams params;
        params.options = frames;
        if (!picked.isEmpty())
            params.pickedId = picked;
        if (!suggested.isEmpty())
            params.suggestedId = suggested;
        QCOMPARE(PosterFrameRow::readingLine(params), reading);
        const QList<PictureStripOption> options = PosterFrameRow::stripOptions(params);
        QCOMPARE(options.size(), badges.size());
        for (int i = 0; i < options.size(); ++i)
            QCOMPARE(options.at(i).badge.value_or(QString()), badges.at(i));
    }

    void frameThatDoesNotFitIsDimmedUnlessPicked()
    {
        const auto leafy = rowsFrame(QStringLiteral("leafy"), QStringLiteral("Leafy corners"), false, QStringLiteral("tall"));
        std::optional<QString> reported = QStringLiteral("unset");
        PosterFrameRowParams params { .options = { leafy }, .onChanged = [&](const std::optional<QString>& id) { reported = id; } };
        PosterFrameRow row(params);
        auto* tile = row.findChild<PictureTile*>(QStringLiteral("stripTile_leafy"));
        QVERIFY(!tile->params().enabled);
        QVERIFY(!tile->isEnabled() || !tile->params().onTap);
        QCOMPARE(tile->params().label, QStringLiteral("Leafy corners. tall"));
        // "No frame" reports none.
        QVERIFY(testing_kit::showAt(&row, QSize(500, 200)));
        testing_kit::click(row.findChild<BlankPictureTile*>(QStringLiteral("stripBlank")));
        QCOMPARE(reported, std::nullopt);

        // Picked, it stays tappable and, for a video's shape, says so.
        params.pickedId = QStringLiteral("leafy");
        params.shape = QStringLiteral("square");
        params.shapeLabel = QStringLiteral("square");
        params.unframedShapeLabels = { QStringLiteral("Wide"), QStringLiteral("Tall") };
        PosterFrameRow picked(params);
        QVERIFY(picked.findChild<PictureTile*>(QStringLiteral("stripTile_leafy"))->params().enabled);
        QCOMPARE(PosterFrameRow::smallLines(params),
                 (QStringList { "This frame is tall. Orlo will use a frame from the same set in the square shape, if you have one.",
                                "Your frames don't come in this shape: Wide, Tall." }));
    }

    void readOnlyFrameRowTakesNoTaps()
    {
        bool called = false;
        PosterFrameRow row({ .options = { rowsFrame(QStringLiteral("gold"), QStringLiteral("Gold"), true) },
                             .readOnly = true,
                             .onChanged = [&](const std::optional<QString>&) { called = true; } });
        QVERIFY(testing_kit::showAt(&row, QSize(500, 200)));
        QVERIFY(!row.findChild<PictureTile*>(QStringLiteral("stripTile_gold"))->params().onTap);
        testing_kit::click(row.findChild<BlankPictureTile*>(QStringLiteral("stripBlank")));
        testing_kit::click(row.findChild<PictureTile*>(QStringLiteral("stripTile_gold")));
        QVERIFY(!called);
    }

    void stripWithoutTilesTakesNoSpace()
    {
        PictureStrip empty({});
        QCOMPARE(empty.tileCount(), 0);
        QVERIFY(empty.isHidden());
        // A see-all tile needs a pick action too.
        PictureStrip readOnly({ .options = { { .id = QStringLiteral("a") } }, .moreCount = 4, .onSeeAll = [] { } });
        QVERIFY(!readOnly.findChild<BlankPictureTile*>(QStringLiteral("stripSeeAll")));
    }

    void pictureRowAgainstTheLibrary()
    {
        ApiSessionFixture fx;
        seedLocalService(fx.service, LocalHost::General);
        QTemporaryDir folder;
        const QString photo = folder.filePath(QStringLiteral("shop.png"));
        QImage(8, 8, QImage::Format_RGB32).save(photo);
        ComposerInputBar::pickers().pickFiles = [photo](QWidget*, QString, int) -> QCoro::Task<QStringList> { co_return QStringList { photo }; };

        QList<std::optional<QString>> reported;
        PosterPictureRowParams params { .choice = rowsChoice(), .onChanged = [&](const std::optional<QString>& id) { reported.append(id); } };
        PosterPictureRow row(params);
        QVERIFY(testing_kit::showAt(&row, QSize(600, 300)));
        // Ten pictures in the library, three in the strip.
        QTRY_COMPARE(row.pictureCount(), std::optional<int>(10));
        QCOMPARE(row.moreCount(), std::optional<int>(7));
        auto* seeAll = row.findChild<BlankPictureTile*>(QStringLiteral("stripSeeAll"));
        QVERIFY(seeAll && seeAll->isVisibleTo(&row));
        QCOMPARE(seeAll->params().headline, std::optional<QString>(QStringLiteral("+7")));
        QCOMPARE(rowsReadingLine(&row, "pictureReadingLine"), QStringLiteral("Made new for this poster."));
        QVERIFY(!row.findChild<TextActionButton*>(QStringLiteral("pictureMakeNew"))->isEnabledButton());

        // A new upload is remembered, counted and chosen.
        fx.run(row.upload());
        QCOMPARE(reported.size(), 1);
        QVERIFY(reported.last().has_value() && reported.last()->startsWith(QLatin1String("file-")));
        QCOMPARE(row.pictureCount(), std::optional<int>(11));
        params.pickedId = reported.last();
        row.setParams(params);
        QCOMPARE(row.stripOptions().size(), 4);
        QCOMPARE(rowsReadingLine(&row, "pictureReadingLine"), QStringLiteral("From your pictures."));
        QVERIFY(!row.isUploading() && !row.isPicking());

        // A picture the library already holds is chosen without counting it again.
        const QString duplicate = folder.filePath(QStringLiteral("dup-plan.pdf"));
        QFile file(duplicate);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF");
        file.close();
        ComposerInputBar::pickers().pickFiles = [duplicate](QWidget*, QString, int) -> QCoro::Task<QStringList> { co_return QStringList { duplicate }; };
        fx.run(row.upload());
        QCOMPARE(reported.last(), std::optional<QString>(QStringLiteral("doc-dup-1")));
        QCOMPARE(row.pictureCount(), std::optional<int>(11));

        // Browsing to a picture that is already an option chooses it without a second tile.
        PictureLibraryHooks::instance().picker = [](QWidget*, ImageLibraryPickerOptions options) -> QCoro::Task<std::optional<ImageLibraryPick>> {
            co_return ImageLibraryPick { .id = options.best.at(1).id, .line = options.best.at(1).line };
        };
        const int tiles = int(row.stripOptions().size());
        fx.run(row.browse());
        QCOMPARE(reported.last(), std::optional<QString>(QStringLiteral("pic-2")));
        QCOMPARE(int(row.stripOptions().size()), tiles);
        params.pickedId = QStringLiteral("pic-2");
        row.setParams(params);
        QCOMPARE(rowsReadingLine(&row, "pictureReadingLine"), QStringLiteral("Picture 2. From your pictures."));

        // "Make a new one" clears the choice.
        auto* makeNew = row.findChild<TextActionButton*>(QStringLiteral("pictureMakeNew"));
        QVERIFY(makeNew->isEnabledButton());
        testing_kit::click(makeNew);
        QCOMPARE(reported.last(), std::nullopt);
        PictureLibraryHooks::instance() = {};
        ComposerInputBar::setPickers({});
    }

    void failedUploadIsCaughtAndClearsTheFlags()
    {
        ApiSessionFixture fx;
        seedLocalService(fx.service, LocalHost::General);
        ToastQueue::instance().reset();
        ComposerInputBar::pickers().pickFiles = [](QWidget*, QString, int) -> QCoro::Task<QStringList> { co_return QStringList { QStringLiteral("/tmp/x.png") }; };
        PictureLibraryHooks::instance().upload = [](QWidget*, QString) -> QCoro::Task<std::optional<UploadedPicture>> {
            throw std::runtime_error("staging broke");
            co_return std::nullopt;
        };
        bool changed = false;
        PosterPictureRow row({ .choice = rowsChoice(), .onChanged = [&](const std::optional<QString>&) { changed = true; } });
        QVERIFY(testing_kit::showAt(&row, QSize(600, 300)));
        LogCapture log;
        fx.run(row.upload());
        QVERIFY(!row.isUploading() && !row.isPicking());
        QVERIFY(!changed);
        QVERIFY(log.texts().join('\n').contains(QLatin1String("staging broke")));
        QVERIFY(!ToastQueue::instance().items().isEmpty());
        QCOMPARE(ToastQueue::instance().items().last()->variant, ToastVariant::error);
        // The row still works: "Upload a picture" is offered again.
        QVERIFY(row.findChild<TextActionButton*>(QStringLiteral("pictureUpload"))->isEnabledButton());
        PictureLibraryHooks::instance() = {};
        ComposerInputBar::setPickers({});
        ToastQueue::instance().reset();
    }

    void readOnlyPictureRowNeverCounts()
    {
        ApiSessionFixture fx;
        seedLocalService(fx.service, LocalHost::General);
        PosterPictureRow row({ .choice = rowsChoice(), .pickedId = QStringLiteral("elsewhere"), .readOnly = true });
        QVERIFY(testing_kit::showAt(&row, QSize(600, 300)));
        testing_kit::drainEvents();
        QVERIFY(!fx.service.lastRequest("POST", "/documents/find"));
        QVERIFY(!row.findChild<TextActionButton*>(QStringLiteral("pictureUpload")));
        QVERIFY(!row.findChild<BlankPictureTile*>(QStringLiteral("stripSeeAll")));
        // A picked picture outside the choice still gets its tile, selected.
        auto* tile = row.findChild<PictureTile*>(QStringLiteral("stripTile_elsewhere"));
        QVERIFY(tile && tile->params().selected);
    }
};

QUENBY_TEST(PosterRowsTest)
#include "poster_rows_test.moc"
