#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace zentrova {

class ListGrid;

// The bar under a list: a text and the buttons "Suivant" and "Précédent"
// that move the list's selection to the next or previous cell holding the
// text. Enter in the text searches forward.
class SearchBar : public QWidget {
    Q_OBJECT
public:
    explicit SearchBar(ListGrid* list, QWidget* parent = nullptr);

    QLineEdit* textEdit() const { return text_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* previousButton() const { return previous_; }

public slots:
    bool findNext();
    bool findPrevious();

private:
    ListGrid* list_;
    QLineEdit* text_;
    QPushButton* next_;
    QPushButton* previous_;
};

} // namespace zentrova
