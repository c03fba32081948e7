// Between the two files of the harness: the records of sounds and opened
// files, kept in harness_io.cpp, which the harness's recorder feeds.
#pragma once

#include <string>

#include "backend.h"

namespace harness {

void RecordSoundCall(media::SoundRecord kind, const std::string& sound, Channel channel, double rate);
void RecordOpenedFile(const std::string& path);
void ForgetSoundRecords();
void ForgetOpenedFiles();

}  // namespace harness
