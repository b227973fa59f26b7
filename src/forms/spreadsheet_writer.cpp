#include "forms/spreadsheet_writer.h"

#include "platform/data/query.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>

namespace korva::forms {

namespace {

using data::FieldType;
using data::TField;

constexpr lxw_col_t kWorksheetColumns = 16384;
constexpr qsizetype kCellTextLength = 32767;
// A worksheet keeps 15 significant digits of a number.
constexpr double kExactNumbers = 1e15;

void check(lxw_error e, const char *what)
{
    if (e != LXW_NO_ERROR)
        throw SpreadsheetError(std::string(what) + ": " + lxw_strerror(e));
}

class Sheet {
public:
    Sheet(lxw_workbook *wb, lxw_worksheet *ws) : ws_(ws)
    {
        date_ = workbook_add_format(wb);
        dateTime_ = workbook_add_format(wb);
        if (!date_ || !dateTime_)
            throw SpreadsheetError("out of memory");
        format_set_num_format(date_, "dd/mm/yyyy");
        format_set_num_format(dateTime_, "dd/mm/yyyy hh:mm:ss");
    }

    void text(lxw_row_t row, lxw_col_t col, QString s)
    {
        if (s.isEmpty())
            return;
        if (s.size() > kCellTextLength) {
            s.truncate(kCellTextLength);
            if (s.back().isHighSurrogate())
                s.chop(1);
        }
        check(worksheet_write_string(ws_, row, col, s.toUtf8().constData(), nullptr),
              "writing a text");
    }

    void number(lxw_row_t row, lxw_col_t col, double v, lxw_format *format = nullptr)
    {
        check(worksheet_write_number(ws_, row, col, v, format), "writing a number");
    }

    void cell(lxw_row_t row, lxw_col_t col, const TField &f)
    {
        const QVariant v = f.value();
        switch (f.dataType()) {
        case FieldType::Float:
        case FieldType::Integer:
            if (v.isNull())
                return number(row, col, 0);
            if (v.typeId() == QMetaType::LongLong) {
                const qint64 i = v.toLongLong();
                if (i > -kExactNumbers && i < kExactNumbers)
                    return number(row, col, static_cast<double>(i));
            } else if (v.typeId() == QMetaType::Double && std::isfinite(v.toDouble())) {
                return number(row, col, v.toDouble());
            }
            break;
        case FieldType::Date:
        case FieldType::DateTime:
            if (v.isNull())
                return number(row, col, 0, date_);
            if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
                const QDateTime dt = v.toDateTime();
                const QDate d = dt.date();
                if (dt.isValid() && d.year() >= 1900 && d.year() <= 9999) {
                    const QTime t = dt.time();
                    lxw_datetime x{d.year(), d.month(),  d.day(),
                                   t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
                    check(worksheet_write_datetime(ws_, row, col, &x,
                                                   t == QTime(0, 0) ? date_ : dateTime_),
                          "writing a date");
                    return;
                }
            }
            break;
        default:
            break;
        }
        text(row, col, f.displayText());
    }

private:
    lxw_worksheet *ws_;
    lxw_format *date_ = nullptr;
    lxw_format *dateTime_ = nullptr;
};

// The workbook being written; closing it writes its file.
class Workbook {
public:
    explicit Workbook(const QString &file)
    {
        const QByteArray name = QFile::encodeName(file);
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;  // rows go to disk as they are written
        wb_ = workbook_new_opt(name.constData(), &options);
        if (!wb_)
            throw SpreadsheetError("cannot create the workbook");
    }
    ~Workbook()
    {
        if (wb_)
            workbook_close(wb_);
    }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    lxw_workbook *get() const { return wb_; }
    lxw_worksheet *addSheet(const char *name)
    {
        lxw_worksheet *ws = workbook_add_worksheet(wb_, name);
        if (!ws)
            throw SpreadsheetError("cannot add a worksheet");
        return ws;
    }
    void close()
    {
        lxw_workbook *wb = wb_;
        wb_ = nullptr;
        check(workbook_close(wb), "saving the workbook");
    }

private:
    lxw_workbook *wb_ = nullptr;
};

}  // namespace

void writeQueryWorkbook(data::TQuery &query, const QString &path, int emptySheets)
{
    const QFileInfo target(path);
    if (!target.dir().exists())
        throw SpreadsheetError("the folder does not exist");
    QTemporaryFile temp(target.dir().filePath(QStringLiteral(".xlsx-XXXXXX")));
    if (!temp.open())
        throw SpreadsheetError("cannot write in the folder");
    temp.close();

    {
        Workbook wb(temp.fileName());
        Sheet sheet(wb.get(), wb.addSheet("Relatório"));
        for (int i = 0; i < emptySheets; ++i)
            wb.addSheet(nullptr);

        const int columns = query.fieldCount();
        if (columns > static_cast<int>(kWorksheetColumns))
            throw SpreadsheetError("more fields than a worksheet has columns");
        query.first();
        for (int c = 0; c < columns; ++c)
            sheet.text(0, static_cast<lxw_col_t>(c), query.fields(c).displayLabel());
        lxw_row_t row = 1;
        while (!query.eof()) {
            if (row >= static_cast<lxw_row_t>(kWorksheetRows))
                throw TooManyRows("more records than a worksheet has rows");
            for (int c = 0; c < columns; ++c)
                sheet.cell(row, static_cast<lxw_col_t>(c), query.fields(c));
            ++row;
            query.next();
        }
        wb.close();
    }

    QFile::Permissions readable =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(temp.fileName(), readable);
    // rename() replaces an existing file in one step.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData())
        != 0)
        throw SpreadsheetError("cannot replace the file");
}

}  // namespace korva::forms
