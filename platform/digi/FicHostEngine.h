#pragma once
// The host engine's services that a process may call directly.
#include "FicTypes.h"

// The host engine's version as a 16-bit value: major in the high byte, minor and
// revision in the two nibbles of the low byte. Any thread.
int32_t FicGetVersion();

// Hands a token to the host engine; the engine keeps the last one it was given.
// Any thread. Returns an error for a token whose length field is wrong.
ComponentResult FicSDSDispatchToken(const SFicSDSToken* token);

// The last token the engine took (all zero before the first). Any thread.
SFicSDSToken FicLastDispatchedToken();

// Frees a direct-MIDI client; this engine makes none, so only null reaches it.
void DirectMidi_FreeClient(void* client);
