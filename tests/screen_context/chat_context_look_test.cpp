#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "widgets/chat/chat_warning_banner.h"

#include <QTest>
#include <QVBoxLayout>

// What the new-chat notice paints: the question-card fill inside its box in both themes, and nothing
// once it has hidden itself.
class ChatWarningBannerLookTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }
    void boxInTheQuestionCardColours_data() { testing_kit::addThemeRows(); }
    void boxInTheQuestionCardColours()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        testing_kit::FakeMotion motion;
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto* banner = new ChatWarningBanner(true, nullptr, &motion.clock());
        column->addWidget(banner);
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&window, QSize(480, 200)));

        const QRectF box = banner->boxRect(banner->width());
        const QColor fill = AppTheme::hitlCardBg(banner);
        // Right of the text, inside the border: the fill.
        QCOMPARE(testing_kit::pixelAt(banner, QPointF(box.right() - 6, box.center().y())).rgb(), fill.rgb());
        QVERIFY(testing_kit::countPixels(banner, fill) > 100);

        motion.advance(ChatWarningBanner::kAutoHideMs + ChatWarningBanner::kAnimationMs);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(banner->height(), 0);
    }
};

QUENBY_TEST(ChatWarningBannerLookTest)

#include "chat_context_look_test.moc"
