// The two surfaces every kit sheet is drawn in. The modal frame (standard and centred sheets): a drag
// handle (bottom sheets only), a header with title, subtitle and close button, an optional search field,
// the body (padded 16/4/16/16 unless flush, optionally scrolling) and an optional footer under a hairline.
// The full frame (draggable and full-height sheets): handle always, header only with a title, the body
// unpadded and filling the height. Both sit on bgCard with radius 16 and keep their text selectable.
#pragma once

#include "theme/ui/elegant/dialogs/modal_selection_area.h"
#include "toolkit/value_notifier.h"
#include "theme/orlo_tokens.h"

#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QScrollArea;
class ShadowCaster;

enum class ElegantSheetFrameKind { modal, full };

struct ElegantSheetFrameParams {
    ElegantSheetFrameKind kind = ElegantSheetFrameKind::modal;
    QString title;                                  // the full frame shows no header without one
    QString subtitle;                               // empty: none
    std::function<void(const QString&)> onSearch;   // given: a search field under the header
    QString searchHint = QStringLiteral("Search…");
    QWidget* footer = nullptr;                      // the frame takes it
    bool scrollable = false;                        // modal frame: the body scrolls when it does not fit
    bool centered = false;                          // modal frame: a centred panel rather than a bottom sheet
    bool flushBody = false;                         // modal frame: body edge to edge, the rest inset 24
    std::function<void()> onClose;                  // the close button; empty: closes the holding overlay
};

class ElegantSheetFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = OrloRadius::kXl;
    static constexpr int kHandleWidth = 36;
    static constexpr int kHandleHeight = 4;
    static constexpr int kHandleTop = 12;

    ElegantSheetFrame(QWidget* body, ElegantSheetFrameParams params, QWidget* parent = nullptr);

    const ElegantSheetFrameParams& params() const { return params_; }
    // Side inset of header, search and footer: 24 for the full frame and with flushBody, else 16.
    int inset() const;
    bool hasHandle() const;
    bool roundsAllCorners() const { return params_.kind == ElegantSheetFrameKind::modal && params_.centered; }
    bool hasShadow() const { return roundsAllCorners(); }
    QMargins bodyPadding() const;
    // Which part keeps clear of the system's bottom inset (none on a desktop, but the rule is kept).
    bool bodyKeepsBottomClear() const;
    bool footerKeepsBottomClear() const;

    QWidget* body() const { return body_; }
    QScrollArea* scrollArea() const { return scroll_; }
    QLineEdit* searchField() const { return search_; }
    QString lastReportedSearch() const { return lastSearch_; }

    // The height the frame wants at `width` (content hugging; the presenter caps it).
    int preferredHeight(int width) const;

signals:
    // A drag on the frame's own chrome (handle, header, footer): vertical movement, and the release
    // with its vertical speed in logical pixels per second (positive downwards).
    void chromeDragged(qreal deltaY);
    void chromeReleased(qreal velocityY);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void reportSearch(const QString& text);

    ElegantSheetFrameParams params_;
    ModalSelectionArea* area_ = nullptr;
    QWidget* body_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLineEdit* search_ = nullptr;
    ValueNotifier<QString>* searchText_ = nullptr;
    QString lastSearch_;
    ShadowCaster* shadow_ = nullptr;
    bool dragging_ = false;
    qreal lastDragY_ = 0;
    qint64 lastDragMs_ = 0;
    qreal velocity_ = 0;
};

// The usual footer of a sheet: an optional secondary text button 8 before the primary button.
struct ElegantSheetActionsParams {
    QString primaryLabel;
    std::function<void()> onPrimary;     // empty: the primary button is drawn disabled
    QString secondaryLabel;              // empty: no secondary button
    std::function<void()> onSecondary;
    bool destructive = false;            // the secondary label in the error colour at weight 600
};

class ElegantSheetActions : public QWidget {
    Q_OBJECT
public:
    explicit ElegantSheetActions(ElegantSheetActionsParams params, QWidget* parent = nullptr);
    const ElegantSheetActionsParams& params() const { return params_; }

private:
    ElegantSheetActionsParams params_;
};
