// The reference data of the demo and scale databases: who works where and
// may do what, the chart of accounts and its commitments, the movement types
// of every layout the requisition window knows, families and groups, and the
// fleet, plant, customers and assets requisitions point at.
#include <QtEndian>
#include <algorithm>
#include <array>

#include "suite/DemoDataParts.h"
#include "suite/EngineError.h"

namespace suite::demo {
namespace {

using company::kFilial;
using company::kMatriz;
using company::kTransportadora;

// ------------------------------------------------------------ cost objects

struct CostObject {
    int codigo;
    const char* descricao;
    bool ativo;
};

const std::vector<CostObject>& costObjects() {
    static const std::vector<CostObject> v = {
        {1001, "Administração Geral", true},
        {1002, "Produção - Usinagem", true},
        {1003, "Produção - Montagem", true},
        {1004, "Manutenção Industrial", true},
        {1005, "Frota Própria", true},
        {1006, "Almoxarifado Central", true},
        {1007, "Almoxarifado Betim", true},
        {1008, "Controle de Qualidade", true},
        {1009, "Projeto Ampliação do Galpão (encerrado)", false},
        {1010, "Linha de Pintura (desativada)", false},
        {2001, "Betim - Administração", true},
        {2002, "Betim - Expedição", true},
        {3001, "Rio Claro - Operação de Transporte", true},
        {3002, "Rio Claro - Oficina", true},
    };
    return v;
}

// ------------------------------------------------------------ accounts

// A consumption account of the chart, with the cost objects its
// apportionment table accepts in the head office's chart and in the
// transport company's chart (none listed: any cost object).
struct ConsumptionAccount {
    int conta;
    const char* descricao;
    bool possuiCentroCusto;
    std::vector<int> rateioMatriz;
    std::vector<int> rateioTransportadora;
};

const std::vector<ConsumptionAccount>& consumptionAccounts() {
    static const std::vector<ConsumptionAccount> v = {
        {310101, "Material de Expediente e Informática", true,
         {1001, 1002, 1003, 1004, 1006, 1008, 2001, 2002}, {3001, 3002}},
        {310102, "Material de Manutenção Mecânica", true, {1004}, {3002}},
        {310103, "EPI e Uniformes", true, {1002, 1003, 1004, 1005, 1006, 2002}, {3001, 3002}},
        {310104, "Material de Limpeza e Copa", true, {}, {}},
        {310105, "Ferramentas e Utensílios", false, {}, {}},
        {310106, "Peças e Combustíveis de Frota", true, {1005}, {3001}},
        {310107, "Material Elétrico", true, {}, {}},
        {310108, "Matéria-Prima Consumida", true, {1002, 1003}, {3002}},
    };
    return v;
}

struct StockAccount {
    int conta;
    const char* descricao;
};
constexpr std::array<StockAccount, 3> kStockAccounts = {{
    {110401, "Estoque de Materiais de Consumo"},
    {110402, "Estoque de Peças de Reposição"},
    {110403, "Estoque de Matéria-Prima"},
}};

const ConsumptionAccount& consumptionAccount(int conta) {
    for (const auto& a : consumptionAccounts())
        if (a.conta == conta) return a;
    throw EngineError("demo data: no account " + std::to_string(conta));
}

// Keys of the accounts: the head office's chart from 100, the transport
// company's from 300, in the same layout. The branch has no chart of its own:
// the head office's serves it (ORBEX_FIS.FILIAL).
int chartBase(int empresa) { return empresa == kTransportadora ? 300 : 100; }
int synthCodigo(int empresa, int slot) { return chartBase(empresa) + slot; }
int stockAccountCodigo(int empresa, int conta) {
    for (size_t i = 0; i < kStockAccounts.size(); ++i)
        if (kStockAccounts[i].conta == conta) return chartBase(empresa) + 10 + static_cast<int>(i);
    throw EngineError("demo data: no stock account " + std::to_string(conta));
}
int consumptionAccountCodigo(int empresa, int conta) {
    const auto& all = consumptionAccounts();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].conta == conta) return chartBase(empresa) + 20 + static_cast<int>(i);
    throw EngineError("demo data: no account " + std::to_string(conta));
}

// ------------------------------------------------------------ pictures

