// Plain text in which web addresses become compact links that name only the site ("example.com ↗"),
// reveal the full address after 500 ms of hover and open it in the browser on a click. Used for the
// bodies of e-mail messages.
#pragma once

#include "theme/text_style.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class ElegantDelayedTooltip;
class QTextDocument;

struct LinkedTextPiece {
    QString text;                  // plain text, or the link's label
    std::optional<QString> url;    // set for a link: the full address
    bool operator==(const LinkedTextPiece&) const = default;
};

class LinkedText : public QWidget {
    Q_OBJECT
public:
    // `style` absent: the kit's body text; a style without a colour takes the primary text colour.
    explicit LinkedText(const QString& text, std::optional<TextStyle> style = std::nullopt, QWidget* parent = nullptr);
    ~LinkedText() override;

    QString text() const { return text_; }
    void setText(const QString& text);
    QList<LinkedTextPiece> pieces() const { return piecesOf(text_); }
    // The full address of the link at `position` (widget coordinates), empty when there is none.
    QString linkAt(QPoint position) const;
    ElegantDelayedTooltip* tooltip() const { return tooltip_; }

    // The text cut into plain pieces and links, in order.
    static QList<LinkedTextPiece> piecesOf(const QString& text);
    // The label of a link: the address's host without a leading "www." (the whole address when it does
    // not parse or has no host), then " ↗".
    static QString linkLabel(const QString& address);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild() const;
    TextStyle effectiveStyle() const;

    QString text_;
    std::optional<TextStyle> style_;
    std::unique_ptr<QTextDocument> document_;
    ElegantDelayedTooltip* tooltip_;
    QString pressedLink_;
};
