#pragma once
// The requisition maintenance ("Manutenção de Requisições"): the list of a
// company's requisitions from which users create, change, approve and delete
// them.
#include <QWidget>

namespace ui {
class LangComponent;
}

class TF_Requisicao_Novo : public QWidget {
    Q_OBJECT
public:
    explicit TF_Requisicao_Novo(QWidget* parent = nullptr);

    ui::LangComponent* siLang_Requisicao_Novo = nullptr;
};

// The most recently created requisition list window.
extern TF_Requisicao_Novo* F_Requisicao_Novo;
