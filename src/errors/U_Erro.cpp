#include "errors/U_Erro.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <QFontMetrics>
#include <QLayout>
#include <QVBoxLayout>
#include <memory>

#include "errors/ErroSql.h"
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "framework/C_Global_Form.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/Refusal.h"
#include "platform/ui/ModalRunner.h"

TF_Erro* F_Erro = nullptr;

namespace {

// The user's words for a save or change that waited its whole lock wait for
// other writers: what happened, that nothing was stored, what to do.
constexpr const char* kBancoOcupado =
    "Os dados estão em uso por outro usuário ou processo e a operação não foi concluída: nada foi gravado. "
    "Tente novamente em alguns instantes.";

bool esperouPeloBloqueio(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const db::DatabaseError& erro) {
        return erro.kind() == db::DatabaseError::Kind::LockWait;
    } catch (...) {
        return false;
    }
}

}  // namespace

QString exceptionMessage(std::exception_ptr e) { return ui::exceptionText(e); }

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    resize(kLarguraMinima, kAlturaMinima);
    setStyleSheet(QStringLiteral("TF_Erro { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                 "stop:0 #fdfdfd, stop:1 #dde6f0); border: 1px solid #7a8ca3; }"));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Image2"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setStyleSheet(QStringLiteral("background: transparent;"));
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QPushButton(QStringLiteral("&OK"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setDefault(true);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* copy = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    copy->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    QAction* close = PopupMenu1->addAction(QStringLiteral("Fechar"));
    close->setObjectName(QStringLiteral("Fechar1"));
    close->setShortcut(QKeySequence(Qt::Key_Return));

    ui::bind(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    ui::bind(close, &QAction::triggered, this, [this] { SpeedButton1Click(); });
    ui::bind(copy, &QAction::triggered, this, [this] { Copiarinformaestcnicas1Click(); });
    ui::bind(Memo1, &QWidget::customContextMenuRequested, this,
             [this](const QPoint& p) { PopupMenu1->popup(Memo1->mapToGlobal(p)); });

    auto* body = new QHBoxLayout;
    body->addWidget(icon);
    body->addWidget(Memo1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    // The dialog's own words, and the lock-wait refusal, which it shows
    // without asking the busy database for its text.
    siLang_F_Erro = new ui::LangComponent(this);
    siLang_F_Erro->setObjectName(QStringLiteral("siLang_Erro"));
    siLang_F_Erro->addTexts({
        {"", "windowTitle", "Mensagem", "Mensaje", "Message"},
        {"Copiarinformaestcnicas1", "text", "Copiar informações técnicas", "Copiar información técnica",
         "Copy technical information"},
        {"Fechar1", "text", "Fechar", "Cerrar", "Close"},
        {nullptr, nullptr, kBancoOcupado,
         "Los datos están en uso por otro usuario o proceso y la operación no se completó: no se grabó nada. "
         "Inténtelo de nuevo en unos instantes.",
         "The data are in use by another user or process and the operation was not completed: nothing was saved. "
         "Please try again in a moment."},
    });
    siLang_F_Erro->apply();
}

void TF_Erro::Translate(QObject* /*sender*/, std::exception_ptr e) {
    const QString message = exceptionMessage(e);
    if (esperouPeloBloqueio(e)) {
        showText(siLang_F_Erro->string(QString::fromUtf8(kBancoOcupado)), message);
        return;
    }
    if (!message.contains(QLatin1String("CTB_ONLINE"), Qt::CaseSensitive)) {
        showMessage(message);
        return;
    }
    showOnlineAccountingInconsistencies();
}

void TF_Erro::showMessage(const QString& message) {
    db::Query q;
    q.setSql(erro::sql::kMensagemErro);
    q.paramByName(QStringLiteral("1")).setAsString(message);
    q.open();
    showText(q.fieldByName(QStringLiteral("mensagem")).asString(), message);
}

void TF_Erro::showText(const QString& text, const QString& message) {
    sMensagemTecnica = message;
    Memo1->setPlainText(text);
    ajustaAoTexto();
    centraNaJanelaDona();
    ui::ModalRunner::exec(this);
}

// The dialog fits its message: as wide as the longest line needs (from its
// delivered width up to two thirds of the screen) and as tall as the text
// wrapped at that width needs (up to two thirds of the screen, past which
// the memo scrolls), so a message is neither cut nor scrolled for nothing.
void TF_Erro::ajustaAoTexto() {
    const QScreen* tela = screen();
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1024, 768);
    resize(kLarguraMinima, kAlturaMinima);
    layout()->invalidate();
    layout()->activate();
    // What surrounds the memo's text: the icon, margins, the button row.
    const int foraLargura = width() - Memo1->contentsRect().width();
    const int foraAltura = height() - Memo1->contentsRect().height();
    const int margem = 2 * int(std::ceil(Memo1->document()->documentMargin())) + 2;
    const QFontMetrics fm(Memo1->font());
    const QString texto = Memo1->toPlainText();
    int maisLonga = 0;
    for (const QString& linha : texto.split(QLatin1Char('\n')))
        maisLonga = std::max(maisLonga, fm.horizontalAdvance(linha));
    const int largura = std::clamp(maisLonga + margem + foraLargura, kLarguraMinima,
                                   std::max(kLarguraMinima, area.width() * 2 / 3));
    const int larguraTexto = largura - foraLargura - margem;
    const QRect caixa = fm.boundingRect(QRect(0, 0, larguraTexto, 1 << 20), Qt::TextWordWrap, texto);
    const int altura = std::clamp(caixa.height() + margem + foraAltura, kAlturaMinima,
                                  std::max(kAlturaMinima, area.height() * 2 / 3));
    resize(largura, altura);
}

// The window the failure happened in: the modal window on top, else the
// active window, else the window of the focused control.
QWidget* TF_Erro::janelaDona() const {
    for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow(),
                       QApplication::focusWidget() ? QApplication::focusWidget()->window() : nullptr}) {
        if (w && w != this && w->isVisible()) return w;
    }
    return nullptr;
}

// The dialog opens centred on the window it belongs to (on its screen when
// there is none), and always wholly on that screen.
void TF_Erro::centraNaJanelaDona() {
    QWidget* dona = janelaDona();
    QScreen* tela = dona ? dona->screen() : screen();
    if (dona && dona->windowHandle()) {
        winId();  // the dialog's own native window, to stand over the owner's
        windowHandle()->setTransientParent(dona->windowHandle());
    }
    const QRect area = tela ? tela->availableGeometry() : QRect();
    const QPoint centro = dona ? dona->frameGeometry().center() : area.center();
    QRect r(QPoint(), size());
    r.moveCenter(centro);
    if (area.isValid()) {
        r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - r.width() + 1)));
        r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - r.height() + 1)));
    }
    move(r.topLeft());
}

