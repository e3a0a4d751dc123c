#include "test_registry.h"

#include "kit_dialogs_support.h"
#include "widget_helpers.h"

#include "toolkit/modal_presence.h"
#include "theme/app_theme.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "theme/ui/elegant/dialogs/never_send_sheet.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "toolkit/widgets/overlay_host.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <memory>

namespace {

int sheetsPresence() { return ModalPresence::instance().count().value(); }

QWidget* sheetsStage(QWidget* window) { return OverlayHost::of(window)->topContent(); }

ElegantSheetFrame* sheetsFrame(QWidget* window)
{
    QWidget* stage = sheetsStage(window);
    return stage ? stage->findChild<ElegantSheetFrame*>() : nullptr;
}

ElegantSheetOptions sheetsOptions(QWidget* footer, std::function<void(const QString&)> onSearch = {}, bool scrollable = false)
{
    ElegantSheetOptions options;
    options.footer = footer;
    options.onSearch = std::move(onSearch);
    if (options.onSearch)
        options.searchHint = QStringLiteral("Search people");
    options.scrollable = scrollable;
    return options;
}

ElegantDraggableSheetOptions sheetsDraggableSmall()
{
    ElegantDraggableSheetOptions options;
    options.initialSize = 0.2;
    return options;
}

QLabel* sheetsBody(const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName("SheetsBody");
    label->setWordWrap(true);
    return label;
}

} // namespace

class KitSheetsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { window_ = std::make_unique<QWidget>(); }
    void cleanup()
    {
        window_.reset();
        QTRY_COMPARE(sheetsPresence(), 0);
    }

    void snapPoints_data()
    {
        QTest::addColumn<qreal>("minSize");
        QTest::addColumn<qreal>("initialSize");
        QTest::addColumn<qreal>("maxSize");
        QTest::addColumn<int>("count");
        QTest::newRow("default") << 0.35 << 0.55 << 0.93 << 3;
        QTest::newRow("initial at min") << 0.35 << 0.35 << 0.93 << 2;
        QTest::newRow("initial at max") << 0.35 << 0.93 << 0.93 << 2;
    }
    void snapPoints()
    {
        QFETCH(qreal, minSize);
        QFETCH(qreal, initialSize);
        QFETCH(qreal, maxSize);
        QFETCH(int, count);
        const QList<qreal> points = elegant_sheet_snap::snapPoints(minSize, initialSize, maxSize);
        QCOMPARE(points.size(), count);
        QCOMPARE(points.first(), minSize);
        QCOMPARE(points.last(), maxSize);
    }

    void releaseTargets_data()
    {
        QTest::addColumn<QList<qreal>>("points");
        QTest::addColumn<qreal>("size");
        QTest::addColumn<qreal>("velocity");
        QTest::addColumn<qreal>("expected");
        const QList<qreal> standard { 0.35, 0.55, 0.93 };
        QTest::newRow("slow nearest") << standard << 0.46 << 0.0 << 0.55;
        QTest::newRow("tie lower") << QList<qreal> { 0.25, 0.5, 0.75 } << 0.625 << 100.0 << 0.5;
        QTest::newRow("flick down closes") << standard << 0.55 << 900.0 << 0.35;
        QTest::newRow("flick up") << standard << 0.55 << -900.0 << 0.93;
        QTest::newRow("flick up at top") << standard << 0.93 << -900.0 << 0.93;
        QTest::newRow("350 is slow") << standard << 0.5 << 350.0 << 0.55;
    }
    void releaseTargets()
    {
        QFETCH(QList<qreal>, points);
        QFETCH(qreal, size);
        QFETCH(qreal, velocity);
        QFETCH(qreal, expected);
        QCOMPARE(elegant_sheet_snap::releaseTarget(points, size, velocity, points.first(), points.last()), expected);
    }

    // 840 wide is centred (no handle, all corners, shadow, ≤520 × 80 %); 839 is a bottom sheet (≤560).
    void presentationByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("centered");
        QTest::newRow("840") << 840 << true;
        QTest::newRow("839") << 839 << false;
    }
    void presentationByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, centered);
        QVERIFY(testing_kit::showAt(window_.get(), QSize(width, 500)));
        auto out = kitDialogsStart(showElegantSheet(sheetsBody(QString(400, 'a').replace("a", "words ")), window_.get(),
                                                    "Pick one", sheetsOptions(nullptr, {}, true)));
        ElegantSheetFrame* frame = sheetsFrame(window_.get());
        QVERIFY(frame);
        QCOMPARE(sheetsStage(window_.get())->geometry(), window_->rect());
        QCOMPARE(frame->params().centered, centered);
        QCOMPARE(frame->hasHandle(), !centered);
        QCOMPARE(frame->roundsAllCorners(), centered);
        QCOMPARE(frame->hasShadow(), centered);
        QCOMPARE(frame->inset(), 16);
        QCOMPARE(frame->bodyPadding(), QMargins(16, 4, 16, 16));
        QCOMPARE(frame->bodyKeepsBottomClear(), !centered);
        QTRY_VERIFY(frame->width() > 0);
        if (centered) {
            QCOMPARE(frame->width(), 520);
            QVERIFY(frame->height() <= 400);
            QCOMPARE(frame->geometry().center().y(), window_->rect().center().y());
        } else {
            QCOMPARE(frame->width(), 560);
            QCOMPARE(frame->geometry().bottom(), window_->rect().bottom());
        }
        QCOMPARE(sheetsPresence(), 1);
        QVERIFY(testing_kit::clickChild(frame, "ElegantSheetClose"));
        QTRY_VERIFY(out->done);
        QVERIFY(!out->value.has_value());
        QCOMPARE(sheetsPresence(), 0);
    }

    // Closed from the footer with a value; Esc and a click on the backdrop give nothing.
    void sheetResults_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("footer") << "footer";
        QTest::newRow("escape") << "escape";
        QTest::newRow("outside") << "outside";
    }
    void sheetResults()
    {
        QFETCH(QString, how);
        QVERIFY(testing_kit::showAt(window_.get(), QSize(600, 700)));
        auto* body = sheetsBody("Tag name");
        auto* actions = new ElegantSheetActions({ .primaryLabel = "Add",
                                                  .onPrimary = [body] { closeElegantSheet(body, QStringLiteral("tag")); },
                                                  .secondaryLabel = "Back",
                                                  .onSecondary = {},
                                                  .destructive = false });
        auto out = kitDialogsStart(showElegantSheet(body, window_.get(), "Add a tag", sheetsOptions(actions)));
        ElegantSheetFrame* frame = sheetsFrame(window_.get());
        QVERIFY(frame->footerKeepsBottomClear());
        QVERIFY(!frame->bodyKeepsBottomClear());
        if (how == "footer")
            QVERIFY(testing_kit::clickChild(frame, "ElegantSheetPrimary"));
        else if (how == "escape")
            testing_kit::pressKey(QApplication::focusWidget(), Qt::Key_Escape);
        else
            testing_kit::click(sheetsStage(window_.get()), QPoint(5, 5));
        QTRY_VERIFY(out->done);
        QCOMPARE(out->value.has_value(), how == "footer");
        if (how == "footer")
            QCOMPARE(out->value->toString(), QStringLiteral("tag"));
    }

    // While typing, the first click outside only leaves the field; the second closes. Each text change
    // is reported once.
    void searchAndTapOutside()
    {
        QVERIFY(testing_kit::showAt(window_.get(), QSize(600, 700)));
        QStringList reported;
        auto out = kitDialogsStart(showElegantSheet(
            sheetsBody("Rows"), window_.get(), "Find",
            sheetsOptions(nullptr, [&reported](const QString& text) { reported << text; })));
        ElegantSheetFrame* frame = sheetsFrame(window_.get());
        QLineEdit* field = frame->searchField();
        QVERIFY(field);
        QCOMPARE(field->placeholderText(), QStringLiteral("Search people"));
        window_->activateWindow();
        QApplication::setActiveWindow(window_.get());
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, "ab");
        field->setText("ab");
        field->setCursorPosition(0);
        QCOMPARE(reported, QStringList({ "a", "ab" }));
        field->clear();
        QCOMPARE(reported.last(), QString());

        QWidget* stage = sheetsStage(window_.get());
        testing_kit::click(stage, QPoint(5, 5));
        QCoreApplication::processEvents();
        QVERIFY(!out->done);
        QVERIFY(!field->hasFocus());
        testing_kit::click(stage, QPoint(5, 5));
        QTRY_VERIFY(out->done);
        QVERIFY(!out->value.has_value());
    }

    void twoSheetsCountTwice()
    {
        QVERIFY(testing_kit::showAt(window_.get(), QSize(900, 700)));
        auto first = kitDialogsStart(showElegantSheet(sheetsBody("one"), window_.get(), "One"));
        auto second = kitDialogsStart(showElegantSheet(sheetsBody("two"), window_.get(), "Two"));
        QCOMPARE(sheetsPresence(), 2);
        OverlayHost::of(window_.get())->dismissTop();
        OverlayHost::of(window_.get())->dismissTop();
        QTRY_VERIFY(first->done && second->done);
        QCOMPARE(sheetsPresence(), 0);
    }

    // A long title stays on two lines with an ellipsis; the close button stays at the top right.
    void longTitleIsCut()
    {
        QVERIFY(testing_kit::showAt(window_.get(), QSize(500, 700)));
        const QString title = QString(40, 'x').replace("x", "lengthy ");
        auto out = kitDialogsStart(showElegantSheet(sheetsBody("body"), window_.get(), title));
        ElegantSheetFrame* frame = sheetsFrame(window_.get());
        auto* label = frame->findChild<QLabel*>("ElegantSheetTitle");
        QTRY_VERIFY(label->text().endsWith(QChar(0x2026)));
        QCOMPARE(label->text().count(QChar(0x2026)), 1);
        QWidget* close = frame->findChild<QWidget*>("ElegantSheetClose");
        QCOMPARE(close->mapTo(frame, QPoint()).x() + close->width(), frame->width() - 12);
        OverlayHost::of(window_.get())->dismissTop();
        QTRY_VERIFY(out->done);
    }

    // The full sheet leaves a 24 strip at the top, has a handle and no header; a click there dismisses.
    void fullSheet()
    {
        QVERIFY(testing_kit::showAt(window_.get(), QSize(900, 600)));
        auto out = kitDialogsStart(showElegantFullSheet(sheetsBody("everything"), window_.get()));
        ElegantSheetFrame* frame = sheetsFrame(window_.get());
        QTRY_COMPARE(frame->geometry(), QRect(0, 24, 900, 576));
        QVERIFY(frame->hasHandle());
        QVERIFY(!frame->findChild<QWidget*>("ElegantSheetHeader"));
        QCOMPARE(frame->bodyPadding(), QMargins());
        testing_kit::click(sheetsStage(window_.get()), QPoint(450, 10));
        QTRY_VERIFY(out->done);
        QVERIFY(!out->value.has_value());
    }

    // Narrow: a draggable sheet at 0.55 of the height; dragging its handle down to the minimum closes it.
    // Wide: the centred panel with the body flush and the rest inset 24.
    void draggableSheet()
    {
        QVERIFY(testing_kit::showAt(window_.get(), QSize(600, 800)));
        QScrollArea* given = nullptr;
        auto out = kitDialogsStart(showElegantDraggableSheet(
            [&given](QScrollArea* scroller) {
                given = scroller;
                scroller->setWidget(sheetsBody("a long list"));
                return scroller;
            },
            window_.get(), "Choose"));
        ElegantSheetFrame* frame = sheetsFrame(window_.get());
        QVERIFY(given && frame->isAncestorOf(given));
        QCOMPARE(frame->height(), 440);
        QCOMPARE(frame->inset(), 24);
        emit frame->chromeDragged(60); // a slow, short drag settles back at 0.55
        QCOMPARE(frame->height(), 380);
        emit frame->chromeReleased(100);
        QTRY_COMPARE(frame->height(), 440);
        QVERIFY(!out->done);
        emit frame->chromeDragged(200); // down to the minimum: closes
        QTRY_VERIFY(out->done);
        QVERIFY(!out->value.has_value());

        window_->resize(900, 800);
        QCoreApplication::processEvents();
        auto wide = kitDialogsStart(showElegantDraggableSheet(
            [](QScrollArea* scroller) {
                scroller->setWidget(sheetsBody("list"));
                return scroller;
            },
            window_.get(), "Choose", sheetsDraggableSmall()));
        frame = sheetsFrame(window_.get());
        QVERIFY(frame->params().centered);
        QVERIFY(frame->params().flushBody);
        QCOMPARE(frame->bodyPadding(), QMargins());
        QCOMPARE(frame->inset(), 24);
        QVERIFY(frame->width() <= 520);
        OverlayHost::of(window_.get())->dismissTop();
        QTRY_VERIFY(wide->done);
    }

    void sheetActions_data()
    {
        QTest::addColumn<bool>("destructive");
        QTest::addColumn<bool>("withPrimary");
        QTest::newRow("plain") << false << true;
        QTest::newRow("destructive, busy") << true << false;
    }
    void sheetActions()
    {
        QFETCH(bool, destructive);
        QFETCH(bool, withPrimary);
        QWidget host;
        auto* actions = new ElegantSheetActions({ .primaryLabel = withPrimary ? "Add" : "Adding…",
                                                  .onPrimary = withPrimary ? std::function<void()>([] {}) : std::function<void()>(),
                                                  .secondaryLabel = "Remove",
                                                  .onSecondary = [] {},
                                                  .destructive = destructive },
                                                &host);
        QVERIFY(testing_kit::showAt(&host, QSize(400, 80)));
        auto* primary = actions->findChild<PrimaryButton*>("ElegantSheetPrimary");
        QCOMPARE(primary->isEnabledButton(), withPrimary);
        QVERIFY(!primary->params().destructive);
        auto* label = actions->findChild<QLabel*>("ElegantSheetSecondaryLabel");
        const QColor expected = destructive ? AppTheme::errorTextClr(label) : AppTheme::txtSecondary(label);
        QCOMPARE(label->palette().color(QPalette::WindowText), expected);
        QCOMPARE(label->font().weight(), destructive ? QFont::DemiBold : QFont::Light);
    }

    void neverSendSheetRows()
    {
        QVERIFY(testing_kit::showAt(window_.get(), QSize(600, 800)));
        showNeverSendSheet(window_.get());
        ElegantSheetFrame* frame = sheetsFrame(window_.get());
        QVERIFY(frame);
        QCOMPARE(frame->findChild<QLabel*>("ElegantSheetTitle")->text(), QStringLiteral("Orlo will never send these on its own"));
        QVERIFY(frame->scrollArea());
        QStringList shown;
        for (QLabel* text : frame->findChildren<QLabel*>("NeverSendRowText"))
            shown << text->text();
        QCOMPARE(shown.size(), 7);
        QCOMPARE(shown, neverSendItems());
        QCOMPARE(shown.first(), QStringLiteral("Anything urgent"));
        QCOMPARE(shown.last(), QStringLiteral("A conversation where sending failed in the last day"));
        QCOMPARE(sheetsPresence(), 1);
        OverlayHost::of(window_.get())->dismissTop();
    }

private:
    std::unique_ptr<QWidget> window_;
};

QUENBY_TEST(KitSheetsTest)

#include "sheets_test.moc"
