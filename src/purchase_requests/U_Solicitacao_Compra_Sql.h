/*
 * Keeps the Oracle SQL of purchase requests as lists of text lines and runs none of it. The lines
 * must be joined with a space or line break, since many have no blank at either end. Parameters
 * are best bound by name, because one name may occur several times, as :CODIGO_EMPRESA does in
 * kMainTable. kChecaA, kContasDoGrupo and kPesquisaObjetoCusto also serve as bases: the inline
 * functions copy them and append or wrap lines, so a change to a base reaches its variants.
 * Statements that test USER depend on the connected database user as well as on their parameters.
 */
#pragma once
// The statements of purchase requests: the list window's dataset and its
// update statements, the lookups of the save checks and the accounting
// classification, one source for the windows, the rule functions and the
// tests that prepare them. Every value a user typed reaches a statement as a
// bound parameter, never as text of the statement.
#include <QStringList>

namespace solicitacao::sql {

// ---- List window (TF_Solicitacao_Compra_Usuario) -------------------------

// MainTable: the requests of a company (0 = all), period and situations.
// :CODIGO_EMPRESA, :AGUARDANDO, :APROVADA, :NAO_APROVADA, :EM_COMPRA,
// :COMPRADA, :BAIXADA ("S"/"N"), :UTILIZA_BAIXA (0/1), :DATA_INICIAL,
// :DATA_FINAL (whole days: the last one counts to its end).
inline const QStringList kMainTable{
    QStringLiteral("SELECT T.* FROM ("),
    QStringLiteral("SELECT /*PRG# 2076*/ S.*, EMP.RAZAO_SOCIAL, OC.descricao DESC_OBJETO_CUSTO_ORCAMENTO,"),
    QStringLiteral("       E.DESCRICAO DESCRICAO_EMPENHO, FUNC.NOME NOME_FUNCIONARIO, ALM.NOME NOME_ALMOXARIFADO"),
    QStringLiteral("  FROM ORBEX_MAT.V_SOLICITACAO_COMPRA_USUARIO S"),
    QStringLiteral("       LEFT JOIN ORBEX_FIS.EMPRESA EMP ON S.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA"),
    QStringLiteral("       LEFT JOIN ORBEX_GER.OBJETO_CUSTO OC ON S.CODIGO_OBJETO_CUSTO_ORCAMENTO = OC.codigo_objeto_custo"),
    QStringLiteral("       LEFT JOIN ORBEX_GER.EMPENHO E ON S.codigo_empenho = E.codigo_empenho"),
    QStringLiteral("       LEFT JOIN ORBEX_RH.FUNCIONARIO FUNC ON S.CODIGO_FUNCIONARIO = FUNC.CODIGO_FUNCIONARIO"),
    QStringLiteral("       LEFT JOIN ORBEX_MAT.ALMOXARIFADO ALM ON S.CODIGO_ALMOXARIFADO = ALM.CODIGO_ALMOXARIFADO"),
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

// Q_Empresa: the companies the user may work in, and 0 "<Todos>".
inline const QStringList kEmpresas{
    QStringLiteral("select /*PRG# 2076*/ * from("),
    QStringLiteral("select codigo_empresa, '('||to_char(codigo_empresa,'09')||') '||razao_social razao_social"),
    QStringLiteral("from orbex_fis.empresa"),
    QStringLiteral("where orbex.permissao_empresa(empresa.codigo_empresa) = 1"),
    QStringLiteral("union all"),
    QStringLiteral("select 0, '<Todos>' from dual"),
    QStringLiteral(")order by razao_social"),
};

// Q_Funcionario: the employee of a database user (:username, compared
// case-insensitively).
inline const QStringList kFuncionario{
    QStringLiteral("SELECT /*PRG# 2073*/ CODIGO_OBJETO_CUSTO, CODIGO_FUNCIONARIO FROM ORBEX_RH.Funcionario"),
    QStringLiteral(" WHERE UPPER(USERNAME) = UPPER(:username)"),
};

// Q_Numero_Solicitacao: the next request number.
inline const QStringList kNumeroSolicitacao{
    QStringLiteral("SELECT ORBEX_MAT.SQ_SOLICITACAO_COMPRA.NEXTVAL NUMERO FROM DUAL"),
};

// UPD_MainTable: insert, update (by the old key) and delete.
inline const QStringList kInsere{
    QStringLiteral("insert into /*PRG# 2076*/ ORBEX_MAT.SOLICITACAO_COMPRA"),
    QStringLiteral("  (ANO_SOLICITACAO, NUMERO_SOLICITACAO, CODIGO_OBJETO_CUSTO, CODIGO_MATERIAL, ANO_PROCESSO, NUMERO_PROCESSO, DATA, QUANTIDADE, PREVISAO_ENTREGA, APROVADO, AUTORIZANTE, MARCA, CODIGO_USUARIO, TIPO, FORMA, CODIGO_OBJETO_CUSTO_ORCAMENTO, CODIGO_EMPENHO, OBSERVACAO, CODIGO_FUNCIONARIO, USO_INTERNO, CODIGO_UNIDADE_MEDIDA, CODIGO_EMPRESA, DATA_APROVACAO, PRIORIDADE, CODIGO_ALMOXARIFADO, SEQUENCIAL_ORDEM_SERVICO)"),
    QStringLiteral("values"),
    QStringLiteral("  (:ANO_SOLICITACAO, :NUMERO_SOLICITACAO, :CODIGO_OBJETO_CUSTO, :CODIGO_MATERIAL, :ANO_PROCESSO, :NUMERO_PROCESSO, :DATA, :QUANTIDADE, :PREVISAO_ENTREGA, :APROVADO, :AUTORIZANTE, :MARCA, :CODIGO_USUARIO, :TIPO, :FORMA, :CODIGO_OBJETO_CUSTO_ORCAMENTO, :CODIGO_EMPENHO, :OBSERVACAO, :CODIGO_FUNCIONARIO, :USO_INTERNO, :CODIGO_UNIDADE_MEDIDA, :CODIGO_EMPRESA, :DATA_APROVACAO, :PRIORIDADE, :CODIGO_ALMOXARIFADO, :SEQUENCIAL_ORDEM_SERVICO)"),
};
// The WHERE finds the row by the key it was read with, while SET writes the current key, so a
// request can be renumbered: for 2024/15 changed to 2024/16, the OLD_ parameters carry 2024 and
// 15, the plain ones 2024 and 16. New values under the OLD_ names would match no row, or another
// request. The SET list holds the columns kInsere writes except DATA_APROVACAO, which this
// statement leaves as stored. Each listed column is overwritten, so an unchanged field still has
// to be bound with its present value. A key that matches nothing updates zero rows without an SQL
// error.
inline const QStringList kAltera{
    QStringLiteral("update /*PRG# 2076*/ ORBEX_MAT.SOLICITACAO_COMPRA"),
    QStringLiteral("set ANO_SOLICITACAO = :ANO_SOLICITACAO,"),
    QStringLiteral("    NUMERO_SOLICITACAO = :NUMERO_SOLICITACAO,"),
    QStringLiteral("    CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO,"),
    QStringLiteral("    CODIGO_MATERIAL = :CODIGO_MATERIAL,"),
    QStringLiteral("    ANO_PROCESSO = :ANO_PROCESSO,"),
    QStringLiteral("    NUMERO_PROCESSO = :NUMERO_PROCESSO,"),
    QStringLiteral("    DATA = :DATA,"),
    QStringLiteral("    QUANTIDADE = :QUANTIDADE,"),
    QStringLiteral("    PREVISAO_ENTREGA = :PREVISAO_ENTREGA,"),
    QStringLiteral("    APROVADO = :APROVADO,"),
    QStringLiteral("    AUTORIZANTE = :AUTORIZANTE,"),
    QStringLiteral("    MARCA = :MARCA,"),
    QStringLiteral("    CODIGO_USUARIO = :CODIGO_USUARIO,"),
    QStringLiteral("    TIPO = :TIPO,"),
    QStringLiteral("    FORMA = :FORMA,"),
    QStringLiteral("    CODIGO_OBJETO_CUSTO_ORCAMENTO = :CODIGO_OBJETO_CUSTO_ORCAMENTO,"),
    QStringLiteral("    CODIGO_EMPENHO = :CODIGO_EMPENHO,"),
    QStringLiteral("    OBSERVACAO = :OBSERVACAO,"),
    QStringLiteral("    CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO,"),
    QStringLiteral("    USO_INTERNO = :USO_INTERNO,"),
    QStringLiteral("    CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA,"),
    QStringLiteral("    CODIGO_EMPRESA = :CODIGO_EMPRESA,"),
    QStringLiteral("    PRIORIDADE = :PRIORIDADE,"),
    QStringLiteral("    CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO,"),
    QStringLiteral("    SEQUENCIAL_ORDEM_SERVICO = :SEQUENCIAL_ORDEM_SERVICO"),
    QStringLiteral("where ANO_SOLICITACAO = :OLD_ANO_SOLICITACAO"),
    QStringLiteral("  and NUMERO_SOLICITACAO = :OLD_NUMERO_SOLICITACAO"),
};
// Takes the same OLD_ key as kAltera, so a request whose number was edited but not yet saved is
// still found under its stored number. Only the key is compared: changes saved to other columns
// since the row was read do not stop the delete, and a row already gone gives zero affected rows,
// not an SQL error. kExcluiAnexos names its parameters without the OLD_ prefix, so the two
// statements are bound separately but need the same stored key. Running both in one transaction
// keeps a failure of one from leaving the other's deletion behind.
inline const QStringList kExclui{
    QStringLiteral("delete /*PRG# 2076*/ from ORBEX_MAT.SOLICITACAO_COMPRA"),
    QStringLiteral("where ANO_SOLICITACAO = :OLD_ANO_SOLICITACAO"),
    QStringLiteral("  and NUMERO_SOLICITACAO = :OLD_NUMERO_SOLICITACAO"),
};

// The attachments of a request, deleted with it (:ano_solicitacao,
// :numero_solicitacao).
inline const QStringList kExcluiAnexos{
    QStringLiteral("delete from orbex_mat.solicitacao_compra_anexos"),
    QStringLiteral(" where ano_solicitacao = :ano_solicitacao and numero_solicitacao = :numero_solicitacao"),
};

// Material_Bloqueado: TIPO of the newest blocking history row, or the
// material's SITUACAO when it has no history (:CODIGO_MATERIAL).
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

// ---- Save checks (MainTableBeforePost) ----------------------------------

// A: the material stocked in a visible warehouse, in an active group the
// user may request purchases of (:COD_MATERIAL). A type 1 request adds
// kChecaASoEstoque; then kChecaANoAlmoxarifado (:codigo_almoxarifado) and
// kChecaAOrdem always follow.
inline const QStringList kChecaA{
    QStringLiteral("SELECT /*PRG# 2076*/ DISTINCT M.codigo_familia, M.codigo_grupo, M.codigo_material, M.codigo_almoxarifado,"),
    QStringLiteral("       nvl(M.aplicacao_direta,0)aplicacao_direta, M.tipo_material, M.NOME"),
    QStringLiteral("  FROM ORBEX_MAT.ESTOQUE E"),
    QStringLiteral("       LEFT JOIN ORBEX_MAT.ENDERECO_ALMOXARIFADO EA ON E.ID_ENDERECO_ALMOXARIFADO = EA.ID_ENDERECO_ALMOXARIFADO,"),
    QStringLiteral("       ORBEX_MAT.V_ALMOXARIFADO A, ORBEX_MAT.GRUPO_USUARIO U"),
    QStringLiteral("       LEFT JOIN ORBEX_MAT.GRUPO G ON G.CODIGO_GRUPO = U.CODIGO_GRUPO,"),
    QStringLiteral("       ORBEX_MAT.MATERIAL M"),
    QStringLiteral(" WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO"),
    QStringLiteral("   AND E.CODIGO_MATERIAL = M.CODIGO_MATERIAL"),
    QStringLiteral("   AND M.CODIGO_FAMILIA = G.CODIGO_FAMILIA"),
    QStringLiteral("   AND M.CODIGO_GRUPO = G.CODIGO_GRUPO"),
    QStringLiteral("   AND M.CODIGO_GRUPO = U.CODIGO_GRUPO"),
    QStringLiteral("   AND U.CODIGO_FAMILIA = G.CODIGO_FAMILIA"),
    QStringLiteral("   AND M.CODIGO_MATERIAL = :COD_MATERIAL"),
    QStringLiteral("   AND U.USUARIO = TRIM(USER)"),
    QStringLiteral("   AND G.ATIVO = 1"),
    QStringLiteral("   AND U.SOLICITA_COMPRA = 1"),
};
// NVL makes a null count as 0, so materials with null or 0 pass and one with 1 is dropped; a plain
// comparison would drop the null ones too. kChecaA selects the same expression, so a row that
// passes shows aplicacao_direta as 0. kChecaT returns the column without this default, so code
// that reads both must expect null from that one. The fragment begins with AND and uses the alias
// M, so it fits only behind a WHERE clause in a statement that defines M. It brings no parameter
// of its own.
inline const QString kChecaASoEstoque = QStringLiteral(" AND nvl(M.APLICACAO_DIRETA,0) = 0");
// The test is on E, the stock record, not on M.codigo_almoxarifado, which kChecaA merely returns.
// A material whose own column says warehouse 1 but which has a stock record in 3 is found when 3
// is bound, and the row still shows 1. The quantity in stock is not looked at; the record's
// existence is enough. A null parameter matches nothing, because a comparison with null is never
// true in SQL. kChecaA also joins E to V_ALMOXARIFADO, so a warehouse absent from that view gives
// no row either.
inline const QString kChecaANoAlmoxarifado = QStringLiteral(" AND E.CODIGO_ALMOXARIFADO = :codigo_almoxarifado");
// Has to be the last fragment, because a condition placed after ORDER BY is a syntax error. Oracle
// also requires the sort column of a SELECT DISTINCT to be in the select list; M.NOME is there in
// kChecaA, and taking it out of that list would make the whole statement fail.
inline const QString kChecaAOrdem = QStringLiteral(" ORDER BY M.NOME ");

// Statement A as run for a request of type 1 (stock) or another type.
inline QStringList checaA(bool tipoEstoque) {
    // Works on a copy, so the appended lines stay out of the shared kChecaA and each call starts
    // from the same base. That base stops inside its WHERE clause, which is why further AND lines
    // can follow directly. Its columns all come from M, so DISTINCT folds several stock records of
    // one material, such as two addresses in the same warehouse, into one row. The user is not a
    // parameter: TRIM(USER) is the connected database user, so the same call can give different
    // rows on another connection.
    QStringList s = kChecaA;
    // Types other than stock skip this line, so for them a material passes with aplicacao_direta
    // 0, 1 or null. Since the fragment has no parameter, both variants take the same two,
    // :COD_MATERIAL and :codigo_almoxarifado, and the caller can bind them without looking at the
    // type.
    if (tipoEstoque) s << kChecaASoEstoque;
    // Added for both variants, so :codigo_almoxarifado must be bound even when the request is not
    // for stock. The condition goes before the sort, since it still belongs to the WHERE clause.
    s << kChecaANoAlmoxarifado << kChecaAOrdem;
    // The list has 20 lines for a stock request, the 17 of kChecaA plus three, and 19 for another
    // type. An empty result does not tell which condition failed: stock record, warehouse, group,
    // permission or kind. The narrower statements separate these cases: kChecaS looks only for the
    // stock record, kChecaB keeps the user's permission but returns grupo_ativo instead of
    // filtering on it, and kChecaK requires an active group without asking about the user.
    return s;
}

// W: the warehouse belongs to the company (:CODIGO_EMPRESA, :CODIGO_ALMOXARIFADO).
inline const QStringList kChecaW{
    QStringLiteral("SELECT 1"),
    QStringLiteral("  FROM ORBEX_MAT.V_ALMOXARIFADO A"),
    QStringLiteral(" WHERE A.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
    QStringLiteral("   AND A.CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO"),
};

// B: the material in a group the user may request purchases of, with the
// names of its family and group (:CODIGO_MATERIAL).
inline const QStringList kChecaB{
    QStringLiteral("SELECT /*PRG# 2076*/ m.nome nome_material, m.codigo_familia, f.nome familia, m.codigo_grupo, g.nome grupo, g.ativo grupo_ativo"),
    QStringLiteral("  FROM ORBEX_MAT.FAMILIA F, ORBEX_MAT.GRUPO G, ORBEX_MAT.MATERIAL M, ORBEX_MAT.GRUPO_USUARIO U"),
    QStringLiteral(" WHERE F.CODIGO_FAMILIA = M.CODIGO_FAMILIA"),
    QStringLiteral("   AND G.CODIGO_FAMILIA = M.CODIGO_FAMILIA"),
    QStringLiteral("   AND G.CODIGO_GRUPO = M.CODIGO_GRUPO"),
    QStringLiteral("   AND G.CODIGO_GRUPO = U.CODIGO_GRUPO"),
    QStringLiteral("   AND M.CODIGO_FAMILIA = U.CODIGO_FAMILIA"),
    QStringLiteral("   AND U.USUARIO = TRIM(USER)"),
    QStringLiteral("   AND U.SOLICITA_COMPRA = 1"),
    QStringLiteral("   AND M.CODIGO_MATERIAL = :CODIGO_MATERIAL"),
};

// T: the material's kind (aplicacao_direta without a null default) (:material).
inline const QStringList kChecaT{
    QStringLiteral("SELECT codigo_familia, codigo_grupo, codigo_material, aplicacao_direta, tipo_material"),
    QStringLiteral("  FROM ORBEX_MAT.Material WHERE codigo_material = :material"),
};

// U: the material's default purchase unit (:material).
inline const QStringList kChecaU{
    QStringLiteral("SELECT /*PRG# 2076*/ unidade_medida_conversao unidade_medida FROM ORBEX_MAT.Conversao_Unidade"),
    QStringLiteral("WHERE (codigo_material = :material"),
    QStringLiteral("  AND  unidade_default = 1)"),
};

// C: the server date and the identification's purchase flags (:material).
inline const QStringList kChecaC{
    QStringLiteral("SELECT /*PRG# 2076*/ SYSDATE Data_Aprovacao,NVL(I.CONFIRMA,0) CONFIRMA_COMPRA, NVL(I.COMPRA,0) EFETUA_COMPRA, M.Data_visto FROM ORBEX_MAT.Material M, ORBEX_MAT.Identificacao I, DUAL"),
    QStringLiteral("WHERE (I.Codigo_Identificacao = M.Codigo_Identificacao)"),
    QStringLiteral("  AND (M.Codigo_Material=:material)"),
};

// K: family and group of the material when its group is active (:CODIGO_MATERIAL).
inline const QStringList kChecaK{
    QStringLiteral("SELECT /*PRG# 2076*/ m.codigo_familia, f.nome familia, m.codigo_grupo, g.nome grupo"),
    QStringLiteral("  FROM ORBEX_MAT.FAMILIA F, ORBEX_MAT.GRUPO G, ORBEX_MAT.MATERIAL M"),
    QStringLiteral(" WHERE F.CODIGO_FAMILIA = M.CODIGO_FAMILIA"),
    QStringLiteral("   AND G.CODIGO_FAMILIA = M.CODIGO_FAMILIA"),
    QStringLiteral("   AND G.CODIGO_GRUPO = M.CODIGO_GRUPO"),
    QStringLiteral("   AND G.ATIVO = 1"),
    QStringLiteral("   AND M.CODIGO_MATERIAL = :CODIGO_MATERIAL"),
};

// R: the stored approval state (:ano_solicitacao, :numero_solicitacao).
inline const QStringList kChecaR{
    QStringLiteral("select s.aprovado"),
    QStringLiteral("  from orbex_mat.solicitacao_compra s"),
    QStringLiteral(" where s.ano_solicitacao = :ano_solicitacao"),
    QStringLiteral("   and s.numero_solicitacao = :numero_solicitacao"),
};

// D: whether the account of a commitment needs a cost object
// (:codigo_empenho, :codigo_empresa).
inline const QStringList kChecaD{
    QStringLiteral("SELECT /*PRG# 2076*/ cc.possui_centro_custo"),
    QStringLiteral("  FROM orbex_ger.empenho e, orbex_fis.conta_contabil cc"),
    QStringLiteral(" WHERE e.codigo_empenho = cc.conta and e.codigo_empenho = :codigo_empenho"),
    QStringLiteral("   AND ((cc.codigo_empresa = :codigo_empresa) OR"),
    QStringLiteral("        (       codigo_empresa in (select e.codigo_empresa"),
    QStringLiteral("                                     FROM orbex_fis.filial e"),
    QStringLiteral("                                     WHERE e.codigo_empresa_filial = :codigo_empresa)))"),
    QStringLiteral("   AND orbex_fis.pkg_conta_contabil.possui_filhos(cc.codigo_conta_contabil) = 0"),
};

// E: the user may use the cost object (:Codigo_Objeto_Custo, :username).
inline const QStringList kChecaE{
    QStringLiteral("SELECT /*PRG# 2076*/ O.Codigo_Objeto_Custo"),
    QStringLiteral("  FROM ORBEX_GER.Objeto_Custo_Funcionario O, ORBEX_RH.Funcionario F"),
    QStringLiteral(" WHERE F.Codigo_Funcionario = O.Codigo_Funcionario"),
    QStringLiteral("   AND O.Codigo_Objeto_Custo = :Codigo_Objeto_Custo"),
    QStringLiteral("   AND UPPER(F.UserName) = UPPER(:username)"),
    QStringLiteral("UNION ALL"),
    QStringLiteral("SELECT U.codigo_objeto_custo FROM ORBEX_RH.Funcionario U"),
    QStringLiteral(" WHERE UPPER(U.username) = UPPER(:username)"),
    QStringLiteral("   AND U.Codigo_Objeto_Custo = :Codigo_Objeto_Custo"),
};

// F: the cost object is an active one linked to the account
// (:codigo_conta_contabil, :codigo_objeto_custo).
inline const QStringList kChecaF{
    QStringLiteral("SELECT /*PRG# 2076*/ O.CODIGO_OBJETO_CUSTO \"Objeto Custo\", O.DESCRICAO \"Descrição\" FROM ORBEX_GER.OBJETO_CUSTO O WHERE O.ATIVO = 1"),
    QStringLiteral("   AND EXISTS (SELECT 1 FROM orbex_fis.conta_contabil_objeto_custo co WHERE co.codigo_objeto_custo = o.codigo_objeto_custo"),
    QStringLiteral("                  AND co.codigo_conta_contabil = :codigo_conta_contabil)"),
    QStringLiteral("   AND O.codigo_objeto_custo = :codigo_objeto_custo"),
};

// G: an active financial commitment that is an analytic account of the
// company or its branches (:CODIGO_EMPRESA, :CODIGO_EMPENHO).
inline const QStringList kChecaG{
    QStringLiteral(" SELECT /*PRG #2076*/ E.CODIGO_EMPENHO"),
    QStringLiteral("   FROM ORBEX_GER.EMPENHO E, ORBEX_FIS.CONTA_CONTABIL CC"),
    QStringLiteral("  WHERE E.ATIVO                   = 1"),
    QStringLiteral("    AND E.TIPO_EMPENHO_FINANCEIRO = 1"),
    QStringLiteral("    AND E.CODIGO_EMPENHO = CC.CONTA"),
    QStringLiteral("    AND ((CC.CODIGO_EMPRESA = :CODIGO_EMPRESA) OR"),
    QStringLiteral("           (       CODIGO_EMPRESA IN (SELECT E.CODIGO_EMPRESA"),
    QStringLiteral("                                        FROM ORBEX_FIS.FILIAL E"),
    QStringLiteral("                                       WHERE E.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA)))"),
    QStringLiteral("       AND ORBEX_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0"),
    QStringLiteral("    AND E.CODIGO_EMPENHO = :CODIGO_EMPENHO"),
};

// H: the account of the material's group, by the group (utiliza_grupo_contas
// 0) or by the group's stock account of the company (1)
// (:codigo_material, :codigo_empresa).
inline const QStringList kChecaH{
    QStringLiteral(" SELECT /*PRG# 2076*/ g.conta_contabil codigo_conta_contabil"),
    QStringLiteral("   FROM orbex.config_orbex c,"),
    QStringLiteral("        orbex_mat.grupo g,"),
    QStringLiteral("        orbex_mat.material m"),
    QStringLiteral("  WHERE m.codigo_familia = g.codigo_familia"),
    QStringLiteral("    AND m.codigo_grupo   = g.codigo_grupo"),
    QStringLiteral("    AND m.codigo_material = :codigo_material"),
    QStringLiteral("    AND c.utiliza_grupo_contas = 0"),
    QStringLiteral(" UNION ALL"),
    QStringLiteral(" SELECT /*PRG# 2076*/ cc.conta codigo_conta_contabil"),
    QStringLiteral("   FROM orbex.config_orbex c,"),
    QStringLiteral("        orbex_mat.grupo_conta_contabil gc,"),
    QStringLiteral("        orbex_fis.conta_contabil cc,"),
    QStringLiteral("        orbex_mat.material m"),
    QStringLiteral("  WHERE m.codigo_familia = gc.codigo_familia"),
    QStringLiteral("    AND m.codigo_grupo   = gc.codigo_grupo"),
    QStringLiteral("    AND gc.conta_estoque = cc.codigo_conta_contabil"),
    QStringLiteral("    AND m.codigo_material = :codigo_material"),
    QStringLiteral("    AND ( (gc.codigo_empresa = :codigo_empresa) OR (:codigo_empresa IN (SELECT codigo_empresa_filial"),
    QStringLiteral("                                                                         FROM orbex_fis.filial"),
    QStringLiteral("                                                                        WHERE codigo_empresa = gc.codigo_empresa"),
    QStringLiteral("                                                                      )"),
    QStringLiteral("                                                 )"),
    QStringLiteral("      )"),
    QStringLiteral("  AND c.utiliza_grupo_contas = 1"),
};

// O: the warehouse's cost object (:codigo_almoxarifado).
inline const QStringList kChecaO{
    QStringLiteral(" SELECT /*PRG# 2076*/ codigo_objeto_custo"),
    QStringLiteral("  FROM orbex_mat.v_almoxarifado"),
    QStringLiteral(" WHERE codigo_almoxarifado = :codigo_almoxarifado"),
};

// S: the warehouse holds a stock record of the material
// (:CODIGO_ALMOXARIFADO, :CODIGO_MATERIAL).
inline const QStringList kChecaS{
    QStringLiteral(" SELECT 1 FROM ORBEX_MAT.ESTOQUE E WHERE E.CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO AND E.CODIGO_MATERIAL = :CODIGO_MATERIAL"),
};

// ---- Accounting classification ------------------------------------------

// Q_Checagem: how many commitments are configured for a group (:familia, :grupo).
inline const QStringList kChecagem{
    QStringLiteral("SELECT COUNT(1) CONTADOR FROM ORBEX_MAT.GRUPO_OBJETO_EMPENHO"),
    QStringLiteral(" WHERE CODIGO_FAMILIA = :familia AND CODIGO_GRUPO = :grupo"),
};
// Q_Checagem2: the group's own commitment (:familia, :grupo).
inline const QStringList kChecagem2{
    QStringLiteral("SELECT CODIGO_EMPENHO, COUNT(1) OVER() CONTADOR FROM ORBEX_MAT.GRUPO"),
    QStringLiteral(" WHERE CODIGO_FAMILIA = :familia AND CODIGO_GRUPO = :grupo"),
};
// Q_Checagem3: a commitment configured for the group, with its cost object
// (:familia, :grupo, :empenho).
inline const QStringList kChecagem3{
    QStringLiteral("SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO FROM ORBEX_MAT.GRUPO_OBJETO_EMPENHO"),
    QStringLiteral(" WHERE CODIGO_FAMILIA = :familia AND CODIGO_GRUPO = :grupo AND CODIGO_EMPENHO = :empenho"),
};

// Q_ContaContabil: the cost-object rules of a commitment's account in a
// company (:codigo_empenho, :codigo_empresa).
inline const QStringList kContaContabil{
    QStringLiteral("SELECT /*PRG #1598*/ Tmp.*,"),
    QStringLiteral("       o.descricao"),
    QStringLiteral(" FROM("),
    QStringLiteral("SELECT e.codigo_empenho,"),
    QStringLiteral("       c.possui_centro_custo,"),
    QStringLiteral("       (SELECT COUNT(1) FROM orbex_fis.conta_contabil_objeto_custo co"),
    QStringLiteral("         WHERE co.codigo_conta_contabil = c.codigo_conta_contabil) possui_objeto_custo,"),
    QStringLiteral("       decode((SELECT COUNT(1) FROM orbex_fis.conta_contabil_objeto_custo co"),
    QStringLiteral("                WHERE co.codigo_conta_contabil = c.codigo_conta_contabil),1,"),
    QStringLiteral("              (SELECT co.codigo_objeto_custo FROM orbex_fis.conta_contabil_objeto_custo co"),
    QStringLiteral("                WHERE co.codigo_conta_contabil = c.codigo_conta_contabil),NULL) codigo_objeto_custo,"),
    QStringLiteral("       c.codigo_conta_contabil,"),
    QStringLiteral("       c.conta"),
    QStringLiteral("  FROM orbex_ger.empenho e,"),
    QStringLiteral("       orbex_fis.conta_contabil c"),
    QStringLiteral(" WHERE e.codigo_empenho = c.conta"),
    QStringLiteral("   and e.codigo_empenho = :codigo_empenho"),
    QStringLiteral("   AND ((c.codigo_empresa = :codigo_empresa) OR"),
    QStringLiteral("               (codigo_empresa IN (SELECT e.codigo_empresa"),
    QStringLiteral("                                     FROM orbex_fis.filial e"),
    QStringLiteral("                                    WHERE e.codigo_empresa_filial = :codigo_empresa))))tmp"),
    QStringLiteral(" LEFT JOIN orbex_ger.objeto_custo o ON tmp.codigo_objeto_custo = o.codigo_objeto_custo"),
};

// Q_Verifica_conta_contabil without its last line: the accounts a group may
// use in a company (:CODIGO_EMPRESA, :CODIGO_GRUPO, :CODIGO_FAMILIA); "0"
// rows when the group has no configured commitment that is an account of
// the company, else its configured ones as "1" rows.
inline const QStringList kContasDoGrupo{
    QStringLiteral("SELECT * FROM ("),
    QStringLiteral("SELECT X.*"),
    QStringLiteral("      ,'0' mensagem"),
    QStringLiteral("  FROM ("),
    QStringLiteral("        SELECT S.*"),
    QStringLiteral("          FROM ("),
    QStringLiteral("                SELECT DESCRICAO \"DESCRIÇÃO\", CODIGO_EMPENHO \"CÓDIGO\" FROM ORBEX_GER.EMPENHO"),
    QStringLiteral("                 WHERE ATIVO = 1 AND TIPO_EMPENHO_FINANCEIRO = 1"),
    QStringLiteral("               )S"),
    QStringLiteral("                 ,ORBEX_FIS.CONTA_CONTABIL CC"),
    QStringLiteral("                 WHERE S.\"CÓDIGO\" = CC.CONTA"),
    QStringLiteral("                   AND ((CC.CODIGO_EMPRESA = :CODIGO_EMPRESA) OR"),
    QStringLiteral("                        (CODIGO_EMPRESA IN (SELECT E.CODIGO_EMPRESA"),
    QStringLiteral("                                              FROM ORBEX_FIS.FILIAL E"),
    QStringLiteral("                                             WHERE E.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA)))"),
    QStringLiteral("                   AND ORBEX_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0"),
    QStringLiteral("       )X"),
    QStringLiteral(" WHERE NOT EXISTS (SELECT EX.*"),
    QStringLiteral("                     FROM ("),
    QStringLiteral("                           SELECT  G.CODIGO_EMPENHO"),
    QStringLiteral("                                  ,E.DESCRICAO DESCRICAO_EMPENHO"),
    QStringLiteral("                                  ,G.CODIGO_GRUPO"),
    QStringLiteral("                                  ,G.CODIGO_FAMILIA"),
    QStringLiteral("                             FROM  ORBEX_MAT.GRUPO_OBJETO_EMPENHO G"),
    QStringLiteral("                                   LEFT JOIN ORBEX_GER.OBJETO_CUSTO O ON (G.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO)"),
    QStringLiteral("                                  ,ORBEX_GER.EMPENHO E"),
    QStringLiteral("                            WHERE  (G.CODIGO_EMPENHO      = E.CODIGO_EMPENHO)"),
    QStringLiteral("                              AND  G.CODIGO_GRUPO         = :CODIGO_GRUPO"),
    QStringLiteral("                              AND  G.CODIGO_FAMILIA       = :CODIGO_FAMILIA"),
    QStringLiteral("                        UNION ALL"),
    QStringLiteral("                           SELECT  G.CODIGO_EMPENHO"),
    QStringLiteral("                                  ,E.DESCRICAO"),
    QStringLiteral("                                  ,G.CODIGO_GRUPO"),
    QStringLiteral("                                  ,G.CODIGO_FAMILIA"),
    QStringLiteral("                             FROM  ORBEX_MAT.GRUPO G"),
    QStringLiteral("                                  ,ORBEX_MAT.FAMILIA F"),
    QStringLiteral("                                  ,ORBEX_GER.EMPENHO E"),
    QStringLiteral("                            WHERE  G.CODIGO_FAMILIA = F.CODIGO_FAMILIA"),
    QStringLiteral("                              AND  G.CODIGO_EMPENHO = E.CODIGO_EMPENHO"),
    QStringLiteral("                              AND  G.CODIGO_GRUPO   = :CODIGO_GRUPO"),
    QStringLiteral("                              AND  G.CODIGO_FAMILIA = :CODIGO_FAMILIA"),
    QStringLiteral("                          )EX"),
    QStringLiteral("                            ,ORBEX_FIS.CONTA_CONTABIL CC"),
    QStringLiteral("                    WHERE  EX.CODIGO_EMPENHO = CC.CONTA"),
    QStringLiteral("                      AND  ((CC.CODIGO_EMPRESA = :CODIGO_EMPRESA) OR"),
    QStringLiteral("                            (CODIGO_EMPRESA IN (SELECT E.CODIGO_EMPRESA"),
    QStringLiteral("                                                  FROM ORBEX_FIS.FILIAL E"),
    QStringLiteral("                                                 WHERE E.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA)))"),
    QStringLiteral("                      AND  ORBEX_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0"),
    QStringLiteral("                    )"),
    QStringLiteral("UNION ALL"),
    QStringLiteral("SELECT X2.*"),
    QStringLiteral("      ,'1' mensagem"),
    QStringLiteral("  FROM ("),
    QStringLiteral("        SELECT  DESCRICAO_EMPENHO"),
    QStringLiteral("               ,CODIGO_EMPENHO"),
    QStringLiteral("          FROM ("),
    QStringLiteral("                SELECT  G.CODIGO_EMPENHO"),
    QStringLiteral("                       ,E.DESCRICAO DESCRICAO_EMPENHO"),
    QStringLiteral("                       ,G.CODIGO_GRUPO"),
    QStringLiteral("                       ,G.CODIGO_FAMILIA"),
    QStringLiteral("                  FROM  ORBEX_MAT.GRUPO_OBJETO_EMPENHO G"),
    QStringLiteral("                        LEFT JOIN ORBEX_GER.OBJETO_CUSTO O ON (G.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO)"),
    QStringLiteral("                       ,ORBEX_GER.EMPENHO E"),
    QStringLiteral("                 WHERE  (G.CODIGO_EMPENHO      = E.CODIGO_EMPENHO)"),
    QStringLiteral("                   AND  G.CODIGO_GRUPO         = :CODIGO_GRUPO"),
    QStringLiteral("                   AND  G.CODIGO_FAMILIA       = :CODIGO_FAMILIA"),
    QStringLiteral("             UNION ALL"),
    QStringLiteral("                SELECT  G.CODIGO_EMPENHO"),
    QStringLiteral("                       ,E.DESCRICAO"),
    QStringLiteral("                       ,G.CODIGO_GRUPO"),
    QStringLiteral("                       ,G.CODIGO_FAMILIA"),
    QStringLiteral("                  FROM  ORBEX_MAT.GRUPO G"),
    QStringLiteral("                       ,ORBEX_MAT.FAMILIA F"),
    QStringLiteral("                       ,ORBEX_GER.EMPENHO E"),
    QStringLiteral("                 WHERE  G.CODIGO_FAMILIA       = F.CODIGO_FAMILIA"),
    QStringLiteral("                   AND  G.CODIGO_EMPENHO       = E.CODIGO_EMPENHO"),
    QStringLiteral("                   AND  G.CODIGO_GRUPO         = :CODIGO_GRUPO"),
    QStringLiteral("                   AND  G.CODIGO_FAMILIA       = :CODIGO_FAMILIA"),
    QStringLiteral("               )"),
    QStringLiteral("       )X2"),
    QStringLiteral("          ,ORBEX_FIS.CONTA_CONTABIL CC"),
    QStringLiteral("    WHERE  X2.CODIGO_EMPENHO = CC.CONTA"),
    QStringLiteral("      AND  ((CC.CODIGO_EMPRESA = :CODIGO_EMPRESA) OR"),
    QStringLiteral("            (CODIGO_EMPRESA IN (SELECT E.CODIGO_EMPRESA"),
    QStringLiteral("                                  FROM ORBEX_FIS.FILIAL E"),
    QStringLiteral("                                 WHERE E.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA )))"),
    QStringLiteral("      AND  ORBEX_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0"),
    QStringLiteral(")"),
};
// The last line of Q_Verifica_conta_contabil: one code (:CODIGO_EMPENHO).
inline const QString kContasDoGrupoUltimaLinha = QStringLiteral("WHERE CÓDIGO = :CODIGO_EMPENHO");
// Q_Verifica_conta_contabil with its last line.
inline QStringList verificaContaContabil() { return QStringList(kContasDoGrupo) << kContasDoGrupoUltimaLinha; }

// VerificaPermissaoEmpenho (:username, case-insensitive).
inline const QStringList kPermissaoEmpenho{
    QStringLiteral("SELECT f.alterar_empenho_solicit_compra \"Empenho\" FROM orbex_rh.funcionario f"),
    QStringLiteral(" WHERE UPPER(f.username) = UPPER(:username)"),
};
// The commitment typed in the commitment field (:empenho).
inline const QStringList kEmpenho{
    QStringLiteral("SELECT Codigo_Empenho, ativo, descricao FROM ORBEX_GER.Empenho WHERE Codigo_Empenho = :empenho"),
};
// The cost object typed in the cost-object field (:objeto).
inline const QStringList kObjetoCusto{
    QStringLiteral("SELECT Codigo_Objeto_Custo, ativo, descricao FROM ORBEX_GER.Objeto_Custo WHERE Codigo_Objeto_Custo = :objeto"),
};
// Family and group of a material (:material).
inline const QStringList kGrupoDoMaterial{
    QStringLiteral("SELECT CODIGO_FAMILIA, CODIGO_GRUPO FROM ORBEX_MAT.MATERIAL WHERE CODIGO_MATERIAL = :material"),
};

// Commitment search without the unified chart: every active financial
// commitment.
inline const QStringList kPesquisaEmpenho{
    QStringLiteral("SELECT CODIGO_EMPENHO \"Código\", DESCRICAO \"Descrição\" FROM ORBEX_GER.EMPENHO"),
    QStringLiteral(" WHERE ATIVO = 1 AND TIPO_EMPENHO_FINANCEIRO = 1"),
};
// Commitment search under the unified chart: the group's accounts in the
// company, without the mensagem column, each once (a group's own commitment
// may also be one of its configured ones) (:CODIGO_EMPRESA, :CODIGO_GRUPO,
// :CODIGO_FAMILIA).
inline QStringList pesquisaConta() {
    // The inner query is a UNION ALL, which takes its column names from the first half, so the
    // quoted names "CÓDIGO" and "DESCRIÇÃO" hold for the rows of both halves; the second half has
    // to keep the same column order. DISTINCT works on code and description only, so two rows for
    // one commitment become one. The new headings equal those of kPesquisaEmpenho, so both
    // searches return the same two columns. The last element closes the parenthesis opened here,
    // as kContasDoGrupo already closes its own. kContasDoGrupoUltimaLinha is not used, so there is
    // no :CODIGO_EMPENHO to bind.
    return QStringList{QStringLiteral("SELECT DISTINCT \"CÓDIGO\" \"Código\", \"DESCRIÇÃO\" \"Descrição\" FROM (")}
           << kContasDoGrupo << QStringLiteral(")");
}
// Cost-object search: the distinct active cost objects the database user
// (:user, compared exactly) may use.
inline const QStringList kPesquisaObjetoCusto{
    QStringLiteral("SELECT DISTINCT T.\"Código\", T.\"Descrição\" FROM ("),
    QStringLiteral("  SELECT O.CODIGO_OBJETO_CUSTO \"Código\", O.DESCRICAO \"Descrição\""),
    QStringLiteral("    FROM ORBEX_GER.OBJETO_CUSTO O, ORBEX_GER.OBJETO_CUSTO_FUNCIONARIO C, ORBEX_RH.FUNCIONARIO F"),
    QStringLiteral("   WHERE C.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO AND F.CODIGO_FUNCIONARIO = C.CODIGO_FUNCIONARIO"),
    QStringLiteral("     AND O.ATIVO = 1 AND F.USERNAME = :user"),
    QStringLiteral("  UNION ALL"),
    QStringLiteral("  SELECT O.CODIGO_OBJETO_CUSTO, O.DESCRICAO FROM ORBEX_GER.OBJETO_CUSTO O, ORBEX_RH.FUNCIONARIO F"),
    QStringLiteral("   WHERE F.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO AND O.ATIVO = 1 AND F.USERNAME = :user"),
    QStringLiteral(") T"),
};
// The same, kept to the cost objects linked to an account
// (:codigo_conta_contabil).
inline QStringList pesquisaObjetoCustoDaConta() {
    // The base ends at its alias T with no outer WHERE, so one can be appended; giving
    // kPesquisaObjetoCusto an outer WHERE or ORDER BY would break this variant. If the user may
    // use 10, 20 and 30 and the account is linked to 20 and 40, only 20 remains; an account
    // without links gives an empty list. EXISTS only tests for a link, so it adds no duplicate
    // rows. The parameter is the account's codigo_conta_contabil, not its conta, which is the
    // column matched with commitment codes; kContaContabil returns both. kChecaF tests the same
    // link for a single cost object.
    return QStringList(kPesquisaObjetoCusto)
           << QStringLiteral("WHERE EXISTS (SELECT 1 FROM ORBEX_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO")
           << QStringLiteral("               WHERE CO.CODIGO_OBJETO_CUSTO = T.\"Código\" AND CO.CODIGO_CONTA_CONTABIL = :codigo_conta_contabil)");
}

}  // namespace solicitacao::sql
