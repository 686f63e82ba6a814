// A FUSE file system over a folder that refuses O_DIRECT, as some FUSE file systems do: with "open" its
// open answers EOPNOTSUPP, with "read" the open is taken and every read of a descriptor that still
// has O_DIRECT answers EINVAL. Everything else passes through to the folder.
//   refusing_fs FOLDER MOUNTPOINT open|read   (stays in the foreground until unmounted)
#define FUSE_USE_VERSION 26
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static const char* folder;
static int refuse_at_open;

static void backing(char* out, const char* path) { snprintf(out, PATH_MAX, "%s%s", folder, path); }

static int fs_getattr(const char* path, struct stat* info) {
    char real[PATH_MAX];
    backing(real, path);
    return lstat(real, info) == 0 ? 0 : -errno;
}

static int fs_readdir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset, struct fuse_file_info* fi) {
    (void)offset;
    (void)fi;
    char real[PATH_MAX];
    backing(real, path);
    DIR* dir = opendir(real);
    if (!dir) return -errno;
    for (struct dirent* entry; (entry = readdir(dir));) fill(buffer, entry->d_name, NULL, 0);
    closedir(dir);
    return 0;
}

static int refused(int flags) { return (flags & O_DIRECT) && refuse_at_open; }

static int fs_open(const char* path, struct fuse_file_info* fi) {
    if (refused(fi->flags)) return -EOPNOTSUPP;
    char real[PATH_MAX];
    backing(real, path);
    const int fd = open(real, fi->flags & ~O_DIRECT);
    if (fd < 0) return -errno;
    fi->fh = (uint64_t)fd;
    return 0;
}

static int fs_create(const char* path, mode_t mode, struct fuse_file_info* fi) {
    if (refused(fi->flags)) return -EOPNOTSUPP;
    char real[PATH_MAX];
    backing(real, path);
    const int fd = open(real, (fi->flags & ~O_DIRECT) | O_CREAT, mode);
    if (fd < 0) return -errno;
    fi->fh = (uint64_t)fd;
    return 0;
}

static int fs_read(const char* path, char* buffer, size_t size, off_t offset, struct fuse_file_info* fi) {
    (void)path;
    if (!refuse_at_open && (fi->flags & O_DIRECT)) return -EINVAL;
    const ssize_t got = pread((int)fi->fh, buffer, size, offset);
    return got < 0 ? -errno : (int)got;
}

static int fs_write(const char* path, const char* bytes, size_t size, off_t offset, struct fuse_file_info* fi) {
    (void)path;
    const ssize_t put = pwrite((int)fi->fh, bytes, size, offset);
    return put < 0 ? -errno : (int)put;
}

static int fs_fsync(const char* path, int data_only, struct fuse_file_info* fi) {
    (void)path;
    return (data_only ? fdatasync((int)fi->fh) : fsync((int)fi->fh)) == 0 ? 0 : -errno;
}

static int fs_release(const char* path, struct fuse_file_info* fi) {
    (void)path;
    close((int)fi->fh);
    return 0;
}

static int fs_unlink(const char* path) {
    char real[PATH_MAX];
    backing(real, path);
    return unlink(real) == 0 ? 0 : -errno;
}

static int fs_truncate(const char* path, off_t size) {
    char real[PATH_MAX];
    backing(real, path);
    return truncate(real, size) == 0 ? 0 : -errno;
}

static int fs_utimens(const char* path, const struct timespec times[2]) {
    char real[PATH_MAX];
    backing(real, path);
    return utimensat(AT_FDCWD, real, times, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : -errno;
}

int main(int argc, char** argv) {
    if (argc != 4 || (strcmp(argv[3], "open") != 0 && strcmp(argv[3], "read") != 0)) {
        fprintf(stderr, "usage: refusing_fs FOLDER MOUNTPOINT open|read\n");
        return 2;
    }
    folder = argv[1];
    refuse_at_open = strcmp(argv[3], "open") == 0;
    struct fuse_operations operations = {0};
    operations.getattr = fs_getattr;
    operations.readdir = fs_readdir;
    operations.open = fs_open;
    operations.create = fs_create;
    operations.read = fs_read;
    operations.write = fs_write;
    operations.fsync = fs_fsync;
    operations.release = fs_release;
    operations.unlink = fs_unlink;
    operations.truncate = fs_truncate;
    operations.utimens = fs_utimens;
    char* fuse_argv[] = {argv[0], argv[2], "-f", "-s", "-o", "default_permissions", NULL};
    return fuse_main(6, fuse_argv, &operations, NULL);
}
