/*
 * Exports the rows and visible columns of a grid to a CSV file. run() is the interactive path: it
 * asks for a file name, calls write() with a progress reporter and tells the user the outcome.
 * write() opens no dialog of its own; it sends the header and rows to a CsvFile, commits at the
 * end and reports through GridExportResult, so it can also be called directly. The progress hook
 * and the last folder are static and outlive a single export.
 */
#include "platform/ui/GridExport.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPointer>
#include <QProgressDialog>
#include <QStandardPaths>

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/MessageDialogs.h"

namespace ui {
namespace {

const Translated kCaption{"Exportar para CSV...", "Exportar a CSV...", "Export to CSV..."};
const Translated kTitle{"Exportar para CSV", "Exportar a CSV", "Export to CSV"};
const Translated kFilter{"Arquivos CSV (*.csv)", "Archivos CSV (*.csv)", "CSV files (*.csv)"};
const Translated kProgress{"Exportando %1 registros...", "Exportando %1 registros...", "Exporting %1 rows..."};
const Translated kCancel{"Cancela", "Cancelar", "Cancel"};
const Translated kErrorCaption{"Erro", "Error", "Error"};
const Translated kDoneCaption{"Informação", "Información", "Information"};
// %1 is the row count and %2 the path; the failure texts below take the path as %1. All three
// languages must keep the same markers.
const Translated kDone{"%1 registro(s) exportado(s) para\r%2", "%1 registro(s) exportado(s) a\r%2",
                       "%1 row(s) exported to\r%2"};
const Translated kCannotCreate{
    "Não foi possível criar o arquivo\r%1\rVerifique se a pasta existe e permite gravação.",
    "No fue posible crear el archivo\r%1\rVerifique si la carpeta existe y permite escritura.",
    "The file\r%1\rcould not be created. Check that the folder exists and can be written to."};
const Translated kCannotWrite{
    "Não foi possível gravar o arquivo\r%1\r(disco cheio ou erro de gravação). Nenhum arquivo foi gerado.",
    "No fue posible grabar el archivo\r%1\r(disco lleno o error de escritura). No se generó ningún archivo.",
    "The file\r%1\rcould not be written (disk full or write error). No file was made."};
const Translated kCannotReplace{
    "Não foi possível substituir o arquivo\r%1\rVerifique se ele não está aberto em outro programa.",
    "No fue posible reemplazar el archivo\r%1\rVerifique que no esté abierto en otro programa.",
    "The file\r%1\rcould not be replaced. Check that no other program has it open."};

// Rows between two reports of progress.
constexpr int kProgressStep = 50;
// A list exported faster than this never shows the progress window.
constexpr int kShowProgressAfterMs = 500;

// While this is empty, run() shows its own progress window.
ExportProgress& progressHook() {
    static ExportProgress hook;
    return hook;
}

// The folder of the last file written in this session.
QString& lastFolder() {
    static QString folder;
    return folder;
}

// The columns the grid shows, in the order they are shown.
QList<int> shownColumns(const DBGrid& grid) {
    QList<int> shown;
    const QHeaderView* header = grid.horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        // The header maps a position on screen to a model column: if the user drags column 2 to
        // the front, position 0 gives 2 and it is exported first.
        const int c = header->logicalIndex(v);
        if (c >= 0 && !grid.isColumnHidden(c)) shown << c;
    }
    return shown;
}

// Builds one cell from the model's own roles, so the text is what the grid displays. A check-box
// column has no useful text and gives its checked or unchecked value instead.
CsvCell cellAt(const db::QueryTableModel& model, int row, int column) {
    const QModelIndex index = model.index(row, column);
    const db::GridColumn& c = model.columns().at(column);
    if (c.checkBox) {
        const bool checked = model.data(index, Qt::CheckStateRole).toInt() == Qt::Checked;
        return {checked ? c.checkedValue : c.uncheckedValue};
    }
    CsvCell cell{model.data(index, Qt::DisplayRole).toString()};
    if (const db::Field* f = model.fieldAt(column)) {
        if (f->dataType() == db::FieldType::Float) {
            cell.number = true;
        } else if (f->dataType() == db::FieldType::Unknown) {
            // With no declared type on the field, the type of the value itself decides; a null or
            // text value leaves the cell unmarked as a number.
            const int type = model.data(index, Qt::EditRole).typeId();
            cell.number = type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong;
        }
    }
    return cell;
}

QString failureText(CsvError e) {
    switch (e) {
    case CsvError::CannotCreate: return kCannotCreate.text();
    case CsvError::CannotWrite: return kCannotWrite.text();
    case CsvError::CannotReplace: return kCannotReplace.text();
    // Without a default label, a compiler with switch warnings on can point out a CsvError value
    // added later.
    case CsvError::None: break;
    }
    return {};
}

// The progress window, shown once the export has taken a moment.
class ProgressWindow {
public:
    explicit ProgressWindow(QWidget* parent) : dialog_(new QProgressDialog(parent)) {
        dialog_->setObjectName(QStringLiteral("F_ExportandoCSV"));
        dialog_->setWindowTitle(kTitle.text());
        dialog_->setCancelButtonText(kCancel.text());
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setMinimumDuration(kShowProgressAfterMs);
        // By default the dialog would reset and hide itself on reaching the maximum; here it stays
        // until the destructor removes it.
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setMinimumWidth(360);
    }
    // The parent may have deleted the dialog already; the QPointer is then null and deleting null
    // does nothing.
    ~ProgressWindow() { delete dialog_; }

