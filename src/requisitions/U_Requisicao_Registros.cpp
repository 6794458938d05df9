/*
 * Builds Oracle SQL text, as lists of lines, for showing and storing requisitions and their items.
 * Both list statements come from lista(), which puts the select list of colunas() and the joins
 * and filters of origem() into three branches joined by UNION. The two functions that fill a
 * db::UpdateSql derive insert and update from one column list through insercao() and
 * atribuicoes(), so columns and parameters keep matching. Nothing runs here: the caller binds the
 * named parameters, and parametroAtendida() gives the value that the first list branch expects in
 * :ATENDIDA.
 */
#include "requisitions/U_Requisicao_Registros.h"

#include "platform/db/UpdateSql.h"

namespace requisicao {

namespace {

// The two list templates share their joins and the three situation
// branches; they differ in the type of requisition, the employee, the form
// of ATENDIDA and the cancellation and expiry columns.
enum class Lista { Materiais, Funcionarios };

// Select list of one branch. Every branch of the union carries the same
// columns in the same order; the first ones follow the grid's column order.
QStringList colunas(Lista tipo) {
    const bool materiais = tipo == Lista::Materiais;
    QStringList l;
    // TO_CHAR keeps a leading blank for the sign, so year 2024 and number 57 show as "2024 /
    // 000000057", with two blanks after the slash. This text is for display; the raw year and
    // number follow further down.
    l << QStringLiteral("       R.ID_REQUISICAO,")
      << QStringLiteral("       R.ANO_REQUISICAO || ' / ' || TO_CHAR(R.NUMERO_REQUISICAO,'000000000') \"Requisição\",")
      << QStringLiteral("       R.DATA,")
      << QStringLiteral("       R.SOLICITANTE,");
    // The first true WHEN wins, so the cancelled test must stand before the plain attended one. A
    // materials row with a cancellation date but ATENDIDA 0 or null still shows 'Não'. The
    // employee list has no 'Cancelada' text: a cancelled row with ATENDIDA 1 shows 'Sim' there.
    if (materiais)
        l << QStringLiteral("       CASE WHEN NVL(R.ATENDIDA,0) = 1 AND R.DATA_CANCELAMENTO IS NOT NULL THEN 'Cancelada'")
          << QStringLiteral("            WHEN NVL(R.ATENDIDA,0) = 1 THEN 'Sim'")
          << QStringLiteral("            ELSE 'Não' END ATENDIDA,");
    else
        l << QStringLiteral("       CASE WHEN NVL(R.ATENDIDA,0) = 1 THEN 'Sim' ELSE 'Não' END ATENDIDA,");
    l << QStringLiteral("       R.OBSERVACOES,");
    // origem() joins F for the employee list only, so F.NOME would be an unknown name in the
    // materials statement. The literal keeps a NOME_FUNCIONARIO column in both results.
    if (materiais)
        l << QStringLiteral("       '' NOME_FUNCIONARIO,");
    else
        l << QStringLiteral("       F.NOME NOME_FUNCIONARIO,");
    // CUSTO_TOTAL is worked out per requisition from its items, with the average cost at the
    // requisition's date and company: 2 units at 10 and 3 at 5 give 35. It is null without items,
    // and SUM skips an item whose quantity or cost is null. Being a subquery, it adds no rows,
    // which a join to the items would do.
    l << QStringLiteral("       R.CODIGO_TIPO_MOVIMENTACAO,")
      << QStringLiteral("       T.DESCRICAO DESCRICAO_TIPO_MOVIMENTACAO,")
      << QStringLiteral("       R.DATA_CRIACAO,")
      << QStringLiteral("       R.USUARIO_CRIACAO,")
      << QStringLiteral("       (SELECT SUM(I.QUANTIDADE_REQUISITADA *")
      << QStringLiteral("                   ORBEX_MAT.CUSTO_MEDIO(I.CODIGO_MATERIAL, R.DATA, R.CODIGO_EMPRESA))")
      << QStringLiteral("          FROM ORBEX_MAT.ITEM_REQUISICAO I")
      << QStringLiteral("         WHERE I.ANO_REQUISICAO = R.ANO_REQUISICAO")
      << QStringLiteral("           AND I.NUMERO_REQUISICAO = R.NUMERO_REQUISICAO) CUSTO_TOTAL,");
    // The expiry date is null unless the company's flag is 1; otherwise a DATA of 1 March with 10
    // days gives 11 March. Since only this list has the two columns, code that reads both lists
    // can't count on them.
    if (materiais)
        l << QStringLiteral("       R.DATA_CANCELAMENTO,")
          << QStringLiteral("       CASE WHEN P.CANCELAR_REQUISICAO_AUTOMATIC = 1 THEN R.DATA + P.DIAS_REQUISICAO END DATA_EXPIRACAO,");
    // Year and number must stay in the select list in raw form, because the ORDER BY of a union
    // can only name columns the union returns. DESC_OS_FROTAS tests OSF first, since Oracle
    // concatenates null as nothing and a row without a fleet order would otherwise show at least
    // the "-".
    l << QStringLiteral("       R.ANO_REQUISICAO,")
      << QStringLiteral("       R.NUMERO_REQUISICAO,")
      << QStringLiteral("       R.AUTORIZANTE,")
      << QStringLiteral("       R.RETIRANTE,")
      << QStringLiteral("       R.DOCUMENTO,")
      << QStringLiteral("       R.CODIGO_CTE,")
      << QStringLiteral("       R.TIPO_REQUISICAO,")
      << QStringLiteral("       R.USO_INTERNO,")
      << QStringLiteral("       R.CODIGO_FUNCIONARIO,")
      << QStringLiteral("       R.SEQUENCIAL_CONTROLE,")
      << QStringLiteral("       R.CODIGO_EMPRESA,")
      << QStringLiteral("       R.CODIGO_ALMOXARIFADO_DESTINO,")
      << QStringLiteral("       R.SEQUENCIAL_ORDEM_SERVICO,")
      << QStringLiteral("       R.CODIGO_CLIENTE,")
      << QStringLiteral("       R.CODIGO_ALMOXARIFADO_ORIGEM,")
      << QStringLiteral("       R.ID_BEM,")
      << QStringLiteral("       R.DOCUMENTO_INTEGRACAO,")
      << QStringLiteral("       R.SITUACAO,")
      << QStringLiteral("       T.REQUER_OBJETO_CUSTO,")
      << QStringLiteral("       T.CLASSIFICACAO,")
      << QStringLiteral("       T.INFORMAR_ORDEM_SERVICO,")
      << QStringLiteral("       T.ORDEM_SERVICO,")
      << QStringLiteral("       T.INFORMAR_EQUIPAMENTO,")
      << QStringLiteral("       T.INFORMAR_DOCUMENTO_INTEGRACAO,")
      << QStringLiteral("       AO.NOME NOME_ALMOXARIFADO_ORIGEM,")
      << QStringLiteral("       AD.NOME NOME_ALMOXARIFADO_DESTINO,")
      << QStringLiteral("       CASE WHEN OSF.SEQUENCIAL_ORDEM_SERVICO IS NOT NULL")
      << QStringLiteral("            THEN E.CODIGO_EQUIPAMENTO||'-'||ORBEX_FRO.DESCRICAO_EQUIPAMENTO(E.CODIGO_EQUIPAMENTO)")
      << QStringLiteral("       END DESC_OS_FROTAS,")
      << QStringLiteral("       OSM.NUMERO_ORDEM_SERVICO NUM_OS_MANUTENCAO_INDUSTRIAL,")
      << QStringLiteral("       OSM.DESCRICAO_ORDEM_SERVICO DESC_OS_MANUTENCAO_INDUSTRIAL,")
      << QStringLiteral("       C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE,")
      << QStringLiteral("       B.CODIGO_BEM,")
      << QStringLiteral("       B.DESCRICAO DESCRICAO_BEM");
    return l;
}

// FROM and WHERE of one branch, before its situation condition.
QStringList origem(Lista tipo) {
    QStringList l;
    // SEQUENCIAL_ORDEM_SERVICO points to one of two tables, chosen by the movement type: 'I' reads
    // ORBEX_MAN, anything else ORBEX_FRO. NVL makes a null type count as "not I"; a bare null <>
    // 'I' would match neither. These tests belong in the ON clauses, because in WHERE they would
    // drop requisitions without an order. The join to PARAMETRO_MATERIAIS is an inner one, so a
    // company without a parameter row lists nothing.
    l << QStringLiteral("  FROM ORBEX_MAT.REQUISICAO R")
      << QStringLiteral("  JOIN ORBEX_MAT.PARAMETRO_MATERIAIS P ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA")
      << QStringLiteral("  LEFT JOIN ORBEX_MAT.TIPO_MOVIMENTACAO T ON T.CODIGO_TIPO_MOVIMENTACAO = R.CODIGO_TIPO_MOVIMENTACAO")
      << QStringLiteral("  LEFT JOIN ORBEX_MAT.ALMOXARIFADO AD ON AD.CODIGO_ALMOXARIFADO = R.CODIGO_ALMOXARIFADO_DESTINO")
      << QStringLiteral("  LEFT JOIN ORBEX_MAT.ALMOXARIFADO AO ON AO.CODIGO_ALMOXARIFADO = R.CODIGO_ALMOXARIFADO_ORIGEM")
      << QStringLiteral("  LEFT JOIN ORBEX_FRO.ORDEM_SERVICO OSF ON OSF.SEQUENCIAL_ORDEM_SERVICO = R.SEQUENCIAL_ORDEM_SERVICO")
      << QStringLiteral("                                     AND NVL(T.ORDEM_SERVICO,' ') <> 'I'")
      << QStringLiteral("  LEFT JOIN ORBEX_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = OSF.CODIGO_EQUIPAMENTO")
      << QStringLiteral("  LEFT JOIN ORBEX_MAN.ORDEM_SERVICO OSM ON OSM.SEQUENCIAL_ORDEM_SERVICO = R.SEQUENCIAL_ORDEM_SERVICO")
      << QStringLiteral("                                     AND T.ORDEM_SERVICO = 'I'")
      << QStringLiteral("  LEFT JOIN ORBEX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = R.CODIGO_CLIENTE")
      << QStringLiteral("  LEFT JOIN ORBEX_FIS.BEM B ON B.ID_BEM = R.ID_BEM");
    // Goes together with F.NOME in colunas(); change both or neither. The left join keeps
    // requisitions that have no employee.
    if (tipo == Lista::Funcionarios)
        l << QStringLiteral("  LEFT JOIN ORBEX_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_FUNCIONARIO");
    // BETWEEN includes both ends, but a :DATA_FINAL at midnight leaves out rows with a later time
    // on that day. Type '0' means every type: DECODE then compares the column with itself, while
    // '15' compares it with '15'. A requisition whose type is null fails either way, as null never
    // equals null. The text ends inside the WHERE so that lista() can append further AND lines.
    l << QStringLiteral(" WHERE R.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL")
      << QStringLiteral("   AND R.CODIGO_EMPRESA = :CODIGO_EMPRESA")
      << (tipo == Lista::Materiais ? QStringLiteral("   AND R.TIPO_REQUISICAO = 'A'")
                                   : QStringLiteral("   AND R.TIPO_REQUISICAO = 'F'"))
      << QStringLiteral("   AND r.codigo_tipo_movimentacao = "
                        "DECODE(:CODIGO_TIPO_MOVIMENTACAO,'0',r.codigo_tipo_movimentacao,:CODIGO_TIPO_MOVIMENTACAO)");
    return l;
}

// Each branch carries its own on/off parameter, so the statement text stays the same whatever
// situations are asked for, and a switched-off branch returns no rows. UNION, unlike UNION ALL,
// also removes repeated rows, which matters because the third branch selects a subset of the
// second.
QStringList lista(Lista tipo) {
    // Used by the second and third branches; the first writes its own SELECT because it also
    // carries the program tag.
    const QString select = tipo == Lista::Materiais ? QStringLiteral("SELECT") : QStringLiteral("SELECT DISTINCT");
    const QStringList cols = colunas(tipo);
    const QStringList from = origem(tipo);
    QStringList l;
    // 1. Not cancelled, attended or not as the ATENDIDA parameter asks.
    l << (tipo == Lista::Materiais ? QStringLiteral("SELECT /*PRG# 2054*/")
                                   : QStringLiteral("SELECT /*PRG# 2054*/ DISTINCT"));
    l << cols << from;
    // With :ATENDIDA 2 the DECODE compares the column with itself and both states pass; 0 or 1
    // keeps just that state. NVL on both sides lets a null count as 0. Any other value, such as
    // the 3 from parametroAtendida(), is stopped by the IN test and empties this branch.
    l << QStringLiteral("   AND NVL(R.ATENDIDA,0) = DECODE(:ATENDIDA,2,NVL(R.ATENDIDA,0),:ATENDIDA)")
      << QStringLiteral("   AND R.DATA_CANCELAMENTO IS NULL")
      << QStringLiteral("   AND :ATENDIDA IN (0,1,2)");
    // 2. Cancelled.
    l << QStringLiteral("UNION") << select << cols << from;
    // The cancellation date alone decides here, so ATENDIDA doesn't filter cancelled rows.
    l << QStringLiteral("   AND R.DATA_CANCELAMENTO IS NOT NULL")
      << QStringLiteral("   AND :CANCELADA = 1");
    // 3. Expired: cancelled and past the company's days.
    l << QStringLiteral("UNION") << select << cols << from;
    // The comparison is strict and includes the time: DATA 1 March 00:00 with 10 days qualifies
    // once SYSDATE is past 11 March 00:00. A null number of days never qualifies.
    l << QStringLiteral("   AND R.DATA_CANCELAMENTO IS NOT NULL")
      << QStringLiteral("   AND :EXPIRADA = 1")
      << QStringLiteral("   AND R.DATA + P.DIAS_REQUISICAO < SYSDATE");
    // Sorts the whole union, so it must come after the last branch and use result column names
    // without the R. prefix.
    l << QStringLiteral("/* Clausula ORDER BY */")
      << QStringLiteral("ORDER BY DATA DESC, NUMERO_REQUISICAO, ANO_REQUISICAO");
    return l;
}

// The 21 header columns the update object writes, in the insert's order.
const QStringList& colunasCabecalho() {
    // Each name serves as both column and parameter name, and colunas() selects all of them under
    // the same names. ATENDIDA, SITUACAO and DATA_CANCELAMENTO are selected but not listed, so the
    // header statements never write them.
    static const QStringList c{
        QStringLiteral("NUMERO_REQUISICAO"),        QStringLiteral("ANO_REQUISICAO"),
        QStringLiteral("DATA"),                     QStringLiteral("SOLICITANTE"),
        QStringLiteral("AUTORIZANTE"),              QStringLiteral("RETIRANTE"),
        QStringLiteral("DOCUMENTO"),                QStringLiteral("CODIGO_CTE"),
        QStringLiteral("TIPO_REQUISICAO"),          QStringLiteral("USO_INTERNO"),
        QStringLiteral("CODIGO_FUNCIONARIO"),       QStringLiteral("SEQUENCIAL_CONTROLE"),
        QStringLiteral("OBSERVACOES"),              QStringLiteral("CODIGO_TIPO_MOVIMENTACAO"),
        QStringLiteral("CODIGO_EMPRESA"),           QStringLiteral("CODIGO_ALMOXARIFADO_DESTINO"),
        QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"), QStringLiteral("CODIGO_CLIENTE"),
        QStringLiteral("CODIGO_ALMOXARIFADO_ORIGEM"), QStringLiteral("ID_BEM"),
        QStringLiteral("DOCUMENTO_INTEGRACAO"),
    };
    return c;
}

// "insert <tag>into <table>" with the columns and their parameters.
QStringList insercao(const QString& inicio, const QStringList& cols) {
    // Both loops walk the same list, so column and value positions agree. For A and B the lines
    // are "  (A,", "   B)", "values", "  (:A,", "   :B)". The list must not be empty, or the
    // parentheses would be missing.
    QStringList l{inicio};
    for (int i = 0; i < cols.size(); ++i)
        l << QStringLiteral("  %1%2").arg(i == 0 ? QStringLiteral("(") : QStringLiteral(" "), cols[i]) +
                 (i + 1 < cols.size() ? QStringLiteral(",") : QStringLiteral(")"));
    l << QStringLiteral("values");
    for (int i = 0; i < cols.size(); ++i)
        l << QStringLiteral("  %1:%2").arg(i == 0 ? QStringLiteral("(") : QStringLiteral(" "), cols[i]) +
                 (i + 1 < cols.size() ? QStringLiteral(",") : QStringLiteral(")"));
    return l;
}

// The single arg() fills both %1, giving "  DATA = :DATA,". The last line gets no comma because
// the where clause follows it directly.
QStringList atribuicoes(const QStringList& cols) {
    QStringList l;
    for (int i = 0; i < cols.size(); ++i)
        l << QStringLiteral("  %1 = :%1").arg(cols[i]) +
                 (i + 1 < cols.size() ? QStringLiteral(",") : QString());
    return l;
}

}  // namespace

// Both lists take the same parameters: :DATA_INICIAL, :DATA_FINAL, :CODIGO_EMPRESA,
// :CODIGO_TIPO_MOVIMENTACAO, :ATENDIDA, :CANCELADA and :EXPIRADA.
QStringList sqlRequisicoesMateriais() { return lista(Lista::Materiais); }

QStringList sqlRequisicoesFuncionarios() { return lista(Lista::Funcionarios); }

// The key has its own :OLD_ parameters because the set list also writes number and year. With one
// parameter for both uses, a changed number would search for the new key instead of the stored
// row.
void configuraAtualizacaoCabecalho(db::UpdateSql& u) {
    const QStringList& cols = colunasCabecalho();
    const QStringList chave{QStringLiteral("where"),
                            QStringLiteral("  NUMERO_REQUISICAO = :OLD_NUMERO_REQUISICAO and"),
                            QStringLiteral("  ANO_REQUISICAO = :OLD_ANO_REQUISICAO")};
    u.setInsertSql(insercao(QStringLiteral("insert into ORBEX_MAT.REQUISICAO"), cols));
    u.setModifySql(QStringList{QStringLiteral("update ORBEX_MAT.REQUISICAO"), QStringLiteral("set")}
                   << atribuicoes(cols) << chave);
    u.setDeleteSql(QStringList{QStringLiteral("delete from ORBEX_MAT.REQUISICAO")} << chave);
}

// The outer SELECT exists so that VALOR_SAIDA can use the alias CUSTO_MEDIO, which its own level
// couldn't: cost 4.50 times 10 units gives 45. MAX reduces several stock addresses to one, since a
// scalar subquery returning two rows is an error in Oracle. Material, warehouse, unit and family
// are inner joins, so an item lacking one of them disappears; commitment, cost object, account and
// asset may be missing. There is no ORDER BY, so the row order isn't guaranteed.
QStringList sqlItensRequisicao() {
    // The detail window's item statement with ANSI joins. The account joins the
    // commitment's account only: the Oracle form
    //   C.CODIGO_CONTA_CONTABIL = NVL(E.CODIGO_CONTA_CONTABIL, C.CODIGO_CONTA_CONTABIL)
    // repeated an item without commitment once per account of
    // ORBEX_FIS.CONTA_CONTABIL (and lost it when there was no account).
    return {
        QStringLiteral("SELECT /*PRG# 2055*/ T.* ,"),
        QStringLiteral("       T.CUSTO_MEDIO * T.QUANTIDADE_REQUISITADA VALOR_SAIDA"),
        QStringLiteral(" FROM("),
        QStringLiteral("  SELECT I.CODIGO_MATERIAL, M.NOME \"Nome Material\", I.ANO_REQUISICAO, I.NUMERO_REQUISICAO,"),
        QStringLiteral("         I.CODIGO_CTE, I.ANO_ORDEM_SERVICO, I.NUMERO_ORDEM_SERVICO, I.SEQUENCIAL_MATERIAL,"),
        QStringLiteral("         I.CODIGO_OBJETO_CUSTO, O.DESCRICAO \"Descrição Objeto Custo\","),
        QStringLiteral("         I.CODIGO_ALMOXARIFADO, A.NOME \"Descricao Almoxarifado\","),
        QStringLiteral("         I.QUANTIDADE_REQUISITADA, M.CODIGO_UNIDADE_MEDIDA, U.DESCRICAO UNIDADE_MEDIDA,"),
        QStringLiteral("         I.QUANTIDADE_RETIRADA, I.DATA_ATENDIMENTO, I.ORIGEM, I.QUANTIDADE_APROVADA, I.CODIGO_LOCAL,"),
        QStringLiteral("         I.ID_BEM, EQ.descricao descricao_bem, EQ.codigo_bem,"),
        QStringLiteral("         I.VALOR_UNITARIO, I.REQUISICAO_VALOR, M.CODIGO_FAMILIA, M.CODIGO_GRUPO,"),
        QStringLiteral("         I.QUANTIDADE_DIGITADA, I.CODIGO_UNIDADE_DIGITADA, M.FORMA_COMPRA,"),
        QStringLiteral("         I.CODIGO_EMPENHO, E.DESCRICAO Descricao_Empenho, R.Codigo_Tipo_Movimentacao,"),
        QStringLiteral("         F.CONTROLA_COTA_CONSUMO,"),
        QStringLiteral("         I.QUANTIDADE_DIGITADA_RET - I.QUANTIDADE_TRANSFERIDA RETORNO,"),
        QStringLiteral("         I.QUANTIDADE_TRANSFERIDA RECEBIDA ,"),
        QStringLiteral("         (SELECT MAX(EA.DESCRICAO )"),
        QStringLiteral("            FROM ORBEX_MAT.ESTOQUE ES ,ORBEX_MAT.ENDERECO_ALMOXARIFADO EA"),
        QStringLiteral("           WHERE EA.ID_ENDERECO_ALMOXARIFADO = ES.ID_ENDERECO_ALMOXARIFADO"),
        QStringLiteral("             AND ES.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO"),
        QStringLiteral("             AND ES.CODIGO_MATERIAL     = M.CODIGO_MATERIAL  ) ENDERECO_ALMOXARIFADO ,"),
        QStringLiteral("         C.DESCRICAO , C.CODIGO_CONTA_CONTABIL ,"),
        QStringLiteral("         ORBEX_MAT.CUSTO_MEDIO(M.CODIGO_MATERIAL , R.DATA, R.CODIGO_EMPRESA ) CUSTO_MEDIO ,"),
        QStringLiteral("         R.USUARIO_CRIACAO"),
        QStringLiteral("    FROM ORBEX_MAT.ITEM_REQUISICAO I"),
        QStringLiteral("    JOIN ORBEX_MAT.REQUISICAO R ON R.ANO_REQUISICAO = I.ANO_REQUISICAO"),
        QStringLiteral("                               AND R.NUMERO_REQUISICAO = I.NUMERO_REQUISICAO"),
        QStringLiteral("    JOIN ORBEX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL"),
        QStringLiteral("    JOIN ORBEX_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO"),
        QStringLiteral("    JOIN ORBEX_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = M.CODIGO_UNIDADE_MEDIDA"),
        QStringLiteral("    JOIN ORBEX_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA"),
        QStringLiteral("    LEFT JOIN ORBEX_GER.EMPENHO E ON E.CODIGO_EMPENHO = I.CODIGO_EMPENHO"),
        QStringLiteral("    LEFT JOIN ORBEX_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = I.CODIGO_OBJETO_CUSTO"),
        QStringLiteral("    LEFT JOIN ORBEX_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = E.CODIGO_CONTA_CONTABIL"),
        QStringLiteral("    LEFT JOIN ORBEX_FIS.BEM EQ ON EQ.ID_BEM = I.ID_BEM"),
        QStringLiteral("   WHERE I.ANO_REQUISICAO = :ANO_REQUISICAO"),
        QStringLiteral("     AND I.NUMERO_REQUISICAO = :NUMERO_REQUISICAO"),
        QStringLiteral("     )  T"),
    };
}

// Within a requisition the key tells items apart by material alone; SEQUENCIAL_MATERIAL takes no
// part in it.
void configuraAtualizacaoItens(db::UpdateSql& u) {
    const QStringList chave{QStringLiteral("where"),
                            QStringLiteral("  CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL and"),
                            QStringLiteral("  ANO_REQUISICAO = :OLD_ANO_REQUISICAO and"),
                            QStringLiteral("  NUMERO_REQUISICAO = :OLD_NUMERO_REQUISICAO")};
    // A name added here enters both insert and update. sqlItensRequisicao() returns each of these
    // columns under the same name.
    const QStringList valores{
        QStringLiteral("CODIGO_OBJETO_CUSTO"),    QStringLiteral("CODIGO_ALMOXARIFADO"),
        QStringLiteral("QUANTIDADE_REQUISITADA"), QStringLiteral("QUANTIDADE_APROVADA"),
        QStringLiteral("QUANTIDADE_DIGITADA"),    QStringLiteral("CODIGO_UNIDADE_DIGITADA"),
        QStringLiteral("CODIGO_EMPENHO"),         QStringLiteral("ID_BEM"),
    };
    // The key columns go into the insert only. Unlike the header's update, the item update leaves
    // them out, so it can't move an item to another material or requisition.
    const QStringList todas = QStringList{QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("ANO_REQUISICAO"),
                                          QStringLiteral("NUMERO_REQUISICAO")}
                              << valores;
    u.setInsertSql(insercao(QStringLiteral("insert /*PRG# 2055*/ into ORBEX_MAT.ITEM_REQUISICAO"), todas));
    u.setModifySql(QStringList{QStringLiteral("update /*PRG# 2055*/ ORBEX_MAT.ITEM_REQUISICAO"),
                               QStringLiteral("set")}
                   << atribuicoes(valores) << chave);
    u.setDeleteSql(QStringList{QStringLiteral("delete /*PRG# 2055*/ from ORBEX_MAT.ITEM_REQUISICAO")} << chave);
}

// The program number only changes the tag in the SQL comment, not the result. The quota table
// supplies the row and the package functions the four figures, all for the same :mes; without a
// matching quota row the result is empty rather than zero.
QStringList sqlCotaConsumo(int programa) {
    return {
        QStringLiteral("  SELECT /*PRG# %1*/ c.codigo_material,").arg(programa),
        QStringLiteral("         orbex_mat.pkg_cota_consumo.cota(c.codigo_empresa, c.codigo_objeto_custo, "
                       "c.codigo_material, c.ano, :mes) cota,"),
        QStringLiteral("         orbex_mat.pkg_cota_consumo.requisitado(c.codigo_empresa, c.codigo_objeto_custo, "
                       "c.codigo_material, c.ano, :mes) requisitado,"),
        QStringLiteral("         orbex_mat.pkg_cota_consumo.consumido(c.codigo_empresa, c.codigo_objeto_custo, "
                       "c.codigo_material, c.ano, :mes) consumido,"),
        QStringLiteral("         orbex_mat.pkg_cota_consumo.saldo_disponivel(c.codigo_empresa,c.codigo_objeto_custo, "
                       "c.codigo_material, c.ano, :mes) saldo"),
        QStringLiteral("    FROM orbex_mat.cota_consumo c"),
        QStringLiteral("   WHERE c.codigo_empresa = :codigo_empresa"),
        QStringLiteral("     AND c.ano = :ano"),
        QStringLiteral("     AND c.codigo_objeto_custo = :codigo_objeto_custo"),
        QStringLiteral("     AND c.codigo_material = :codigo_material"),
    };
}

// Both boxes give 2, only the first 0, only the second 1, neither 3. The 3 must stay outside the 0
// to 2 accepted by the first branch of lista(), so that it returns nothing while cancelled and
// expired rows can still appear.
int parametroAtendida(bool naoAtendidas, bool atendidas) {
    return naoAtendidas ? (atendidas ? 2 : 0) : (atendidas ? 1 : 3);
}

}  // namespace requisicao
