/*
 * Holds the statements as lists of lines: those of the attachments query, its update object and
 * its direct insert, and the pending requests query. The latter joins two modes picked by
 * utiliza_baixa_solicit_compra, 1 or 0, so one configuration value feeds one side only. With
 * write-off, a request counts its quantity as asked and, once data_baixa falls by the base date,
 * the same quantity as written off: 50 gives 50 - 0 = 50 before and 50 - 50 = 0 after, and the
 * zero row is still returned. DISTINCT there removes the repeats made by joining estoque, which
 * can hold several rows per material.
 */
#pragma once
// The statements of the attachments page and the pending requests window.
#include <QStringList>

namespace solicitacaocompra::sql {

// The attachments of one request (:ano_solicitacao, :numero_solicitacao).
inline const QStringList kAnexos{
    QStringLiteral("SELECT a.id_solicitacao_compra_anexos,"),
    QStringLiteral("       a.ano_solicitacao,"),
    QStringLiteral("       a.numero_solicitacao,"),
    QStringLiteral("       a.nome_arquivo,"),
    QStringLiteral("       a.observacao,"),
    QStringLiteral("       a.anexo,"),
    QStringLiteral("       a.enviar_fornecedor,"),
    QStringLiteral("       a.usuario,"),
    QStringLiteral("       a.data"),
    QStringLiteral("  FROM orbex_mat.solicitacao_compra_anexos a"),
    QStringLiteral(" WHERE a.ano_solicitacao    = :ano_solicitacao"),
    QStringLiteral("   AND a.numero_solicitacao = :numero_solicitacao"),
};

// UPD_Anexos: only the description and the mark change after insertion.
inline const QStringList kAnexosModifica{
    QStringLiteral("update ORBEX_MAT.SOLICITACAO_COMPRA_ANEXOS"),
    QStringLiteral("   set OBSERVACAO = :OBSERVACAO,"),
    QStringLiteral("       ENVIAR_FORNECEDOR = :ENVIAR_FORNECEDOR"),
    QStringLiteral(" where ID_SOLICITACAO_COMPRA_ANEXOS = :OLD_ID_SOLICITACAO_COMPRA_ANEXOS"),
};
// The insert UPD_Anexos holds for a row added through Q_Anexos itself; the page's add button uses
// kInsereAnexo below instead. Each parameter carries the name of a column selected by kAnexos,
// such as :ANEXO for a.anexo, so a column added here must be added to that select too. Two things
// differ from kInsereAnexo: OBSERVACAO is written here, while the other statement gives it no
// value and leaves the description to be typed later, and the identifier is whatever the row
// holds, while the other receives a number that insereAnexo has just taken from the sequence.
inline const QStringList kAnexosInsere{
    QStringLiteral("insert into ORBEX_MAT.SOLICITACAO_COMPRA_ANEXOS"),
    QStringLiteral("  (ID_SOLICITACAO_COMPRA_ANEXOS, ANO_SOLICITACAO, NUMERO_SOLICITACAO, NOME_ARQUIVO,"),
    QStringLiteral("   OBSERVACAO, ANEXO, ENVIAR_FORNECEDOR, USUARIO, DATA)"),
    QStringLiteral("values"),
    QStringLiteral("  (:ID_SOLICITACAO_COMPRA_ANEXOS, :ANO_SOLICITACAO, :NUMERO_SOLICITACAO, :NOME_ARQUIVO,"),
    QStringLiteral("   :OBSERVACAO, :ANEXO, :ENVIAR_FORNECEDOR, :USUARIO, :DATA)"),
};
// The OLD_ parameter stands for the identifier as it was read, before any change to the row: a row
// read with 7 is deleted where the identifier is 7. Nothing else is compared, so the row goes even
// if another user has changed its description or mark since, and kAnexosModifica likewise lets the
// last writer win. If the row is already gone, the statement matches nothing and the database
// reports no error of its own. A null identifier would match nothing either, since in SQL no value
// equals null; B_ExcluiAnexoClick returns early in that case.
inline const QStringList kAnexosExclui{
    QStringLiteral("delete from ORBEX_MAT.SOLICITACAO_COMPRA_ANEXOS"),
    QStringLiteral(" where ID_SOLICITACAO_COMPRA_ANEXOS = :OLD_ID_SOLICITACAO_COMPRA_ANEXOS"),
};

// A file attached at once, outside the page's cached rows.
inline const QStringList kInsereAnexo{
    QStringLiteral("insert into ORBEX_MAT.SOLICITACAO_COMPRA_ANEXOS"),
    QStringLiteral("(id_solicitacao_compra_anexos,"),
    QStringLiteral(" ano_solicitacao,"),
    QStringLiteral(" numero_solicitacao,"),
    QStringLiteral(" nome_arquivo,"),
    QStringLiteral(" anexo,"),
    QStringLiteral(" enviar_fornecedor,"),
    QStringLiteral(" usuario,"),
    QStringLiteral(" data)"),
    QStringLiteral("values"),
    QStringLiteral("(:id_solicitacao_compra_anexos,"),
    QStringLiteral(" :ano_solicitacao,"),
    QStringLiteral(" :numero_solicitacao,"),
    QStringLiteral(" :nome_arquivo,"),
    QStringLiteral(" :anexo,"),
    QStringLiteral(" :enviar_fornecedor,"),
    QStringLiteral(" :usuario,"),
    QStringLiteral(" :data)"),
};
// The source of attachment identifiers. insereAnexo takes the number first and binds it to
// :id_solicitacao_compra_anexos, so kInsereAnexo contains no reference to the sequence. A sequence
// does not take numbers back: if 41 is drawn and the insert then fails, the next attachment gets a
// later number, so gaps are normal and the identifiers say nothing about how many files exist. The
// schema is part of the name, so it resolves the same way whichever database user is connected.
// Rows added by any other route must draw from this sequence too, or their identifiers could
// collide.
inline const QString kSequenciaAnexos = QStringLiteral("ORBEX_MAT.SQ_SOLICITACAO_COMPRA_ANEXOS");

// The other open requests of a material and what each still asks for up to
// a base date. With write-off in use, each approved or awaiting request not
// yet taken by a purchase item, less what was written off by the base date;
// without it, those whose process is not a purchase order, leaving out the
// request being edited (:p_ano_solicitacao, :p_numero_solicitacao). Company
// and warehouse 0 mean all.
inline const QStringList kSolicitacoesPendentes{
    QStringLiteral("  SELECT *"),
    QStringLiteral("    FROM("),
    QStringLiteral("     SELECT s.codigo_empresa,"),
    QStringLiteral("            s.numero_solicitacao, "),
    QStringLiteral("            s.ano_solicitacao,"),
    QStringLiteral("            s.data,"),
    QStringLiteral("            sum(nvl(s.quantidade_sem_baixar,0)) - sum(nvl(s.quantidade_baixada,0)) quantidade"),
    QStringLiteral("       FROM("),
    QStringLiteral("       SELECT DISTINCT s.codigo_empresa,"),
    QStringLiteral("              s.numero_solicitacao, "),
    QStringLiteral("              s.ano_solicitacao,"),
    QStringLiteral("              s.data,"),
    QStringLiteral("              s.quantidade quantidade_sem_baixar,"),
    QStringLiteral("              0 quantidade_baixada"),
    QStringLiteral("         FROM orbex_mat.solicitacao_compra s,"),
    QStringLiteral("              orbex_mat.estoque e"),
    QStringLiteral("              LEFT JOIN orbex_mat.material m ON e.codigo_material = m.codigo_material,"),
    QStringLiteral("              orbex.config_orbex c"),
    QStringLiteral("        WHERE s.codigo_material = :p_codigo_material"),
    QStringLiteral("          AND m.codigo_material = s.codigo_material"),
    QStringLiteral("          AND s.codigo_empresa = DECODE(:p_codigo_empresa,0,s.codigo_empresa,:p_codigo_empresa)"),
    QStringLiteral("          AND s.codigo_almoxarifado = DECODE(:p_codigo_almoxarifado, 0, s.codigo_almoxarifado, "
                   ":p_codigo_almoxarifado)"),
    QStringLiteral("          AND trunc(s.data) <= :p_data_base"),
    QStringLiteral("          AND c.utiliza_baixa_solicit_compra = 1"),
    QStringLiteral("          AND s.aprovado in ('S','P')"),
    QStringLiteral("          AND s.id_item_compra is null"),
    QStringLiteral("       UNION ALL"),
    QStringLiteral("       SELECT DISTINCT s.codigo_empresa,"),
    QStringLiteral("              s.numero_solicitacao, "),
    QStringLiteral("              s.ano_solicitacao,"),
    QStringLiteral("              s.data,"),
    QStringLiteral("              0 quantidade_sem_baixar,"),
    QStringLiteral("              s.quantidade quantidade_baixada"),
    QStringLiteral("         FROM orbex_mat.solicitacao_compra s,"),
    QStringLiteral("              orbex_mat.estoque e"),
    QStringLiteral("              LEFT JOIN orbex_mat.material m ON e.codigo_material = m.codigo_material,"),
    QStringLiteral("              orbex.config_orbex c"),
    QStringLiteral("        WHERE s.codigo_material = :p_codigo_material"),
    QStringLiteral("          AND m.codigo_material = s.codigo_material"),
    QStringLiteral("          AND s.codigo_empresa = DECODE(:p_codigo_empresa,0,s.codigo_empresa,:p_codigo_empresa)"),
    QStringLiteral("          AND s.codigo_almoxarifado = DECODE(:p_codigo_almoxarifado,0,s.codigo_almoxarifado,"
                   ":p_codigo_almoxarifado)"),
    QStringLiteral("          AND s.data_baixa IS NOT NULL"),
    QStringLiteral("          AND trunc(s.data_baixa) <= :p_data_base "),
    QStringLiteral("          AND c.utiliza_baixa_solicit_compra = 1"),
    QStringLiteral("          AND s.aprovado in ('S','P')"),
    QStringLiteral("          AND s.id_item_compra is null"),
    QStringLiteral("          )s"),
    QStringLiteral("     GROUP BY s.codigo_empresa,"),
    QStringLiteral("              s.numero_solicitacao,"),
    QStringLiteral("              s.ano_solicitacao,"),
    QStringLiteral("              s.data"),
    QStringLiteral("     UNION ALL"),
    QStringLiteral("     SELECT DISTINCT s.codigo_empresa,"),
    QStringLiteral("              s.numero_solicitacao, "),
    QStringLiteral("              s.ano_solicitacao,"),
    QStringLiteral("              s.data,"),
    QStringLiteral("              s.quantidade"),
    QStringLiteral("         FROM orbex_mat.solicitacao_compra s,"),
    QStringLiteral("              orbex.config_orbex c"),
    QStringLiteral("        WHERE s.codigo_material = :p_codigo_material"),
    QStringLiteral("          AND trunc(s.data) <= :p_data_base"),
    QStringLiteral("          AND s.codigo_empresa = DECODE(:p_codigo_empresa,0,s.codigo_empresa,:p_codigo_empresa)"),
    QStringLiteral("          AND s.codigo_almoxarifado = DECODE(:p_codigo_almoxarifado, 0, s.codigo_almoxarifado, "
                   ":p_codigo_almoxarifado)"),
    QStringLiteral("          AND NOT EXISTS (SELECT 1 FROM orbex_mat.ordem_compra o"),
    QStringLiteral("                           WHERE o.ano_ordem_compra    = s.ano_processo"),
    QStringLiteral("                             AND o.numero_ordem_compra = s.numero_processo)"),
    QStringLiteral("          AND NOT EXISTS (SELECT * FROM orbex_mat.solicitacao_compra "),
    QStringLiteral("                           WHERE s.ano_solicitacao = :p_ano_solicitacao "),
    QStringLiteral("                             AND s.numero_solicitacao = :p_numero_solicitacao)"),
    QStringLiteral("          AND c.utiliza_baixa_solicit_compra = 0"),
    QStringLiteral("          AND s.aprovado in ('S','P')"),
    QStringLiteral("          AND s.id_item_compra is null"),
    QStringLiteral("       )ORDER BY codigo_empresa,"),
    QStringLiteral("                 data,"),
    QStringLiteral("                 numero_solicitacao, "),
    QStringLiteral("                 ano_solicitacao"),
};

}  // namespace solicitacaocompra::sql
