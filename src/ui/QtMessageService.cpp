#include "ui/QtMessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace zentrova {

namespace {

int showBox(QMessageBox::Icon icon, const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
            QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, QtMessageService::displayText(text), buttons, QApplication::activeWindow());
    box.setDefaultButton(defaultButton);
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

// The application's title, which the plain box carries as its caption. It
// is not Qt's display name, which would be appended to every caption.
QString applicationTitle() { return QStringLiteral("Zentrova2"); }

} // namespace

QString QtMessageService::displayText(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void QtMessageService::plain(const QString& text)
{
    showBox(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtMessageService::information(const QString& text)
{
    showBox(QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtMessageService::warning(const QString& text)
{
    showBox(QMessageBox::Warning, QStringLiteral("Avertissement"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtMessageService::error(const QString& text)
{
    showBox(QMessageBox::Critical, QStringLiteral("Erreur"), text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtMessageService::question(const QString& text, QuestionKind kind)
{
    // The box's caption goes with its icon, as for the one-button boxes.
    const auto [icon, title] = [kind]() -> std::pair<QMessageBox::Icon, QString> {
        switch (kind) {
        case QuestionKind::Information: return {QMessageBox::Information, QStringLiteral("Information")};
        case QuestionKind::Warning: return {QMessageBox::Warning, QStringLiteral("Avertissement")};
        case QuestionKind::Confirmation: break;
        }
        return {QMessageBox::Question, QStringLiteral("Confirmation")};
    }();
    return showBox(icon, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

Answer QtMessageService::questionYesNoCancel(const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"), displayText(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    // Only a button pressed answers Yes or No: a box that returns because
    // the run is ending has had no answer, and must not lead to any work.
    QAbstractButton* clicked = box.clickedButton();
    if (clicked && clicked == box.button(QMessageBox::Yes))
        return Answer::Yes;
    if (clicked && clicked == box.button(QMessageBox::No))
        return Answer::No;
    return Answer::Cancel;
}

} // namespace zentrova
