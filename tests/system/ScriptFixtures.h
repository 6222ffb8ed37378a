#pragma once

#include <QByteArray>
#include <QString>

namespace zentrova::test {

// Writes an executable script (mode 0755), making its folder first.
void writeScript(const QString& path, const QByteArray& text);

// Puts a folder first on PATH for its lifetime, so that the scripts in it
// stand in for the machine's programs of the same names.
class FirstOnPath {
public:
    explicit FirstOnPath(const QString& folder);
    ~FirstOnPath();
    FirstOnPath(const FirstOnPath&) = delete;
    FirstOnPath& operator=(const FirstOnPath&) = delete;

private:
    QByteArray previous_;
};

// Whether a program name now resolves to the script of that name in folder;
// a test that fakes a program which would change the machine checks this
// before anything runs it.
bool resolvesTo(const QString& program, const QString& folder);

} // namespace zentrova::test
