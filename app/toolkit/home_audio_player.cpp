#include "toolkit/home_audio_player.h"

HomeAudioPlayer::~HomeAudioPlayer() = default;
