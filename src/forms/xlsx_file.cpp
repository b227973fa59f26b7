/*
 * Wraps a libxlsxwriter workbook that is written to a temporary file beside the target, and writes
 * typed cells to its worksheets. XlsxFile creates the temporary file and opens the workbook in
 * constant-memory mode, and addSheet adds worksheets to it. Each SheetWriter registers its own
 * pair of date formats with the workbook and writes text, number and date cells, reporting values
 * it cannot hold exactly by returning false. commit closes the workbook and renames the temporary
 * file over the target; until then the target is not touched.
 */
#include "forms/internal/xlsx_file.h"

#include "platform/ui/language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdio>

namespace korva::forms {

namespace {

// The largest number of characters a worksheet cell holds.
constexpr qsizetype kCellTextLength = 32767;
// Limit for integers written as numbers. Any magnitude below 1e15 has at most 15 digits, which a
// worksheet keeps exactly.
constexpr double kExactNumbers = 1e15;

// Turns a failing libxlsxwriter status into a SpreadsheetError whose text starts with the step,
// for example "writing a text: " followed by the library's error text.
void check(lxw_error e, const char *what)
{
    if (e != LXW_NO_ERROR)
        throw SpreadsheetError(std::string(what) + ": " + lxw_strerror(e));
}

std::string quoted(const QString &path)
{
    return '"' + path.toStdString() + '"';
}

}  // namespace

// The limit shown in the message is kWorksheetRows - 1 = 1,048,575, because the heading row takes
// one row. ui::inLanguage picks one of the three texts.
TooManyRows::TooManyRows()
    : SpreadsheetError(ui::inLanguage("O relatório tem mais registros do que uma planilha comporta "
                                      "(%1). Nenhum arquivo foi gravado.",
                                      "El informe tiene más registros de los que cabe en una hoja "
                                      "de cálculo (%1). No se guardó ningún archivo.",
                                      "The report has more records than a worksheet holds (%1). "
                                      "No file was written.")
                           .arg(kWorksheetRows - 1)
                           .toStdString())
{
}

void checkRecordCount(qint64 records)
{
    // 1,048,575 records fit below the heading row and pass; 1,048,576 throws.
    if (records > kWorksheetRows - 1)
        throw TooManyRows();
}

// target_ is made absolute, so the final rename does not depend on the working directory. The
// temporary file is placed in the target's folder, so the rename stays within one file system; the
// XXXXXX part of its name becomes a unique suffix.
XlsxFile::XlsxFile(const QString &target)
    : target_(QFileInfo(target).absoluteFilePath()),
      temp_(QFileInfo(target).dir().filePath(QStringLiteral(".xlsx-XXXXXX")))
{
    if (!QFileInfo(target).dir().exists())
        throw SpreadsheetError("cannot write " + quoted(target) + ": the folder does not exist");
    if (!temp_.open())
        throw SpreadsheetError("cannot write " + quoted(target) + ": "
                               + temp_.errorString().toStdString());
    // Only the unique name is needed, so the file is closed again; libxlsxwriter opens the path
    // itself.
    temp_.close();
    // encodeName gives the path in the local 8-bit encoding that the C library's file calls take.
    const QByteArray name = QFile::encodeName(temp_.fileName());
    lxw_workbook_options options{};
    // In constant-memory mode libxlsxwriter flushes each row once a later row is started, so cells
    // must be written row by row in increasing row order.
    options.constant_memory = LXW_TRUE;
    wb_ = workbook_new_opt(name.constData(), &options);
    if (!wb_)
        throw SpreadsheetError("cannot create the workbook");
}

XlsxFile::~XlsxFile()
{
    if (wb_)
        workbook_close(wb_);
}

lxw_worksheet *XlsxFile::addSheet(const char *name)
{
    lxw_worksheet *ws = workbook_add_worksheet(wb_, name);
    if (!ws)
        throw SpreadsheetError("cannot add a worksheet");
    return ws;
}

void XlsxFile::commit()
{
    // wb_ is cleared before closing. If the close fails and check throws, the destructor then does
    // not close the same workbook a second time.
    lxw_workbook *wb = wb_;
    wb_ = nullptr;
    check(workbook_close(wb), "saving the workbook");
    // Sets the file's permissions to read-write for the owner and read-only for group and others
    // before it takes the target's name.
    QFile::setPermissions(temp_.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                | QFile::ReadOther);
    // rename() replaces an existing file in one step.
    if (std::rename(QFile::encodeName(temp_.fileName()).constData(),
                    QFile::encodeName(target_).constData())
        != 0)
        throw SpreadsheetError("cannot replace " + quoted(target_));
}

// Both formats are added to the workbook, not to the sheet, so each SheetWriter adds one more pair
// to the file.
SheetWriter::SheetWriter(const XlsxFile &file, lxw_worksheet *sheet)
    : ws_(sheet), date_(workbook_add_format(file.workbook())),
      dateTime_(workbook_add_format(file.workbook()))
{
    if (!date_ || !dateTime_)
        throw SpreadsheetError("out of memory");
    format_set_num_format(date_, "dd/mm/yyyy");
    format_set_num_format(dateTime_, "dd/mm/yyyy hh:mm:ss");
}

void SheetWriter::text(lxw_row_t row, lxw_col_t col, QString s)
{
    // An empty string writes nothing, which leaves the cell blank.
    if (s.isEmpty())
        return;
    if (s.size() > kCellTextLength) {
        s.truncate(kCellTextLength);
        // Cutting at 32,767 UTF-16 units can split a surrogate pair. Dropping the lone high
        // surrogate keeps the UTF-8 conversion valid; the text then ends at 32,766 units.
        if (s.back().isHighSurrogate())
            s.chop(1);
    }
    check(worksheet_write_string(ws_, row, col, s.toUtf8().constData(), nullptr), "writing a text");
}

void SheetWriter::number(lxw_row_t row, lxw_col_t col, double v)
{
    check(worksheet_write_number(ws_, row, col, v, nullptr), "writing a number");
}

void SheetWriter::zeroDate(lxw_row_t row, lxw_col_t col)
{
    // Writes the serial value 0 with the dd/mm/yyyy format.
    check(worksheet_write_number(ws_, row, col, 0, date_), "writing a date");
}

bool SheetWriter::exactNumber(lxw_row_t row, lxw_col_t col, const QVariant &v)
{
    // Only LongLong and finite Double values are written. Other types, infinities, NaN and
    // integers of magnitude 1e15 or more return false, so the caller can write text instead. For
    // example, 999999999999999 is written as a number; 1000000000000000 is not.
    if (v.typeId() == QMetaType::LongLong) {
        const qint64 i = v.toLongLong();
        if (i <= -kExactNumbers || i >= kExactNumbers)
            return false;
        number(row, col, static_cast<double>(i));
        return true;
    }
    if (v.typeId() == QMetaType::Double && std::isfinite(v.toDouble())) {
        number(row, col, v.toDouble());
        return true;
    }
    return false;
}

bool SheetWriter::date(lxw_row_t row, lxw_col_t col, const QDateTime &dt)
{
    const QDate d = dt.date();
    // An invalid value, or a year outside 1900 to 9999, returns false without writing anything.
    if (!dt.isValid() || d.year() < 1900 || d.year() > 9999)
        return false;
    const QTime t = dt.time();
    // Milliseconds become fractional seconds: 12:30:05.250 gives a seconds value of 5.25.
    lxw_datetime x{d.year(), d.month(),  d.day(),
                   t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
    // A time of exactly midnight selects the date-only format; any other time adds hh:mm:ss.
    check(worksheet_write_datetime(ws_, row, col, &x, t == QTime(0, 0) ? date_ : dateTime_),
          "writing a date");
    return true;
}

void SheetWriter::setWidth(lxw_col_t col, double width)
{
    check(worksheet_set_column(ws_, col, col, width, nullptr), "setting a column width");
}

}  // namespace korva::forms
