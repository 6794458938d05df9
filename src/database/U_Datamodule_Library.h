#pragma once
// The module's shared data module: the one database connection through which
// every query of every window runs (Database1, alias "Data_Base"), the
// language dispatcher the windows' translation components follow, Qt's own
// texts in that language, and the grids' localizer.
#include <QObject>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}
namespace ui {
class GridLocalizer;
class LanguageDispatcher;
class QtTranslation;
}

class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* owner = nullptr);
    ~TDataModule_Library() override;

    db::Database* Database1 = nullptr;
    ui::LanguageDispatcher* siLangDispatcher_Main = nullptr;
    ui::GridLocalizer* cxLocalizer = nullptr;
    // Qt's own dialogs follow the dispatcher's language; freed with the data
    // module, which leaves the host's application without it.
    ui::QtTranslation* qtTranslation = nullptr;

    // Sets the company of the session's server package.
    void SetEmpresa(double empresa);
    // The parameters the host left for the module, one "NAME=value" line
    // each in N_VALUE order, lines joined by CR LF; the rows are consumed.
    QString LeParametrosDaSessao();

    // The parameter list Database1 is delivered with: the fixed driver
    // settings and the installation's service and account, read from the
    // installation settings of the folder named by ORBEX_INSTALLATION.
    static QStringList deliveredParams();
    // Folder of the host's executable, where the grids' translation file is
    // looked for (tests may point it elsewhere).
    static QString hostFolder();
    static void setHostFolder(const QString& folder);

private:
    void DataModuleCreate();
    void traduzVisualizacao(int idioma);
    void Database1AfterConnect(db::Database& database);
};

extern TDataModule_Library* DataModule_Library;
