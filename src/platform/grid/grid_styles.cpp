/*
 * Builds the process's style repository from a fixed table. Each row becomes a style named
 * cxStyleN, counting from 1, and two built-in sheets map grid parts to those styles by number. The
 * sheets hold pointers into styles_. styles_ is reserved and completely filled before any sheet
 * takes an address, so those pointers stay put. mainStyleRepository builds the repository on first
 * use and returns the same one afterwards.
 */
#include "platform/grid/grid_styles.h"

namespace korva::grid {
namespace {

// Font A: Verdana 8 point; font B: Tahoma 10 point; bold adds the weight.
enum class FontKind { None, A, B, BBold };

QFont makeFont(FontKind kind)
{
    // Every kind other than A gets the second family; None never reaches here.
    QFont f(kind == FontKind::A ? QStringLiteral("Verdana") : QStringLiteral("Tahoma"));
    f.setPointSize(kind == FontKind::A ? 8 : 10);
    f.setBold(kind == FontKind::BBold);
    return f;
}

// One table row: background colour name, font kind and optional text colour name, each turned into
// a colour by colorOf.
struct StyleRow {
    const char *color;
    FontKind font;
    const char *text;  // nullptr: not set
};

// cxStyle1 .. cxStyle23, in order.
constexpr StyleRow kStyles[] = {
    {"white", FontKind::A, "black"},       {"#F1F0ED", FontKind::A, "black"},
    {"white", FontKind::A, "black"},       {"#D4D0C8", FontKind::A, "black"},
    {"grey", FontKind::A, "#D4D0C8"},      {"#3A6EA5", FontKind::A, "white"},
    {"#DEDEBC", FontKind::A, nullptr},     {"#0A246A", FontKind::A, "white"},
    {"#D4D0C8", FontKind::A, "black"},     {"white", FontKind::A, "#0A246A"},
    {"#0A246A", FontKind::A, "white"},     {"#D4D0C8", FontKind::B, "black"},
    {"white", FontKind::B, "black"},       {"#D4D0C8", FontKind::None, "black"},
    {"white", FontKind::None, "black"},    {"#D4D0C8", FontKind::B, "black"},
    {"grey", FontKind::B, "#D4D0C8"},      {"#3A6EA5", FontKind::BBold, "white"},
    {"#D4D0C8", FontKind::BBold, "black"}, {"#0A246A", FontKind::B, "white"},
    {"#D4D0C8", FontKind::BBold, "black"}, {"white", FontKind::B, "#0A246A"},
    {"#0A246A", FontKind::B, "white"},
};

// Part -> style number of the two "Windows Standard" sheets (0: none).
constexpr std::array<int, kGridPartCount> kDefaultSheet = {1, 2, 3, 8, 11, 4, 5, 6, 7, 9, 10, 0};

QColor colorOf(const char *name)
{
    // "grey" is the ERP's clGray (128, 128, 128), not the SVG grey.
    if (qstrcmp(name, "grey") == 0)
        return QColor(128, 128, 128);
    // Other names go through QColor's name parsing, such as "#RRGGBB" or "white".
    return QColor(QString::fromLatin1(name));
}

}  // namespace

TcxStyleRepository::TcxStyleRepository()
{
    styles_.reserve(std::size(kStyles));
    // Counting starts at 1, so the table's first row is cxStyle1.
    int n = 1;
    for (const StyleRow &row : kStyles) {
        TcxStyle s;
        s.name = QStringLiteral("cxStyle%1").arg(n++);
        s.color = colorOf(row.color);
        if (row.font != FontKind::None)
            s.font = makeFont(row.font);
        if (row.text)
            s.textColor = colorOf(row.text);
        styles_.push_back(std::move(s));
    }
    for (const char *name : {"Default", "Default2"}) {
        TcxStyleSheet sheet;
        sheet.name = QString::fromLatin1(name);
        sheet.caption = QStringLiteral("Windows Standard");
        sheet.builtIn = true;
        // The table holds 1-based style numbers, so number k points at styles_[k-1] and 0 leaves
        // the part unstyled; Content takes 1, which is cxStyle1.
        for (size_t part = 0; part < kDefaultSheet.size(); ++part)
            if (kDefaultSheet[part] > 0)
                sheet.styles[part] = &styles_[static_cast<size_t>(kDefaultSheet[part] - 1)];
        sheets_.push_back(sheet);
    }
    // Only the second sheet, Default2, gets a BandHeader style; index 11 is cxStyle12 because
    // indices count from 0.
    sheets_.back().styles[static_cast<size_t>(GridPart::BandHeader)] = &styles_[11];  // cxStyle12
}

const TcxStyle *TcxStyleRepository::style(const QString &name) const
{
    // A linear, case-insensitive search that returns the first match.
    for (const TcxStyle &s : styles_)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const TcxStyleSheet *TcxStyleRepository::styleSheet(const QString &name) const
{
    for (const TcxStyleSheet &s : sheets_)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const TcxStyleRepository &mainStyleRepository()
{
    // A function-local static is initialised once, even if the first calls happen at the same
    // time, as C++ guarantees.
    static const TcxStyleRepository repository;
    return repository;
}

}  // namespace korva::grid
