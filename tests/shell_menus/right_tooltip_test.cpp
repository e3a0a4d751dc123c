#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "shell/right_tooltip.h"
#include "toolkit/fake_clock.h"

#include <QEnterEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

void rightTipEnter(QWidget* widget)
{
    QEnterEvent enter(QPointF(2, 2), widget->mapTo(widget->window(), QPointF(2, 2)), widget->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(widget, &enter);
}

void rightTipLeave(QWidget* widget)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}

QWidget* rightTipIcon(const QString& name)
{
    auto* icon = new QPushButton(name);
    icon->setFixedSize(32, 32);
    return icon;
}

} // namespace

class RightTooltipTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        window_ = std::make_unique<QWidget>();
        auto* rail = new QVBoxLayout(window_.get());
        rail->setContentsMargins(20, 20, 20, 20);
        rail->setSpacing(12);
        first_ = new RightTooltip(QStringLiteral("Dashboard"), std::nullopt, rightTipIcon(QStringLiteral("D")));
        second_ = new RightTooltip(QStringLiteral("LOCAL"), QStringLiteral("LOCAL build"), rightTipIcon(QStringLiteral("E")));
        first_->setClock(&clock_);
        second_->setClock(&clock_);
        rail->addWidget(first_, 0, Qt::AlignLeft);
        rail->addWidget(second_, 0, Qt::AlignLeft);
        rail->addStretch(1);
        QVERIFY(testing_kit::showAt(window_.get(), QSize(240, 200)));
    }
    void cleanup()
    {
        window_.reset();
        ActiveTheme::instance().setDark(false, false);
    }

    void showsAfterTheFullDelayAndHidesOnLeave()
    {
        rightTipEnter(first_);
        QVERIFY(first_->isWaiting());
        clock_.advance(RightTooltip::kDelayMs - 1);
        QVERIFY(!first_->isShown());
        clock_.advance(1);
        QVERIFY(first_->isShown());
        QVERIFY(!first_->isWaiting());

        // Pinned 8 right of the control's right edge, centred on it, and deaf to the pointer.
        QWidget* bubble = first_->bubble();
        QVERIFY(bubble);
        const QPoint rightCentre = first_->mapTo(window_.get(), QPoint(first_->width(), first_->height() / 2));
        QCOMPARE(bubble->x(), rightCentre.x() + RightTooltip::kGap);
        QVERIFY(std::abs(bubble->geometry().center().y() - rightCentre.y()) <= 1);
        QVERIFY(bubble->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(bubble->parentWidget(), window_.get());

        rightTipLeave(first_);
        QVERIFY(!first_->isShown());
        QVERIFY(!first_->isWaiting());
    }

    void leavingWhileWaitingCancelsAndTheNextIconWaitsAfresh()
    {
        rightTipEnter(first_);
        clock_.advance(300);
        rightTipLeave(first_);
        rightTipEnter(second_);
        clock_.advance(300);
        QVERIFY(!first_->isShown());
        QVERIFY(!second_->isShown());
        clock_.advance(100);
        QVERIFY(second_->isShown());
        QVERIFY(!first_->isShown());
        QCOMPARE(clock_.pendingTimerCount(), 0);
    }

    void goingAwayCancelsThePendingShow()
    {
        rightTipEnter(first_);
        first_->hide();
        QCOMPARE(clock_.pendingTimerCount(), 0);
        rightTipEnter(second_);
        clock_.advance(RightTooltip::kDelayMs);
        QPointer<QWidget> bubble = second_->bubble();
        QVERIFY(bubble);
        delete second_;
        QVERIFY(!bubble);
    }

    void anEmptyMessageLeavesTheChildAlone()
    {
        QWidget* child = rightTipIcon(QStringLiteral("X"));
        QCOMPARE(RightTooltip::wrap(child, QString()), child);
        auto* wrapped = RightTooltip::wrap(child, QStringLiteral("Settings"));
        QVERIFY(qobject_cast<RightTooltip*>(wrapped));
        delete wrapped;

        auto* silent = new RightTooltip(QString(), std::nullopt, rightTipIcon(QStringLiteral("Y")), window_.get());
        silent->setClock(&clock_);
        silent->show();
        rightTipEnter(silent);
        QVERIFY(!silent->isWaiting());
        clock_.advance(1000);
        QVERIFY(!silent->isShown());
    }

    void shots()
    {
        window_->setAutoFillBackground(true);
        window_->setPalette(AppTheme::of(window_.get()).palette());
        rightTipEnter(second_);
        clock_.advance(RightTooltip::kDelayMs);
        QVERIFY(second_->isShown());
        testing_kit::saveShot(window_.get(), QStringLiteral("right_tooltip_light"));
        ActiveTheme::instance().setDark(true, false);
        window_->setPalette(AppTheme::of(window_.get()).palette());
        QCoreApplication::processEvents();
        testing_kit::saveShot(window_.get(), QStringLiteral("right_tooltip_dark"));
    }

private:
    FakeClock clock_;
    std::unique_ptr<QWidget> window_;
    RightTooltip* first_ = nullptr;
    RightTooltip* second_ = nullptr;
};

QUENBY_TEST(RightTooltipTest)
#include "right_tooltip_test.moc"
