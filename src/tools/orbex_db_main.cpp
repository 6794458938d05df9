// orbex-db: the command-line tool of the embedded suite database.
//   orbex-db init DIR                    create a database folder or upgrade it
//   orbex-db init DIR ... --group G      share the folder with the local group G
//   orbex-db init DIR --demo [--demo-password P]
//                                        a new folder with the demo data
//   orbex-db init DIR --scale N [--demo-password P]
//                                        a new folder with N times the benchmark volume
//   orbex-db sql DIR [--user U] [--csv] "statement"
//   orbex-db passwd DIR USER             set a user's password (read from standard input)
//   orbex-db check DIR                   integrity check of every file
// Every failure is one line on standard error and a non-zero exit.
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "suite/DemoData.h"
#include "suite/EngineError.h"
#include "suite/Installation.h"
#include "suite/ScaleData.h"
#include "suite/Security.h"
#include "suite/Session.h"
#include "suite/SuiteSchemas.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The forms of each command, for the usage line of a wrong call.
const char* formOf(const QString& cmd) {
    if (cmd == QLatin1String("init")) return "orbex-db init DIR [--demo | --scale N] [--demo-password P] [--group GROUP]";
    if (cmd == QLatin1String("sql")) return "orbex-db sql DIR [--user USER] [--csv] \"STATEMENT\"";
    if (cmd == QLatin1String("passwd")) return "orbex-db passwd DIR USER";
    if (cmd == QLatin1String("check")) return "orbex-db check DIR";
    return "orbex-db init|sql|passwd|check DIR ...";
}

// A wrong call: one line naming the problem and the command's form.
int usage(const QString& cmd, const std::string& problem) {
    std::cerr << "orbex-db: " << problem << " (usage: " << formOf(cmd) << ")\n";
    return kExitUsage;
}

int fail(const std::string& message) {
    std::cerr << "orbex-db: " << message << "\n";
    return kExitFailure;
}

QString cellText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // Whole numbers print without a fraction; the range test comes first,
        // as converting a number beyond it to an integer is undefined.
        if (d > -1e15 && d < 1e15 && d == std::trunc(d))
            return QString::number(static_cast<long long>(d));
        return QString::number(d, 'g', 15);
    }
    if (v.typeId() == QMetaType::QByteArray) return QStringLiteral("<blob %1 bytes>").arg(v.toByteArray().size());
    return v.toString();
}

QString csvCell(const QString& s) {
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n')) &&
        !s.contains(QLatin1Char('\r')))
        return s;
    QString q = s;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

void printTable(const QStringList& header, const std::vector<QStringList>& rows) {
    std::vector<qsizetype> width(header.size());
    for (qsizetype c = 0; c < header.size(); ++c) width[c] = header[c].size();
    for (const auto& r : rows)
        for (qsizetype c = 0; c < r.size(); ++c) width[c] = std::max(width[c], r[c].size());
    auto line = [&](const QStringList& cells) {
        QString out;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c) out += QLatin1String(" | ");
            out += cells[c].leftJustified(width[c]);
        }
        std::cout << out.trimmed().toStdString() << "\n";
    };
    line(header);
    QStringList rule;
    for (qsizetype w : width) rule << QString(w, QLatin1Char('-'));
    std::cout << rule.join(QLatin1String("-+-")).toStdString() << "\n";
    for (const auto& r : rows) line(r);
    std::cout << "(" << rows.size() << (rows.size() == 1 ? " row)" : " rows)") << "\n";
}

int runStatement(suite::Session& session, bool csv, const QString& sql) {
    db::Connection conn(&session);
    // The suite's session settings, as the host leaves them for the module,
    // so a statement answers here as it does in the windows.
    conn.exec(QStringLiteral("BEGIN ORBEX.SET_NLS_PARAMETERS; END;"));
    auto st = conn.prepare(sql);
    if (!st->isQuery()) {
        const int n = st->execute();
        std::cout << n << (n == 1 ? " row changed" : " rows changed") << "\n";
        return 0;
    }
    QStringList header;
    std::vector<db::FieldType> types;
    for (int i = 0; i < st->columnCount(); ++i) {
        header << st->columnName(i);
        types.push_back(st->declaredType(i));
    }
    std::vector<QStringList> rows;
    while (st->next()) {
        QStringList r;
        for (int i = 0; i < st->columnCount(); ++i) r << cellText(st->value(i, types[static_cast<size_t>(i)]));
        if (csv) {
            QStringList cells;
            for (const QString& c : r) cells << csvCell(c);
            std::cout << cells.join(QLatin1Char(',')).toStdString() << "\n";
        } else {
            rows.push_back(r);
        }
    }
    if (csv) return 0;
    printTable(header, rows);
    return 0;
}

