"""A fake home whose remembered Primary is a FUSE file system of the run's own, and what the real program's
destination cards say of it: shared by the runs in which that file system stops answering."""
import os
import subprocess
import sys

from desktop_session import require_desktop_facilities, require_programs, run_in_fake_home, skip, write_config


def write_home(home):
    """A folder of one photo as the source, the mount point "share" as the Primary beside a Backup folder,
    and "share-folder", the folder the file system shows there."""
    shoot = os.path.join(home, "Shoot")
    os.makedirs(shoot)
    subprocess.run(["ffmpeg", "-y", "-v", "error", "-nostdin", "-f", "lavfi", "-i", "color=c=gray:s=64x48",
                    "-frames:v", "1", os.path.join(shoot, "IMG_0001.JPG")], check=True)
    for name in ("share-folder", "share", "Shuttle B"):
        os.makedirs(os.path.join(home, name))
    return write_config(home, {"preferences": {"appearance": "Light"},
                               "ingest": {"source_mode": "Folders", "last_folder_source": shoot,
                                          "dest_primary": os.path.join(home, "share"),
                                          "dest_backup": os.path.join(home, "Shuttle B")}})


def mounted(mount_point):
    with open("/proc/self/mounts") as mounts:
        return any(line.split()[1] == mount_point for line in mounts)


def card_reading(program, button):
    """What the options button of a destination card says after its name: the card's name and size line."""
    try:
        found = program.showing("push button", button)
        return found[0].description if found else ""
    except Exception:
        return ""


def run_with_a_share(name, displays, usage, drive):
    """Runs `drive(session…, program, refusing_fs)` in a fake home that write_home made, the two programs named
    on the command line; its exit code, 77 (skipped) without root, /dev/fuse or another facility."""
    if len(sys.argv) != 3:
        sys.exit(usage)
    program_path, refusing_fs = sys.argv[1], sys.argv[2]
    require_desktop_facilities()
    require_programs("ffmpeg", "fusermount")
    if os.geteuid() != 0 or not os.path.exists("/dev/fuse"):
        skip("a FUSE file system of the run's own needs root and /dev/fuse")
    return run_in_fake_home(name, displays, write_home, lambda *session: drive(*session, program_path, refusing_fs))
