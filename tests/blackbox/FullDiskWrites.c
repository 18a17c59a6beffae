/* Preloaded into Wine's processes, stands in for a disk that fills up while files are written: a
 * file whose host path matches the pattern in QM_FULL_DISK_FILES (fnmatch, "*" also matching "/")
 * takes its first QM_FULL_DISK_ROOM bytes, and every write beyond them fails with ENOSPC, as a
 * real full disk does. Other files are written as usual. Built for the host. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fnmatch.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static int is_limited(int fd) {
    const char* pattern = getenv("QM_FULL_DISK_FILES");
    if (!pattern || !*pattern)
        return 0;
    char link[64], target[4096];
    snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, target, sizeof(target) - 1);
    if (n <= 0)
        return 0;
    target[n] = '\0';
    return fnmatch(pattern, target, 0) == 0;
}

/* How many of count bytes at offset still fit; -1 with ENOSPC when none do. */
static ssize_t room(off_t offset, size_t count) {
    const char* text = getenv("QM_FULL_DISK_ROOM");
    const off_t total = text ? (off_t)strtoll(text, NULL, 10) : 0;
    if (offset < 0 || offset >= total) {
        errno = ENOSPC;
        return -1;
    }
    return (ssize_t)(count < (size_t)(total - offset) ? count : (size_t)(total - offset));
}

ssize_t write(int fd, const void* buffer, size_t count) {
    static ssize_t (*real)(int, const void*, size_t);
    if (!real)
        real = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    if (count == 0 || !is_limited(fd))
        return real(fd, buffer, count);
    ssize_t fits = room(lseek(fd, 0, SEEK_CUR), count);
    return fits < 0 ? -1 : real(fd, buffer, (size_t)fits);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (!real)
        real = (ssize_t(*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite");
    if (count == 0 || !is_limited(fd))
        return real(fd, buffer, count, offset);
    ssize_t fits = room(offset, count);
    return fits < 0 ? -1 : real(fd, buffer, (size_t)fits, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset) {
    return pwrite(fd, buffer, count, offset);
}
