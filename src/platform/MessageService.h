#pragma once

#include <QString>

namespace zentrova {

// The answer of a question that may also be called off.
enum class Answer { Yes, No, Cancel };

// The icon of a Yes/No box, which tells what is being asked: a plain
// confirmation, a step the operator should be told about, or one that may
// lose something.
enum class QuestionKind { Confirmation, Information, Warning };

// Every box the system shows to the operator goes through this interface.
// Texts use "\r" as the line separator; an implementation that displays
// them turns it into a line break.
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual void plain(const QString& text) = 0;       // no icon, OK
    virtual void information(const QString& text) = 0; // information icon, OK
    virtual void warning(const QString& text) = 0;     // warning icon, OK
    virtual void error(const QString& text) = 0;       // error icon, OK
    // Yes/No; true for Yes.
    virtual bool question(const QString& text, QuestionKind kind = QuestionKind::Confirmation) = 0;
    // Yes/No/Cancel. A box closed without one of the first two (Escape, its
    // close box, the run ending while it is up) answers Cancel.
    virtual Answer questionYesNoCancel(const QString& text) = 0;
};

// The service in use. Until one is installed, boxes are written to the
// standard error stream, questions are answered No and the three-answer
// questions Cancel.
MessageService& messages();
// Installs a service (not owned) and returns the previous one, or nullptr
// to restore the fallback.
MessageService* setMessageService(MessageService* service);

// A service in use for as long as this lives; the previous one afterwards.
class ScopedMessageService {
public:
    explicit ScopedMessageService(MessageService* service) : previous_(setMessageService(service)) {}
    ~ScopedMessageService() { setMessageService(previous_); }
    ScopedMessageService(const ScopedMessageService&) = delete;
    ScopedMessageService& operator=(const ScopedMessageService&) = delete;

private:
    MessageService* previous_;
};

} // namespace zentrova
