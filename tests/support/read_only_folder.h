#pragma once
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

namespace test_support {

// Makes a folder read-only while it lives, for this thread even when the tests run as root:
// root's file-permission override (CAP_DAC_OVERRIDE) is set aside from this thread's effective
// capabilities meanwhile, so the folder refuses new files and renames as a device's would.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string path) : path_(std::move(path)) {
        ::chmod(path_.c_str(), 0555);
        if (::syscall(SYS_capget, &header_, saved_) == 0) {
            __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
            lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
            lowered[0].effective &= ~(1u << CAP_FOWNER);
            changed_ = ::syscall(SYS_capset, &header_, lowered) == 0;
        }
    }
    ~ReadOnlyFolder() {
        if (changed_) ::syscall(SYS_capset, &header_, saved_);
        ::chmod(path_.c_str(), 0755);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    std::string path_;
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool changed_ = false;
};

}  // namespace test_support
