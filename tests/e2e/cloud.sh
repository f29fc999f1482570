# Sourced by the end-to-end drivers beside it (first-run, two-devices): a throw-away corvanta-cloud
# and the way the application's test programs are started against it.
#
# e2e_start_cloud NAME SERVER EMAIL PASSWORD
#   Makes the work folder ($e2e_work: CORVANTA_E2E_WORK, or a new folder under $TMPDIR), adds the
#   user to a new server data folder there and starts the server on a free port; sets $e2e_url and
#   exports CORVANTA_E2E_ANON_KEY, CORVANTA_E2E_EMAIL and CORVANTA_E2E_PASSWORD. The server is
#   stopped when the driver exits; a work folder made here is removed then if the driver passed.
# e2e_start PROGRAM ARGUMENTS...
#   Starts one phase of a test program: offscreen when QT_QPA_PLATFORM says so (CTest), else under
#   xvfb-run (a developer's terminal, a picture with a real X server's fonts); on a private session
#   bus when CORVANTA_E2E_SESSION_CONF names its configuration, so that no phase reaches the
#   desktop's own bus or keyring.

e2e_name=""
e2e_work=""
e2e_made_work=""
e2e_server_pid=""
e2e_url=""

e2e_stop() {
  local status=$?
  if [ -n "$e2e_server_pid" ]; then
    kill "$e2e_server_pid" 2>/dev/null || true
    wait "$e2e_server_pid" 2>/dev/null || true
  fi
  if [ -n "$e2e_made_work" ]; then
    if [ "$status" -eq 0 ]; then
      rm -rf "$e2e_work"
    else
      echo "$e2e_name: its server's and devices' folders and logs are kept in $e2e_work"
    fi
  fi
  exit "$status"
}

e2e_start_cloud() {
  e2e_name="$1"
  local server="$2" email="$3" password="$4"
  if [ -n "${CORVANTA_E2E_WORK:-}" ]; then
    e2e_work="$CORVANTA_E2E_WORK"
    mkdir -p "$e2e_work"
  else
    e2e_work="$(mktemp -d "${TMPDIR:-/tmp}/corvanta-$e2e_name.XXXXXX")"
    e2e_made_work=1
  fi
  trap e2e_stop EXIT
  rm -rf "$e2e_work/cloud"
  mkdir -p "$e2e_work/cloud"
  printf '%s\n' "$password" | "$server" --data "$e2e_work/cloud" --add-user "$email" >/dev/null
  # The log is there before the server starts, for the loop below to read.
  : >"$e2e_work/cloud.log"
  "$server" --data "$e2e_work/cloud" --port 0 >>"$e2e_work/cloud.log" 2>&1 &
  e2e_server_pid=$!
  local _
  for _ in $(seq 1 150); do
    e2e_url="$(sed -n 's/.*listening on \(http:\/\/[^ ]*\).*/\1/p' "$e2e_work/cloud.log" | head -n 1)"
    [ -n "$e2e_url" ] && break
    kill -0 "$e2e_server_pid" 2>/dev/null || { echo "$e2e_name: the cloud server did not start:"; cat "$e2e_work/cloud.log"; exit 1; }
    sleep 0.1
  done
  [ -n "$e2e_url" ] || { echo "$e2e_name: the cloud server did not say where it listens"; exit 1; }
  echo "$e2e_name: cloud server on $e2e_url (data in $e2e_work/cloud)"
  CORVANTA_E2E_ANON_KEY="$(cat "$e2e_work/cloud/anon.key")"
  export CORVANTA_E2E_ANON_KEY
  export CORVANTA_E2E_EMAIL="$email" CORVANTA_E2E_PASSWORD="$password"
  export LC_ALL=C.UTF-8 TZ=UTC
}

e2e_start() {
  local start=()
  if [ -n "${CORVANTA_E2E_SESSION_CONF:-}" ]; then
    start+=(dbus-run-session "--config-file=$CORVANTA_E2E_SESSION_CONF" --)
  fi
  if [ -z "${QT_QPA_PLATFORM:-}" ]; then
    start+=(xvfb-run -a -s "-screen 0 1600x1000x24")
  fi
  "${start[@]}" "$@"
}
