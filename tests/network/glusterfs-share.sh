#!/usr/bin/env bash
# A real network share for the tests: one GlusterFS server on this machine, two volumes on
# temporary bricks, each mounted twice with FUSE, so that two mounts stand for two classroom
# computers with their own client caches.
#
#   glusterfs-share.sh start STATE   starts everything; STATE/env names the four mounts, or
#                                    STATE/skip says why the network tests cannot run here
#   glusterfs-share.sh stop STATE    unmounts, stops and deletes the volumes, ends the
#                                    processes it started (by process id) and removes the files
#
# Volumes: "caching" is GlusterFS as installed; "coherent" has the client caches off
# (performance.* off, mounted with direct I/O and no attribute or entry timeouts).
# The server listens on 127.0.0.2 with a working folder of its own, so it never touches a
# GlusterFS server or volumes already on the machine; when one is running it refuses.
# A start that finds the state of an earlier run (a test run killed midway) stops that first.
set -uo pipefail

action=${1:-}
state=${2:-}
[[ -n $action && -n $state ]] || { echo "usage: $0 start|stop STATE" >&2; exit 2; }
state=$(realpath -m "$state")
host=127.0.0.2
volumes=(caching coherent)
coherent_off=(stat-prefetch write-behind quick-read io-cache read-ahead open-behind readdir-ahead)

# Ends a process we started, but only while it is still ours (its command line names our
# folder): a process id may have been reused since.
end_process() {
  local pid=$1 dir=$2
  [[ $pid =~ ^[0-9]+$ ]] || return 0
  [[ -r /proc/$pid/cmdline ]] || return 0
  tr '\0' ' ' </proc/"$pid"/cmdline | grep -qF -- "$dir" || return 0
  kill "$pid" 2>/dev/null
  for _ in $(seq 50); do [[ -e /proc/$pid ]] || return 0; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
}

