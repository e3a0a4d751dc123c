#include "test_registry.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/clean_button.h"
#include "theme/color_math.h"
#include "theme/primary_button.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

namespace {

QColor buttonsPixel(QWidget* widget, QPoint at) { return widget->grab().toImage().pixelColor(at); }

bool buttonsNear(const QColor& a, const QColor& b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor buttonsVeiled(const QColor& base, int veilAlpha)
{
    return ColorMath::compositeOver(QColor(0, 0, 0, veilAlpha), base);
}

void buttonsHover(QWidget* widget)
{
    const QPointF at(5, 5);
    QEnterEvent enter(at, widget->mapTo(widget->window(), at), widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &enter);
}

void buttonsLeave(QWidget* widget)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

} // namespace

class ButtonsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ActiveTheme::instance().setDark(false, false); }

    void primaryLook_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("destructive");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<int>("fill");
        QTest::addColumn<int>("fillAlpha");
        QTest::addColumn<int>("veil");
        using F = PrimaryButtonLook::Fill;
        QTest::newRow("idle gradient") << true << false << false << false << int(F::gradient) << 255 << 0;
        QTest::newRow("hovered gradient has the 8 % veil") << true << false << true << false << int(F::gradient) << 255 << 20;
        QTest::newRow("pressed gradient has the 18 % veil") << true << false << true << true << int(F::gradient) << 255 << 46;
        QTest::newRow("destructive idle is opaque red") << true << true << false << false << int(F::danger) << 255 << 0;
        QTest::newRow("destructive hovered at 230") << true << true << true << false << int(F::danger) << 230 << 0;
        QTest::newRow("destructive pressed wins at 204") << true << true << true << true << int(F::danger) << 204 << 0;
        QTest::newRow("disabled destructive shows the disabled fill") << false << true << false << false << int(F::disabled) << 255 << 0;
        QTest::newRow("disabled gradient has no veil") << false << false << true << true << int(F::disabled) << 255 << 0;
    }
    void primaryLook()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, destructive);
        QFETCH(bool, hovered);
        QFETCH(bool, pressed);
        QFETCH(int, fill);
        QFETCH(int, fillAlpha);
        QFETCH(int, veil);
        const PrimaryButtonLook look = PrimaryButtonLook::of(enabled, destructive, hovered, pressed);
        QCOMPARE(int(look.fill), fill);
        QCOMPARE(look.fillAlpha, fillAlpha);
        QCOMPARE(look.veilAlpha, veil);
    }

    void primaryHoverPressReleaseShowsTheVeils()
    {
        int pressedCount = 0;
        PrimaryButtonParams params;
        params.text = QStringLiteral("Save");
        params.onPressed = [&pressedCount] { ++pressedCount; };
        PrimaryButton button(params);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        const QPoint probe(6, button.height() / 2); // left edge, clear of the label
        const QColor idle = buttonsPixel(&button, probe);
        QVERIFY(idle.red() > 200 && idle.blue() < 120); // the orange gradient

        buttonsHover(&button);
        QVERIFY(button.isHovered());
        QTRY_VERIFY(buttonsNear(buttonsPixel(&button, probe), buttonsVeiled(idle, 20)));

        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(button.isPressed());
        QTRY_VERIFY(buttonsNear(buttonsPixel(&button, probe), buttonsVeiled(idle, 46)));

        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(pressedCount, 1);
        QVERIFY(!button.isPressed());
        QTRY_VERIFY(buttonsNear(buttonsPixel(&button, probe), buttonsVeiled(idle, 20)));

        buttonsLeave(&button);
        QTRY_VERIFY(buttonsNear(buttonsPixel(&button, probe), idle));
    }

    void destructiveDisabledShowsTheDisabledFill()
    {
        QWidget host;
        host.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&host);
        PrimaryButtonParams params;
        params.text = QStringLiteral("Delete");
        params.destructive = true;
        auto* button = new PrimaryButton(params, &host);
        layout->addWidget(button);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QPoint probe(button->x() + 6, button->y() + button->height() / 2);
        const QColor ground = host.palette().color(QPalette::Window);
        const QColor expected = ColorMath::compositeOver(AppTheme::subtleOverlay(button, 0.08), ground);
        QVERIFY(buttonsNear(buttonsPixel(&host, probe), expected));
        QCOMPARE(button->cursor().shape(), Qt::ForbiddenCursor);
        buttonsHover(button);
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!button->isHovered());
        QVERIFY(!button->isPressed());

        // Given a command (pointer elsewhere), it turns red.
        buttonsLeave(button);
        params.onPressed = [] { };
        button->setParams(params);
        QTRY_VERIFY2(buttonsNear(buttonsPixel(&host, probe), AppTheme::danger()), qPrintable(ColorMath::hex(buttonsPixel(&host, probe))));
    }

    void primarySizes()
    {
        PrimaryButton topBar(PrimaryButton::topBar(QStringLiteral("New"), [] { }));
        QCOMPARE(topBar.sizeHint().height(), 34);
        QCOMPARE(topBar.params().borderRadius, 6.0);

        QWidget column;
        column.resize(600, 200);
        auto* layout = new QVBoxLayout(&column);
        PrimaryButtonParams hugging;
        hugging.text = QStringLiteral("Go");
        auto* narrow = new PrimaryButton(hugging, &column);
        PrimaryButtonParams stretched = hugging;
        stretched.width = std::numeric_limits<qreal>::infinity();
        auto* wide = new PrimaryButton(stretched, &column);
        layout->addWidget(narrow);
        layout->addWidget(wide);
        column.show();
        QVERIFY(QTest::qWaitForWindowExposed(&column));
        QCOMPARE(narrow->height(), 44);
        QVERIFY(narrow->width() < 100);
        QCOMPARE(wide->width(), column.contentsRect().width() - layout->contentsMargins().left() - layout->contentsMargins().right());
    }

    void cleanLoadingIgnoresClicksAndIsDrawnAt38Percent()
    {
        QWidget host;
        host.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&host);
        int clicks = 0;
        CleanButtonParams params;
        params.text = QStringLiteral("Send");
        params.onPressed = [&clicks] { ++clicks; };
        params.variant = CleanButtonVariant::primary;
        params.width = 160; // the spinner is narrower than the label; keep the gradient where it was
        auto* button = new CleanButton(params, &host);
        layout->addWidget(button);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QPoint probe(button->x() + 4, button->y() + button->height() / 2);
        const QColor full = buttonsPixel(&host, probe);

        params.loading = true;
        button->setParams(params);
        QVERIFY(!button->isEnabledButton());
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(clicks, 0);
        QTRY_COMPARE(button->drawnOpacity(), 0.38);
        const QColor ground = buttonsPixel(&host, QPoint(2, 2));
        QColor expected;
        expected.setRgbF(ground.redF() + (full.redF() - ground.redF()) * 0.38,
                         ground.greenF() + (full.greenF() - ground.greenF()) * 0.38,
                         ground.blueF() + (full.blueF() - ground.blueF()) * 0.38);
        QVERIFY2(buttonsNear(buttonsPixel(&host, probe), expected, 3), qPrintable(ColorMath::hex(buttonsPixel(&host, probe)) + " " + ColorMath::hex(expected) + " " + ColorMath::hex(full)));
        QCOMPARE(button->contentColor(), QColor(Qt::white));

        params.loading = false;
        button->setParams(params);
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(clicks, 2);
    }

    void cleanSizesAndContentColour()
    {
        CleanButtonParams padded;
        padded.text = QStringLiteral("Later");
        padded.variant = CleanButtonVariant::outline;
        padded.padding = QMargins(12, 6, 12, 6);
        CleanButton button(padded);
        QVERIFY(button.height() < 44);
        QCOMPARE(button.height(), button.sizeHint().height());
        QCOMPARE(button.contentColor().rgba(), AppTheme::txtPrimary(&button).rgba());
        CleanButtonParams plain;
        plain.text = QStringLiteral("Later");
        plain.variant = CleanButtonVariant::ghost;
        QCOMPARE(CleanButton(plain).height(), 44);
    }

    void cleanVariantWire()
    {
        for (auto v : { CleanButtonVariant::primary, CleanButtonVariant::secondary, CleanButtonVariant::outline,
                        CleanButtonVariant::ghost })
            QCOMPARE(fromWire<CleanButtonVariant>(toWire(v)), v);
        QVERIFY(!fromWire<CleanButtonVariant>(QStringLiteral("loud")).has_value());
    }
};

QUENBY_TEST(ButtonsTest)

#include "buttons_test.moc"
