// The collapsible card of one group in the review list: a header with the group's icon tile, title, meta
// lines, an optional "Time-sensitive" chip, the group's actions (beside the title on wide layouts, below
// it on narrow ones, none while collapsed) and a chevron; a press on the header folds or unfolds it. Open,
// the row cards follow, each under a ridge, and then the footer.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class ElegantCard;
class QVBoxLayout;

// The 40 by 40 tile at the head of a group card: the ink tint, corners of 8, the icon centred. The icon
// is a glyph of the icon font or, when `assetPath` is set, a single-colour asset tinted in `glyphColor`.
class ReviewGroupTile : public QWidget {
    Q_OBJECT
public:
    explicit ReviewGroupTile(QChar glyph, QString assetPath = {}, bool secondaryColour = false, QWidget* parent = nullptr);
    QChar glyph() const { return glyph_; }
    const QString& assetPath() const { return assetPath_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QChar glyph_;
    QString assetPath_;
    bool secondary_ = false;
};

struct ReviewGroupCardParams {
    QString groupKey;
    QString title;
    QWidget* tile = nullptr;       // the card takes it
    QList<QWidget*> meta;          // lines under the title, 2 apart; the card takes them
    bool critical = false;
    bool collapsed = false;
    bool wide = false;             // actions beside the title instead of below it
    QList<QWidget*> actions;       // taken by the card; dropped while collapsed
    QList<QWidget*> rows;          // nested row cards; taken by the card
    QWidget* footer = nullptr;     // taken by the card
    std::function<void()> onToggle;
};

class ReviewGroupCard : public QWidget {
    Q_OBJECT
public:
    explicit ReviewGroupCard(ReviewGroupCardParams params, QWidget* parent = nullptr);

    const QString& groupKey() const { return groupKey_; }
    bool collapsed() const { return collapsed_; }
    QWidget* header() const { return header_; }

private:
    QString groupKey_;
    bool collapsed_ = false;
    QWidget* header_ = nullptr;
};
