#include "view_models/documents/documents_keys.h"

QList<DocumentsKeyRow> documentsKeys()
{
    return {
        {{QStringLiteral("Ctrl"), QStringLiteral("A")}, QStringLiteral("Select everything shown")},
        {{QStringLiteral("Esc")}, QStringLiteral("Clear the selection")},
        {{QStringLiteral("Delete")}, QStringLiteral("Delete what is selected (to the Bin on Drive and OneDrive)")},
        {{QStringLiteral("\u2191"), QStringLiteral("\u2193")}, QStringLiteral("Move up and down the list")},
        {{QStringLiteral("Shift"), QStringLiteral("\u2191 \u2193")}, QStringLiteral("Select as you move")},
        {{QStringLiteral("Space")}, QStringLiteral("Select or unselect this one")},
        {{QStringLiteral("Enter")}, QStringLiteral("Open it")},
        {{QStringLiteral("Ctrl"), QStringLiteral("Click")}, QStringLiteral("Select one more, or one less")},
        {{QStringLiteral("Shift"), QStringLiteral("Click")}, QStringLiteral("Select everything in between")},
        {{QStringLiteral("Ctrl"), QStringLiteral("U")}, QStringLiteral("Upload a file")},
        {{QStringLiteral("Ctrl"), QStringLiteral("F")}, QStringLiteral("Find in this folder")},
        {{QStringLiteral("?")}, QStringLiteral("Show these keys")},
    };
}
