// The transcript's markdown view: the unified markdown view in the conversation variant, for answers,
// approval and interrupt cards, proposal and content cards. Link taps go through the markdown view's own
// dispatch (in-app routes, the artifact panel, web and mail addresses outside).
#pragma once

#include "widgets/markdown/unified_markdown_widget.h"

UnifiedMarkdownWidget* chatMarkdownView(const QString& markdown,
                                        MarkdownWidgetVariant variant = MarkdownWidgetVariant::conversation,
                                        QSet<QString> suppressedCardUrls = {});
