// Test main for suites that need widgets: one QApplication for the whole
// run. Test discovery at build time and CI have no display, so the offscreen
// platform is used when no other is set. A test fails when it leaves a
// top-level window visible: that is a form the code under test (or the test)
// forgot to close, and it would show up in the next test's topLevelWidgets().
#include <QApplication>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QString describe(const QWidget &w)
{
    QString text = QString::fromLatin1(w.metaObject()->className());
    if (!w.objectName().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(w.objectName());
    if (!w.windowTitle().isEmpty())
        text += QStringLiteral(" titled \"%1\"").arg(w.windowTitle());
    return text;
}

// Runs before the result printer sees the end of a test (gtest reports the
// end of a test to listeners in reverse order), so its failure counts.
class NoWindowLeftOpen : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        QStringList open;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible()) {
                open << describe(*w);
                w->hide();  // so the tests after this one start without it
            }
        }
        EXPECT_TRUE(open.isEmpty())
            << "top-level windows left open: " << open.join(QStringLiteral(", ")).toStdString();
    }
};

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new NoWindowLeftOpen);
    return RUN_ALL_TESTS();
}
