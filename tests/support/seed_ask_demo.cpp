#include "seed_ask_demo.h"

#include <QJsonArray>

namespace {

QJsonObject askDemoOption(const char* value, const char* label)
{
    return {{"value", value}, {"label", label}};
}

} // namespace

QJsonObject askDemoPlan()
{
    QJsonObject saturday = askDemoOption("sat", "Saturday");
    saturday.insert("default", true);
    const QJsonArray steps{
        QJsonObject{{"id", "go"}, {"prompt", "Shall I run the spring sale this year?"},
                    {"field", QJsonObject{{"kind", "yesno"}, {"yesLabel", "Run it"}, {"noLabel", "Skip it"}}}},
        QJsonObject{{"id", "days"}, {"prompt", "Which days?"}, {"help", "Pick the days the shop is busiest."},
                    {"showIf", QJsonObject{{"step", "go"}, {"anyOf", QJsonArray{"yes"}}}},
                    {"field", QJsonObject{{"kind", "choice"}, {"mode", "many"},
                                          {"options", QJsonArray{askDemoOption("fri", "Friday"), saturday, askDemoOption("sun", "Sunday")}}}}},
        QJsonObject{{"id", "budget"}, {"prompt", "How much may I spend on posters?"},
                    {"showIf", QJsonObject{{"step", "days"}, {"anyOf", QJsonArray{"sat", "sun"}}}},
                    {"field", QJsonObject{{"kind", "number"}, {"currency", "EUR"}, {"min", 50}, {"max", 2000}, {"initial", 300}}}},
        QJsonObject{{"id", "discount"}, {"prompt", "How deep a discount?"},
                    {"field", QJsonObject{{"kind", "range"}, {"min", 5}, {"max", 50}, {"step", 5}, {"labels", QJsonArray{"Gentle", "Bold"}}}}},
        QJsonObject{{"id", "note"}, {"prompt", "Anything I should know?"}, {"optional", true},
                    {"field", QJsonObject{{"kind", "text"}, {"multiline", true}, {"placeholder", "Stock, staff, the weather..."}}}},
    };
    return {{"title", "Plan the spring sale"}, {"eyebrow", "Spring sale"}, {"stakes", "money"},
            {"intro", "Last year the **Saturday** sale sold out by noon."},
            {"rule", QJsonObject{{"name", "Spending over 200"}, {"action", "ask me first"}}}, {"steps", steps}};
}

QJsonObject askDemoSurvey()
{
    const QJsonArray steps{
        QJsonObject{{"id", "stars"}, {"prompt", "How did last week's newsletter go?"},
                    {"field", QJsonObject{{"kind", "rating"}, {"scale", 5}, {"labels", QJsonArray{"Flat", "Loved it"}}}}},
        QJsonObject{{"id", "order"}, {"prompt", "Which should I work on first?"},
                    {"field", QJsonObject{{"kind", "rank"}, {"options", QJsonArray{askDemoOption("reviews", "Answer reviews"),
                                                                                  askDemoOption("posts", "Weekly posts"),
                                                                                  askDemoOption("stock", "Stock count")}}}}},
        QJsonObject{{"id", "when"}, {"prompt", "When shall we talk it through?"},
                    {"field", QJsonObject{{"kind", "datetime"}, {"spec", QJsonObject{{"value", "2026-03-05T15:00:00"}, {"timeZone", "Europe/London"},
                                                                                    {"suggested", QJsonArray{"date", "time"}}}}}}},
        QJsonObject{{"id", "files"}, {"prompt", "Any price lists to share?"}, {"optional", true},
                    {"field", QJsonObject{{"kind", "file"}, {"accept", QJsonArray{"pdf", "xlsx"}}, {"max", 3}}}},
        QJsonObject{{"id", "check"}, {"prompt", "Shall I send the order?"},
                    {"field", QJsonObject{{"kind", "review"},
                                          {"preview", QJsonObject{{"kind", "order"}, {"title", "Flower order"},
                                                                  {"meta", QJsonArray{QJsonObject{{"label", "Total"}, {"value", "EUR 480"}, {"kind", "number"}, {"max", 600}},
                                                                                      QJsonObject{{"label", "Delivery"}, {"value", "2026-03-04"}, {"kind", "date"}}}},
                                                                  {"body", "Tulips and daffodils for the window."}}},
                                          {"editable", QJsonArray{QJsonObject{{"id", "memo"}, {"label", "Note to the grower"}, {"value", "Before 9, please."}}}}}}},
    };
    return {{"title", "A few things for next week"}, {"steps", steps}};
}

QJsonObject askDemoReview()
{
    const QJsonObject preview{{"kind", "email-reply"}, {"title", "Re: Delivery date"},
                              {"body", "Thank you, Friday works for us. We'll have someone at the back door from 8."}};
    const QJsonArray steps{QJsonObject{
        {"id", "reply"}, {"prompt", "Shall I send this reply?"},
        {"field", QJsonObject{{"kind", "review"}, {"preview", preview},
                              {"editable", QJsonArray{QJsonObject{{"id", "body"}, {"label", "Reply"}, {"multiline", true},
                                                                  {"value", "Thank you, Friday works for us. We'll have someone at the back door from 8."}}}}}}}};
    return {{"title", "Reply to the supplier"}, {"stakes", "irreversible"},
            {"about", QJsonObject{{"kind", "email-reply"}, {"who", "Green Valley Growers"}}}, {"steps", steps}};
}

QJsonObject askDemoQuestion(const char* kind)
{
    const QString k = QString::fromLatin1(kind);
    QJsonObject question{{"kind", k}};
    const QJsonArray options{QJsonObject{{"value", "mon"}, {"label", "Monday"}},
                             QJsonObject{{"value", "thu"}, {"label", "Thursday"}, {"description", "Most opens last month"}}};
    if (k == QLatin1String("radio")) {
        question.insert("question", "Which day suits the newsletter?");
        question.insert("options", options);
        question.insert("allowFreeText", true);
    } else if (k == QLatin1String("multi_select")) {
        question.insert("question", "Which days shall I post on?");
        question.insert("options", options);
        question.insert("minSelections", 1);
    } else if (k == QLatin1String("prose")) {
        question.insert("question", "How would you describe the shop in a sentence?");
    } else if (k == QLatin1String("confirmation")) {
        question.insert("question", "Shall I pause the weekly posts over Easter?");
    } else {
        question.insert("question", "When should the newsletter go out?");
        question.insert("dateTime", QJsonObject{{"value", "2026-03-05T09:00:00"}, {"timeZone", "Europe/London"},
                                                {"confirmLabel", "Schedule it"}, {"cancelLabel", "Not now"}});
    }
    return question;
}
