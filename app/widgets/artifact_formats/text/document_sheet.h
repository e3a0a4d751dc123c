// The paper frame of documents: a sheet up to a maximum width (800 by default), centred with 24 px around it,
// with inner padding 56 / 48 / 56 / 64, radius 8, the document canvas fill, a 0.5 px hairline border and the
// themed card shadow (`sheetCanvasDecoration`).
//
// - `DocumentSheet`: a vertical scroll view holding the sheet, which is at least as tall as the viewport minus 48
//   and grows with its child (a child with height-for-width is given the interior width), so the whole sheet
//   scrolls. The markdown editor uses it; other views (the playbook book view) may too.
// - `DocumentSheetScrollHost`: a sheet as tall as the space, whose body scrolls by itself, with an optional header
//   line pinned above the body (padding 56 / 48 / 56 / 20). It sits in `ScrollGutters`, so wheels over the empty
//   sides scroll the body. The reading view uses it.
//
// Outline inset: the content inside the sheet (never the sheet) moves right by `outlineInset` while the given
// collapse flag holds false, and back while it holds true, over 180 ms ease-in-out (`OutlineInsetDriver`). Without
// a flag `neverCollapsed()` is used, so the inset always applies.
//
// Tests: tests/artifact_text/document_views_test.cpp; shots in the text documents gallery.
#pragma once

#include "theme/box_decoration.h"
#include "toolkit/value_notifier.h"

#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <optional>

class AnimatedValue;
class QLabel;

namespace DocumentSheetMetrics {
inline constexpr int kOuter = 24;
inline constexpr int kMaxWidth = 800;
inline constexpr int kPadLeft = 56;
inline constexpr int kPadTop = 48;
inline constexpr int kPadRight = 56;
inline constexpr int kPadBottom = 64;
inline constexpr qreal kRadius = 8;
inline constexpr int kInsetMs = 180;
// The sheet's left edge and width for a frame `width` wide.
int sheetLeft(int width, int maxWidth = kMaxWidth);
int sheetWidth(int width, int maxWidth = kMaxWidth);
} // namespace DocumentSheetMetrics

BoxDecoration sheetCanvasDecoration(const QWidget* context);

// The animated left inset of a sheet's content: `inset` while the flag holds false, 0 while it holds true.
class OutlineInsetDriver : public QObject {
    Q_OBJECT
public:
    OutlineInsetDriver(qreal inset, const ValueNotifier<bool>* collapsed, QObject* parent);
    qreal value() const;
    qreal target() const;

signals:
    void changed();

private:
    qreal inset_;
    QPointer<const ValueNotifier<bool>> collapsed_;
    AnimatedValue* value_;
};

class DocumentSheet : public QScrollArea {
    Q_OBJECT
public:
    DocumentSheet(QWidget* child, int maxWidth = DocumentSheetMetrics::kMaxWidth, qreal outlineInset = 0,
                  const ValueNotifier<bool>* collapsed = nullptr, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    int maxWidth() const { return maxWidth_; }
    // The sheet's rectangle on the scrolled canvas.
    QRect sheetRect() const { return sheet_; }
    OutlineInsetDriver* inset() const { return inset_; }
    // Lays the canvas out again (the child's height changed).
    void relayout();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> child_;
    QWidget* canvas_;
    int maxWidth_;
    OutlineInsetDriver* inset_;
    QRect sheet_;
    bool laying_ = false;
};

class DocumentSheetScrollHost : public QWidget {
    Q_OBJECT
public:
    DocumentSheetScrollHost(QWidget* body, std::optional<QString> header, qreal outlineInset = 0,
                            const ValueNotifier<bool>* collapsed = nullptr, int maxWidth = DocumentSheetMetrics::kMaxWidth,
                            QWidget* parent = nullptr);

    QWidget* body() const { return body_; }
    QLabel* header() const { return header_; }
    QRect sheetRect() const { return sheet_; }
    OutlineInsetDriver* inset() const { return inset_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();

    QWidget* frame_;
    QPointer<QWidget> body_;
    QLabel* header_ = nullptr;
    int maxWidth_;
    OutlineInsetDriver* inset_;
    QRect sheet_;
};
