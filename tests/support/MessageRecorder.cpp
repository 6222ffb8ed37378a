/*
 * Keeps messages in the order they come and answers questions from queues the test fills
 * beforehand. The constructor installs the recorder and remembers the service it replaced; the
 * destructor puts that one back, so nested recorders must go in reverse order.
 */
#include "support/MessageRecorder.h"

#include <QStringList>

namespace zentrova::test {

MessageRecorder::MessageRecorder() : previous_(setMessageService(this)) {}

MessageRecorder::~MessageRecorder() { setMessageService(previous_); }

bool MessageRecorder::question(const QString& text, QuestionKind kind)
{
    shown.append({Kind::Question, text, kind});
    // Each question uses up one answer: a queue of true, false answers Yes, then No, then No from
    // there on.
    return answers.isEmpty() ? false : answers.takeFirst();
}

Answer MessageRecorder::questionYesNoCancel(const QString& text)
{
    shown.append({Kind::QuestionYesNoCancel, text});
    return choices.isEmpty() ? Answer::Cancel : choices.takeFirst();
}

QStringList MessageRecorder::texts() const
{
    QStringList t;
    for (const Shown& s : shown)
        t.append(s.text);
    return t;
}

QStringList MessageRecorder::texts(Kind kind) const
{
    QStringList t;
    for (const Shown& s : shown)
        if (s.kind == kind)
            t.append(s.text);
    return t;
}

QStringList MessageRecorder::questions(QuestionKind kind) const
{
    QStringList t;
    for (const Shown& s : shown)
        if (s.kind == Kind::Question && s.questionKind == kind)
            t.append(s.text);
    return t;
}

} // namespace zentrova::test
