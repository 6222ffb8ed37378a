#pragma once

#include "support/MessageRecorder.h"

#include <QStringList>

namespace zentrova::test {

// The boxes shown so far, each as its kind and its text, so that a test
// states in one line both what was said and how.
inline QStringList boxesShown(const MessageRecorder& recorder)
{
    QStringList boxes;
    for (const MessageRecorder::Shown& s : recorder.shown) {
        switch (s.kind) {
        case MessageRecorder::Kind::Plain: boxes << QStringLiteral("plain: ") + s.text; break;
        case MessageRecorder::Kind::Information: boxes << QStringLiteral("information: ") + s.text; break;
        case MessageRecorder::Kind::Warning: boxes << QStringLiteral("warning: ") + s.text; break;
        case MessageRecorder::Kind::Error: boxes << QStringLiteral("error: ") + s.text; break;
        case MessageRecorder::Kind::Question:
            switch (s.questionKind) {
            case QuestionKind::Information: boxes << QStringLiteral("information question: ") + s.text; break;
            case QuestionKind::Warning: boxes << QStringLiteral("warning question: ") + s.text; break;
            case QuestionKind::Confirmation: boxes << QStringLiteral("question: ") + s.text; break;
            }
            break;
        default: boxes << QStringLiteral("question: ") + s.text; break;
        }
    }
    return boxes;
}

} // namespace zentrova::test
