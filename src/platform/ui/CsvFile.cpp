#include "platform/ui/CsvFile.h"

namespace ui {
namespace {

constexpr QChar kSeparator = QLatin1Char(';');
const QLatin1String kLineEnd("\r\n");

bool startsFormula(const QString& text) {
    if (text.isEmpty()) return false;
    switch (text.front().unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r': return true;
    default: return false;
    }
}

bool needsQuotes(const QString& text) {
    for (QChar c : text)
        if (c == kSeparator || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) return true;
    return false;
}

}  // namespace

QString csvField(const CsvCell& cell) {
    QString text = cell.text;
    if (!cell.number && startsFormula(text)) text.prepend(QLatin1Char('\''));
    if (!needsQuotes(text)) return text;
    text.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString csvLine(const QList<CsvCell>& cells) {
    QString line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i) line += kSeparator;
        line += csvField(cells[i]);
    }
    return line + kLineEnd;
}

CsvFile::CsvFile(const QString& path) : file_(path) {}

CsvFile::~CsvFile() { discard(); }

bool CsvFile::failed(CsvError kind) {
    error_ = kind;
    discard();
    return false;
}

bool CsvFile::open() {
    error_ = CsvError::None;
    // Without a temporary file beside the target there is no safe way to
    // write: never fall back to writing the target itself.
    file_.setDirectWriteFallback(false);
    if (!file_.open(QIODevice::WriteOnly)) return failed(CsvError::CannotCreate);
    static const char bom[] = "\xEF\xBB\xBF";
    if (file_.write(bom, 3) != 3) return failed(CsvError::CannotWrite);
    return true;
}

bool CsvFile::writeLine(const QList<CsvCell>& cells) {
    if (!file_.isOpen()) return false;
    const QByteArray bytes = csvLine(cells).toUtf8();
    if (file_.write(bytes) != bytes.size()) return failed(CsvError::CannotWrite);
    return true;
}

bool CsvFile::commit() {
    if (!file_.isOpen()) return false;
    // A write the buffer still holds fails here (a full disk), before the
    // rename could put an incomplete file in place.
    if (!file_.flush()) return failed(CsvError::CannotWrite);
    if (!file_.commit()) {
        const QFileDevice::FileError e = file_.error();
        error_ = e == QFileDevice::WriteError || e == QFileDevice::ResourceError ? CsvError::CannotWrite
                                                                                   : CsvError::CannotReplace;
        return false;
    }
    return true;
}

void CsvFile::discard() {
    if (!file_.isOpen()) return;
    file_.cancelWriting();
    file_.commit();  // with the writing cancelled, this removes the temporary file
}

}  // namespace ui
