#include "test_registry.h"
#include "widget_helpers.h"

#include "toolkit/widgets/overlay_host.h"
#include "toolkit/toolkit_style.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A window with a page: a button near the top left and a text field.
struct OverlayTestWindow {
    QWidget window;
    QPushButton* button;
    QLineEdit* field;

    OverlayTestWindow()
    {
        window.resize(800, 600);
        auto* layout = new QVBoxLayout(&window);
        button = new QPushButton(QStringLiteral("Page button"), &window);
        field = new QLineEdit(&window);
        layout->addWidget(button, 0, Qt::AlignLeft | Qt::AlignTop);
        layout->addWidget(field, 0, Qt::AlignLeft | Qt::AlignTop);
        auto* body = new QLabel(QStringLiteral("Page body text under the overlay"), &window);
        layout->addWidget(body, 1, Qt::AlignCenter);
        window.show();
    }
};

QWidget* overlayTestContent(const QString& text)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("content"));
    content->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(new QLabel(text, content));
    auto* ok = new QPushButton(QStringLiteral("OK"), content);
    ok->setObjectName(QStringLiteral("ok"));
    QObject::connect(ok, &QPushButton::clicked, content, [content] { OverlayHost::close(content, QStringLiteral("ok")); });
    layout->addWidget(ok);
    content->setMinimumSize(240, 120);
    return content;
}

// Clicks `window` at `pos` the way a real click lands: on the widget found there.
void overlayTestClickAt(QWidget& window, QPoint pos)
{
    QWidget* target = window.childAt(pos);
    if (!target)
        target = &window;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window, pos));
}

// A card that takes its place only once it is really shown (as animated cards do on their first frame).
class OverlayTestSelfPlacingCard : public QPushButton {
public:
    OverlayTestSelfPlacingCard(QRect place, QWidget* parent)
        : QPushButton(QStringLiteral("Undo"), parent)
        , place_(place)
    {
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QPushButton::showEvent(event);
        setGeometry(place_);
    }

private:
    QRect place_;
};

} // namespace

class OverlayPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void placesPopups_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("expected");
        const QRect bounds(0, 0, 800, 600);
        Q_UNUSED(bounds);
        QTest::newRow("below the anchor, left edges aligned") << QRect(100, 100, 80, 30) << QSize(200, 150)
                                                              << QRect(100, 134, 200, 150);
        QTest::newRow("above when it does not fit below") << QRect(100, 500, 80, 30) << QSize(200, 150)
                                                         << QRect(100, 346, 200, 150);
        QTest::newRow("shifted left at the right edge") << QRect(700, 100, 80, 30) << QSize(200, 150)
                                                       << QRect(600, 134, 200, 150);
        QTest::newRow("too tall for both sides stays inside") << QRect(100, 280, 80, 30) << QSize(200, 400)
                                                              << QRect(100, 200, 200, 400);
        QTest::newRow("larger than the window is shrunk") << QRect(10, 10, 10, 10) << QSize(900, 700)
                                                         << QRect(0, 0, 800, 600);
    }
    void placesPopups()
    {
        QFETCH(QRect, anchor);
        QFETCH(QSize, size);
        QFETCH(QRect, expected);
        QCOMPARE(placePopup(anchor, size, QRect(0, 0, 800, 600)), expected);
    }

    void placesDialogsAndSheets()
    {
        const QRect bounds(0, 0, 800, 600);
        QCOMPARE(placeDialog(QSize(300, 200), bounds), QRect(250, 200, 300, 200));
        QCOMPARE(placeDialog(QSize(1000, 200), bounds), QRect(24, 200, 752, 200)); // shrunk to the margin
        QCOMPARE(placeSheet(QSize(300, 200), bounds), QRect(80, 400, 640, 200));
        QCOMPARE(placeSheet(QSize(300, 900), QRect(0, 0, 500, 600)), QRect(0, 0, 500, 600));
    }
};