quint32 crc32(const QByteArray& data) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t {};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (char ch : data) c = table[(c ^ static_cast<quint8>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void pngChunk(QByteArray& out, const char* type, const QByteArray& data) {
    char len[4];
    qToBigEndian<quint32>(static_cast<quint32>(data.size()), len);
    out.append(len, 4);
    const QByteArray body = QByteArray(type, 4) + data;
    out.append(body);
    char crc[4];
    qToBigEndian<quint32>(crc32(body), crc);
    out.append(crc, 4);
}

}  // namespace

// A small RGB picture in PNG: a square emblem with a diamond and three bars,
// in the company's colours.
QByteArray demoPicture(quint32 primary, quint32 secondary, int width, int height) {
    QByteArray raw;
    raw.reserve((width * 3 + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.append('\0');  // filter: none
        for (int x = 0; x < width; ++x) {
            quint32 c = 0xFFFFFF;
            if (x < height) {
                const int cx = height / 2, cy = height / 2;
                const bool diamond = std::abs(x - cx) + std::abs(y - cy) < height / 3;
                c = diamond ? 0xFFFFFF : primary;
            } else if (x > height + 4 && (y % 10) >= 3 && (y % 10) <= 6 && x < width - (y / 10) * 12) {
                c = secondary;
            }
            raw.append(static_cast<char>((c >> 16) & 0xFF));
            raw.append(static_cast<char>((c >> 8) & 0xFF));
            raw.append(static_cast<char>(c & 0xFF));
        }
    }
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(width), ihdr.data());
    qToBigEndian<quint32>(static_cast<quint32>(height), ihdr.data() + 4);
    ihdr[8] = 8;  // bits per channel
    ihdr[9] = 2;  // RGB
    pngChunk(png, "IHDR", ihdr);
    pngChunk(png, "IDAT", qCompress(raw, 9).mid(4));  // qCompress prefixes the length
    pngChunk(png, "IEND", {});
    return png;
}

namespace {

// A CNPJ with its two check digits, formatted "00.000.000/0001-00".
QString cnpj(const char* root8) {
    std::vector<int> d;
    for (const char* p = root8; *p; ++p) d.push_back(*p - '0');
    for (int c : {0, 0, 0, 1}) d.push_back(c);
    static const int weights[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    for (int round = 0; round < 2; ++round) {
        const size_t n = d.size();  // 12, then 13 digits
        int sum = 0;
        for (size_t i = 0; i < n; ++i) sum += d[i] * weights[i + 13 - n];
        const int r = sum % 11;
        d.push_back(r < 2 ? 0 : 11 - r);
    }
    QString s;
    for (int x : d) s += QChar('0' + x);
    return s.left(2) + '.' + s.mid(2, 3) + '.' + s.mid(5, 3) + '/' + s.mid(8, 4) + '-' + s.mid(12, 2);
}

// ------------------------------------------------------------ writers

void writeConfiguration(sqlite3* db) {
    // Confirmation before delete and approve, employee requisitions, commitments
    // (not the unified chart), write-off of purchase requests in use, editable
    // request dates, group accounts from ORBEX_MAT.GRUPO.
    execOrThrow(db,
         "UPDATE ORBEX.CONFIG_ORBEX SET UTILIZA_REQUISICAO = 1, UTILIZA_REQUISICAO_FUNCIONARIO = 1,"
         " PLANO_CONTAS_UNIFICADO = 0, UTILIZA_BAIXA_SOLICIT_COMPRA = 1, UTILIZA_REPLICACAO_DADOS = 0,"
         " DATA_SOLICITACAO_COMPRA = 1, UTILIZA_LEAD_TIME = 0, UTILIZA_GRUPO_CONTAS = 0 WHERE ID_CONFIG = 1");
}

void writeCompanies(sqlite3* db) {
    RowWriter e(db, "ORBEX_FIS.EMPRESA", {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "LOGOTIPO"});
    e.row(kMatriz, "Indústria Mecânica Serra Verde S.A.", demoPicture(0x1F5A3A, 0x6BA368, 120, 40));
    e.row(kFilial, "Indústria Mecânica Serra Verde S.A. - Filial Betim", demoPicture(0x1F5A3A, 0xC9A227, 120, 40));
    e.row(kTransportadora, "Transportadora Rio Claro Ltda", nullptr);
    RowWriter f(db, "ORBEX_FIS.FILIAL", {"CODIGO_EMPRESA", "CODIGO_EMPRESA_FILIAL"});
    f.row(kMatriz, kFilial);
}

void writeCostObjects(sqlite3* db) {
    RowWriter w(db, "ORBEX_GER.OBJETO_CUSTO", {"CODIGO_OBJETO_CUSTO", "DESCRICAO", "ATIVO"});
    for (const auto& o : costObjects()) w.row(o.codigo, o.descricao, o.ativo ? 1 : 0);
}

void writePeople(sqlite3* db) {
    RowWriter f(db, "ORBEX_RH.FUNCIONARIO",
                {"CODIGO_FUNCIONARIO", "NOME", "USERNAME", "ID_ENTIDADE", "CODIGO_OBJETO_CUSTO", "EXCLUIR_REQUISICAO",
                 "PERMITE_ALTERAR_REQUISICAO", "PERMITE_CLIENTE_DEV_ROMANEIO", "ALTERAR_EMPENHO_SOLICIT_COMPRA"});
    for (const Person& p : people()) {
        const bool manager = p.excluiRequisicao;
        f.row(p.codigo, p.nome, p.usuario, 100 + p.codigo, p.objetoCusto, p.excluiRequisicao ? 1 : 0,
              p.alteraRequisicao ? 1 : 0, manager ? 1 : 0, manager ? 1 : 0);
    }
    // Who reports to whom: the production manager leads the requesters of the
    // plant, the warehouse manager her assistants, the fleet supervisor the drivers.
    RowWriter s(db, "ORBEX_RH.FUNCIONARIO_SUBORDINADO", {"CODIGO_FUNCIONARIO", "CODIGO_SUBORDINADO"});
    const int pairs[][2] = {{2, 1}, {2, 4}, {2, 6}, {2, 7}, {3, 5}, {3, 8}, {4, 9}};
    for (const auto& pr : pairs) s.row(pr[0], pr[1]);

    RowWriter o(db, "ORBEX_GER.OBJETO_CUSTO_FUNCIONARIO", {"CODIGO_FUNCIONARIO", "CODIGO_OBJETO_CUSTO"});
    for (const Person& p : people())
        for (int c : p.outrosObjetos) o.row(p.codigo, c);

    RowWriter pref(db, "ORBEX.USUARIO_PREFERENCIAS", {"ID_ENTIDADE", "TIPO_MOV_REQUISICAO_DEFAULT"});
    pref.row(100 + personByUser(QStringLiteral("BRUNO")).codigo, movement::kComObjetoCusto);
    pref.row(100 + personByUser(QStringLiteral("DANIEL")).codigo, movement::kOrdemServicoFrota);

    RowWriter ue(db, "ORBEX.USUARIO_EMPRESA", {"USUARIO", "CODIGO_EMPRESA"});
    for (const Person& p : people())
        if (p.usuario)
            for (int e : p.empresas) ue.row(p.usuario, e);

    // Screen rights as the suite's administrator set them: the requisition
    // list (2054), detail (2055) and item (1707) windows, the approval (1482)
    // and the purchase requests (2076). Approving is for approvers; the fleet
    // supervisor and the assistant consult purchase requests only; the
    // assistant may not delete requisitions.
    RowWriter d(db, "ORBEX.DIREITO_PROGRAMA", {"USUARIO", "PROGRAMA", "NO_INSERT", "NO_UPDATE", "NO_DELETE"});
    struct Right {
        const char* usuario;
        const char* programa;
        int noInsert, noUpdate, noDelete;
    };
    const Right rights[] = {
        {"ANA", "2054", 0, 0, 0},     {"ANA", "2055", 0, 0, 0},     {"ANA", "1707", 0, 0, 0},
        {"ANA", "1482", 1, 1, 1},     {"ANA", "2076", 0, 0, 0},     {"BRUNO", "2054", 0, 0, 0},
        {"BRUNO", "2055", 0, 0, 0},   {"BRUNO", "1707", 0, 0, 0},   {"BRUNO", "1482", 0, 0, 0},
        {"BRUNO", "2076", 0, 0, 0},   {"CARLA", "2054", 0, 0, 0},   {"CARLA", "2055", 0, 0, 0},
        {"CARLA", "1707", 0, 0, 0},   {"CARLA", "1482", 0, 0, 0},   {"CARLA", "2076", 0, 0, 0},
        {"DANIEL", "2054", 0, 0, 0},  {"DANIEL", "2055", 0, 0, 0},  {"DANIEL", "1707", 0, 0, 0},
        {"DANIEL", "1482", 1, 1, 1},  {"DANIEL", "2076", 1, 1, 1},  {"EDUARDO", "2054", 0, 0, 1},
        {"EDUARDO", "2055", 0, 0, 0}, {"EDUARDO", "1707", 0, 0, 0}, {"EDUARDO", "1482", 1, 1, 1},
        {"EDUARDO", "2076", 1, 1, 1},
    };
    for (const Right& r : rights) d.row(r.usuario, r.programa, r.noInsert, r.noUpdate, r.noDelete);
}

void writeChart(RowWriter& cc, RowWriter& rateio, int empresa) {
    cc.row(synthCodigo(empresa, 1), 1, "Ativo", empresa, nullptr, 0);
    cc.row(synthCodigo(empresa, 2), 11, "Ativo Circulante", empresa, synthCodigo(empresa, 1), 0);
    cc.row(synthCodigo(empresa, 3), 1104, "Estoques", empresa, synthCodigo(empresa, 2), 0);
    for (const auto& a : kStockAccounts)
        cc.row(stockAccountCodigo(empresa, a.conta), a.conta, a.descricao, empresa, synthCodigo(empresa, 3), 0);
    cc.row(synthCodigo(empresa, 5), 3, "Custos e Despesas", empresa, nullptr, 0);
    cc.row(synthCodigo(empresa, 6), 31, "Custos de Produção", empresa, synthCodigo(empresa, 5), 0);
    cc.row(synthCodigo(empresa, 7), 3101, "Materiais Aplicados", empresa, synthCodigo(empresa, 6), 0);
    for (const auto& a : consumptionAccounts()) {
        const int codigo = consumptionAccountCodigo(empresa, a.conta);
        cc.row(codigo, a.conta, a.descricao, empresa, synthCodigo(empresa, 7), a.possuiCentroCusto ? 1 : 0);
        const auto& cos = empresa == kTransportadora ? a.rateioTransportadora : a.rateioMatriz;
        for (int co : cos) rateio.row(codigo, co, money(100.0 / static_cast<double>(cos.size())));
    }
}

void writeAccounts(sqlite3* db) {
    RowWriter cc(db, "ORBEX_FIS.CONTA_CONTABIL",
                 {"CODIGO_CONTA_CONTABIL", "CONTA", "DESCRICAO", "CODIGO_EMPRESA", "CODIGO_CONTA_CONTABIL_PAI",
                  "POSSUI_CENTRO_CUSTO"});
    RowWriter rateio(db, "ORBEX_FIS.CONTA_CONTABIL_OBJETO_CUSTO",
                     {"CODIGO_CONTA_CONTABIL", "CODIGO_OBJETO_CUSTO", "PERCENTUAL"});
    writeChart(cc, rateio, kMatriz);
    writeChart(cc, rateio, kTransportadora);

    // Commitments. Every analytic account has the commitment of its own
    // number, so the same codes serve both accounting set-ups: as commitments
    // registered per group, and as accounts under the unified chart. Besides
    // them: a plain commitment, an inactive one, a non-financial one and one
    // on a synthetic account (refused under the unified chart).
    RowWriter e(db, "ORBEX_GER.EMPENHO",
                {"CODIGO_EMPENHO", "DESCRICAO", "ATIVO", "TIPO_EMPENHO_FINANCEIRO", "CODIGO_CONTA_CONTABIL"});
    for (const auto& a : kStockAccounts) e.row(a.conta, a.descricao, 1, 1, stockAccountCodigo(kMatriz, a.conta));
    for (const auto& a : consumptionAccounts())
        e.row(a.conta, a.descricao, 1, 1, consumptionAccountCodigo(kMatriz, a.conta));
    e.row(501, "Reforma do Refeitório", 1, 1, consumptionAccountCodigo(kMatriz, 310101));
    e.row(502, "Contrato de Manutenção 2023 (encerrado)", 0, 1, consumptionAccountCodigo(kMatriz, 310102));
    e.row(503, "Provisão de Consumo (não financeiro)", 1, 0, consumptionAccountCodigo(kMatriz, 310102));
    e.row(3101, "Materiais Aplicados (conta sintética)", 1, 1, synthCodigo(kMatriz, 7));
}

void writeCatalogues(sqlite3* db) {
    RowWriter u(db, "ORBEX_MAT.UNIDADE_MEDIDA", {"CODIGO_UNIDADE_MEDIDA", "DESCRICAO"});
    const char* units[][2] = {{"UN", "Unidade"}, {"CX", "Caixa"},     {"PCT", "Pacote"},  {"PAR", "Par"},
                              {"KG", "Quilograma"}, {"LT", "Litro"}, {"MT", "Metro"},     {"RL", "Rolo"},
                              {"JG", "Jogo"},    {"BD", "Balde"},     {"FD", "Fardo"},    {"GL", "Galão"},
                              {"PC", "Peça"},    {"DZ", "Dúzia"}};
    for (const auto& x : units) u.row(x[0], x[1]);

    RowWriter es(db, "ORBEX_MAT.ESPECIE", {"CODIGO_ESPECIE", "DESCRICAO"});
    const char* species[][2] = {{"REQ", "Requisição de Material"},
                                {"TRF", "Transferência entre Almoxarifados"},
                                {"NFE", "Nota Fiscal de Entrada"},
                                {"NFS", "Nota Fiscal de Saída"},
                                {"INV", "Inventário"},
                                {"DEV", "Devolução ao Almoxarifado"}};
    for (const auto& x : species) es.row(x[0], x[1]);

    RowWriter id(db, "ORBEX_MAT.IDENTIFICACAO", {"CODIGO_IDENTIFICACAO", "DESCRICAO", "COMPRA", "CONFIRMA"});
    id.row(1, "Compra direta", 1, 0);
    id.row(2, "Compra com aprovação", 1, 1);
    id.row(3, "Fabricação própria", 0, 0);

    // One movement type per layout of the requisition window, the entries
    // that feed the stock ledger, and an output of another module that the
    // requisition lookup leaves out.
    RowWriter t(db, "ORBEX_MAT.TIPO_MOVIMENTACAO",
                {"CODIGO_TIPO_MOVIMENTACAO", "DESCRICAO", "OPERACAO", "CLASSIFICACAO", "CODIGO_ESPECIE",
                 "ESPECIE_RELACIONADA", "REQUER_OBJETO_CUSTO", "INFORMAR_ORDEM_SERVICO", "ORDEM_SERVICO",
                 "INFORMAR_EQUIPAMENTO", "INFORMAR_DOCUMENTO_INTEGRACAO", "EXIGE_RECEPCAO_TRANSFERENCIA",
                 "GERAR_NOTA_SAIDA", "GERAR_TITULO_RECEBER"});
    using namespace movement;
    t.row(kRequisicao, "Requisição de Material", "S", "R", "REQ", "REQ", 0, 0, nullptr, 0, 0, 0, 0, 0);
    t.row(kComObjetoCusto, "Requisição por Objeto de Custo", "S", "R", "REQ", "REQ", 1, 0, nullptr, 0, 0, 0, 0, 0);
    t.row(kTransferencia, "Transferência entre Almoxarifados", "S", "T", "TRF", "TRF", 0, 0, nullptr, 0, 0, 0, 0, 0);
    t.row(kTransferenciaComRecepcao, "Transferência com Recepção", "S", "T", "TRF", "TRF", 0, 0, nullptr, 0, 0, 1,
          0, 0);
    t.row(kOrdemServicoFrota, "Requisição para OS de Frota", "S", "R", "REQ", "REQ", 0, 1, "F", 0, 0, 0, 0, 0);
    t.row(kOrdemServicoIndustrial, "Requisição para OS de Manutenção Industrial", "S", "R", "REQ", "REQ", 1, 1, "I",
          0, 0, 0, 0, 0);
    t.row(kRemessaCliente, "Remessa para Cliente", "S", "R", "NFS", "NFS", 0, 0, nullptr, 0, 0, 0, 1, 0);
    t.row(kBemPatrimonial, "Requisição para Bem Patrimonial", "S", "R", "REQ", "REQ", 0, 0, nullptr, 1, 0, 0, 0, 0);
    t.row(kDocumentoIntegracao, "Requisição com Documento de Integração", "S", "R", "REQ", "REQ", 0, 0, nullptr, 0,
          1, 0, 0, 0);
    t.row(kVendaCliente, "Venda de Material a Cliente", "S", "R", "NFS", "NFS", 0, 0, nullptr, 0, 0, 0, 0, 1);
    t.row(50, "Entrada por Nota Fiscal", "E", "C", "NFE", "NFE", 0, 0, nullptr, 0, 0, 0, 0, 0);
    t.row(51, "Ajuste de Inventário", "E", "I", "INV", "INV", 0, 0, nullptr, 0, 0, 0, 0, 0);
    t.row(52, "Devolução ao Almoxarifado", "E", "D", "DEV", "DEV", 0, 0, nullptr, 0, 0, 0, 0, 0);
    t.row(60, "Baixa por Perda ou Avaria", "S", "P", "INV", "INV", 1, 0, nullptr, 0, 0, 0, 0, 0);

    // Requisitions of the head office expire after 30 days, of the branch after
    // 15; the transport company cancels none automatically.
    RowWriter p(db, "ORBEX_MAT.PARAMETRO_MATERIAIS",
                {"CODIGO_EMPRESA", "CANCELAR_REQUISICAO_AUTOMATIC", "DIAS_REQUISICAO", "REQUISICAO_SAIDA"});
    p.row(kMatriz, 1, expiryDays(kMatriz), kRequisicao);
    p.row(kFilial, 1, expiryDays(kFilial), kComObjetoCusto);
    p.row(kTransportadora, 0, 30, kOrdemServicoFrota);
}

void writeFamilies(sqlite3* db) {
    RowWriter f(db, "ORBEX_MAT.FAMILIA", {"CODIGO_FAMILIA", "NOME", "CONTROLA_COTA_CONSUMO"});
    const std::pair<int, const char*> families[] = {
        {1, "Material de Escritório"}, {2, "Segurança do Trabalho"}, {3, "Manutenção Mecânica"},
        {4, "Material Elétrico"},      {5, "Ferramentas"},           {6, "Limpeza e Copa"},
        {7, "Peças de Frota"},         {8, "Matéria-Prima"}};
    for (const auto& [code, name] : families) f.row(code, name, familyHasQuota(code) ? 1 : 0);

    RowWriter g(db, "ORBEX_MAT.GRUPO",
                {"CODIGO_FAMILIA", "CODIGO_GRUPO", "NOME", "ATIVO", "CODIGO_EMPENHO", "CONTA_CONTABIL",
                 "PERMITE_TODAS_CONTAS_CONSUMO"});
    for (const Group& x : groups())
        g.row(x.familia, x.grupo, x.nome, x.ativo ? 1 : 0, x.empenhoFixo, x.contaEstoque, x.todasContas ? 1 : 0);

    RowWriter gu(db, "ORBEX_MAT.GRUPO_USUARIO",
                 {"USUARIO", "CODIGO_FAMILIA", "CODIGO_GRUPO", "REQUISITAR", "AUTORIZA_REQUISICAO",
                  "SOLICITA_COMPRA"});
    for (const Person& p : people()) {
        if (!p.usuario) continue;
        for (const Group& x : groups()) {
            const bool req = mayRequisition(p, x), aut = mayApprove(p, x);
            const bool sol = std::find(p.solicitaCompra.begin(), p.solicitaCompra.end(), x.familia) !=
                             p.solicitaCompra.end();
            if (req || aut || sol) gu.row(p.usuario, x.familia, x.grupo, req ? 1 : 0, aut ? 1 : 0, sol ? 1 : 0);
        }
    }

    // Commitments a group may be charged to: its consumption commitment, with
    // no cost object and with every cost object its account accepts; a few
    // groups accept more (a plain, an inactive, a non-financial commitment and
    // one on a synthetic account).
    RowWriter ge(db, "ORBEX_MAT.GRUPO_OBJETO_EMPENHO",
                 {"CODIGO_FAMILIA", "CODIGO_GRUPO", "CODIGO_EMPENHO", "CODIGO_OBJETO_CUSTO"});
    for (const Group& x : groups()) {
        if (x.todasContas) continue;
        ge.row(x.familia, x.grupo, x.empenho, nullptr);
        const ConsumptionAccount& a = consumptionAccount(x.empenho);
        std::vector<int> cos;
        if (a.possuiCentroCusto) {
            cos = a.rateioMatriz;
            cos.insert(cos.end(), a.rateioTransportadora.begin(), a.rateioTransportadora.end());
            if (a.rateioMatriz.empty())
                for (const auto& o : costObjects())
                    if (o.ativo) cos.push_back(o.codigo);
        } else {
            for (const auto& o : costObjects())
                if (o.ativo) cos.push_back(o.codigo);
        }
        std::sort(cos.begin(), cos.end());
        cos.erase(std::unique(cos.begin(), cos.end()), cos.end());
        for (int co : cos) ge.row(x.familia, x.grupo, x.empenho, co);
    }
    ge.row(1, 1, 501, nullptr);
    ge.row(1, 1, 501, 1001);
    ge.row(3, 1, 502, 1004);
    ge.row(3, 1, 503, 1004);
    ge.row(1, 2, 3101, nullptr);

    RowWriter gc(db, "ORBEX_MAT.GRUPO_CONTA_CONTABIL",
                 {"CODIGO_FAMILIA", "CODIGO_GRUPO", "CODIGO_EMPRESA", "CONTA_ESTOQUE"});
    for (const Group& x : groups()) {
        gc.row(x.familia, x.grupo, kMatriz, stockAccountCodigo(kMatriz, x.contaEstoque));
        gc.row(x.familia, x.grupo, kTransportadora, stockAccountCodigo(kTransportadora, x.contaEstoque));
    }
}

void writeFleetPlantCustomersAssets(sqlite3* db, const Calendar& cal) {
    // Fixed assets: plant machines, vehicles, a notebook, and two written-off
    // assets (on a deactivated cost object, so no active cost object is tied
    // to a written-off asset).
    RowWriter b(db, "ORBEX_FIS.BEM",
                {"ID_BEM", "CODIGO_BEM", "DESCRICAO", "CODIGO_OBJETO_CUSTO", "CODIGO_EMPRESA", "DATA_BAIXA"});
    b.row(1, 1001, "Torno CNC horizontal", 1003, kMatriz, nullptr);
    b.row(2, 1002, "Compressor de ar parafuso 40 HP", 1004, kMatriz, nullptr);
    b.row(3, 1003, "Ponte rolante 10 t", 1003, kMatriz, nullptr);
    b.row(4, 1004, "Cabine de pintura", 1010, kMatriz, cal.day(90));
    b.row(5, 2001, "Caminhão trator 6x4 RTA2B45", 3001, kTransportadora, nullptr);
    b.row(6, 2002, "Caminhão baú 3/4 QWE3C21", 3001, kTransportadora, nullptr);
    b.row(7, 2003, "Empilhadeira a GLP 2,5 t", 1006, kMatriz, nullptr);
    b.row(8, 2004, "Veículo utilitário HJK4D56", 1010, kMatriz, cal.day(120));
    b.row(9, 1005, "Notebook da engenharia de processos", 1008, kMatriz, nullptr);

    RowWriter eq(db, "ORBEX_FRO.EQUIPAMENTO",
                 {"CODIGO_EQUIPAMENTO", "DESCRICAO", "ID_BEM", "NUMERO_PLACA", "ATIVO_INATIVO"});
    eq.row(1, "Caminhão trator 6x4", 5, "RTA2B45", "A");
    eq.row(2, "Caminhão baú 3/4", 6, "QWE3C21", "A");
    eq.row(3, "Empilhadeira a GLP 2,5 t", 7, nullptr, "A");
    eq.row(4, "Veículo utilitário (vendido)", 8, "HJK4D56", "I");

    RowWriter fo(db, "ORBEX_FRO.ORDEM_SERVICO",
                 {"SEQUENCIAL_ORDEM_SERVICO", "CODIGO_EQUIPAMENTO", "CODIGO_EMPRESA", "DATA_ABERTURA",
                  "DATA_ENCERRAMENTO"});
    for (const FleetOrder& o : fleetOrders())
        fo.row(o.sequencial, o.equipamento, o.empresa, cal.day(o.abertaHaDias),
               o.encerradaHaDias ? std::optional<double>(cal.day(*o.encerradaHaDias)) : std::nullopt);

    RowWriter oi(db, "ORBEX_MAN.OBJETO_INDUSTRIA",
                 {"SEQUENCIAL_OBJETO_INDUSTRIA", "NUMERO_TAG", "DESCRICAO", "ID_BEM"});
    oi.row(1, "TOR-001", "Torno CNC horizontal", 1);
    oi.row(2, "CMP-002", "Compressor de ar parafuso 40 HP", 2);
    oi.row(3, "PTR-003", "Ponte rolante 10 t", 3);
    oi.row(4, "BMB-004", "Bomba centrífuga da torre de resfriamento", nullptr);

    RowWriter mo(db, "ORBEX_MAN.ORDEM_SERVICO",
                 {"SEQUENCIAL_ORDEM_SERVICO", "NUMERO_ORDEM_SERVICO", "CODIGO_EMPRESA", "DESCRICAO_ORDEM_SERVICO",
                  "SEQUENCIAL_OBJETO_INDUSTRIA", "DATA_ABERTURA", "DATA_PRE_ENCERRAMENTO", "DATA_ENCERRAMENTO"});
    auto day = [&](std::optional<int> d) {
        return d ? std::optional<double>(cal.day(*d)) : std::nullopt;
    };
    for (const PlantOrder& o : plantOrders())
        mo.row(o.sequencial, o.numero, o.empresa, o.descricao, o.objeto, cal.day(o.abertaHaDias),
               day(o.preEncerradaHaDias), day(o.encerradaHaDias));

    RowWriter c(db, "ORBEX_FIN.CLIENTE", {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "CGC"});
    c.row(1, "Construtora Horizonte Ltda", cnpj("12345678"));
    c.row(2, "Metalúrgica Vale do Aço S.A.", cnpj("23456789"));
    c.row(3, "Comercial Pereira & Filhos Ltda", cnpj("34567890"));
    c.row(4, "Prefeitura Municipal de Santa Rita", cnpj("45678901"));
}

}  // namespace

// ------------------------------------------------------------ catalogues

const std::vector<Person>& people() {
    // Families: 1 escritório, 2 segurança, 3 manutenção, 4 elétrico,
    // 5 ferramentas, 6 limpeza e copa, 7 frota, 8 matéria-prima.
    static const std::vector<Person> v = {
        {1, "Ana Paula Ribeiro", "ANA", 1002, {1001, 1003, 1004, 1008, 2001, 2002}, {kMatriz, kFilial},
         {1, 2, 3, 4, 5, 6}, {}, {1, 2, 6}},
        {2, "Bruno Carvalho Lima", "BRUNO", 1003, {1002, 1004, 1005, 1008, 2002}, {kMatriz, kFilial},
         {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 6, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {3, "Carla Mendes Souza", "CARLA", 1006, {1001, 1004, 1005, 1007, 2001, 2002, 3001, 3002},
         {kMatriz, kFilial, kTransportadora}, {1, 2, 3, 4, 5, 6, 7, 8}, {5, 7}, {1, 2, 3, 4, 5, 6, 7, 8}, true,
         true},
        {4, "Daniel Ferreira Costa", "DANIEL", 1005, {1004, 3001, 3002}, {kMatriz, kTransportadora}, {3, 4, 5, 7}, {},
         {7}},
        {5, "Eduardo Santos Oliveira", "EDUARDO", 1006, {1007, 3001, 3002}, {kMatriz, kFilial, kTransportadora},
         {1, 2, 3, 4, 5, 6, 7}, {}, {}},
        {6, "Fernanda Lima Duarte", nullptr, 1002, {}, {}, {}, {}, {}},
        {7, "Gustavo Henrique Rocha", nullptr, 1004, {}, {}, {}, {}, {}},
        {8, "Helena Martins Pires", nullptr, 2001, {}, {}, {}, {}, {}},
        {9, "Igor Nascimento Teixeira", nullptr, 3001, {}, {}, {}, {}, {}},
    };
    return v;
}

const Person& personByUser(const QString& user) {
    for (const Person& p : people())
        if (p.usuario && user == QLatin1String(p.usuario)) return p;
    throw EngineError("demo data: no user " + user.toStdString());
}

const Person& personByCode(int codigo) {
    for (const Person& p : people())
        if (p.codigo == codigo) return p;
    throw EngineError("demo data: no employee " + std::to_string(codigo));
}

bool mayUse(const Person& p, int objetoCusto) {
    return p.objetoCusto == objetoCusto ||
           std::find(p.outrosObjetos.begin(), p.outrosObjetos.end(), objetoCusto) != p.outrosObjetos.end();
}

const std::vector<Group>& groups() {
    static const std::vector<Group> v = {
        {1, 1, "Papelaria", true, 310101, std::nullopt, 110401, false, 'M', "UN"},
        {1, 2, "Suprimentos de Informática", true, 310101, std::nullopt, 110401, false, 'T', "UN"},
        {2, 1, "Proteção Individual", true, 310103, std::nullopt, 110401, false, 'M', "PAR"},
        {2, 2, "Uniformes", true, 310103, std::nullopt, 110401, false, 'S', "UN"},
        {3, 1, "Rolamentos e Transmissão", true, 310102, std::nullopt, 110402, false, 'M', "UN"},
        {3, 2, "Parafusos e Fixadores", true, 310102, std::nullopt, 110402, false, 'M', "UN"},
        {3, 3, "Lubrificantes", true, 310102, 310102, 110402, false, 'M', "LT"},
        {3, 9, "Itens Descontinuados", false, 310102, std::nullopt, 110402, false, 'M', "UN"},
        {4, 1, "Cabos e Fios", true, 310107, std::nullopt, 110402, false, 'M', "MT"},
        {4, 2, "Iluminação", true, 310107, std::nullopt, 110402, false, 'M', "UN"},
        {5, 1, "Ferramentas Manuais", true, 310105, std::nullopt, 110401, false, 'M', "UN"},
        {5, 2, "Ferramentas de Corte", true, 310105, std::nullopt, 110401, false, 'M', "UN"},
        {6, 1, "Produtos de Limpeza", true, 310104, std::nullopt, 110401, true, 'B', "UN"},
        {6, 2, "Copa", true, 310104, std::nullopt, 110401, false, 'A', "PCT"},
        {7, 1, "Pneus e Câmaras", true, 310106, 310106, 110402, false, 'M', "UN"},
        {7, 2, "Filtros e Peças de Motor", true, 310106, std::nullopt, 110402, false, 'M', "UN"},
        {8, 1, "Aços e Chapas", true, 310108, std::nullopt, 110403, false, 'M', "KG"},
    };
    return v;
}

const Group& groupOf(int familia, int grupo) {
    for (const Group& g : groups())
        if (g.familia == familia && g.grupo == grupo) return g;
    throw EngineError("demo data: no group " + std::to_string(familia) + "/" + std::to_string(grupo));
}

bool familyHasQuota(int familia) { return familia == 1 || familia == 2 || familia == 6; }

namespace {
bool inList(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }
}  // namespace

bool mayRequisition(const Person& p, const Group& g) { return g.ativo && inList(p.requisita, g.familia); }

bool mayApprove(const Person& p, const Group& g) {
    // The discontinued group is approved by the warehouse only.
    if (!g.ativo) return p.excluiRequisicao;
    return inList(p.autoriza, g.familia);
}

const char* approverOf(const Group& g) { return mayApprove(personByUser(QStringLiteral("BRUNO")), g) ? "BRUNO" : "CARLA"; }

const std::vector<int>& companyCostObjects(int empresa) {
    static const std::vector<int> matriz = {1001, 1002, 1003, 1004, 1005, 1006, 1008};
    static const std::vector<int> filial = {2001, 2002, 1007};
    static const std::vector<int> transportadora = {3001, 3002};
    if (empresa == kFilial) return filial;
    if (empresa == kTransportadora) return transportadora;
    return matriz;
}

CostObjectChoice itemCostObject(const Group& g, int empresa, const Person& p) {
    const ConsumptionAccount& a = consumptionAccount(g.empenho);
    if (!a.possuiCentroCusto) return {true, std::nullopt};
    const auto& rateio = empresa == kTransportadora ? a.rateioTransportadora : a.rateioMatriz;
    std::vector<int> candidates = {p.objetoCusto};
    candidates.insert(candidates.end(), p.outrosObjetos.begin(), p.outrosObjetos.end());
    for (bool companyOnly : {true, false})
        for (int co : candidates) {
            if (!rateio.empty() && !inList(rateio, co)) continue;
            if (companyOnly && !inList(companyCostObjects(empresa), co)) continue;
            return {true, co};
        }
    return {false, std::nullopt};
}

bool accountAccepts(const Group& g, int empresa, int objetoCusto) {
    const ConsumptionAccount& a = consumptionAccount(g.empenho);
    if (!a.possuiCentroCusto) return false;
    const auto& rateio = empresa == kTransportadora ? a.rateioTransportadora : a.rateioMatriz;
    return rateio.empty() || inList(rateio, objetoCusto);
}

int expiryDays(int empresa) {
    if (empresa == kMatriz) return 30;
    if (empresa == kFilial) return 15;
    return 0;
}

const std::vector<FleetOrder>& fleetOrders() {
    static const std::vector<FleetOrder> v = {
        {5001, 1, kTransportadora, 12, std::nullopt}, {5002, 3, kMatriz, 5, std::nullopt},
        {5003, 2, kTransportadora, 40, 35},           {5004, 1, kTransportadora, 2, std::nullopt},
        {5005, 2, kTransportadora, 8, std::nullopt},
    };
    return v;
}

const std::vector<PlantOrder>& plantOrders() {
    static const std::vector<PlantOrder> v = {
        {7001, 12, kMatriz, "Troca dos rolamentos do cabeçote do torno", 1, 6, std::nullopt, std::nullopt},
        {7002, 13, kMatriz, "Manutenção preventiva do compressor", 2, 3, std::nullopt, std::nullopt},
        {7003, 11, kMatriz, "Revisão geral da ponte rolante", 3, 50, 30, 28},
        {7004, 3, kFilial, "Reparo da bomba da torre de resfriamento", 4, 10, 1, std::nullopt},
        {7005, 12, kFilial, "Lubrificação geral das máquinas da filial", 4, 4, std::nullopt, std::nullopt},
    };
    return v;
}

const std::vector<int>& customerCodes() {
    static const std::vector<int> v = {1, 2, 3, 4};
    return v;
}

const std::vector<int>& usableAssets() {
    static const std::vector<int> v = {1, 2, 3, 7};
    return v;
}

void writeReference(sqlite3* db, const Calendar& cal) {
    writeConfiguration(db);
    writeCompanies(db);
    writeCostObjects(db);
    writePeople(db);
    writeAccounts(db);
    writeCatalogues(db);
    writeFamilies(db);
    writeFleetPlantCustomersAssets(db, cal);
}

}  // namespace suite::demo
