// The build setting that selects one of the three editions. Every build
// compiles every edition's code; `if constexpr (edition ...)` picks the
// behaviour at the line where the editions differ.
#pragma once

#ifndef PATHSEEK_EDITION
#error "PATHSEEK_EDITION must be set by the build to 1, 2 or 3"
#endif

constexpr int edition = PATHSEEK_EDITION;
static_assert(edition >= 1 && edition <= 3, "edition is 1, 2 or 3");

// The deliverable's own name, shown on the usage line when the command
// line gives no program name at all.
constexpr const wchar_t *PROGRAM_NAME = edition == 3   ? L"pathseek"
                                        : edition == 2 ? L"pathseek-ed2"
                                                       : L"pathseek-ed1";
