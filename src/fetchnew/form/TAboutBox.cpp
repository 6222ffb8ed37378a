/*
 * Builds the dialog that shows an update's description and turns the answer into a bool. The
 * buttons end it through accept and reject; Escape or closing the window also rejects, so ask
 * gives true only when "Oui" was chosen.
 */
#include "TAboutBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentrova {

TAboutBox::TAboutBox(const QString& description, QWidget* parent)
    : QDialog(parent), Label1(new QLabel(QStringLiteral("Une mise à jour est disponible  et décrite ci-dessous,"))),
      Label2(new QLabel(QStringLiteral("voulez-vous l'installer ?"))), RichEdit1(new QPlainTextEdit(description)),
      OKButton(new QPushButton(QStringLiteral("Oui"))), CancelButton(new QPushButton(QStringLiteral("Non")))
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Description de la mise à jour"));
    RichEdit1->setReadOnly(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    // The widgets were created without a parent; placing them in the dialog's layout makes the
    // dialog their owner, which deletes them with it.
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    // The stretch of 1 gives the description the spare height.
    layout->addWidget(RichEdit1, 1);
    layout->addLayout(buttons);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The answer is what the dialog is for: the keyboard starts on it.
    OKButton->setFocus();
}

bool TAboutBox::ask(const QString& description, QWidget* parent)
{
    TAboutBox box(description, parent);
    box.setWindowState(Qt::WindowMaximized);
    return box.exec() == QDialog::Accepted;
}

} // namespace zentrova
