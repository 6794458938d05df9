#pragma once
// Showing a stored attachment: its content is written into a temporary
// folder private to the user and the file is handed to the desktop's
// default application for its type.
//
// The folder is `<temporary folder>/orbex-anexos-<uid>`, always a full path:
// the temporary folder is TMPDIR (/tmp when unset or empty); a relative
// TMPDIR is refused, a missing one is created (with its missing parents,
// each mode 0700) and one that cannot be created or is not a folder is
// refused. The private folder is made with mode 0700 when missing; refused
// when it is a symbolic link, not a directory, not owned by the user or
// open to the group or others. The file takes the
// stored name's last path component only ('/' and '\' both separate), so a
// stored name cannot lead out of the folder; an empty, "." or ".." name is
// refused. A file of that name is replaced without following a symbolic
// link planted in its place. Refusals are ui::Refusal with the reason in
// the user's language (the main language dispatcher's); failures to write
// reach the error dialog, also in the user's language.
#include <QByteArray>
#include <QString>
#include <functional>

class QUrl;

namespace anexos {

// The last path component of a stored file name; throws a Refusal for an
// empty, "." or ".." result.
QString nomeDoArquivo(const QString& nomeArmazenado);

// The private folder under `base` (the temporary folder above when empty),
// created or checked as above; returns its full path.
QString pastaPrivada(const QString& base = {});

// Writes `conteudo` as `nome` (already a bare name) in `pasta`, replacing a
// file or a link of that name atomically; returns the file's path.
QString gravaArquivo(const QString& pasta, const QString& nome, const QByteArray& conteudo);

// The three steps, then the file is opened. Returns the file's path.
QString visualiza(const QString& nomeArmazenado, const QByteArray& conteudo, const QString& base = {});

// How a written file is opened (QDesktopServices::openUrl unless a test
// replaces it); its failure is not reported.
using Abridor = std::function<bool(const QUrl&)>;
void setAbridor(Abridor abridor);

}  // namespace anexos
