#pragma once
// The launcher's settings: the key, the value names and the defaults that
// are stored when a value is first read.

#include <cstdint>

inline constexpr char kLauncherKeyPath[] = "\\Software\\Vantrel\\Quillfen\\";

inline constexpr char kDisplayModeValue[] = "DisplayMode";
inline constexpr std::uint32_t kDefaultDisplayMode = 2;  // automatic

// The product's web site and contest address are settings; these defaults
// point at a reserved example domain until the publisher sets real ones.
#define QUILLFEN_WEB_SITE "https://quillfen.vantrel.example/"

inline constexpr char kContestURLValue[] = "ContestURL";
inline constexpr char kDefaultContestURL[] = QUILLFEN_WEB_SITE "contests.htm";
inline constexpr char kManualUpdateURLValue[] = "ManualUpdateURL";
inline constexpr char kDefaultManualUpdateURL[] = QUILLFEN_WEB_SITE "updates.htm";
inline constexpr char kContestMailValue[] = "ContestMail";
inline constexpr char kDefaultContestMail[] = "contests@quillfen.vantrel.example";
inline constexpr char kMsgSubjectValue[] = "MsgSubject";
inline constexpr char kDefaultMsgSubject[] = "Quillfen Snapshot";
inline constexpr char kMsgBodyValue[] = "MsgBody";
inline constexpr char kDefaultMsgBody[] =
    "Check out this snapshot from my virtual workshop in \"Brackwater Quillfen\", a computer "
    "game for hobby auto mechanics. \n\nVisit " QUILLFEN_WEB_SITE " for more info! \n\n - %n";

#undef QUILLFEN_WEB_SITE
