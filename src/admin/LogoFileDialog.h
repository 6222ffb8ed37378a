#pragma once

#include <QFileDialog>

class QLabel;

namespace zentrova {

// The file dialog of "Changer de logo": JPEG files only, and beside the
// list a preview of the file under the cursor, so that the operator sees
// the logo before taking it.
class LogoFileDialog : public QFileDialog {
    Q_OBJECT
public:
    // Opens in folder with proposedName typed in as the file name.
    LogoFileDialog(QWidget* parent, const QString& folder, const QString& proposedName);

    // Shows the dialog; the file chosen, empty when the operator called it
    // off.
    static QString choose(QWidget* parent, const QString& folder, const QString& proposedName);

    QLabel* Preview;

private:
    void showPreview(const QString& path);
};

} // namespace zentrova