namespace {

void runBlock(const QStringList& block) {
    db::Query q;
    q.setSql(block);
    q.execSql();
}

// Shows the recorded inconsistencies when there are any; returns what went
// wrong instead of throwing, so the caller can reset them first.
std::exception_ptr showInconsistencyList() {
    try {
        std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia, void (*)(TF_ProcessarContabilizacaoInconsistencia*)>
            window(framework::CreateForm<TF_ProcessarContabilizacaoInconsistencia>(),
                   [](TF_ProcessarContabilizacaoInconsistencia* w) { w->Free(); });
        window->Q_Inconsistencia->close();
        window->Q_Inconsistencia->open();
        if (!window->Q_Inconsistencia->isEmpty()) ui::ModalRunner::exec(window.get());
        return nullptr;
    } catch (...) {
        return std::current_exception();
    }
}

}  // namespace

// The inconsistencies are recorded, listed and reset in that order; the reset
// runs whatever happened while listing them, so none is left behind for the
// next accounting. A failure of the listing is shown afterwards as an
// ordinary error (unless it was an Abort, already shown); a failure of the
// recording or of the reset propagates.
void TF_Erro::showOnlineAccountingInconsistencies() {
    runBlock(erro::sql::kGravaInconsistencia);
    const std::exception_ptr failure = showInconsistencyList();
    runBlock(erro::sql::kZeraInconsistencia);
    if (!failure) return;
    try {
        std::rethrow_exception(failure);
    } catch (const ui::Refusal& r) {
        ui::showRefusal(r);
    } catch (const db::Abort&) {
        // Its message was shown already.
    } catch (...) {
        showMessage(exceptionMessage(failure));
    }
}

void TF_Erro::SpeedButton1Click() { ui::ModalRunner::finish(this, ui::mrOk); }

void TF_Erro::Copiarinformaestcnicas1Click() {
    const QStringList lines{QStringLiteral("****** Mensagem Exibida ******"), Memo1->toPlainText(), QString(),
                            QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}
