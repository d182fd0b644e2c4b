#pragma once
// The writing functions of the test data file (*.TST). Only TestDocument calls them, with
// the writer lock held (test_document.h), and the format's own tests, fuzzers and
// benchmarks; tools/check_layers.sh keeps every other folder from including this header.

#include <QString>

#include "../file_kind.h"
#include "../sample_block.h"
#include "../test_file.h"

namespace zt {

// Writes the header from memory (the records of the boxes whose Status is 1, the count
// and reserved fields of doc), creating the file when missing. Whatever lies behind the
// header stays where it is. The rewrite goes through a temporary copy that replaces the
// file only when complete, so a crash leaves the old header or the new one, never half
// of one. False when it could not be written (fault says why: a full disk, a FIFO or
// device at path), or when WorkingBoxCount and BoxMask do not match the boxes whose
// Status is 1 (such a header could never be read back; fault stays as it was).
[[nodiscard]] bool CreateTestHeader(const BoxSetup& boxes, const TestDocument& doc,
                                    const QString& path, FileFault* fault = nullptr);

// Stores `blocks` of the boxes in WorkingBoxes as sample record SampleCount + 1, then the
// new count, flushed to disk in that order; a crash in between leaves the old count.
// SampleCount is incremented here, on success only: the caller does NOT increment it.
// With WriteFailed, fault (when given) holds the reason: the system's (a full disk, EFBIG
// past ulimit -f) or a count on file that is not SampleCount.
[[nodiscard]] AppendStatus AppendSample(const BoxSetup& boxes, TestDocument& doc,
                                        const QString& path, const SampleBlockArray& blocks,
                                        FileFault* fault = nullptr);

// Removes sample k (1..SampleCount of the file's header) by building the shortened file
// in a temporary file in the same folder and renaming it over the original. Reads the
// header into memory first, as ReadTestHeader does; SampleCount drops by one on success.
// Any failure leaves the original untouched and returns false; fault (when given) says
// why the file could not be read or written.
[[nodiscard]] bool DeleteSample(BoxSetup& boxes, TestDocument& doc, const QString& path, int k,
                                FileFault* fault = nullptr);

// The same on the whole state, for the format's tests: AppendSample without blocks
// stores SampleBlocks.
[[nodiscard]] bool CreateTestHeader(const AppContext& ctx, const QString& path,
                                    FileFault* fault = nullptr);
[[nodiscard]] AppendStatus AppendSample(AppContext& ctx, const QString& path,
                                        FileFault* fault = nullptr);
[[nodiscard]] AppendStatus AppendSample(AppContext& ctx, const QString& path,
                                        const SampleBlockArray& blocks, FileFault* fault = nullptr);
[[nodiscard]] bool DeleteSample(AppContext& ctx, const QString& path, int k,
                                FileFault* fault = nullptr);

// The cores of the rewrites on open devices (a file or a buffer: the fuzzers work in
// memory), which the path forms run between the file and its temporary copy. Each writes
// to the current position of target and never writes to source.
// The header for ctx's SampleCount, then whatever lies behind a header of its size on
// source. False for a state the path form refuses too (nothing is written then), or when
// target takes less than it is given.
[[nodiscard]] bool CreateTestHeader(const AppContext& ctx, QIODevice& source, QIODevice& target);
// The header judged on source as the path form judges it on the file (and adopted the same
// way), then the shortened file: the header with one sample less and every record but k.
// Nothing is written for a refused header or a k outside 1..SampleCount.
[[nodiscard]] bool DeleteSample(AppContext& ctx, QIODevice& source, int k, QIODevice& target);

}  // namespace zt
