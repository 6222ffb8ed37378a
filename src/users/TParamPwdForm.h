#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zentrova {

class TDataModule1;

// Users and passwords: the connected user changes his own password; whoever
// knows the database administrator's password creates and deletes the
// application's users. The administrator's password is typed for each
// action and cleared once used. Esc does not close it: only its close box
// does.
class TParamPwdForm : public QDialog {
    Q_OBJECT
public:
    // Ends the whole application in order; called when the connection could
    // not be reopened after a password change.
    using EndApplication = std::function<void()>;

    TParamPwdForm(TDataModule1& dm, EndApplication endApplication, QWidget* parent = nullptr);

    // Handlers, public so that they can be driven directly.
    void FormCreate();
    void ButtonChgtPwdClick();
    void ButtonCreateUserClick();
    void ButtonDelUserClick();

    // Left group: the connected user's own password.
    QGroupBox* GroupBoxConnexion;
    QLabel* LabelUtilisateurConnecte;
    QLineEdit* EditActuelMdp;
    QLineEdit* EditChgMdp1;
    QLineEdit* EditChgMdp2;
    QPushButton* ButtonChgtPwd;

    // Right group: the accounts, for the administrator.
    QGroupBox* GroupBoxAdministration;
    QLineEdit* EditSYSDBAMdp;
    QComboBox* ComboBoxUser;
    QPushButton* ButtonDelUser;
    QLineEdit* EditNewUser;
    QLineEdit* EditNewMdp1;
    QLineEdit* EditNewMdp2;
    QPushButton* ButtonCreateUser;

    // Shown, and every account action disabled, when the database is
    // reached through the embedded engine: it checks no password and keeps
    // no accounts of its own.
    QLabel* LabelBaseLocale;

private:
    void buildUi();
    // Reads the application's users again; none is chosen afterwards, so
    // that a deletion always follows a deliberate choice.
    void fillUserList();
    void enableAccountActions(bool enabled);

    TDataModule1& dm_;
    EndApplication endApplication_;
    bool embedded_ = false;
};

} // namespace zentrova
