/*
 * Runs the removal from a dialog: the button starts the Uninstaller, whose log calls back into
 * showLog to update the text and the bar. A yes to the closing question accepts the dialog. The
 * button, the close box and Esc all end in done(), which saves the log before the dialog closes.
 */
#include "TFormCaseCoche.h"

#include "platform/MessageService.h"
#include "ui/Named.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentrova {

TFormCaseCoche::TFormCaseCoche(UninstallEnvironment env, UninstallFindings found, UninstallChoice choice,
                               QWidget* parent)
    : QDialog(parent), uninstaller_(std::move(env), std::move(found)), choice_(choice)
{
    setObjectName(QStringLiteral("FormCaseCoche"));
    setWindowTitle(QStringLiteral("Détail de la désinstallation"));
    MemoLog = named(new QPlainTextEdit, "MemoLog");
    MemoLog->setReadOnly(true);
    ButtonUninstall = button(this, "ButtonUninstall", QStringLiteral("Désinstaller"));
    ProgressBar1 = named(new QProgressBar, "ProgressBar1");
    ProgressBar1->setRange(0, UninstallLog::kMaximum);
    ProgressBar1->setValue(0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MemoLog, 1);
    layout->addWidget(ButtonUninstall);
    layout->addWidget(ProgressBar1);
    resize(640, 480);
    ButtonUninstall->setFocus();

    uninstaller_.log().changed = [this] { showLog(); };
    connect(ButtonUninstall, &QPushButton::clicked, this, [this] { ButtonUninstallClick(); });
}

void TFormCaseCoche::showLog()
{
    const QStringList& lines = uninstaller_.log().lines();
    // Only lines not yet shown are added: with 5 shown and 7 in the log, those at indexes 5 and 6
    // are appended.
    for (; linesShown_ < lines.size(); ++linesShown_)
        MemoLog->appendPlainText(lines.at(linesShown_));
    ProgressBar1->setValue(uninstaller_.log().position());
}

void TFormCaseCoche::ButtonUninstallClick()
{
    // Disabled during the removal so that it cannot be started twice. Disabling loses the focus,
    // hence setFocus afterwards; after a no, the removal can be run again.
    ButtonUninstall->setEnabled(false);
    uninstaller_.Traitement(choice_);
    ButtonUninstall->setEnabled(true);
    ButtonUninstall->setFocus();
    if (!messages().question(uninstaller_.finalQuestion()))
        return;
    // Set before closing, so that the opener can tell a yes from a plain close once exec()
    // returns.
    ending_ = true;
    accept();
}

void TFormCaseCoche::FormClose()
{
    const LogSaveResult saved = uninstaller_.saveLog();
    if (!saved.error.isEmpty())
        messages().warning(saved.error);
}

void TFormCaseCoche::done(int result)
{
    FormClose();
    QDialog::done(result);
}

} // namespace zentrova
