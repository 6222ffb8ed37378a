#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zentrova {

// "Description de la mise à jour": the update's description and whether to
// install it. Accepted for "Oui", rejected for "Non".
class TAboutBox : public QDialog {
public:
    // description: the description's plain text.
    explicit TAboutBox(const QString& description, QWidget* parent = nullptr);

    // Shown maximised and modal; true for "Oui".
    static bool ask(const QString& description, QWidget* parent);

    QLabel* Label1;
    QLabel* Label2;
    QPlainTextEdit* RichEdit1;
    QPushButton* OKButton;
    QPushButton* CancelButton;
};

} // namespace zentrova
