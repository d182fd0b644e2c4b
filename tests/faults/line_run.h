#pragma once
// Sampling runs over a real pseudo-terminal: zt4610-boxsim serves the boxes behind a
// symbolic link (so that a simulator started again is found at the same path), the
// program's own serial transport and real clock drive them, and a recorder stands in for
// the main window. After a run the test file is read back and judged box by box.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "../e2e/boxsim_process.h"
#include "../measure/measure_fixture.h"
#include "link/clock.h"
#include "link/serial_transport.h"
#include "measure/sample_command.h"

namespace zt::faults {

// What box jh sends for point p in every pass (boxsim's --pattern without drift), so that
// a stored block tells which box it came from.
[[nodiscard]] constexpr int OwnReading(int jh, int p) {
    return 1000 * (jh + 1) + 10 * p;
}
// True when every point of the block holds box jh's own reading.
[[nodiscard]] bool HoldsReadingsOf(const SampleBlock& block, int jh);
[[nodiscard]] bool HoldsZeros(const SampleBlock& block);

class LineRun : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
    void SetUp() override;

    // Starts the simulator on the link path with these boxes, each sending its own
    // readings, and the extra options.
    void Serve(const QList<int>& boxes, const QStringList& options = {});
    // The simulator killed and its device gone.
    void Vanish();
    // Opens the port on the link path, marks the boxes working and balanced as a search
    // would have left them, and starts recording into a new test file.
    void Connect(const QList<int>& boxes);
    // A timed run of count passes back to back (interval 1 s), one reading each; or with
    // count 0 a single pass.
    SampleResult Sample(int count);

    // Every stored sample, in order.
    [[nodiscard]] std::vector<SampleBlockArray> StoredSamples() const;
    // What every run ends with: the operation returned with the commands usable again,
    // each pass reported stored is in the file under its number with its time, and no
    // block holds the readings of another working box.
    void ExpectSoundEnd() const;

    QTemporaryDir dir;
    QString linkPath;
    std::unique_ptr<BoxSimProcess> sim;
    std::unique_ptr<Clock> clock = MakeRealClock();
    AppContext ctx;
    MeasurePanel panel;
    std::unique_ptr<SerialTransport> transport;
    std::unique_ptr<SerialLink> link;
    std::optional<BoxSession> session;
    QString path;
    QList<int> working;
};

}  // namespace zt::faults
