#!/usr/bin/env bash
# A PostgreSQL server of the tests' own, for the workshop's log:
#   postgres-test-server.sh start DIR   makes a cluster in DIR (which must not
#       exist yet), starts it on a free port of the loopback with password
#       authentication, and prints the variables that the tests read:
#         VASKOR_TEST_POSTGRES=postgresql://vaskor_test@127.0.0.1:PORT
#         PGPASSFILE=DIR/pgpass
#   postgres-test-server.sh stop DIR    stops it and removes DIR.
# The server refuses to run as root: run as root, the cluster belongs to the
# unprivileged user nobody.
set -euo pipefail

usage() {
  echo "usage: $0 start|stop DIR" >&2
  exit 2
}
[ $# -eq 2 ] || usage
action=$1
dir=$2

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "$0: no PostgreSQL server is installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

# as_owner CMD...: runs CMD as the cluster's owner.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
  else
    "$@"
  fi
}

port_in_use() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

start() {
  if [ -e "$dir" ]; then
    echo "$0: $dir is there already" >&2
    exit 1
  fi
  # Only the owner of data/ passes through DIR; the rest of DIR is the caller's.
  mkdir -m 0711 "$dir"
  mkdir -m 0700 "$dir/data"
  local password
  password=$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')
  (umask 077 && printf '%s\n' "$password" >"$dir/server-password")
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$dir/data" "$dir/server-password"
  fi
  as_owner "$bindir/initdb" -D "$dir/data" -U vaskor_test --pwfile="$dir/server-password" \
    --auth=scram-sha-256 -E UTF8 --locale=C --no-sync >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
  rm -f "$dir/server-password"
  local port started=no
  for _ in 1 2 3 4 5 6 7 8; do
    port=$((20000 + RANDOM % 40000))
    port_in_use "$port" && continue
    # Durability is not what these tests are about: no waits for the disk.
    if as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/data/server.log" -w -t 60 -o \
      "-p $port -c listen_addresses=127.0.0.1 -c unix_socket_directories= -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
      start >/dev/null 2>&1; then
      started=yes
      break
    fi
  done
  if [ "$started" != yes ]; then
    echo "$0: the server did not start:" >&2
    tail -n 20 "$dir/data/server.log" >&2 || true
    exit 1
  fi
  printf '127.0.0.1:%s:*:vaskor_test:%s\n' "$port" "$password" >"$dir/pgpass"
  chmod 0600 "$dir/pgpass"
  echo "VASKOR_TEST_POSTGRES=postgresql://vaskor_test@127.0.0.1:$port"
  echo "PGPASSFILE=$dir/pgpass"
}

stop() {
  [ -d "$dir" ] || return 0
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}

case $action in
  start) start ;;
  stop) stop ;;
  *) usage ;;
esac
