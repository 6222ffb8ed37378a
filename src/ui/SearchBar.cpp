#include "ui/SearchBar.h"

#include "ui/ListGrid.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace zentrova {

SearchBar::SearchBar(ListGrid* list, QWidget* parent)
    : QWidget(parent), list_(list), text_(new QLineEdit(this)), next_(new QPushButton(QStringLiteral("Suivant"), this)),
      previous_(new QPushButton(QStringLiteral("Précédent"), this))
{
    text_->setObjectName(QStringLiteral("SearchText"));
    next_->setObjectName(QStringLiteral("SearchNext"));
    previous_->setObjectName(QStringLiteral("SearchPrevious"));
    next_->setToolTip(QStringLiteral("Chercher la prochaine occurence"));
    previous_->setToolTip(QStringLiteral("Chercher la précédente occurence"));
    // Enter belongs to the text field here, not to a dialog's default button.
    next_->setAutoDefault(false);
    previous_->setAutoDefault(false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_, 1);
    layout->addWidget(next_);
    layout->addWidget(previous_);

    connect(next_, &QPushButton::clicked, this, &SearchBar::findNext);
    connect(previous_, &QPushButton::clicked, this, &SearchBar::findPrevious);
    connect(text_, &QLineEdit::returnPressed, this, &SearchBar::findNext);
}

bool SearchBar::findNext() { return list_ && list_->find(text_->text(), true); }

bool SearchBar::findPrevious() { return list_ && list_->find(text_->text(), false); }

} // namespace zentrova
