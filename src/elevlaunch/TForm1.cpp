/*
 * Builds the launcher's window in code and carries lines between its memos and the model.
 * FormCreate hands the arguments to the model and shows them in MemoIn; Separe_Parametres has the
 * model split them and displays the program, the lines to pass and the command line; Button1Click
 * splits again before it starts anything. The modified flag of MemoIn's document decides whether
 * the model keeps the lines it was given or takes the edited text. The model is held by reference,
 * so it must outlive the window.
 */
#include "elevlaunch/TForm1.h"

#include "elevlaunch/ElevLaunchModel.h"
#include "elevlaunch/OsPrettyName.h"
#include "system/SystemPaths.h"
#include "ui/Named.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextDocument>
#include <QVBoxLayout>

namespace zentrova {
namespace {

const QStringList kUsage = {
    QStringLiteral("Usage :"),
    QStringLiteral("---------"),
    QStringLiteral("elevlaunch \"param1\" \"param2\" \"paramn\" \"param(n+1)\""),
    QString(),
    QStringLiteral("param1 :"),
    QStringLiteral("---------"),
    QStringLiteral("full path to pgm to execute as admin"),
    QString(),
    QStringLiteral("param2 to param(n+1) :"),
    QStringLiteral("---------"),
    QStringLiteral("the n paramesters to give to pgm"),
    QString(),
    QStringLiteral(" "),
};

QPlainTextEdit* memo(QWidget* parent, const char* name, bool readOnly)
{
    auto* m = named(new QPlainTextEdit(parent), name);
    m->setReadOnly(readOnly);
    // Without wrapping, one row on screen is one line of text, and so one parameter, however long
    // a path is.
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab goes on to the next control, as in any form.
    m->setTabChangesFocus(true);
    return m;
}

} // namespace

TForm1::TForm1(ElevLaunchModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Run As Admin"));

    GroupBoxIn = named(new QGroupBox(QStringLiteral("In Parameters"), this), "GroupBoxIn");
    MemoIn = memo(GroupBoxIn, "MemoIn", false);
    auto* inLayout = new QVBoxLayout(GroupBoxIn);
    inLayout->addWidget(MemoIn);

    GroupBoxOut = named(new QGroupBox(QStringLiteral("Out paremeters"), this), "GroupBoxOut");
    LabelPgm = named(new QLabel(QStringLiteral("Pgm to execute :"), GroupBoxOut), "LabelPgm");
    StaticTextpgmname = named(new QLabel(GroupBoxOut), "StaticTextpgmname");
    // Plain text, so that a path holding something like "<b>" is shown as it stands and not read
    // as rich text.
    StaticTextpgmname->setTextFormat(Qt::PlainText);
    StaticTextpgmname->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Memoout = memo(GroupBoxOut, "Memoout", true);
    auto* outLayout = new QVBoxLayout(GroupBoxOut);
    auto* pgmRow = new QHBoxLayout;
    pgmRow->addWidget(LabelPgm);
    pgmRow->addWidget(StaticTextpgmname, 1);
    outLayout->addLayout(pgmRow);
    outLayout->addWidget(Memoout);

    Button1 = button(this, "Button1", QStringLiteral("Execute"));
    MemoUsage = memo(this, "MemoUsage", true);
    MemoUsage->setPlainText(kUsage.join(QLatin1Char('\n')));
    StatusBar1 = named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);

    auto* groups = new QHBoxLayout;
    groups->addWidget(GroupBoxIn);
    groups->addWidget(GroupBoxOut);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups, 1);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    layout->addWidget(MemoUsage);
    layout->addWidget(StatusBar1);
    resize(640, 480);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TForm1::FormCreate(const QStringList& arguments)
{
    Memoout->clear();
    // The arguments themselves, not the memo's text read back: one that
    // holds a line break stays one argument until someone edits the lines.
    model_.setInLines(arguments);
    MemoIn->setPlainText(arguments.join(QLatin1Char('\n')));
    // Lowered after the memo is filled and before the split below, so that filling it does not
    // count as an edit and the model keeps the list set above.
    MemoIn->document()->setModified(false);
    StatusBar1->showMessage(osPrettyName(SystemPaths::fromEnvironment()));
    Separe_Parametres();
}

void TForm1::Separe_Parametres()
{
    // Once raised by an edit, the flag is not lowered here, so later splits read the memo again.
    // Empty lines are kept: "a", a blank line and "b" give three entries, and an emptied memo
    // gives one empty entry, not an empty list.
    if (MemoIn->document()->isModified())
        model_.setInLines(MemoIn->toPlainText().split(QLatin1Char('\n')));
    model_.Separe_Parametres();
    StaticTextpgmname->setText(model_.pgmName());
    Memoout->setPlainText(model_.outLines().join(QLatin1Char('\n')));
    Button1->setToolTip(model_.commandLine());
}

void TForm1::Button1Click()
{
    // Edits made since the last split reach the model only through this call, so it has to come
    // before Traitement.
    Separe_Parametres();
    QString cmdline;
    model_.Traitement(true, cmdline);
}

} // namespace zentrova
