#!/usr/bin/env bash
# The page in headless Chromium beside the Linux window program, in one run,
# with "met" or "MISSED" beside each target: the first frame after opening
# the page, the page's download (gzipped), ten million digits pasted and
# Enter pressed with the divisor 2, and the divisor check of 2147483647 (the
# number 1: in the page the processing of Enter less the same with the
# divisor 7, on Linux the checker's time less its own with 7; medians)
# against Linux.
# Given an earlier build of the page, its download, first frame and divisor
# check beside this one's. Run by `bash scripts/web --bench`, which builds both programs:
#   bench/web_scale.sh [DIST [LINUX_PROGRAM [EARLIER_DIST]]]
#   (defaults: build/web/dist, build/web-host/app/fattorita, none)
# Needs what bench/window_scale.sh needs for the Linux program, node with
# puppeteer-core on NODE_PATH and Chromium.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dist=${1:-build/web/dist}
program=${2:-build/web-host/app/fattorita}
earlier=${3:-}
checker=$(dirname "$(dirname "$program")")/cli/fattorita-cli

browser=$(node "$here/web_scale.js" "$dist" ${earlier:+"$earlier"})
linux=$(BIG_DIGITS=0 bash "$here/window_scale.sh" "$program")
echo "$linux" | sed 's/^/linux: /'
echo "browser: $browser"

python3 - "$browser" "$linux" "$checker" <<'EOF'
import json, re, subprocess, sys, time

browser = json.loads(sys.argv[1])
linux = sys.argv[2]

# The Linux divisor check: the checker with the divisor 2147483647, less the
# same with 7 (what starting a process costs), the median of 21 runs of each,
# in turn.
def median_runs(divisors):
    times = {divisor: [] for divisor in divisors}
    for _ in range(21):
        for divisor in divisors:
            started = time.perf_counter()
            subprocess.run([sys.argv[3], "1", divisor], stdout=subprocess.DEVNULL, check=False)
            times[divisor].append(time.perf_counter() - started)
    return {divisor: sorted(runs)[len(runs) // 2] for divisor, runs in times.items()}
runs = median_runs(["2147483647", "7"])
linux_check = runs["2147483647"] - runs["7"]

def linux_seconds(pattern):
    found = re.search(pattern + r"\s+([0-9.]+) (ms|s)", linux)
    return float(found.group(1)) / (1000 if found.group(2) == "ms" else 1)

def met(ok):
    return "met" if ok else "MISSED"

paste = linux_seconds(r"paste of \d+ digits until the box holds them:")
enter = linux_seconds(r"Enter, divisor 2, \d+ digits, verdict and listing:")
check = linux_check
web_paste = (browser["paste_ms"] + browser["enter_divisor_2_ms"]) / 1000
web_check = browser["divisor_check_ms"] / 1000
frame = browser["first_frame_ms"] / 1000
download = browser["download_bytes"] / 2**20
print(f"{'':52} {'browser':>10} {'Linux':>10}")
if "earlier_first_frame_ms" in browser:
    earlier_frame = browser["earlier_first_frame_ms"] / 1000
    print(f"{'first frame after opening the page':52} {frame:9.2f}s {'':>10}"
          f"  the earlier page: {earlier_frame:.2f} s, target 3 s: {met(frame <= 3)}")
    print(f"{'the page downloaded, gzipped':52} {download:7.2f}MiB {'':>10}"
          f"  the earlier page: {browser['earlier_download_bytes'] / 2**20:.2f} MiB, target 3.5 MiB: {met(download <= 3.5)}")
else:
    print(f"{'first frame after opening the page':52} {frame:9.2f}s {'':>10}  target 3 s: {met(frame <= 3)}")
    print(f"{'the page downloaded, gzipped':52} {download:7.2f}MiB {'':>10}  target 3.5 MiB: {met(download <= 3.5)}")
print(f"{'10^7 digits pasted, Enter, divisor 2: answered':52} {web_paste:9.2f}s {paste + enter:9.2f}s"
      f"  target 1 s: {met(web_paste <= 1)}")
print(f"{'  the paste':52} {browser['paste_ms'] / 1000:9.2f}s {paste:9.2f}s")
print(f"{'  Enter to the answer':52} {browser['enter_divisor_2_ms'] / 1000:9.2f}s {enter:9.2f}s")
earlier_check = (f"  the earlier page: {browser['earlier_divisor_check_ms']:.1f} ms,"
                 if "earlier_divisor_check_ms" in browser else " ")
print(f"{'divisor check of 2147483647 (less the same with 7)':52} {web_check * 1000:8.1f}ms {check * 1000:8.1f}ms"
      f"{earlier_check} ratio {web_check / check:.1f}, target 3: {met(web_check <= 3 * check)}")
EOF
