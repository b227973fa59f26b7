#pragma once
// A written xlsx file read back with a real reader (openpyxl, through
// read_xlsx.py): sheet names, the first sheet's cells as [value, type,
// number format], and its custom column widths by column letter.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace korva::testing {

struct Workbook {
    QStringList sheets;
    QJsonArray rows;  // of rows of [value, type, format]
    QJsonObject widths;
    // Empty when the sheet has no such cell.
    QJsonArray cell(int row, int col) const
    {
        if (row >= rows.size() || rows[row].toArray().size() <= col)
            return {};
        return rows[row].toArray()[col].toArray();
    }
};

inline Workbook readBack(const QString &path)
{
    QProcess p;
    // Debian's interpreter, where python3-openpyxl installs.
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(KORVA_SOURCE_DIR "/tests/forms/read_xlsx.py"), path});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    Workbook w;
    for (const auto &s : o[QStringLiteral("sheets")].toArray())
        w.sheets << s.toString();
    w.rows = o[QStringLiteral("rows")].toArray();
    w.widths = o[QStringLiteral("widths")].toObject();
    return w;
}

// One expected cell: value as the reader prints it (nullptr: empty), data
// type ("n", "s", "d") and number format.
struct CellCase {
    const char *label;
    int row, col;
    const char *value, *type, *format;
};

inline void expectCell(const Workbook &w, const CellCase &c)
{
    const QJsonArray cell = w.cell(c.row, c.col);
    if (c.value)
        EXPECT_EQ(cell[0].toString(), QString::fromUtf8(c.value));
    else
        EXPECT_TRUE(cell[0].isNull()) << cell[0].toString().toStdString();
    EXPECT_EQ(cell[1].toString(), QString::fromLatin1(c.type));
    EXPECT_EQ(cell[2].toString(), QString::fromLatin1(c.format));
}

}  // namespace korva::testing
