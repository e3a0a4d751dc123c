#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"
#include "widgets/conversation/conversation_reference_strip.h"

#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

namespace {

ConversationReference referenceStripMake(QString kind, QString key, QString label)
{
    return { std::move(kind), std::move(key), std::move(label), std::nullopt };
}

} // namespace

class ConversationReferenceStripTest : public QObject {
    Q_OBJECT
private slots:
    void cardsSayWhatTheyAreAndOnlyThreadsOpen()
    {
        // A conversation page under a router, with the strip above its chat.
        QWidget window;
        QPointer<ConversationReferenceStrip> strip;
        const PageBuilder build = [&strip](const RouteState& state) {
            auto* page = new QWidget;
            if (state.path == u"/conversation/c1") {
                auto* column = new QVBoxLayout(page);
                strip = new ConversationReferenceStrip({
                    referenceStripMake("email_thread", "thr 1/2", "Re: Saturday opening hours"),
                    referenceStripMake("sheet_proposal", "s-1", "Spring price sheet"),
                });
                column->addWidget(strip);
                column->addStretch(1);
            }
            return page;
        };
        RouterConfig config;
        config.initialLocation = QStringLiteral("/conversation/c1");
        config.routes = { Route::page(QStringLiteral("/conversation/:id"), build), Route::page(QStringLiteral("/emails/:key"), build) };
        auto* router = new Router(config, &window);
        auto* view = new RouterView(router, &window);
        view->setTransitionDuration(0);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        QVERIFY(testing_kit::showAt(&window, QSize(900, 400)));
        QTRY_VERIFY(strip && strip->isVisible());

        const QList<ConversationReferenceCard*> cards = strip->cards();
        QCOMPARE(cards.size(), 2);
        ConversationReferenceCard* thread = cards[0];
        ConversationReferenceCard* sheet = cards[1];
        QCOMPARE(thread->heading(), QStringLiteral("Email thread"));
        QVERIFY(thread->opens());
        QCOMPARE(thread->accessibleName(), QStringLiteral("Email thread, Re: Saturday opening hours"));
        QCOMPARE(sheet->heading(), QStringLiteral("About"));
        QVERIFY(!sheet->opens());
        QVERIFY(thread->canPress());
        QVERIFY(!sheet->canPress());
        QCOMPARE(sheet->focusPolicy() & Qt::TabFocus, 0);
        // Both sit on one line, 16 in from the left, 8 from the top and 8 apart.
        QCOMPARE(thread->mapTo(strip, QPoint(0, 0)), QPoint(16, 8));
        QCOMPARE(sheet->x(), thread->geometry().right() + 1 + 8);
        QCOMPARE(sheet->y(), thread->y());
        QVERIFY(thread->width() <= ConversationReferenceCard::kMaxWidth);

        // The card of another kind does nothing; the thread's card pushes its route, its key as one segment.
        testing_kit::click(sheet);
        testing_kit::drainEvents();
        QCOMPARE(router->pages().size(), std::size_t(1));
        testing_kit::click(thread);
        QTRY_COMPARE(router->pages().size(), std::size_t(2));
        QCOMPARE(router->currentState().location, QStringLiteral("/emails/thr%201%2F2"));
        QCOMPARE(router->currentState().param("key"), QStringLiteral("thr 1/2"));
    }

    void showsNothingWithoutReferencesAndWrapsLongLabels()
    {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* strip = new ConversationReferenceStrip(QList<ConversationReference> {});
        column->addWidget(strip);
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&window, QSize(360, 300)));
        QVERIFY(!strip->isVisible());

        const QString longLabel = QStringLiteral("A very long label of a flow run that cannot fit on one card line at all");
        strip->setReferences({ referenceStripMake("flow_run", "f1", longLabel), referenceStripMake("flow_run", "f2", "Second") });
        QTRY_VERIFY(strip->isVisible());
        const QList<ConversationReferenceCard*> cards = strip->cards();
        QCOMPARE(cards.size(), 2);
        // The long card is held inside the strip and pushes the next card to a second line 8 below.
        QTRY_VERIFY(cards[0]->mapTo(strip, QPoint(cards[0]->width(), 0)).x() <= strip->width() - 16);
        QCOMPARE(cards[1]->x(), cards[0]->x());
        QCOMPARE(cards[1]->y(), cards[0]->geometry().bottom() + 1 + 8);

        strip->setReferences({});
        QVERIFY(!strip->isVisible());
    }
};

QUENBY_TEST(ConversationReferenceStripTest)

#include "conversation_reference_strip_test.moc"