class OverlayHostTest : public QObject {
    Q_OBJECT
private slots:
    void dialogFinishesWithTheResultItClosesWith()
    {
        OverlayTestWindow page;
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        OverlayHost* host = OverlayHost::of(page.button);
        QCOMPARE(OverlayHost::of(page.field), host);
        QCOMPARE(host->geometry(), page.window.rect());

        QWidget* content = overlayTestContent(QStringLiteral("Delete this task?"));
        auto task = host->showDialog(content);
        QCOMPARE(host->overlayCount(), 1);
        QVERIFY(host->isVisible());
        // Centred over the page.
        QCOMPARE(content->mapTo(&page.window, content->rect().center()), page.window.rect().center());
        testing_kit::saveShot(&page.window, QStringLiteral("overlay_dialog_over_page"));

        QTest::mouseClick(content->findChild<QPushButton*>("ok"), Qt::LeftButton);
        const auto result = QCoro::waitFor(task);
        QVERIFY(result.has_value());
        QCOMPARE(result->toString(), QStringLiteral("ok"));
        QCOMPARE(host->overlayCount(), 0);
        QVERIFY(host->isHidden());
    }

    void dismissal_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("dismissible");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("dismissed");

        for (const char* kind : { "dialog", "sheet", "popup" }) {
            const QString k = QString::fromLatin1(kind);
            QTest::addRow("%s: Esc dismisses", kind) << k << true << "esc" << true;
            QTest::addRow("%s: Esc ignored when not allowed", kind) << k << false << "esc" << false;
            QTest::addRow("%s: click outside dismisses", kind) << k << true << "outside" << true;
            QTest::addRow("%s: click outside ignored when not allowed", kind) << k << false << "outside" << false;
            QTest::addRow("%s: click inside never dismisses", kind) << k << true << "inside" << false;
        }
    }
    void dismissal()
    {
        QFETCH(QString, kind);
        QFETCH(bool, dismissible);
        QFETCH(QString, action);
        QFETCH(bool, dismissed);

        OverlayTestWindow page;
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        OverlayHost* host = OverlayHost::of(&page.window);
        QWidget* content = overlayTestContent(QStringLiteral("Content"));
        QCoro::Task<std::optional<QVariant>> task = kind == "dialog"
            ? host->showDialog(content, DialogOptions { dismissible, dismissible })
            : kind == "sheet" ? host->showSheet(content, SheetOptions { dismissible, dismissible })
                              : host->showPopup(content, OverlayHost::rectInWindow(page.button),
                                  PopupOptions { dismissible, dismissible, std::nullopt });
        if (kind == "popup")
            QCOMPARE(content->mapTo(&page.window, QPoint(0, 0)).y(),
                OverlayHost::rectInWindow(page.button).bottom() + 1 + ToolkitStyle::overlay().popupGap);

        if (action == "esc")
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : content, Qt::Key_Escape);
        else if (action == "outside")
            overlayTestClickAt(page.window, QPoint(790, 300));
        else
            overlayTestClickAt(page.window, content->mapTo(&page.window, QPoint(5, 5)));

        QCOMPARE(host->overlayCount(), dismissed ? 0 : 1);
        if (!dismissed)
            QVERIFY(OverlayHost::close(content, 7));
        const auto result = QCoro::waitFor(task);
        QCOMPARE(result.has_value(), !dismissed);
        if (result)
            QCOMPARE(result->toInt(), 7);
    }

    // An installed style changes the dim, the dialog margin, the sheet width and the popup gap.
    void overlaysFollowTheInstalledStyle()
    {
        OverlayStyle style;
        style.barrierColor = QColor(200, 0, 0, 255);
        style.dialogMargin = 100;
        style.sheetMaxWidth = 300;
        style.popupGap = 20;
        ToolkitStyle::setOverlay(style);
        struct Restore {
            ~Restore() { ToolkitStyle::reset(); }
        } restore;

        OverlayTestWindow page;
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        OverlayHost* host = OverlayHost::of(&page.window);
        auto* wide = new QLabel(QString(400, QLatin1Char('x'))); // wider than the window
        wide->setAutoFillBackground(true);
        auto dialog = host->showDialog(wide);
        QCOMPARE(wide->width(), 800 - 2 * 100);
        const QImage shot = page.window.grab().toImage();
        QCOMPARE(shot.pixelColor(5, 5), QColor(200, 0, 0));
        host->dismissTop();
        QCoro::waitFor(dialog);

        QWidget* sheetContent = overlayTestContent(QStringLiteral("Sheet"));
        auto sheet = host->showSheet(sheetContent);
        QCOMPARE(sheetContent->width(), 300);
        host->dismissTop();
        QCoro::waitFor(sheet);

        QWidget* popupContent = overlayTestContent(QStringLiteral("Popup"));
        const QRect anchor = OverlayHost::rectInWindow(page.button);
        auto popup = host->showPopup(popupContent, anchor);
        QCOMPARE(popupContent->mapTo(&page.window, QPoint(0, 0)).y(), anchor.bottom() + 1 + 20);
        host->dismissTop();
        QCoro::waitFor(popup);
    }

    void escapeClosesOnlyTheTopOverlayAndFocusReturns()
    {
        OverlayTestWindow page;
        QVERIFY(QTest::qWaitForWindowActive(&page.window));
        page.field->setFocus();
        OverlayHost* host = OverlayHost::of(&page.window);
        auto* dialogContent = overlayTestContent(QStringLiteral("Dialog"));
        auto dialog = host->showDialog(dialogContent);
        auto* popupContent = overlayTestContent(QStringLiteral("Popup"));
        auto popup = host->showPopup(popupContent, OverlayHost::rectInWindow(dialogContent->findChild<QPushButton*>("ok")));
        QCOMPARE(host->topContent(), popupContent);
        QVERIFY(popupContent->isAncestorOf(QApplication::focusWidget()));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(QCoro::waitFor(popup), std::nullopt);
        QCOMPARE(host->topContent(), dialogContent);
        QVERIFY(dialogContent->isAncestorOf(QApplication::focusWidget()));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(QCoro::waitFor(dialog), std::nullopt);
        QCOMPARE(QApplication::focusWidget(), page.field);
    }

    void pageTakesClicksWhenNothingIsOpenAndAroundToasts()
    {
        OverlayTestWindow page;
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        OverlayHost* host = OverlayHost::of(&page.window);
        QSignalSpy clicked(page.button, &QPushButton::clicked);
        const QPoint onButton = page.button->mapTo(&page.window, page.button->rect().center());

        overlayTestClickAt(page.window, onButton);
        QCOMPARE(clicked.count(), 1);

        // A toast elsewhere takes its own clicks and leaves the page's alone.
        auto* toast = new QPushButton(QStringLiteral("Undo"), host->toastLayer());
        toast->setGeometry(300, 540, 200, 40);
        toast->show();
        QSignalSpy toastClicked(toast, &QPushButton::clicked);
        overlayTestClickAt(page.window, QPoint(400, 560));
        QCOMPARE(toastClicked.count(), 1);
        overlayTestClickAt(page.window, onButton);
        QCOMPARE(clicked.count(), 2);

        // A dialog's barrier blocks the page, but the toast stays on top of it.
        auto task = host->showDialog(overlayTestContent(QStringLiteral("Modal")), DialogOptions { false, true });
        overlayTestClickAt(page.window, onButton);
        QCOMPARE(clicked.count(), 2);
        overlayTestClickAt(page.window, QPoint(400, 560));
        QCOMPARE(toastClicked.count(), 2);
        host->dismissTop();
        QCoro::waitFor(task);

        delete toast;
        QVERIFY(host->isHidden());
    }

    // Toast cards are made and placed while the layer is still hidden, in either order.
    void toastLayerCoversChildrenPlacedWhileHidden_data()
    {
        QTest::addColumn<QString>("order");
        QTest::newRow("placed, then shown") << QStringLiteral("place-show");
        QTest::newRow("shown, then placed") << QStringLiteral("show-place");
        QTest::newRow("places itself as the layer appears") << QStringLiteral("self");
    }
    void toastLayerCoversChildrenPlacedWhileHidden()
    {
        QFETCH(QString, order);
        OverlayTestWindow page;
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        OverlayHost* host = OverlayHost::of(&page.window);
        QVERIFY(host->toastLayer()->isHidden());

        const QRect placed(300, 500, 200, 40);
        QPushButton* toast = order == QLatin1String("self") ? new OverlayTestSelfPlacingCard(placed, host->toastLayer())
                                                            : new QPushButton(QStringLiteral("Undo"), host->toastLayer());
        if (order == QLatin1String("place-show"))
            toast->setGeometry(placed);
        toast->show();
        if (order == QLatin1String("show-place"))
            toast->setGeometry(placed);

        QVERIFY(host->toastLayer()->isVisible());
        QCOMPARE(host->toastLayer()->mask(), QRegion(placed));
        QSignalSpy toastClicked(toast, &QPushButton::clicked);
        overlayTestClickAt(page.window, placed.center());
        QCOMPARE(toastClicked.count(), 1);
        delete toast;
    }

    // Decorations beside a toast (its shadow) are drawn but do not take the page's clicks.
    void toastDecorationsLeaveClicksToThePage()
    {
        OverlayTestWindow page;
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        OverlayHost* host = OverlayHost::of(&page.window);
        const QRect buttonRect(page.button->mapTo(&page.window, QPoint(0, 0)), page.button->size());

        auto* toast = new QPushButton(QStringLiteral("Undo"), host->toastLayer());
        toast->setGeometry(buttonRect.right() + 40, buttonRect.top(), 200, 40);
        auto* shadow = new QWidget(host->toastLayer());
        shadow->setAttribute(Qt::WA_TransparentForMouseEvents);
        shadow->setGeometry(toast->geometry().adjusted(-80, -20, 20, 20)); // reaches over the page's button
        shadow->show();
        toast->show();

        QVERIFY(host->toastLayer()->mask().contains(shadow->geometry())); // the shadow is drawn
        QSignalSpy clicked(page.button, &QPushButton::clicked);
        QSignalSpy toastClicked(toast, &QPushButton::clicked);
        overlayTestClickAt(page.window, buttonRect.center());
        QCOMPARE(clicked.count(), 1);
        overlayTestClickAt(page.window, toast->geometry().center());
        QCOMPARE(toastClicked.count(), 1);
        QCOMPARE(clicked.count(), 1);
        delete toast;
        delete shadow;
        QVERIFY(host->isHidden());
    }

    void followsWindowSize()
    {
        OverlayTestWindow page;
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        OverlayHost* host = OverlayHost::of(&page.window);
        QWidget* content = overlayTestContent(QStringLiteral("Sheet"));
        auto task = host->showSheet(content);
        page.window.resize(1000, 700);
        QCOMPARE(host->geometry(), QRect(0, 0, 1000, 700));
        QCOMPARE(content->mapTo(&page.window, QPoint(0, content->height())).y(), 700);
        testing_kit::saveShot(&page.window, QStringLiteral("overlay_sheet_over_page"));
        host->dismissTop();
        QCoro::waitFor(task);
    }

    void openerNeverWaitsForeverOnLostContent_data()
    {
        QTest::addColumn<bool>("deleteWindow");
        QTest::newRow("content deleted from outside") << false;
        QTest::newRow("window closed and deleted") << true;
    }
    void openerNeverWaitsForeverOnLostContent()
    {
        QFETCH(bool, deleteWindow);
        auto page = std::make_unique<OverlayTestWindow>();
        QPointer<QWidget> content = overlayTestContent(QStringLiteral("Gone"));
        auto task = OverlayHost::of(&page->window)->showDialog(content);
        if (deleteWindow)
            page.reset();
        else
            delete content.data();
        QCOMPARE(QCoro::waitFor(task), std::nullopt);
        QVERIFY(!content);
    }
};

QUENBY_TEST(OverlayPlacementTest)
QUENBY_TEST(OverlayHostTest)

#include "overlay_host_test.moc"
