// The rows of the turn state tables, kept apart from the test class: their JSON texts would trouble the
// meta-object compiler.
#pragma once

#include <QByteArray>
#include <QList>

// Columns "chunks" (QList<QByteArray>), "metadata" (QByteArray) and "finished" (bool).
void turnStateAddChunkRows();
// Column "metadata" (QByteArray): stored metadata with a timeline.
void turnStateAddStoredRows();
// A tool call, two readings of one source and the tool's result.
QList<QByteArray> turnStateToolCallChunks();
// The artifacts of the chunk rows (1 or 2), as sent.
QByteArray turnStateArtifactText(int which);
// Stored reasoning rounds whose index is not a whole number.
QByteArray turnStateOddRoundText();
