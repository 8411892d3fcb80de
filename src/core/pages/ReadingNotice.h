#pragma once
// What the archive and event-log loops say when they stop a meter that would have kept them going.

namespace lumenor {

inline constexpr char NoNewRecordsNotice[] = "Счетчик не передает новых записей, чтение закончено";

}  // namespace lumenor
