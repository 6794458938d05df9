#pragma once
// Shared database routines: small questions every window asks the database
// (server clock, user, company, configuration switches, one value by key,
// the next number of a sequence) and a few helpers for SQL text, unsaved
// changes and enabling a window's controls. Each database routine runs one
// statement on its own short-lived query on "Data_Base" and caches nothing.
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QList>
#include <QPair>
#include <memory>

class QWidget;

namespace db {
class Query;
}

// A short-lived query on the module's database (alias Data_Base), opened
// with its parameters bound by name; it closes when the caller drops it.
std::unique_ptr<db::Query> AbreConsulta(const QStringList& sql,
                                        const QList<QPair<QString, QVariant>>& parametros = {});

// Date and time of the database server.
QDateTime DataHoraDoServidor();
// Name of the database user of the current session.
QString UsuarioDoBanco();
// Company currently set in the suite's server package.
int EmpresaCorrente();
// Company name in upper case; "<Todas>" for a code of 0 or less (no query);
// empty when no company has that code.
QString NomeDaEmpresa(double empresa);
// The current company's logo; a null image when there is none or it cannot
// be read (never fails).
QImage LogotipoDaEmpresa();
// A column of the one-row configuration table, or Null. The column name is
// a constant of the calling code.
QVariant ParametroConfig(const QString& coluna);
// One value of a table by key, or Null. Table, column, key column and the
// extra condition are constants of the calling code; the key value is always
// bound, as text.
QVariant BuscaCampo(const QString& tabela, const QString& campo, const QString& campoChave,
                    const QString& condicao, const QVariant& valor);
// Next value of a schema-qualified sequence; a failure of the database
// becomes "Sequence <name> não existe!".
double ProximoSequencial(const QString& sequencia);
// The statements the three routines above run.
QStringList SqlParametroConfig(const QString& coluna);
QStringList SqlBuscaCampo(const QString& tabela, const QString& campo, const QString& campoChave,
                          const QString& condicao);
QStringList SqlProximoSequencial(const QString& sequencia);
// Every occurrence of `antigo` replaced, left to right, never rescanning
// inserted text; an empty `antigo` leaves the text unchanged.
QString TrocaTexto(const QString& texto, const QString& antigo, const QString& novo);
// TrocaTexto on each SQL line of the query (which closes it).
void TrocaTextoNaSQL(db::Query& query, const QString& antigo, const QString& novo);
// Whether the query's current record holds a change not yet posted.
bool RegistroFoiAlterado(const db::Query* query);
// Enables or locks the controls inside a container, depth first: text edits
// become read-only, other input controls disabled; labels and panels stay.
// The inner widgets of one control (a combo box's edit, a grid's viewport,
// a tab bar's scroll buttons) are parts of it and are not visited.
void AtivaControles(QWidget* container, bool ativo);
// `seVerdadeiro` when the condition converts to true, else `seFalso`.
QVariant SeEntao(const QVariant& condicao, const QVariant& seVerdadeiro, const QVariant& seFalso);
