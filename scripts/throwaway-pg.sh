# Sourced by the test and benchmark drivers (bash). throwaway_pg DIR PORT:
# when TEST_PG_DSN is not set, starts a throwaway PostgreSQL server in DIR
# on PORT and exports its TEST_PG_DSN; throwaway_pg_stop stops that server
# again (it leaves a server of the caller's TEST_PG_DSN alone). The caller
# sets its own trap, which calls throwaway_pg_stop.
throwaway_pg_started=""
throwaway_pg() {
  local here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  if [ -z "${TEST_PG_DSN:-}" ]; then
    TEST_PG_DSN=$("$here/pg-test-server" start "$1" "$2")
    export TEST_PG_DSN
    throwaway_pg_started="$1"
  fi
}
throwaway_pg_stop() {
  if [ -n "$throwaway_pg_started" ]; then
    "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/pg-test-server" stop "$throwaway_pg_started"
  fi
}
