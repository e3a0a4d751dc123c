// JSON rows for the tracked-event tests.
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject trackedEventJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

// The fields every row must carry.
QJsonObject trackedEventMinimal()
{
    return trackedEventJson(R"({"id": "e1", "userId": "u1", "title": "Board call", "date": "2024-03-03T09:00:00Z",
        "createdAt": "2024-03-01T10:00:00.123Z", "updatedAt": "2024-03-02T10:00:00+05:30"})");
}

// A row with every part, some of them with elements to drop.
QJsonObject trackedEventFullFixture()
{
    return trackedEventJson(R"({
            "id": "e1", "userId": "u1", "title": "Board call", "description": null, "date": "2024-03-03T09:00:00Z",
            "type": "meeting", "source": "GOOGLE", "assets": ["a.png"], "status": "ACTIVE",
            "createdAt": "2024-03-01T10:00:00Z", "updatedAt": "2024-03-02T10:00:00.250Z",
            "label": "  Investor sync ", "endDate": "2024-03-03T10:30:00Z", "isAllDay": false,
            "location": " https://acme.zoom.us/j/1 ", "attendees": ["a@x.io", 7, "b@x.io"],
            "actions": [{"verb": "open", "target": {"kind": "route", "route": "/deck"}}, {"verb": "", "target": {}}, 3],
            "waiting": [{"pendingActionId": "p1", "title": " Approve deck ", "pair": {"verb": "approve", "thing": "deck"}},
                        {"pendingActionId": "p2", "title": "   "}, {"pendingActionId": "p3", "title": "Reply"}],
            "decisions": [{"pendingActionId": "p1", "label": "Approve deck", "route": "/pending-action/p1"}, {"label": "x"}],
            "item": {"kind": "deal", "id": "d9"},
            "people": [{"email": " ada@x.io ", "name": "Ada Lovelace", "company": "Engines"}, {"name": "no mail"}],
            "know": {"line": " They raised last week ", "sources": ["news", " "]},
            "prep": {"state": " ready ", "route": "/prep/e1"}
        })");
}
