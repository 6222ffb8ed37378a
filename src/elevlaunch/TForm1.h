#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

namespace zentrova {

class ElevLaunchModel;

// The launcher's window, "Run As Admin": the lines it was given, the
// program and arguments it makes of them, "Execute" to try again after
// correcting them, how it is used, and the system's name.
class TForm1 : public QWidget {
public:
    explicit TForm1(ElevLaunchModel& model, QWidget* parent = nullptr);

    // The command line's arguments (the program first) into "In
    // Parameters", one per line, then split.
    void FormCreate(const QStringList& arguments);
    // From what "In Parameters" holds to the program and the lines to pass.
    void Separe_Parametres();
    // "Execute": split again and start; the window stays open either way.
    void Button1Click();

    QGroupBox* GroupBoxIn;
    QPlainTextEdit* MemoIn;
    QGroupBox* GroupBoxOut;
    QLabel* LabelPgm;
    QLabel* StaticTextpgmname;
    QPlainTextEdit* Memoout;
    QPushButton* Button1;
    QPlainTextEdit* MemoUsage;
    QStatusBar* StatusBar1;

private:
    ElevLaunchModel& model_;
};

} // namespace zentrova
