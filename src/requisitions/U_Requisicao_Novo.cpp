#include "requisitions/U_Requisicao_Novo.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/LanguageDispatcher.h"

TF_Requisicao_Novo* F_Requisicao_Novo = nullptr;

TF_Requisicao_Novo::TF_Requisicao_Novo(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("F_Requisicao_Novo"));
    resize(900, 560);
    auto* title = new QLabel(this);
    title->setObjectName(QStringLiteral("Label_Titulo"));
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    title->setFont(f);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addStretch();

    siLang_Requisicao_Novo = new ui::LangComponent(this);
    const QStringList caption{QStringLiteral("Manutenção de Requisições"),
                              QStringLiteral("Mantenimiento de Requisiciones"),
                              QStringLiteral("Requisition Maintenance")};
    siLang_Requisicao_Novo->addCaption(QString(), "windowTitle", caption);
    siLang_Requisicao_Novo->addCaption(QStringLiteral("Label_Titulo"), "text", caption);
    siLang_Requisicao_Novo->apply();
}
