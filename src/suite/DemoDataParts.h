#pragma once
// Internals shared by the demo and the scale generators: the prepared INSERT
// that loads rows, a random source whose sequence is fixed by its seed on
// every platform, the reference data both generators write (companies,
// people and their rights, accounts and commitments, movement types,
// families and groups, fleet, plant, customers, assets) and the rules that
// decide which cost object, warehouse and approver an item gets.
#include <sqlite3.h>

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <string>
#include <vector>

namespace suite {
class Session;
}

namespace suite::demo {

// ---------------------------------------------------------------- loading

// One prepared "INSERT INTO table (columns) VALUES (?, ...)" on a session's
// connection. row() binds its arguments in column order, runs the statement
// and resets it; a failure throws EngineError naming the table.
class RowWriter {
public:
    RowWriter(sqlite3* db, const char* table, std::initializer_list<const char*> columns);
    ~RowWriter();
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    template <class... Values>
    void row(const Values&... values) {
        int i = 0;
        (bind(++i, values), ...);
        step();
    }

private:
    void bind(int i, std::nullptr_t);
    void bind(int i, int v);
    void bind(int i, qint64 v);
    void bind(int i, double v);
    void bind(int i, const char* v);  // UTF-8; null pointer binds NULL
    void bind(int i, const QString& v);  // empty binds NULL, as the suite reads ''
    void bind(int i, const QByteArray& v);  // a blob
    template <class T>
    void bind(int i, const std::optional<T>& v) {
        if (v) bind(i, *v);
        else bind(i, nullptr);
    }
    void step();

    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
    std::string table_;
    int columns_ = 0;
};

// The first column of the first row as an integer (0 without a row).
qint64 scalar(sqlite3* db, const std::string& sql);

// Refuses a folder that already holds companies: demo and scale data are
// written into a new database only, so their keys never meet existing rows.
void requireEmptyDatabase(sqlite3* db, const QString& folder);

// Moves a sequence on so its next value follows the numbers the generator
// gave out itself. Sequences live outside every transaction, in the folder's
// sequence file.
void advanceSequence(const QString& folder, const char* name, double lastNumberUsed);

// Opens the generator's load: a big page cache on every schema file and one
// transaction for all rows, begun in turn with the folder's other writers,
// on a folder that holds no companies (requireEmptyDatabase). finishLoad
// commits; abandonLoad rolls back.
void beginLoad(Session& session);
void finishLoad(sqlite3* db);
void abandonLoad(sqlite3* db) noexcept;

// Passwords of the demo users and the module's own account (Argon2id hashes
// through Security), and the account in the installation settings.
void writeUsers(const QString& folder, const QString& demoPassword);

// ---------------------------------------------------------------- randomness

// SplitMix64: the same seed gives the same numbers with every compiler and
// library, which std::uniform_*_distribution does not promise.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // Uniform integer in [lo, hi].
    int between(int lo, int hi);
    // Uniform in [0, 1).
    double unit();
    bool chance(double p) { return unit() < p; }
    template <class C>
    const auto& pick(const C& c) {
        return c[static_cast<size_t>(between(0, static_cast<int>(c.size()) - 1))];
    }

private:
    std::uint64_t state_;
};

// ---------------------------------------------------------------- calendar

// Dates of generated rows count back from the server's date at generation
// time, so "the last year" of the data is always the last year.
class Calendar {
public:
    explicit Calendar(QDate today) : today_(today) {}
    QDate today() const { return today_; }
    QDate date(int daysAgo) const { return today_.addDays(-daysAgo); }
    double day(int daysAgo) const;  // day number at midnight
    int year(int daysAgo) const { return date(daysAgo).year(); }
    bool weekend(int daysAgo) const { return date(daysAgo).dayOfWeek() >= 6; }

private:
    QDate today_;
};

// An amount rounded to cents (half away from zero).
inline double money(double v) { return std::round(v * 100.0) / 100.0; }

// A small RGB picture in PNG (company logos, an attachment): an emblem and
// three bars in the given colours (0xRRGGBB).
QByteArray demoPicture(quint32 primary, quint32 secondary, int width, int height);

