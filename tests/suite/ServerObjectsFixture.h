#pragma once
// A small hand-built suite database for the server object tests: companies,
// warehouses, materials and movement types, with helpers that write ledger
// rows, requisitions and purchase documents, and run a statement the way the
// module writes it (through the driver and its dialect layer).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "suite/DayNumber.h"
#include "suite/Session.h"
#include "support/TestSupport.h"

namespace servertest {

inline double day(int y, int m, int d) { return suite::dayNumberFromDate(QDate(y, m, d)); }
inline double at(int y, int m, int d, int hour) { return day(y, m, d) + hour / 24.0; }

inline std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}
inline std::string optNum(std::optional<double> v) { return v ? num(*v) : "NULL"; }

using Binds = std::initializer_list<std::pair<const char*, QVariant>>;

// Reference rows shared by every test:
//  companies 1 Matriz, 2 Filial, 3 Transportes;
//  warehouses 10 (company 1, central), 11 (company 1), 20 (company 2);
//  family 1 under quota control, group 1;
//  materials 100 Parafuso (UN; also CX of 50 and sold in DZ of 12),
//  101 Porca (may go negative), 102 Arruela, 103 Luva, 104 Óleo;
//  species REQ, TRF, NFE; movement types 1 requisition, 2 transfer ('T'), 50 entry.
class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = folder_.ownerSession(QStringLiteral("ANA"));
        connection_ = std::make_unique<db::Connection>(session_.get());
        exec(
            "INSERT INTO ORBEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES"
            " (1, 'Matriz'), (2, 'Filial'), (3, 'Transportes');"
            "INSERT INTO ORBEX_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES"
            " ('UN', 'Unidade'), ('CX', 'Caixa'), ('DZ', 'Dúzia'), ('KG', 'Quilograma'), ('LT', 'Litro');"
            "INSERT INTO ORBEX_MAT.FAMILIA (CODIGO_FAMILIA, NOME, CONTROLA_COTA_CONSUMO) VALUES (1, 'Ferragens', 1);"
            "INSERT INTO ORBEX_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, NOME) VALUES (1, 1, 'Fixação');"
            "INSERT INTO ORBEX_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, NOME, CODIGO_EMPRESA, CENTRAL) VALUES"
            " (10, 'Central', 1, 1), (11, 'Obra', 1, 0), (20, 'Filial', 2, 0);"
            "INSERT INTO ORBEX_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_UNIDADE_MEDIDA, CODIGO_FAMILIA,"
            " CODIGO_GRUPO, PERMITE_ESTOQUE_NEGATIVO) VALUES"
            " (100, 'Parafuso', 'UN', 1, 1, 0), (101, 'Porca', 'UN', 1, 1, 1), (102, 'Arruela', 'UN', 1, 1, NULL),"
            " (103, 'Luva', 'UN', 1, 1, 0), (104, 'Óleo', 'LT', 1, 1, 0);"
            "INSERT INTO ORBEX_MAT.UNIDADE_EQUIVALENTE (CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA, FATOR_CONVERSAO)"
            " VALUES (100, 'CX', 50);"
            "INSERT INTO ORBEX_VEN.PRODUTO (CODIGO_PRODUTO, DESCRICAO, CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA,"
            " QUANTIDADE_CAIXA) VALUES (1, 'Parafuso dúzia', 100, 'DZ', 12), (2, 'Parafuso 2 dúzias', 100, 'DZ', 24);"
            "INSERT INTO ORBEX_MAT.ESPECIE (CODIGO_ESPECIE, DESCRICAO) VALUES"
            " ('REQ', 'Requisição'), ('TRF', 'Transferência'), ('NFE', 'Nota fiscal de entrada');"
            "INSERT INTO ORBEX_MAT.TIPO_MOVIMENTACAO (CODIGO_TIPO_MOVIMENTACAO, DESCRICAO, OPERACAO, CLASSIFICACAO,"
            " CODIGO_ESPECIE) VALUES (1, 'Requisição', 'S', 'R', 'REQ'), (2, 'Transferência', 'S', 'T', 'TRF'),"
            " (50, 'Entrada por nota', 'E', 'C', 'NFE');");
    }

    suite::Session& session() { return *session_; }
    db::Connection& connection() { return *connection_; }
    const testsupport::TempSuiteFolder& folder() const { return folder_; }

    // Plain SQLite on the session (the dialect is not involved).
    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(session_->db(), sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string m = err ? err : "error";
            sqlite3_free(err);
            throw std::runtime_error(m + "\n" + sql);
        }
    }

    // A ledger row; the value of an exit left at 0 is set by the ledger.
    void movement(double date, int material, int warehouse, const char* species, const char* operation,
                  double quantity, double value = 0, std::optional<double> costObject = {},
                  std::optional<double> document = {}) {
        exec("INSERT INTO ORBEX_MAT.CONTA_CORRENTE_ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, DATA_SALDO,"
             " ESPECIE, OPERACAO, QUANTIDADE, VALOR, CODIGO_OBJETO_CUSTO, DOCUMENTO) VALUES (" +
             num(material) + ", " + num(warehouse) + ", " + num(date) + ", '" + species + "', '" + operation +
             "', " + num(quantity) + ", " + num(value) + ", " + optNum(costObject) + ", " + optNum(document) + ")");
    }

    // A requisition header of company 1 (unless told otherwise).
    void requisition(int year, int number, double date, int company = 1, bool attended = false,
                     bool cancelled = false) {
        exec("INSERT INTO ORBEX_MAT.REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, DATA, SOLICITANTE,"
             " CODIGO_EMPRESA, CODIGO_TIPO_MOVIMENTACAO, ATENDIDA, DATA_CANCELAMENTO) VALUES (" +
             num(year) + ", " + num(number) + ", " + num(date) + ", 'ANA', " + num(company) + ", 1, " +
             (attended ? "1" : "0") + ", " + (cancelled ? num(date + 30) : "NULL") + ")");
    }

    void item(int year, int number, int material, int warehouse, double requested, double withdrawn = 0,
              double approved = 0, std::optional<double> costObject = {}) {
        exec("INSERT INTO ORBEX_MAT.ITEM_REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_MATERIAL,"
             " CODIGO_ALMOXARIFADO, QUANTIDADE_REQUISITADA, QUANTIDADE_RETIRADA, QUANTIDADE_APROVADA,"
             " CODIGO_OBJETO_CUSTO) VALUES (" +
             num(year) + ", " + num(number) + ", " + num(material) + ", " + num(warehouse) + ", " +
             num(requested) + ", " + (withdrawn ? num(withdrawn) : "NULL") + ", " + num(approved) + ", " +
             optNum(costObject) + ")");
    }

    // The first column of the first row of a statement run as the module
    // writes it, with named parameters.
    QVariant value(const QString& sql, Binds binds = {}) {
        auto st = connection_->prepare(sql);
        for (const auto& [name, v] : binds) st->bind(QString::fromLatin1(name), v);
        if (!st->next()) return QVariant(QStringLiteral("<no row>"));
        return st->value(0);
    }
    QVariant value(const char* sql, Binds binds = {}) { return value(QString::fromUtf8(sql), binds); }

    // The error a statement fails with, or an empty text.
    QString failure(const char* sql) {
        try {
            auto st = connection_->prepare(QString::fromUtf8(sql));
            if (st->isQuery()) {
                while (st->next()) {
                }
            } else {
                st->execute();
            }
            return {};
        } catch (const db::DatabaseError& e) {
            return e.message();
        }
    }

private:
    testsupport::TempSuiteFolder folder_;
    std::unique_ptr<suite::Session> session_;
    std::unique_ptr<db::Connection> connection_;
};

// A number result compared to a figure worked out by hand.
#define EXPECT_FIGURE(actual, expected)                                                     \
    do {                                                                                    \
        const QVariant v_ = (actual);                                                       \
        ASSERT_FALSE(v_.isNull()) << "null, expected " << (expected);                       \
        EXPECT_NEAR(v_.toDouble(), (expected), 1e-9) << v_.toString().toStdString();        \
    } while (0)

}  // namespace servertest
