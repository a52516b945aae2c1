#!/usr/bin/env bash
# Starts or stops a private Firebird 3 server on the loopback address for the
# tests. Everything the server uses lives in its own folder: its firebird.conf
# names its own security database (a copy of the installed one), its lock and
# temporary folders are its own and it listens on a port of its own, so the
# machine's engine is neither read nor written and two test runs never meet.
#
#   firebird-server.sh start|stop|finish [DIR]
#   firebird-server.sh run DIR COMMAND [ARG...]
#
# start   writes the private root folder, sets the SYSDBA password on the copy
#         with the embedded engine, starts the server and waits for its port.
# stop    stops the server by its PID; the folder keeps its port, so a later
#         start (a restart within a test) listens where the clients expect it.
# finish  stops the server and gives its port back.
# run     runs COMMAND with FB_TEST_PORT set to the folder's port.
#
# DIR (default: $TMPDIR/vendiro-firebird-server) holds the server's own root
# folder (configuration, security database, lock and temporary folders), its
# output, its log, its PID file and its port. The port is FB_TEST_PORT when set;
# otherwise the one the folder already holds; otherwise 3050 when free (the
# standard port, which some start-up cases need) and else the first free one
# of 3051-3099. Runs claim their ports under /tmp/vendiro-firebird-ports so
# two runs starting together never pick the same one.
# The server's log is DIR/firebird.log. The package builds the log's folder
# into the engine (/var/log/firebird on Debian) and lets no setting move it,
# except FIREBIRD_BOOT_BUILD, which puts every folder of the engine under its
# root folder: the private root has the engine's files linked in and its log
# names pointing at DIR/firebird.log, so the log outlives a restart's new
# root. That mode also lifts the access lists (ExternalFileAccess and the
# like), which a server that only serves the tests' own copies does not need.
# FB_TEST_PASSWORD (SYSDBA, default "brintoval") changes the password,
# FB_TEST_SERVER_MODE (default Super) the server mode, FB_ENGINE_DIR the
# installed engine's folder.
set -euo pipefail

usage() {
  echo "usage: $0 start|stop|finish [DIR] | run DIR COMMAND [ARG...]" >&2
  exit 2
}
action=${1:-}
case $action in
start | stop | finish) ;;
run) [ $# -ge 3 ] || usage ;;
*) usage ;;
esac
dir=${2:-${TMPDIR:-/tmp}/vendiro-firebird-server}
port=
password=${FB_TEST_PASSWORD:-brintoval}
engine=${FB_ENGINE_DIR:-}
if [ -z "$engine" ]; then
  for candidate in /usr/lib/x86_64-linux-gnu/firebird/3.0 /usr/lib/aarch64-linux-gnu/firebird/3.0 /usr/lib/firebird/3.0; do
    if [ -d "$candidate/plugins" ]; then
      engine=$candidate
      break
    fi
  done
fi
server_bin=${FB_SERVER_BIN:-/usr/sbin/firebird}
system_security=${FB_SECURITY_DB:-/var/lib/firebird/3.0/system/security3.fdb}
start_wait_seconds=${FB_START_WAIT:-20}

fail() {
  echo "firebird-server: $*" >&2
  exit 1
}

mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
root=$dir/firebird-root
pid_file=$dir/firebird.pid
log_file=$dir/server.out
engine_log=$dir/firebird.log
port_file=$dir/port
claims=/tmp/vendiro-firebird-ports

