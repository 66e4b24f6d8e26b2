# Boots the 32-bit test machine; sourced by win32-image.sh and win32-machine.sh.
# These hosts have no KVM and cannot run 32-bit code themselves, so QEMU emulates a whole PC
# whose Debian kernel runs 32-bit Wine.

# boot_machine IMAGE_DIR JOB_DIR DISK_MODE [CHECKOUT]
#   The machine's init runs JOB_DIR/run from the 9p share "job" and powers off. DISK_MODE is
#   "snapshot" (writes are dropped) or "writable". CHECKOUT is shared as "checkout".
#   The console goes to JOB_DIR/serial.log. CORVANE_MACHINE_TIMEOUT (seconds, default 3600)
#   bounds the whole run.
boot_machine() {
  local image="$1" job="$2" mode="$3" checkout="${4:-}"
  local snapshot=on
  if [ "$mode" = writable ]; then snapshot=off; fi
  local shares=(-virtfs "local,path=$job,mount_tag=job,security_model=none,id=job")
  if [ -n "$checkout" ]; then
    shares+=(-virtfs "local,path=$checkout,mount_tag=checkout,security_model=none,id=checkout")
  fi
  # Without -smap the emulated IRET oopses the guest kernel and every 32-bit process dies.
  timeout "${CORVANE_MACHINE_TIMEOUT:-3600}" qemu-system-x86_64 \
    -accel tcg,thread=multi -smp 2 -m 4G -cpu max,-smap \
    -display none -monitor none -no-reboot -nic none \
    -serial "file:$job/serial.log" \
    -kernel "$image/vmlinuz" -initrd "$image/initrd.img" \
    -append "root=/dev/vda rw console=ttyS0 quiet panic=1 init=/sbin/corvane-init" \
    -drive "file=$image/disk.img,format=raw,if=virtio,snapshot=$snapshot" \
    "${shares[@]}" </dev/null
}
