/*
 * Keeps one process-wide pointer to the service in use, and messages() looks at it on each call,
 * so a swap takes effect with the next box.
 */
#include "platform/MessageService.h"

#include <cstdio>

namespace zentrova {

namespace {

class StderrMessages final : public MessageService {
    static void put(const char* kind, const QString& text)
    {
        QString t = text;
        // A bare carriage return would send a terminal back to the start of the line, and the next
        // part would overwrite this one.
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        std::fprintf(stderr, "%s: %s\n", kind, t.toLocal8Bit().constData());
    }

public:
    void plain(const QString& text) override { put("message", text); }
    void information(const QString& text) override { put("information", text); }
    void warning(const QString& text) override { put("warning", text); }
    void error(const QString& text) override { put("error", text); }
    bool question(const QString& text, QuestionKind /*kind*/) override
    {
        put("question (answered no)", text);
        return false;
    }
    Answer questionYesNoCancel(const QString& text) override
    {
        put("question (answered cancel)", text);
        return Answer::Cancel;
    }
};

StderrMessages fallback;
MessageService* current = nullptr;

} // namespace

MessageService& messages() { return current ? *current : fallback; }

MessageService* setMessageService(MessageService* service)
{
    // Null here means the fallback was in use; handing that null back later restores it, which
    // lets ScopedMessageService nest.
    MessageService* previous = current;
    current = service;
    return previous;
}

} // namespace zentrova
