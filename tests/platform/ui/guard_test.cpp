/*
 * Tests guard, which runs a body and returns whether it finished. An escaping exception goes to
 * the installed handler or, when none is installed, to an error message shown through the
 * prompter; abortSilently stops the body without any report. ScriptedPrompterScope captures the
 * prompts, and TearDown removes the handler so it does not reach other tests.
 */
#include "platform/ui/guard.h"
#include "platform/ui/scripted_prompter.h"

#include <QObject>
#include <QTimer>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <stdexcept>

namespace korva::ui {
namespace {

class GuardTest : public ::testing::Test {
protected:
    void TearDown() override { setExceptionHandler(nullptr); }
    ScriptedPrompterScope prompts;
};

TEST_F(GuardTest, RoutesEscapingExceptionsByKind)
{
    struct Case {
        const char *name;
        std::function<void()> body;
        bool finished;
        QString handled;  // message seen by the handler; empty: not called
    };
    // An exception that is not a std::exception still reaches the handler, with the text "Unknown
    // error".
    const Case cases[] = {
        {"no exception", [] {}, true, {}},
        {"silent abort", [] { abortSilently(); }, false, {}},
        {"runtime error", [] { throw std::runtime_error("ORA-00001: boom"); }, false,
         "ORA-00001: boom"},
        {"logic error", [] { throw std::invalid_argument("bad"); }, false, "bad"},
        {"not a std::exception", [] { throw 42; }, false, "Unknown error"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString seen;
        setExceptionHandler([&](const std::exception &e) { seen = QString::fromUtf8(e.what()); });
        EXPECT_EQ(guard(c.body), c.finished);
        EXPECT_EQ(seen, c.handled);
    }
    // With a handler installed, no case shows a message box.
    EXPECT_TRUE(prompts->messages().isEmpty());
}

TEST_F(GuardTest, WithoutHandlerShowsPlainErrorMessage)
{
    // A single Ok answer is queued for the runtime error, since the silent abort asks nothing.
    prompts->answerMessage(Button::Ok);
    guard([] { throw std::runtime_error("disk full"); });
    guard([] { abortSilently(); });
    ASSERT_EQ(prompts->messages().size(), 1);
    EXPECT_EQ(prompts->messages()[0].text, "disk full");
    EXPECT_EQ(prompts->messages()[0].kind, MessageKind::Error);
}

TEST_F(GuardTest, FailingHandlerFallsBackToMessageBox)
{
    // When the handler itself throws, the box shows the handler's message instead of the original
    // one.
    setExceptionHandler(
        [](const std::exception &) { throw std::runtime_error("lost connection"); });
    prompts->answerMessage(Button::Ok);
    guard([] { throw std::runtime_error("original"); });
    ASSERT_EQ(prompts->messages().size(), 1);
    EXPECT_EQ(prompts->messages()[0].text, "lost connection");
}

TEST_F(GuardTest, GuardedSlotKeepsEventLoopRunning)
{
    QString seen;
    setExceptionHandler([&](const std::exception &e) { seen = QString::fromUtf8(e.what()); });
    QTimer timer;
    timer.setSingleShot(true);
    int after = 0;
    // guarded catches the exception inside the slot, so the second connection still runs and the
    // event loop goes on.
    QObject::connect(&timer, &QTimer::timeout,
                     guarded([] { throw std::runtime_error("in slot"); }));
    QObject::connect(&timer, &QTimer::timeout, [&] { ++after; });
    timer.start(0);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, "in slot");
    EXPECT_EQ(after, 1);
}

}  // namespace
}  // namespace korva::ui
