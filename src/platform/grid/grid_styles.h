#pragma once
// The standard grid look: named styles (background, font, text colour) and
// style sheets that map the parts of a grid to styles. The process holds one
// repository with the ERP's styles cxStyle1..cxStyle23 and the sheets
// "Default" (table views) and "Default2" (banded table views).
#include <QColor>
#include <QFont>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace korva::grid {

struct TcxStyle {
    QString name;
    QColor color;               // background
    std::optional<QFont> font;  // unset: the grid's own font
    QColor textColor;           // invalid: not set
};

// The parts of a grid a style sheet gives a style to.
enum class GridPart {
    Content,
    ContentEven,  // rows 0, 2, 4, ...
    ContentOdd,
    Inactive,  // selection while the grid has not the focus
    Selection,
    Footer,
    Group,
    GroupByBox,
    Header,
    Indicator,
    Preview,
    BandHeader,
};
inline constexpr int kGridPartCount = static_cast<int>(GridPart::BandHeader) + 1;

struct TcxStyleSheet {
    QString name;
    QString caption;
    bool builtIn = false;
    std::array<const TcxStyle *, kGridPartCount> styles{};  // nullptr: no style

    const TcxStyle *style(GridPart part) const { return styles[static_cast<size_t>(part)]; }
};

class TcxStyleRepository {
public:
    TcxStyleRepository();
    TcxStyleRepository(const TcxStyleRepository &) = delete;
    TcxStyleRepository &operator=(const TcxStyleRepository &) = delete;

    const TcxStyle *style(const QString &name) const;
    const TcxStyleSheet *styleSheet(const QString &name) const;
    int styleCount() const { return static_cast<int>(styles_.size()); }

private:
    std::vector<TcxStyle> styles_;
    std::vector<TcxStyleSheet> sheets_;
};

// The process's repository (the data module's Main_StyleRepository).
const TcxStyleRepository &mainStyleRepository();

}  // namespace korva::grid
