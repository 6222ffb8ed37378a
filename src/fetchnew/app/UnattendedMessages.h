#pragma once

#include "platform/MessageService.h"

#include <cstdio>

namespace zentrova {

// The boxes of a run with no one at the screen: each text on one line of
// the stream given (beside the log lines), every question answered yes,
// since the run was asked to update.
class UnattendedMessages final : public MessageService {
public:
    explicit UnattendedMessages(std::FILE* stream) : stream_(stream) {}

    void plain(const QString& text) override { write(text); }
    void information(const QString& text) override { write(text); }
    void warning(const QString& text) override { write(text); }
    void error(const QString& text) override { write(text); }
    bool question(const QString& text, QuestionKind) override
    {
        write(text + QStringLiteral(" Oui"));
        return true;
    }
    Answer questionYesNoCancel(const QString& text) override
    {
        write(text + QStringLiteral(" Oui"));
        return Answer::Yes;
    }

private:
    void write(const QString& text)
    {
        QString line = text;
        line.replace(QLatin1Char('\r'), QLatin1Char(' '));
        std::fputs(line.toLocal8Bit().constData(), stream_);
        std::fputc('\n', stream_);
        std::fflush(stream_);
    }

    std::FILE* stream_;
};

} // namespace zentrova