stop() {
  [[ -f $state/dir ]] || { rm -rf "$state"; return 0; }
  local dir
  dir=$(cat "$state/dir")
  local cli=(gluster --glusterd-sock="$dir/run/glusterd.socket" --mode=script)
  # Mounts first, so no test process is left waiting on a server that goes away.
  for m in "$dir"/mnt/*/*; do
    [[ -d $m ]] || continue
    if grep -qF " $m fuse" /proc/mounts; then umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null; fi
  done
  for pid in $(cat "$state/clients" 2>/dev/null); do end_process "$pid" "$dir"; done
  if [[ -S $dir/run/glusterd.socket ]]; then
    for vol in $(cat "$state/volumes" 2>/dev/null); do
      timeout 30 "${cli[@]}" volume stop "$vol" force >/dev/null 2>&1
      timeout 30 "${cli[@]}" volume delete "$vol" >/dev/null 2>&1
    done
  fi
  # Brick processes that a failed stop left behind.
  for pidfile in "$dir"/run/vols/*/*.pid; do
    [[ -f $pidfile ]] && end_process "$(cat "$pidfile")" "$dir"
  done
  end_process "$(cat "$state/glusterd" 2>/dev/null)" "$dir"
  # The brick logs the server writes under the system's log folder are named after the brick.
  for vol in "${volumes[@]}"; do
    rm -f "/var/log/glusterfs/bricks/$(echo "${dir#/}/brick/$vol" | tr / -).log"
  done
  rm -rf "$dir" "$state"
}

skip() {
  echo "$1" >"$state/skip"
  echo "network share: $1"
  exit 0
}

# A server that cannot run fails the run where the network tests must run (CI) and skips
# them elsewhere.
cannot_run() {
  local why="$1 (see $state/log)"
  if [[ ${CI:-} == true ]]; then
    echo "network share: $why" >&2
    exit 1
  fi
  skip "$why"
}

start() {
  [[ -e $state ]] && stop
  mkdir -p "$state"
  [[ -c /dev/fuse ]] || skip "/dev/fuse がありません: FUSE cannot mount here"
  for tool in glusterd gluster glusterfs; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh installs it)"
  done
  [[ $(id -u) -eq 0 ]] || skip "the GlusterFS server needs root"
  if ss -Hltn 2>/dev/null | awk '{print $4}' | grep -qE '(^|:)24007$'; then
    skip "another GlusterFS server is running on this machine (port 24007); left alone"
  fi

  local dir
  dir=$(mktemp -d /tmp/tavelo-share.XXXXXX)
  echo "$dir" >"$state/dir"
  trap 'stop; exit 1' ERR INT TERM
  mkdir -p "$dir"/{work,run,log,brick}
  cat >"$dir/glusterd.vol" <<VOL
volume management
    type mgmt/glusterd
    option working-directory $dir/work
    option run-directory $dir/run
    option glusterd-sockfile $dir/run/glusterd.socket
    option transport-type socket
    option transport.socket.bind-address $host
    option transport.socket.listen-port 24007
    option ping-timeout 0
    option event-threads 1
    option base-port 49700
    option max-port 49799
end-volume
VOL
  glusterd -N -f "$dir/glusterd.vol" -l "$dir/log/glusterd.log" >>"$state/log" 2>&1 &
  echo $! >"$state/glusterd"
  for _ in $(seq 100); do [[ -S $dir/run/glusterd.socket ]] && break; sleep 0.1; done
  [[ -S $dir/run/glusterd.socket ]] || { trap - ERR; stop_keep_skip "the GlusterFS server did not start"; }
  local cli=(gluster --glusterd-sock="$dir/run/glusterd.socket" --mode=script)
  local tag
  tag=$(basename "$dir" | tr -cd 'A-Za-z0-9' | tail -c 6)
  : >"$state/clients"
  : >"$state/env"
  for kind in "${volumes[@]}"; do
    local vol="tavelo-test-$tag-$kind"
    # A brick on the root file system needs "force".
    "${cli[@]}" volume create "$vol" "$host:$dir/brick/$kind" force >>"$state/log" 2>&1
    echo "$vol" >>"$state/volumes"
    if [[ $kind == coherent ]]; then
      for option in "${coherent_off[@]}"; do
        "${cli[@]}" volume set "$vol" "performance.$option" off >>"$state/log" 2>&1
      done
    fi
    "${cli[@]}" volume start "$vol" >>"$state/log" 2>&1
    # The brick holds what the server has: the tests' judge of what the clients wrote.
    echo "${kind}_brick=$dir/brick/$kind" >>"$state/env"
    for side in a b; do
      local mount="$dir/mnt/$kind/$side"
      mkdir -p "$mount"
      local options=()
      [[ $kind == coherent ]] && options=(--direct-io-mode=enable --attribute-timeout=0 --entry-timeout=0)
      glusterfs -N --volfile-server="$host" --volfile-id="$vol" "${options[@]}" \
        --log-file="$dir/log/$kind-$side.log" "$mount" >>"$state/log" 2>&1 &
      echo $! >>"$state/clients"
      local up=
      for _ in $(seq 100); do
        if grep -qF " $mount fuse" /proc/mounts && [[ -d $mount/. ]]; then up=1; break; fi
        sleep 0.1
      done
      [[ -n $up ]] || { trap - ERR; stop_keep_skip "the GlusterFS volume $vol did not mount"; }
      echo "${kind}_${side}=$mount" >>"$state/env"
    done
  done
  trap - ERR INT TERM
  echo "network share: ${volumes[*]} mounted twice each under $dir/mnt"
}

# Tears down what was started and then skips (or fails under CI) with the reason.
stop_keep_skip() {
  local why=$1
  cp "$state/log" /tmp/tavelo-share-failed.log 2>/dev/null
  stop
  mkdir -p "$state"
  mv /tmp/tavelo-share-failed.log "$state/log" 2>/dev/null
  cannot_run "$why"
}

case $action in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop STATE" >&2; exit 2 ;;
esac
