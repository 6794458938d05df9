#pragma once
// The statements of the requisition print (TF_Imprime_Requisicao), one
// source for the report and for the tests that prepare them.
#include <QStringList>

namespace requisicao::impressao {

// The name of the employee of an employee requisition (:CODIGO_FUNCIONARIO).
inline const QStringList kNomeFuncionario{
    QStringLiteral("SELECT /*PRG# 2055*/ NOME"),
    QStringLiteral("  FROM ORBEX_RH.FUNCIONARIO"),
    QStringLiteral(" WHERE CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO"),
};

}  // namespace requisicao::impressao
