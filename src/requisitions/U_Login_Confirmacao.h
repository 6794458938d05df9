#pragma once
// The user confirmation ("Login"): a database user name and password,
// proved by opening a second, separate connection to the same database with
// them. The caller shows it modally, reads `conectou` (and `current_user`)
// and frees it. The second connection is always closed when the dialog
// closes, and the password is kept nowhere.
#include <QString>
#include <QStringList>

#include "framework/C_Filter.h"

class QLabel;
class QLineEdit;

namespace db {
class Database;
class Query;
}  // namespace db
namespace ui {
class LangComponent;
}

class TF_Login_Confirmacao : public TFilter {
    Q_OBJECT
public:
    explicit TF_Login_Confirmacao(QWidget* parent = nullptr);

    // Puts the current database user into Usuario.
    void FormActivate();
    // Opens Query1 (the shared connection must be open).
    void FormShow() override;
    // Enter does not move between controls here.
    void FormKeyPress(QChar& Key) override;
    // Proves the user and password with Database_Login; on success sets
    // current_user and conectou and closes, else "Senha e usuário não
    // combinam !" and the focus goes to Senha.
    void B_OKClick() override;
    // conectou := false and close.
    void B_CancelaClick() override;
    void UsuarioExit();
    // Closing either way disconnects Database_Login.
    void FormClose();
    // PERMITE_CLIENTE_DEV_ROMANEIO of the employee named in Usuario is 1.
    bool permiteClienteDevRomaneio();

    bool conectou = false;
    QString current_user;

    QLabel* Label1 = nullptr;
    QLineEdit* Usuario = nullptr;
    QLineEdit* Senha = nullptr;
    db::Query* Query1 = nullptr;
    db::Database* Database_Login = nullptr;
    ui::LangComponent* siLang_Login_Confirmacao = nullptr;

protected:
    void hideEvent(QHideEvent* e) override;
};

// The dialog's statements.
namespace confirmacao::sql {
// Proves the shared connection before the attempt (Query1).
inline const QStringList kConfirmaConexao{QStringLiteral("SELECT /*PRG #4760*/ * FROM DUAL")};
// A user's PERMITE_CLIENTE_DEV_ROMANEIO right (:USUARIO).
inline const QStringList kPermiteClienteDevRomaneio{
    QStringLiteral("SELECT PERMITE_CLIENTE_DEV_ROMANEIO"),
    QStringLiteral("  FROM ORBEX_RH.FUNCIONARIO"),
    QStringLiteral(" WHERE USERNAME = :USUARIO"),
};
}  // namespace confirmacao::sql
