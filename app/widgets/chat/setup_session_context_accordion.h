// The card at the top of a setup session's transcript: what kind of setup it is, how it was started and
// for which goal. Closed it shows one header line ("From dashboard · Plan · Grow revenue"); a tap on the
// header (or Space, Enter) opens the key-value body under a faint divider. Only the chevron animates.
// The open flag lives as long as the view; new context keeps it.
//
// `summaryLine(context)`: origin label and kind label joined by " · ", then the trimmed goal name when it is
// not empty. `rows(context)`: Kind, Origin, and Goal (as stored) when a goal name is present.
//
// Shots: `chat_context_accordions_{light,dark}`.
#pragma once

#include "models/chat/conversation.h"

#include <QList>
#include <QPair>
#include <QWidget>

class ContextAccordionHeader;
class ElegantCard;
class QVBoxLayout;

class SetupSessionContextAccordion : public QWidget {
    Q_OBJECT
public:
    explicit SetupSessionContextAccordion(SetupSessionContext context, QWidget* parent = nullptr);

    void setContext(SetupSessionContext context);
    const SetupSessionContext& setupContext() const { return context_; }

    bool isExpanded() const { return expanded_; }
    void toggle();

    ContextAccordionHeader* header() const { return header_; }
    QWidget* body() const { return body_; }

    static QString summaryLine(const SetupSessionContext& context);
    static QList<QPair<QString, QString>> rows(const SetupSessionContext& context);

private:
    void rebuild();

    SetupSessionContext context_;
    bool expanded_ = false;
    ElegantCard* card_;
    QWidget* content_ = nullptr;
    ContextAccordionHeader* header_ = nullptr;
    QWidget* body_ = nullptr;
};
