// The verb frame: rail and column placement by width, the bottom bar's scrolling, the ask button, Esc.
#include "test_registry.h"
#include "widget_helpers.h"

#include "widgets/studio/studio_verb_frame.h"

#include <QScrollArea>
#include <QTest>

namespace {

struct VerbFrameRig {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    StudioVerbFrame* frame = nullptr;
    QStringList tapped;
    int closes = 0;
    int asks = 0;

    void open(QSize size, StudioVerbFrameParams params)
    {
        params.onVerb = [this](const QString& key) { tapped.append(key); };
        params.onCloseColumn = [this] { ++closes; };
        if (!params.stage)
            params.stage = new QWidget;
        if (!params.bottomSlot) {
            params.bottomSlot = new QWidget;
            params.bottomSlot->setFixedHeight(40);
        }
        frame = new StudioVerbFrame(params, window.get());
        frame->setGeometry(QRect(QPoint(), size));
        QVERIFY(testing_kit::showAt(window.get(), size));
    }
};

QStringList verbLabels(StudioVerbRail* rail)
{
    QStringList labels;
    for (StudioRailButton* button : rail->buttons())
        labels.append(button->label());
    return labels;
}

} // namespace

class StudioVerbFrameTest : public QObject {
    Q_OBJECT
private slots:
    // Wide: the rail stands at the left, the column beside it; narrow: the column floats over the stage
    // from 72 below its top and the rail is a bar at the bottom.
    void placementByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("expanded");
        QTest::newRow("wide") << 1100 << true;
        QTest::newRow("narrow") << 600 << false;
    }
    void placementByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, expanded);
        VerbFrameRig rig;
        StudioVerbFrameParams params;
        params.verbs = StudioVerbFrame::audioVerbs();
        params.activeVerb = QStringLiteral("music");
        params.columnContent = new QWidget;
        params.columnTitle = QStringLiteral("Music");
        rig.open(QSize(width, 700), params);
        QCOMPARE(rig.frame->isExpanded(), expanded);
        StudioVerbRail* rail = rig.frame->rail();
        QCOMPARE(verbLabels(rail), (QStringList { "Trim", "Voice", "Music", "Levels", "Words" }));
        QCOMPARE(rail->params().horizontal, !expanded);
        StudioColumn* column = rig.frame->column();
        QVERIFY(column);
        QCOMPARE(column->params().floating, !expanded);
        if (expanded) {
            QCOMPARE(rail->geometry().left(), 0);
            QCOMPARE(rail->width(), StudioVerbRail::kThickness);
            QCOMPARE(column->geometry().left(), StudioVerbRail::kThickness);
            QCOMPARE(column->width(), StudioColumn::kWidth);
        } else {
            QCOMPARE(rail->geometry().bottom(), rig.frame->height() - 1);
            QCOMPARE(rail->height(), StudioVerbRail::kThickness);
            QCOMPARE(column->geometry().top(), StudioVerbFrame::kFloatingColumnTop);
            QCOMPARE(column->width(), rig.frame->stack()->width());
            QCOMPARE(column->geometry().bottom(), rig.frame->stack()->height() - 1);
        }
        // The selected verb is the active one; a tap reports its key.
        QList<bool> selected;
        for (StudioRailButton* button : rail->buttons())
            selected.append(button->isSelected());
        QCOMPARE(selected, (QList<bool> { false, false, true, false, false }));
        testing_kit::click(rail->buttons().at(1));
        QCOMPARE(rig.tapped, QStringList { QStringLiteral("voice") });
    }

    // An unknown or absent active verb selects nothing; without an ask action there is no "Ask Orlo".
    void selectionAndAskButton_data()
    {
        QTest::addColumn<QString>("active");
        QTest::addColumn<bool>("ask");
        QTest::newRow("unknown, no ask") << "echo" << false;
        QTest::newRow("absent, with ask") << "" << true;
    }
    void selectionAndAskButton()
    {
        QFETCH(QString, active);
        QFETCH(bool, ask);
        for (const int width : { 1100, 600 }) {
            VerbFrameRig rig;
            StudioVerbFrameParams params;
            params.verbs = StudioVerbFrame::audioVerbs();
            if (!active.isEmpty())
                params.activeVerb = active;
            if (ask) {
                params.onAsk = [&rig] { ++rig.asks; };
                params.askActive = true;
            }
            rig.open(QSize(width, 700), params);
            const QList<StudioRailButton*> buttons = rig.frame->rail()->buttons();
            QCOMPARE(buttons.size(), ask ? 6 : 5);
            for (int i = 0; i < 5; ++i)
                QVERIFY(!buttons.at(i)->isSelected());
            if (ask) {
                QCOMPARE(buttons.last()->label(), QStringLiteral("Ask Orlo"));
                QVERIFY(buttons.last()->isSelected() && buttons.last()->isAccent());
                testing_kit::click(buttons.last());
                QCOMPARE(rig.asks, 1);
            }
        }
    }

    // The bottom bar spreads its buttons when each gets 52 or more, and scrolls sideways otherwise.
    void bottomBarScrollsOnlyWhenTheButtonsDoNotFit_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("fits") << 400 << false;
        QTest::newRow("too narrow") << 250 << true;
    }
    void bottomBarScrollsOnlyWhenTheButtonsDoNotFit()
    {
        QFETCH(int, width);
        QFETCH(bool, scrolls);
        VerbFrameRig rig;
        StudioVerbFrameParams params;
        params.verbs = StudioVerbFrame::audioVerbs();
        params.onAsk = [] {};
        rig.open(QSize(width, 600), params);
        StudioVerbRail* bar = rig.frame->rail();
        QCOMPARE(bar->scrolls(), scrolls);
        QCOMPARE(bool(bar->findChild<QScrollArea*>()), scrolls);
        if (!scrolls) {
            const QList<StudioRailButton*> buttons = bar->buttons();
            QVERIFY(qAbs(buttons.first()->width() - buttons.last()->width()) <= 1);
            QVERIFY(buttons.first()->width() * buttons.size() >= width - buttons.size());
        }
    }

    // Esc closes an open column, and does nothing without one; the frame has the focus from the start.
    void escapeClosesTheColumn()
    {
        VerbFrameRig rig;
        StudioVerbFrameParams params;
        params.verbs = StudioVerbFrame::audioVerbs();
        rig.open(QSize(1100, 700), params);
        QTRY_VERIFY(rig.frame->hasFocus());
        QTest::keyClick(rig.frame, Qt::Key_Escape);
        QCOMPARE(rig.closes, 0);

        StudioVerbFrameParams open = rig.frame->params();
        open.columnContent = new QWidget;
        open.activeVerb = QStringLiteral("trim");
        rig.frame->setParams(open);
        QTest::keyClick(rig.frame, Qt::Key_Escape);
        QCOMPARE(rig.closes, 1);
    }
};

QUENBY_TEST(StudioVerbFrameTest)

#include "studio_verb_frame_test.moc"
