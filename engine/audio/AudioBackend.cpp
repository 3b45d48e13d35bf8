/*
 * Anchors the interface's virtual destructor; playback is left to derived classes.
 */
#include "engine/audio/AudioBackend.h"

namespace eng {

AudioBackend::~AudioBackend() = default;

}  // namespace eng
