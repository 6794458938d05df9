/*
 * Creates, holds and tears down the objects the module shares process-wide. load sets g_app, fills
 * the global window pointers and DataModule_Library, and registers the functions that let
 * requisitions open purchase request windows; unload withdraws those functions, deletes the
 * application object and clears the globals. Windows handed to own are held through QPointer, so
 * one freed elsewhere reads as null. While g_app is null, instance returns null and loaded is
 * false.
 */
#include "module/ModuleApplication.h"

#include <QApplication>
#include <QWidget>

#include "database/U_Datamodule_Library.h"
#include "errors/U_Erro.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "platform/db/DisplayFormat.h"
#include "platform/ui/FileDialogCompletion.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QueryCancel.h"
#include "purchase_requests/ListaSolicitacoes.h"
#include "purchase_requests/SolicitacaoDoItem.h"
#include "requisitions/OfertaSolicitacaoCompra.h"

namespace {
ModuleApplication* g_app = nullptr;
}  // namespace

ModuleApplication* ModuleApplication::instance() { return g_app; }
bool ModuleApplication::loaded() { return g_app != nullptr; }

ModuleApplication::ModuleApplication() { setObjectName(QStringLiteral("Application")); }

ModuleApplication::~ModuleApplication() {
    // A window already freed has left a null pointer, so it is not deleted twice.
    for (const QPointer<QWidget>& w : windows_)
        if (w) delete w.data();
}

void ModuleApplication::load() {
    if (g_app) return;
    // Set first, because the calls to own below go through it.
    g_app = new ModuleApplication;
    // Process-wide objects, in their order of creation.
    F_PesquisaGlobal = new TF_PesquisaGlobal;
    g_app->own(F_PesquisaGlobal);
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2;
    g_app->own(F_PesquisaGlobal2);
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
    g_app->own(F_PesquisaGlobal5);
    F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report;  // clears its global when freed
    g_app->own(F_PesquisaGlobal5Report);
    F_Erro = new TF_Erro;
    g_app->own(F_Erro);
    DataModule_Library = new TDataModule_Library(g_app);
    // A requisition item the warehouse cannot cover raises a purchase request.
    requisicao::registraSolicitacaoCompra([](QWidget* parent, const requisicao::PedidoCompraDoItem& p) {
        solicitacao::abreSolicitacaoDoItem(parent, p.material, p.quantidade, p.objetoCusto);
    });
    // The requisition maintenance opens the list of purchase requests.
    requisicao::registraListaSolicitacoesCompra(solicitacao::abreListaSolicitacoes);
    db::formatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
    ui::installQueryCancel();
    // File dialogs take Enter at once and leave no completion list behind,
    // while the module is loaded.
    new ui::FileDialogCompletion(g_app);
}

void ModuleApplication::unload() {
    if (!g_app) return;
    // The hook and the registered functions go first, so they are no longer in place while the
    // objects are being deleted.
    ui::ExceptionHook::set({});
    requisicao::registraSolicitacaoCompra({});
    requisicao::registraListaSolicitacoesCompra({});
    ModuleApplication* app = g_app;
    // Cleared before the delete, so loaded() is already false for destructors that ask.
    g_app = nullptr;
    delete app;
    // These point at freed windows by now. F_PesquisaGlobal5Report is absent because it clears its
    // own global.
    F_PesquisaGlobal = nullptr;
    F_PesquisaGlobal2 = nullptr;
    F_PesquisaGlobal5 = nullptr;
    F_Erro = nullptr;
    DataModule_Library = nullptr;
}

void ModuleApplication::own(QWidget* window) {
    // Drops the entries of freed windows, so they do not pile up as windows come and go.
    windows_.removeAll(nullptr);
    windows_.push_back(window);
}

QList<QWidget*> ModuleApplication::ownedWindows() const {
    QList<QWidget*> alive;
    for (const QPointer<QWidget>& w : windows_)
        if (w) alive << w.data();
    return alive;
}

void ModuleApplication::HandleNeeded() {
    // The cast gives null without an application object and for a plain QCoreApplication; both
    // throw.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw std::runtime_error("the module needs the host's GUI application");
}

void ModuleApplication::handleException(QObject* sender, std::exception_ptr e) {
    // OnException, when set, takes the place of the ui hook.
    if (OnException) {
        OnException(sender, e);
    } else {
        ui::ExceptionHook::handle(e);
    }
}

