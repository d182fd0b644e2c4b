/* Preloaded into a child process (LD_PRELOAD) to crash it, or to fill its disk, at a
 * chosen file-system call, so the crash-safety tests can stop the program's own file code
 * at every point without a hook in that code.
 *
 * Counted calls: every write, copy, flush, truncation, link, rename and unlink on a
 * regular file (writes to pipes and terminals pass uncounted). Set by the environment:
 *   ZT_FAULT_MODE  kill-after   SIGKILL right after call ZT_FAULT_AT has done its work
 *                  kill-during  SIGKILL in call ZT_FAULT_AT: a write or copy of more than
 *                               one disk sector has done its first half, any other call
 *                               nothing
 *                  no-space     from call ZT_FAULT_AT on the disk is full: a write that
 *                               grows a file fails with ENOSPC (the first one after
 *                               writing half of what it could); writes inside a file's
 *                               present length still succeed, as they need no new space
 *                  count        no fault; at exit the number of counted calls is printed
 *                               on standard output as "fault points: N"
 *   ZT_FAULT_AT    1-based number of the counted call
 *   ZT_FAULT_TRACE when set, every counted call is described on standard error */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

enum Mode { kNone, kCount, kKillAfter, kKillDuring, kNoSpace };
enum { kSector = 512 };

static enum Mode mode = kNone;
static unsigned long faultAt;
static unsigned long calls;
static int trace;
static int spaceGone; /* the first growing write under no-space has been cut short */

__attribute__((constructor)) static void ReadSettings(void) {
    const char* m = getenv("ZT_FAULT_MODE");
    const char* at = getenv("ZT_FAULT_AT");
    trace = getenv("ZT_FAULT_TRACE") != NULL;
    if (m != NULL && strcmp(m, "count") == 0) mode = kCount;
    if (m == NULL || at == NULL) return;
    faultAt = strtoul(at, NULL, 10);
    if (strcmp(m, "kill-after") == 0) mode = kKillAfter;
    if (strcmp(m, "kill-during") == 0) mode = kKillDuring;
    if (strcmp(m, "no-space") == 0) mode = kNoSpace;
}

static void* Real(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (f == NULL) abort();
    return f;
}
/* The next definition of name, typed as ours (through a union: ISO C has no cast from an
 * object pointer to a function pointer). */
