// The list control of a `multiple` card field: chips of the field's options with a search field, the
// chosen ones selected, and, when the field allows new entries, typed addresses or numbers added as chips
// of their own. The control keeps the entries that are not among the options (`extra`, in the order they
// were added) and the list it last reported; everything else comes from its inputs.
//
// A pick that would make the list too long (more than 80 entries, or more than 2000 characters of JSON)
// is dropped; a line under the chips says why once no further entry fits, or after such a pick. Typed entries are accepted only
// when the list still fits, they have at most 80 characters and they are a phone number (`keyedBy`
// "phone") or an address (`keyedBy` "email"); nothing typed is accepted for other lists.
#pragma once

#include "models/pending_action/card_v1.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class ThemedLabel;
template <typename T>
class ElegantChoiceChips;

class CardListField : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        CardFieldV1 field;
        bool enabled = true;
        QStringList values; // chosen now
        std::function<void(const QStringList& values)> onChanged;
    };
    explicit CardListField(Inputs inputs, QWidget* parent = nullptr);

    const QStringList& values() const { return values_; }
    const QStringList& extra() const { return extra_; }
    ElegantChoiceChips<QString>* chips() const { return chips_; }
    // The limit line shown now; empty when none.
    QString limitText() const;

    // What picking or dropping an option, and adding a typed entry, do.
    void choose(const QSet<QString>& chosen);
    bool addTyped(const QString& text);
    bool canAdd(const QString& text) const;

    QString searchHint() const;

private:
    void refresh();
    void report(const QStringList& values);
    // The option value a given value stands for (matched without letter case), else the value itself.
    QString chipValueOf(const QString& value) const;

    Inputs inputs_;
    QStringList values_;
    QStringList extra_;
    bool refused_ = false; // the last pick did not fit
    ElegantChoiceChips<QString>* chips_ = nullptr;
    QWidget* limitGap_ = nullptr;
    ThemedLabel* limit_ = nullptr;
};