// ---------------------------------------------------------------- reference data

namespace company {
inline constexpr int kMatriz = 1;          // head office
inline constexpr int kFilial = 2;          // branch of the head office
inline constexpr int kTransportadora = 3;  // a company of its own
}  // namespace company

namespace movement {
inline constexpr int kRequisicao = 1;
inline constexpr int kComObjetoCusto = 2;
inline constexpr int kTransferencia = 3;
inline constexpr int kTransferenciaComRecepcao = 4;
inline constexpr int kOrdemServicoFrota = 5;
inline constexpr int kOrdemServicoIndustrial = 6;
inline constexpr int kRemessaCliente = 7;
inline constexpr int kBemPatrimonial = 8;
inline constexpr int kDocumentoIntegracao = 9;
inline constexpr int kVendaCliente = 10;
}  // namespace movement

struct Person {
    int codigo;
    const char* nome;
    const char* usuario;  // database user, or null for an employee without one
    int objetoCusto;      // the employee's own cost object
    std::vector<int> outrosObjetos;  // further cost objects he may charge
    std::vector<int> empresas;       // companies he may work in
    std::vector<int> requisita;      // families whose groups he may requisition
    std::vector<int> autoriza;       // families whose groups he approves
    std::vector<int> solicitaCompra; // families whose purchases he may request
    bool excluiRequisicao = false;
    bool alteraRequisicao = false;
};
const std::vector<Person>& people();
const Person& personByUser(const QString& user);
const Person& personByCode(int codigo);
// Whether the person may charge the cost object (his own or a linked one).
bool mayUse(const Person& p, int objetoCusto);

struct Group {
    int familia;
    int grupo;
    const char* nome;
    bool ativo;
    int empenho;            // the consumption commitment items of the group carry
    std::optional<int> empenhoFixo;  // the group's fixed commitment
    int contaEstoque;       // stock account (CONTA) of its purchases
    bool todasContas;       // every active commitment may be charged
    char tipoCota;          // quota period, for families under quotas
    const char* unidade;    // typical unit of its materials (scale data)
};
const std::vector<Group>& groups();
const Group& groupOf(int familia, int grupo);
bool familyHasQuota(int familia);
bool mayRequisition(const Person& p, const Group& g);
bool mayApprove(const Person& p, const Group& g);
// The user who approves the group's items (BRUNO for most, CARLA for the rest).
const char* approverOf(const Group& g);

// The cost object an item of the group gets when `p` asks for it in
// `empresa`: none when the group's account takes no cost object; otherwise
// one the account's apportionment allows and the person may charge,
// preferring the company's own cost objects and the person's own. Nothing
// when the person may charge none of them (he cannot ask for the group).
struct CostObjectChoice {
    bool allowed = false;
    std::optional<int> objetoCusto;
};
CostObjectChoice itemCostObject(const Group& g, int empresa, const Person& p);
// Whether the group's account takes this cost object in the company's chart.
bool accountAccepts(const Group& g, int empresa, int objetoCusto);
// Days after which requisitions of the company expire (0: never).
int expiryDays(int empresa);
// Cost objects of a company (for quotas and warehouses).
const std::vector<int>& companyCostObjects(int empresa);

struct FleetOrder {
    int sequencial;
    int equipamento;
    int empresa;
    int abertaHaDias;
    std::optional<int> encerradaHaDias;
};
const std::vector<FleetOrder>& fleetOrders();
struct PlantOrder {
    int sequencial;
    int numero;
    int empresa;
    const char* descricao;
    int objeto;
    int abertaHaDias;
    std::optional<int> preEncerradaHaDias;
    std::optional<int> encerradaHaDias;
};
const std::vector<PlantOrder>& plantOrders();
const std::vector<int>& customerCodes();
// Assets a requisition may name: plant machines and the forklift, none
// written off.
const std::vector<int>& usableAssets();

// ---------------------------------------------------------------- rows

struct WarehouseRow {
    int codigo;
    QString nome;
    int empresa;
    bool central;
    bool ativo;
    int objetoCusto;
};

