#include "test_registry.h"
#include "widget_helpers.h"

#include "services/chat/conversation_side_services.h"
#include "theme/animated_value.h"
#include "theme/shimmer_loader.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/surfaces/deck_editorial_views.h"
#include "widgets/home_v2/adaptive_widget_skeleton.h"
#include "widgets/home_v2/mobile_deck_pointer_row.h"
#include "widgets/prompt_suggestions.h"

#include <QGraphicsOpacityEffect>
#include <QScrollArea>
#include <QTest>

class SmallHomeViewsTest : public QObject {
    Q_OBJECT
private slots:
    void emptyPresetsDrawNothing()
    {
        int selections = 0;
        PromptSuggestions view({}, [&](const InteractionPreset&) { ++selections; });
        QCOMPARE(view.pillCount(), 0);
        QCOMPARE(view.sizeHint(), QSize(0, 0));
        QCOMPARE(view.height(), 0);
        QVERIFY(!view.findChild<QScrollArea*>());
    }

    // Pointer and keyboard both hand the pill's own preset to the callback.
    void pillsSelectTheirPreset()
    {
        const QList<InteractionPreset> presets { { QStringLiteral("What needs me?"), QStringLiteral("List what needs me today") },
            { QStringLiteral("Draft a follow-up"), QStringLiteral("Draft a follow-up to the last lead") } };
        QList<InteractionPreset> chosen;
        PromptSuggestions view(presets, [&](const InteractionPreset& preset) { chosen.append(preset); });
        QVERIFY(testing_kit::showAt(&view, QSize(400, view.sizeHint().height())));
        QCOMPARE(view.pillCount(), 2);
        QCOMPARE(view.pill(1)->accessibleName(), QStringLiteral("Draft a follow-up"));
        testing_kit::click(view.pill(1));
        QCOMPARE(chosen, (QList<InteractionPreset> { presets[1] }));
        testing_kit::pressKey(view.pill(0), Qt::Key_Return);
        QCOMPARE(chosen.size(), 2);
        QCOMPARE(chosen.last(), presets[0]);
        // The first pill starts 16 in; pills stand 8 apart.
        const QRect first = view.pill(0)->geometry();
        const QRect second = view.pill(1)->geometry();
        QCOMPARE(first.left(), PromptSuggestions::kPadding);
        QCOMPARE(second.left() - first.right() - 1, PromptSuggestions::kSpacing);
    }

    // The line's opacity follows the host's fade.
    void fadeDrivesOpacity()
    {
        AnimatedValue fade(0, 500, QEasingCurve::InOutQuad);
        PromptSuggestions view({ { QStringLiteral("Hi"), QStringLiteral("Hello") } }, {}, &fade);
        auto* effect = view.findChild<QGraphicsOpacityEffect*>();
        QVERIFY(effect);
        QCOMPARE(effect->opacity(), 0.0);
        fade.jumpTo(0.4);
        QCOMPARE(effect->opacity(), 0.4);
        fade.jumpTo(1);
        QCOMPARE(view.opacity(), 1.0);
    }

    void skeletonBlocks()
    {
        AdaptiveWidgetSkeleton skeleton;
        QVERIFY(testing_kit::showAt(&skeleton, QSize(420, skeleton.sizeHint().height())));
        QCOMPARE(skeleton.cardRect(), skeleton.rect().adjusted(16, 8, -16, -8));
        const QList<ShimmerLoader*> blocks = skeleton.blocks();
        QCOMPARE(blocks.size(), 5);
        const QList<QSize> sizes { { 36, 36 }, { 150, 16 }, { 100, 14 } };
        for (int i = 0; i < sizes.size(); ++i)
            QCOMPARE(blocks[i]->shapeRect().size().toSize(), sizes[i]);
        // The first body line runs the card's inner width; the second is 200.
        QCOMPARE(int(blocks[3]->shapeRect().width()), skeleton.cardRect().width() - 2 * AdaptiveWidgetSkeleton::kPadding);
        QCOMPARE(int(blocks[4]->shapeRect().width()), 200);
        const QPoint icon = blocks[0]->mapTo(&skeleton, QPoint(0, 0));
        QCOMPARE(icon, skeleton.cardRect().topLeft() + QPoint(16, 16));
        const QPoint title = blocks[1]->mapTo(&skeleton, QPoint(0, 0));
        QCOMPARE(title.x(), icon.x() + 36 + 12);
    }

    void pointerRows_data()
    {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<std::optional<QString>>("actionLabel");
        QTest::addColumn<bool>("withActionCallback");
        QTest::addColumn<bool>("dot");
        QTest::addColumn<QString>("linkRuns");   // what pressing the action link ran; empty: no link
        QTest::newRow("no sentence, no action: tile, title line and chevron")
            << QString() << std::optional<QString>() << false << false << QString();
        QTest::newRow("an action label without its callback runs the tap")
            << "Two invoices are late" << std::optional<QString>("Chase them") << false << true << "tap";
        QTest::newRow("an action callback wins") << "Two invoices are late" << std::optional<QString>("Chase them") << true << true
                                                 << "action";
        QTest::newRow("a dot colour without a sentence draws no dot")
            << QString() << std::optional<QString>("Open") << false << false << "tap";
    }

    void pointerRows()
    {
        QFETCH(QString, sentence);
        QFETCH(std::optional<QString>, actionLabel);
        QFETCH(bool, withActionCallback);
        QFETCH(bool, dot);
        QFETCH(QString, linkRuns);
        QStringList ran;
        MobileDeckPointerRowParams params;
        params.card = HomeWidget { .id = QStringLiteral("invoices"), .title = QStringLiteral("Invoices"), .icon = 0xE0F2,
            .color = QColor(0x33, 0x66, 0x99) };
        params.title = QStringLiteral("Invoices");
        params.detail = QStringLiteral("2 waiting");
        params.sentence = sentence;
        params.dotColor = QColor(Qt::red);
        params.onTap = [&] { ran.append(QStringLiteral("tap")); };
        params.actionLabel = actionLabel;
        if (withActionCallback)
            params.onAction = [&] { ran.append(QStringLiteral("action")); };
        MobileDeckPointerRow row(params);
        QVERIFY(testing_kit::showAt(&row, QSize(400, row.sizeHint().height())));
        QCOMPARE(row.showsDot(), dot);
        QCOMPARE(bool(row.findChild<QWidget*>(QStringLiteral("pointerRowDot"))), dot);
        QCOMPARE(bool(row.findChild<QWidget*>(QStringLiteral("pointerRowSentence"))), !sentence.isEmpty());
        if (sentence.isEmpty()) {
            const QList<DeckNamedLine*> lines = row.findChildren<DeckNamedLine*>();
            QCOMPARE(lines.size(), 1);
            QCOMPARE(lines.first()->params().size, 16.0);
            QCOMPARE(lines.first()->params().maxLines, 2);
            QCOMPARE(lines.first()->spokenText(), QStringLiteral("Invoices, 2 waiting"));
        }
        if (linkRuns.isEmpty()) {
            QVERIFY(!row.actionLink());
        } else {
            QCOMPARE(row.actionLink()->accessibleName(), *actionLabel);
            testing_kit::click(row.actionLink());
            QCOMPARE(ran, QStringList { linkRuns });
        }
        // The whole row is one button for the tap.
        ran.clear();
        testing_kit::pressKey(&row, Qt::Key_Return);
        QCOMPARE(ran, QStringList { "tap" });
    }
};

QUENBY_TEST(SmallHomeViewsTest)
#include "small_home_views_test.moc"
