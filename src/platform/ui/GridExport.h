#pragma once
// Exporting what a data grid shows to a CSV file (see CsvFile for the
// file's form): the shown columns in their order, titled with their
// captions; every row of the grid's query in the query's order (its filter
// and sort), the rows a list reads in batches included; each value as the
// grid displays it ("52,00", "18/12/2026"; a null is an empty field; a
// check-box cell is its checked or unchecked value).
//
// Every DBGrid offers the command (its context menu and Ctrl+Shift+E):
// the file name is asked with the save dialog (FileDialogs), offered as the
// window's caption in the folder used last; a long list shows a progress
// window whose Cancel leaves no file; a failure is reported in the user's
// language and leaves no partial file.
#include <QString>
#include <functional>

#include "platform/ui/CsvFile.h"
#include "platform/ui/LanguageDispatcher.h"

namespace ui {

class DBGrid;

// Rows written so far and the rows to write; returning false cancels.
using ExportProgress = std::function<bool(int written, int total)>;

struct GridExportResult {
    CsvError error = CsvError::None;
    bool cancelled = false;  // the progress said stop: nothing was written
    int rows = 0;            // rows written (the title line not counted)
    bool ok() const { return error == CsvError::None && !cancelled; }
};

class GridExport {
public:
    // Writes the grid to `path`. Reads the rows the query has not read yet
    // first; a failure to read them propagates and writes nothing. Without
    // an open query behind the grid nothing is written.
    static GridExportResult write(DBGrid* grid, const QString& path, const ExportProgress& progress = {});

    // The command: asks the file, writes it with a progress window and says
    // how it went. Nothing without an open query behind the grid.
    static void run(DBGrid* grid);

    // The file offered: the grid's window caption made a file name, ".csv".
    static QString defaultFileName(const DBGrid* grid);
    // The command's caption in the menus.
    static const Translated& caption();

    // Tests replace the progress window; an empty hook restores it.
    static void setProgressHook(ExportProgress hook);
};

}  // namespace ui