struct MaterialRow {
    int codigo = 0;
    QString nome;
    QString unidade;
    int familia = 0;
    int grupo = 0;
    int identificacao = 1;
    int almoxarifado = 0;    // the material's own warehouse
    QString forma;           // PC, DI, AM or empty
    QString situacao;        // 'B' blocked (when it has no blocking history), else 'A'
    bool liberado = true;    // released for purchase (DATA_VISTO set)
    int leadTime = 0;
    double minimo = 0;
    double maximo = 0;
    bool negativo = false;   // may go below zero
    double preco = 0;        // current purchase price
    double lote = 1;         // quantity usually asked at once
    QString equivalente;     // a bigger unit it may be asked in, or empty
    double fator = 1;        // material units in one `equivalente`
    char tipo = 'M';         // 'M' material, 'S' service
};

struct StockRow {
    int material;
    int almoxarifado;
    std::optional<int> endereco;
    bool ativo;
    double minimo;
    double maximo;
};

// Writes warehouses, materials (with their purchase units and equivalent
// units) and stock records, in that order.
void writeWarehouses(sqlite3* db, const std::vector<WarehouseRow>& rows);
void writeMaterials(sqlite3* db, const Calendar& cal, const std::vector<MaterialRow>& rows);
void writeStock(sqlite3* db, const std::vector<StockRow>& rows);

struct ItemRow {
    int material = 0;
    int almoxarifado = 0;
    std::optional<int> objetoCusto;
    int empenho = 0;
    std::optional<int> idBem;
    double requisitada = 0;
    double aprovada = 0;
    double digitada = 0;
    QString unidadeDigitada;
    std::optional<double> retirada;
    std::optional<double> dataAtendimento;
    std::optional<double> digitadaRetorno;
    std::optional<double> transferida;
    std::optional<int> anoOrdemServico;
    std::optional<int> numeroOrdemServico;
    std::optional<int> equipamento;
    std::optional<double> valorUnitario;
    std::optional<double> valorTotal;
};

struct RequisitionRow {
    int ano = 0;
    qint64 numero = 0;
    double data = 0;
    double criacao = 0;  // DATA_CRIACAO: the day and time it was keyed in
    QString solicitante;
    QString autorizante;
    QString retirante;
    QString documento;
    char tipo = 'A';
    std::optional<int> funcionario;
    QString observacoes;
    std::optional<int> cliente;
    int tipoMovimentacao = 1;
    int empresa = 1;
    std::optional<int> origem;
    std::optional<int> destino;
    std::optional<int> ordemServico;
    std::optional<int> idBem;
    QString documentoIntegracao;
    std::optional<int> atendida;
    std::optional<double> cancelamento;
    QString situacao;
    std::vector<ItemRow> itens;
};

struct MovementRow {
    int material;
    int almoxarifado;
    double data;
    const char* especie;
    const char* operacao;  // "E" or "S"
    double quantidade;
    double valor;
    std::optional<qint64> documento;
    std::optional<int> anoDocumento;
    std::optional<int> objetoCusto;
};

// Requisitions with their items (ID_REQUISICAO is the number, which both
// follow the same order), and the stock ledger (ids from 1 in the order the
// rows are written).
class ActivityWriter {
public:
    explicit ActivityWriter(sqlite3* db);
    void requisition(const RequisitionRow& r);
    void movement(const MovementRow& m);
    qint64 movements() const { return nextMovement_ - 1; }

private:
    RowWriter req_;
    RowWriter item_;
    RowWriter ledger_;
    qint64 nextMovement_ = 1;
    sqlite3* db_;
    std::unordered_map<int, int> companies_;  // warehouse -> company
    std::optional<int> companyOf(int warehouse);
};

// Writes the reference data: configuration, companies and branches, cost
// objects, employees with their subordinates, rights and preferences,
// accounts, commitments, units, species, identifications, movement types,
// company parameters, families and groups with their rights, commitments
// and stock accounts, fleet, plant, service orders, customers and assets.
void writeReference(sqlite3* db, const Calendar& cal);

}  // namespace suite::demo
