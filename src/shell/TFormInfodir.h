#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace zentrova {

class TDataModule1;

// Shows where the application keeps its data and working files.
class TFormInfodir : public QDialog {
    Q_OBJECT
public:
    explicit TFormInfodir(const TDataModule1& dm, QWidget* parent = nullptr);

    QPlainTextEdit* MemoDir;
};

} // namespace zentrova
