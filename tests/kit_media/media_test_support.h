// Shared pieces of the media tests: PNG bytes and a stand-in service that serves them.
#pragma once

#include "stand_in_service.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

inline QByteArray mediaTestPng(QSize size = QSize(40, 30), QColor color = QColor(200, 60, 40))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Serves "/img/:name" as PNG (names starting with "slow" answer after 150 ms), "/missing/*" as 404
// and "/vector.svg" as a small drawing.
inline void mediaTestRoutes(StandInService& service)
{
    service.route("GET", "/img/:name", [](const StandInRequest& request, StandInReply& reply) {
        if (request.param("name").startsWith(QLatin1String("slow"))) {
            reply.sendLater(150, [](StandInReply& later) { later.send(200, mediaTestPng(), "image/png"); });
            return;
        }
        reply.send(200, mediaTestPng(), "image/png");
    });
    service.route("GET", "/missing/*", [](const StandInRequest&, StandInReply& reply) { reply.sendError(404, "gone"); });
    service.route("GET", "/vector.svg", [](const StandInRequest&, StandInReply& reply) {
        reply.send(200, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\"><rect width=\"20\" height=\"10\" fill=\"#0a0\"/></svg>",
            "image/svg+xml");
    });
}
