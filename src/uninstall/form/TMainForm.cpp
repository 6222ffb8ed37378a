/*
 * Shows what the detection found and passes the ticked boxes on to the removal page. The
 * constructor only builds the widgets; FormCreate must then run to fill found_, the status labels
 * and the boxes' state. "Suivant" asks for confirmation, hides this window and runs a modal
 * TFormCaseCoche on copies of env_ and found_. Depending on how that page ended, the program quits
 * or this window comes back.
 */
#include "TMainForm.h"

#include "TFormCaseCoche.h"
#include "platform/MessageService.h"
#include "ui/Named.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <array>

namespace zentrova {
namespace {

// The label has no parent yet: it gets one, and with it an owner, when the layout holding it is
// installed on the page.
QLabel* boldLabel(const QString& text)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

TMainForm::TMainForm(UninstallEnvironment env, QWidget* parent) : QMainWindow(parent), env_(std::move(env))
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Zentrova 2.0 : Désinstallation"));

    MemoNote = named(new QPlainTextEdit, "MemoNote");
    MemoNote->setReadOnly(true);
    MemoNote->setFocusPolicy(Qt::NoFocus);
    QFont bold = MemoNote->font();
    bold.setBold(true);
    MemoNote->setFont(bold);
    MemoNote->setPlainText(QStringLiteral("Attention :\n\nSi vous désinstallez firebird, l'application ne "
                                          "fonctionnera plus sur aucun poste"));
    // Measured after the bold font is set, since the metrics follow the widget's font. The text
    // has three lines, one of them empty; five line heights leave the long sentence room to wrap.
    MemoNote->setFixedHeight(MemoNote->fontMetrics().lineSpacing() * 5);

    LabelRecherche = named(boldLabel(QStringLiteral("Recherche des éléments déjà installés :")), "LabelRecherche");
    LabelSelection = named(boldLabel(QStringLiteral("Sélection des éléments à supprimer")), "LabelSelection");
    LabelFB = named(new QLabel(QStringLiteral("- Firebird (accès à la base de données)")), "LabelFB");
    LabelDB = named(new QLabel(QStringLiteral("- Base de données")), "LabelDB");
    LabelIHM = named(new QLabel(QStringLiteral("- Logiciel")), "LabelIHM");
    LabelStatusFB = named(new QLabel, "LabelStatusFB");
    LabelStatusDB = named(new QLabel, "LabelStatusDB");
    LabelStatusIHM = named(new QLabel, "LabelStatusIHM");
    CheckBoxUninstFB = named(new QCheckBox, "CheckBoxUninstFB");
    CheckBoxDB = named(new QCheckBox, "CheckBoxDB");
    CheckBoxIHM = named(new QCheckBox, "CheckBoxIHM");
    // The row's own caption names each box for assistive tools.
    CheckBoxUninstFB->setAccessibleName(LabelFB->text());
    CheckBoxDB->setAccessibleName(LabelDB->text());
    CheckBoxIHM->setAccessibleName(LabelIHM->text());

    auto* rows = new QGridLayout;
    rows->addWidget(LabelRecherche, 0, 0, 1, 2);
    rows->addWidget(LabelSelection, 0, 2);
    // Grid row 0 holds the headings, so each table row goes one lower: table[1][2], CheckBoxDB,
    // lands in grid row 2, column 2, under LabelSelection.
    const std::array<std::array<QWidget*, 3>, 3> table = {{
        {LabelFB, LabelStatusFB, CheckBoxUninstFB},
        {LabelDB, LabelStatusDB, CheckBoxDB},
        {LabelIHM, LabelStatusIHM, CheckBoxIHM},
    }};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            rows->addWidget(table[size_t(row)][size_t(column)], row + 1, column,
                            column == 2 ? Qt::AlignHCenter : Qt::Alignment());

    AnnuleButton = button(this, "AnnuleButton", QStringLiteral("&Quitter"));
    NextButton = button(this, "NextButton", QStringLiteral("&Suivant"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(AnnuleButton);
    buttons->addWidget(NextButton);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(MemoNote);
    layout->addLayout(rows);
    layout->addStretch();
    layout->addLayout(buttons);
    setCentralWidget(page);
    statusBar()->setSizeGripEnabled(false);

    connect(NextButton, &QPushButton::clicked, this, [this] { NextButtonClick(); });
    connect(AnnuleButton, &QPushButton::clicked, this, [this] { AnnuleButtonClick(); });
}

// The detection runs without returning to the event loop, so the bar is repainted at once;
// otherwise a message could be replaced before it was ever painted.
void TMainForm::showStatus(const QString& text)
{
    statusBar()->showMessage(text);
    statusBar()->repaint();
}

// Etape reaches 2 only when there is something to remove; on the false return it stays at 1.
bool TMainForm::FormCreate()
{
    Etape = 1;
    for (QLabel* status : {LabelStatusFB, LabelStatusDB, LabelStatusIHM})
        status->clear();
    found_ = detectInstallation(env_, [this](const QString& text) { showStatus(text); });

    // A box is enabled only if its element can be removed, and starts unticked, so that nothing is
    // removed without a deliberate tick.
    const auto show = [](QLabel* status, QCheckBox* box, const QString& label, bool enabled) {
        status->setText(label);
        box->setEnabled(enabled);
        box->setChecked(false);
    };
    show(LabelStatusFB, CheckBoxUninstFB, found_.firebirdLabel, found_.firebirdEnabled());
    show(LabelStatusDB, CheckBoxDB, found_.databaseLabel, found_.databaseEnabled());
    show(LabelStatusIHM, CheckBoxIHM, found_.softwareLabel, found_.softwareEnabled());
    if (found_.nothingToUninstall()) {
        messages().warning(QString::fromUtf8(kNothingToUninstall));
        return false;
    }
    Etape = 2;
    showStatus(QString::fromUtf8(kStatusReady));
    return true;
}

UninstallChoice TMainForm::choice() const
{
    // The values are matched by position with UninstallChoice's fields: firebird, database,
    // software. All are bool, so a changed order would still compile and remove the wrong element.
    return {CheckBoxUninstFB->isChecked(), CheckBoxDB->isChecked(), CheckBoxIHM->isChecked()};
}

void TMainForm::NextButtonClick()
{
    if (!messages().question(QStringLiteral("Êtes-vous sur de vouloir désinstaller Zentrova 2.0?\r"
                                            "Ceci désinstallera la base de données\r"
                                            "Ceci désinstallera le moteur d'accès à la  base de données")))
        return;
    bool ending = false;
    {
        // Its own window, yet not one whose closing ends the program while
        // this page is out of sight.
        TFormCaseCoche page(env_, found_, choice(), this);
        hide();
        page.exec();
        // Copied out while the page still exists: it is destroyed at the end of this block, before
        // the program quits or this window is shown again.
        ending = page.ending();
    }
    if (ending) {
        // Out of sight, this page closing is not the last window closing:
        // the program is ended here.
        close();
        QCoreApplication::quit();
        return;
    }
    // Reached when the removal page was closed without a yes to its final question; the boxes are
    // still as the person left them.
    show();
    activateWindow();
}

// Qt ends the event loop when the last visible window closes, so closing this page is enough to
// end the program.
void TMainForm::AnnuleButtonClick() { close(); }

} // namespace zentrova
