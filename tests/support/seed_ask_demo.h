// Ask payloads of the chat demo: "ask" streams a five-step ask whose steps show one another in a chain,
// "survey" a five-step ask of the other field kinds, "review" a one-step review of a reply, and
// "question ..." the older question card of each kind.
#pragma once

#include <QJsonObject>

QJsonObject askDemoPlan();
QJsonObject askDemoSurvey();
QJsonObject askDemoReview();
// `kind`: "radio", "multi_select", "prose", "confirmation" or "datetime".
QJsonObject askDemoQuestion(const char* kind);
