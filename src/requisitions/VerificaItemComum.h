#pragma once
// Small helpers the item rules share (internal to VerificaItem*.cpp).
#include <QLocale>
#include <QString>
#include <QVariant>

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/Refusal.h"

namespace requisicao::item {

// A refusal under the caption of its kind.
[[noreturn]] inline void recusa(ui::MsgKind tipo, const QString& texto, QWidget* foco = nullptr) {
    throw ui::Refusal(tipo, ui::MessageDialogs::defaultCaption(tipo), texto, foco);
}

inline db::Field& campo(db::Query& q, const char* nome) { return q.fieldByName(QString::fromUtf8(nome)); }

inline QVariant valor(db::Query& q, const char* nome) { return campo(q, nome).value(); }

// The row's value as a number, null kept (a number typed as text counts as
// that number; anything else is null).
inline QVariant numero(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? QVariant(d) : QVariant();
}

// A code in its shortest decimal form ("12", "12.5"); empty for null.
inline QString codigo(const QVariant& v) {
    const QVariant n = numero(v);
    if (n.isNull()) return v.isNull() ? QString() : v.toString();
    return QString::number(n.toDouble(), 'f', QLocale::FloatingPointShortest);
}

// Puts a row in edit state unless it is being edited or inserted.
inline void editando(db::Query& q) {
    if (q.state() != db::DataSetState::Edit && q.state() != db::DataSetState::Insert) q.edit();
}

// Whether a commitment is one of the three-member list of commitments
// allowed for the material (restricted to the company's analytic accounts
// under the unified chart).
bool empenhoPermitido(const QVariant& material, const QVariant& codigoEmpenho, const QVariant& empresa,
                      bool unificado);

}  // namespace requisicao::item
