#pragma once

#include <QByteArray>
#include <QString>
#include <QTest>

// Tests that stand on a real service (a sound server, an X server, pam_wrapper, an unprivileged
// account) skip when it is missing in a developer's own run. Under scripts/test, which installs
// every one of them, KELO_REQUIRE_REAL_PARTS=1 is set and a missing part fails instead: a green run
// must mean that the part was tested.
namespace RealParts {
bool required();

inline QByteArray text(const char *reason)
{
    return QByteArray(reason);
}
inline QByteArray text(const QByteArray &reason)
{
    return reason;
}
inline QByteArray text(const QString &reason)
{
    return reason.toLocal8Bit();
}
} // namespace RealParts

// Skips the current test function, or fails it when real parts are required.
#define KELO_SKIP_OR_FAIL(reason)                                                                                      \
    do {                                                                                                               \
        const QByteArray keloMissingPart_ = RealParts::text(reason);                                                   \
        if (RealParts::required())                                                                                     \
            QFAIL(QByteArray("a real part is missing (KELO_REQUIRE_REAL_PARTS is set): " + keloMissingPart_)           \
                      .constData());                                                                                   \
        QSKIP(keloMissingPart_.constData());                                                                           \
    } while (false)
