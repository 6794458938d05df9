/*
 * Turns a stored attachment into a file on disk and hands it to the desktop. The path runs one
 * way: the stored name is cut to a bare name, the private folder is made or checked, the content
 * is written under a temporary name and renamed into place, and the opener gets the result as a
 * local file URL. Conditions the user can act on go out through recusa, and system call failures
 * through falha with the system's reason. The only state kept between calls is the opener, which
 * setAbridor replaces.
 */
#include "purchase_requests/VisualizaAnexo.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/Refusal.h"

namespace anexos {

namespace {

using Texto = ui::LangComponent::Text;

// What this file tells the user, in the three languages.
constexpr Texto kNomeInvalido{nullptr, nullptr,
                              "O nome do arquivo anexado (\"%1\") não é válido: o arquivo não pode ser aberto.",
                              "El nombre del archivo adjunto (\"%1\") no es válido: el archivo no se puede abrir.",
                              "The attached file's name (\"%1\") is not valid: the file cannot be opened."};
constexpr Texto kPastaRelativa{
    nullptr, nullptr,
    "A pasta temporária \"%1\" (variável TMPDIR) não é um caminho completo: o anexo não foi aberto. "
    "Indique em TMPDIR o caminho completo de uma pasta (como /tmp).",
    "La carpeta temporal \"%1\" (variable TMPDIR) no es una ruta completa: el adjunto no se abrió. "
    "Indique en TMPDIR la ruta completa de una carpeta (como /tmp).",
    "The temporary folder \"%1\" (TMPDIR) is not a full path: the attachment was not opened. "
    "Set TMPDIR to a folder's full path (such as /tmp)."};
// Here %1 is the folder and %2 the system's reason; both are filled by one arg call, so a percent
// sign inside the path is not taken for a placeholder.
constexpr Texto kSemPastaTemporaria{
    nullptr, nullptr,
    "Não há pasta temporária para o anexo: %1 não pôde ser criada ou não é uma pasta (%2). "
    "O anexo não foi aberto; indique em TMPDIR uma pasta que você possa usar.",
    "No hay carpeta temporal para el adjunto: %1 no se pudo crear o no es una carpeta (%2). "
    "El adjunto no se abrió; indique en TMPDIR una carpeta que usted pueda usar.",
    "There is no temporary folder for the attachment: %1 could not be created or is not a folder (%2). "
    "The attachment was not opened; set TMPDIR to a folder you can use."};
constexpr Texto kPastaNaoReservada{
    nullptr, nullptr,
    "A pasta temporária %1 não é uma pasta reservada ao usuário (sua, sem acesso de outros): o anexo não foi aberto.",
    "La carpeta temporal %1 no es una carpeta reservada al usuario (suya, sin acceso de otros): el adjunto no se abrió.",
    "The temporary folder %1 is not reserved to the user (owned by you, closed to others): the attachment was not "
    "opened."};
constexpr Texto kNaoCriouPasta{nullptr, nullptr, "Não foi possível criar a pasta %1",
                               "No fue posible crear la carpeta %1", "The folder %1 could not be created"};
constexpr Texto kNaoGravou{nullptr, nullptr, "Não foi possível gravar o arquivo %1",
                           "No fue posible grabar el archivo %1", "The file %1 could not be written"};

// A text in the language the user chose.
QString traduz(const Texto& texto) {
    // The Portuguese text doubles as the key: the three versions are added, then the string is
    // asked for by the Portuguese one.
    ui::LangComponent textos(nullptr);
    textos.addTexts({texto});
    return textos.string(QString::fromUtf8(texto.pt));
}

// Built on first use and returned by reference, so setAbridor can assign through it.
Abridor& abridor() {
    static Abridor a = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return a;
}

[[noreturn]] void recusa(const QString& texto) {
    throw ui::Refusal(ui::MsgKind::Warning, ui::MessageDialogs::defaultCaption(ui::MsgKind::Warning), texto);
}

// Takes the error number as a parameter because translating and formatting the text may change
// errno; callers copy it first.
[[noreturn]] void falha(const QString& texto, int erro) {
    throw std::runtime_error(
        QStringLiteral("%1: %2").arg(texto, QString::fromLocal8Bit(std::strerror(erro))).toStdString());
}

// Creates `pasta` and its missing parents, each its owner's only; true when
// it is a folder afterwards (errno tells why not).
bool criaPasta(const QByteArray& pasta) {
    // With only /tmp present, "/tmp/a/b" fails with ENOENT, the recursion makes "/tmp/a", and the
    // second mkdir makes "b". An existing path gives EEXIST and goes on to the check below.
    if (::mkdir(pasta.constData(), 0700) != 0) {
        if (errno == ENOENT) {
            const qsizetype barra = pasta.lastIndexOf('/');
            // Stops at the root or when no slash is left, so the recursion ends; errno still holds
            // the reason of the failed call.
            if (barra <= 0 || !criaPasta(pasta.left(barra))) return false;
            // EEXIST is accepted again because another process may create the folder between the
            // two calls.
            if (::mkdir(pasta.constData(), 0700) != 0 && errno != EEXIST) return false;
        } else if (errno != EEXIST) {
            return false;
        }
    }
    // EEXIST does not say what exists, so the type is checked. stat follows links: a temporary
    // folder that is a link to a folder is accepted, unlike the private folder in pastaPrivada.
    struct stat st {};
    if (::stat(pasta.constData(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) return true;
    // stat succeeded and left no reason in errno, so one is set for the caller's message.
    errno = ENOTDIR;
    return false;
}

// The temporary folder: `base`, else TMPDIR, else /tmp. It must be a full
// path (a relative one would put the files wherever the program was
// started); a missing one is created, its owner's only.
QString pastaTemporaria(const QString& base) {
    QString raiz = base.isEmpty() ? qEnvironmentVariable("TMPDIR") : base;
    if (raiz.isEmpty()) raiz = QStringLiteral("/tmp");
    if (!QDir::isAbsolutePath(raiz)) recusa(traduz(kPastaRelativa).arg(raiz));
    // Removes doubled and trailing slashes, so that what criaPasta cuts at the last slash is a
    // real parent.
    raiz = QDir::cleanPath(raiz);
    if (!criaPasta(QFile::encodeName(raiz))) {
        const int erro = errno;
        recusa(traduz(kSemPastaTemporaria).arg(raiz, QString::fromLocal8Bit(std::strerror(erro))));
    }
    return raiz;
}

}  // namespace

QString nomeDoArquivo(const QString& nomeArmazenado) {
    QString nome = nomeArmazenado;
    // A backslash is an ordinary character in a file name here, so it is turned into a slash
    // first: "C:\docs\a.pdf" gives "a.pdf".
    nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
    nome = nome.section(QLatin1Char('/'), -1);
    // A name ending in a separator, such as "docs/", leaves an empty last part and is refused too.
    // A null character would end the path early in the system calls, which take C strings.
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..") || nome.contains(QChar(0)))
        recusa(traduz(kNomeInvalido).arg(nomeArmazenado));
    return nome;
}

QString pastaPrivada(const QString& base) {
    const QString pasta = QDir(pastaTemporaria(base)).filePath(QStringLiteral("orbex-anexos-%1").arg(::getuid()));
    const QByteArray caminho = QFile::encodeName(pasta);
    struct stat st {};
    // A folder that already exists is no error yet; new or found, it goes through the same check
    // below. lstat describes a link itself, not its target, which lets the next test see it.
    if ((::mkdir(caminho.constData(), 0700) != 0 && errno != EEXIST) || ::lstat(caminho.constData(), &st) != 0) {
        const int erro = errno;
        falha(traduz(kNaoCriouPasta).arg(pasta), erro);
    }
    // The mask 077 keeps the group and other bits: 0700 leaves 0 and passes, 0750 leaves 050 and
    // is refused.
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
        recusa(traduz(kPastaNaoReservada).arg(pasta));
    return pasta;
}

// The temporary file is made in the destination folder itself because rename works only within one
// file system. Until the rename, a file already under that name stays whole.
QString gravaArquivo(const QString& pasta, const QString& nome, const QByteArray& conteudo) {
    const QString destino = QDir(pasta).filePath(nome);
    // A fresh file of its own, then renamed over the name: rename replaces
    // a link planted there rather than writing through it.
    QByteArray modelo = QFile::encodeName(QDir(pasta).filePath(QStringLiteral(".anexo-XXXXXX")));
    // mkstemp writes the chosen name over the X's in this buffer, so from here on modelo names the
    // real file, which the error paths remove.
    const int fd = ::mkstemp(modelo.data());
    if (fd < 0) {
        const int erro = errno;
        falha(traduz(kNaoGravou).arg(destino), erro);
    }
    const char* p = conteudo.constData();
    qsizetype falta = conteudo.size();
    // write may take only part of the data: of 10000 bytes, if 4096 are taken, p moves on by 4096
    // and 5904 remain. Empty content skips the loop and gives an empty file.
    while (falta > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(falta));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so EIO stands in as the reason; it is copied
            // before close and unlink can change it.
            const int erro = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(modelo.constData());
            falha(traduz(kNaoGravou).arg(destino), erro);
        }
        p += n;
        falta -= n;
    }
    ::fchmod(fd, 0600);
    // close can report a write error that was delayed, so the rename happens only after it
    // succeeds.
    if (::close(fd) != 0 || ::rename(modelo.constData(), QFile::encodeName(destino).constData()) != 0) {
        const int erro = errno;
        ::unlink(modelo.constData());
        falha(traduz(kNaoGravou).arg(destino), erro);
    }
    return destino;
}

QString visualiza(const QString& nomeArmazenado, const QByteArray& conteudo, const QString& base) {
    // Checked before anything touches the disk, so a refused name creates no folder.
    const QString nome = nomeDoArquivo(nomeArmazenado);
    const QString arquivo = gravaArquivo(pastaPrivada(base), nome, conteudo);
    abridor()(QUrl::fromLocalFile(arquivo));
    return arquivo;
}

void setAbridor(Abridor a) {
    // An empty function brings back the desktop opener, since calling an empty std::function would
    // throw.
    abridor() = a ? std::move(a) : Abridor([](const QUrl& url) { return QDesktopServices::openUrl(url); });
}

}  // namespace anexos
