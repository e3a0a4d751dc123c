// A server offer to approve a whole group of waiting actions at once, by its bulk token.
#pragma once

#include <QString>

struct GroupApproveAll {
    int count = 0;
    QString label;     // the button text
    QString bulkToken;

    // A label that starts with "prepare" (any case) starts preparations instead of sending.
    bool preparing() const;
    // The label, a space, the count and "?".
    QString confirmTitle() const;
    QString confirmBody() const;
    GroupApproveAll withCount(int newCount) const;
};
