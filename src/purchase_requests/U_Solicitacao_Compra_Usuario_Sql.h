/*
 * Holds the SQL with which the purchase request list is read and its rows added, changed and
 * deleted, each statement kept as a list of lines. The lines have to be joined with white space
 * between them, since some, such as UNION ALL and the SELECT after it, carry none of their own. A
 * parameter named twice in a statement, such as :CODIGO_EMPRESA in the list, stands for one value.
 * Insert and update take the new values under the plain column names; update and delete find their
 * row through OLD_ parameters. The situations of the list are joined by OR, so a request that
 * matches several flags is not repeated for it.
 */
#pragma once
// The statements of the purchase request list window, one source for the
// window and for the tests that prepare and run them.
#include <QStringList>

namespace solicitacao::lista {

// The requests of a company (0 = all) in a period, by situation. The flag
// parameters take "S" or "N", UTILIZA_BAIXA 0 or 1; the last day of the
// period counts up to 0.99999 of a day.
inline const QStringList kMainTable{
    QStringLiteral("SELECT T.* FROM ("),
    QStringLiteral("SELECT /*PRG# 2076*/ S.*, EMP.RAZAO_SOCIAL, OC.descricao DESC_OBJETO_CUSTO_ORCAMENTO,"),
    QStringLiteral("       E.DESCRICAO DESCRICAO_EMPENHO, FUNC.NOME NOME_FUNCIONARIO, ALM.NOME NOME_ALMOXARIFADO"),
    QStringLiteral("  FROM ORBEX_MAT.V_SOLICITACAO_COMPRA_USUARIO S"),
    QStringLiteral("  LEFT JOIN ORBEX_FIS.EMPRESA EMP ON S.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA"),
    QStringLiteral("  LEFT JOIN ORBEX_GER.OBJETO_CUSTO OC ON S.CODIGO_OBJETO_CUSTO_ORCAMENTO = OC.codigo_objeto_custo"),
    QStringLiteral("  LEFT JOIN ORBEX_GER.EMPENHO E ON S.codigo_empenho = E.codigo_empenho"),
    QStringLiteral("  LEFT JOIN ORBEX_RH.FUNCIONARIO FUNC ON S.CODIGO_FUNCIONARIO = FUNC.CODIGO_FUNCIONARIO"),
    QStringLiteral("  LEFT JOIN ORBEX_MAT.ALMOXARIFADO ALM ON S.CODIGO_ALMOXARIFADO = ALM.CODIGO_ALMOXARIFADO"),
    QStringLiteral(" WHERE S.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA,0,S.CODIGO_EMPRESA,:CODIGO_EMPRESA)"),
    QStringLiteral("   /* filtro situacao */"),
    QStringLiteral("   AND ("),
    QStringLiteral("         ((:AGUARDANDO = 'S')   AND (S.APROVADO = 'P')AND ((:UTILIZA_BAIXA = 1 AND S.DATA_BAIXA IS NULL) OR (:UTILIZA_BAIXA = 0))) OR"),
    QStringLiteral("         ((:APROVADA = 'S')     AND (S.APROVADO = 'S') AND (S.NUMERO_PROCESSO IS NULL OR S.NUMERO_PROCESSO = 0) AND ((:UTILIZA_BAIXA = 1 AND S.DATA_BAIXA IS NULL) OR (:UTILIZA_BAIXA = 0))) OR"),
    QStringLiteral("         ((:NAO_APROVADA = 'S') AND (S.APROVADO = 'N') AND ((:UTILIZA_BAIXA = 1 AND S.DATA_BAIXA IS NULL) OR (:UTILIZA_BAIXA = 0))) OR"),
    QStringLiteral("         ((:EM_COMPRA = 'S')    AND (S.NUMERO_PROCESSO IS NOT NULL AND S.NUMERO_PROCESSO <> 0) AND (S.ORDEM_COMPRA = 0) and (S.APROVADO <> 'N') AND ((:UTILIZA_BAIXA = 1 AND S.DATA_BAIXA IS NULL) OR (:UTILIZA_BAIXA = 0))) OR"),
    QStringLiteral("         ((:COMPRADA = 'S')     AND (S.ORDEM_COMPRA > 0)  AND ((:UTILIZA_BAIXA = 1 AND S.DATA_BAIXA IS NULL) OR (:UTILIZA_BAIXA = 0))) OR"),
    QStringLiteral("         ((:UTILIZA_BAIXA = 1) AND (:BAIXADA = 'S') AND (S.DATA_BAIXA IS NOT NULL))"),
    QStringLiteral("        )"),
    QStringLiteral("   AND  S.DATA BETWEEN trunc(:DATA_INICIAL) AND trunc(:DATA_FINAL) + 0.99999"),
    QStringLiteral(")T"),
};

// The companies the user may work in, and "<Todos>" (code 0).
inline const QStringList kEmpresas{
    QStringLiteral("select /*PRG# 2076*/ * from("),
    QStringLiteral("select codigo_empresa, '('||to_char(codigo_empresa,'09')||') '||razao_social razao_social"),
    QStringLiteral("from orbex_fis.empresa"),
    QStringLiteral("where orbex.permissao_empresa(empresa.codigo_empresa) = 1"),
    QStringLiteral("union all"),
    QStringLiteral("select 0, '<Todos>' from dual"),
    QStringLiteral(")order by razao_social"),
};

// The employee of a database user (:username, any case).
inline const QStringList kFuncionario{
    QStringLiteral("SELECT /*PRG# 2073*/ F.CODIGO_OBJETO_CUSTO, F.CODIGO_FUNCIONARIO"),
    QStringLiteral("  FROM ORBEX_RH.FUNCIONARIO F"),
    QStringLiteral(" WHERE UPPER(F.USERNAME) = UPPER(:username)"),
};

// The blocking state of a material (:CODIGO_MATERIAL): the newest history
// row's type, or the material's situation when it has no history.
inline const QStringList kMaterialBloqueado{
    QStringLiteral("SELECT H.TIPO FROM ORBEX_MAT.HISTORICO_BLOQUEIO_MATERIAL H"),
    QStringLiteral(" WHERE H.ID_HISTORICO_BLOQUEIO_MATERIAL = (SELECT MAX(H2.ID_HISTORICO_BLOQUEIO_MATERIAL)"),
    QStringLiteral("                                             FROM ORBEX_MAT.HISTORICO_BLOQUEIO_MATERIAL H2"),
    QStringLiteral("                                            WHERE H2.CODIGO_MATERIAL = :CODIGO_MATERIAL)"),
    QStringLiteral("UNION ALL"),
    QStringLiteral("SELECT M.SITUACAO TIPO FROM ORBEX_MAT.MATERIAL M"),
    QStringLiteral(" WHERE M.CODIGO_MATERIAL = :CODIGO_MATERIAL"),
    QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM ORBEX_MAT.HISTORICO_BLOQUEIO_MATERIAL H3 WHERE H3.CODIGO_MATERIAL = :CODIGO_MATERIAL)"),
};