int runSql(const QString& folder, const QString& user, bool csv, const QString& sql) {
    auto session = db::Connection::openOwnerSession(folder, user.isEmpty() ? QStringLiteral("ORBEX") : user);
    try {
        return runStatement(*session, csv, sql);
    } catch (const db::DatabaseError& e) {
        // A statement that meets a damaged page names the damaged file, with
        // what to do, as check does.
        if (!suite::failedOnDamage(session->db())) throw;
        session.reset();
        const QStringList damaged = suite::Installation::damaged(folder);
        if (damaged.isEmpty()) throw;
        return fail(e.message().toStdString() + ": " + damaged.join(QStringLiteral("; ")).toStdString() +
                    " (orbex-db check " + folder.toStdString() + " checks every file)");
    }
}

// Reads a password from standard input without echoing it on a terminal.
QString readPassword(const char* prompt) {
    const bool tty = isatty(STDIN_FILENO);
    termios old {};
    if (tty) {
        std::cerr << prompt << std::flush;
        tcgetattr(STDIN_FILENO, &old);
        termios quiet = old;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::cerr << "\n";
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    QString pw = QString::fromStdString(line);
    std::fill(line.begin(), line.end(), '\0');
    return pw;
}

int runPasswd(const QString& folder, const QString& user) {
    if (!QFileInfo(QDir(folder).filePath(QString::fromLatin1(suite::kSecurityFile))).isFile())
        return fail("database folder " + folder.toStdString() + " is missing or is not a suite database");
    QString pw = readPassword("New password: ");
    if (isatty(STDIN_FILENO)) {
        QString again = readPassword("Repeat it: ");
        const bool same = again == pw;
        again.fill(QLatin1Char('\0'));
        if (!same) {
            pw.fill(QLatin1Char('\0'));
            return fail("the two passwords differ; nothing was changed");
        }
    }
    if (pw.isEmpty()) return fail("an empty password is not allowed; nothing was changed");
    suite::Security::setUserPassword(folder, user, pw);
    pw.fill(QLatin1Char('\0'));
    std::cout << "password of " << user.trimmed().toUpper().toStdString() << " set\n";
    return 0;
}

int runCheck(const QString& folder) {
    const QStringList problems = suite::Installation::check(folder);
    for (const QString& p : problems) std::cerr << "orbex-db: " << p.toStdString() << "\n";
    if (!problems.isEmpty()) return kExitFailure;
    std::cout << "ok\n";
    return 0;
}

// init with its options: a plain folder, the demo, or benchmark volume.
int runInit(const QString& folder, const QStringList& options) {
    bool demo = false;
    std::optional<double> scale;
    std::optional<QString> password;
    std::optional<QString> group;
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QString& o = options[i];
        if (o == QLatin1String("--demo") && !demo) {
            demo = true;
        } else if (o == QLatin1String("--scale") && !scale && i + 1 < options.size()) {
            bool ok = false;
            scale = options[++i].toDouble(&ok);
            if (!ok) return usage(QStringLiteral("init"), "--scale needs a number, not " + options[i].toStdString());
        } else if (o == QLatin1String("--demo-password") && !password && i + 1 < options.size()) {
            password = options[++i];
        } else if (o == QLatin1String("--group") && !group && i + 1 < options.size()) {
            group = options[++i];
            if (group->trimmed().isEmpty()) return fail("--group needs the name of a group");
        } else if (o == QLatin1String("--demo") || o == QLatin1String("--scale") ||
                   o == QLatin1String("--demo-password") || o == QLatin1String("--group")) {
            return usage(QStringLiteral("init"), o.toStdString() + " is given twice or lacks its value");
        } else {
            return usage(QStringLiteral("init"), "unknown option " + o.toStdString());
        }
    }
    if (demo && scale) return usage(QStringLiteral("init"), "--demo and --scale cannot go together");
    if (password && !demo && !scale) return usage(QStringLiteral("init"), "--demo-password goes with --demo or --scale");
    if (password && password->isEmpty()) return fail("an empty demo password is not allowed");
    if (scale && !suite::ScaleData::validFactor(*scale))
        return fail("the scale must lie between " + QString::number(suite::ScaleData::kMinFactor).toStdString() +
                    " and " + QString::number(suite::ScaleData::kMaxFactor).toStdString());

    // Files made from here on are closed to other accounts (to all but the
    // group's members when the folder is shared) from their first byte.
    ::umask(group ? 0007 : 0077);
    const QString pw = password.value_or(QStringLiteral("demo"));
    const QString groupName = group.value_or(QString());
    if (!demo && !scale && !suite::Installation::isNewFolder(folder)) {
        // An existing database is upgraded or repaired in place; what cannot
        // be repaired is named, with what to do.
        suite::Installation::initialize(folder, groupName);
        const QStringList left = suite::Installation::incomplete(folder);
        if (!left.isEmpty()) return fail(left.join(QStringLiteral("; ")).toStdString());
        std::cout << "ready " << folder.toStdString() << "\n";
        return 0;
    }
    // A new folder appears whole or not at all.
    std::string summary;
    suite::Installation::create(folder, groupName, [&](const QString& work) {
        if (demo) {
            suite::DemoOptions o;
            o.password = pw;
            const auto s = suite::DemoData::generate(work, o);
            summary = "demo: " + std::to_string(s.companies) + " companies, " + std::to_string(s.materials) +
                      " materials, " + std::to_string(s.requisitions) + " requisitions with " +
                      std::to_string(s.items) + " items, " + std::to_string(s.movements) + " stock movements, " +
                      std::to_string(s.purchaseRequests) + " purchase requests; users ANA, BRUNO, CARLA\n";
        } else if (scale) {
            suite::ScaleOptions o;
            o.factor = *scale;
            o.password = pw;
            const auto c = suite::ScaleData::generate(work, o);
            summary = "scale " + QString::number(*scale).toStdString() + ": " + std::to_string(c.warehouses) +
                      " warehouses, " + std::to_string(c.materials) + " materials, " +
                      std::to_string(c.requisitions) + " requisitions with " + std::to_string(c.items) +
                      " items, " + std::to_string(c.movements) + " stock movements\n";
        }
    });
    std::cout << "created " << folder.toStdString() << "\n" << summary;
    return 0;
}

