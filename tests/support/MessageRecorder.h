#pragma once

#include "platform/MessageService.h"
#include "support/QtPrinters.h"

#include <QList>
#include <QString>

namespace zentrova::test {

// Stands in for the on-screen boxes: keeps every text shown, answers
// questions from a script (No once the script is used up; Cancel for the
// three-answer questions), and installs itself for its lifetime.
class MessageRecorder final : public MessageService {
public:
    enum class Kind { Plain, Information, Warning, Error, Question, QuestionYesNoCancel };
    struct Shown {
        Kind kind;
        QString text;
        // The icon a Yes/No question was asked with.
        QuestionKind questionKind = QuestionKind::Confirmation;
    };

    MessageRecorder();
    ~MessageRecorder() override;

    void plain(const QString& text) override { shown.append({Kind::Plain, text}); }
    void information(const QString& text) override { shown.append({Kind::Information, text}); }
    void warning(const QString& text) override { shown.append({Kind::Warning, text}); }
    void error(const QString& text) override { shown.append({Kind::Error, text}); }
    bool question(const QString& text, QuestionKind kind = QuestionKind::Confirmation) override;
    Answer questionYesNoCancel(const QString& text) override;

    QStringList texts() const;
    QStringList texts(Kind kind) const;
    // The Yes/No questions asked with this icon.
    QStringList questions(QuestionKind kind) const;
    void clear() { shown.clear(); }

    QList<Shown> shown;
    QList<bool> answers;
    QList<Answer> choices;

private:
    MessageService* previous_;
};

} // namespace zentrova::test
