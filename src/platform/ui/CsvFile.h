#pragma once
// A CSV file as a spreadsheet opens it with accents and decimal commas
// intact: UTF-8 with a byte-order mark, fields separated by ';', every line
// ending in CR LF, a field quoted when it holds ';', '"' or a line break
// (inner quotes doubled).
//
// A text cell that begins with '=', '+', '-', '@', a tab or a carriage return
// would run as a formula when the file is opened; it is written with a
// leading apostrophe, so free text typed by users stays text. Number cells
// ("-5,00") are written as they are.
//
// The rows go to a temporary file beside the target, renamed into place by
// commit: a failure or a discard never leaves a partial file, and an
// existing file is only replaced by a complete one.
#include <QList>
#include <QSaveFile>
#include <QString>

namespace ui {

// Why a CSV file could not be written.
enum class CsvError {
    None,
    CannotCreate,   // the folder is missing or cannot be written to
    CannotWrite,    // writing failed (disk full, quota, device error)
    CannotReplace,  // the complete file could not take the target's place
};

struct CsvCell {
    QString text;
    bool number = false;  // a number as displayed: never taken for a formula
};

// One field as written (quoted and guarded as above).
QString csvField(const CsvCell& cell);
// One line: the fields joined by ';', then CR LF.
QString csvLine(const QList<CsvCell>& cells);

class CsvFile {
public:
    explicit CsvFile(const QString& path);
    ~CsvFile();  // discards an uncommitted file

    // Creates the temporary file and writes the byte-order mark.
    bool open();
    bool writeLine(const QList<CsvCell>& cells);
    // Completes the file and renames it into place.
    bool commit();
    // Drops the temporary file; the target stays as it was.
    void discard();
    CsvError error() const { return error_; }

private:
    bool failed(CsvError kind);

    QSaveFile file_;
    CsvError error_ = CsvError::None;
};

}  // namespace ui
