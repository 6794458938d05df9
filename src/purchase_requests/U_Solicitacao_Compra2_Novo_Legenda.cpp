/*
 * Builds a small fixed window with one row per legend entry: a coloured square and its label.
 * entradas() supplies colour and text, the constructor lays them out by list position, and the
 * translation table then refers to the labels by the object names made from that position. The
 * entries, the generated names and the table rows therefore have to change together.
 */
#include "purchase_requests/U_Solicitacao_Compra2_Novo_Legenda.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

#include "platform/ui/LanguageDispatcher.h"

// Position matters here: the first entry becomes Label1, the sixth Label6, and the translations in
// the constructor follow that numbering.
QList<TF_Solicitacao_Compra2_Novo_Legenda::Entrada> TF_Solicitacao_Compra2_Novo_Legenda::entradas() {
    return {
        {QColor(0x80, 0x00, 0x80), QStringLiteral("Aguardando Aprovação")},  // purple
        {QColor(0x00, 0x80, 0x00), QStringLiteral("Aprovadas")},             // green
        {QColor(0xFF, 0x00, 0x00), QStringLiteral("Não Aprovadas")},         // red
        {QColor(0x00, 0x00, 0xFF), QStringLiteral("Em Compra")},             // blue
        {QColor(0x00, 0x00, 0x00), QStringLiteral("Compradas")},             // black
        {QColor(0xC0, 0xC0, 0xC0), QStringLiteral("Baixadas")},              // silver
    };
}

TF_Solicitacao_Compra2_Novo_Legenda::TF_Solicitacao_Compra2_Novo_Legenda(QWidget* parent) : TF_Single_Form(parent) {
    setObjectName(QStringLiteral("F_Solicitacao_Compra2_Novo_Legenda"));
    setWindowTitle(QStringLiteral("Legenda"));
    resize(240, 250);

    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("PnlLegenda"));
    auto* grade = new QGridLayout(painel);
    grade->setContentsMargins(16, 12, 16, 12);
    grade->setHorizontalSpacing(10);
    grade->setVerticalSpacing(8);
    const QList<Entrada> lista = entradas();
    for (int i = 0; i < lista.size(); ++i) {
        auto* quadro = new QFrame(painel);
        // Names count from 1 while i counts from 0, so entry 0 gives Shape1 and Label1.
        quadro->setObjectName(QStringLiteral("Shape%1").arg(i + 1));
        quadro->setFixedSize(14, 14);
        // name() returns the colour as #rrggbb, which the style sheet accepts; the first entry
        // gives #800080.
        quadro->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #000000;").arg(lista[i].cor.name()));
        auto* rotulo = new QLabel(lista[i].texto, painel);
        rotulo->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        grade->addWidget(quadro, i, 0);
        grade->addWidget(rotulo, i, 1);
    }
    grade->setColumnStretch(1, 1);
    // The empty row below the last entry takes the spare height and keeps the entries together at
    // the top.
    grade->setRowStretch(lista.size(), 1);
    clientLayout()->addWidget(painel, 1);

    auto* lang = new ui::LangComponent(this);
    lang->setObjectName(QStringLiteral("siLang_Solicitacao_Compra2_Novo_Legenda"));
    // The texts run Portuguese, Spanish, English. A new entry in entradas() needs its own LabelN
    // row here.
    lang->addTexts({
        {"", "windowTitle", "Legenda", "Leyenda", "Legend"},
        {"Label1", "text", "Aguardando Aprovação", "Esperando Aprobación", "Awaiting Approval"},
        {"Label2", "text", "Aprovadas", "Aprobadas", "Approved"},
        {"Label3", "text", "Não Aprovadas", "No Aprobadas", "Not Approved"},
        {"Label4", "text", "Em Compra", "En Compra", "Being Purchased"},
        {"Label5", "text", "Compradas", "Compradas", "Purchased"},
        {"Label6", "text", "Baixadas", "Dadas de Baja", "Written Off"},
    });
    lang->apply();
}
