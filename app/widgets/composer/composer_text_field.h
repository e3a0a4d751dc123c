// The multi-line text field of the input bars: borderless, no fill, growing from one line up to a height
// limit and scrolling beyond it. It follows the caller's TextEditingController and FocusNode both ways.
// A key hook sees every key press first (the bars send on Enter and attach on Ctrl+V through it); the
// field never takes dropped or pasted file addresses as text (the drop region and the paste key handle
// files).
#pragma once

#include <QPlainTextEdit>
#include <QPointer>

#include <functional>

class FocusNode;
class TextEditingController;

class ComposerTextField : public QPlainTextEdit {
    Q_OBJECT
public:
    ComposerTextField(TextEditingController* controller, FocusNode* focusNode, int maxHeight, qreal fontPixels,
                      QWidget* parent = nullptr);

    // Returns true to consume the key.
    void setKeyHook(std::function<bool(QKeyEvent* event)> hook) { keyHook_ = std::move(hook); }
    // Items added to the field's standard context menu.
    void setMenuExtender(std::function<void(QMenu* menu)> extend) { extendMenu_ = std::move(extend); }
    // Replaces the selection with `text` (inserting at the end without a valid selection), caret after it.
    void insertAtSelection(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void pullFromController();
    void pushToController();
    int contentHeight() const;
    void updateHeight();

    QPointer<TextEditingController> controller_;
    QPointer<FocusNode> focusNode_;
    int maxHeight_;
    std::function<bool(QKeyEvent*)> keyHook_;
    std::function<void(QMenu*)> extendMenu_;
    bool syncing_ = false;
};
