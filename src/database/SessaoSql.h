#pragma once
// The statements of the session hand-off and the shared routines, one source
// for the code that runs them and for the tests that prepare and run the
// module's statements. Statements built from their arguments (ParametroConfig,
// BuscaCampo, ProximoSequencial) have their builders in U_Rotinas.h.
#include <QStringList>

namespace sessao::sql {

inline const QStringList kSetNlsParameters{QStringLiteral("BEGIN ORBEX.SET_NLS_PARAMETERS; END;")};
// :empresa
inline const QStringList kSetEmpresa{QStringLiteral("BEGIN ORBEX.PKG_ORBEX.SET_EMPRESA(:empresa); END;")};
inline const QStringList kLeParametros{
    QStringLiteral("select * from orbex.orbex_session where name like '*BDE*%' order by n_value")};
inline const QStringList kApagaParametros{QStringLiteral("delete from orbex.orbex_session where name like '*BDE*%'")};
inline const QStringList kDataHoraDoServidor{QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")};
inline const QStringList kUsuarioDoBanco{QStringLiteral("select user \"USER\" from dual")};
inline const QStringList kEmpresaCorrente{QStringLiteral("select ORBEX.PKG_ORBEX.Get_Empresa EMPRESA from dual")};
// :empresa
inline const QStringList kNomeDaEmpresa{
    QStringLiteral("select RAZAO_SOCIAL NOME from ORBEX_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")};
inline const QStringList kLogotipoDaEmpresa{
    QStringLiteral("SELECT LOGOTIPO FROM ORBEX_FIS.EMPRESA"),
    QStringLiteral(" WHERE CODIGO_EMPRESA = ORBEX.PKG_ORBEX.GET_EMPRESA"),
};

}  // namespace sessao::sql
