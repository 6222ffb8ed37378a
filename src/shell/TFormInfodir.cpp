/*
 * Shows four directories of the data module as name=value lines in a read-only box, filled once in
 * the constructor, so a later change appears only in a new dialog.
 */
#include "shell/TFormInfodir.h"

#include "store/TDataModule1.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zentrova {

TFormInfodir::TFormInfodir(const TDataModule1& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormInfodir"));
    setWindowTitle(QStringLiteral("Information sur les dossiers de stockage des données temporaires"));
    MemoDir = new QPlainTextEdit(this);
    MemoDir->setObjectName(QStringLiteral("MemoDir"));
    MemoDir->setReadOnly(true);
    // With wrapping off each directory stays on one line; as the window's size is fixed below, a
    // long path is read by scrolling sideways.
    MemoDir->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MemoDir);
    resize(560, 140);
    setFixedSize(size());

    MemoDir->clear();
    MemoDir->appendPlainText(QStringLiteral("Dossiers systèmes:"));
    MemoDir->appendPlainText(QStringLiteral("ApplicationDataDir=") + dm.ApplicationDataDir);
    MemoDir->appendPlainText(QStringLiteral("appbindir=") + dm.appbindir);
    MemoDir->appendPlainText(QStringLiteral("appimagedir=") + dm.appimagedir);
    MemoDir->appendPlainText(QStringLiteral("ModeleDir=") + dm.ModeleDir);
}

} // namespace zentrova
