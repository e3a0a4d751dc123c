// The body of the assistant's reading card: what it sees on the current page as bullet lines, when the
// reading was compiled (in the operator zone, once the zone is known), and what it would do next. On the
// page it sits in a card with an accent border; in a sheet (`bare`) it stands as a plain column.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class ElegantCard;
class ThemedLabel;

struct ReadingBodyParams {
    QStringList lines;
    QList<QWidget*> nextActions;          // taken over by the body
    std::optional<QDateTime> compiledAt;
    bool bare = false;
};

class ReadingBody : public QWidget {
    Q_OBJECT
public:
    explicit ReadingBody(ReadingBodyParams params, QWidget* parent = nullptr);

    ElegantCard* card() const { return card_; }
    // The "Compiled at …" line; null without `compiledAt`, hidden while the zone is not known.
    ThemedLabel* compiledLine() const { return compiled_; }

private:
    void refreshCompiled();

    std::optional<QDateTime> compiledAt_;
    ElegantCard* card_ = nullptr;
    ThemedLabel* compiled_ = nullptr;
    QWidget* compiledGap_ = nullptr;
};
