/*
 * Turns message boxes into lines of text, with questions answered from the fixed answerYes_
 * instead of by waiting for input.
 */
#include "platform/StreamMessages.h"

namespace zentrova {

void printLines(std::FILE* stream, const QString& text)
{
    QString lines = text;
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fprintf(stream, "%s\n", lines.toUtf8().constData());
    // Flushed at once, so that lines sent to two streams keep their order when both end in the
    // same file.
    std::fflush(stream);
}

bool StreamMessages::question(const QString& text, QuestionKind)
{
    printLines(stdout, text + (answerYes_ ? QStringLiteral(" Oui") : QStringLiteral(" Non")));
    return answerYes_;
}

Answer StreamMessages::questionYesNoCancel(const QString& text)
{
    // Called off unless the run was started to say yes.
    printLines(stdout, answerYes_ ? text + QStringLiteral(" Oui") : text);
    return answerYes_ ? Answer::Yes : Answer::Cancel;
}

} // namespace zentrova
