// Helpers for widget tests on the offscreen platform: show at a size, drive mouse and keys, save shots.
#pragma once

#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace testing_kit {

// Resizes `widget`, shows it and waits until its window is exposed. False when it never was.
bool showAt(QWidget* widget, QSize size);
// Builds the application in a fresh top-level window as the quenby program does, shows it at `size` and
// waits until it is exposed. Null when the window never was exposed.
std::unique_ptr<QWidget> showApplication(QSize size = QSize(1200, 800), const QStringList& arguments = {});

// Left click at `at` (widget coordinates; default: the centre).
void click(QWidget* widget, QPoint at = QPoint(-1, -1));
void doubleClick(QWidget* widget, QPoint at = QPoint(-1, -1));
void rightClick(QWidget* widget, QPoint at = QPoint(-1, -1));
// Clicks the descendant of `root` with this object name; false when there is none or it is hidden.
bool clickChild(QWidget* root, const QString& objectName);
// Gives `widget` the focus and types `text` into it, key by key.
void typeText(QWidget* widget, const QString& text);
void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Probes of what a widget paints, in a fresh grab() of it.
QColor pixelAt(QWidget* widget, QPointF at);
// How many opaque pixels of the grab have this colour (each channel within `tolerance`). Pixels the
// widget left see-through do not count.
int countPixels(QWidget* widget, const QColor& colour, int tolerance = 0);

// Saves widget->grab() as <QUENBY_SHOTS_DIR>/<name>.png (the folder is made when missing) and returns the
// file's path. Does nothing and returns an empty string when QUENBY_SHOTS_DIR is not set.
QString saveShot(QWidget* widget, const QString& name);

// A data function's two rows "light" and "dark" of a bool column "dark", for what is checked or shot in
// both themes.
void addThemeRows();

} // namespace testing_kit
