#include "requisitions/U_Login_Confirmacao.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHideEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <stdexcept>

#include "database/U_Datamodule_Library.h"
#include "database/U_Rotinas.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyDispatcher.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpeedButton.h"

namespace {

const QString kServerName = QStringLiteral("SERVER NAME");
const QString kUserName = QStringLiteral("USER NAME");
const QString kPassword = QStringLiteral("PASSWORD");

// The name of a "NAME=value" parameter line.
QString nomeDoParametro(const QString& linha) {
    const qsizetype eq = linha.indexOf(QLatin1Char('='));
    return (eq < 0 ? linha : linha.left(eq)).trimmed();
}

// Sets a parameter of a list, replacing its line or adding one.
void defineParametro(QStringList& params, const QString& nome, const QString& valor) {
    for (QString& linha : params) {
        if (nomeDoParametro(linha).compare(nome, Qt::CaseInsensitive) == 0) {
            linha = nome + QLatin1Char('=') + valor;
            return;
        }
    }
    params << nome + QLatin1Char('=') + valor;
}

// The list without the lines of one parameter.
QStringList semParametro(const QStringList& params, const QString& nome) {
    QStringList out;
    for (const QString& linha : params)
        if (nomeDoParametro(linha).compare(nome, Qt::CaseInsensitive) != 0) out << linha;
    return out;
}

// Forces the letter case of what is typed in an edit (also pasted text),
// keeping the cursor where it was.
void forcaCaixa(QLineEdit* edit, QObject* context, bool maiusculas) {
    ui::bind(edit, &QLineEdit::textEdited, context, [edit, maiusculas](const QString& digitado) {
        const QString t = maiusculas ? digitado.toUpper() : digitado.toLower();
        if (t == digitado) return;
        const int pos = edit->cursorPosition();
        edit->setText(t);
        edit->setCursorPosition(qMin(pos, int(t.size())));
    });
}

// A key of one field: while the focus is in `campo`, `tecla` clicks
// `botao`, ahead of the window's own menu shortcuts.
void teclaDoCampo(QLineEdit* campo, const QKeySequence& tecla, QAbstractButton* botao) {
    auto* a = new QAction(campo);
    a->setShortcut(tecla);
    a->setShortcutContext(Qt::WidgetShortcut);
    ui::bind(a, &QAction::triggered, campo, [botao] { botao->click(); });
    ui::KeyDispatcher::add(campo, a);
}

// Runs FormActivate at the first activation of each showing, so a name the
// user typed over survives the message of a failed attempt (which takes the
// activation away and gives it back).
class Ativacao : public QObject {
public:
    explicit Ativacao(TF_Login_Confirmacao* form) : QObject(form), form_(form) { form->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == form_) {
            if (e->type() == QEvent::Show) pendente_ = true;
            if (e->type() == QEvent::WindowActivate && pendente_) {
                pendente_ = false;
                ui::guarded([this] { form_->FormActivate(); });
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    TF_Login_Confirmacao* form_;
    bool pendente_ = false;
};

}  // namespace

TF_Login_Confirmacao::TF_Login_Confirmacao(QWidget* parent) : TFilter(parent) {
    setObjectName(QStringLiteral("F_Login_Confirmacao"));
    setWindowTitle(QStringLiteral("Login"));

    auto* corpo = new QWidget(this);
    corpo->setObjectName(QStringLiteral("Panel1"));
    auto* grade = new QGridLayout(corpo);
    grade->setContentsMargins(10, 8, 12, 8);
    grade->setHorizontalSpacing(8);
    grade->setVerticalSpacing(6);

    auto* Image1 = new QLabel(corpo);
    Image1->setObjectName(QStringLiteral("Image1"));
    const QIcon chave = QIcon::fromTheme(QStringLiteral("dialog-password"),
                                         style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    Image1->setPixmap(chave.pixmap(40, 40));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    Label1 = new QLabel(QStringLiteral("Digite o nome do usuário e a senha"), corpo);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* Label2 = new QLabel(QStringLiteral("Usuário"), corpo);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto* Label3 = new QLabel(QStringLiteral("Senha"), corpo);
    Label3->setObjectName(QStringLiteral("Label3"));

    Usuario = new QLineEdit(corpo);
    Usuario->setObjectName(QStringLiteral("Usuario"));
    Senha = new QLineEdit(corpo);
    Senha->setObjectName(QStringLiteral("Senha"));
    Senha->setEchoMode(QLineEdit::Password);
    Label2->setBuddy(Usuario);
    Label3->setBuddy(Senha);

    grade->addWidget(Image1, 0, 0, 3, 1);
    grade->addWidget(Label1, 0, 1, 1, 2);
    grade->addWidget(Label2, 1, 1);
    grade->addWidget(Usuario, 1, 2);
    grade->addWidget(Label3, 2, 1);
    grade->addWidget(Senha, 2, 2);
    grade->setColumnStretch(2, 1);
    grade->setRowStretch(3, 1);
    clientLayout()->addWidget(corpo);
    setTabOrder(Usuario, Senha);

    forcaCaixa(Usuario, this, true);
    forcaCaixa(Senha, this, false);
    ui::bind(Usuario, &QLineEdit::editingFinished, this, [this] { UsuarioExit(); });
    teclaDoCampo(Senha, QKeySequence(Qt::Key_Return), B_OK);
    teclaDoCampo(Senha, QKeySequence(Qt::Key_Escape), B_Cancela);
    teclaDoCampo(Usuario, QKeySequence(Qt::Key_Escape), B_Cancela);

    // Enter elsewhere is taken by "Ok" and does nothing: it neither confirms
    // nor moves to the next control.
    auto* PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    PopupMenu1->addItem(QStringLiteral("Ok1"), QStringLiteral("Ok"), QKeySequence(Qt::Key_Return),
                        std::function<void()>());
    PopupMenu1->addItem(QStringLiteral("Cancel1"), QStringLiteral("Cancel"), QKeySequence(Qt::Key_Escape), B_Cancela);

    Query1 = new db::Query(this);
    Query1->setObjectName(QStringLiteral("Query1"));
    Query1->setDatabaseName(QStringLiteral("Data_Base"));
    Query1->setSql(confirmacao::sql::kConfirmaConexao);

    Database_Login = new db::Database(this);
    Database_Login->setObjectName(QStringLiteral("Database_Login"));
    Database_Login->setDatabaseName(QStringLiteral("Database_Senha"));

    new Ativacao(this);

    siLang_Login_Confirmacao = new ui::LangComponent(this);
    siLang_Login_Confirmacao->setObjectName(QStringLiteral("siLang_Login_Confirmacao"));
    siLang_Login_Confirmacao->addCaption(QString(), "windowTitle", {"Login"});
    siLang_Login_Confirmacao->addCaption(QStringLiteral("Label1"), "text",
                                         {"Digite o nome do usuário e a senha",
                                          "Digite el nombre del usuario y la contraseña",
                                          "Type the user name and the password"});
    siLang_Login_Confirmacao->addCaption(QStringLiteral("Label2"), "text", {"Usuário", "Usuario", "User"});
    siLang_Login_Confirmacao->addCaption(QStringLiteral("Label3"), "text", {"Senha", "Contraseña", "Password"});
    siLang_Login_Confirmacao->apply();
}

void TF_Login_Confirmacao::FormActivate() {
    Usuario->setText(UsuarioDoBanco());
    Usuario->selectAll();
}

void TF_Login_Confirmacao::FormShow() {
    TFilter::FormShow();
    if (!Query1->isActive()) Query1->open();
}

void TF_Login_Confirmacao::FormKeyPress(QChar& Key) {
    // The base dialog's Enter rule is skipped on purpose.
    TF_Global_Form::FormKeyPress(Key);
}

void TF_Login_Confirmacao::B_OKClick() {
    // Whatever makes the attempt fail (the shared connection, the service,
    // the user, the password) ends in the same message below.
    try {
        if (!Query1->isActive()) Query1->open();
        Database_Login->close();
        if (!DataModule_Library) throw db::DatabaseError(QStringLiteral("no shared connection"));
        const db::Database* compartilhada = DataModule_Library->Database1;
        QStringList params = compartilhada->params();
        defineParametro(params, kServerName, compartilhada->paramValue(kServerName));
        defineParametro(params, kUserName, Usuario->text());
        defineParametro(params, kPassword, Senha->text());
        Database_Login->setParams(params);
        Database_Login->open();
    } catch (const db::DatabaseError&) {
        // Told below, in the one message for every failed attempt.
    }
    // The password served the attempt; it is kept nowhere afterwards (a
    // connected database keeps its list until FormClose closes it, below).
    if (!Database_Login->connected())
        Database_Login->setParams(semParametro(Database_Login->params(), kPassword));

    if (Database_Login->connected()) {
        current_user = Usuario->text();
        conectou = true;
        ui::ModalRunner::finish(this, ui::mrOk);
        FormClose();  // also when the dialog was not on screen
        return;
    }
    conectou = false;
    ui::MessageDialogs::error(QStringLiteral("Senha e usuário não combinam !"));
    Senha->setFocus();
    Senha->selectAll();
}

void TF_Login_Confirmacao::B_CancelaClick() {
    conectou = false;
    ui::ModalRunner::finish(this, ui::mrCancel);
    FormClose();
}

void TF_Login_Confirmacao::UsuarioExit() { Usuario->setText(Usuario->text().toUpper()); }

void TF_Login_Confirmacao::FormClose() {
    Database_Login->close();
    Database_Login->setParams(semParametro(Database_Login->params(), kPassword));
    Senha->clear();
}

bool TF_Login_Confirmacao::permiteClienteDevRomaneio() {
    db::Query q;
    q.setSql(confirmacao::sql::kPermiteClienteDevRomaneio);
    q.paramByName(QStringLiteral("USUARIO")).setAsString(Usuario->text());
    q.open();
    return !q.eof() && q.fieldByName(QStringLiteral("PERMITE_CLIENTE_DEV_ROMANEIO")).asFloat() == 1;
}

void TF_Login_Confirmacao::hideEvent(QHideEvent* e) {
    TFilter::hideEvent(e);
    // A minimised dialog stays visible; only a real close ends the attempt.
    if (!isVisible()) ui::guarded([this] { FormClose(); });
}
