// libFuzzer harness for the log redaction of bodies: no crash or sanitizer report on any body, and a
// value under a secret key is masked and keeps its place, however the rest of the body is written.
#include "services/log_redaction.h"

#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(bytes), qsizetype(size));
    (void)redactBody(body);

    // The same bytes as the value of a secret key, after a key that keeps its value.
    const QByteArray wrapped = "{\"keep\":1,\"access_token\":" + body + "}";
    if (QJsonDocument::fromJson(wrapped).isObject()) {
        const QString rendered = redactBody(wrapped);
        if (!rendered.startsWith(QStringLiteral("{keep: 1, access_token: ***")))
            abort();
    }
    return 0;
}
