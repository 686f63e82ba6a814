// A FUSE file system over a folder that refuses what some real file systems refuse, on demand. REFUSALS is a
// comma-separated list of:
//   open   an open with O_DIRECT answers EOPNOTSUPP, as some FUSE file systems do;
//   read   the open is taken, and every read of a descriptor that still has O_DIRECT answers EINVAL;
//   reads  every read answers EIO, as a medium that takes writes but cannot give them back does;
//   rereads  a file reads well through its first opening for reading; every read of a later opening answers
//          EIO, as a card that fails while it is read again does;
//   flock  every flock answers ENOLCK, as NFS without a lock manager does;
//   write  every write answers EIO;
//   fsync  every fsync answers EIO, after the data went to the folder;
//   links  no link is shown: each is followed on the file system's side, as a share whose server follows
//          links shows them, a link to a folder as that folder with its inode number;
//   none   nothing is refused;
//   killat=NAME  the first rename or link onto a name that ends with NAME kills its caller with SIGKILL and
//          leaves both names as they were, as a kill or a power cut right before that rename would.
//   eio=TEXT@N   every read of a file whose path holds TEXT that reaches byte N answers EIO, as a card with a
//          bad block there does;
//   flip=TEXT@N  every write of a file whose path holds TEXT stores byte N of the file with its bits flipped,
//          as a medium that takes a write and keeps another byte does.
//   holdat=TEXT@N  the first read of a file whose path holds TEXT that reaches byte N stops the file system
//          (SIGSTOP to itself) before it answers, as a drive that hangs there does, until it is continued.
//   idleafter=TEXT  once the first unlink of a path that holds TEXT is answered, the file system stops (SIGSTOP
//          to itself) as it waits for its next request, as a share whose server hangs between two requests
//          does: the requests that come later wait unread, so their callers can still be killed.
// Everything else passes through to the folder.
//   refusing_fs FOLDER MOUNTPOINT REFUSALS   (stays in the foreground until unmounted)
#define FUSE_USE_VERSION 26
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

static const char* folder;
static int refuse_direct_open, refuse_direct_read, refuse_reads, refuse_rereads, refuse_flock, refuse_write,
    refuse_fsync;
static int follow_links;
static const char* kill_at;  // none once it has killed
static const char* flip_in;  // none: nothing is flipped
static off_t flip_at;
static const char* bad_in;  // none: every read gives its bytes
static off_t bad_at;
static const char* hold_in;  // none once it has held
static off_t hold_at;
static const char* idle_after;  // none once it has stopped
static pid_t loop_thread;       // the one thread that reads and answers the requests

static void backing(char* out, const char* path) { snprintf(out, PATH_MAX, "%s%s", folder, path); }

static int result(int outcome) { return outcome == 0 ? 0 : -errno; }

static int fs_getattr(const char* path, struct stat* info) {
    char real[PATH_MAX];
    backing(real, path);
    return result(follow_links ? stat(real, info) : lstat(real, info));
}

