// The keyboard shortcuts of the documents page, in the order the shortcuts sheet lists them: each row is
// its key caps (a cell of two entries is two caps) and what the keys do. A new list on every call.
//
// Tests: tests/documents_client/list_selection_test.cpp.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct DocumentsKeyRow {
    QStringList keys;
    QString description;
};

QList<DocumentsKeyRow> documentsKeys();
