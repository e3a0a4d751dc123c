// The stand-in camera: a still picture, a multipart picture stream, an embed page, a short video clip and
// broken answers.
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

// A video clip made here: `frames` pictures of `color` as motion JPEG in an AVI file, 10 pictures a
// second. Every player plays it without extra codecs.
inline QByteArray cameraTestClip(QColor color, int frames = 10, QSize size = QSize(160, 90))
{
    auto u32 = [](QByteArray& out, quint32 value) {
        for (int i = 0; i < 4; ++i)
            out.append(char((value >> (8 * i)) & 0xFF));
    };
    auto u16 = [](QByteArray& out, quint16 value) {
        out.append(char(value & 0xFF));
        out.append(char(value >> 8));
    };
    auto chunk = [&u32](const QByteArray& id, const QByteArray& body) {
        QByteArray out = id;
        u32(out, quint32(body.size()));
        out += body;
        if (body.size() % 2)
            out.append('\0');
        return out;
    };
    auto list = [&chunk](const QByteArray& type, const QByteArray& body) { return chunk("LIST", type + body); };

    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);

    QByteArray movi;
    QByteArray index;
    quint32 offset = 4;
    for (int i = 0; i < frames; ++i) {
        const QByteArray frame = chunk("00dc", jpeg);
        index += "00dc";
        u32(index, 0x10); // a key frame
        u32(index, offset);
        u32(index, quint32(jpeg.size()));
        offset += quint32(frame.size());
        movi += frame;
    }
    const quint32 width = quint32(size.width());
    const quint32 height = quint32(size.height());
    QByteArray avih;
    for (quint32 value : {100000u, 0u, 0u, 0x10u, quint32(frames), 0u, 1u, quint32(jpeg.size()), width, height, 0u, 0u, 0u, 0u})
        u32(avih, value);
    QByteArray strh = "vidsMJPG";
    for (quint32 value : {0u, 0u, 0u, 1u, 10u, 0u, quint32(frames), quint32(jpeg.size()), 0xFFFFFFFFu, 0u})
        u32(strh, value);
    for (quint16 value : {quint16(0), quint16(0), quint16(width), quint16(height)})
        u16(strh, value);
    QByteArray strf;
    u32(strf, 40);
    u32(strf, width);
    u32(strf, height);
    u16(strf, 1);
    u16(strf, 24);
    strf += "MJPG";
    for (quint32 value : {width * height * 3, 0u, 0u, 0u, 0u})
        u32(strf, value);
    const QByteArray header = list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)));
    return chunk("RIFF", "AVI " + header + list("movi", movi) + chunk("idx1", index));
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
        service.route("GET", "/cam/clip.avi", [](const StandInRequest&, StandInReply& reply) {
            reply.send(200, cameraTestClip(QColor(40, 160, 60)), "video/x-msvideo");
        });
        service.route("GET", "/cam/text", [](const StandInRequest&, StandInReply& reply) {
            reply.send(200, "not a picture", "text/plain");
        });
        return true;
    }
    QString url(const QString& path) const { return service.url(path).toString(); }
};
