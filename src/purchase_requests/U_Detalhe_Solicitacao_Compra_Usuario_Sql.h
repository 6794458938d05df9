/*
 * Supplies SQL texts for the material, its permission, lead time and figures, and for the company,
 * warehouse, employee and work order. They are constants, apart from two that functions assemble
 * from flags. Nothing here binds or runs a statement: whoever takes a text has to fill the
 * parameters it names. The company, warehouse, employee and work order each have a check by code
 * and a search over the same rows, so a condition changed in one has to change in the other, or
 * the search would offer codes the check rejects.
 */
#pragma once
// The statements only the purchase request detail window runs, kept beside
// it so the tests that prepare the module's statements read the very texts
// the window runs. Every value a user typed reaches them as a bound
// parameter.
#include <QString>
#include <QStringList>

namespace solicitacao::detalhe {

// Q_Pesquisa_Material: names, unit and purchase flags of one material
// (:material).
inline const QStringList kPesquisaMaterial{
    QStringLiteral("SELECT /*PRG #1598*/ MATERIAL.CODIGO_MATERIAL,"),
    QStringLiteral("       MATERIAL.NOME MATERIAL,"),
    QStringLiteral("       MATERIAL.CODIGO_FAMILIA,"),
    QStringLiteral("       MATERIAL.CODIGO_GRUPO,"),
    QStringLiteral("       MATERIAL.CODIGO_UNIDADE_MEDIDA,"),
    QStringLiteral("       FAMILIA.NOME FAMILIA,"),
    QStringLiteral("       GRUPO.NOME GRUPO,"),
    QStringLiteral("       GRUPO.ATIVO GRUPO_ATIVO,"),
    QStringLiteral("       UNIDADE_MEDIDA.DESCRICAO UNIDADE_MEDIDA,"),
    QStringLiteral("       IDENTIFICACAO.COMPRA EFETUA_COMPRA"),
    QStringLiteral("FROM ORBEX_MAT.MATERIAL, ORBEX_MAT.FAMILIA,"),
    QStringLiteral("     ORBEX_MAT.GRUPO, ORBEX_MAT.UNIDADE_MEDIDA,"),
    QStringLiteral("     ORBEX_MAT.IDENTIFICACAO"),
    QStringLiteral("WHERE (MATERIAL.CODIGO_FAMILIA = GRUPO.CODIGO_FAMILIA"),
    QStringLiteral("AND    MATERIAL.CODIGO_GRUPO = GRUPO.CODIGO_GRUPO"),
    QStringLiteral("AND    GRUPO.CODIGO_FAMILIA = FAMILIA.CODIGO_FAMILIA"),
    QStringLiteral("AND    MATERIAL.CODIGO_UNIDADE_MEDIDA = UNIDADE_MEDIDA.CODIGO_UNIDADE_MEDIDA"),
    QStringLiteral("AND    IDENTIFICACAO.CODIGO_IDENTIFICACAO = MATERIAL.CODIGO_IDENTIFICACAO)"),
    QStringLiteral("AND   (MATERIAL.CODIGO_MATERIAL=:material)"),
};

// q_validacao: the current user may request purchases of the material's
// group (:cod_material).
inline const QStringList kValidacao{
    QStringLiteral("SELECT /*PRG #1597*/ M.codigo_familia, M.codigo_grupo, M.codigo_material, M.codigo_almoxarifado, "
                   "nvl(M.aplicacao_direta,0)aplicacao_direta, M.tipo_material FROM ORBEX_MAT.Material M, "
                   "ORBEX_MAT.GRUPO_USUARIO U, ORBEX_MAT.GRUPO G"),
    QStringLiteral("WHERE M.CODIGO_FAMILIA  = G.CODIGO_FAMILIA"),
    QStringLiteral("AND M.CODIGO_GRUPO    = G.CODIGO_GRUPO"),
    QStringLiteral("AND G.CODIGO_GRUPO    = U.CODIGO_GRUPO"),
    QStringLiteral("AND U.CODIGO_FAMILIA  = M.CODIGO_FAMILIA"),
    QStringLiteral("AND U.USUARIO         = TRIM(USER)"),
    QStringLiteral("AND G.ATIVO           = 1"),
    QStringLiteral("AND U.SOLICITA_COMPRA = 1"),
    QStringLiteral("AND M.codigo_material = :cod_material"),
};

// Q_Lead_Time (:material).
inline const QStringList kLeadTime{
    QStringLiteral("SELECT /*PRG #1598*/ NVL(LEAD_TIME,0) LEAD_TIME FROM ORBEX_MAT.MATERIAL"),
    QStringLiteral(" WHERE CODIGO_MATERIAL = :material"),
};

// Takes no parameter and has no condition, so it returns one row for each row of the configuration
// table. Unlike kLeadTime it has no NVL: an unset flag arrives as null, and the reader has to
// allow for that.
inline const QStringList kUtilizaLeadTime{
    QStringLiteral("SELECT /*PRG #1598*/ UTILIZA_LEAD_TIME FROM ORBEX.CONFIG_ORBEX"),
};

// The stock records through which the user may request a material
// (:COD_MATERIAL); `estoque`: only materials that are not of direct
// application; `almoxarifado`: only in the warehouse :codigo_almoxarifado.
inline QStringList sqlMaterialEstocado(bool estoque, bool almoxarifado) {
    // Family and group are compared as a pair, so a right to group 3 of family 1 says nothing
    // about group 3 of family 2. DISTINCT covers the warehouse code too: a material with three
    // stock records in warehouse 1 and one in warehouse 4 gives two rows, one per warehouse. The
    // left join keeps stock records that have no address.
    QStringList sql{
        QStringLiteral(" SELECT /*PRG #1598*/ DISTINCT M.codigo_familia, M.codigo_grupo, M.codigo_material, "
                       "A.codigo_almoxarifado,"),
        QStringLiteral("        nvl(M.aplicacao_direta,0)aplicacao_direta, M.tipo_material, M.NOME"),
        QStringLiteral("   FROM ORBEX_MAT.ESTOQUE E"),
        QStringLiteral("        JOIN ORBEX_MAT.ALMOXARIFADO A ON E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO"),
        QStringLiteral("        LEFT JOIN ORBEX_MAT.ENDERECO_ALMOXARIFADO EA ON E.ID_ENDERECO_ALMOXARIFADO = "
                       "EA.ID_ENDERECO_ALMOXARIFADO,"),
        QStringLiteral("        ORBEX_MAT.GRUPO G, ORBEX_MAT.GRUPO_USUARIO U, ORBEX_MAT.MATERIAL M"),
        QStringLiteral("  WHERE E.CODIGO_MATERIAL = M.CODIGO_MATERIAL"),
        QStringLiteral("    AND M.CODIGO_FAMILIA = G.CODIGO_FAMILIA"),
        QStringLiteral("    AND M.CODIGO_GRUPO = G.CODIGO_GRUPO"),
        QStringLiteral("    AND M.CODIGO_GRUPO = U.CODIGO_GRUPO"),
        QStringLiteral("    AND U.CODIGO_FAMILIA = G.CODIGO_FAMILIA"),
        QStringLiteral("    AND M.CODIGO_MATERIAL = :COD_MATERIAL"),
        QStringLiteral("    AND U.USUARIO = TRIM(USER)"),
        QStringLiteral("    AND G.ATIVO = 1"),
        QStringLiteral("    AND U.SOLICITA_COMPRA = 1"),
    };
    // A material whose flag was never filled counts as 0 and stays in; one with 1 drops out. The
    // leading blank keeps the clause apart from the line before it, however the list is joined.
    if (estoque) sql << QStringLiteral(" AND nvl(M.APLICACAO_DIRETA,0) = 0");
    // The placeholder exists only when this flag is set, so the caller's binding has to follow the
    // same flag. With (true, false) the text names just :COD_MATERIAL; with (true, true) it names
    // :codigo_almoxarifado as well.
    if (almoxarifado) sql << QStringLiteral(" AND E.CODIGO_ALMOXARIFADO = :codigo_almoxarifado");
    // Has to stay behind the optional conditions, since ORDER BY closes the statement. With
    // DISTINCT, Oracle sorts only by selected expressions, which is why M.NOME is in the select
    // list.
    sql << QStringLiteral(" ORDER BY M.NOME ");
    return sql;
}

// The material search: the materials the user may request, blocked ones
// left out (the history row with the latest date decides; no history counts
// as released); `estoque`: not of direct application; `almoxarifado`: with
// a stock record in :codigo_almoxarifado (an empty warehouse lists nothing).
inline QString sqlPesquisaMaterial(bool estoque, bool almoxarifado) {
    // Built as one string, so each piece ends in its own line break, unlike the line list of
    // sqlMaterialEstocado. DISTINCT matters once the stock table is joined: a material with
    // several stock records in the warehouse would otherwise be listed once for each.
    QString sql = QStringLiteral("SELECT /*PRG #1598*/ DISTINCT M.CODIGO_MATERIAL \"Código\", M.NOME \"Descrição\"\n");
    // The stock table, alias E, is joined only for a warehouse search. Without that flag a
    // material with no stock record can still be found, since only its group and the user's rights
    // count.
    if (almoxarifado)
        sql += QStringLiteral(
            "  FROM ORBEX_MAT.ESTOQUE E\n"
            "       JOIN ORBEX_MAT.ALMOXARIFADO A ON E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO\n"
            "       JOIN ORBEX_MAT.MATERIAL M ON E.CODIGO_MATERIAL = M.CODIGO_MATERIAL,\n"
            "       ORBEX_MAT.GRUPO G, ORBEX_MAT.GRUPO_USUARIO U\n");
    else
        sql += QStringLiteral("  FROM ORBEX_MAT.MATERIAL M, ORBEX_MAT.GRUPO G, ORBEX_MAT.GRUPO_USUARIO U\n");
    // For example, a 'B' row on day 1 followed by a row of another type on day 5 leaves the
    // material in the list, because no 'B' row carries the latest date. A further 'B' on day 9
    // takes it out. If a 'B' and another type share the latest date, the 'B' decides and the
    // material is left out. With no history the inner MAX is null, nothing matches and the
    // material stays.
    sql += QStringLiteral(
        " WHERE M.CODIGO_FAMILIA = G.CODIGO_FAMILIA\n"
        "   AND M.CODIGO_GRUPO = G.CODIGO_GRUPO\n"
        "   AND U.CODIGO_FAMILIA = G.CODIGO_FAMILIA\n"
        "   AND U.CODIGO_GRUPO = G.CODIGO_GRUPO\n"
        "   AND U.USUARIO = TRIM(USER)\n"
        "   AND U.SOLICITA_COMPRA = 1\n"
        "   AND G.ATIVO = 1\n"
        "   AND NOT EXISTS (SELECT 1 FROM ORBEX_MAT.HISTORICO_BLOQUEIO_MATERIAL H\n"
        "                    WHERE H.CODIGO_MATERIAL = M.CODIGO_MATERIAL\n"
        "                      AND H.TIPO = 'B'\n"
        "                      AND H.DATA = (SELECT MAX(H2.DATA) FROM ORBEX_MAT.HISTORICO_BLOQUEIO_MATERIAL H2\n"
        "                                     WHERE H2.CODIGO_MATERIAL = M.CODIGO_MATERIAL))\n");
    if (estoque) sql += QStringLiteral("   AND nvl(M.APLICACAO_DIRETA,0) = 0\n");
    // Refers to alias E, which exists only in the FROM clause chosen above by the same flag; the
    // two tests have to stay together or the statement would not parse.
    if (almoxarifado) sql += QStringLiteral("   AND E.CODIGO_ALMOXARIFADO = :codigo_almoxarifado\n");
    sql += QStringLiteral(" ORDER BY M.NOME");
    return sql;
}

// VerificaTipoAplicacao: how the material may be applied (:material).
inline const QStringList kTipoAplicacao{
    QStringLiteral("SELECT /*PRG #1598*/ nvl(APLICACAO_DIRETA,0) APLICACAO_DIRETA, TIPO_MATERIAL"),
    QStringLiteral("  FROM ORBEX_MAT.MATERIAL WHERE CODIGO_MATERIAL = :material"),
};

// A company the user may work in (:p_codigo_empresa).
inline const QStringList kEmpresaPermitida{
    QStringLiteral("select 1 from orbex_fis.empresa e where orbex.permissao_empresa(e.codigo_empresa) = 1 "
                   "and e.codigo_empresa = :p_codigo_empresa"),
};
// Applies the same permission function as kEmpresaPermitida, without the code, so it needs no
// parameter. It sets no order of its own.
inline const QString kPesquisaEmpresa = QStringLiteral(
    "select /*PRG #1598*/ codigo_empresa \"Código\", razao_social \"Razão Social\" from orbex_fis.empresa  "
    "where orbex.permissao_empresa(empresa.codigo_empresa) = 1");

// A warehouse of the company holding stock (:CODIGO_EMPRESA,
// :CODIGO_ALMOXARIFADO), and the search over the same warehouses.
inline const QStringList kAlmoxarifado{
    QStringLiteral("SELECT /*PRG #1598*/ CODIGO_ALMOXARIFADO , NOME FROM ORBEX_MAT.V_ALMOXARIFADO A WHERE "
                   "CODIGO_EMPRESA = :CODIGO_EMPRESA  AND CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO   AND EXISTS "
                   "(SELECT 1 FROM ORBEX_MAT.ESTOQUE E WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO )"),
};
// EXISTS asks only whether there is a stock record, so a warehouse with 300 of them is still
// listed once, where a join would repeat it. The company has to be bound first: with a null
// company the comparison is never true and the list is empty.
inline const QString kPesquisaAlmoxarifado = QStringLiteral(
    "SELECT /*PRG #1598*/ CODIGO_ALMOXARIFADO \"Código\", NOME \"Descrição\" FROM ORBEX_MAT.V_ALMOXARIFADO A "
    "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND EXISTS (SELECT 1 FROM ORBEX_MAT.ESTOQUE E WHERE "
    "E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO )");

// An employee (:codigo_funcionario) and the search over all of them.
inline const QStringList kFuncionario{
    QStringLiteral("SELECT /*PRG #1598*/ NOME FROM ORBEX_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = :codigo_funcionario"),
};
// No condition and no parameter: the check looks at the code alone, so any employee listed here
// passes it.
inline const QString kPesquisaFuncionario = QStringLiteral(
    "select /*PRG #1598*/ codigo_funcionario \"Código\", nome \"Nome\" from orbex_rh.funcionario");

// An open work order (:sequencial) and the search over the open ones.
inline const QStringList kOrdemServico{
    QStringLiteral("SELECT /*PRG #1598*/ DESCRICAO_ORDEM_SERVICO FROM ORBEX_MAN.ORDEM_SERVICO"),
    QStringLiteral(" WHERE SEQUENCIAL_ORDEM_SERVICO = :sequencial"),
    QStringLiteral("   AND DATA_PRE_ENCERRAMENTO IS NULL AND DATA_ENCERRAMENTO IS NULL"),
};
// Both closing dates have to be empty, so an order that is only pre-closed is already left out, as
// in the check by number. Newest openings come first.
inline const QString kPesquisaOrdemServico = QStringLiteral(
    "select /*PRG #1598*/ sequencial_ordem_servico \"Código\", data_abertura \"Data Abertura\", "
    "descricao_ordem_servico \"Descrição\" from orbex_man.ordem_servico "
    "where data_pre_encerramento is null and data_encerramento is null order by data_abertura desc");

// The nine material figures (:codigo_material, :codigo_almoxarifado with 0
// for the material's default warehouse, :codigo_empresa,
// :data_solicitacao, :ano_solicitacao, :numero_solicitacao).
inline const QStringList kIndicadores{
    QStringLiteral(" select /*prg #1597*/"),
    QStringLiteral("        orbex_mat.estoque_atual_almoxarifado(m.codigo_material,decode(:codigo_almoxarifado, 0, "
                   "nvl(e.codigo_almoxarifado,m.codigo_almoxarifado), :codigo_almoxarifado), sysdate) "
                   "\"estoque_atual\","),
    QStringLiteral("        nvl(e.estoque_minimo, m.estoque_minimo) estoque_minimo,"),
    QStringLiteral("        nvl(e.estoque_maximo, m.estoque_maximo) estoque_maximo,"),
    QStringLiteral("        orbex_mat.saidas(m.codigo_material, trunc(sysdate, 'MONTH'), sysdate, a.codigo_empresa) "
                   "consumo_mes_atual,"),
    QStringLiteral("        orbex_mat.saidas(m.codigo_material, add_months(trunc(sysdate, 'MONTH'), - 1), "
                   "last_day(add_months(sysdate, - 1)), a.codigo_empresa) consumo_mes_anterior,"),
    QStringLiteral("        nvl(orbex_mat.pkg_solicitacao_compra.consumo_medio_trimestre(m.codigo_material, "
                   ":data_solicitacao, a.codigo_empresa),0) consumo_medio_trimestral,"),
    QStringLiteral("        nvl(orbex_mat.pkg_solicitacao_compra.quantidade_solicitacao(m.codigo_material,"),
    QStringLiteral("        decode(:codigo_almoxarifado, 0, nvl(e.codigo_almoxarifado,m.codigo_almoxarifado), "
                   ":codigo_almoxarifado), :codigo_empresa, :data_solicitacao, :ano_solicitacao, "
                   ":numero_solicitacao),0) qtde_solicitacao_pendente,"),
    QStringLiteral("        nvl(orbex_mat.pkg_ordem_compra.quantidade_pendente(m.codigo_material, :codigo_empresa),0) "
                   "oc_pendente,"),
    QStringLiteral("        nvl(orbex_mat.pkg_solicitacao_compra.valor_ultima_compra(m.codigo_material,"
                   ":data_solicitacao, :codigo_empresa),0) preco_ultima_compra"),
    QStringLiteral("  from orbex_mat.material m"),
    QStringLiteral("       left join orbex_mat.estoque e on m.codigo_material = e.codigo_material,"),
    QStringLiteral("       orbex_mat.almoxarifado a"),
    QStringLiteral("  where m.codigo_almoxarifado = a.codigo_almoxarifado"),
    QStringLiteral("    and m.codigo_material = :codigo_material"),
    QStringLiteral("    and nvl(e.codigo_almoxarifado,m.codigo_almoxarifado) = decode(:codigo_almoxarifado, 0, "
                   "m.codigo_almoxarifado, :codigo_almoxarifado)"),
    QStringLiteral("    and e.ativo = 1"),
};

}  // namespace solicitacao::detalhe