// The attachments of one request, deleted with it.
inline const QStringList kExcluiAnexos{
    QStringLiteral("DELETE /*PRG# 2076*/ FROM orbex_mat.solicitacao_compra_anexos"),
    QStringLiteral(" WHERE ano_solicitacao = :ano_solicitacao"),
    QStringLiteral("   AND numero_solicitacao = :numero_solicitacao"),
};

// UPD_MainTable: the copy of the cost object (CODIGO_OBJETO_CUSTO) is
// always written from CODIGO_OBJETO_CUSTO_ORCAMENTO.
inline const QStringList kInsere{
    QStringLiteral("INSERT /*PRG# 2076*/ INTO ORBEX_MAT.SOLICITACAO_COMPRA"),
    QStringLiteral("  (ANO_SOLICITACAO, NUMERO_SOLICITACAO, CODIGO_OBJETO_CUSTO, CODIGO_MATERIAL, ANO_PROCESSO,"),
    QStringLiteral("   NUMERO_PROCESSO, DATA, QUANTIDADE, PREVISAO_ENTREGA, APROVADO, AUTORIZANTE, MARCA,"),
    QStringLiteral("   CODIGO_USUARIO, TIPO, FORMA, CODIGO_OBJETO_CUSTO_ORCAMENTO, CODIGO_EMPENHO, OBSERVACAO,"),
    QStringLiteral("   CODIGO_FUNCIONARIO, USO_INTERNO, CODIGO_UNIDADE_MEDIDA, CODIGO_EMPRESA, DATA_APROVACAO,"),
    QStringLiteral("   PRIORIDADE, CODIGO_ALMOXARIFADO, SEQUENCIAL_ORDEM_SERVICO)"),
    QStringLiteral("VALUES"),
    QStringLiteral("  (:ANO_SOLICITACAO, :NUMERO_SOLICITACAO, :CODIGO_OBJETO_CUSTO_ORCAMENTO, :CODIGO_MATERIAL, :ANO_PROCESSO,"),
    QStringLiteral("   :NUMERO_PROCESSO, :DATA, :QUANTIDADE, :PREVISAO_ENTREGA, :APROVADO, :AUTORIZANTE, :MARCA,"),
    QStringLiteral("   :CODIGO_USUARIO, :TIPO, :FORMA, :CODIGO_OBJETO_CUSTO_ORCAMENTO, :CODIGO_EMPENHO, :OBSERVACAO,"),
    QStringLiteral("   :CODIGO_FUNCIONARIO, :USO_INTERNO, :CODIGO_UNIDADE_MEDIDA, :CODIGO_EMPRESA, :DATA_APROVACAO,"),
    QStringLiteral("   :PRIORIDADE, :CODIGO_ALMOXARIFADO, :SEQUENCIAL_ORDEM_SERVICO)"),
};

