#pragma once
// TFilter, the small OK/Cancel dialog ("Filter", 356 x 148, fixed border,
// centred, key preview on): the white tool bar strip with B_OK ("&OK") and
// B_Cancela ("&Cancela"), both of which close it. A derived dialog sets its
// own result before closing, and may override FormKeyPress to drop the
// Enter rule.
//
// Beside it, what the filter dialogs share with the list windows that use
// them: the captured parameters of a list query, the way a typed value
// becomes an SQL literal, and AplicaCriterio, the one way a list opens a
// statement that carries a user's criterion.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "framework/C_Global_Form.h"
#include "platform/db/FieldType.h"

namespace db {
class Field;
class Query;
}  // namespace db

class TFilter : public TF_Global_Form {
    Q_OBJECT
public:
    explicit TFilter(QWidget* parent = nullptr);

    // Ends the modal run with OK.
    virtual void B_OKClick();
    // Ends the modal run with Cancel.
    virtual void B_CancelaClick();
    // Enter: in a data grid the selected column moves one to the right (from
    // the last back to the first); in a memo it starts a new line; anywhere
    // else it is swallowed and the focus moves to the next control.
    void FormKeyPress(QChar& Key) override;

    ui::SpeedButton* B_OK = nullptr;
    ui::SpeedButton* B_Cancela = nullptr;
};

// ---- shared by the filter dialogs and the list windows ----------------------

// One parameter of a list query as a filter dialog captured it.
struct ParametroFiltro {
    QVariant valor;
    QString nome;
    db::FieldType tipo = db::FieldType::Unknown;
};
using ParametrosFiltro = QList<ParametroFiltro>;

// The parameters of a query, in its order: value, name and data type.
ParametrosFiltro ParametrosDaConsulta(const db::Query& q);
// Gives each parameter of `q` that has the name of a captured one its data
// type, then its value; names `q` lacks are skipped.
void AtribuiParametros(db::Query& q, const ParametrosFiltro& parametros);

// Opens a list query on a statement that carries a user's criterion (what
// a filter dialog built): the query is put in read-only mode first, so the
// criterion restricts and orders the list and can never write, attach,
// call a server function that changes anything, or run a second statement;
// then it takes the lines and the parameters and is opened under the
// hourglass. The query stays in read-only mode afterwards: its text keeps
// the criterion for the title sort and later reopenings. Errors propagate.
void AplicaCriterio(db::Query& lista, const QStringList& novoSql, const ParametrosFiltro& parametros = {});

// The data fields of a query in result order: the columns of its statement,
// which a criterion can name (calculated fields are not among them).
QStringList CamposDeDados(const db::Query& q);

// How a value typed for a field is written into a criterion.
enum class TipoDeValor { Texto, Data, Numero };
// Text fields take text, date-time fields dates, every other field numbers.
TipoDeValor TipoDeValorDoCampo(const db::Field& campo);

// A typed value as an SQL literal of its kind: text between apostrophes
// (inner apostrophes doubled), a date "dd/mm/aaaa" as
// TO_DATE('dd/mm/yyyy', 'DD-MM-YYYY'), a number with a decimal point (a
// decimal comma is accepted). A value that is not a date shows
// `mensagemData`, one that is not a number "Número Inválido: ...", both as
// error boxes, and then aborts silently (db::Abort).
// `mensagemNumero` (with %1 for the value) replaces the number message,
// for a dialog that speaks the user's language.
extern const QString kNumeroInvalido;
QString LiteralDoValor(const QString& valor, TipoDeValor tipo, const QString& mensagemData,
                       const QString& mensagemNumero = kNumeroInvalido);
