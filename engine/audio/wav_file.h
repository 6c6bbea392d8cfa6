#pragma once
// Writes a clip as a 16-bit mono WAV file, so synthesised sounds can be
// listened to and inspected with ordinary tools.
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// False when the file cannot be written.
bool writeWav(const std::string& path, const AudioClip& clip);

}  // namespace engine
