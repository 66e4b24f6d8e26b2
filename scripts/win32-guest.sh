# The job of scripts/win32-machine.sh inside the test machine, run as root by its init after
# the lines that set checkout, workdir and command. Writes the command's output and exit
# status to the share /job.
set -u
mkdir -p "$checkout"
mount -t 9p -o trans=virtio,version=9p2000.L,msize=512000,cache=none checkout "$checkout"

. /etc/corvane/wine.env
# A prefix in RAM starts programs several times faster than one on the emulated disk.
cp -a /var/lib/corvane/wine-prefix "$WINEPREFIX"

Xvfb :1 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
export DISPLAY=:1
for _ in $(seq 300); do
  if [ -S /tmp/.X11-unix/X1 ]; then break; fi
  sleep 0.1
done

# One server for the whole job, its helpers started on /dev/null: otherwise each program
# pays several seconds, and the helpers hold the output files open.
wineserver -p
wine cmd /c exit 0 </dev/null >/dev/null 2>&1

# The window tests wait this many times longer here than on a native machine.
export CORVANE_WAIT_FACTOR=10

case "${command[0],,}" in
  *.exe) command=(wine "${command[@]}") ;;
esac
cd "$workdir"
"${command[@]}" </dev/null >/job/stdout 2>/job/stderr
status=$?
wineserver -k
echo "$status" >/job/status
