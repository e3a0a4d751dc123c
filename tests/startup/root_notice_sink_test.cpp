#include "test_registry.h"

#include "root_view.h"
#include "root_notice_sink.h"
#include "theme/toast.h"

#include <QTest>

#include <memory>

class RootNoticeSinkTest : public QObject {
    Q_OBJECT
private slots:
    void showsAndNavigatesOverTheMountedRootView()
    {
        RootNoticeSink sink;
        QVERIFY(!sink.isMounted());
        Notice dropped;
        dropped.title = QStringLiteral("nobody sees this");
        sink.showNotice(dropped);
        QVERIFY(ToastQueue::instance().items().isEmpty());

        auto root = std::make_unique<RootView>();
        root->show();
        QVERIFY(sink.isMounted());
        sink.go(QStringLiteral("/login"));
        QCOMPARE(sink.currentLocation(), QStringLiteral("/login"));

        Notice notice;
        notice.style = NoticeStyle::Warning;
        notice.title = QStringLiteral("Session expired");
        notice.message = QStringLiteral("Please log in again.");
        notice.durationMs = 3000;
        sink.showNotice(notice);
        QCOMPARE(ToastQueue::instance().items().size(), 1);
        const ToastItem& shown = *ToastQueue::instance().items().first();
        QCOMPARE(shown.title, notice.title);
        QCOMPARE(shown.message, notice.message);
        QCOMPARE(shown.variant, ToastVariant::warning);
        QCOMPARE(shown.durationMs, 3000);

        QList<QString> dialogs;
        sink.setBrandDialog([&dialogs](QWidget*, const BrandMismatchException& exception) {
            dialogs.append(exception.correctBrand);
        });
        sink.showBrandMismatch(BrandMismatchException {});
        QCOMPARE(dialogs, QList<QString> {QStringLiteral("unknown")});
        ToastQueue::instance().reset();
    }
};

QUENBY_TEST(RootNoticeSinkTest)

#include "root_notice_sink_test.moc"
