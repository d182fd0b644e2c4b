#pragma once
// The test data file in use: its names, its header's reserved fields, its count and the
// sample on show, and the only code that writes the file. The document travels with the
// rest of the state to the line thread and back; the writer lock it takes is the
// process's, one for every copy of it (test_file_lock.h: one writer per file).

#include <QString>
#include <cstdint>
#include <optional>

#include "file_kind.h"
#include "sample_block.h"
#include "test_file.h"
#include "test_file_lock.h"

namespace zt {

enum class AppStateCode : int {
    NoFile = 0,     // no test file in use
    Browsing = 1,   // a stored file open for browsing
    Recording = 2,  // a test being recorded
};

// What a writing method did. heldBy set: another program records into the file and
// nothing was written (status is then the write's failure); the caller shows
// TestFileLockRefusalText(*heldBy) through its panel.
template <typename Status>
struct DocumentWrite {
    Status status;
    std::optional<TestFileLockRefusal> heldBy;
};

enum class SaveAsStatus {
    Copied,
    SameFile,      // the target is the document's own file, however it is spelt
    TargetExists,  // there is a file of that name and it was not to be replaced
    Failed,        // the target is no regular file, the old one could not be removed, or the
                   // copy failed
};

struct TestDocument {
    TestDocument() { HeaderText.bytes.fill(' '); }

    QString TestFileName;
    QString DefinedFile;
    int16_t SampleCount = 0;
    int CurrentSampleNo = 0;
    AppStateCode AppState = AppStateCode::NoFile;
    NoteText HeaderText{};  // reserved header fields, carried through every rewrite
    int16_t HeaderWord = 0;
    bool AutoSave = true;

    // Writes the header of TestFileName: the boxes' records (Status 1) and SampleCount,
    // creating the file when missing and keeping the samples behind it, through a copy
    // renamed over the file (internal/test_file_write.h). False when it could not be
    // written; fault says why.
    [[nodiscard]] DocumentWrite<bool> WriteHeader(const BoxSetup& boxes,
                                                  FileFault* fault = nullptr) const;

    // Appends a pass, the blocks an operation assembled in its own storage, as sample
    // SampleCount + 1: the record flushed to disk before the count. SampleCount grows on
    // success only; Full at 32767 samples; WriteFailed also for a file whose count is not
    // SampleCount (another writer has been at it).
    [[nodiscard]] DocumentWrite<AppendStatus> AppendPass(const BoxSetup& boxes,
                                                         const SampleBlockArray& blocks,
                                                         FileFault* fault = nullptr);

    // Reads stored sample n (n <= 0: the last, n is then set to SampleCount) into the
    // caller's blocks: browsing reads into the view's copy, never into an operation's.
    [[nodiscard]] SampleReadStatus ReadStored(const BoxSetup& boxes, int& n,
                                              SampleBlockArray& into) const;

    // Removes stored sample k; reads the header into boxes and the document first, as
    // opening the file does, and SampleCount drops by one on success.
    [[nodiscard]] DocumentWrite<bool> DeleteStored(BoxSetup& boxes, int k,
                                                   FileFault* fault = nullptr);

    // Copies the file to target. A target that exists is replaced only with
    // replaceExisting (the window asks first); the document's own file never is, nor
    // anything but a regular file. With Failed, fault (when given) says why.
    [[nodiscard]] SaveAsStatus SaveAs(const QString& target, bool replaceExisting,
                                      FileFault* fault = nullptr) const;

    // Takes the writer lock of path for this process unless it holds it already; a lock
    // held for another file is let go first. The refusal when another process holds the
    // file; nothing also when the folder takes no lock file (the write then fails on its
    // own). The writing methods take it themselves; a new test takes it before it
    // clears a file.
    [[nodiscard]] static std::optional<TestFileLockRefusal> TakeWriterLock(const QString& path);
    // Lets go of the lock held, if any. Every program that records calls it on its way out.
    static void ReleaseWriterLock();

    // Removes the file at path for a new test, once the operator has agreed and a
    // backup is made (measure/test_file_backup.h).
    [[nodiscard]] static DocumentWrite<bool> RemoveFile(const QString& path);
};

}  // namespace zt
