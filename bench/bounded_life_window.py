#!/usr/bin/env python3
"""bounded-life in a real window: whole frames drawn and presented (the window frame benchmark)
beside the least such a frame can cost (bench/frame_floor, in the same run),
how long a key waits to be handled after a burst of pointer motion and after a held right
arrow, and how much processor time pointer motion costs.

Each figure is measured on a private Xvfb display of 3840 x 2160 with the real program in a
real window, once with SDL's default renderer (Mesa's llvmpipe OpenGL under Xvfb) and once on
SDL's software path (SDL_RENDER_DRIVER=software with SDL_FRAMEBUFFER_ACCELERATION=0). Input
comes from this X test client through the XTest extension (libXtst, which xdotool uses too);
a key counts as handled when the program writes its trace line on standard output, which it
does as it handles the key, so the time runs from just before the press is sent to the moment
the line arrives here. Processor time is the program's own, all its threads (llvmpipe's
included), from /proc/PID/stat.

The frame at 3840 x 2160 with N = 720 is set against two floors measured on the same display
just before and after it: clearing and presenting the window, and uploading a 720 x 720 texture
drawn stretched over the grid, then presenting (the least a frame showing every cell can do).
The ratio to the second is the figure to watch; a BASELINE build (an earlier version of the
program, say) is measured the same way for a before and after.

Usage: bench/bounded_life_window.py BUILD_DIR [RUNS [BASELINE_BUILD_DIR]]
"""
import json
import ctypes
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

BUILD = os.path.abspath(sys.argv[1])
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 5
BASELINE = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else None
FLOOR = os.path.join(BUILD, "bench", "frame_floor")
FLOOR_FRAMES = 60
PROGRAM = os.path.join(BUILD, "bounded-life", "bounded-life")
TIMEOUT = 60.0  # seconds; every wait below is bounded by it
PRIVATE_DISPLAY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "private_display.sh")

PATHS = {
    "llvmpipe OpenGL (SDL's default)": {},
    "SDL software path": {"SDL_RENDER_DRIVER": "software", "SDL_FRAMEBUFFER_ACCELERATION": "0"},
}

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_ulong]


class Display:
    """A private Xvfb display and an XTest connection to it."""

    def __init__(self, width, height):
        self.name, self.xvfb = subprocess.run(
            [PRIVATE_DISPLAY, "start", f"{width}x{height}"], check=True, capture_output=True,
            text=True, timeout=TIMEOUT * 2).stdout.split()
        self.x = x11.XOpenDisplay(self.name.encode())
        if not self.x:
            raise SystemExit(f"cannot open {self.name}")

    def close(self):
        x11.XCloseDisplay(self.x)
        subprocess.run([PRIVATE_DISPLAY, "stop", self.xvfb], check=True, timeout=TIMEOUT)

    def key(self, name, down):
        code = x11.XKeysymToKeycode(self.x, x11.XStringToKeysym(name.encode()))
        xtst.XTestFakeKeyEvent(self.x, code, 1 if down else 0, 0)
        x11.XFlush(self.x)

    def move(self, x, y):
        xtst.XTestFakeMotionEvent(self.x, 0, x, y, 0)

    def flush(self):
        x11.XFlush(self.x)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=self.name),
                              check=True, capture_output=True, text=True).stdout.strip()