// Finds the row by the key as it was read (:OLD_ANO_SOLICITACAO, :OLD_NUMERO_SOLICITACAO), because
// the SET part writes the key too. If number 15 is changed to 16, the SET value is 16 and the
// WHERE value must stay 15; with 16 in both places the statement would miss the row or change
// another request. The WHERE compares nothing but the key, so each listed column, APROVADO
// included, gets the bound value even when the stored one has changed since the read. As in
// kInsere, :CODIGO_OBJETO_CUSTO_ORCAMENTO feeds two columns, which keeps the copy equal to its
// source.
inline const QStringList kAltera{
    QStringLiteral("UPDATE /*PRG# 2076*/ ORBEX_MAT.SOLICITACAO_COMPRA SET"),
    QStringLiteral("  ANO_SOLICITACAO = :ANO_SOLICITACAO, NUMERO_SOLICITACAO = :NUMERO_SOLICITACAO,"),
    QStringLiteral("  CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO_ORCAMENTO, CODIGO_MATERIAL = :CODIGO_MATERIAL,"),
    QStringLiteral("  ANO_PROCESSO = :ANO_PROCESSO, NUMERO_PROCESSO = :NUMERO_PROCESSO, DATA = :DATA,"),
    QStringLiteral("  QUANTIDADE = :QUANTIDADE, PREVISAO_ENTREGA = :PREVISAO_ENTREGA, APROVADO = :APROVADO,"),
    QStringLiteral("  AUTORIZANTE = :AUTORIZANTE, MARCA = :MARCA, CODIGO_USUARIO = :CODIGO_USUARIO, TIPO = :TIPO,"),
    QStringLiteral("  FORMA = :FORMA, CODIGO_OBJETO_CUSTO_ORCAMENTO = :CODIGO_OBJETO_CUSTO_ORCAMENTO,"),
    QStringLiteral("  CODIGO_EMPENHO = :CODIGO_EMPENHO, OBSERVACAO = :OBSERVACAO,"),
    QStringLiteral("  CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO, USO_INTERNO = :USO_INTERNO,"),
    QStringLiteral("  CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA, CODIGO_EMPRESA = :CODIGO_EMPRESA,"),
    QStringLiteral("  PRIORIDADE = :PRIORIDADE, CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO,"),
    QStringLiteral("  SEQUENCIAL_ORDEM_SERVICO = :SEQUENCIAL_ORDEM_SERVICO"),
    QStringLiteral(" WHERE ANO_SOLICITACAO = :OLD_ANO_SOLICITACAO"),
    QStringLiteral("   AND NUMERO_SOLICITACAO = :OLD_NUMERO_SOLICITACAO"),
};

// Takes the key as it was read, like kAltera, so a key edited but not yet saved does not lead the
// delete to another request. The attachments are not named here: kExcluiAnexos removes them by the
// same year and number, but under parameters without the OLD_ prefix, so a caller that runs both
// has to bind each pair, and to the same request. The statement itself asks nothing about
// approval, purchase or write-off; such a condition has to be tested before it runs. A key that
// matches no row deletes nothing and is no SQL error.
inline const QStringList kExclui{
    QStringLiteral("DELETE /*PRG# 2076*/ FROM ORBEX_MAT.SOLICITACAO_COMPRA"),
    QStringLiteral(" WHERE ANO_SOLICITACAO = :OLD_ANO_SOLICITACAO"),
    QStringLiteral("   AND NUMERO_SOLICITACAO = :OLD_NUMERO_SOLICITACAO"),
};

}  // namespace solicitacao::lista