# True when PID names a live firebird process (not a zombie, not a reused PID).
is_server() {
  local pid=$1 state
  [ -n "$pid" ] && [ -r "/proc/$pid/stat" ] || return 1
  state=$(sed -E 's/^[0-9]+ \(.*\) ([A-Za-z]) .*/\1/' "/proc/$pid/stat" 2>/dev/null) || return 1
  [ "$state" != Z ] && [ "$state" != X ] || return 1
  [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$(basename "$server_bin")" ]
}

# Waits up to TENTHS tenths of a second for PID to end.
wait_gone() {
  local pid=$1 tries=$2
  while is_server "$pid" && [ "$tries" -gt 0 ]; do
    sleep 0.1
    tries=$((tries - 1))
  done
}

port_open() {
  (exec 3<>"/dev/tcp/127.0.0.1/${1:-$port}") 2>/dev/null
}

# True when another folder's run holds PORT (its folder still records it).
claimed_elsewhere() {
  local owner
  owner=$(cat "$claims/$1" 2>/dev/null) || return 1
  [ "$owner" != "$dir" ] && [ "$(cat "$owner/port" 2>/dev/null)" = "$1" ]
}

# Sets `port`: FB_TEST_PORT, else the folder's own, else a free unclaimed one,
# claimed under a lock so that two runs starting together differ.
choose_port() {
  if [ -n "${FB_TEST_PORT:-}" ]; then
    port=$FB_TEST_PORT
  elif [ -s "$port_file" ]; then
    port=$(cat "$port_file")
  else
    mkdir -p "$claims"
    exec 9>>"$claims/lock"
    flock -w 30 9 || fail "cannot lock $claims/lock"
    local candidate
    for candidate in $(seq 3050 3099); do
      if ! claimed_elsewhere "$candidate" && ! port_open "$candidate"; then
        port=$candidate
        break
      fi
    done
    [ -n "$port" ] || { exec 9>&-; fail "no free port in 3050-3099"; }
    echo "$dir" >"$claims/$port"
    echo "$port" >"$port_file"
    exec 9>&-
    return 0
  fi
  echo "$port" >"$port_file"
}

# Gives the folder's port back.
release_port() {
  local held
  held=$(cat "$port_file" 2>/dev/null) || return 0
  rm -f "$port_file"
  if [ "$(cat "$claims/$held" 2>/dev/null)" = "$dir" ]; then
    rm -f "$claims/$held"
  fi
}

# Runs a command of the engine on the private root: its configuration,
# locks, temporary files and log.
private() {
  FIREBIRD=$root FIREBIRD_LOCK=$root/lock FIREBIRD_TMP=$root/tmp FIREBIRD_BOOT_BUILD=1 "$@"
}

# Runs isql-fb on the private configuration (embedded engine).
private_isql() {
  private isql-fb -q -user SYSDBA "$@"
}

sql_literal() {
  printf "'%s'" "${1//\'/\'\'}"
}

write_config() {
  rm -rf "$root"
  mkdir -p "$root/lock" "$root/tmp" "$root/data"
  for entry in plugins intl lib firebird.msg; do
    if [ -z "$engine" ] || [ ! -e "$engine/$entry" ]; then
      fail "no engine file $engine/$entry (firebird3.0-server-core installed? FB_ENGINE_DIR?)"
    fi
  done
  ln -s "$engine/lib" "$engine/firebird.msg" "$root/"
  # The engine takes a module's entry point only from the file it opened by
  # that name, not through a symbolic link: the modules are linked hard (the
  # same file), or copied where the folder is on another file system.
  local folder module
  for folder in plugins intl; do
    mkdir "$root/$folder"
    for module in "$engine/$folder"/*; do
      case $module in
      *.so) ln "$module" "$root/$folder/" 2>/dev/null || cp "$module" "$root/$folder/" ;;
      *) ln -s "$module" "$root/$folder/" ;;
      esac
    done
  done
  # The log's name is built in too: firebird.log, or firebird3.0.log on Debian.
  touch "$engine_log"
  for name in firebird.log firebird3.0.log; do
    ln -s "$engine_log" "$root/$name"
  done
  cp "$system_security" "$root/security3.fdb" ||
    fail "cannot copy $system_security (firebird3.0-server installed? running as root?)"
  chmod 600 "$root/security3.fdb"
  # WireCrypt = Enabled: clients on the default configuration (Enabled) and
  # older ones without encryption both attach. The loopback address is bound
  # in its IPv6 form: the server sets dual-stack on its socket, and on a plain
  # IPv4 one that fails into the system's Firebird log at every start.
  cat >"$root/firebird.conf" <<EOF
ServerMode = ${FB_TEST_SERVER_MODE:-Super}
RemoteBindAddress = ::ffff:127.0.0.1
RemoteServicePort = $port
AuthServer = Srp
AuthClient = Srp
UserManager = Srp
WireCrypt = Enabled
TempDirectories = $root/tmp
Providers = Engine12
SecurityDatabase = $root/security3.fdb
EOF
  cat >"$root/databases.conf" <<EOF
security.db = $root/security3.fdb
EOF
}

set_password() {
  local out
  # Embedded on the private copy, before the server holds it.
  out=$(private_isql "$root/security3.fdb" 2>&1 <<EOF
create or alter user SYSDBA password $(sql_literal "$password") using plugin Srp;
commit;
EOF
  ) || fail "cannot set the SYSDBA password: $out"
  if [ -n "$out" ]; then
    fail "cannot set the SYSDBA password: $out"
  fi
}

# Attaches through the server as a client on the default configuration would.
check_remote_attach() {
  local probe=$root/data/probe.fdb out
  rm -f "$probe"
  out=$(env -u FIREBIRD -u FIREBIRD_LOCK -u FIREBIRD_TMP isql-fb -q 2>&1 <<EOF
create database '127.0.0.1/$port:$probe' user 'SYSDBA' password $(sql_literal "$password");
select 'remote-ok' from rdb\$database;
drop database;
EOF
  ) || true
  case $out in
  *remote-ok*) ;;
  *)
    stop >/dev/null
    fail "the server started but a remote attach as SYSDBA failed: $out"
    ;;
  esac
}

start() {
  command -v isql-fb >/dev/null || fail "isql-fb not found (firebird3.0-utils)"
  [ -x "$server_bin" ] || fail "$server_bin not found (firebird3.0-server)"
  if [ -f "$pid_file" ] && is_server "$(cat "$pid_file")"; then
    fail "a server from $dir is already running (PID $(cat "$pid_file"))"
  fi
  rm -f "$pid_file"
  choose_port
  if port_open; then
    fail "127.0.0.1:$port is already taken; set FB_TEST_PORT to a free port or run $0 finish $dir"
  fi

  write_config
  set_password

  # Backgrounded itself, not through a function or env, so that $! is the server.
  FIREBIRD=$root FIREBIRD_LOCK=$root/lock FIREBIRD_TMP=$root/tmp FIREBIRD_BOOT_BUILD=1 \
    "$server_bin" </dev/null >"$log_file" 2>&1 &
  local pid=$!
  echo "$pid" >"$pid_file"

  local tries=$((start_wait_seconds * 10))
  until port_open; do
    if ! is_server "$pid"; then
      rm -f "$pid_file"
      fail "the server ended at start-up: $(cat "$log_file" 2>/dev/null) (see also $engine_log)"
    fi
    tries=$((tries - 1))
    if [ "$tries" -le 0 ]; then
      kill -KILL "$pid" 2>/dev/null || true
      wait_gone "$pid" 50
      rm -f "$pid_file"
      fail "the server did not listen on 127.0.0.1:$port within ${start_wait_seconds}s: $(cat "$log_file" 2>/dev/null)"
    fi
    sleep 0.1
  done
  check_remote_attach
  echo "firebird-server: listening on 127.0.0.1:$port (PID $pid, folder $dir)"
}

stop() {
  if [ ! -f "$pid_file" ]; then
    echo "firebird-server: no server from $dir"
    return 0
  fi
  local pid how=TERM
  pid=$(cat "$pid_file")
  if is_server "$pid"; then
    kill -TERM "$pid" 2>/dev/null || true
    wait_gone "$pid" 30
    # Now and then the server takes SIGTERM and keeps waiting on its listening
    # socket; its databases are the tests' throw-away copies, so end it hard.
    if is_server "$pid"; then
      how=KILL
      kill -KILL "$pid" 2>/dev/null || true
      wait_gone "$pid" 100
      is_server "$pid" && fail "PID $pid did not end"
    fi
  fi
  rm -f "$pid_file"
  echo "firebird-server: stopped (PID $pid, $how)"
}

finish() {
  stop
  release_port
}

run() {
  [ -s "$port_file" ] || fail "no server port recorded in $dir (start it first)"
  shift 2
  FB_TEST_PORT=$(cat "$port_file") exec "$@"
}

"$action" "$@"
