// The PC loudspeaker: one square-wave tone or silence.
#pragma once

namespace platform {

void Sound(int hz);  // starts (or changes to) a tone of hz; hz <= 0 is silence
void NoSound();

}  // namespace platform
