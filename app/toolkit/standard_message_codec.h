// The binary encoding of `QVariant` values carried by the platform channels.
//
// A message holds exactly one value: a tag byte followed by its payload. Sizes and counts are unsigned
// LEB128 varints (7 bits a byte, low bits first, at most 10 bytes); fixed-width numbers are
// little-endian.
//
//   tag   value    payload                                  written from        read back as
//   0x00  null     -                                        QVariant(), nullptr QVariant()
//   0x01  true     -                                        bool
//   0x02  false    -                                        bool
//   0x03  int32    4 bytes                                  int, smaller ints   int
//   0x04  int64    8 bytes                                  qlonglong, larger   qlonglong
//   0x05  double   8 bytes IEEE 754                         double, float       double
//   0x06  string   size, UTF-8 bytes                        QString             QString
//   0x07  bytes    size, raw bytes                          QByteArray          QByteArray
//   0x08  list     count, values                            QVariantList,       QVariantList
//                                                           QStringList
//   0x09  map      count, then per entry: key size,         QVariantMap,        QVariantMap
//                  key UTF-8 bytes, value                   QVariantHash
//
// Unsigned values above the int32 range go out as int64; above the int64 range they are refused. Map
// keys are written in sorted order. Nesting deeper than kMaxDepth is refused on both sides. Decoding
// checks every size against the bytes left, so malformed input gives an error, never a crash or a huge
// allocation; invalid UTF-8, duplicate map keys and trailing bytes are errors too.
//
// `StandardMessageCodec` carries null, bool, int (int32 / int64 kept apart), double, QString, QByteArray, lists and
// string-keyed maps; the byte layout is in its header. Malformed input decodes to an error.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

class StandardMessageCodec {
public:
    static constexpr int kMaxDepth = 128;

    // The encoded value, or nothing (and `error` set) for a type the format does not carry.
    static std::optional<QByteArray> encode(const QVariant& value, QString* error = nullptr);
    // The decoded value, or nothing (and `error` set) when `message` is not one well-formed value.
    static std::optional<QVariant> decode(const QByteArray& message, QString* error = nullptr);
};
