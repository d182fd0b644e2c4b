#!/usr/bin/env bash
# Builds every benchmark of bench/ in release mode (its own build folder, build-bench/ or
# the first argument), runs them one after the other and prints one table in Markdown:
# each figure, its target, the reference it is compared with (cp of the same file, the
# protocol's floor, the wall time of the run) and the ratio. Above the table: the machine
# and the date. Each program's own output is kept in <build>/bench-results/; --reuse
# prints the table again from the outputs there without building or running anything.
#
# usage: bench/run_all.sh [--reuse] [BUILD_DIR]
#
# Run it on an otherwise idle machine; it takes about three minutes (the paced serial
# benchmarks wait out the line speed and the time-outs of silent addresses).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
reuse=0
if [ "${1:-}" = --reuse ]; then
    reuse=1
    shift
fi
dir=${1:-$root/build-bench}
results=$dir/bench-results

programs=$(sed -n 's/^add_executable(\([A-Za-z0-9_-]*\).*/\1/p' "$root/bench/CMakeLists.txt")
[ -n "$programs" ] || { echo "run_all.sh: no programs in bench/CMakeLists.txt" >&2; exit 1; }

if [ $reuse -eq 0 ]; then
    generator=()
    if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
    cmake -S "$root" -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
        -DZT_BUILD_TESTS=OFF -DZT_BUILD_BENCH=ON -DZT_SANITIZE=OFF >&2
    # shellcheck disable=SC2086 # one target per word
    cmake --build "$dir" --parallel "$(nproc)" --target $programs >&2
    mkdir -p "$results"
    rm -f "$results"/*
    for p in $programs; do
        echo "run_all.sh: running $p" >&2
        if "$dir/bin/$p" >"$results/$p.txt" 2>"$results/$p.err"; then
            echo ok >"$results/$p.status"
        else
            echo "failed (exit status $?)" >"$results/$p.status"
            cat "$results/$p.err" >&2
        fi
    done
    date -u '+%Y-%m-%d %H:%M UTC' >"$results/date"
fi

declare -A status
for p in $programs; do
    status[$p]=$(cat "$results/$p.status" 2>/dev/null || echo "not run")
done

# --- reading the figures back ---------------------------------------------------------

# The n-th number on the line of a program's output that starts (after blanks) with label.
nth() {
    local file=$results/$1.txt
    [ "${status[$1]:-}" = ok ] || return 0
    awk -v l="$2" -v n="$3" '
        { s = $0; sub(/^ +/, "", s) }
        index(s, l) == 1 {
            rest = substr(s, length(l) + 1)
            for (i = 1; i <= n; i++) {
                if (!match(rest, /[0-9]+(\.[0-9]+)?/)) exit
                v = substr(rest, RSTART, RLENGTH)
                rest = substr(rest, RSTART + RLENGTH)
            }
            print v
            exit
        }' "$file"
}

# The largest "peak RSS" a program reported.
peak_rss() {
    [ "${status[$1]:-}" = ok ] || return 0
    awk 'match($0, /peak RSS +[0-9]+/) {
             split(substr($0, RSTART, RLENGTH), f, / +/)
             if (f[3] + 0 > m) m = f[3] + 0
             seen = 1
         }
         END { if (seen) print m }' "$results/$1.txt"
}

# ratio MEASURED REFERENCE: measured / reference, two significant places past the point.
ratio() {
    [ -n "$1" ] && [ -n "$2" ] || { echo "n/a"; return; }
    awk -v a="$1" -v b="$2" 'BEGIN { r = a / b; printf (r < 0.01 ? "%.4f" : "%.2f"), r }'
}

# share PART WHOLE: part / whole in per cent.
share() {
    [ -n "$1" ] && [ -n "$2" ] || { echo "n/a"; return; }
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f %%", 100 * a / b }'
}

# verdict VALUE LIMIT: whether value stays at or below limit.
verdict() {
    [[ "$1" =~ ^[0-9]+(\.[0-9]+)?$ ]] && [ -n "$2" ] || { echo "no figure"; return; }
    awk -v a="$1" -v b="$2" 'BEGIN { print (a <= b ? "ok" : "**missed**") }'
}

or_na() { if [ -n "$1" ]; then echo "$1 $2"; else echo "n/a"; fi; }

row() { printf '| %s | %s | %s | %s | %s | %s |\n' "$@"; }

# limit_row FIGURE VALUE UNIT LIMIT: a figure under a plain limit, which is its reference.
limit_row() {
    row "$1" "$(or_na "$2" "$3")" "< $4 $3" "the target" "$(ratio "$2" "$4")" "$(verdict "$2" "$4")"
}

# share_row FIGURE CPU WALL UNIT WHAT PERCENT: CPU time, at most PERCENT of the wall time.
share_row() {
    local r
    r=$(ratio "$2" "$3")
    row "$1" "$(or_na "$2" "$4")" "< $6 % of wall" "wall time of $5 $(or_na "$3" "$4")" \
        "$(share "$2" "$3")" "$(verdict "$r" "$(awk -v p="$6" 'BEGIN { print p / 100 }')")"
}

# --- the page head --------------------------------------------------------------------
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
echo "Machine: $(nproc) cores, ${cpu:-unknown CPU}, $(uname -sr), $(free -g | awk '/^Mem:/ {print $2 " GB"}') memory"
echo "Date: $(cat "$results/date" 2>/dev/null || echo unknown)"
echo "Build: Release (-O3), $("${CXX:-c++}" --version | head -n 1), Qt $(pkg-config --modversion Qt6Core 2>/dev/null || echo 6)"
echo
row figure measured target reference ratio verdict
row --- --- --- --- --- ---

# --- test data file (16 boxes x 32767 samples) ------------------------------------------
p=test_file_bench
if [ -n "${status[$p]:-}" ]; then
    notes=$(nth $p "ReadTestHeader + notes of all samples" 1)
    limit_row "ReadTestHeader + notes of 32767 samples" "$notes" s 0.3
    reads=$(nth $p "1000 random ReadSample" 1)
    row "1000 random ReadSample" "$(or_na "$reads" s)" "—" "—" "—" "—"
    appends=$(nth $p "1000 AppendSample" 1)
    row "1000 AppendSample, each flushed" "$(or_na "$appends" s)" "—" "—" "—" "—"
    cp=$(nth $p "cp of the same file" 1)
    cpsync=$(nth $p "+ fdatasync of the copy" 1)
    del=$(nth $p "DeleteSample of sample 1" 1)
    r=$(ratio "$del" "$cpsync")
    row "DeleteSample of sample 1 (flushed)" "$(or_na "$del" s)" "≤ 2 × cp" \
        "cp + fdatasync $(or_na "$cpsync" s) (cp alone $(or_na "$cp" s))" "$r" "$(verdict "$r" 2)"
    rss=$(peak_rss $p)
    limit_row "peak resident memory, file benchmark" "$rss" MB 50
fi

# --- link over a paced pseudo-terminal --------------------------------------------------
p=link_bench
if [ -n "${status[$p]:-}" ]; then
    share_row "search of 16 addresses (2 answer): CPU time" "$(nth $p "wall" 2)" \
        "$(nth $p "wall" 1)" s "the search" 2
    limit_row "read of one box: last reply byte → ReceiveReply, median" \
        "$(nth $p "median" 1)" ms 20
    limit_row "read of one box: last reply byte → ReceiveReply, max" "$(nth $p "median" 2)" ms 20
fi

# --- one sample pass over a paced pseudo-terminal ---------------------------------------
p=measure_bench
if [ -n "${status[$p]:-}" ]; then
    for n in 1 4 16; do
        pass=$(nth $p "$n boxes:" 1)
        floor=$(nth $p "$n boxes:" 2)
        r=$(ratio "$pass" "$floor")
        # A pseudo-terminal takes the broadcast frame at once, so the pass can undercut
        # the floor by its bytes; the benchmark also gives the ratio to the floor without them.
        bare=$(nth $p "$n boxes:" 4)
        row "one sample pass, $n ten-point box(es)" "$(or_na "$pass" ms)" "≤ 1.03 × floor" \
            "protocol floor $(or_na "$floor" ms)" "$r (${bare:-n/a} without the broadcast's bytes)" \
            "$(verdict "${bare:-$r}" 1.03)"
    done
    share_row "CPU time of the 16-box pass" "$(nth $p "16 boxes:" 5)" "$(nth $p "16 boxes:" 1)" \
        ms "the pass" 5
fi

# --- one sample pass over TCP, and the journal's share --------------------------------
p=tcp_bench
if [ -n "${status[$p]:-}" ]; then
    pass=$(nth $p "16 boxes:" 1)
    floor=$(nth $p "16 boxes:" 2)
    r=$(ratio "$pass" "$floor")
    row "one sample pass over TCP (loopback), 16 ten-point boxes" "$(or_na "$pass" ms)" \
        "≤ 1.03 × floor" "protocol floor $(or_na "$floor" ms)" "$r" "$(verdict "$r" 1.03)"
    share_row "journal writes of the 16-box pass: CPU time" "$(nth $p "journal:" 2)" "$pass" \
        ms "the pass" 1
fi

# --- the window thread while the line is busy ------------------------------------------
p=window_latency_bench
if [ -n "${status[$p]:-}" ]; then
    for what in pass balance; do
        label="window latency during a 16-box $what:"
        limit_row "window thread: timer lateness during a 16-box $what, p99" \
            "$(nth $p "$label" 2)" ms 50
        limit_row "window thread: timer lateness during a 16-box $what, max" \
            "$(nth $p "$label" 3)" ms 200
    done
    pass=$(nth $p "window latency during a 16-box pass:" 4)
    floor=$(nth $p "window latency during a 16-box pass:" 5)
    r=$(ratio "$pass" "$floor")
    row "one sample pass from the window on the line thread, 16 boxes" "$(or_na "$pass" ms)" \
        "≤ 1.03 × floor" "protocol floor $(or_na "$floor" ms)" "$r" "$(verdict "$r" 1.03)"
fi

# --- curves ---------------------------------------------------------------------------
p=curves_bench
if [ -n "${status[$p]:-}" ]; then
    for row in "RebuildCurves, 16 boxes x 32767 samples|RebuildCurves, 4 curves, 16 × 32767|300" \
        "full redraw, 4 x 32767 points|full redraw, 4 × 32767 points with grid|50" \
        "draw button (rebuild, scale, redraw), 4 curves|draw button (rebuild, scale, redraw)|"; do
        IFS='|' read -r label figure limit <<<"$row"
        best=$(nth $p "$label" 1)
        mean=$(nth $p "$label" 2)
        measured="best $(or_na "$best" ms), mean $(or_na "$mean" ms)"
        if [ -n "$limit" ]; then
            row "$figure" "$measured" "< $limit ms" "the target" \
                "$(ratio "$best" "$limit") / $(ratio "$mean" "$limit")" "$(verdict "$mean" "$limit")"
        else
            row "$figure" "$measured" "—" "—" "—" "—"
        fi
    done
fi

# --- exports --------------------------------------------------------------------------
p=export_bench
if [ -n "${status[$p]:-}" ]; then
    cp=$(nth $p "cp of the test file" 1)
    # An export is flushed to disk before it replaces the old file: when the benchmark
    # times a flushed cp too, that is the like-for-like reference.
    cpsync=$(nth $p "cp of the test file, then flushed" 1)
    reference="cp $(or_na "$cp" s)"
    [ -z "$cpsync" ] || reference="cp + fdatasync $cpsync s (cp alone $(or_na "$cp" s))"
    for mode in strain stress; do
        t=$(nth $p "text export, all samples, $mode" 1)
        r=$(ratio "$t" "${cpsync:-$cp}")
        row "text export of 16 × 32767 samples, $mode" "$(or_na "$t" s)" "≤ 5 × cp" \
            "$reference" "$r" "$(verdict "$r" 5)"
    done
    # The varied test: a different note and different readings on every pass, measured
    # values with three decimals; the lines are made on the export's workers.
    for mode in strain stress "measured 0.000" rosettes; do
        t=$(nth $p "text export, varied, $mode" 1)
        r=$(ratio "$t" "${cpsync:-$cp}")
        row "text export of a varied 16 × 32767 test, $mode" "$(or_na "$t" s)" "≤ 2 × cp" \
            "$reference" "$r" "$(verdict "$r" 2)"
    done
    for mode in strain "measured 0.000"; do
        t=$(nth $p "text export, varied, $mode, one worker" 1)
        r=$(ratio "$t" "${cpsync:-$cp}")
        row "text export of a varied 16 × 32767 test, $mode, one worker" "$(or_na "$t" s)" "—" \
            "$reference" "$r" "—"
    done
    text=$(nth $p "text export, varied, strain" 1)
    for mode in strain stress measured rosettes "strain, one worker"; do
        t=$(nth $p "CSV export, varied, $mode" 1)
        r=$(ratio "$t" "$text")
        target="≤ 3 × text export" verdict=$(verdict "$r" 3)
        [[ "$mode" != *"one worker" ]] || target="—" verdict="—"
        row "CSV export of a varied 16 × 32767 test, $mode" "$(or_na "$t" s)" \
            "$target" "text export, strain, same test $(or_na "$text" s)" "$r" "$verdict"
    done
    for mode in strain measured; do
        limit_row "workbook export of a varied 16 × 32767 test, $mode" \
            "$(nth $p "workbook export, 16 x 32767 varied, $mode" 1)" s 5
        back=$(nth $p "workbook read-back, varied, $mode" 1)
        row "… of which the read-back of the workbook, $mode" "$(or_na "$back" s)" "—" "—" "—" "—"
    done
    floor=$(nth $p "workbook floor, libxlsxwriter alone" 1)
    cells=$(nth $p "workbook floor, of which writing the cells" 1)
    close=$(nth $p "workbook floor, of which the close" 1)
    row "libxlsxwriter alone, the same cells (writing $(or_na "$cells" s), close $(or_na "$close" s))" \
        "$(or_na "$floor" s)" "—" "—" "—" "—"
    for mode in strain rosettes; do
        limit_row "workbook export of 4 × 5000 samples, $mode" \
            "$(nth $p "workbook export, 4 x 5000, $mode" 1)" s 10
    done
    rss=$(peak_rss $p)
    row "peak resident memory, export benchmark" "$(or_na "$rss" MB)" "—" "—" "—" "—"
fi

# --- what could not be read -----------------------------------------------------------
echo
known="test_file_bench link_bench measure_bench tcp_bench window_latency_bench curves_bench export_bench"
for p in $known; do
    [ -n "${status[$p]:-}" ] || echo "- $p: missing (not in bench/CMakeLists.txt)"
done
for p in $programs; do
    [ "${status[$p]}" = ok ] || echo "- $p: ${status[$p]}; see $results/$p.err"
    if [[ " $known " != *" $p "* ]]; then
        echo "- $p: no table rows known yet; its output:"
        sed 's/^/      /' "$results/$p.txt"
    fi
done
echo "Raw outputs: $results/"
