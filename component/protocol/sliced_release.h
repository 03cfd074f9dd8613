#pragma once
// A mailbox's messages are let go of a slice at a time from the loop of the
// thread that made them: releasing ten thousand messages at once would hold
// that loop for tens of milliseconds. A message with a file of its own goes
// at once, so its file is removed when its object is.
#include <vector>

#include "component/protocol/pop3_msg.h"
#include "platform/com/com_ptr.h"

namespace component::protocol {

void ReleaseInSlices(std::vector<com::ComPtr<CPop3Msg>> messages);

}  // namespace component::protocol
