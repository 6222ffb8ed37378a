#pragma once

#include "platform/MessageService.h"

#include <cstdio>

namespace zentrova {

// A box's text as lines of a stream: "\r" ends a line there as on a box.
void printLines(std::FILE* stream, const QString& text);

// The boxes of a run with no one at the screen (the programs' --unattended
// runs): information goes to standard output with the log, warnings and
// errors to the stream given for them, and each question gets the answer
// the run was started with, printed after it.
class StreamMessages final : public MessageService {
public:
    StreamMessages(std::FILE* problems, bool answerYes) : problems_(problems), answerYes_(answerYes) {}

    void plain(const QString& text) override { printLines(stdout, text); }
    void information(const QString& text) override { printLines(stdout, text); }
    void warning(const QString& text) override { printLines(problems_, text); }
    void error(const QString& text) override { printLines(problems_, text); }
    bool question(const QString& text, QuestionKind) override;
    Answer questionYesNoCancel(const QString& text) override;

private:
    std::FILE* problems_;
    bool answerYes_;
};

} // namespace zentrova
