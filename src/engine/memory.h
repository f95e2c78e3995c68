#pragma once
// Start-up builds pictures and sounds in large scratch buffers; once the
// first scene stands, the memory they leave in the allocator's free lists
// goes back to the system.
namespace eng {

void ReleaseStartupMemory();

}  // namespace eng