static int fs_fgetattr(const char* path, struct stat* info, struct fuse_file_info* fi) {
    (void)path;
    return result(fstat((int)fi->fh, info));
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

static int refused(int flags) { return (flags & O_DIRECT) && refuse_direct_open; }

// With rereads: the files opened for reading so far, and the descriptors of later openings, whose reads fail.
enum { most_files = 4096, most_descriptors = 65536 };
static char* read_before[most_files];
static int files_read;
static unsigned char rereading[most_descriptors];

static int opened_for_reading_before(const char* path) {
    for (int i = 0; i < files_read; ++i)
        if (strcmp(read_before[i], path) == 0) return 1;
    if (files_read < most_files) read_before[files_read++] = strdup(path);
    return 0;
}

static void note_opening(const char* path, struct fuse_file_info* fi) {
    if (!refuse_rereads || (fi->flags & O_ACCMODE) != O_RDONLY || fi->fh >= most_descriptors) return;
    rereading[fi->fh] = (unsigned char)opened_for_reading_before(path);
}

static int fs_open(const char* path, struct fuse_file_info* fi) {
    if (refused(fi->flags)) return -EOPNOTSUPP;
    char real[PATH_MAX];
    backing(real, path);
    const int fd = open(real, fi->flags & ~O_DIRECT);
    if (fd < 0) return -errno;
    fi->fh = (uint64_t)fd;
    note_opening(path, fi);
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
    if (refuse_reads || (fi->fh < most_descriptors && rereading[fi->fh])) return -EIO;
    if (refuse_direct_read && (fi->flags & O_DIRECT)) return -EINVAL;
    if (bad_in && strstr(path, bad_in) && offset + (off_t)size > bad_at) return -EIO;
    if (hold_in && strstr(path, hold_in) && offset + (off_t)size > hold_at) {
        hold_in = NULL;
        raise(SIGSTOP);
    }
    const ssize_t got = pread((int)fi->fh, buffer, size, offset);
    return got < 0 ? -errno : (int)got;
}

static int fs_write(const char* path, const char* bytes, size_t size, off_t offset, struct fuse_file_info* fi) {
    if (refuse_write) return -EIO;
    if (flip_in && strstr(path, flip_in) && offset <= flip_at && flip_at < offset + (off_t)size) {
        char* flipped = malloc(size);
        if (!flipped) return -ENOMEM;
        memcpy(flipped, bytes, size);
        flipped[flip_at - offset] = (char)~flipped[flip_at - offset];
        const ssize_t put = pwrite((int)fi->fh, flipped, size, offset);
        free(flipped);
        return put < 0 ? -errno : (int)put;
    }
    const ssize_t put = pwrite((int)fi->fh, bytes, size, offset);
    return put < 0 ? -errno : (int)put;
}

static int fs_fsync(const char* path, int data_only, struct fuse_file_info* fi) {
    (void)path;
    const int synced = result(data_only ? fdatasync((int)fi->fh) : fsync((int)fi->fh));
    return refuse_fsync ? -EIO : synced;
}

static int fs_flock(const char* path, struct fuse_file_info* fi, int operation) {
    (void)path;
    if (refuse_flock) return -ENOLCK;
    return result(flock((int)fi->fh, operation));
}

static int fs_release(const char* path, struct fuse_file_info* fi) {
    (void)path;
    if (fi->fh < most_descriptors) rereading[fi->fh] = 0;
    close((int)fi->fh);
    return 0;
}

// Stops the file system once its loop waits in read(2) for the next request, after this one is answered.
static void* stop_when_idle(void* unused) {
    (void)unused;
    char name[64];
    snprintf(name, sizeof name, "/proc/self/task/%d/syscall", (int)loop_thread);
    for (;;) {
        FILE* file = fopen(name, "r");
        long number = -1;
        if (file) {
            if (fscanf(file, "%ld", &number) != 1) number = -1;
            fclose(file);
        }
        if (number == 0) break;  // read
        usleep(200);
    }
    raise(SIGSTOP);
    return NULL;
}

static int fs_unlink(const char* path) {
    char real[PATH_MAX];
    backing(real, path);
    const int outcome = result(unlink(real));
    if (idle_after && strstr(path, idle_after)) {
        idle_after = NULL;
        loop_thread = gettid();
        pthread_t stopper;
        if (pthread_create(&stopper, NULL, stop_when_idle, NULL) == 0) pthread_detach(stopper);
    }
    return outcome;
}

static int fs_mkdir(const char* path, mode_t mode) {
    char real[PATH_MAX];
    backing(real, path);
    return result(mkdir(real, mode));
}

static int fs_rmdir(const char* path) {
    char real[PATH_MAX];
    backing(real, path);
    return result(rmdir(real));
}

// Whether the caller was killed before its rename or link onto `to`.
static int killed_before(const char* to) {
    if (!kill_at) return 0;
    const size_t length = strlen(to), suffix = strlen(kill_at);
    if (length < suffix || strcmp(to + length - suffix, kill_at) != 0) return 0;
    kill(fuse_get_context()->pid, SIGKILL);
    kill_at = NULL;
    return 1;
}

static int fs_rename(const char* from, const char* to) {
    if (killed_before(to)) return -EIO;
    char real_from[PATH_MAX], real_to[PATH_MAX];
    backing(real_from, from);
    backing(real_to, to);
    return result(rename(real_from, real_to));
}

static int fs_link(const char* from, const char* to) {
    if (killed_before(to)) return -EIO;
    char real_from[PATH_MAX], real_to[PATH_MAX];
    backing(real_from, from);
    backing(real_to, to);
    return result(link(real_from, real_to));
}

static int fs_truncate(const char* path, off_t size) {
    char real[PATH_MAX];
    backing(real, path);
    return result(truncate(real, size));
}

static int fs_ftruncate(const char* path, off_t size, struct fuse_file_info* fi) {
    (void)path;
    return result(ftruncate((int)fi->fh, size));
}

static int fs_utimens(const char* path, const struct timespec times[2]) {
    char real[PATH_MAX];
    backing(real, path);
    return result(utimensat(AT_FDCWD, real, times, AT_SYMLINK_NOFOLLOW));
}

static int fs_chmod(const char* path, mode_t mode) {
    char real[PATH_MAX];
    backing(real, path);
    return result(chmod(real, mode));
}

static int fs_statfs(const char* path, struct statvfs* info) {
    char real[PATH_MAX];
    backing(real, path);
    return result(statvfs(real, info));
}

// Reads "<prefix>TEXT@N" into `in` and `at`; false for a word of another form.
static int parsed_place(char* word, const char* prefix, const char** in, off_t* at) {
    const size_t length = strlen(prefix);
    char* sign = strchr(word, '@');
    if (strncmp(word, prefix, length) != 0 || !sign || sign == word + length) return 0;
    *sign = '\0';
    *in = word + length;
    *at = (off_t)atoll(sign + 1);
    return 1;
}

static int parse_refusals(char* list) {
    for (char* word = strtok(list, ","); word; word = strtok(NULL, ",")) {
        if (strcmp(word, "open") == 0) refuse_direct_open = 1;
        else if (strcmp(word, "read") == 0) refuse_direct_read = 1;
        else if (strcmp(word, "reads") == 0) refuse_reads = 1;
        else if (strcmp(word, "rereads") == 0) refuse_rereads = 1;
        else if (strcmp(word, "flock") == 0) refuse_flock = 1;
        else if (strcmp(word, "write") == 0) refuse_write = 1;
        else if (strcmp(word, "fsync") == 0) refuse_fsync = 1;
        else if (strcmp(word, "links") == 0) follow_links = 1;
        else if (strncmp(word, "killat=", 7) == 0 && word[7]) kill_at = word + 7;
        else if (strncmp(word, "idleafter=", 10) == 0 && word[10]) idle_after = word + 10;
        else if (!parsed_place(word, "flip=", &flip_in, &flip_at) && !parsed_place(word, "eio=", &bad_in, &bad_at) &&
                 !parsed_place(word, "holdat=", &hold_in, &hold_at) && strcmp(word, "none") != 0)
            return 0;
    }
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 4 || !parse_refusals(argv[3])) {
        fprintf(stderr,
                "usage: refusing_fs FOLDER MOUNTPOINT "
                "open|read|reads|rereads|flock|write|fsync|links|none|killat=NAME|flip=TEXT@N|eio=TEXT@N|holdat=TEXT@N|"
                "idleafter=TEXT"
                "[,...]\n");
        return 2;
    }
    folder = argv[1];
    struct fuse_operations operations = {0};
    operations.getattr = fs_getattr;
    operations.fgetattr = fs_fgetattr;
    operations.readdir = fs_readdir;
    operations.open = fs_open;
    operations.create = fs_create;
    operations.read = fs_read;
    operations.write = fs_write;
    operations.fsync = fs_fsync;
    operations.flock = fs_flock;
    operations.release = fs_release;
    operations.unlink = fs_unlink;
    operations.mkdir = fs_mkdir;
    operations.rmdir = fs_rmdir;
    operations.rename = fs_rename;
    operations.link = fs_link;
    operations.truncate = fs_truncate;
    operations.ftruncate = fs_ftruncate;
    operations.utimens = fs_utimens;
    operations.chmod = fs_chmod;
    operations.statfs = fs_statfs;
    // Links followed keep the inode numbers of what they lead to, so that two names of one folder are one
    // folder, as on a share.
    char options[] = "default_permissions,use_ino";
    if (!follow_links) options[strlen("default_permissions")] = '\0';
    char* fuse_argv[] = {argv[0], argv[2], "-f", "-s", "-o", options, NULL};
    return fuse_main(6, fuse_argv, &operations, NULL);
}
