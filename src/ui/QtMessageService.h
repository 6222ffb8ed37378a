#pragma once

#include "platform/MessageService.h"

class QWidget;

namespace zentrova {

// Message boxes on screen, parented to the active window.
class QtMessageService final : public MessageService {
public:
    void plain(const QString& text) override;
    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    bool question(const QString& text, QuestionKind kind = QuestionKind::Confirmation) override;
    Answer questionYesNoCancel(const QString& text) override;

    // "\r" separated lines as the box shows them.
    static QString displayText(const QString& text);
};

} // namespace zentrova
