#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zentrova {

class ListGrid;

// The bar under a list: a text and the buttons "Suivant" and "Précédent"
// that move the list's selection to the next or previous cell holding the
// text, the row found becoming the list's selected row. Enter in the text
// searches forward. A search that finds nothing says so under the text
// until the text changes.
class SearchBar : public QWidget {
    Q_OBJECT
public:
    explicit SearchBar(ListGrid* list, QWidget* parent = nullptr);

    QLineEdit* textEdit() const { return text_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* previousButton() const { return previous_; }
    QLabel* messageLabel() const { return message_; }

    // What a search that found nothing says, "%1" standing for the text
    // searched; by default "Aucune ligne ne correspond à « %1 »".
    void setNotFoundText(const QString& text);
    // The text shown now, empty when none.
    QString message() const;

public slots:
    bool findNext();
    bool findPrevious();

private:
    bool find(bool forward);
    void showMessage(const QString& text);

    ListGrid* list_;
    QLineEdit* text_;
    QPushButton* next_;
    QPushButton* previous_;
    QLabel* message_;
    QString notFound_;
};

} // namespace zentrova
