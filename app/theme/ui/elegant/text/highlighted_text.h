// A line of text with every occurrence of a search query marked, case-insensitively. Overflowing text
// always ends in an ellipsis.
//
// `HighlightedText(HighlightedTextParams{text, query, style, color token, maxLines})` marks every case-insensitive
// occurrence (`HighlightedText::runFor` is the pure split) and always ends overflow with "…". `LinkedText(text,
// style?)` turns addresses into "host ↗" links (`LinkedText::piecesOf` is the pure split) with the full address as
// a 500 ms tooltip. `BrandFooter` shows `AppVersion::displayString()` and takes no space while it is empty.
#pragma once

#include "theme/text_style.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

struct HighlightRun {
    QString text;
    bool marked = false;
    bool operator==(const HighlightRun&) const = default;
};

struct HighlightedTextParams {
    QString text;
    QString query;
    TextStyle style;
    // The text colour token; absent: the style's colour, else the primary text colour.
    std::function<QColor(const QWidget* context)> color;
    std::optional<int> maxLines;
};

class HighlightedText : public QWidget {
    Q_OBJECT
public:
    explicit HighlightedText(HighlightedTextParams params, QWidget* parent = nullptr);

    const HighlightedTextParams& params() const { return params_; }
    void setParams(HighlightedTextParams params);
    QList<HighlightRun> runs() const { return runFor(params_.text, params_.query); }
    // True when the text did not fit its lines at the current width and was cut with an ellipsis.
    bool isElided() const;
    // The number of lines drawn at `width`.
    int lineCountFor(int width) const;

    // The runs of `text` for `query`: plain and marked in order, no empty run. The query is trimmed; an
    // empty query or text, or a text whose lower case differs in length, gives one plain run.
    static QList<HighlightRun> runFor(const QString& text, const QString& query);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HighlightedTextParams params_;
};
