#pragma once

#include <QDialog>

namespace zentrova {

// A screen stays out of sight while a screen it opened is shown, and comes
// back however that one ends. The screen is itself shown modally: hiding it
// as a dialog would end its own modal loop and close it behind the other,
// so it is hidden as a plain window.
class HiddenWhileOpen {
public:
    explicit HiddenWhileOpen(QDialog* form) : form_(form) { form_->QWidget::setVisible(false); }
    ~HiddenWhileOpen() { form_->QWidget::setVisible(true); }
    HiddenWhileOpen(const HiddenWhileOpen&) = delete;
    HiddenWhileOpen& operator=(const HiddenWhileOpen&) = delete;

private:
    QDialog* form_;
};

} // namespace zentrova
