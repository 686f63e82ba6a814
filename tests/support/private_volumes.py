"""Removable volumes that one program alone sees, for end-to-end runs: ext4 images on loop devices,
mounted inside the program's own mount namespace (it runs under `unshare --mount`), where the machine's
own drives are not seen. No other program on the machine that watches for cards sees them come and go,
and they are gone with the program.

Imported by the test scripts under tests/ (they put this folder on sys.path).
"""
import os
import shutil
import subprocess

from desktop_session import in_own_mount_namespace, skip  # noqa: F401  (the runs that mount take it from here)


def require_volume_facilities():
    """Skips the run when images cannot be mounted here."""
    if os.geteuid() != 0:
        skip("mounting needs root")
    for program in ("unshare", "nsenter", "mkfs.ext4", "truncate", "mount", "umount"):
        if not shutil.which(program):
            skip(f"{program} is not installed")


def make_image(path, label, contents, megabytes=16):
    """An ext4 image at `path` labelled `label`, holding the folder `contents`."""
    subprocess.run(["truncate", "-s", f"{megabytes}M", path], check=True)
    subprocess.run(["mkfs.ext4", "-q", "-L", label, "-d", contents, path], check=True)


def mount_for(pid, image, mount_point):
    """Mounts `image` at `mount_point` in the mount namespace of process `pid`, on a loop device that
    goes when the image is unmounted (or the namespace ends with the process)."""
    os.makedirs(mount_point, exist_ok=True)
    subprocess.run(["nsenter", "--target", str(pid), "--mount", "mount", "-o", "loop", image, mount_point],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
