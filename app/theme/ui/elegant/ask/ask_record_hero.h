// The panel at the top of an ask card that names the record the ask is about: its icon on the left and
// "<A or An> <thing> from <who>" in bold ("An email reply from your accountant"). Not pressable, no state.
//
// Tests: tests/ask_card/ask_receipt_test.cpp.
#pragma once

#include "models/ask/ask_v2.h"

#include <QChar>
#include <QWidget>

class AskRecordHero : public QWidget {
    Q_OBJECT
public:
    explicit AskRecordHero(AskRecordRef record, QWidget* parent = nullptr);

    // The thing (else the kind, dashes as spaces) with its article and "from <who>"; `who` alone when
    // there is no thing.
    static QString line(const AskRecordRef& record);
    // The action icon of the record's kind ("email-reply" reads as "email", "lead-batch" as "lead").
    static QChar glyph(const AskRecordRef& record);
    static QString glyphKey(const AskRecordRef& record);

    const AskRecordRef& record() const { return record_; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AskRecordRef record_;
};
