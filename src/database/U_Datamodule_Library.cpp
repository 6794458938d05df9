/*
 * Prepares the database connection, the interface language and the session parameters that the
 * rest of the library relies on. The constructor builds the connection object with its parameter
 * list, then the language dispatcher and what follows it, and last loads the grid translation.
 * When the connection opens itself, its after-connect handler reads the role password from the
 * installation settings and runs the role, NLS and company statements in that order. Parameters
 * handed over through a session table are instead read once as text and deleted. The host folder
 * is shared by the whole process and is consulted during construction, so it has to be set before
 * the module is created.
 */
#include "database/U_Datamodule_Library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/db/Database.h"
#include "database/SessaoSql.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/report/PreviewWindow.h"
#include "platform/ui/GridLocalizer.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/QtTranslation.h"
#include "suite/Installation.h"

TDataModule_Library* DataModule_Library = nullptr;

namespace {

// Must stay equal to the prefix in the like patterns of kLeParametros and kApagaParametros, or the
// names read would keep it.
const QString kSessionPrefix = QStringLiteral("*BDE*");
// Empty means that no folder was set, and hostFolder() falls back to the application's own.
QString g_hostFolder;

// The company of a parameter text; 1 when missing or not a number.
double companyOf(const QString& text) {
    // " 12 " gives 12, while "" and "abc" give 1. A numeric 0 is passed on as 0, not replaced.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 1;
}

}  // namespace

