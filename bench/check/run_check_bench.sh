#!/usr/bin/env bash
# run_check_bench.sh LAUNCHER BENCH [shape ...]: starts the test server when it
# is not running, then runs the check benchmark on a virtual X display with a
# window manager (so a minimised window is really unmapped), through the test
# launcher that gives it a fresh home and the server's address. One process
# per mailbox shape and way (plain or TLS, shown or minimised), so that one
# mailbox's memory does not weigh on the next and each run's first round is
# the account's first check; each with a display and a window manager of its
# own, waited for until they answer. With no shape, all; a shape followed by
# a way ("1000x10KB/tls/shown") runs that way alone.
#
# The bench runs on cores of its own (BENCH_CPUS, by default the last two),
# everything else this script starts (the server when it starts it, the
# display, the window manager, the delay proxies) on the others
# (SERVER_CPUS); the bench prints the cores and the load beside its figures.
# The shapes ending in -rttN talk to the server through a proxy that holds
# the bytes N ms a round trip (delay_proxy, beside BENCH), plain POP3 only;
# "waiting" is the window painting a check's progress with no server.
set -eu
launcher=$1 bench=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
cpus=$(nproc)
pinned=false
if command -v taskset >/dev/null && [ "$cpus" -ge 4 ]; then
  pinned=true
  bench_cpus=${BENCH_CPUS:-$((cpus - 2))-$((cpus - 1))}
  server_cpus=${SERVER_CPUS:-0-$((cpus - 3))}
  # Whatever this script starts from here on inherits the server's cores.
  taskset -cp "$server_cpus" $$ >/dev/null
fi
on_bench_cpus() { if $pinned; then taskset -c "$bench_cpus" "$@"; else "$@"; fi; }

# The server's daemons must not hold this script's output open.
"$launcher" bash -c '"$VELTRANE_SOURCE_DIR/tests/fixtures/pop3d/pop3d.sh" start "$POP3D_BASE"' \
  >/dev/null 2>&1 </dev/null
shapes=("$@")
[ ${#shapes[@]} -gt 0 ] || shapes=(100x10KB 1000x10KB 10000x10KB 1x20MB 300x10KB-rtt20 300x10KB-rtt50 50x2KB 50x2MB waiting)

dir=$(mktemp -d)
pids=()
proxies=()
# stop PID...: ends the processes and waits for them; a server may have
# ended with the display already. (wait with no process would wait for all.)
stop() {
  [ $# -gt 0 ] || return 0
  kill "$@" 2>/dev/null || true
  wait "$@" 2>/dev/null || true
}
stop_desktop() {
  stop "${pids[@]}"
  pids=()
}
trap 'stop_desktop; stop "${proxies[@]}"; rm -rf "$dir"' EXIT
. "$here/../../tests/support/virtual_desktop.sh"

# One proxy per round trip the shapes ask for, each telling its port.
CHECK_BENCH_PROXIES=
server_port=$("$launcher" bash -c 'echo "$POP3D_PORT"')
for shape in "${shapes[@]}"; do
  shape=${shape%%/*}
  case $shape in *-rtt*) ;; *) continue ;; esac
  ms=${shape##*-rtt}
  case " $CHECK_BENCH_PROXIES " in *" $ms:"*) continue ;; esac
  "$(dirname "$bench")/delay_proxy" "$server_port" "$ms" >"$dir/proxy-$ms" </dev/null &
  proxies+=("$!")
  deadline=$((SECONDS + 30))
  until [ -s "$dir/proxy-$ms" ] || ((SECONDS >= deadline)); do sleep 0.1; done
  [ -s "$dir/proxy-$ms" ] || { echo "the delay proxy for $ms ms did not start" >&2; exit 1; }
  CHECK_BENCH_PROXIES+=" $ms:$(head -1 "$dir/proxy-$ms")"
done
export CHECK_BENCH_PROXIES

for shape in "${shapes[@]}"; do
  ways=(plain/shown plain/minimised tls/shown tls/minimised)
  case $shape in *-rtt*) ways=(plain/shown plain/minimised) ;; waiting) ways=(shown) ;; esac
  case $shape in */*) ways=("${shape#*/}") shape=${shape%%/*} ;; esac
  for way in "${ways[@]}"; do
    start_virtual_display "$dir" 1280x1024
    start_window_manager "$dir"
    QT_QPA_PLATFORM=xcb on_bench_cpus "$launcher" "$bench" "--benchmark_filter=/$shape/$way"
    stop_desktop
  done
done
