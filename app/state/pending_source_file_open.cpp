#include "state/pending_source_file_open.h"

ValueNotifier<std::optional<SourceFileLink>>& pendingSourceFileOpen()
{
    static auto* slot = new ValueNotifier<std::optional<SourceFileLink>>(std::nullopt);
    return *slot;
}
