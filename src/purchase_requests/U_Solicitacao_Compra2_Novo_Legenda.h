#pragma once
// "Legenda": what the colours of the purchase request list mean, one small
// coloured square and its situation per line, in the order of the list's
// situation boxes.
#include <QColor>
#include <QList>
#include <QString>

#include "framework/C_Global_Form.h"

class TF_Solicitacao_Compra2_Novo_Legenda : public TF_Single_Form {
    Q_OBJECT
public:
    explicit TF_Solicitacao_Compra2_Novo_Legenda(QWidget* parent = nullptr);

    struct Entrada {
        QColor cor;
        QString texto;
    };
    // The six entries, in the order shown.
    static QList<Entrada> entradas();
};
