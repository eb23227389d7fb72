#!/bin/sh
# A one-node Slurm cluster on this machine for the tests: munge, slurmctld
# and slurmd from Debian's packages, everything (configuration, keys,
# spool, state, logs, pid files, munge's socket) in one folder of its own,
# nothing changed under /etc. It needs root, as the daemons do here.
#
# usage: tools/slurm_cluster.sh run COMMAND...
#   installs what is missing, starts the cluster in a new folder under
#   TMPDIR, waits (a bounded time) until its node is idle, runs COMMAND with
#   SLURM_CONF pointing at the cluster, and stops every daemon it started,
#   by the PID each wrote, whatever happened; exits with COMMAND's status.
# usage: tools/slurm_cluster.sh start FOLDER | stop FOLDER
#   the two halves, for a cluster to keep running (SLURM_CONF=FOLDER/slurm.conf).
set -eu

# Ports of their own, so that another Slurm on the machine is left alone.
CONTROLLER_PORT=${LODISEQ_SLURMCTLD_PORT:-16817}
NODE_PORT=${LODISEQ_SLURMD_PORT:-16818}

here=$(cd "$(dirname "$0")" && pwd)

# Slurm's and munge's packages, group slurm of tools/debian-packages.txt;
# the R packages the jobs use come with the package's own (group r).
install_packages() {
  # shellcheck disable=SC2046
  sh "$here/setup.sh" $(sh "$here/debian_packages.sh" slurm)
}

# CPUs for the node: the machine's, at most 4 (a machine may have 2).
node_cpus() {
  cpus=$(nproc 2>/dev/null || echo 1)
  [ "$cpus" -gt 4 ] && cpus=4
  echo "$cpus"
}

start() {
  folder=$1
  mkdir -p "$folder"
  chmod 0700 "$folder"
  mkdir -p "$folder/munge" "$folder/spool" "$folder/state"
  chmod 0700 "$folder/munge"
  node=$(hostname -s)
  cpus=$(node_cpus)
  dd if=/dev/urandom of="$folder/munge/munge.key" bs=1024 count=1 2>/dev/null
  chmod 0400 "$folder/munge/munge.key"
  munged --force --key-file="$folder/munge/munge.key" --socket="$folder/munge/munge.socket" \
    --pid-file="$folder/munge/munged.pid" --log-file="$folder/munge/munged.log" \
    --seed-file="$folder/munge/munged.seed"
  cat > "$folder/slurm.conf" <<CONF
ClusterName=lodiseq
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$CONTROLLER_PORT
SlurmdPort=$NODE_PORT
SlurmUser=root
AuthType=auth/munge
AuthInfo=socket=$folder/munge/munge.socket
CredType=cred/munge
StateSaveLocation=$folder/state
SlurmdSpoolDir=$folder/spool
SlurmctldPidFile=$folder/slurmctld.pid
SlurmdPidFile=$folder/slurmd.pid
SlurmctldLogFile=$folder/slurmctld.log
SlurmdLogFile=$folder/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
MailProg=/bin/true
ReturnToService=2
SchedulerType=sched/builtin
NodeName=$node NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=main Nodes=ALL Default=YES MaxTime=INFINITE State=UP
CONF
  # Nothing for cgroups to constrain: processes are tracked through /proc.
  cat > "$folder/cgroup.conf" <<CONF
CgroupAutomount=no
ConstrainCores=no
ConstrainRAMSpace=no
CONF
  export SLURM_CONF="$folder/slurm.conf"
  slurmctld -i
  slurmd
  # The node answers idle within a fraction of a second; give it 60.
  waited=0
  until [ "$(sinfo -h -o %T 2>/dev/null | head -n 1)" = "idle" ]; do
    waited=$((waited + 1))
    if [ "$waited" -gt 600 ]; then
      echo "slurm_cluster: the node did not become idle within 60 s" >&2
      tail -n 20 "$folder/slurmctld.log" "$folder/slurmd.log" >&2 || true
      return 1
    fi
    sleep 0.1
  done
  echo "slurm_cluster: node $node idle with $cpus CPUs, SLURM_CONF=$SLURM_CONF"
}

# Stops each daemon by the PID it wrote: TERM, then KILL after 20 s; says
# which it stopped, and fails if one of them is still there.
stop() {
  folder=$1
  stopped=""
  left=""
  for pidfile in "$folder/slurmd.pid" "$folder/slurmctld.pid" "$folder/munge/munged.pid"; do
    [ -f "$pidfile" ] || continue
    pid=$(cat "$pidfile")
    [ -n "$pid" ] || continue
    name=$(basename "$pidfile" .pid)
    if kill -TERM "$pid" 2>/dev/null; then
      waited=0
      while kill -0 "$pid" 2>/dev/null; do
        waited=$((waited + 1))
        if [ "$waited" -gt 200 ]; then
          kill -KILL "$pid" 2>/dev/null || true
          sleep 0.5
          break
        fi
        sleep 0.1
      done
    fi
    if kill -0 "$pid" 2>/dev/null; then left="$left $name ($pid)"; else stopped="$stopped $name ($pid)"; fi
  done
  echo "slurm_cluster: stopped$stopped"
  if [ -n "$left" ]; then
    echo "slurm_cluster: still running:$left" >&2
    return 1
  fi
}

case "${1:-}" in
  run)
    shift
    install_packages
    folder=$(mktemp -d "${TMPDIR:-/tmp}/lodiseq-slurm.XXXXXX")
    # Whatever happens from here, the daemons are stopped and the folder goes.
    trap 'stop "$folder" || status=1; rm -rf "$folder"; exit "${status:-1}"' EXIT
    trap 'exit 1' INT TERM
    status=1
    start "$folder"
    export SLURM_CONF="$folder/slurm.conf"
    status=0
    "$@" || status=$?
    exit "$status"
    ;;
  start)
    install_packages
    start "$2"
    ;;
  stop)
    stop "$2"
    ;;
  *)
    echo "usage: $0 run COMMAND... | start FOLDER | stop FOLDER" >&2
    exit 2
    ;;
esac
