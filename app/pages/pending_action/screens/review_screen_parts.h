// Small blocks the calendar, ad-budget and review-request screens of the pending-action detail page
// share: labels in the page's text styles, the bordered and elevated blocks, the section label, a chip
// in a review tone, and a row of buttons that stacks them when the page is too narrow for one line.
#pragma once

#include "view_models/pending_action/budget_review_view.h"

#include <QList>
#include <QString>
#include <QWidget>

class QBoxLayout;
class ThemedLabel;
enum class ElegantTone;

namespace review_parts {

enum class Ink { primary, body, secondary };

ElegantTone toneOf(ReviewTone tone);
// A wrapping label in body text (or `size`/`weight` when given) and the ink's colour.
ThemedLabel* text(const QString& value, Ink ink = Ink::body, qreal size = 0, int weight = 0);
// A column of widgets with `gap` between them, no margins.
QWidget* column(const QList<QWidget*>& parts, int gap = 8);
// A bordered, flat block around `content`.
QWidget* bordered(QWidget* content);
// An elevated card around `content`.
QWidget* elevated(QWidget* content);
// A light bordered box around a quoted text (a draft message).
QWidget* quoted(const QString& message);
QWidget* sectionLabel(const QString& label);
QWidget* toneChip(const QString& label, ReviewTone tone);
// A neutral "From decision: ..." chip, left-aligned.
QWidget* decisionChip(const QString& label);
// The icon-font glyph of an action icon key.
char16_t glyph(const char* actionIconKey);

// Buttons side by side at the end of the row; stacked full width when the row is narrower than they need.
class ButtonRow : public QWidget {
    Q_OBJECT
public:
    explicit ButtonRow(const QList<QWidget*>& buttons, QWidget* parent = nullptr);
    bool isStacked() const;
    // As narrow as the widest button: the row stacks rather than widening the page.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);
    QList<QWidget*> buttons_;
    QBoxLayout* layout_;
};

} // namespace review_parts
