# Sourced by test.sh: starts a throwaway PostgreSQL 15 cluster on 127.0.0.1 for the database
# tests and stops it again. Nothing system-wide changes: the cluster lives in a private temporary
# folder, and the ODBC driver list the tests use is our own (ODBCSYSINI).
#
# Exports for the tests:
#   QOR_TEST_DB_CONN  ODBC connection string of the test database (schema dbo exists)
#   QOR_TEST_SCRATCH_DB_CONN  the same for a second, empty database owned by the test login, on
#                     which schema tests apply and upgrade the shipped schema from nothing (the
#                     login cannot create databases itself)
#   ODBCSYSINI        folder of the driver list that names "PostgreSQL Unicode"
# The test login may create roles, so that log-in tests can make operators of their own.

QOR_PG_BIN=${QOR_PG_BIN:-/usr/lib/postgresql/15/bin}
QOR_PG_DIR=""

qor_as_postgres() {
  if [ "$(id -u)" = 0 ]; then (cd / && runuser -u postgres -- "$@"); else "$@"; fi
}

start_test_servers() {
  if [ ! -x "$QOR_PG_BIN/initdb" ]; then
    # Under CI a missing server would turn every database test into a skip, so it fails the run.
    if [ -n "${CI:-}" ]; then
      echo "test-servers: PostgreSQL 15 is not installed ($QOR_PG_BIN/initdb)" >&2
      return 1
    fi
    echo "test-servers: PostgreSQL 15 is not installed; database tests will not run" >&2
    return 0
  fi
  QOR_PG_DIR=$(mktemp -d /tmp/qor-pg.XXXXXX)
  chmod 0755 "$QOR_PG_DIR"
  mkdir -p "$QOR_PG_DIR/sock"
  [ "$(id -u)" = 0 ] && chown -R postgres:postgres "$QOR_PG_DIR"

  local pass user=qor_test db=qor_test scratch=qor_scratch port tries
  pass=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
  qor_as_postgres "$QOR_PG_BIN/initdb" -D "$QOR_PG_DIR/data" -U postgres -E UTF8 \
    --locale=C.UTF-8 --auth-local=trust --auth-host=scram-sha-256 --no-sync >/dev/null

  for tries in 1 2 3 4 5; do
    port=$((20000 + RANDOM % 30000))
    if qor_as_postgres "$QOR_PG_BIN/pg_ctl" -D "$QOR_PG_DIR/data" -l "$QOR_PG_DIR/server.log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -p $port -k $QOR_PG_DIR/sock -c fsync=off -c full_page_writes=off" \
        start >/dev/null; then
      break
    fi
    port=""
  done
  if [ -z "$port" ]; then
    echo "test-servers: PostgreSQL did not start; see $QOR_PG_DIR/server.log" >&2
    return 1
  fi

  qor_as_postgres "$QOR_PG_BIN/psql" -h "$QOR_PG_DIR/sock" -p "$port" -U postgres -d postgres \
    -q -v ON_ERROR_STOP=1 -v user="$user" -v pass="$pass" -v db="$db" -v scratch="$scratch" <<'SQL'
CREATE ROLE :"user" LOGIN CREATEROLE PASSWORD :'pass';
CREATE DATABASE :"db" OWNER :"user" ENCODING 'UTF8' TEMPLATE template0;
CREATE DATABASE :"scratch" OWNER :"user" ENCODING 'UTF8' TEMPLATE template0;
SQL
  local each
  for each in "$db" "$scratch"; do
    qor_as_postgres "$QOR_PG_BIN/psql" -h "$QOR_PG_DIR/sock" -p "$port" -U postgres -d "$each" \
      -q -v ON_ERROR_STOP=1 -v user="$user" <<'SQL'
CREATE SCHEMA dbo AUTHORIZATION :"user";
SQL
  done
  qor_as_postgres "$QOR_PG_BIN/psql" -h "$QOR_PG_DIR/sock" -p "$port" -U postgres -d "$db" \
    -q -v ON_ERROR_STOP=1 -v user="$user" <<'SQL'
ALTER ROLE :"user" SET search_path = dbo, public;
SQL

  local driver
  driver=$(find /usr/lib -name psqlodbcw.so 2>/dev/null | head -n 1)
  if [ -z "$driver" ]; then
    echo "test-servers: the PostgreSQL ODBC driver (psqlodbcw.so) is not installed" >&2
    stop_test_servers
    return 1
  fi
  mkdir -p "$QOR_PG_DIR/odbc"
  cat > "$QOR_PG_DIR/odbc/odbcinst.ini" <<INI
[PostgreSQL Unicode]
Description=PostgreSQL ODBC driver (Unicode)
Driver=$driver
CommLog=0
Debug=0
INI
  : > "$QOR_PG_DIR/odbc/odbc.ini"
  export ODBCSYSINI="$QOR_PG_DIR/odbc"
  export QOR_TEST_DB_CONN="Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=$port;Database=$db;Uid=$user;Pwd=$pass;"
  export QOR_TEST_SCRATCH_DB_CONN="Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=$port;Database=$scratch;Uid=$user;Pwd=$pass;"
  echo "test-servers: PostgreSQL 15 on 127.0.0.1:$port"
}

stop_test_servers() {
  [ -n "$QOR_PG_DIR" ] || return 0
  if [ -f "$QOR_PG_DIR/data/postmaster.pid" ]; then
    qor_as_postgres "$QOR_PG_BIN/pg_ctl" -D "$QOR_PG_DIR/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$QOR_PG_DIR"
  QOR_PG_DIR=""
}