#define REAL(name)            \
    (((union {                \
         void* p;             \
         __typeof__(&name) f; \
     }){Real(#name)})         \
         .f)

__attribute__((destructor)) static void ReportCount(void) {
    if (mode != kCount) return;
    char line[64];
    const int n = snprintf(line, sizeof line, "fault points: %lu\n", calls);
    if (n > 0) REAL(write)(1, line, (size_t)n);
}

static int IsRegular(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

static void Die(void) {
    kill(getpid(), SIGKILL);
    for (;;)
        pause();
}

/* Numbers the call and says whether the fault hits it. target is a path, or NULL for
 * the file open on fd. */
static int Count(const char* what, int fd, const char* target, long long bytes) {
    ++calls;
    if (trace) {
        char path[256] = "?";
        if (target == NULL) {
            char link[64];
            snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
            const ssize_t len = readlink(link, path, sizeof path - 1);
            path[len > 0 ? len : 1] = '\0';
            target = path;
        }
        char line[512];
        const int n = snprintf(line, sizeof line, "fault point %lu: %s %s %lld\n", calls, what,
                               target, bytes);
        if (n > 0) REAL(write)(2, line, (size_t)n < sizeof line ? (size_t)n : sizeof line - 1);
    }
    if (mode == kNone || mode == kCount) return 0;
    return mode == kNoSpace ? calls >= faultAt : calls == faultAt;
}

/* How many of n bytes at offset (or at the file's position when offset < 0) a full disk
 * still takes; -1 and errno when none. */
static ssize_t RoomFor(int fd, off_t offset, size_t n) {
    struct stat st;
    if (fstat(fd, &st) != 0) return (ssize_t)n;
    if (offset < 0) offset = (fcntl(fd, F_GETFL) & O_APPEND) ? st.st_size : lseek(fd, 0, SEEK_CUR);
    if (offset < 0 || offset + (off_t)n <= st.st_size) return (ssize_t)n;
    const size_t inside = offset < st.st_size ? (size_t)(st.st_size - offset) : 0;
    if (!spaceGone && n > 1) {
        spaceGone = 1;
        return (ssize_t)(inside + (n - inside) / 2);
    }
    spaceGone = 1;
    if (inside > 0) return (ssize_t)inside;
    errno = ENOSPC;
    return -1;
}

/* Runs a data-writing call under the fault; `limit` is what the call may write. */
#define WRITE_CALL(what, fd, n, offset, call_with_limit)                \
    do {                                                                \
        if (!IsRegular(fd) || !Count(what, fd, NULL, (long long)(n))) { \
            const size_t limit = (n);                                   \
            return call_with_limit;                                     \
        }                                                               \
        if (mode == kKillDuring) {                                      \
            if ((n) > kSector) {                                        \
                const size_t limit = (n) / 2;                           \
                (void)(call_with_limit);                                \
            }                                                           \
            Die();                                                      \
        }                                                               \
        if (mode == kNoSpace) {                                         \
            const ssize_t room = RoomFor(fd, offset, n);                \
            if (room < 0) return -1;                                    \
            const size_t limit = (size_t)room;                          \
            return call_with_limit;                                     \
        }                                                               \
        const size_t limit = (n);                                       \
        const ssize_t r = call_with_limit;                              \
        Die();                                                          \
        return r;                                                       \
    } while (0)

ssize_t write(int fd, const void* buf, size_t n) {
    WRITE_CALL("write", fd, n, -1, REAL(write)(fd, buf, limit));
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t offset) {
    WRITE_CALL("pwrite", fd, n, offset, REAL(pwrite)(fd, buf, limit, offset));
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t offset) {
    WRITE_CALL("pwrite64", fd, n, offset, REAL(pwrite64)(fd, buf, limit, offset));
}

ssize_t copy_file_range(int in, loff_t* inOff, int out, loff_t* outOff, size_t n,
                        unsigned int flags) {
    WRITE_CALL("copy_file_range", out, n, outOff ? *outOff : -1,
               REAL(copy_file_range)(in, inOff, out, outOff, limit, flags));
}

/* Gathered writes are rare in this program: they are counted and killed at, whole. */
ssize_t writev(int fd, const struct iovec* iov, int count) {
    size_t n = 0;
    for (int i = 0; i < count; ++i)
        n += iov[i].iov_len;
    if (!IsRegular(fd) || !Count("writev", fd, NULL, (long long)n))
        return REAL(writev)(fd, iov, count);
    if (mode == kKillDuring) Die();
    if (mode == kNoSpace && RoomFor(fd, -1, n) != (ssize_t)n) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t r = REAL(writev)(fd, iov, count);
    if (mode == kKillAfter) Die();
    return r;
}

/* Calls that change no data bytes: the fault kills before or after them; a full disk
 * does not stop them. */
#define PLAIN_CALL(what, fd, target, call)                                \
    do {                                                                  \
        if (!Count(what, fd, target, 0) || mode == kNoSpace) return call; \
        if (mode == kKillDuring) Die();                                   \
        const int r = call;                                               \
        Die();                                                            \
        return r;                                                         \
    } while (0)

#define FD_CALL(what, fd, call)           \
    do {                                  \
        if (!IsRegular(fd)) return call;  \
        PLAIN_CALL(what, fd, NULL, call); \
    } while (0)

int fsync(int fd) {
    FD_CALL("fsync", fd, REAL(fsync)(fd));
}
int fdatasync(int fd) {
    FD_CALL("fdatasync", fd, REAL(fdatasync)(fd));
}
int ftruncate(int fd, off_t length) {
    FD_CALL("ftruncate", fd, REAL(ftruncate)(fd, length));
}
int ftruncate64(int fd, off64_t length) {
    FD_CALL("ftruncate64", fd, REAL(ftruncate64)(fd, length));
}
int rename(const char* from, const char* to) {
    PLAIN_CALL("rename", -1, to, REAL(rename)(from, to));
}
int renameat(int fromDir, const char* from, int toDir, const char* to) {
    PLAIN_CALL("renameat", -1, to, REAL(renameat)(fromDir, from, toDir, to));
}
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    PLAIN_CALL("renameat2", -1, to, REAL(renameat2)(fromDir, from, toDir, to, flags));
}
int link(const char* from, const char* to) {
    PLAIN_CALL("link", -1, to, REAL(link)(from, to));
}
int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    PLAIN_CALL("linkat", -1, to, REAL(linkat)(fromDir, from, toDir, to, flags));
}
int unlink(const char* path) {
    PLAIN_CALL("unlink", -1, path, REAL(unlink)(path));
}
int unlinkat(int dir, const char* path, int flags) {
    PLAIN_CALL("unlinkat", -1, path, REAL(unlinkat)(dir, path, flags));
}