    // Called by write() as its progress function; false asks it to stop. If the dialog has gone
    // with its parent, the export simply carries on.
    bool operator()(int written, int total) {
        if (!dialog_) return true;
        if (dialog_->maximum() != total) {
            dialog_->setLabelText(kProgress.text().arg(total));
            dialog_->setMaximum(total);
        }
        dialog_->setValue(written);  // a modal window lets its Cancel be pressed here
        return !dialog_->wasCanceled();
    }

private:
    QPointer<QProgressDialog> dialog_;
};

}  // namespace

const Translated& GridExport::caption() { return kCaption; }

// An empty hook brings the progress window back.
void GridExport::setProgressHook(ExportProgress hook) { progressHook() = std::move(hook); }

// A null grid, a closed query or a missing model gives back the untouched result, and no file is
// created.
GridExportResult GridExport::write(DBGrid* grid, const QString& path, const ExportProgress& progress) {
    GridExportResult result;
    db::Query* q = grid ? grid->query() : nullptr;
    const db::QueryTableModel* model = grid ? grid->gridModel() : nullptr;
    if (!q || !q->isActive() || !model) return result;
    // The rows a list has not read yet are the list's rows too.
    q->fetchAll();

    const QList<int> columns = shownColumns(*grid);
    // Counted after fetchAll(), so rows that had not been read yet are included.
    const int total = model->rowCount();
    CsvFile file(path);
    if (!file.open()) {
        result.error = file.error();
        return result;
    }
    QList<CsvCell> line;
    for (int c : columns) line << CsvCell{model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()};
    if (!file.writeLine(line)) {
        result.error = file.error();
        return result;
    }
    for (int row = 0; row < total; ++row) {
        // Reports come before rows 0, 50, 100 and so on: 120 rows give three calls here and the
        // final one after the loop. An empty function is skipped, as calling it would throw.
        if (progress && row % kProgressStep == 0 && !progress(row, total)) {
            result.cancelled = true;
            return result;  // the file discards itself
        }
        line.clear();
        for (int c : columns) line << cellAt(*model, row, c);
        if (!file.writeLine(line)) {
            result.error = file.error();
            return result;
        }
    }
    // The last chance to cancel: after this the file is committed.
    if (progress && !progress(total, total)) {
        result.cancelled = true;
        return result;
    }
    if (!file.commit()) {
        result.error = file.error();
        return result;
    }
    // Set only after a successful commit, so a cancelled or failed export never reports a row
    // count here.
    result.rows = total;
    return result;
}

QString GridExport::defaultFileName(const DBGrid* grid) {
    QString name = grid && grid->window() ? grid->window()->windowTitle() : QString();
    // What no file system takes in a name, and control characters.
    for (QChar& ch : name)
        if (ch.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(ch)) ch = QLatin1Char('_');
    // Trims the title and joins runs of spaces after the replacement above: " Vendas  01/02 "
    // becomes "Vendas 01_02.csv".
    name = name.simplified();
    if (name.isEmpty()) name = QStringLiteral("Lista");
    return name + QStringLiteral(".csv");
}

void GridExport::run(DBGrid* grid) {
    db::Query* q = grid ? grid->query() : nullptr;
    if (!q || !q->isActive()) return;
    // The remembered folder may have been removed or unmounted since, so it is tested at each
    // export; the fallback is Documents, then the home folder.
    if (lastFolder().isEmpty() || !QFileInfo(lastFolder()).isDir()) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        lastFolder() = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    }
    const std::optional<QString> path = FileDialogs::saveFileName(
        {kTitle.text(), QDir(lastFolder()).filePath(defaultFileName(grid)), kFilter.text(), QStringLiteral("csv")});
    if (!path || path->isEmpty()) return;
    // Remembered as soon as a name is chosen, even if the export is then cancelled or fails.
    lastFolder() = QFileInfo(*path).absolutePath();

    GridExportResult result;
    {
        // The inner block ends the hourglass and the progress window before a message box opens.
        HourGlass hourGlass;
        if (progressHook()) {
            result = write(grid, *path, progressHook());
        } else {
            ProgressWindow window(grid->window());
            // std::function would copy the window, and each copy's destructor deletes the shared
            // dialog; std::ref passes the original, which must outlive the call.
            result = write(grid, *path, std::ref(window));
        }
    }
    // The user asked for the cancel, so no message follows.
    if (result.cancelled) return;
    const QString shown = QDir::toNativeSeparators(*path);
    if (result.error != CsvError::None) {
        MessageDialogs::error(failureText(result.error).arg(shown), kErrorCaption.text());
        return;
    }
    // The path goes in last because arg() also replaces markers inside text already inserted: a
    // file called "a%2.csv" stays intact.
    MessageDialogs::information(kDone.text().arg(result.rows).arg(shown), kDoneCaption.text());
}

}  // namespace ui
