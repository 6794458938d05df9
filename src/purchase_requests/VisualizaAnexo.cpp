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

#include "platform/ui/Refusal.h"

namespace anexos {

namespace {

Abridor& abridor() {
    static Abridor a = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return a;
}

[[noreturn]] void recusa(const QString& texto) {
    throw ui::Refusal(ui::MsgKind::Warning, ui::MessageDialogs::defaultCaption(ui::MsgKind::Warning), texto);
}

[[noreturn]] void falha(const QString& texto, int erro) {
    throw std::runtime_error(
        QStringLiteral("%1: %2").arg(texto, QString::fromLocal8Bit(std::strerror(erro))).toStdString());
}

}  // namespace

QString nomeDoArquivo(const QString& nomeArmazenado) {
    QString nome = nomeArmazenado;
    nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
    nome = nome.section(QLatin1Char('/'), -1);
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..") || nome.contains(QChar(0)))
        recusa(QStringLiteral("O nome do arquivo anexado (\"%1\") não é válido: o arquivo não pode ser aberto.")
                   .arg(nomeArmazenado));
    return nome;
}

QString pastaPrivada(const QString& base) {
    const QString raiz = base.isEmpty() ? QDir::tempPath() : base;
    const QString pasta = QDir(raiz).filePath(QStringLiteral("orbex-anexos-%1").arg(::getuid()));
    const QByteArray caminho = QFile::encodeName(pasta);
    if (::mkdir(caminho.constData(), 0700) != 0 && errno != EEXIST)
        falha(QStringLiteral("Não foi possível criar a pasta %1").arg(pasta), errno);
    struct stat st {};
    if (::lstat(caminho.constData(), &st) != 0) falha(QStringLiteral("Pasta %1").arg(pasta), errno);
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
        recusa(QStringLiteral("A pasta temporária %1 não é uma pasta reservada ao usuário "
                              "(sua, sem acesso de outros): o anexo não foi aberto.")
                   .arg(pasta));
    return pasta;
}

QString gravaArquivo(const QString& pasta, const QString& nome, const QByteArray& conteudo) {
    const QString destino = QDir(pasta).filePath(nome);
    // A fresh file of its own, then renamed over the name: rename replaces
    // a link planted there rather than writing through it.
    QByteArray modelo = QFile::encodeName(QDir(pasta).filePath(QStringLiteral(".anexo-XXXXXX")));
    const int fd = ::mkstemp(modelo.data());
    if (fd < 0) falha(QStringLiteral("Não foi possível gravar o arquivo em %1").arg(pasta), errno);
    const char* p = conteudo.constData();
    qsizetype falta = conteudo.size();
    while (falta > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(falta));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int erro = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(modelo.constData());
            falha(QStringLiteral("Não foi possível gravar o arquivo %1").arg(destino), erro);
        }
        p += n;
        falta -= n;
    }
    ::fchmod(fd, 0600);
    if (::close(fd) != 0 || ::rename(modelo.constData(), QFile::encodeName(destino).constData()) != 0) {
        const int erro = errno;
        ::unlink(modelo.constData());
        falha(QStringLiteral("Não foi possível gravar o arquivo %1").arg(destino), erro);
    }
    return destino;
}

QString visualiza(const QString& nomeArmazenado, const QByteArray& conteudo, const QString& base) {
    const QString nome = nomeDoArquivo(nomeArmazenado);
    const QString arquivo = gravaArquivo(pastaPrivada(base), nome, conteudo);
    abridor()(QUrl::fromLocalFile(arquivo));
    return arquivo;
}

void setAbridor(Abridor a) {
    abridor() = a ? std::move(a) : Abridor([](const QUrl& url) { return QDesktopServices::openUrl(url); });
}

}  // namespace anexos
