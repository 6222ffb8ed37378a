#include "system/FirebirdClientLibrary.h"

#include <QRegularExpression>

#include <dlfcn.h>

namespace zentrova {

QString firebirdVersionFromClientText(const QString& text)
{
    static const QRegularExpression named(
        QStringLiteral("V\\d+\\.\\d+\\.(\\d+)\\.(\\d+)\\s+Firebird\\s+(\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch match = named.match(text);
    if (match.hasMatch())
        return QStringLiteral("%1.%2.%3.%4")
            .arg(match.captured(3), match.captured(4), match.captured(1), match.captured(2));
    static const QRegularExpression dotted(QStringLiteral("\\d+(?:\\.\\d+)+"));
    return dotted.match(text).captured(0);
}

QString firebirdClientLibraryVersion(const QString& library)
{
    // Loaded at run time: the programs that install Firebird must start on
    // a machine that has no client yet.
    void* handle = dlopen(library.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle)
        return {};
    QString version;
    // Writes a text such as "LI-V6.3.11.33637 Firebird 3.0".
    using GetClientVersion = void (*)(char*);
    if (auto get = reinterpret_cast<GetClientVersion>(dlsym(handle, "isc_get_client_version"))) {
        char buffer[256] = {};
        get(buffer);
        buffer[sizeof buffer - 1] = '\0';
        version = firebirdVersionFromClientText(QString::fromLatin1(buffer));
    }
    dlclose(handle);
    return version;
}

} // namespace zentrova
