#pragma once
// Pictures and sounds are made in large scratch buffers, at start-up and
// whenever a scene first needs them. The allocator would keep the freed
// space for later (and raise its threshold for giving large blocks back),
// so a game that once made a picture would stay that big.
namespace eng {

// Call first thing: large blocks come from and go back to the system.
void KeepAllocatorLean();
// Gives memory the allocator holds in its free lists back to the system.
void ReleaseStartupMemory();

}  // namespace eng
