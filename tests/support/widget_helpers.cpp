#include "widget_helpers.h"

#include "app_entry.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include <cstdlib>

namespace testing_kit {

namespace {

QPoint widgetHelpersPoint(QWidget* widget, QPoint at)
{
    return at == QPoint(-1, -1) ? widget->rect().center() : at;
}

} // namespace

bool showAt(QWidget* widget, QSize size)
{
    widget->resize(size);
    widget->show();
    if (!QTest::qWaitForWindowExposed(widget))
        return false;
    QApplication::processEvents();
    return true;
}

std::unique_ptr<QWidget> showApplication(QSize size, const QStringList& arguments)
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("quenby"));
    startApplication(window.get(), arguments.isEmpty() ? QStringList{QStringLiteral("quenby")} : arguments);
    // The start-up sequence builds the root view at its end.
    if (!QTest::qWaitFor([&] { return window->findChild<QWidget*>(QStringLiteral("RootView")) != nullptr; }, 10000))
        return nullptr;
    if (!showAt(window.get(), size))
        return nullptr;
    return window;
}

void click(QWidget* widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widgetHelpersPoint(widget, at));
}

void doubleClick(QWidget* widget, QPoint at)
{
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, widgetHelpersPoint(widget, at));
}

void rightClick(QWidget* widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::RightButton, Qt::NoModifier, widgetHelpersPoint(widget, at));
}

bool clickChild(QWidget* root, const QString& objectName)
{
    auto* child = root->findChild<QWidget*>(objectName);
    if (!child || !child->isVisible())
        return false;
    click(child);
    return true;
}

void typeText(QWidget* widget, const QString& text)
{
    widget->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(widget, text);
}

void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(widget, Qt::Key(key), modifiers);
}

QColor pixelAt(QWidget* widget, QPointF at)
{
    const QImage image = widget->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(QPoint(int(at.x() * ratio), int(at.y() * ratio)));
}

int countPixels(QWidget* widget, const QColor& colour, int tolerance)
{
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb wanted = colour.rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            if (qAlpha(pixel) < 250)
                continue;
            if (std::abs(qRed(pixel) - qRed(wanted)) <= tolerance && std::abs(qGreen(pixel) - qGreen(wanted)) <= tolerance
                && std::abs(qBlue(pixel) - qBlue(wanted)) <= tolerance)
                ++count;
        }
    }
    return count;
}

QString saveShot(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("QUENBY_SHOTS_DIR");
    if (folder.isEmpty())
        return {};
    if (!QDir().mkpath(folder)) {
        qWarning("saveShot: cannot make the folder %s", qPrintable(folder));
        return {};
    }
    // Only the name's last part counts, so a name cannot write outside the folder.
    QString fileName = name;
    fileName.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (!fileName.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        fileName += QLatin1String(".png");
    const QString path = QDir(folder).filePath(fileName);
    if (!widget->grab().save(path, "PNG")) {
        qWarning("saveShot: cannot write %s", qPrintable(path));
        return {};
    }
    return path;
}

void addThemeRows()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

} // namespace testing_kit
