// Holds this process to file permissions for as long as the object lives, even when the tests
// run as root: the powers to override them leave the effective set and come back after, so that
// a folder of mode 000 or 0555 is to the code under test what it is to a player.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class PermissionsHonoured {
public:
    PermissionsHonoured() {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0) {
            return;
        }
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
            lowered[capability / 32].effective &= ~(1u << (capability % 32));
        }
        m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    PermissionsHonoured(const PermissionsHonoured&) = delete;
    PermissionsHonoured& operator=(const PermissionsHonoured&) = delete;
    ~PermissionsHonoured() {
        if (m_lowered) {
            ::syscall(SYS_capset, &m_header, m_saved);
        }
    }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};
