#pragma once
// The statements of the requisition list window (TF_Requisicao_Novo), one
// source for the window and for the tests that prepare and run them. The
// list statements themselves are in U_Requisicao_Registros.h and the
// header checks' in VerificaCabecalho.h.
#include <QStringList>

namespace requisicao::lista {

// The window user, read once at creation.
inline const QStringList kUsuarioDaJanela{
    QStringLiteral("select user from dual"),
};

// Enabled workflow triggers of the header table (the approve button
// shows only without one).
inline const QStringList kGatilhoDeWorkflow{
    QStringLiteral("SELECT /*PRG# 2054*/ COUNT(*) FROM ALL_TRIGGERS"),
    QStringLiteral(" WHERE OWNER = 'ORBEX_MAT' AND TABLE_NAME = 'REQUISICAO'"),
    QStringLiteral("   AND TRIGGER_NAME LIKE 'WF$%' AND STATUS = 'ENABLED'"),
};

// The movement type search (word search on :WordSearch).
inline const QStringList kPesquisaTipoMovimentacao{
    QStringLiteral("SELECT /*PRG# 2054*/ T.CODIGO_TIPO_MOVIMENTACAO \"Código\","),
    QStringLiteral("       T.DESCRICAO \"Descrição\", T.ESPECIE_RELACIONADA \"Espécie\""),
    QStringLiteral("  FROM ORBEX_MAT.TIPO_MOVIMENTACAO T"),
    QStringLiteral("  JOIN ORBEX_MAT.ESPECIE E ON E.CODIGO_ESPECIE = T.CODIGO_ESPECIE"),
    QStringLiteral(" WHERE UPPER(T.DESCRICAO) LIKE :WordSearch"),
    QStringLiteral(" ORDER BY T.CODIGO_TIPO_MOVIMENTACAO"),
};

// Whether a header is stored (:ano, :numero).
inline const QStringList kCabecalhoGravado{
    QStringLiteral("SELECT 1 FROM ORBEX_MAT.REQUISICAO"),
    QStringLiteral(" WHERE ANO_REQUISICAO = :ano AND NUMERO_REQUISICAO = :numero"),
};

// The stored ATENDIDA before altering (:empresa, :ano, :requisicao).
inline const QStringList kAtendidaAntesDeAlterar{
    QStringLiteral("SELECT ATENDIDA FROM orbex_mat.requisicao"),
    QStringLiteral(" WHERE codigo_empresa = :empresa AND ano_requisicao = :ano"),
    QStringLiteral("   AND numero_requisicao = :requisicao"),
};

// The items of a requisition before deleting it (:ano, :numero).
inline const QStringList kItensAntesDeExcluir{
    QStringLiteral("SELECT /*PRG# 2054*/ COUNT(*) FROM ORBEX_MAT.ITEM_REQUISICAO I"),
    QStringLiteral("  JOIN ORBEX_MAT.REQUISICAO R ON R.ANO_REQUISICAO = I.ANO_REQUISICAO"),
    QStringLiteral("   AND R.NUMERO_REQUISICAO = I.NUMERO_REQUISICAO"),
    QStringLiteral(" WHERE I.ANO_REQUISICAO = :ano AND I.NUMERO_REQUISICAO = :numero"),
};

// The stored situation of a header (:ano, :numero).
inline const QStringList kAtendidaGravada{
    QStringLiteral("SELECT NVL(ATENDIDA,0) ATENDIDA, DATA_CANCELAMENTO FROM ORBEX_MAT.REQUISICAO"),
    QStringLiteral(" WHERE ANO_REQUISICAO = :ano AND NUMERO_REQUISICAO = :numero"),
};

// The session user's preferred movement type.
inline const QStringList kTipoMovimentacaoPreferido{
    QStringLiteral(" Select TIPO_MOV_REQUISICAO_DEFAULT from orbex.usuario_preferencias t,"
                   " orbex_rh.funcionario f WHERE f.id_entidade = t.id_entidade AND"
                   " f.username = TRIM(USER) "),
};

// Description and cost object rule of a movement type (:tipo).
inline const QStringList kDadosTipoMovimentacao{
    QStringLiteral("SELECT DESCRICAO, REQUER_OBJETO_CUSTO FROM ORBEX_MAT.TIPO_MOVIMENTACAO"),
    QStringLiteral(" WHERE CODIGO_TIPO_MOVIMENTACAO = :tipo"),
};

// The companies the user may see (Q_Empresa).
inline const QStringList kEmpresas{
    QStringLiteral("SELECT /*PRG# 2054*/ E.CODIGO_EMPRESA,"),
    QStringLiteral("       '(' || TO_CHAR(E.CODIGO_EMPRESA,'09') || ') ' || E.RAZAO_SOCIAL RAZAO_SOCIAL,"),
    QStringLiteral("       NVL(P.CANCELAR_REQUISICAO_AUTOMATIC,0) CANCELAR_REQUISICAO_AUTOMATIC"),
    QStringLiteral("  FROM ORBEX_FIS.EMPRESA E"),
    QStringLiteral("  JOIN ORBEX_MAT.PARAMETRO_MATERIAIS P ON P.CODIGO_EMPRESA = E.CODIGO_EMPRESA"),
    QStringLiteral(" WHERE ORBEX.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1"),
    QStringLiteral(" ORDER BY RAZAO_SOCIAL"),
};

// The rights of the session's user (Q_Funcionario); exact name match.
inline const QStringList kDireitosDoUsuario{
    QStringLiteral("SELECT /*PRG# 2054*/ NVL(EXCLUIR_REQUISICAO,0) EXCLUIR_REQUISICAO,"),
    QStringLiteral("       NVL(PERMITE_ALTERAR_REQUISICAO,0) PERMITE_ALTERAR_REQUISICAO"),
    QStringLiteral("  FROM ORBEX_RH.FUNCIONARIO"),
    QStringLiteral(" WHERE USERNAME = USER"),
};

// A user's own name and those of his direct subordinates (Q_Username,
// :username).
inline const QStringList kUsuarioESubordinados{
    QStringLiteral("SELECT /*PRG# 2054*/ F.USERNAME FUNCIONARIO"),
    QStringLiteral("  FROM ORBEX_RH.FUNCIONARIO F"),
    QStringLiteral(" WHERE F.USERNAME = :username"),
    QStringLiteral("UNION ALL"),
    QStringLiteral("SELECT S.USERNAME FUNCIONARIO"),
    QStringLiteral("  FROM ORBEX_RH.FUNCIONARIO F"),
    QStringLiteral("  JOIN ORBEX_RH.FUNCIONARIO_SUBORDINADO FS ON FS.CODIGO_FUNCIONARIO = F.CODIGO_FUNCIONARIO"),
    QStringLiteral("  JOIN ORBEX_RH.FUNCIONARIO S ON S.CODIGO_FUNCIONARIO = FS.CODIGO_SUBORDINADO"),
    QStringLiteral(" WHERE F.USERNAME = :username"),
};

}  // namespace requisicao::lista
