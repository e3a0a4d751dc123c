// The rows of the turn chunk decode table, kept apart from the test class: their JSON texts would
// trouble the meta-object compiler.
#pragma once

#include "services/chat/turn_chunk.h"

#include <QMetaType>

Q_DECLARE_METATYPE(TurnChunk)

// Columns "chunk" (QJsonObject) and "decoded" (TurnChunk).
void turnChunkAddRows();
// Columns "chunk" (QJsonObject) and "reason" (QString).
void turnChunkAddMistypedRows();
