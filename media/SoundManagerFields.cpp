// The plain getters and setters of the channel fields.
#include "media/SoundManager.h"

// The member pointer picks the field, so one body serves all the getters. The result is a copy. T
// must come out the same from the member and the fallback, which is why getters of unsigned fields
// name the type: a plain 0 would make it int.
template <class T>
T CSoundManager::Field(int channel, T SoundChannel::*member, T fallback) const {
    // Holds is tested first, so a bad channel number never indexes the vector.
    return Holds(channel) ? m_channels[channel].*member : fallback;
}

// Writes the field alone; the channel's sound buffer is not touched.
template <class T>
void CSoundManager::SetField(int channel, T SoundChannel::*member, T value) {
    if (Holds(channel)) m_channels[channel].*member = value;
}

int CSoundManager::GetFinalHalf(int c) const { return Field<std::uint16_t>(c, &SoundChannel::finalHalf, 1); }
// The cast keeps the low 16 bits. Pass 1 or 2: EndOfStream takes (finalHalf - 1) * 300 KB as the
// half's start.
void CSoundManager::SetFinalHalf(int c, int v) {
    SetField<std::uint16_t>(c, &SoundChannel::finalHalf, static_cast<std::uint16_t>(v));
}
int CSoundManager::GetStreamed(int c) const { return Field(c, &SoundChannel::streamed, 0); }
void CSoundManager::SetStreamed(int c, int v) { SetField(c, &SoundChannel::streamed, v); }
int CSoundManager::GetHalf1Pending(int c) const { return Field(c, &SoundChannel::half1Pending, 1); }
// Clearing the flag lets a pump pass refill this half while the other one plays.
void CSoundManager::SetHalf1Pending(int c, int v) { SetField(c, &SoundChannel::half1Pending, v); }
int CSoundManager::GetHalf2Pending(int c) const { return Field(c, &SoundChannel::half2Pending, 1); }
void CSoundManager::SetHalf2Pending(int c, int v) { SetField(c, &SoundChannel::half2Pending, v); }
std::uint32_t CSoundManager::GetBlockCount(int c) const {
    return Field<std::uint32_t>(c, &SoundChannel::blockCount, 0);
}
void CSoundManager::SetBlockCount(int c, std::uint32_t v) { SetField(c, &SoundChannel::blockCount, v); }
std::uint32_t CSoundManager::GetCurrentBlock(int c) const {
    return Field<std::uint32_t>(c, &SoundChannel::currentBlock, 0);
}
// Refill wraps or ends only when this equals the block count, so a value set above the count is
// not taken for the end of the pass.
void CSoundManager::SetCurrentBlock(int c, std::uint32_t v) { SetField(c, &SoundChannel::currentBlock, v); }
std::uint32_t CSoundManager::GetValidBytes(int c) const {
    return Field<std::uint32_t>(c, &SoundChannel::validBytes, 0);
}
// Counted from the start of the final half, so 0 to 307200.
void CSoundManager::SetValidBytes(int c, std::uint32_t v) { SetField(c, &SoundChannel::validBytes, v); }
int CSoundManager::GetLoopMode(int c) const { return Field(c, &SoundChannel::loopMode, 0); }
// The pump reads the mode on each pass, so on a playing stream a change between -1 and 1 counts
// from the next one.
void CSoundManager::SetLoopMode(int c, int v) { SetField(c, &SoundChannel::loopMode, v); }
std::string CSoundManager::GetPath(int c) const { return Field<std::string>(c, &SoundChannel::path, {}); }
// Refill opens base name plus path anew each time, so a new path on a stream is read with the old
// offsets and lengths.
void CSoundManager::SetPath(int c, const std::string& v) { SetField(c, &SoundChannel::path, v); }
std::string CSoundManager::GetBaseName(int c) const { return Field<std::string>(c, &SoundChannel::baseName, {}); }
void CSoundManager::SetBaseName(int c, const std::string& v) { SetField(c, &SoundChannel::baseName, v); }
int CSoundManager::GetEndReached(int c) const { return Field(c, &SoundChannel::endReached, 0); }
void CSoundManager::SetEndReached(int c, int v) { SetField(c, &SoundChannel::endReached, v); }
int CSoundManager::GetLoopStartBlock(int c) const { return Field<std::uint16_t>(c, &SoundChannel::loopStartBlock, 0); }
// Together with the offset this gives the loop start: block 2 and offset 1000 mean byte 2 * 307200
// + 1000 = 615400 of the samples.
void CSoundManager::SetLoopStartBlock(int c, int v) {
    SetField<std::uint16_t>(c, &SoundChannel::loopStartBlock, static_cast<std::uint16_t>(v));
}
std::uint32_t CSoundManager::GetLoopStartOffset(int c) const {
    return Field<std::uint32_t>(c, &SoundChannel::loopStartOffset, 0);
}
void CSoundManager::SetLoopStartOffset(int c, std::uint32_t v) { SetField(c, &SoundChannel::loopStartOffset, v); }
std::uint32_t CSoundManager::GetBlockSize(int c) const {
    return Field<std::uint32_t>(c, &SoundChannel::blockSizeKb, kBlockSizeKb);
}
void CSoundManager::SetBlockSize(int c, std::uint32_t v) { SetField(c, &SoundChannel::blockSizeKb, v); }
std::uint32_t CSoundManager::GetShift(int c) const { return Field<std::uint32_t>(c, &SoundChannel::shift, 0); }
// Refill sets this to the last piece it took from the loop start. With 100000 bytes left and a
// loop from 0, 207200 bytes fill up the half and the next block is read from 207200 on.
void CSoundManager::SetShift(int c, std::uint32_t v) { SetField(c, &SoundChannel::shift, v); }
std::uint32_t CSoundManager::GetFileBlockCount(int c) const {
    return Field<std::uint32_t>(c, &SoundChannel::fileBlockCount, 0);
}
void CSoundManager::SetFileBlockCount(int c, std::uint32_t v) { SetField(c, &SoundChannel::fileBlockCount, v); }
std::uint32_t CSoundManager::GetDataOffset(int c) const {
    return Field<std::uint32_t>(c, &SoundChannel::dataOffset, 1);
}
void CSoundManager::SetDataOffset(int c, std::uint32_t v) { SetField(c, &SoundChannel::dataOffset, v); }
// Refill takes its silence byte from this copy, FillSilence from the buffer's own format, so the
// two should agree.
void CSoundManager::SetFormat(int c, const plat::WaveFormat& v) { SetField(c, &SoundChannel::format, v); }
std::uint32_t CSoundManager::GetBytesLeft(int c) const { return Field<std::uint32_t>(c, &SoundChannel::bytesLeft, 1); }
// From 307200 up Refill loads a full half; below that it wraps or ends the stream.
void CSoundManager::SetBytesLeft(int c, std::uint32_t v) { SetField(c, &SoundChannel::bytesLeft, v); }
std::uint32_t CSoundManager::GetDataLength(int c) const {
    return Field<std::uint32_t>(c, &SoundChannel::dataLength, 1);
}
// Must stay above the loop start: a looping refill copies pieces of this length minus the loop
// start, and pieces of 0 bytes would never fill the half.
void CSoundManager::SetDataLength(int c, std::uint32_t v) { SetField(c, &SoundChannel::dataLength, v); }
int CSoundManager::GetFirstPass(int c) const { return Field(c, &SoundChannel::firstPass, 1); }
void CSoundManager::SetFirstPass(int c, int v) { SetField(c, &SoundChannel::firstPass, v); }
int CSoundManager::GetAutoRelease(int c) const { return Field(c, &SoundChannel::autoRelease, 1); }
void CSoundManager::SetAutoRelease(int c, int v) { SetField(c, &SoundChannel::autoRelease, v); }
