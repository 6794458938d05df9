// The demo's warehouses and materials: office, safety, maintenance,
// electrical, tools, cleaning, fleet and raw materials; bought through the
// purchase process or directly, under quotas or not, allowed to go negative
// or not, one blocked by its history and one by its situation, several
// requested in boxes or other bigger units.
#include <algorithm>

#include "suite/DemoDataCatalog.h"
#include "suite/EngineError.h"

namespace suite::demo {
namespace {

using company::kFilial;
using company::kMatriz;
using company::kTransportadora;

// Where a material is kept (the first is not necessarily its own warehouse).
enum class Where { Comum, Manutencao, Eletrico, Ferramentaria, Frota, Pneus, Central, CentralEManutencao, Diesel,
                   Sucata, Nenhum };

// The codes listed here must exist in demoWarehouses(), because demoStock() looks each one up and
// demoWarehouse() throws on an unknown code. Their order matters as well: demoStock() counts its
// shelf slots along the list, so reordering it moves materials to other addresses.
std::vector<int> warehousesOf(Where w) {
    switch (w) {
    case Where::Comum: return {1, 10, 20};
    case Where::Manutencao: return {1, 2, 10};
    case Where::Eletrico: return {1, 2, 10};
    case Where::Ferramentaria: return {1, 3};
    case Where::Frota: return {1, 20};
    case Where::Pneus: return {20, 21};
    case Where::Central: return {1};
    case Where::CentralEManutencao: return {1, 2};
    case Where::Diesel: return {20};
    case Where::Sucata: return {1, 4};
    // No warehouse means no stock record, so stocked() answers false everywhere for such an entry;
    // the sharpening service 901 uses it.
    case Where::Nenhum: return {};
    }
    // Reached only by a value outside the enumerators; it gives the function a result on that path
    // too.
    return {};
}

// Pairs the row that is written to the database with its placement. The placement itself is not
// stored; demoStock() turns it into stock records.
struct Entry {
    MaterialRow m;
    Where where;
};

// Built once, on the first call, and kept until the program ends, so references into it stay
// valid. demoMaterials() and demoStock() both read it, which keeps the two in step.
const std::vector<Entry>& entries() {
    // The arguments are positional and many neighbours share a type, so a swapped pair still
    // compiles. Material 101 reads: lead time 5, minimum 20, maximum 120, price 24.90, usually
    // asked 5 at a time, and one CX holds 10 PCT.
    auto mat = [](int codigo, const char* nome, const char* un, int fam, int grp, int ident, int almox,
                  const char* forma, int lead, double min, double max, double preco, double lote,
                  const char* equiv = nullptr, double fator = 1) {
        MaterialRow m;
        m.codigo = codigo;
        // Names carry accents and need UTF-8; the unit and form codes are plain ASCII, for which
        // Latin-1 is enough.
        m.nome = QString::fromUtf8(nome);
        m.unidade = QString::fromLatin1(un);
        m.familia = fam;
        m.grupo = grp;
        m.identificacao = ident;
        m.almoxarifado = almox;
        // A null form, as 803 passes, becomes the empty string that MaterialRow allows.
        m.forma = QString::fromLatin1(forma ? forma : "");
        m.situacao = QStringLiteral("A");
        m.leadTime = lead;
        m.minimo = min;
        m.maximo = max;
        m.preco = preco;
        m.lote = lote;
        // The factor counts only together with a bigger unit. Without one, MaterialRow's defaults
        // stay: an empty equivalente and a factor of 1.
        if (equiv) {
            m.equivalente = QString::fromLatin1(equiv);
            m.fator = fator;
        }
        return m;
    };
    static const std::vector<Entry> v = [&] {
        std::vector<Entry> e = {
            {mat(101, "Papel sulfite A4 75 g/m² - resma 500 folhas", "PCT", 1, 1, 1, 1, "PC", 5, 20, 120, 24.90, 5, "CX", 10), Where::Comum},
            {mat(102, "Caneta esferográfica azul", "UN", 1, 1, 1, 1, "DI", 3, 50, 400, 1.35, 20, "CX", 50), Where::Comum},
            {mat(103, "Grampeador de mesa 26/6", "UN", 1, 1, 1, 1, "PC", 7, 3, 15, 38.50, 1), Where::Central},
            {mat(104, "Pasta suspensa marmorizada", "UN", 1, 1, 1, 1, "PC", 7, 30, 200, 2.10, 10, "CX", 50), Where::Comum},
            {mat(105, "Envelope pardo 240 x 340 mm", "UN", 1, 1, 1, 1, "DI", 5, 50, 500, 0.45, 25), Where::Comum},
            {mat(111, "Toner para impressora laser preto", "UN", 1, 2, 2, 1, "PC", 15, 2, 10, 289.00, 1), Where::Comum},
            {mat(112, "Mouse óptico USB", "UN", 1, 2, 1, 1, "PC", 10, 5, 20, 32.00, 1), Where::Comum},
            {mat(113, "Cabo de rede CAT6 - metro", "MT", 1, 2, 1, 1, "PC", 10, 50, 300, 2.80, 10, "RL", 305), Where::Central},
            {mat(201, "Luva de vaqueta", "PAR", 2, 1, 1, 1, "PC", 10, 24, 240, 18.70, 4, "CX", 12), Where::Comum},
            {mat(202, "Óculos de segurança incolor", "UN", 2, 1, 1, 1, "PC", 10, 10, 80, 9.90, 2), Where::Comum},
            {mat(203, "Protetor auricular plug de silicone", "PAR", 2, 1, 1, 1, "DI", 7, 50, 400, 2.60, 10, "CX", 100), Where::Comum},
            {mat(204, "Capacete de segurança com aba frontal", "UN", 2, 1, 1, 1, "PC", 10, 5, 40, 32.00, 1), Where::Comum},
            {mat(211, "Camisa de uniforme manga longa tamanho M", "UN", 2, 2, 2, 1, "PC", 30, 10, 60, 54.00, 2), Where::Comum},
            {mat(212, "Botina de segurança nº 40", "PAR", 2, 2, 2, 1, "PC", 30, 6, 40, 89.00, 1), Where::Comum},
            {mat(301, "Rolamento rígido de esferas 6205-2RS", "UN", 3, 1, 1, 2, "PC", 15, 4, 40, 27.50, 2), Where::Manutencao},
            {mat(302, "Retentor 45 x 62 x 8 mm", "UN", 3, 1, 1, 2, "PC", 15, 6, 40, 12.80, 2), Where::Manutencao},
            {mat(303, "Correia em V perfil A-42", "UN", 3, 1, 1, 2, "AM", 10, 4, 30, 36.00, 2), Where::Manutencao},
            {mat(311, "Parafuso sextavado M10 x 40 zincado", "UN", 3, 2, 1, 2, "DI", 5, 200, 2000, 0.62, 50, "CX", 100), Where::Manutencao},
            {mat(312, "Porca sextavada M10 zincada", "UN", 3, 2, 1, 2, "DI", 5, 200, 2000, 0.21, 50, "CX", 100), Where::Manutencao},
            {mat(313, "Arruela lisa 3/8\" zincada", "UN", 3, 2, 1, 1, "DI", 5, 0, 400, 0.08, 100), Where::CentralEManutencao},
            {mat(321, "Óleo lubrificante ISO VG 68", "LT", 3, 3, 1, 2, "PC", 10, 40, 400, 18.40, 20, "BD", 20), Where::Manutencao},
            {mat(322, "Graxa de lítio EP2", "KG", 3, 3, 1, 2, "PC", 10, 10, 80, 31.00, 2), Where::Manutencao},
            {mat(391, "Rolamento 6305 (modelo descontinuado)", "UN", 3, 9, 1, 4, "PC", 0, 0, 0, 22.00, 1), Where::Sucata},
            {mat(401, "Cabo flexível 2,5 mm² preto", "MT", 4, 1, 1, 1, "PC", 7, 100, 1000, 1.95, 50, "RL", 100), Where::Eletrico},
            {mat(402, "Fita isolante 19 mm x 20 m", "UN", 4, 1, 1, 1, "DI", 5, 10, 100, 6.40, 5), Where::Eletrico},
            {mat(403, "Disjuntor bipolar 32 A", "UN", 4, 1, 1, 2, "PC", 10, 4, 30, 42.00, 1), Where::CentralEManutencao},
            {mat(411, "Lâmpada LED tubular 18 W", "UN", 4, 2, 1, 1, "PC", 10, 24, 240, 14.90, 6, "CX", 12), Where::Eletrico},
            {mat(412, "Reator eletrônico 2 x 32 W", "UN", 4, 2, 1, 1, "PC", 20, 4, 30, 48.00, 2), Where::Central},
            {mat(501, "Chave combinada 13 mm", "UN", 5, 1, 1, 3, "PC", 15, 3, 20, 24.00, 1), Where::Ferramentaria},
            {mat(502, "Alicate universal 8\"", "UN", 5, 1, 1, 3, "PC", 15, 3, 20, 39.00, 1), Where::Ferramentaria},
            {mat(503, "Jogo de chaves Allen 1,5 a 10 mm", "JG", 5, 1, 1, 3, "PC", 15, 2, 10, 45.00, 1), Where::Ferramentaria},
            {mat(511, "Disco de corte 7\" x 1/8\"", "UN", 5, 2, 1, 3, "DI", 7, 25, 200, 7.80, 5, "CX", 25), Where::Ferramentaria},
            {mat(512, "Broca de aço rápido 8 mm", "UN", 5, 2, 1, 3, "PC", 10, 5, 40, 11.20, 2), Where::Ferramentaria},
            {mat(601, "Detergente neutro 5 L", "GL", 6, 1, 1, 1, "DI", 3, 10, 60, 16.50, 2), Where::Comum},
            {mat(602, "Pano de chão alvejado", "UN", 6, 1, 1, 1, "DI", 3, 24, 120, 4.20, 6, "DZ", 12), Where::Comum},
            {mat(603, "Saco de lixo 100 L - pacote com 100", "PCT", 6, 1, 1, 1, "DI", 3, 5, 40, 38.00, 1), Where::Comum},
            {mat(611, "Café torrado e moído 500 g", "PCT", 6, 2, 1, 1, "DI", 3, 20, 120, 17.90, 4, "FD", 20), Where::Comum},
            {mat(612, "Açúcar refinado 1 kg", "KG", 6, 2, 1, 1, "DI", 3, 10, 80, 4.60, 5, "FD", 10), Where::Comum},
            {mat(613, "Copo descartável 200 ml - pacote com 100", "PCT", 6, 2, 1, 1, "DI", 3, 20, 150, 6.30, 5, "CX", 25), Where::Comum},
            {mat(701, "Pneu 295/80 R22.5", "UN", 7, 1, 1, 21, "PC", 20, 4, 24, 2150.00, 2), Where::Pneus},
            {mat(702, "Câmara de ar 1000 x 20", "UN", 7, 1, 1, 21, "PC", 20, 4, 20, 210.00, 2), Where::Pneus},
            {mat(711, "Filtro de óleo do motor", "UN", 7, 2, 1, 20, "PC", 10, 4, 30, 68.00, 1), Where::Frota},
            {mat(712, "Filtro de ar primário", "UN", 7, 2, 1, 20, "PC", 10, 4, 30, 125.00, 1), Where::Frota},
            {mat(713, "Óleo diesel S10", "LT", 7, 2, 1, 20, "DI", 2, 500, 5000, 6.10, 200), Where::Diesel},
            {mat(801, "Chapa de aço SAE 1020 3 mm", "KG", 8, 1, 1, 1, "DI", 15, 500, 5000, 8.90, 100), Where::Central},
            {mat(802, "Barra redonda aço SAE 1045 1\"", "KG", 8, 1, 1, 1, "AM", 15, 200, 2000, 9.80, 50), Where::Central},
            {mat(803, "Eixo usinado padrão E-20 (fabricação própria)", "UN", 8, 1, 3, 1, nullptr, 0, 5, 40, 120.00, 2), Where::Central},
            {mat(901, "Serviço de afiação de ferramentas", "UN", 5, 2, 1, 3, "DI", 5, 0, 0, 15.00, 1), Where::Nenhum},
        };
        // Exceptions that the table has no columns for are set here by material code, so a
        // renumbered material must be changed here too.
        for (Entry& x : e) {
            const int c = x.m.codigo;
            // Washers and fuel may go below zero (issued before the paperwork
            // of the entry is in); the discontinued bearing is blocked by its
            // situation; the new cable is not yet released for purchase.
            x.m.negativo = c == 313 || c == 713 || c == 802;
            // 391 has no rows in kBlocking, so blockedOn() falls back to this letter and finds it
            // blocked for whatever day is asked.
            if (c == 391) x.m.situacao = QStringLiteral("B");
            if (c == 113) x.m.liberado = false;
            // Goes with Where::Nenhum in the table: 901 is a service and gets no stock record.
            if (c == 901) x.m.tipo = 'S';
        }
        return e;
    }();
    return v;
}

// Blocking history: the ballast was blocked, released, then blocked again
// (blocked now); the Allen keys were blocked for an inventory and released.
struct Blocking {
    int id;
    int material;
    // "B" blocks and "D" releases; blockedOn() looks only at this first letter.
    const char* tipo;
    // Counted back from the generation date, so a larger number is an earlier event.
    int daysAgo;
    const char* motivo;
};
// The ids follow the order of events, oldest first. blockedOn() does not rely on that order, but
// two events of one material on the same day would be ambiguous: the row listed first would win.
constexpr Blocking kBlocking[] = {
    {1, 412, "B", 200, "Fornecedor descontinuou o modelo"},
    {2, 412, "D", 150, "Novo fornecedor homologado"},
    {3, 503, "B", 100, "Inventário rotativo em andamento"},
    {4, 503, "D", 95, "Inventário concluído"},
    {5, 412, "B", 20, "Lote reprovado pela inspeção de qualidade"},
};

}  // namespace

// The fields are code, name, company, central, active and cost object. Each company has one
// central warehouse here, and demoStock() gives central warehouses the full minimum and maximum.
// Warehouse 4 is the inactive one and therefore has no shelf addresses. The cost object is what
// writePurchases() charges stock requests to.
const std::vector<WarehouseRow>& demoWarehouses() {
    static const std::vector<WarehouseRow> v = {
        {1, QStringLiteral("Almoxarifado Central"), kMatriz, true, true, 1006},
        {2, QStringLiteral("Almoxarifado da Manutenção"), kMatriz, false, true, 1004},
        {3, QStringLiteral("Ferramentaria"), kMatriz, false, true, 1003},
        {4, QStringLiteral("Depósito de Sucata"), kMatriz, false, false, 1006},
        {10, QStringLiteral("Almoxarifado Central Betim"), kFilial, true, true, 1007},
        {11, QStringLiteral("Almoxarifado de Expedição Betim"), kFilial, false, true, 2002},
        {20, QStringLiteral("Almoxarifado Central Rio Claro"), kTransportadora, true, true, 3002},
        {21, QStringLiteral("Depósito de Pneus"), kTransportadora, false, true, 3002},
    };
    return v;
}

// Returns a reference into the static list, so callers may keep it. An unknown code throws instead
// of yielding a default row, which makes a typing error in the catalogue stop the generation.
const WarehouseRow& demoWarehouse(int codigo) {
    for (const WarehouseRow& w : demoWarehouses())
        if (w.codigo == codigo) return w;
    throw EngineError("demo data: no warehouse " + std::to_string(codigo));
}

bool warehouseOpenTo(int almoxarifado, const QString& usuario) {
    // The tool room serves the supervisors and the warehouse staff only.
    if (almoxarifado != 3) return true;
    // These names must match the users that writeDemoMaterials() writes for warehouse 3, or the
    // generated data would disagree with the access rows in the database. The comparison is
    // case-sensitive.
    return usuario == QLatin1String("BRUNO") || usuario == QLatin1String("CARLA") ||
           usuario == QLatin1String("EDUARDO");
}

// The catalogue rows without their placement, in table order, the service 901 included.
const std::vector<MaterialRow>& demoMaterials() {
    static const std::vector<MaterialRow> v = [] {
        std::vector<MaterialRow> r;
        for (const Entry& e : entries()) r.push_back(e.m);
        return r;
    }();
    return v;
}

// Like demoWarehouse(), gives a lasting reference and throws on an unknown code.
const MaterialRow& demoMaterial(int codigo) {
    for (const MaterialRow& m : demoMaterials())
        if (m.codigo == codigo) return m;
    throw EngineError("demo data: no material " + std::to_string(codigo));
}

// Makes one record for each material and warehouse pair. Cable 401 belongs to warehouse 1 and is
// kept in 1, 2 and 10: warehouses 1 and 10 get 100 to 1000, while 2, neither its own nor central,
// gets half, 50 to 500. Its addresses come out as 102, 203 and 1004.
const std::vector<StockRow>& demoStock() {
    static const std::vector<StockRow> v = [] {
        std::vector<StockRow> r;
        for (const Entry& e : entries()) {
            // Restarts for each material and moves on with each warehouse, so a material sits on a
            // different shelf number in each of its warehouses.
            int slot = 0;
            for (int w : warehousesOf(e.where)) {
                const bool own = w == e.m.almoxarifado;
                // The branch no longer keeps this bearing; the discontinued
                // bearing is no longer kept in the central warehouse.
                const bool ativo = !((e.m.codigo == 301 && w == 10) || (e.m.codigo == 391 && w == 1));
                // The material's own warehouse and the central ones take the full limits, the
                // others half.
                const double share = own || demoWarehouse(w).central ? 1.0 : 0.5;
                // Addresses are numbered per warehouse: warehouse*100 + shelf.
                const int shelf = (e.m.codigo + slot++) % 4 + 1;
                // An inactive warehouse has no addresses in ENDERECO_ALMOXARIFADO, so the record
                // must carry none. Elsewhere the shelf lies between 1 and 4, the same range
                // writeDemoMaterials() writes.
                const std::optional<int> endereco =
                    demoWarehouse(w).ativo ? std::optional<int>(w * 100 + shelf) : std::nullopt;
                r.push_back({e.m.codigo, w, endereco, ativo, e.m.minimo * share, e.m.maximo * share});
            }
        }
        // The dispatch warehouse of the branch keeps what the shipping needs.
        for (int m : {202, 603, 613}) r.push_back({m, 11, 1101, true, demoMaterial(m).minimo / 2, demoMaterial(m).maximo / 2});
        return r;
    }();
    return v;
}

// False both when there is no record and when the record is inactive: bearing 301 has a record in
// warehouse 10 but does not count as stocked there. The first match decides, which is enough
// because each pair occurs once.
bool stocked(int material, int almoxarifado) {
    for (const StockRow& s : demoStock())
        if (s.material == material && s.almoxarifado == almoxarifado) return s.ativo;
    return false;
}

// Takes the latest event that had happened by that day, meaning the smallest age not below
// daysAgo. For 412, day 170 sees only the block at 200 and gives true; day 100 finds the release
// at 150 and gives false; day 0 finds the block at 20 and gives true. An event counts from its own
// day on.
bool blockedOn(int material, int daysAgo) {
    const char* latest = nullptr;
    // Larger than the ages in the table, so the first matching event always replaces it.
    int latestAge = 1 << 30;
    for (const Blocking& b : kBlocking)
        if (b.material == material && b.daysAgo >= daysAgo && b.daysAgo < latestAge) {
            latest = b.tipo;
            latestAge = b.daysAgo;
        }
    if (latest) return latest[0] == 'B';
    // No event by that day: the material's situation decides. For 412 on day 250 that is "A", not
    // blocked. An unknown material throws here.
    return demoMaterial(material).situacao == QLatin1String("B");
}

// Warehouses go in before the users and addresses that name them, and materials before the stock,
// product and history rows that refer to them.
void writeDemoMaterials(sqlite3* db, const Calendar& cal) {
    writeWarehouses(db, demoWarehouses());
    RowWriter au(db, "ORBEX_MAT.ALMOXARIFADO_USUARIO", {"CODIGO_ALMOXARIFADO", "USUARIO"});
    // Only the tool room gets user rows, the same three users that warehouseOpenTo() admits; the
    // other warehouses are open to everybody there.
    for (const char* u : {"BRUNO", "CARLA", "EDUARDO"}) au.row(3, u);

    RowWriter ea(db, "ORBEX_MAT.ENDERECO_ALMOXARIFADO",
                 {"ID_ENDERECO_ALMOXARIFADO", "CODIGO_ALMOXARIFADO", "DESCRICAO"});
    for (const WarehouseRow& w : demoWarehouses()) {
        // Matches demoStock(), which leaves the address empty in an inactive warehouse.
        if (!w.ativo) continue;
        for (int shelf = 1; shelf <= 4; ++shelf) {
            // Two shelves to a corridor: 1 and 2 stand in A, 3 and 4 in B.
            const QString corredor = QString(QLatin1Char('A' + (shelf - 1) / 2));
            // The id must follow the same formula as in demoStock(), or stock records would point
            // at missing addresses. Shelf 3 of warehouse 2 becomes 203, "Corredor B - Estante 03".
            ea.row(w.codigo * 100 + shelf, w.codigo,
                   QStringLiteral("Corredor %1 - Estante %2").arg(corredor).arg(shelf, 2, 10, QLatin1Char('0')));
        }
    }

    writeMaterials(db, cal, demoMaterials());
    writeStock(db, demoStock());

    // Envelopes and insulating tape are also sold, in boxes, which makes the
    // box a unit they can be requested in.
    RowWriter p(db, "ORBEX_VEN.PRODUTO",
                {"CODIGO_PRODUTO", "DESCRICAO", "CODIGO_MATERIAL", "CODIGO_UNIDADE_MEDIDA", "QUANTIDADE_CAIXA"});
    // Neither 105 nor 402 names a bigger unit in entries(); their box size is given here.
    p.row(1, "Envelope pardo 240 x 340 mm - caixa com 250", 105, "CX", 250.0);
    p.row(2, "Fita isolante 19 mm x 20 m - caixa com 10", 402, "CX", 10.0);

    RowWriter h(db, "ORBEX_MAT.HISTORICO_BLOQUEIO_MATERIAL",
                {"ID_HISTORICO_BLOQUEIO_MATERIAL", "CODIGO_MATERIAL", "TIPO", "DATA", "MOTIVO", "USUARIO"});
    for (const Blocking& b : kBlocking) h.row(b.id, b.material, b.tipo, cal.day(b.daysAgo), b.motivo, "CARLA");
}

}  // namespace suite::demo
