/*
 * Turns the argument list into a HostOptions value, supplies the usage text and reads a password
 * from standard input. parse walks the arguments once, left to right; a bad one leaves through
 * usageError as a HostFailure, so the caller gets a complete result or an exception. For
 * "--password -" parse just sets passwordFromStdin; the caller must then call readPasswordLine and
 * store the result itself.
 */
#include "host/HostOptions.h"

#include <iostream>
#include <string>

#include "host/HostFailure.h"

namespace host {
namespace {

// parse relies on this not returning: the code after a failed check goes on to use the value.
[[noreturn]] void usageError(const QString& text) {
    throw HostFailure(kExitUsage, text + QStringLiteral(" (veja orbex-host --help)"));
}

}  // namespace

HostOptions HostOptions::parse(const QStringList& args) {
    HostOptions o;
    bool userGiven = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Options with a value; a later repetition replaces an earlier one,
        // so a wrapper script can put defaults before the caller's arguments.
        auto value = [&]() -> QString {
            // Checked before the index moves, so "--db" as the last argument fails here instead of
            // reading past the list.
            if (i + 1 >= args.size()) usageError(QStringLiteral("falta o valor de %1").arg(a));
            return args[++i];
        };
        if (a == QLatin1String("--db")) {
            o.databaseFolder = value();
            if (o.databaseFolder.isEmpty()) usageError(QStringLiteral("--db requer uma pasta"));
        } else if (a == QLatin1String("--user")) {
            o.user = value().trimmed();
            if (o.user.isEmpty()) usageError(QStringLiteral("--user requer um nome de usuário"));
            userGiven = true;
        } else if (a == QLatin1String("--password")) {
            const QString p = value();
            // Both fields are set each time, so "--password - --password x" ends with
            // passwordFromStdin false and the password x. With "-" the password is empty but set,
            // which the check after the loop needs to see.
            o.passwordFromStdin = p == QLatin1String("-");
            o.password = o.passwordFromStdin ? QString() : p;
        } else if (a == QLatin1String("--language")) {
            const QString v = value();
            // Only these exact texts pass ("01" is refused), so toInt below cannot fail.
            if (v != QLatin1String("1") && v != QLatin1String("2") && v != QLatin1String("3"))
                usageError(QStringLiteral("--language aceita 1, 2 ou 3, não \"%1\"").arg(v));
            o.language = v.toInt();
        } else if (a == QLatin1String("--modeless")) {
            o.modeless = true;
        } else if (a == QLatin1String("--snapshot")) {
            o.snapshotFile = value();
            if (o.snapshotFile.isEmpty()) usageError(QStringLiteral("--snapshot requer um arquivo"));
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            // Parsing goes on, so a bad argument after --help still throws.
            o.help = true;
        } else {
            usageError(QStringLiteral("argumento desconhecido: %1").arg(a));
        }
    }
    // Tested after the loop because --user may follow --password.
    if (o.password && !userGiven) usageError(QStringLiteral("--password requer --user"));
    return o;
}

QString HostOptions::usageText() {
    return QStringLiteral(
        "uso: orbex-host [--db PASTA] [--user USUARIO [--password SENHA|-]] [--language 1|2|3]\n"
        "                [--modeless] [--snapshot ARQUIVO.png]\n"
        "  --db PASTA          banco de dados (padrão: o banco de demonstração, criado se faltar)\n"
        "  --user USUARIO      usuário; sem --password a janela de login pede a senha\n"
        "  --password SENHA    senha; \"-\" lê a senha da primeira linha da entrada padrão\n"
        "  --language N        1 português (padrão), 2 espanhol, 3 inglês\n"
        "  --modeless          abre a manutenção sem modal e espera a última janela fechar\n"
        "  --snapshot ARQUIVO  grava a janela principal do módulo em PNG e termina\n"
        "saída: 0 ok, 1 login recusado ou cancelado, 2 uso, 3 banco de dados, 4 módulo não carregado,\n"
        "       5 falha no módulo, 6 imagem não gravada\n");
}

QString readPasswordLine() {
    std::string line;
    std::getline(std::cin, line);
    // getline drops the line feed but keeps the carriage return of a CRLF line. An empty line or
    // end of input gives an empty password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    QString password = QString::fromStdString(line);
    std::fill(line.begin(), line.end(), '\0');
    return password;
}

}  // namespace host
