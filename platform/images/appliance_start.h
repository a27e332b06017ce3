#pragma once
// Starting the library's appliance on one image, within a time limit.
//
// A machine whose KVM is present but broken hangs right after the appliance's BIOS, for ever:
// a start whose QEMU (a child of this process) has not reached the appliance within the timeout
// of its own start is stopped, QEMU killed, and tried once more with the library's TCG backend,
// which emulates the processor and so has three times as long. A Cancel stops a start in the
// same way.

#include <string>

#include "platform/images/disk_image.h"

typedef struct guestfs_h guestfs_h;

namespace tollvane {

// A handle whose appliance runs with the image added (read-only or for writing, with the
// library's locking); nullptr with the reason in `error`.
guestfs_h* StartAppliance(const std::string& image, const std::string& format,
                          const ImageOpenOptions& options, std::string* error);

}  // namespace tollvane
