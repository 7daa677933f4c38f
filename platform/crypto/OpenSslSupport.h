#pragma once
#include <string>

// Internal to platform/crypto: turns the crypto library's error queue into one readable line.
namespace OpenSsl {

// The oldest queued error as text ("unknown error" when the queue is empty); empties the queue.
std::string LastError();
// Empties the queue, so that the next failure reports its own cause.
void ClearErrors();

} // namespace OpenSsl
