#pragma once

#include <QPushButton>

class QLabel;

namespace zentrova {

// A push button whose caption wraps onto as many lines as its width needs.
// text() stays the whole caption; the button draws its frame, and a label
// over it draws the caption.
class WordWrapButton : public QPushButton {
    Q_OBJECT
public:
    explicit WordWrapButton(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QLabel* caption_;
};

} // namespace zentrova
