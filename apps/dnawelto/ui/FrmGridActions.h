#pragma once
// What the assembly window's actions share: the kinds of the main window's event sounds they play
// (PlayEventSound, Routines.h).
namespace dnawelto {

inline constexpr int kSoundNotify = 0;
inline constexpr int kSoundDone = 3;
inline constexpr int kSoundNotFound = 6;

} // namespace dnawelto
