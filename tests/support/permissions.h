// Tests of read-only folders must hold for root too, which ignores permission bits
// through its capabilities. These helpers take those capabilities away: for the
// calling thread while an object lives, or for good in a child before it starts a
// program. For an ordinary user they change nothing.
#pragma once

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tarnova::testing {

// The capabilities that let a process write where the permission bits forbid it.
inline constexpr int kPermissionOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

// Permission bits hold for this thread while the object lives.
class PermissionBitsEnforced {
public:
    PermissionBitsEnforced() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        for (int cap : kPermissionOverrides) reduced[cap / 32].effective &= ~(1u << (cap % 32));
        changed_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~PermissionBitsEnforced() {
        if (changed_) ::syscall(SYS_capset, &header_, saved_);
    }
    PermissionBitsEnforced(const PermissionBitsEnforced&) = delete;
    PermissionBitsEnforced& operator=(const PermissionBitsEnforced&) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool changed_ = false;
};

// In a forked child before exec: the program it starts obeys the permission bits.
inline void enforcePermissionBitsForPrograms() {
    for (int cap : kPermissionOverrides) ::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
}

}  // namespace tarnova::testing
