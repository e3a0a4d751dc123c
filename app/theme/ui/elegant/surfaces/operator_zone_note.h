// A one-line notice that the operator has not chosen a time zone yet, so that times are shown in UTC.
// Shown only once the zone is loaded and not chosen; otherwise it takes no space. Follows the zone.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class WidthBand;

struct OperatorZoneNoteParams {
    int top = 8;
    int bottom = 0;
    bool inBand = false; // the page's content sits in a WidthBand
};

class OperatorZoneNote : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kText = "Your time zone isn't set - times are shown in UTC.";

    explicit OperatorZoneNote(OperatorZoneNoteParams params = {}, QWidget* parent = nullptr);

    // True while the notice is shown (zone loaded, not chosen).
    bool isShowingNotice() const { return showing_; }
    QLabel* label() const { return label_; }

protected:
    bool event(QEvent* event) override;

private:
    void refresh();

    OperatorZoneNoteParams params_;
    QVBoxLayout* layout_;
    QLabel* label_;
    QWidget* holder_;
    bool showing_ = false;
};
