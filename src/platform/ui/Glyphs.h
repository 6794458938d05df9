#pragma once
// The images of the tool bar buttons, by name: the desktop's icon theme when
// it has a matching icon, otherwise a simple drawing. Names: "novo",
// "altera", "exclui", "grava", "cancela", "sair", "filtro", "imprime",
// "localiza", "pesquisa", "detalhe", "grafico", "ok", "aprova", "reprova",
// "consulta", "adiciona", "modifica", "estoque", "anexo". Unknown names give
// a null icon.
#include <QIcon>
#include <QStringList>

namespace ui {

class Glyphs {
public:
    static QIcon icon(const QString& name);
    // The drawing alone, without looking at the theme.
    static QIcon drawn(const QString& name);
    static QStringList names();
};

}  // namespace ui
