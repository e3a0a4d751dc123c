// The stand-in camera: a still picture, a multipart picture stream, an embed page and broken answers.
#pragma once

#include "stand_in_service.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>

inline QByteArray cameraTestPicture(QColor color, QSize size = QSize(160, 90))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    for (int x = 0; x < size.width(); x += 16)
        for (int y = 0; y < size.height(); ++y)
            image.setPixelColor(x, y, color.darker(140));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QByteArray cameraTestPart(const QByteArray& picture, bool withLength = true)
{
    QByteArray part = "--frame\r\nContent-Type: image/png\r\n";
    if (withLength)
        part += "Content-Length: " + QByteArray::number(picture.size()) + "\r\n";
    return part + "\r\n" + picture + "\r\n";
}

// Routes under /cam; `streams` collects the open picture streams so that a test can feed them.
struct CameraTestService {
    StandInService service;
    QList<QPointer<StandInStream>> streams;

    bool start()
    {
        if (!service.listen())
            return false;
        service.route("GET", "/cam/still.png", [](const StandInRequest&, StandInReply& reply) {
            reply.send(200, cameraTestPicture(QColor(70, 120, 90)), "image/png");
        });
        service.route("GET", "/cam/stream.mjpg", [this](const StandInRequest&, StandInReply& reply) {
            StandInStream* stream = reply.startStream(200, "multipart/x-mixed-replace; boundary=frame");
            streams.append(stream);
            stream->write(cameraTestPart(cameraTestPicture(QColor(40, 90, 140))));
        });
        service.route("GET", "/cam/embed", [](const StandInRequest&, StandInReply& reply) {
            reply.send(200, "<!DOCTYPE html><html><body><header>Camera</header><iframe src=\"/cam/stream.mjpg\"></iframe></body></html>",
                       "text/html; charset=utf-8");
        });
        service.route("GET", "/cam/missing", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(404, QStringLiteral("No such camera"));
        });
        service.route("GET", "/cam/drop", [](const StandInRequest&, StandInReply& reply) { reply.dropConnection(); });
        service.route("GET", "/cam/hold", [](const StandInRequest&, StandInReply& reply) { reply.hold(); });
        service.route("GET", "/cam/text", [](const StandInRequest&, StandInReply& reply) {
            reply.send(200, "not a picture", "text/plain");
        });
        return true;
    }
    QString url(const QString& path) const { return service.url(path).toString(); }
};
