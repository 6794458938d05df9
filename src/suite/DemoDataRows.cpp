// Writers of the rows both generators produce: warehouses, materials, stock
// records, requisitions with their items, and the stock ledger.
#include "suite/DemoDataParts.h"

namespace suite::demo {

// Run this before any ledger movement: ActivityWriter::companyOf reads CODIGO_EMPRESA back from
// this table to fill the movement rows.
void writeWarehouses(sqlite3* db, const std::vector<WarehouseRow>& rows) {
    // Values are matched to columns by position alone, here and in the writers below, so a new
    // column needs its value at the same place in the row call.
    RowWriter w(db, "ORBEX_MAT.ALMOXARIFADO",
                {"CODIGO_ALMOXARIFADO", "NOME", "CODIGO_EMPRESA", "CENTRAL", "ATIVO", "CODIGO_OBJETO_CUSTO"});
    for (const WarehouseRow& a : rows)
        w.row(a.codigo, a.nome, a.empresa, a.central ? 1 : 0, a.ativo ? 1 : 0, a.objetoCusto);
}

// Fills three tables in one pass, so a material and its units come from the same row. The unit
// tables decide which unit a purchase defaults to.
void writeMaterials(sqlite3* db, const Calendar& cal, const std::vector<MaterialRow>& rows) {
    RowWriter m(db, "ORBEX_MAT.MATERIAL",
                {"CODIGO_MATERIAL", "NOME", "CODIGO_UNIDADE_MEDIDA", "CODIGO_FAMILIA", "CODIGO_GRUPO",
                 "CODIGO_IDENTIFICACAO", "CODIGO_ALMOXARIFADO", "TIPO_MATERIAL", "FORMA_COMPRA", "SITUACAO",
                 "APLICACAO_DIRETA", "DATA_VISTO", "LEAD_TIME", "ESTOQUE_MINIMO", "ESTOQUE_MAXIMO", "XYZ",
                 "PERIODO_UTILIZACAO", "PERMITE_ESTOQUE_NEGATIVO"});
    RowWriter compra(db, "ORBEX_MAT.CONVERSAO_UNIDADE",
                     {"CODIGO_MATERIAL", "UNIDADE_MEDIDA_CONVERSAO", "UNIDADE_DEFAULT", "FATOR_CONVERSAO"});
    RowWriter equivalente(db, "ORBEX_MAT.UNIDADE_EQUIVALENTE",
                          {"CODIGO_MATERIAL", "CODIGO_UNIDADE_MEDIDA", "FATOR_CONVERSAO"});
    for (const MaterialRow& x : rows) {
        // Released for purchase a year and a half ago; consumption class by lot size.
        std::optional<double> visto;
        // Without a release the date stays empty, not zero, which would read as a real day.
        if (x.liberado) visto = cal.day(540);
        // The limits are inclusive from below: a lot of 50 gives X, 49 or 5 gives Y, and 4 gives
        // Z.
        const char* xyz = x.lote >= 50 ? "X" : (x.lote >= 5 ? "Y" : "Z");
        m.row(x.codigo, x.nome, x.unidade, x.familia, x.grupo, x.identificacao, x.almoxarifado,
              QString(QLatin1Char(x.tipo)), x.forma, x.situacao, 0, visto, x.leadTime, x.minimo, x.maximo, xyz,
              "M", x.negativo ? 1 : 0);
        // Purchases come in the bigger unit when the material has one.
        const bool big = !x.equivalente.isEmpty();
        // Exactly one conversion row per material is the default. With a bigger unit of factor 12,
        // the own unit gets default 0 and factor 1, and the bigger one default 1 and factor 12;
        // with no bigger unit, the own unit is the default.
        compra.row(x.codigo, x.unidade, big ? 0 : 1, 1.0);
        if (big) {
            compra.row(x.codigo, x.equivalente, 1, x.fator);
            // The same factor goes to both tables; Builder::item also multiplies by it when a
            // quantity is typed in the bigger unit.
            equivalente.row(x.codigo, x.equivalente, x.fator);
        }
    }
}

// Minimum and maximum here belong to one material in one warehouse, apart from the limits
// writeMaterials stores for the material as a whole.
void writeStock(sqlite3* db, const std::vector<StockRow>& rows) {
    RowWriter e(db, "ORBEX_MAT.ESTOQUE",
                {"CODIGO_MATERIAL", "CODIGO_ALMOXARIFADO", "ID_ENDERECO_ALMOXARIFADO", "ATIVO", "ESTOQUE_MINIMO",
                 "ESTOQUE_MAXIMO"});
    for (const StockRow& s : rows) e.row(s.material, s.almoxarifado, s.endereco, s.ativo ? 1 : 0, s.minimo, s.maximo);
}

// The connection is kept besides the three row writers because companyOf runs its own query on it,
// so it must stay open as long as this object is used.
ActivityWriter::ActivityWriter(sqlite3* db)
    : req_(db, "ORBEX_MAT.REQUISICAO",
           {"ANO_REQUISICAO", "NUMERO_REQUISICAO", "ID_REQUISICAO", "DATA", "SOLICITANTE", "AUTORIZANTE",
            "RETIRANTE", "DOCUMENTO", "TIPO_REQUISICAO", "USO_INTERNO", "CODIGO_FUNCIONARIO", "OBSERVACOES",
            "CODIGO_CLIENTE", "CODIGO_TIPO_MOVIMENTACAO", "CODIGO_EMPRESA", "CODIGO_ALMOXARIFADO_ORIGEM",
            "CODIGO_ALMOXARIFADO_DESTINO", "SEQUENCIAL_ORDEM_SERVICO", "ID_BEM", "DOCUMENTO_INTEGRACAO", "ATENDIDA",
            "DATA_CANCELAMENTO", "SITUACAO", "DATA_CRIACAO", "USUARIO_CRIACAO"}),
      item_(db, "ORBEX_MAT.ITEM_REQUISICAO",
            {"ANO_REQUISICAO", "NUMERO_REQUISICAO", "CODIGO_MATERIAL", "CODIGO_ALMOXARIFADO", "CODIGO_OBJETO_CUSTO",
             "CODIGO_EMPENHO", "ID_BEM", "QUANTIDADE_REQUISITADA", "QUANTIDADE_APROVADA", "QUANTIDADE_DIGITADA",
             "CODIGO_UNIDADE_DIGITADA", "QUANTIDADE_RETIRADA", "DATA_ATENDIMENTO", "QUANTIDADE_DIGITADA_RET",
             "QUANTIDADE_TRANSFERIDA", "ANO_ORDEM_SERVICO", "NUMERO_ORDEM_SERVICO", "CODIGO_EQUIPAMENTO",
             "VALOR_UNITARIO", "REQUISICAO_VALOR", "REQUISICAO_ABERTA"}),
      ledger_(db, "ORBEX_MAT.CONTA_CORRENTE_ESTOQUE",
              {"ID_CONTA_CORRENTE_ESTOQUE", "CODIGO_MATERIAL", "CODIGO_ALMOXARIFADO", "DATA_SALDO", "ESPECIE",
               "OPERACAO", "QUANTIDADE", "VALOR", "DOCUMENTO", "ANO_DOCUMENTO", "CODIGO_OBJETO_CUSTO",
               "CODIGO_EMPRESA"}),
      db_(db) {}

void ActivityWriter::requisition(const RequisitionRow& r) {
    // The one-letter type becomes a terminated string, so that it is stored as text and not as a
    // character code.
    const char tipo[2] = {r.tipo, '\0'};
    // The number also serves as ID_REQUISICAO. That stays unique because buildDemoActivity numbers
    // all companies in one sequence.
    req_.row(r.ano, r.numero, r.numero, r.data, r.solicitante, r.autorizante, r.retirante, r.documento, tipo, 0,
             r.funcionario, r.observacoes, r.cliente, r.tipoMovimentacao, r.empresa, r.origem, r.destino,
             r.ordemServico, r.idBem, r.documentoIntegracao, r.atendida, r.cancelamento, r.situacao, r.criacao,
             r.solicitante);
    // Items carry their requisition's state and movements their warehouse's
    // company, as the tables' triggers would set them, so no row is written
    // twice.
    const int aberta = r.atendida.value_or(0) != 1 && !r.cancelamento ? 1 : 0;
    // A partly served requisition has atendida 0 and no cancellation, so its items stay open (1);
    // an expired one also has atendida 0, but its cancellation date closes them (0).
    for (const ItemRow& i : r.itens)
        item_.row(r.ano, r.numero, i.material, i.almoxarifado, i.objetoCusto, i.empenho, i.idBem, i.requisitada,
                  i.aprovada, i.digitada, i.unidadeDigitada, i.retirada, i.dataAtendimento, i.digitadaRetorno,
                  i.transferida, i.anoOrdemServico, i.numeroOrdemServico, i.equipamento, i.valorUnitario,
                  i.valorTotal, aberta);
}

// Answers from the cache after the first successful lookup, so a warehouse must not change company
// while this writer is in use.
std::optional<int> ActivityWriter::companyOf(int warehouse) {
    const auto it = companies_.find(warehouse);
    if (it != companies_.end()) return it->second;
    sqlite3_stmt* st = nullptr;
    std::optional<int> company;
    if (sqlite3_prepare_v2(db_, "SELECT CODIGO_EMPRESA FROM ORBEX_MAT.ALMOXARIFADO WHERE CODIGO_ALMOXARIFADO = ?1", -1,
                           &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_int(st, 1, warehouse);
        // SQLite reads a NULL column as integer 0, so the type is checked first; otherwise a
        // warehouse without a company would be given company 0.
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
            company = sqlite3_column_int(st, 0);
    }
    // Reached on every path; after a failed prepare the statement is null and this does nothing.
    sqlite3_finalize(st);
    // Only found companies are remembered. An unknown warehouse returns empty and is queried again
    // next time, so a row added later is still picked up.
    if (company) companies_.emplace(warehouse, *company);
    return company;
}

void ActivityWriter::movement(const MovementRow& m) {
    // Ids come from a running counter, so they follow the order of the calls.
    ledger_.row(nextMovement_++, m.material, m.almoxarifado, m.data, m.especie, m.operacao, m.quantidade, m.valor,
                m.documento, m.anoDocumento, m.objetoCusto, companyOf(m.almoxarifado));
}

}  // namespace suite::demo
