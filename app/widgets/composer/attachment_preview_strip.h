// The horizontally scrolling strip of staged attachments above an input bar's text row. Home style: 72 px
// tiles in a 76 px strip with a border by state, a dark veil and progress ring while uploading, and
// "Failed" and "On file" badges. Desktop style: 56 px tiles in a 60 px strip on a faint overlay, with an
// alert glyph for failed, a duplicate glyph, the extension of other files, and a ring for pictures being
// uploaded. A tap on a duplicate tile asks for the duplicate prompt; each tile's cross removes it.
#pragma once

#include "models/attachment.h"

#include <QList>
#include <QScrollArea>

#include <functional>

class QHBoxLayout;

class AttachmentPreviewStrip : public QScrollArea {
    Q_OBJECT
public:
    enum class Style { home, desktop };

    AttachmentPreviewStrip(Style style, QWidget* parent = nullptr);

    void setAttachments(const QList<Attachment>& attachments);
    void setOnRemove(std::function<void(const QString& id)> onRemove) { onRemove_ = std::move(onRemove); }
    void setOnOpenDuplicate(std::function<void(const Attachment&)> onOpen) { onOpenDuplicate_ = std::move(onOpen); }

    // The tile of the attachment with that id (tests, galleries).
    QWidget* tileFor(const QString& id) const;
    QWidget* removeButtonFor(const QString& id) const;
    int tileCount() const;

private:
    Style style_;
    QWidget* row_;
    QHBoxLayout* layout_;
    std::function<void(const QString&)> onRemove_;
    std::function<void(const Attachment&)> onOpenDuplicate_;
};
