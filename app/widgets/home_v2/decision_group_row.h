// The row of a group of related decisions, and the two small views of calendar rows.
//
// `DecisionGroupRow(DecisionGroupRowParams)`: the group's glyph, label (with "<n> ready" when more than one
// waits), why line (or subline), and one button that opens the group's review page (`reviewRoute`, with the
// approve-all token when the group has one). The button never runs the group's action itself; without
// onOpen neither the content nor the button reacts. From a width of 440 the button sits on the content's
// line (unless `stacked`); narrower it goes under the content. Under a DeckEditorial scope (or with
// `editorial` set) the editorial form is drawn: label and count on one serif line, a text button under the
// why line.
//
// `CalendarKindGlyph`: the square glyph at the start of a calendar row (meeting, deadline, special day,
// religious day, other event); `glyphFor` / `forIconKey` pick the glyph. `CalendarPrepTag`: the "Needs
// prep" / "Brief ready" chip of a meeting row, opening the preparation page when it has a route.
//
// Tests: tests/card_actions/decision_group_row_test.cpp.
#pragma once

#include "models/decision_group.h"
#include "widgets/home_v2/decision_row.h"

#include <QChar>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
struct CalendarPrep;
enum class EventType;

struct DecisionGroupRowParams {
    DecisionGroupRef group;
    QString subline;
    std::optional<DecisionMention> mention;
    std::optional<QString> iconKey;
    std::function<void(const QString& route)> onOpen;
    bool stacked = false;
    bool editorial = false;
};

class DecisionGroupRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideBySideFrom = 440;

    explicit DecisionGroupRow(DecisionGroupRowParams params, QWidget* parent = nullptr);

    const DecisionGroupRowParams& params() const { return params_; }
    // The button's label: the primary action's, else "Review Orlo' work".
    QString buttonLabel() const;
    // Whether the button is on the content's line at the current width.
    bool isSideBySide() const { return sideBySide_; }
    // The label line as shown ("Replies to send" and, apart, "3 ready"; or "Replies to send · 3 ready").
    QString labelText() const;
    QString countText() const;
    // Opens the review page, as the content and the button do.
    void open();
    // Whether the editorial form is drawn.
    bool isEditorial() const { return editorial_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool editorialNow() const;
    void build();
    void placeButton(int width);

    DecisionGroupRowParams params_;
    QWidget* content_ = nullptr;
    QWidget* button_ = nullptr;
    QBoxLayout* layout_ = nullptr;
    QWidget* buttonHolder_ = nullptr;
    QWidget* body_ = nullptr;
    bool sideBySide_ = false;
    bool editorial_ = false;
    bool watchingScope_ = false;
};

class QPainter;

class CalendarKindGlyph : public QWidget {
    Q_OBJECT
public:
    static constexpr char16_t kMeeting = 0xE1A4;
    static constexpr char16_t kDeadline = 0xE087;
    static constexpr char16_t kSpecialDay = 0xE0E1;
    static constexpr char16_t kDecision = 0xE412;
    static constexpr char16_t kEvent = 0xE063;

    // `eventType`: the row's type as text (any case), or absent.
    CalendarKindGlyph(bool meeting, std::optional<QString> eventType, std::optional<QString> kind, qreal size,
                      QWidget* parent = nullptr);

    QChar glyph() const { return glyph_; }
    // 18 wide in squares above 36, else 17.
    qreal glyphSize() const { return size_ > 36 ? 18 : 17; }

    static QChar glyphFor(const std::optional<QString>& kind, bool meeting, std::optional<EventType> eventType);
    static QChar glyphFor(const std::optional<QString>& kind, bool meeting, const std::optional<QString>& eventType);
    static QChar forIconKey(const std::optional<QString>& key);
    // Draws the glyph's square into `box` (for views that paint the mark themselves).
    static void paintSquare(QPainter& painter, const QWidget* context, const QRectF& box, QChar glyph);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QChar glyph_;
    qreal size_;
};

class CalendarPrepTag : public QWidget {
    Q_OBJECT
public:
    // `onOpen`: how the route is opened (absent: pushed on the app's router).
    explicit CalendarPrepTag(const CalendarPrep& prep, std::function<void(const QString& route)> onOpen = {},
                             QWidget* parent = nullptr);

    QString text() const { return text_; }
    bool isTappable() const { return !route_.isEmpty(); }
    void open();

private:
    QString text_;
    QString route_;
    std::function<void(const QString&)> onOpen_;
};
