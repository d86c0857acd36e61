// The render core's message texts, as the game shows them. Japanese texts are CP932 bytes; the
// comment above each gives it in plain writing.
#pragma once

// "Failed: LoadLibrary(draw.dll)" and the other binding failures, caption "CDllDraw".
inline constexpr const char kTextDllDrawCaption[] = "CDllDraw";
inline constexpr const char kTextLoadLibraryFailed[] = "Failed: LoadLibrary(draw.dll)";
inline constexpr const char kTextGetProcAddressFailed[] = "Failed: GetProcAddress(draw.dll,DllDrawCreate)";
inline constexpr const char kTextDllDrawCreateFailed[] = "Failed: DllDrawCreate(IDLLDRAW_VERSION,0)";

// ※深刻な問題が発生した為アプリケーションを終了します。\r\n（デバイス消失状態からの復帰に失敗しました）
inline constexpr const char kTextDeviceLostFatal[] =
    "\x81\xA6\x90[\x8D\x8F\x82\xC8\x96\xE2\x91\xE8\x82\xAA\x94\xAD\x90\xB6\x82\xB5\x82\xBD\x88\xD7\x83"
    "A\x83v\x83\x8A\x83P\x81[\x83V\x83\x87\x83\x93\x82\xF0\x8FI\x97\xB9\x82\xB5\x82\xDC\x82\xB7\x81"
    "B\r\n\x81i\x83"
    "f\x83o\x83"
    "C\x83X\x8F\xC1\x8E\xB8\x8F\xF3\x91\xD4\x82\xA9\x82\xE7\x82\xCC\x95\x9C\x8B"
    "A\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81j";

// %s%sの読込に失敗しました。 (library name and ".dll")
inline constexpr const char kTextDiagLoadFailed[] =
    "%s%s\x82\xCC\x93\xC7\x8D\x9E\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
    "B";
inline constexpr const char kTextDiagCaption[] = "Diag";

// 画面の色が 32 bit 以外に設定されています。
inline constexpr const char kTextDiagNot32Bits[] =
    "\x89\xE6\x96\xCA\x82\xCC\x90"
    "F\x82\xAA 32 bit \x88\xC8\x8AO\x82\xC9\x90\xDD\x92\xE8\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81"
    "B";

// 画面の切替に失敗しました。
inline constexpr const char kTextDiagSwitchFailed[] =
    "\x89\xE6\x96\xCA\x82\xCC\x90\xD8\x91\xD6\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
    "B";

// 現在の画面の設定ではDirect3Dが使用出来ません。\r\n画面の色を32ビットに変更して下さい。
inline constexpr const char kTextDisplayDepthUnusable[] =
    "\x8C\xBB\x8D\xDD\x82\xCC\x89\xE6\x96\xCA\x82\xCC\x90\xDD\x92\xE8\x82\xC5\x82\xCD"
    "Direct3D\x82\xAA\x8Eg\x97p\x8Fo\x97\x88\x82\xDC\x82\xB9\x82\xF1\x81"
    "B\r\n\x89\xE6\x96\xCA\x82\xCC\x90"
    "F\x82\xF0"
    "32\x83r\x83"
    "b\x83g\x82\xC9\x95\xCF\x8DX\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2\x81"
    "B";
