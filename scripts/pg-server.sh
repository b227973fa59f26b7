#!/usr/bin/env bash
# A private PostgreSQL 15 server for the tests.
#
#   scripts/pg-server.sh start DIR   # prints the server's URI on stdout
#   scripts/pg-server.sh stop DIR
#   scripts/pg-server.sh uri DIR
#
# DIR holds the cluster (DIR/data), its log (DIR/server.log) and its Unix
# socket; the server listens on no TCP port. It runs as the calling user,
# or, when that is root (the server refuses root), as the system user
# korva-pg, created when missing. The superuser role is "korva", trusted on
# the socket only (the folder is private to the server's user); other roles
# log in with their passwords.
set -euo pipefail
cmd=${1:-}
dir=${2:-}
if [ -z "$cmd" ] || [ -z "$dir" ]; then
  echo "usage: $0 start|stop|uri DIR" >&2
  exit 2
fi
bin=$(ls -d /usr/lib/postgresql/15/bin 2>/dev/null || true)
if [ -z "$bin" ]; then
  echo "pg-server: PostgreSQL 15 is not installed (scripts/install-deps.sh)" >&2
  exit 1
fi
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
# As root the server runs as korva-pg, which must reach DIR. A DIR it cannot
# reach (a clone under root's private home folder, a private temporary
# folder) gives the cluster a folder of its own instead:
# /var/tmp/korva-pg/<digest of DIR>.
if [ "$(id -u)" -eq 0 ]; then
  if [ "$cmd" = start ] && ! getent passwd korva-pg >/dev/null; then
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin korva-pg
  fi
  if getent passwd korva-pg >/dev/null && ! runuser -u korva-pg -- test -x "$dir"; then
    dir=/var/tmp/korva-pg/$(printf '%s' "$dir" | sha256sum | cut -c1-16)
    mkdir -p "$dir"
  fi
fi
uri="postgresql:///postgres?host=$dir&user=korva"

as_server() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u korva-pg -- "$@"
  else
    "$@"
  fi
}

start() {
  if [ "$(id -u)" -eq 0 ]; then
    chown korva-pg "$dir"
  fi
  chmod 0700 "$dir"
  if [ ! -f "$dir/data/PG_VERSION" ]; then
    rm -rf "$dir/data"
    as_server "$bin/initdb" -D "$dir/data" -U korva --auth=trust --encoding=UTF8 \
      --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || {
      cat "$dir/initdb.log" >&2
      exit 1
    }
  fi
  # korva is trusted on the socket; any other role logs in with its
  # password (the tests of a refused login make one).
  printf 'local all korva trust\nlocal all all scram-sha-256\n' >"$dir/pg_hba.conf.new"
  chmod 0644 "$dir/pg_hba.conf.new"
  as_server cp "$dir/pg_hba.conf.new" "$dir/data/pg_hba.conf"
  rm -f "$dir/pg_hba.conf.new"
  if as_server "$bin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
    as_server "$bin/pg_ctl" -D "$dir/data" reload >/dev/null
    echo "$uri"
    return
  fi
  # Test data only: durability is not wanted, speed is.
  as_server "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off \
-c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    start >/dev/null || {
    tail -n 20 "$dir/server.log" >&2
    exit 1
  }
  echo "$uri"
}

stop() {
  [ -f "$dir/data/PG_VERSION" ] || return 0
  as_server "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
}

case "$cmd" in
  start) start ;;
  stop) stop ;;
  uri) echo "$uri" ;;
  *)
    echo "usage: $0 start|stop|uri DIR" >&2
    exit 2
    ;;
esac
