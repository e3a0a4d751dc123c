// The files and references of the demo conversation that the stand-in service serves (seed_conversation_refs.cpp).
#pragma once

#include <QString>
#include <QStringList>

namespace seed_conversation_refs {

inline const QString kDemoConversationId = QStringLiteral("demo-conversation");
// The demo conversation's files, newest first, and its one reference.
inline const QStringList kDemoFileNames { QStringLiteral("weekend-opening-hours.md"), QStringLiteral("march-sales.csv"),
    QStringLiteral("storefront-window.png"), QStringLiteral("spring-menu-draft.pdf") };
inline const QStringList kDemoFileIds { QStringLiteral("art-hours"), QStringLiteral("art-sales"), QStringLiteral("art-window"),
    QStringLiteral("art-menu") };
inline const QString kDemoReferenceKey = QStringLiteral("thr-2041");
inline const QString kDemoReferenceLabel = QStringLiteral("Re: Saturday opening hours");

} // namespace seed_conversation_refs
