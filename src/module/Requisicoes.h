#pragma once
// The three operations the host calls, with C linkage, in this order:
// DBSync once after loading, executa_requisicao each time the user opens the
// requisition maintenance, LibExit once before unloading. All on the host's
// GUI thread. A failure inside an export reaches the host as an exception.
extern "C" {
// `databaseHandle` is the host's open session of the suite database (the
// engine's native connection); the other two arguments are ignored.
void DBSync(void* application, void* databaseHandle, void* reserved);
// Opens the requisition maintenance; modal: returns when it was closed.
void executa_requisicao(void* application, bool modal);
void LibExit();
}
