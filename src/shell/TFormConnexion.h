#pragma once

#include "platform/InstallSettings.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zentrova {

class TDataModule1;

// The login window: where the database is, who logs in, and the opening of
// the data module's connection with the application's role. Accepted only
// once that connection is open.
class TFormConnexion : public QDialog {
    Q_OBJECT
public:
    static constexpr quint16 kFirebirdPort = 3050;
    static constexpr int kProbeTimeoutMs = 3000;

    // Whether something answers on host:port within the time given.
    using PortProbe = bool (*)(const QString& host, quint16 port, int timeoutMs);

    TFormConnexion(TDataModule1& dm, const InstallSettings& settings, QWidget* parent = nullptr,
                   PortProbe probe = nullptr);

    // Handlers, public so that they can be driven directly.
    void FormCreate();
    void ButtonValidModifAccessClick();
    void ButtonAnnuleModifAccessClick();
    void ButtonConnexionClick();
    void ButtonCloseClick();
    void EditMdpKeyPress(QChar key);
    void Button1Click();

    // Steps shared by the handlers.
    void LireParamIni();
    bool SondeServeur();
    bool ChargerUtilisateurs();
    void EcrireParamIni();

    QLineEdit* EditNomServ;
    QLineEdit* EditPath;
    QComboBox* ComboBoxProtocol;
    QPushButton* ButtonValidModifAccess;
    QPushButton* ButtonAnnuleModifAccess;
    QGroupBox* GroupBoxIdentification;
    QComboBox* ComboBoxUser;
    QLineEdit* EditMdp;
    QPushButton* ButtonConnexion;
    QPushButton* ButtonClose;
    QPushButton* Button1;
    // Under the password, shown when the database is reached through the
    // embedded engine, which checks no password.
    QLabel* LabelAccesLocal;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    void selectUser(const QString& user);

    TDataModule1& dm_;
    InstallSettings settings_;
    PortProbe probe_;
};

} // namespace zentrova
