# Sourced by setup.sh: whom the editor runs as, and how to run a command as
# that user. The editor belongs to the user at the desktop, with that user's
# settings (~/.config) and files: run through sudo, the set-up still builds
# and starts it as the user who called sudo, never as root.

# desktop_user [uid]: the user to run as. The invoking user; when that is
# root through sudo, the user who called sudo ($SUDO_USER). Fails when
# $SUDO_USER names no user of this system.
desktop_user() {
  local uid="${1:-$(id -u)}"
  if [ "$uid" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != "root" ]; then
    if ! id -u -- "$SUDO_USER" >/dev/null 2>&1; then
      echo "SUDO_USER=$SUDO_USER names no user of this system." >&2
      return 1
    fi
    echo "$SUDO_USER"
    return 0
  fi
  getent passwd "$uid" | cut -d: -f1
}

# desktop_user_env <user>: the environment, one NAME=VALUE a line, that a
# command run as <user> gets: that user's home, name, shell and run-time
# folder, a plain PATH, and from the caller only the display, the terminal
# and the language. Nothing else of root's environment reaches the user.
desktop_user_env() {
  local user="$1" entry uid home shell var
  entry="$(getent passwd "$user")" || { echo "No user $user." >&2; return 1; }
  uid="$(echo "$entry" | cut -d: -f3)"
  home="$(echo "$entry" | cut -d: -f6)"
  shell="$(echo "$entry" | cut -d: -f7)"
  echo "HOME=$home"
  echo "USER=$user"
  echo "LOGNAME=$user"
  echo "SHELL=${shell:-/bin/sh}"
  echo "PATH=/usr/local/bin:/usr/bin:/bin"
  for var in DISPLAY WAYLAND_DISPLAY XAUTHORITY TERM LANG LANGUAGE LC_ALL LC_CTYPE LC_MESSAGES \
      QT_QPA_PLATFORM; do
    if [ -n "${!var:-}" ]; then
      echo "$var=${!var}"
    fi
  done
  # The user's session: its run-time folder and message bus, when it has one.
  if [ -d "/run/user/$uid" ]; then
    echo "XDG_RUNTIME_DIR=/run/user/$uid"
    if [ -S "/run/user/$uid/bus" ]; then
      echo "DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/$uid/bus"
    fi
    if [ -z "${WAYLAND_DISPLAY:-}" ] && [ -S "/run/user/$uid/wayland-0" ]; then
      echo "WAYLAND_DISPLAY=wayland-0"
    fi
  fi
}

# run_as_desktop_user <user> <command> [arguments...]: runs the command as
# <user>. The invoking user runs it as it is; root runs it for another user
# with that user's environment (desktop_user_env) and nothing else.
run_as_desktop_user() {
  local user="$1"
  shift
  if [ "$user" = "$(id -un)" ]; then
    "$@"
    return
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "Only root can run a command as $user." >&2
    return 1
  fi
  local -a environment
  mapfile -t environment < <(desktop_user_env "$user")
  ((${#environment[@]})) || return 1
  runuser -u "$user" -- env -i "${environment[@]}" "$@"
}