// Whether an argument of sql is its statement: anything but its two options.
// A statement may start with a comment ("-- ..." or "/* ... */"); a word
// that starts with "--" and holds no space is taken for a mistyped option.
bool isStatement(const QString& a) {
    if (!a.startsWith(QLatin1String("--"))) return true;
    for (const QChar c : a)
        if (c.isSpace()) return true;
    return false;
}

int dispatch(const QStringList& args) {
    if (args.isEmpty()) return usage(QString(), "a command is required");
    const QString cmd = args[0];
    if (cmd != QLatin1String("init") && cmd != QLatin1String("sql") && cmd != QLatin1String("passwd") &&
        cmd != QLatin1String("check"))
        return usage(QString(), "unknown command " + cmd.toStdString());
    if (args.size() < 2 || args[1].startsWith(QLatin1String("--")))
        return usage(cmd, cmd.toStdString() + " needs a database folder");
    const QString folder = args[1];
    if (cmd == QLatin1String("init")) return runInit(folder, args.mid(2));
    if (cmd == QLatin1String("sql")) {
        QString user, statement;
        bool csv = false, userGiven = false;
        for (qsizetype i = 2; i < args.size(); ++i) {
            if (args[i] == QLatin1String("--user") && !userGiven && i + 1 < args.size()) {
                user = args[++i];
                userGiven = true;
            } else if (args[i] == QLatin1String("--csv")) {
                csv = true;
            } else if (statement.isEmpty() && isStatement(args[i]) && !args[i].trimmed().isEmpty()) {
                statement = args[i];
            } else if (!statement.isEmpty() && isStatement(args[i])) {
                return usage(cmd, "one statement only: quote it as one argument");
            } else {
                return usage(cmd, "unknown option " + args[i].toStdString());
            }
        }
        if (statement.trimmed().isEmpty()) return usage(cmd, "a statement is required");
        return runSql(folder, user, csv, statement);
    }
    if (cmd == QLatin1String("passwd")) {
        if (args.size() != 3) return usage(cmd, args.size() < 3 ? "a user is required" : "too many arguments");
        return runPasswd(folder, args[2]);
    }
    if (args.size() != 2) return usage(cmd, "too many arguments");
    return runCheck(folder);
}

// Whether every argument is valid UTF-8: a statement or a name that is not
// would reach the database as replacement characters, not as typed.
bool validUtf8(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(QByteArrayView(argv[i]));
        if (decoder.hasError()) return false;
        (void)text;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!validUtf8(argc, argv)) return fail("an argument is not valid UTF-8 text; nothing was done");
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    try {
        return dispatch(args);
    } catch (const db::DatabaseError& e) {
        return fail(e.message().toStdString());
    } catch (const suite::EngineError& e) {
        return fail(e.what());
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}
