/*
 * Splits a button in two: the style paints an empty button, and a child label in a layout shows
 * the wrapped caption. The size hints come from the label, since the base class would measure the
 * caption on a single line.
 */
#include "ui/WordWrapButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace zentrova {

WordWrapButton::WordWrapButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    caption_ = new QLabel(text, this);
    caption_->setWordWrap(true);
    caption_->setAlignment(Qt::AlignCenter);
    // Clicks on the caption must reach the button underneath.
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(caption_);
    connect(this, &QPushButton::objectNameChanged, caption_,
            [this](const QString& name) { caption_->setObjectName(name + QStringLiteral("Caption")); });
}

QSize WordWrapButton::sizeHint() const
{
    const QSize hint = caption_->sizeHint();
    // The 12 and 8 are the layout's margins, 6 + 6 across and 4 + 4 down.
    return {hint.width() + 12, hint.height() + 8};
}

QSize WordWrapButton::minimumSizeHint() const { return {40, caption_->fontMetrics().height() + 8}; }

void WordWrapButton::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Otherwise the style would draw the caption a second time, unwrapped, under the label.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
}

void WordWrapButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        caption_->setEnabled(isEnabled());
}

} // namespace zentrova