class Program:
    """bounded-life in a window filling the display; its trace lines with their arrival times."""

    def __init__(self, display, n, width, height, env):
        self.display = display
        self.lines = []
        self.changed = threading.Condition()
        self.process = subprocess.Popen(
            [PROGRAM, str(n)], stdout=subprocess.PIPE,
            env=dict(os.environ, DISPLAY=display.name, **env))
        threading.Thread(target=self.read, daemon=True).start()
        self.wait_for(b"window event\n", 0)
        window = display.xdotool("search", "--sync", "--onlyvisible", "--pid",
                                 str(self.process.pid)).split()[0]
        display.xdotool("windowmove", window, "0", "0")
        start = len(self.lines)
        display.xdotool("windowsize", window, str(width), str(height))
        if (width, height) != (600, 700):
            self.wait_for(f"Size : {width}{height}\n".encode(), start)
        # The keyboard follows the pointer on a display without a window manager.
        display.move(width // 2, height // 2)
        display.flush()
        self.settle()

    def read(self):
        for line in self.process.stdout:
            with self.changed:
                self.lines.append((time.monotonic(), line))
                self.changed.notify_all()

    def wait_for(self, text, start):
        """Time at which `text` arrived as a line at or after index `start`."""
        deadline = time.monotonic() + TIMEOUT
        with self.changed:
            while True:
                for t, line in self.lines[start:]:
                    if line == text:
                        return t
                left = deadline - time.monotonic()
                if left <= 0:
                    raise SystemExit(f"no {text!r} within {TIMEOUT} s")
                self.changed.wait(left)

    def settle(self, quiet=0.3):
        """Waits until no line has come for `quiet` seconds: the program has caught up."""
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            last = self.lines[-1][0] if self.lines else 0
            if time.monotonic() - last >= quiet:
                return
            time.sleep(0.05)

    def cpu_seconds(self):
        with open(f"/proc/{self.process.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def key_latency(self):
        """Seconds from pressing a key that does nothing to the world to its trace line."""
        start = len(self.lines)
        t0 = time.monotonic()
        self.display.key("a", True)
        self.display.key("a", False)
        return self.wait_for(b"une touche est tapee\n", start) - t0

    def close(self):
        # A program still behind on its events would reach the quit request only after them.
        self.process.terminate()
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(timeout=TIMEOUT)


def after_motion(program, width, height, moves=100):
    for i in range(moves):
        program.display.move((i * 37) % width, (i * 53) % height)
    program.display.flush()
    latency = program.key_latency()
    program.settle()
    return latency


def after_held_arrow(program, seconds=1.0):
    """Key latency after the right arrow was held for `seconds`, how long generations kept
    coming after its release, and how many the hold gave (the display repeats a held key)."""
    start = len(program.lines)
    program.display.key("Right", True)
    time.sleep(seconds)
    program.display.key("Right", False)
    released = time.monotonic()
    latency = program.key_latency()
    program.settle(quiet=0.5)
    steps = [t for t, line in program.lines[start:] if line == b"goo calcul!\n"]
    return latency, max(0.0, steps[-1] - released) if steps else 0.0, len(steps)


def motion_cpu(program, width, height, seconds=5.0, rate=125):
    """Share of one core the program uses while the pointer moves over it at `rate` Hz, the
    report rate of a common USB mouse."""
    before, t0 = program.cpu_seconds(), time.monotonic()
    for i in range(int(seconds * rate)):
        program.display.move(100 + (i * 7) % (width - 200), 100 + (i * 5) % (height - 200))
        program.display.flush()
        time.sleep(max(0.0, t0 + (i + 1) / rate - time.monotonic()))
    used = program.cpu_seconds() - before
    share = used / (time.monotonic() - t0)
    program.settle()
    return share


def median(values, fmt):
    return f"{fmt(statistics.median(values))} (median of {len(values)}: " + \
        ", ".join(fmt(v) for v in values) + ")"


def ms(seconds):
    return f"{seconds * 1000:.0f} ms"


def percent(share):
    return f"{share * 100:.1f} %"


def floor(display, env, *args):
    """Median milliseconds of a frame_floor mode."""
    out = subprocess.run([FLOOR, *map(str, args)], env=dict(os.environ, DISPLAY=display.name, **env),
                         check=True, capture_output=True, text=True, timeout=TIMEOUT).stdout
    return float(out.split()[-2])


def window_frames(display, env, build):
    """The window frame benchmark of `build`; the median wall time of its 3840 x 2160, N = 720
    frame in milliseconds."""
    with tempfile.NamedTemporaryFile("w+", suffix=".json") as out:
        subprocess.run([os.path.join(build, "bench", "bounded_life_bench"),
                        "--benchmark_filter=BM_(afficherEcran|montreImagePrevue)Fenetre",
                        f"--benchmark_repetitions={RUNS}", "--benchmark_report_aggregates_only=true",
                        f"--benchmark_out={out.name}", "--benchmark_out_format=json"],
                       env=dict(os.environ, DISPLAY=display.name, **env), timeout=TIMEOUT * 10,
                       check=True)
        out.seek(0)
        for b in json.load(out)["benchmarks"]:
            if "w:3840/h:2160/N:720" in b["name"] and b.get("aggregate_name") == "median":
                return b["real_time"]
    raise SystemExit("no 3840 x 2160, N = 720 frame in the benchmark's output")


def frames_against_floors(display, env):
    builds = [("after", BUILD)] + ([("before", BASELINE)] if BASELINE else [])
    for name, build in builds:
        clear = [floor(display, env, "clear", 3840, 2160, FLOOR_FRAMES)]
        stretch = [floor(display, env, "stretch", 3840, 2160, 720, FLOOR_FRAMES)]
        frame = window_frames(display, env, build)
        clear.append(floor(display, env, "clear", 3840, 2160, FLOOR_FRAMES))
        stretch.append(floor(display, env, "stretch", 3840, 2160, 720, FLOOR_FRAMES))
        c, s = statistics.mean(clear), statistics.mean(stretch)
        print(f"  {name}: 3840 x 2160, N 720 frame {frame:.1f} ms; floors (before and after it): "
              f"clear + present {clear[0]:.1f}, {clear[1]:.1f} ms, stretched 720 x 720 texture "
              f"{stretch[0]:.1f}, {stretch[1]:.1f} ms; frame / stretched floor {frame / s:.2f}x, "
              f"frame / clear floor {frame / c:.2f}x", flush=True)


def main():
    with open("/proc/loadavg") as f:
        load = " ".join(f.read().split()[:3])
    print(f"cores: {os.cpu_count()}, load: {load}, program: {PROGRAM}")
    display = Display(3840, 2160)
    try:
        for path, env in PATHS.items():
            print(f"{path}:", flush=True)
            frames_against_floors(display, env)
            program = Program(display, 720, 3840, 2160, env)
            motion = [after_motion(program, 3840, 2160) for _ in range(RUNS)]
            print(f"  3840 x 2160, N 720: key after 100 pointer moves: {median(motion, ms)}")
            held = [after_held_arrow(program) for _ in range(RUNS)]
            print("  3840 x 2160, N 720: key after 1 s of held right arrow: "
                  f"{median([h[0] for h in held], ms)}; generations after the release: "
                  f"{median([h[1] for h in held], ms)}; generations per hold: "
                  f"{median([h[2] for h in held], str)}")
            cpu = [motion_cpu(program, 3840, 2160) for _ in range(3)]
            print(f"  3840 x 2160, N 720: pointer motion at 125 Hz: {median(cpu, percent)} "
                  "of a core")
            program.close()
            program = Program(display, 200, 600, 700, env)
            cpu = [motion_cpu(program, 600, 700) for _ in range(3)]
            print(f"  600 x 700, N 200: pointer motion at 125 Hz: {median(cpu, percent)} "
                  "of a core")
            program.close()
    finally:
        display.close()


main()
