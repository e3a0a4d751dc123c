// The routes of the format editor registry (services/studio/format_editor_registry.h), for the app router's
// top-level list after the other studio editor routes: each entry's path, a platform-aware transition, and
// its page (the pending page while the studio editors have not installed theirs).
#pragma once

#include "toolkit/route.h"

#include <vector>

std::vector<Route> formatEditorRoutes();
