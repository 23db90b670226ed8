// exit() called on another thread while the I/O worker scans the parameter
// set, the set being a static object as the application's document is: the
// guard ends the process with exit()'s status before any destructor runs
// under the worker. Each case runs in a child process of its own (a death
// test), which must end with the status exit() was given and print no
// sanitizer report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/core/ExitGuard.h"
#include "tests/link/SimLinkFixture.h"

namespace {

constexpr int kExitStatus = 7;

// The parameter set the worker scans, owned for the rest of the process as
// the application owns its document; exit() destroys it.
std::unique_ptr<CKTV_Data>& ProcessLifetimeSet()
{
    static std::unique_ptr<CKTV_Data> set;
    return set;
}

class ExitWhileScanningThreadsTest : public SimLinkTest,
                                     public ::testing::WithParamInterface<int> {
protected:
    // In the child: connects, hands the set over to the static owner, arms
    // the guard and has another thread call exit() after delayMs while this
    // thread goes on as the UI thread does. Returns only if exit() did not
    // end the process.
    void ExitFromAnotherThreadWhileScanning(int delayMs)
    {
        ConnectAndSync();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_link->IsIoWorkerRunning());
        ProcessLifetimeSet() = std::move(m_set);
        CExitGuard::Arm();
        std::thread([delayMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            std::exit(kExitStatus);
        }).detach();
        // Edits keep the change scan finding something in every pass.
        for (int gain = 0; gain < 2000; ++gain) {
            {
                ParameterSetGuard guard(g_ParameterSetLock);
                ProcessLifetimeSet()->GetOutput(gain % 12)->GetBand(gain % 31)->SetGainIndex(gain % 400);
            }
            PumpFor(5);
        }
    }
};

// Nothing the sanitizers say: a use after free, a call on a destroyed
// object, a race.
::testing::Matcher<const std::string&> NoSanitizerReport()
{
    using ::testing::HasSubstr;
    using ::testing::Not;
    return ::testing::AllOf(Not(HasSubstr("Sanitizer")), Not(HasSubstr("runtime error")));
}

TEST_P(ExitWhileScanningThreadsTest, EndsWithExitsStatusAndNoObjectIsDestroyedUnderTheWorker)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int delayMs = GetParam();
    EXPECT_EXIT(ExitFromAnotherThreadWhileScanning(delayMs), ::testing::ExitedWithCode(kExitStatus),
                NoSanitizerReport());
}

// At once, during the first passes, and once the scan has run a while.
INSTANTIATE_TEST_SUITE_P(Delays, ExitWhileScanningThreadsTest, ::testing::Values(0, 2, 20, 200));

}  // namespace
