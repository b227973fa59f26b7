#pragma once
// The client fixture plus what the dialog tests drive them with: a scripted
// prompter whose modal script plays keys and clicks, the application's
// exception handler recording what reaches it, and grid clicks.
#include "../support/grab.h"
#include "lookup_fixture.h"
#include "platform/grid/data_grid.h"
#include "platform/ui/guard.h"
#include "platform/ui/scripted_prompter.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

namespace korva::lookup::testing {

using korva::testing::saveGrab;

// Types text key by key, non-ASCII letters included.
inline void typeText(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

class LookupDialogTest : public LookupData {
protected:
    void SetUp() override
    {
        LookupData::SetUp();
        ui::setExceptionHandler(
            [this](const std::exception &e) { errors_ << QString::fromUtf8(e.what()); });
    }
    void TearDown() override
    {
        ui::setExceptionHandler(nullptr);
        LookupData::TearDown();
    }

    // Queues the script of the next modal window.
    void script(std::function<void(QDialog &)> play)
    {
        prompter_->answerModal([play = std::move(play)](QDialog &d) {
            play(d);
            return d.result();
        });
    }

    static void clickTitle(grid::DataGrid *grid, int column)
    {
        QHeaderView *h = grid->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(column) + 8, h->height() / 2));
    }
    static QPoint cellCentre(grid::DataGrid *grid, int row, int column)
    {
        return grid->visualRect(grid->model()->index(row, column)).center();
    }
    static void doubleClickRow(grid::DataGrid *grid, int row, int column = 0)
    {
        const QPoint p = cellCentre(grid, row, column);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, p);
    }
    static void clickCheck(grid::DataGrid *grid, int row, int column)
    {
        QStyleOptionViewItem opt;
        opt.initFrom(grid->viewport());
        opt.rect = grid->visualRect(grid->model()->index(row, column));
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect r =
            grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, grid);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }
    // CODIGO values of every row the grid shows.
    static QList<int> shownCodes(grid::DataGrid *grid, int column)
    {
        QList<int> out;
        QAbstractItemModel *m = grid->model();
        while (m->canFetchMore({}))
            m->fetchMore({});
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, column).data(Qt::EditRole).toInt();
        return out;
    }
    ui::ScriptedPrompterScope prompter_;
    QStringList errors_;
};

}  // namespace korva::lookup::testing
