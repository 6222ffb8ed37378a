/*
 * Turns a typed text into moves of the list's selection. Both buttons and Enter end in find(),
 * which hands the text and a direction to the list and shows or clears the message according to
 * the result. The list does the searching and keeps the position; the bar holds only the text and
 * the wording of a failure.
 */
#include "ui/SearchBar.h"

#include "ui/ListGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentrova {

SearchBar::SearchBar(ListGrid* list, QWidget* parent)
    : QWidget(parent), list_(list), text_(new QLineEdit(this)), next_(new QPushButton(QStringLiteral("Suivant"), this)),
      previous_(new QPushButton(QStringLiteral("Précédent"), this)), message_(new QLabel(this)),
      notFound_(QStringLiteral("Aucune ligne ne correspond à « %1 »"))
{
    text_->setObjectName(QStringLiteral("SearchText"));
    next_->setObjectName(QStringLiteral("SearchNext"));
    previous_->setObjectName(QStringLiteral("SearchPrevious"));
    message_->setObjectName(QStringLiteral("SearchMessage"));
    next_->setToolTip(QStringLiteral("Chercher la prochaine occurence"));
    previous_->setToolTip(QStringLiteral("Chercher la précédente occurence"));
    // Enter belongs to the text field here, not to a dialog's default button.
    next_->setAutoDefault(false);
    previous_->setAutoDefault(false);
    message_->setWordWrap(true);
    // Hidden while empty, so that the layout gives it no room under the text field.
    message_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* row = new QHBoxLayout;
    // The stretch of 1 gives the field all the spare width; the buttons keep their own.
    row->addWidget(text_, 1);
    row->addWidget(next_);
    row->addWidget(previous_);
    layout->addLayout(row);
    layout->addWidget(message_);

    connect(next_, &QPushButton::clicked, this, &SearchBar::findNext);
    connect(previous_, &QPushButton::clicked, this, &SearchBar::findPrevious);
    connect(text_, &QLineEdit::returnPressed, this, &SearchBar::findNext);
    // What was said about the last text no longer holds for a new one.
    connect(text_, &QLineEdit::textChanged, this, [this] { showMessage({}); });
}

// Takes effect at the next failed search; a message already on screen keeps its wording.
void SearchBar::setNotFoundText(const QString& text) { notFound_ = text; }

QString SearchBar::message() const { return message_->text(); }

bool SearchBar::findNext() { return find(true); }

bool SearchBar::findPrevious() { return find(false); }

bool SearchBar::find(bool forward)
{
    const QString text = text_->text();
    // Without a list or a text nothing is searched, and false comes back with the message left as
    // it was.
    if (!list_ || text.isEmpty())
        return false;
    const bool found = list_->find(text, forward);
    // A hit passes an empty text, which also takes away the message of an earlier failure.
    showMessage(found ? QString() : notFound_.arg(text));
    return found;
}

void SearchBar::showMessage(const QString& text)
{
    // message() reads the label, so the text is emptied as well as hidden.
    message_->setText(text);
    message_->setVisible(!text.isEmpty());
}

} // namespace zentrova
