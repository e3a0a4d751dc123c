#include "home_sheets_fixture.h"
#include "test_registry.h"

#include "theme/primary_button.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "widgets/add_widget_entry_point.h"
#include "widgets/chat/chat_widget.h"

#include <QPointer>

// The way into the add-widget chat: the panel's size for the window, a new chat on every opening, and
// which ways of closing reload the opener's cards.
class AddWidgetEntryPointTest : public QObject {
    Q_OBJECT

    std::unique_ptr<HomeSheetsFixture> h_;

    ChatWidget* openChat(int* reloads)
    {
        ErrorHooks::guardDetached(showAddWidgetChatModal(h_->window.get(), [reloads] { ++*reloads; }));
        return h_->waitFor<ChatWidget>();
    }

private slots:
    void init() { h_ = std::make_unique<HomeSheetsFixture>(QSize(1000, 700)); }
    void cleanup() { h_.reset(); }

    void panelSize_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("panel");
        QTest::newRow("1000 x 700") << QSize(1000, 700) << QSize(720, 602);
        QTest::newRow("800 x 900") << QSize(800, 900) << QSize(752, 640);
        QTest::newRow("900 x 800") << QSize(900, 800) << QSize(720, 640);
    }
    void panelSize()
    {
        QFETCH(QSize, window);
        QFETCH(QSize, panel);
        QCOMPARE(addWidgetPanelSize(window), panel);
    }

    // The button opens the dialog; "Done" closes it and reloads the cards.
    void doneReloads()
    {
        int reloads = 0;
        auto* entry = new AddWidgetEntryPoint([&reloads] { ++reloads; }, h_->window.get());
        entry->show();
        QCOMPARE(entry->button()->params().tooltip, QStringLiteral("Add new widget"));
        testing_kit::click(entry->button());
        ChatWidget* chat = h_->waitFor<ChatWidget>();
        QVERIFY(chat);
        QVERIFY(!chat->config().conversationId);
        QCOMPARE(chat->config().hintText, QStringLiteral("Tell me what you want me to watch..."));
        auto* done = h_->window->findChild<PrimaryButton*>(QStringLiteral("AddWidgetDone"));
        QVERIFY(done);
        testing_kit::click(done);
        QTRY_COMPARE(reloads, 1);
        QTRY_VERIFY(!h_->window->findChild<ChatWidget*>());
    }

    // The close button reloads too; the barrier closes without a reload. Each opening is a new chat.
    void closeReloadsTheBarrierDoesNot()
    {
        int reloads = 0;
        const QPointer<ChatWidget> first = openChat(&reloads);
        QVERIFY(first);
        QWidget* barrier = h_->window->childAt(5, 5);
        QVERIFY(barrier);
        testing_kit::click(barrier, barrier->mapFrom(h_->window.get(), QPoint(5, 5)));
        QTRY_VERIFY(!first);
        testing_kit::drainEvents();
        QCOMPARE(reloads, 0);

        ChatWidget* second = openChat(&reloads);
        QVERIFY(second);
        QVERIFY(!second->config().conversationId);
        testing_kit::click(h_->window->findChild<ElegantIconButton*>(QStringLiteral("AddWidgetClose")));
        QTRY_COMPARE(reloads, 1);
    }
};

QUENBY_TEST(AddWidgetEntryPointTest)

#include "add_widget_entry_point_test.moc"