TDataModule_Library::TDataModule_Library(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1 = new db::Database(this);
    Database1->setObjectName(QStringLiteral("Database1"));
    Database1->setDatabaseName(QStringLiteral("Data_Base"));
    Database1->setParams(deliveredParams());
    Database1->afterConnect = [this](db::Database& d) { Database1AfterConnect(d); };

    siLangDispatcher_Main = new ui::LanguageDispatcher(
        {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}, this);
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    // Every window's translation component follows this dispatcher, also
    // those of the dialogs created before the data module.
    ui::LanguageDispatcher::setMain(siLangDispatcher_Main);
    // The locale codes stand in the same order as the dispatcher's languages, so both lists change
    // together.
    qtTranslation = new ui::QtTranslation(
        siLangDispatcher_Main, {QStringLiteral("pt_BR"), QStringLiteral("es"), QStringLiteral("en")}, this);
    connect(siLangDispatcher_Main, &ui::LanguageDispatcher::activeLanguageChanged, this,
            &TDataModule_Library::traduzVisualizacao);
    // The signal reports changes only, so the language already active is applied here by hand.
    traduzVisualizacao(siLangDispatcher_Main->activeLanguage());

    cxLocalizer = new ui::GridLocalizer(this);
    cxLocalizer->setObjectName(QStringLiteral("cxLocalizer"));
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() {
    // Cleared only while this dispatcher is still the main one, so that another set since then is
    // left in place.
    if (ui::LanguageDispatcher::main() == siLangDispatcher_Main) ui::LanguageDispatcher::setMain(nullptr);
    report::PreviewWindow::setTexts(report::PreviewTexts());
}

// The print preview's own words in the language selected (the pages of a
// report keep theirs).
void TDataModule_Library::traduzVisualizacao(int idioma) {
    // Languages other than 2 and 3 keep the texts a new PreviewTexts starts with.
    report::PreviewTexts t;
    // The index counts from 1 in the dispatcher's list: 2 is Spanish, 3 is English.
    if (idioma == 2) {
        t.title = QStringLiteral("Vista previa");
        t.saveAsPdf = QStringLiteral("Guardar como PDF...");
        t.saveDialogTitle = QStringLiteral("Guardar como PDF");
        t.pdfFiles = QStringLiteral("Archivos PDF (*.pdf)");
        t.fileName = QStringLiteral("informe.pdf");
        t.attention = QStringLiteral("Atención");
        t.noPages = QStringLiteral("El informe no tiene páginas: no se guardó nada.");
    } else if (idioma == 3) {
        t.title = QStringLiteral("Print Preview");
        t.saveAsPdf = QStringLiteral("Save as PDF...");
        t.saveDialogTitle = QStringLiteral("Save as PDF");
        t.pdfFiles = QStringLiteral("PDF files (*.pdf)");
        t.fileName = QStringLiteral("report.pdf");
        t.attention = QStringLiteral("Attention");
        t.noPages = QStringLiteral("The report has no pages: nothing was saved.");
    }
    report::PreviewWindow::setTexts(t);
}

void TDataModule_Library::DataModuleCreate() {
    const QString file = QDir(hostFolder()).filePath(QStringLiteral("traducaodevexpress.ini"));
    // The translation file is optional: when it is absent or does not load, the localizer is
    // simply not activated.
    if (!QFileInfo::exists(file)) return;
    if (!cxLocalizer->loadFromFile(file)) return;
    cxLocalizer->setLanguageIndex(1);
    cxLocalizer->setActive(true);
}

QStringList TDataModule_Library::deliveredParams() {
    suite::InstallationSettings s;
    // Without the variable the settings keep their initial values, and the list still has all its
    // entries.
    const QString folder = qEnvironmentVariable("ORBEX_INSTALLATION");
    if (!folder.isEmpty()) s = suite::Installation::readSettings(folder);
    return {
        QStringLiteral("SERVER NAME=") + s.serviceName,
        QStringLiteral("USER NAME=") + s.accountUser,
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("PASSWORD=") + s.accountPassword,
        QStringLiteral("DEFAULT COMPANY=1"),
    };
}

QString TDataModule_Library::hostFolder() {
    if (!g_hostFolder.isEmpty()) return g_hostFolder;
    // applicationDirPath() needs an application object, so without one the result is an empty
    // string.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

void TDataModule_Library::setHostFolder(const QString& folder) { g_hostFolder = folder; }

// Runs only on a connection Database1 opens itself: the session is set up as
// the host would set up its own (role, NLS settings, company).
void TDataModule_Library::Database1AfterConnect(db::Database& database) {
    // The role password is an installation setting read at the moment it is
    // needed; it never enters the parameter list, a log or a message.
    const QString folder = database.paramValue(QStringLiteral("SERVER NAME"));
    // The SERVER NAME parameter doubles as the installation folder handed to readSettings.
    QString rolePassword = suite::Installation::readSettings(folder).rolePassword;
    // The password is joined into the SET ROLE text, not bound, so blanks, quotes and semicolons
    // are refused. The + also refuses an empty password, and the exception then leaves before any
    // statement runs.
    static const QRegularExpression kRolePassword(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!kRolePassword.match(rolePassword).hasMatch())
        throw db::DatabaseError(QStringLiteral("ORA-01979: senha ausente ou inválida para a role 'ORBEX_USER'"));
    {
        db::Query q;
        q.setDatabaseName(database.databaseName());
        q.setSql({QStringLiteral("SET ROLE ORBEX_USER IDENTIFIED BY ") + rolePassword});
        // Overwrites the local string only; the statement was built as a separate text, so execSql
        // still runs with the password.
        rolePassword.fill(QLatin1Char(' '));
        q.execSql();
        q.setSql(sessao::sql::kSetNlsParameters);
        q.execSql();
        q.setSql(sessao::sql::kSetEmpresa);
        q.paramByName(QStringLiteral("empresa")).setAsFloat(
            companyOf(database.paramValue(QStringLiteral("DEFAULT COMPANY"))));
        q.execSql();
    }
}

// Switches the company with the statement used after connecting, but passes the number as given,
// without companyOf's fallback to 1.
void TDataModule_Library::SetEmpresa(double empresa) {
    db::Query q;
    q.setSql(sessao::sql::kSetEmpresa);
    q.paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
    q.execSql();
}

// Each row becomes NAME=value, so *BDE*ABC with value 5 gives ABC=5, in n_value order and joined
// by CR LF with none at the end. No rows give an empty string.
QString TDataModule_Library::LeParametrosDaSessao() {
    QStringList lines;
    db::Query q;
    q.setSql(sessao::sql::kLeParametros);
    q.open();
    for (; !q.eof(); q.next()) {
        QString name = q.fieldByName(QStringLiteral("NAME")).asString();
        name.remove(kSessionPrefix, Qt::CaseSensitive);
        lines << name + QLatin1Char('=') + q.fieldByName(QStringLiteral("C_VALUE")).asString();
    }
    q.close();
    // Deleting comes after the last row is read, so an exception while reading leaves the rows in
    // place. A second call finds only rows written since.
    q.setSql(sessao::sql::kApagaParametros);
    q.execSql();
    return lines.join(QStringLiteral("\r\n"));
}
